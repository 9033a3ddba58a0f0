/*
 * Checks that a notification is shown exactly once, by the D-Bus notification service if it
 * accepts the call and by the tray callback otherwise. A fake service is registered on the session
 * bus and either records or refuses calls, while the notifier is given a lambda that records tray
 * balloons. Both sides are then compared with what the data row expects.
 */
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>
#include <QVariantMap>

#include "desktop_notifier.h"

using lunobe::host::DesktopNotifier;

// A notification service on the session bus that records what it is asked,
// or refuses every call.
class FakeService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  bool refuse = false;
  QStringList seen;

 public slots:
  // Qt matches an incoming call to an exported slot by name and argument types, so the full
  // parameter list has to stay even though most of it is ignored.
  uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body, const QStringList&,
              const QVariantMap&, int) {
    if (refuse) {
      // Once an error reply has been sent, Qt does not send the return value, so the 0 below only
      // satisfies the compiler.
      sendErrorReply(QDBusError::AccessDenied, QStringLiteral("no"));
      return 0;
    }
    seen << app + "|" + summary + "|" + body;
    return static_cast<uint>(seen.size());
  }
};

class TestNotifier : public QObject {
  Q_OBJECT
  FakeService service_;
  // Contains the process id, so test runs side by side don't compete for one name and a real
  // notification service is left alone.
  QString name_;

 private slots:
  void initTestCase() {
    // A skip in initTestCase() skips the whole class, since no row can run without a bus.
    if (!QDBusConnection::sessionBus().isConnected()) QSKIP("no session bus");
    name_ = QStringLiteral("org.lunobe.test.Notifications%1").arg(QCoreApplication::applicationPid());
    auto bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerService(name_));
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service_,
                               QDBusConnection::ExportAllSlots));
  }

  // The service shows it; the tray balloon is the way only when the service
  // is missing or refuses.
  void serviceFirstTrayOtherwise_data() {
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("shownByService");
    QTest::addColumn<int>("shownByTray");
    QTest::newRow("service answers") << QString() << false << 1 << 0;
    QTest::newRow("service refuses") << QString() << true << 0 << 1;
    QTest::newRow("no service") << QStringLiteral("org.lunobe.test.Nobody") << false << 0 << 1;
  }
  void serviceFirstTrayOtherwise() {
    QFETCH(QString, service);
    QFETCH(bool, refuse);
    QFETCH(int, shownByService);
    QFETCH(int, shownByTray);
    // The service object is shared by all rows, so its record and its refuse flag are set afresh
    // each time.
    service_.seen.clear();
    service_.refuse = refuse;
    QStringList tray;
    DesktopNotifier notifier([&tray](const QString& t, const QString& b) { tray << t + "|" + b; },
                             service.isEmpty() ? name_ : service);
    notifier.show(QStringLiteral("专注完成"), QStringLiteral("计时已停止，请确认后切换到休息。"));
    // The service's answer may arrive through the event loop, so this polls until one side has
    // recorded the message. A total of 1 also rules out both showing it.
    QTRY_COMPARE(service_.seen.size() + tray.size(), 1);
    QCOMPARE(service_.seen.size(), shownByService);
    QCOMPARE(tray.size(), shownByTray);
    const QString expected = QStringLiteral("专注完成|计时已停止，请确认后切换到休息。");
    QCOMPARE(shownByService ? service_.seen.first() : tray.first(),
             shownByService ? QStringLiteral("Lunobe|") + expected : expected);
  }
};

QTEST_GUILESS_MAIN(TestNotifier)
#include "test_notifier.moc"
