// The tray as assistive technology reaches it: the menu and its entries are
// named, and an entry pressed through the accessibility interface acts.
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include "host_fixture.h"

using namespace lunobe;
using namespace lunobe::test;

class TrayAccessibilityTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QAccessible::setActive(true); }

  void menuReadAndPressed() {
    HostFixture f;
    Host& host = f.start();
    settle();
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(host.trayMenu());
    QVERIFY(menu);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QCOMPARE(menu->text(QAccessible::Name), QStringLiteral("Lunobe"));
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i) {
      QCOMPARE(menu->child(i)->role(), QAccessible::MenuItem);
      names << menu->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(names, (QStringList{QString::fromUtf8("打开Lunobe"), QString::fromUtf8("显示悬浮待办"),
                                 QString::fromUtf8("显示桌面灵宠"), QString::fromUtf8("退出Lunobe")}));
    QAccessibleActionInterface* entry = menu->child(1)->actionInterface();
    QVERIFY(entry);
    QVERIFY(entry->actionNames().contains(QAccessibleActionInterface::pressAction()));
    entry->doAction(QAccessibleActionInterface::pressAction());
    settle();
    QVERIFY(host.window("floating")->isVisible());
    // The icon itself: named as its tooltip says.
    QCOMPARE(host.trayIcon()->toolTip(), QStringLiteral("Lunobe"));
  }
};

QTEST_MAIN(TrayAccessibilityTest)
#include "test_tray_accessibility.moc"
