#pragma once
// The to-do page of the main window: filters and their counts, progress, the
// cards of the list, the timeline's counters and groups, the create and edit
// dialog and its save rules. Everything the page shows is assembled here; the
// view only draws it. Changes go to the main root's shared to-do list.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "form_model.h"
#include "json.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
}  // namespace lunobe

namespace lunobe::tasks {

class TodoPage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY viewChanged)
  Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY viewChanged)
  Q_PROPERTY(QString headingLine READ headingLine NOTIFY viewChanged)
  Q_PROPERTY(QString viewCaption READ viewCaption NOTIFY viewChanged)
  // [{id, label, active}] in the order of the filter row.
  Q_PROPERTY(QVariantList filters READ filters NOTIFY contentChanged)
  Q_PROPERTY(int progress READ progress NOTIFY contentChanged)
  Q_PROPERTY(QString progressText READ progressText NOTIFY contentChanged)
  // Cards of the list layout: {id, title, description, completed, chips: [{text, tone}]};
  // tones: high, medium, low, overdue, waiting, plain.
  Q_PROPERTY(QVariantList cards READ cards NOTIFY contentChanged)
  Q_PROPERTY(int attentionCount READ attentionCount NOTIFY contentChanged)
  Q_PROPERTY(int waitingCount READ waitingCount NOTIFY contentChanged)
  Q_PROPERTY(int unscheduledCount READ unscheduledCount NOTIFY contentChanged)
  // Timeline groups: {key, label, countText, entries: [{id, timeText, badge,
  // badgeTone, title, line, overdueLine, actions: [{action, label}]}]}.
  Q_PROPERTY(QVariantList groups READ groups NOTIFY contentChanged)
  Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
  Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
  Q_PROPERTY(QString dialogDescription READ dialogDescription CONSTANT)
  Q_PROPERTY(QString dialogSubmitLabel READ dialogSubmitLabel NOTIFY dialogChanged)
  // The dialog's fields and working values, filled each time it opens.
  Q_PROPERTY(lunobe::FormModel* form READ form CONSTANT)
  Q_PROPERTY(double minuteClock READ minuteClock NOTIFY contentChanged)

 public:
  explicit TodoPage(MainRoot* root);

  QString filter() const { return filter_; }
  void setFilter(const QString& f);
  QString layout() const { return layout_; }
  void setLayout(const QString& l);
  QString headingLine() const { return heading_; }
  QString viewCaption() const;
  QVariantList filters() const;
  int progress() const { return progress_; }
  QString progressText() const { return QString::number(progress_) + QLatin1Char('%'); }
  QVariantList cards() const { return cards_; }
  int attentionCount() const { return attention_; }
  int waitingCount() const { return waiting_; }
  int unscheduledCount() const { return unscheduled_; }
  QVariantList groups() const { return groups_; }
  bool dialogOpen() const { return dialogOpen_; }
  QString dialogTitle() const;
  QString dialogDescription() const;
  QString dialogSubmitLabel() const;
  FormModel* form() const { return form_; }
  double minuteClock() const { return static_cast<double>(minute_); }

  // The page is shown: fresh view state, a new heading line, the minute clock runs.
  Q_INVOKABLE void open();
  // The page is left: the minute clock stops.
  Q_INVOKABLE void close();
  Q_INVOKABLE void toggleCompleted(double id);
  Q_INVOKABLE void remove(double id);
  // An entry action of the timeline: "feedback", "toWaiting", "edit" or "complete".
  Q_INVOKABLE void entryAction(double id, const QString& action);
  Q_INVOKABLE void receiveFeedback(double id);
  Q_INVOKABLE void openNew();
  Q_INVOKABLE void openEdit(double id);
  Q_INVOKABLE void openEditAs(double id, const QString& status);
  // The dialog's submitted values; false when refused (the dialog stays open).
  Q_INVOKABLE bool submit(const QVariantMap& values);
  Q_INVOKABLE void cancelDialog();
  Q_INVOKABLE void openFloating();

  // Refreshes the minute clock (every 15 s while shown).
  void refreshClock();
  const QTimer& clockTimer() const { return clock_; }
  std::optional<double> editingId() const { return editing_; }

 signals:
  void viewChanged();
  void contentChanged();
  void dialogChanged();

 private:
  void rebuild();
  void openDialog(const Json* item, const QString& status);
  std::string today() const;
  PersistedValue* todos() const;

  MainRoot* root_;
  QTimer clock_;
  qint64 minute_ = 0;
  QString filter_ = QStringLiteral("today");
  QString layout_ = QStringLiteral("list");
  QString heading_;
  int progress_ = 0, attention_ = 0, waiting_ = 0, unscheduled_ = 0;
  QVariantList cards_, groups_;
  bool dialogOpen_ = false;
  std::optional<double> editing_;
  FormModel* form_;
};

// The heading lines, one drawn each time the page opens.
const QStringList& headingLines();

}  // namespace lunobe::tasks
