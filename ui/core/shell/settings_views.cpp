/*
 * Registers the "settings" page and the "slot:guide" view, plus an extension that puts their
 * models on a main root. The two halves meet by type: each registry lambda looks up the attachment
 * that attachSettingsAndGuide made and hands it to the QML view as a named property. A root
 * without that model yields an empty map instead.
 */
#include "settings_views.h"

#include <QUrl>

#include <mutex>

#include "guide.h"
#include "main_root.h"
#include "page_registry.h"
#include "settings_page.h"

namespace lunobe {

void attachSettingsAndGuide(MainRoot* root) {
  // A floating root gets neither model, so the attachment lookups below have to cope with null.
  if (root->floatingMode()) return;
  root->attach(new SettingsPage(root));
  root->attach(new GuideModel(root));
}

void defineSettingsAndGuide() {
  static std::once_flag once;
  // Repeated calls are harmless: only the first adds the extension and defines the two entries.
  std::call_once(once, [] {
    addMainRootExtension(attachSettingsAndGuide);
    // The page needs live weather; without it the view refuses to load.
    PageRegistry::define(QStringLiteral("settings"), QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/SettingsView.qml")),
                         [](MainRoot& root) -> QVariantMap {
                           auto* page = root.attachment<SettingsPage>();
                           if (!page || !root.weather()) return {};
                           return {{QStringLiteral("page"), QVariant::fromValue(page)},
                                   {QStringLiteral("weather"), QVariant::fromValue(root.weather())}};
                         });
    PageRegistry::define(QStringLiteral("slot:guide"), QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/GuideView.qml")),
                         [](MainRoot& root) -> QVariantMap {
                           auto* guide = root.attachment<GuideModel>();
                           if (!guide) return {};
                           return {{QStringLiteral("guide"), QVariant::fromValue(guide)}};
                         });
  });
}

}  // namespace lunobe
