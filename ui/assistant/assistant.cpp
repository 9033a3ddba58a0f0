/*
 * Registers the assistant with the core: an extension that attaches the page model to a main root,
 * the companion window's root, and the page's view. The page entry later looks up the attached
 * model, so the view and the extension work as a pair.
 */
#include "assistant.h"

#include <QFile>
#include <QUrl>

#include <mutex>

#include "assistant_page.h"
#include "companion_root.h"
#include "main_root.h"
#include "page_registry.h"
#include "root_registry.h"
#include "store.h"

namespace lunobe::assistant {

void attachAssistant(MainRoot* root) {
  if (root->floatingMode()) return;
  // The focus timer's start, pause and hand-over, as the root hands it on.
  auto toggleFocus = [root] { root->toggleFocus(); };
  // The root is also the page's parent, so the pointer captured above stays valid while the page
  // lives.
  root->attach(new AssistantPage(root, toggleFocus, root));
}

namespace {

void defineOnce() {
  addMainRootExtension([](MainRoot* root) { attachAssistant(root); });
  const QString companionView = QStringLiteral(":/Lunobe/Assistant/qml/CompanionView.qml");
  const QString pageView = QStringLiteral(":/Lunobe/Assistant/qml/AssistantView.qml");
  // Without its own view in the resources, the companion window falls back to the plain one.
  RootRegistry::define(QStringLiteral("companion"),
                       {[](HostBridge* bridge, QObject* parent) -> QObject* {
                          return new CompanionRoot(Store::shared(), bridge, parent);
                        },
                        QFile::exists(companionView) ? QUrl(QStringLiteral("qrc") + companionView)
                                                     : QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml"))});
  if (!QFile::exists(pageView)) return;
  // The view takes the page model attached to the main window's root.
  PageRegistry::define(QStringLiteral("assistant"), QUrl(QStringLiteral("qrc") + pageView),
                       [](MainRoot& root) -> QVariantMap {
                         AssistantPage* page = root.attachment<AssistantPage>();
                         // A floating root has no page attached and so yields no properties.
                         if (!page) return {};
                         return {{QStringLiteral("page"), QVariant::fromValue(page)}};
                       });
}

}  // namespace

void defineAssistant() {
  static std::once_flag once;
  std::call_once(once, defineOnce);
}

}  // namespace lunobe::assistant
