#pragma once
// Tells assistive technology that an item has just come up as an alert, the
// way a message box announces itself, so a screen reader reads it at once.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace lunobe::tasks {

class NoticeAlert : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  // Sends the alert for `item`; nothing reaches the platform when no
  // assistive technology listens.
  Q_INVOKABLE void raise(QObject* item);

 signals:
  void raised(QObject* item);
};

}  // namespace lunobe::tasks
