/*
 * Hooks the notes and diary pages into main roots and registers their QML views. defineKnowledge
 * stores the calendar first, then adds an extension that hands a copy of it to each root it runs
 * on. A view asks its root for the page and gets no properties when there is none, as in floating
 * mode.
 */
#include "knowledge_root.h"

#include <QFile>
#include <QUrl>

#include <mutex>

#include "main_root.h"
#include "page_registry.h"

namespace lunobe::knowledge {

KnowledgeRoot::KnowledgeRoot(MainRoot* root, TodoCalendar calendar) {
  if (root->floatingMode()) return;
  notes_ = new NotesPage(root);
  diary_ = new DiaryPage(root, std::move(calendar));
}

KnowledgeRoot* KnowledgeRoot::of(const MainRoot& root) { return root.attachment<KnowledgeRoot>(); }

KnowledgeRoot* attachKnowledge(MainRoot* root, TodoCalendar calendar) {
  return root->attach(new KnowledgeRoot(root, std::move(calendar)));
}

namespace {

TodoCalendar& registeredCalendar() {
  static TodoCalendar c;
  return c;
}

// Checks the resource path but returns its URL form: ":/Lunobe/Knowledge/qml/NotesPage.qml" gives
// "qrc:/Lunobe/Knowledge/qml/NotesPage.qml". Without the file the URL is empty and defineView
// registers nothing.
QUrl viewOf(const char* file) {
  const QString path = QStringLiteral(":/Lunobe/Knowledge/qml/") + QLatin1String(file);
  return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

void defineView(const QString& id, const char* file, ViewProperties properties) {
  const QUrl view = viewOf(file);
  if (!view.isEmpty()) PageRegistry::define(id, view, std::move(properties));
}

void defineOnce() {
  addMainRootExtension([](MainRoot* root) { attachKnowledge(root, registeredCalendar()); });
  defineView(QStringLiteral("notes"), "NotesPage.qml", [](MainRoot& root) -> QVariantMap {
    KnowledgeRoot* k = KnowledgeRoot::of(root);
    if (!k || !k->notes()) return {};
    return {{QStringLiteral("page"), QVariant::fromValue(k->notes())}};
  });
  defineView(QStringLiteral("diary"), "DiaryPage.qml", [](MainRoot& root) -> QVariantMap {
    KnowledgeRoot* k = KnowledgeRoot::of(root);
    if (!k || !k->diary()) return {};
    return {{QStringLiteral("page"), QVariant::fromValue(k->diary())}};
  });
}

}  // namespace

void defineKnowledge(TodoCalendar calendar) {
  // A second call does nothing; its calendar is ignored.
  static std::once_flag once;
  std::call_once(once, [&] {
    registeredCalendar() = std::move(calendar);
    defineOnce();
  });
}

}  // namespace lunobe::knowledge
