#pragma once
// The diary page of the main window: the month shown with its day cells,
// the chosen day with its entry (mood, weather, temperature, text, footer)
// and its to-dos, and the tab between them. Everything the page shows is
// assembled here; changes go at once to the main root's diaries and to-dos.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "diary.h"
#include "record_facts.h"
#include "row_list_model.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
}  // namespace lunobe

namespace lunobe::knowledge {

struct DayCellRow {
  int day = 0;  // 0: an empty cell before the 1st
  QString dateKey;
  QString glyph;
  bool hasText = false;
  int todoTotal = 0;
  bool allDone = false;
  QString countText, tooltip;
  bool chosen = false;
  QString name;  // what the cell says to assistive technology
  int slot = 0;

  QString key() const { return day > 0 ? dateKey : QStringLiteral("blank") + QString::number(slot); }
  bool operator==(const DayCellRow&) const = default;
  static const RoleTable<DayCellRow>& roles();
};

struct DayTodoRow {
  QVariant id;
  QString idKey;
  QString title, description;
  bool completed = false;
  QString priority, priorityText, time, note, doneAt, status, checkLabel;

  const QString& key() const { return idKey; }
  bool operator==(const DayTodoRow&) const = default;
  static const RoleTable<DayTodoRow>& roles();
};

class DiaryPage : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(DiaryPageModel)  // DiaryPage is the page's view
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(QAbstractListModel* cells READ cells CONSTANT)
  Q_PROPERTY(QAbstractListModel* todos READ todos CONSTANT)
  Q_PROPERTY(QString monthYear READ monthYear NOTIFY monthChanged)
  Q_PROPERTY(QString monthName READ monthName NOTIFY monthChanged)
  Q_PROPERTY(QStringList weekdayHeads READ weekdayHeads CONSTANT)
  Q_PROPERTY(QString chosenKey READ chosenKey NOTIFY dayChanged)
  Q_PROPERTY(QString dayHeading READ dayHeading NOTIFY dayChanged)
  // "diary" or "todos".
  Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
  Q_PROPERTY(QString badge READ badge NOTIFY badgeChanged)
  Q_PROPERTY(int todoCount READ todoCount NOTIFY todosChanged)
  Q_PROPERTY(int todoDone READ todoDone NOTIFY todosChanged)
  Q_PROPERTY(QString todoSummary READ todoSummary NOTIFY todosChanged)
  Q_PROPERTY(int todoPercent READ todoPercent NOTIFY todosChanged)

  // The chosen day's entry.
  Q_PROPERTY(QString mood READ mood NOTIFY entryChanged)
  Q_PROPERTY(QString weather READ weather NOTIFY entryChanged)
  Q_PROPERTY(QString temperature READ temperature NOTIFY entryChanged)
  Q_PROPERTY(QString content READ content NOTIFY entryChanged)
  Q_PROPERTY(QString characterCount READ characterCount NOTIFY entryChanged)
  Q_PROPERTY(QString summary READ summary NOTIFY entryChanged)
  // [{name, glyph, chosen}] in their fixed order.
  Q_PROPERTY(QVariantList moods READ moodChips NOTIFY entryChanged)
  Q_PROPERTY(QVariantList weathers READ weatherChips NOTIFY entryChanged)

 public:
  DiaryPage(MainRoot* root, TodoCalendar calendar);
  ~DiaryPage() override;

  QAbstractListModel* cells() const { return cells_.get(); }
  QAbstractListModel* todos() const { return todos_.get(); }
  const RowListModel<DayCellRow>& cellRows() const { return *cells_; }
  const RowListModel<DayTodoRow>& todoRows() const { return *todos_; }

  int year() const { return year_; }
  int month() const { return month_; }
  QString monthYear() const { return QString::number(year_); }
  QString monthName() const { return knowledge::monthName(month_); }
  QStringList weekdayHeads() const;
  QString chosenKey() const { return QString::fromStdString(chosen_); }
  QString dayHeading() const;
  QString tab() const { return tab_; }
  void setTab(const QString& t);
  QString badge() const;
  int todoCount() const { return todos_->size(); }
  int todoDone() const { return done_; }
  QString todoSummary() const { return dayTodoSummary(done_, todoCount()); }
  int todoPercent() const { return dayTodoPercent(done_, todoCount()); }

  QString mood() const;
  QString weather() const;
  QString temperature() const;
  QString content() const;
  QString characterCount() const;
  QString summary() const;
  QVariantList moodChips() const;
  QVariantList weatherChips() const;

  // The page is shown: this month, today chosen, the diary tab.
  Q_INVOKABLE void open();
  Q_INVOKABLE void previousMonth();
  Q_INVOKABLE void nextMonth();
  Q_INVOKABLE void showMonth(int year, int month);
  Q_INVOKABLE void chooseDay(const QString& key);
  Q_INVOKABLE void chooseMood(const QString& mood);
  Q_INVOKABLE void chooseWeather(const QString& weather);
  Q_INVOKABLE void setTemperature(const QString& text);
  Q_INVOKABLE void setEntryText(const QString& text);
  Q_INVOKABLE void toggleTodo(const QVariant& id);
  Q_INVOKABLE void openTodos();
  // The selection wrap of the toolbar; the editor is asked to select afterwards.
  Q_INVOKABLE void wrapSelection(const QString& prefix, const QString& suffix, int start, int end);

 signals:
  void monthChanged();
  void dayChanged();
  void tabChanged();
  void badgeChanged();
  void todosChanged();
  void entryChanged();
  // The editor shows a new text (another day, or a change made elsewhere).
  void editorReload();
  void editorSelect(int start, int end);

 private:
  PersistedValue* diaries() const;
  PersistedValue* todoList() const;
  // Each to-do's calendar day, carried over from one version of the list to the next.
  const std::vector<TodoDay>& todoDays();
  Json entry() const;
  void setDiaries(Json next);
  void refreshCells();
  void refreshTodos();

  MainRoot* root_;
  TodoCalendar calendar_;
  RecordFacts<TodoDay> days_;
  std::unique_ptr<RowListModel<DayCellRow>> cells_;
  std::unique_ptr<RowListModel<DayTodoRow>> todos_;
  int year_ = 2025, month_ = 1;
  std::string chosen_;
  QString tab_ = QStringLiteral("diary");
  int done_ = 0;
  bool writing_ = false;
};

}  // namespace lunobe::knowledge
