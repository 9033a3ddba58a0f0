/*
 * Sends a notification as an asynchronous call on the session bus, and hands the same title and
 * body to the fallback when the bus is not connected or the reply is an error. Without
 * LUNOBE_HAS_DBUS the fallback is the only route.
 */
#include "desktop_notifier.h"

#ifdef LUNOBE_HAS_DBUS
#include <QDBusConnection>
#include <QGuiApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#endif

namespace lunobe::host {

DesktopNotifier::DesktopNotifier(Fallback fallback, QString service)
    : fallback_(std::move(fallback)), service_(std::move(service)) {}

void DesktopNotifier::show(const QString& title, const QString& body) {
#ifndef LUNOBE_HAS_DBUS
  if (fallback_) fallback_(title, body);
#else
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (fallback_) fallback_(title, body);
    return;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(service_, QStringLiteral("/org/freedesktop/Notifications"),
                                     QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // app name, replaces id, icon, summary, body, actions, hints, timeout (-1: the service's default)
  QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)},
                    {QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()}};
  // The C++ types here form the D-Bus signature, hence 0u and the uchar urgency.
  call << QStringLiteral("Lunobe") << 0u << QString() << title << body << QStringList() << hints << -1;
  // A service that gives no answer within 3000 ms counts as an error too.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000));
  // The lambda holds copies and not `this`, so the reply may arrive after the notifier is gone.
  Fallback fallback = fallback_;
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, fallback, title, body] {
    QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError() && fallback) fallback(title, body);
    watcher->deleteLater();
  });
#endif
}

}  // namespace lunobe::host
