/*
 * Registers the music's QML views with the page registry and creates the page model that one of
 * them needs. Each definition pairs a view's address with a function that collects its properties
 * from a main root. Those functions capture nothing and look up the root's attachments when
 * called, so one definition can serve several roots.
 */
#include "music_views.h"

#include <QFile>
#include <QUrl>

#include <mutex>

#include "main_root.h"
#include "music_control.h"
#include "music_page.h"
#include "page_registry.h"

namespace lunobe::media {
namespace {

QUrl viewOf(const char* file) {
  const QString path = QStringLiteral(":/Lunobe/Media/qml/") + QLatin1String(file);
  // The file check needs the ":/" form and QML the "qrc:/" form of the same path; a file not built
  // in gives an empty address, and its view is then left undefined.
  return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

void defineView(const QString& id, const char* file, ViewProperties properties) {
  const QUrl view = viewOf(file);
  if (!view.isEmpty()) PageRegistry::define(id, view, std::move(properties));
}

QVariantMap musicOnly(MainRoot& root) {
  MusicControl* music = root.attachment<MusicControl>();
  // Without an attached player the view gets no properties at all rather than a null one.
  if (!music) return {};
  return {{QStringLiteral("music"), QVariant::fromValue(music)}};
}

void defineOnce() {
  defineView(QStringLiteral("music"), "MusicPage.qml", [](MainRoot& root) -> QVariantMap {
    MusicPage* page = root.attachment<MusicPage>();
    if (!page) return {};
    return {{QStringLiteral("root"), QVariant::fromValue(&root)}, {QStringLiteral("page"), QVariant::fromValue(page)}};
  });
  defineView(QStringLiteral("slot:mini-player"), "MiniPlayer.qml", [](MainRoot& root) -> QVariantMap {
    MusicControl* music = root.attachment<MusicControl>();
    if (!music) return {};
    return {{QStringLiteral("root"), QVariant::fromValue(&root)},
            {QStringLiteral("music"), QVariant::fromValue(music)}};
  });
  defineView(QStringLiteral("slot:floating-music"), "FloatingMusic.qml", musicOnly);
}

}  // namespace

MusicPage* attachMusicPage(MainRoot* root, MusicControl* music) {
  // The player is tested first, so a null one returns before the root is used.
  if (!music || root->floatingMode()) return nullptr;
  return root->attach(new MusicPage(root, music));
}

void defineMusicViews() {
  static std::once_flag once;
  std::call_once(once, defineOnce);
}

}  // namespace lunobe::media
