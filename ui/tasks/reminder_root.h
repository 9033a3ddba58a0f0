#pragma once
// The reminder window's root: the active reminder record, the shared to-do
// list and focus record, and what the card shows and its buttons do.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "json.h"
#include "theme_root.h"

namespace lunobe::tasks {

class ReminderRoot : public lunobe::ThemeRoot {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the host for its window.")
  Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY contentChanged)
  Q_PROPERTY(QString caption READ caption NOTIFY contentChanged)
  Q_PROPERTY(QString title READ title NOTIFY contentChanged)
  Q_PROPERTY(QString text READ text NOTIFY contentChanged)
  Q_PROPERTY(bool hasTodo READ hasTodo NOTIFY contentChanged)
  Q_PROPERTY(QString todoLine READ todoLine NOTIFY contentChanged)
  Q_PROPERTY(QString todoDescription READ todoDescription NOTIFY contentChanged)
  Q_PROPERTY(QString timeText READ timeText NOTIFY contentChanged)
  // The action button beside "打开Lunobe": "complete", "switch" or "dismiss".
  Q_PROPERTY(QString action READ action NOTIFY contentChanged)
  Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY contentChanged)

 public:
  ReminderRoot(Store& store, HostBridge* bridge, QObject* parent = nullptr);
  ~ReminderRoot() override;

  const Json& record() const { return record_; }
  bool hasRecord() const { return record_.is_object(); }
  QString caption() const;
  QString title() const;
  QString text() const;
  bool hasTodo() const { return linkedTodo() != nullptr; }
  QString todoLine() const;
  QString todoDescription() const;
  QString timeText() const;
  QString action() const;
  QString actionLabel() const;

  // "打开Lunobe": the main window, then hide this one.
  Q_INVOKABLE void openMain();
  // The action button (complete or reopen the to-do, switch the phase, or
  // just hide).
  Q_INVOKABLE void act();
  // Hides the reminder window ("关闭提醒").
  Q_INVOKABLE void dismiss();
  Q_INVOKABLE void startDrag();

  PersistedValue* todos() const { return todos_.get(); }
  PersistedValue* focus() const { return focus_.get(); }

 signals:
  void contentChanged();

 private:
  const RecordValue* linkedTodo() const;
  void onRecord(const SharedJson& value);

  std::unique_ptr<PersistedValue> todos_, focus_;
  Json record_;
  mutable SharedRecords linkedIn_;  // the list linked_ points into
  mutable double linkedId_ = 0;
  mutable const RecordValue* linked_ = nullptr;
  int sub_ = 0;
};

}  // namespace lunobe::tasks
