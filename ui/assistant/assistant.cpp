#include "assistant.h"

#include <QFile>
#include <QUrl>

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
  root->attach(new AssistantPage(root, toggleFocus, root));
}

void defineAssistant() {
  addMainRootExtension([](MainRoot* root) { attachAssistant(root); });
  const QString companionView = QStringLiteral(":/Lunobe/Assistant/qml/CompanionView.qml");
  const QString pageView = QStringLiteral(":/Lunobe/Assistant/qml/AssistantPage.qml");
  RootRegistry::define(QStringLiteral("companion"),
                       {[](HostBridge* bridge, QObject* parent) -> QObject* {
                          return new CompanionRoot(Store::shared(), bridge, parent);
                        },
                        QFile::exists(companionView) ? QUrl(QStringLiteral("qrc") + companionView)
                                                     : QUrl(QStringLiteral("qrc:/Lunobe/Core/qml/PlainRootView.qml"))});
  if (QFile::exists(pageView)) PageRegistry::define(QStringLiteral("assistant"), QUrl(QStringLiteral("qrc") + pageView));
}

}  // namespace lunobe::assistant
