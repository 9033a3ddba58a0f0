#pragma once
// System notifications: through the desktop's notification service when one
// runs on the session bus, else through the tray icon's own balloon.
#include <QString>

#include <functional>

namespace lunobe::host {

class DesktopNotifier {
 public:
  using Fallback = std::function<void(const QString& title, const QString& body)>;
  // `service` is the bus name of the notification service.
  explicit DesktopNotifier(Fallback fallback, QString service = QStringLiteral("org.freedesktop.Notifications"));

  // Asks the service without waiting; when it is missing or refuses, the
  // fallback shows the notification instead.
  void show(const QString& title, const QString& body);

 private:
  Fallback fallback_;
  QString service_;
};

}  // namespace lunobe::host
