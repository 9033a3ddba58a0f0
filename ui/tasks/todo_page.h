#pragma once
// The to-do page of the main window: filters and their counts, progress, the
// cards of the list, the timeline's counters and groups, the create and edit
// dialog and its save rules. Everything the page shows is assembled here; the
// view only draws it. Changes go to the main root's shared to-do list.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "form_model.h"
#include "json.h"
#include "record_facts.h"
#include "todo_models.h"
#include "todo_rules.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
}  // namespace lunobe

namespace lunobe::tasks {

class TodoPage : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(TodoPageModel)  // TodoPage is the page's view
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY viewChanged)
  Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY viewChanged)
  Q_PROPERTY(QString headingLine READ headingLine NOTIFY viewChanged)
  Q_PROPERTY(QString viewCaption READ viewCaption NOTIFY viewChanged)
  // The filter row, in order.
  Q_PROPERTY(lunobe::tasks::TodoFilterModel* filters READ filters CONSTANT)
  Q_PROPERTY(int progress READ progress NOTIFY contentChanged)
  Q_PROPERTY(QString progressText READ progressText NOTIFY contentChanged)
  // The cards of the list layout under the filter; empty in the timeline layout.
  Q_PROPERTY(lunobe::tasks::TodoCardModel* cards READ cards CONSTANT)
  Q_PROPERTY(int attentionCount READ attentionCount NOTIFY contentChanged)
  Q_PROPERTY(int waitingCount READ waitingCount NOTIFY contentChanged)
  Q_PROPERTY(int unscheduledCount READ unscheduledCount NOTIFY contentChanged)
  // The timeline's counter tiles and its entries, group by group; empty in
  // the list layout.
  Q_PROPERTY(lunobe::tasks::TodoCounterModel* counters READ counters CONSTANT)
  Q_PROPERTY(lunobe::tasks::TodoTimelineModel* timeline READ timeline CONSTANT)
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
  TodoFilterModel* filters() const { return filters_; }
  int progress() const { return progress_; }
  QString progressText() const { return QString::number(progress_) + QLatin1Char('%'); }
  TodoCardModel* cards() const { return cards_; }
  int attentionCount() const { return attention_; }
  int waitingCount() const { return waiting_; }
  int unscheduledCount() const { return unscheduled_; }
  TodoCounterModel* counters() const { return counters_; }
  TodoTimelineModel* timeline() const { return timeline_; }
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
  void openDialog(const RecordValue* item, const QString& status);
  std::string today() const;
  PersistedValue* todos() const;

  // What a rebuild keeps of each to-do (it points into the list it came from).
  struct TodoFacts {
    const RecordValue* todo;
    double id;
    std::string_view planDate, time, followUpAt;
    int day = 0, minute = 0;                          // the scheduled date and time split, when plain (day 0: not)
    int planDay = 0;                                  // planDate as YYYYMMDD, when plain (0: not)
    mutable std::optional<qint64> at = std::nullopt;  // the scheduled instant, once known
    mutable bool atKnown = false;
    bool completed = false, waiting = false, hasSchedule = true;
  };

  MainRoot* root_;
  QTimer clock_;
  LocalInstantMemo instants_;
  RecordFacts<TodoFacts> facts_;
  qint64 minute_ = 0;
  QString filter_ = QStringLiteral("today");
  QString layout_ = QStringLiteral("list");
  QString heading_;
  int progress_ = 0, attention_ = 0, waiting_ = 0, unscheduled_ = 0;
  FormModel* form_;
  TodoFilterModel* filters_;
  TodoCardModel* cards_;
  TodoCounterModel* counters_;
  TodoTimelineModel* timeline_;
  bool dialogOpen_ = false;
  // The dialog's texts stay those of its last opening while it leaves.
  bool dialogForExisting_ = false;
  std::optional<double> editing_;
};

// The heading lines, one drawn each time the page opens.
const QStringList& headingLines();

}  // namespace lunobe::tasks
