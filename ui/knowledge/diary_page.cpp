/*
 * Holds the state of the diary page (shown month, chosen day, tab) and turns the stored diaries
 * and to-dos into rows and texts for its views. An edit computes a new value with the functions of
 * diary.h, stores it with writing_ set, and then refreshes what depends on it. A change from
 * elsewhere comes in through the changed signal, which refreshes everything and also asks the
 * editor to reload. The shown month and the chosen day are independent: paging through months
 * keeps the chosen day. State has to be set before a refresh, since the refresh functions read it
 * from the members.
 */
#include "diary_page.h"

#include <QDate>

#include "clock.h"
#include "json.h"
#include "main_root.h"
#include "persisted_value.h"
#include "qml_json.h"
#include "records.h"
#include "wiki_links.h"

namespace lunobe::knowledge {

namespace {

QString todayKey() { return Clock::get().now().date().toString(QStringLiteral("yyyy-MM-dd")); }

// An unknown priority gets no label, though its row still carries the raw text in the priority
// role.
QString priorityText(const std::string& p) {
  if (p == "high") return QStringLiteral("高");
  if (p == "medium") return QStringLiteral("中");
  if (p == "low") return QStringLiteral("低");
  return {};
}

// "完成于 09:05" in local time, or empty when the instant cannot be read.
QString doneAtText(const std::string& iso) {
  // The form with milliseconds is tried first, then the one without, so both ways of writing the
  // instant are read.
  QDateTime at = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
  if (!at.isValid()) return {};
  return QStringLiteral("完成于 ") + Clock::get().local(at.toMSecsSinceEpoch()).toString(QStringLiteral("HH:mm"));
}

}  // namespace

// The table is built on first use and shared by all rows. The getters capture nothing and read
// only the row they are given; hasTodos is derived there from the count.
const RoleTable<DayCellRow>& DayCellRow::roles() {
  using R = const DayCellRow&;
  static const RoleTable<DayCellRow> r{{
      {"day", [](R c) { return QVariant(c.day); }},
      {"dateKey", [](R c) { return QVariant(c.dateKey); }},
      {"glyph", [](R c) { return QVariant(c.glyph); }},
      {"hasText", [](R c) { return QVariant(c.hasText); }},
      {"hasTodos", [](R c) { return QVariant(c.todoTotal > 0); }},
      {"allDone", [](R c) { return QVariant(c.allDone); }},
      {"countText", [](R c) { return QVariant(c.countText); }},
      {"tooltip", [](R c) { return QVariant(c.tooltip); }},
      {"chosen", [](R c) { return QVariant(c.chosen); }},
      {"accessibleName", [](R c) { return QVariant(c.name); }},
  }};
  return r;
}

const RoleTable<DayTodoRow>& DayTodoRow::roles() {
  using R = const DayTodoRow&;
  static const RoleTable<DayTodoRow> r{{
      {"todoId", [](R t) { return t.id; }},
      {"title", [](R t) { return QVariant(t.title); }},
      {"description", [](R t) { return QVariant(t.description); }},
      {"completed", [](R t) { return QVariant(t.completed); }},
      {"priority", [](R t) { return QVariant(t.priority); }},
      {"priorityText", [](R t) { return QVariant(t.priorityText); }},
      {"time", [](R t) { return QVariant(t.time); }},
      {"note", [](R t) { return QVariant(t.note); }},
      {"doneAt", [](R t) { return QVariant(t.doneAt); }},
      {"status", [](R t) { return QVariant(t.status); }},
      {"checkLabel", [](R t) { return QVariant(t.checkLabel); }},
  }};
  return r;
}

DiaryPage::DiaryPage(MainRoot* root, TodoCalendar calendar)
    : QObject(root),
      root_(root),
      calendar_(std::move(calendar)),
      cells_(std::make_unique<RowListModel<DayCellRow>>()),
      todos_(std::make_unique<RowListModel<DayTodoRow>>()) {
  // Both areas share one handler, as the grid shows marks from the diaries and counts from the
  // to-dos. An area that isn't there is skipped.
  for (PersistedValue* v : {diaries(), todoList()})
    if (v)
      connect(v, &PersistedValue::changed, this, [this] {
        // The page's own writes are followed by their own refresh. Without this return they would
        // also emit editorReload, and the editor would be reloaded while the user types.
        if (writing_) return;
        refreshCells();
        refreshTodos();
        emit entryChanged();
        emit editorReload();
      });
  const QDate today = Clock::get().now().date();
  year_ = today.year();
  month_ = today.month();
  // Month and chosen day must be set before the first refresh: the grid is built for year_ and
  // month_ and marks chosen_.
  chosen_ = todayKey().toStdString();
  refreshCells();
  refreshTodos();
}

DiaryPage::~DiaryPage() = default;

// Either area may be null, so callers check before use.
PersistedValue* DiaryPage::diaries() const { return root_->area(Diaries); }
PersistedValue* DiaryPage::todoList() const { return root_->area(Todos); }

// The result has to stay parallel to the to-do list, because refreshTodos uses positions found in
// it to index the records. The function handed over reads calendar_ and is passed as fit for any
// thread, so the calendar's functions must not depend on the calling thread.
const std::vector<TodoDay>& DiaryPage::todoDays() {
  const PersistedValue* t = todoList();
  return days_.follow(
      t ? t->sharedRecords() : nullptr, [this](const RecordValue& todo) { return TodoDay::of(todo, calendar_); },
      FactsMaking::AnyThread);
}

// Without a diaries area or an entry for the day, this is the empty entry, so the getters built on
// it need no checks.
Json DiaryPage::entry() const {
  const PersistedValue* v = diaries();
  return entryFor(v ? v->value() : Json::object(), chosen_);
}

// The one way diary edits are stored. It leaves out editorReload, so an edit that the editor
// doesn't know yet has to emit that itself, as wrapSelection does.
void DiaryPage::setDiaries(Json next) {
  if (PersistedValue* v = diaries()) {
    // The flag must cover the whole call to set, so that a changed signal sent during it is
    // ignored by the handler.
    writing_ = true;
    v->set(std::move(next));
    writing_ = false;
  }
  refreshCells();
  emit entryChanged();
}

// ---------------------------------------------------------------- derived values

QStringList DiaryPage::weekdayHeads() const {
  QStringList out;
  for (const char* h : knowledge::weekdayHeads()) out << QString::fromUtf8(h);
  return out;
}

// chooseDay accepts any text as a key, so one that is no date gives an empty heading. For
// "2024-02-01", a Thursday, the weekday is 4 and the heading reads 2月1日星期四.
QString DiaryPage::dayHeading() const {
  const QDate d = QDate::fromString(QString::fromStdString(chosen_), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) return {};
  static const char16_t* const names[] = {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};
  return QStringLiteral("%1月%2日").arg(d.month()).arg(d.day()) + QString::fromUtf16(names[d.dayOfWeek() % 7]);
}

QString DiaryPage::badge() const {
  // The to-do badge uses done_, which refreshTodos counts, so it is current only after that has
  // run.
  return tab_ == u"todos" ? dayTodoBadge(done_, todoCount()) : QStringLiteral("自动保存");
}

QString DiaryPage::mood() const { return qs(entryText(entry(), "mood")); }
QString DiaryPage::weather() const { return qs(entryText(entry(), "weather")); }
QString DiaryPage::temperature() const { return qs(entryText(entry(), "temperature")); }
QString DiaryPage::content() const { return qs(entryText(entry(), "content")); }
QString DiaryPage::characterCount() const { return knowledge::characterCount(entry()); }
QString DiaryPage::summary() const { return entrySummary(entry()); }

QVariantList DiaryPage::moodChips() const {
  // Read once for all chips. A stored mood outside the table leaves every chip unchosen.
  const std::string chosen = entryText(entry(), "mood");
  QVariantList out;
  for (const NamedGlyph& m : moods())
    out.push_back(QVariantMap{{QStringLiteral("name"), QString::fromUtf8(m.name)},
                              {QStringLiteral("glyph"), QString::fromUtf8(m.glyph)},
                              {QStringLiteral("chosen"), chosen == m.name}});
  return out;
}

QVariantList DiaryPage::weatherChips() const {
  const std::string chosen = entryText(entry(), "weather");
  QVariantList out;
  for (const NamedGlyph& w : weathers())
    out.push_back(QVariantMap{{QStringLiteral("name"), QString::fromUtf8(w.name)},
                              {QStringLiteral("glyph"), QString::fromUtf8(w.glyph)},
                              {QStringLiteral("chosen"), chosen == w.name}});
  return out;
}

void DiaryPage::refreshCells() {
  const PersistedValue* d = diaries();
  const std::vector<DayCell> cells = monthCells(year_, month_, d ? d->value() : Json::object(), todoDays());
  std::vector<DayCellRow> rows;
  rows.reserve(cells.size());
  int slot = 0;
  for (const DayCell& c : cells) {
    DayCellRow r;
    // The slot numbers blank cells too, which gives each row of the grid its own number although
    // blanks share an empty key.
    r.slot = slot++;
    r.day = c.day;
    r.dateKey = QString::fromStdString(c.key);
    // Blank cells keep the row's defaults. This also stops an empty chosen_ from marking them,
    // since their key is empty as well.
    if (c.day > 0) {
      r.glyph = c.glyph;
      r.hasText = c.hasText;
      r.todoTotal = c.todoTotal;
      r.allDone = c.allDone();
      r.countText = c.countText();
      r.tooltip = c.tooltip();
      r.chosen = c.key == chosen_;
      // The spoken name joins the date, the diary mark and the to-do count, leaving out what the
      // day lacks, as in "2月1日，有日记".
      QStringList said{QStringLiteral("%1月%2日").arg(month_).arg(c.day)};
      if (c.hasText) said << QStringLiteral("有日记");
      if (!c.tooltip().isEmpty()) said << c.tooltip();
      r.name = said.join(QStringLiteral("，"));
    }
    rows.push_back(std::move(r));
  }
  cells_->setRows(std::move(rows));
}

void DiaryPage::refreshTodos() {
  const PersistedValue* t = todoList();
  // Held for the rows made from it.
  const SharedRecords held = t ? t->sharedRecords() : nullptr;
  const RecordList none;
  const RecordList& list = held ? *held : none;
  std::vector<DayTodoRow> rows;
  // Counted anew on each run, for the chosen day only.
  done_ = 0;
  // The indices point into the whole list, not into the day's rows, and come sorted by time.
  for (int i : dayTodos(todoDays(), chosen_)) {
    const RecordValue& todo = list[static_cast<size_t>(i)];
    DayTodoRow r;
    const RecordValue::Field* idField = todo.present("id");
    const Json id = idField ? todo.value(*idField) : Json();
    r.id = idField ? toVariant(id) : QVariant();
    // A to-do without an id is keyed by its position in the list, so its key changes when the list
    // is reordered.
    r.idKey = idField ? qs(stringify(id)) : QString::number(i);
    r.title = textOf(todo, "title");
    r.description = textOf(todo, "description");
    if (r.description.isEmpty()) r.description = QStringLiteral("暂无说明");
    r.completed = todo.truthy("completed");
    if (r.completed) ++done_;
    r.priority = textOf(todo, "priority");
    r.priorityText = priorityText(std::string(todo.text("priority")));
    r.time = calendar_.time ? qs(calendar_.time(todo)) : QString();
    const bool waiting = todo.text("status") == "waiting";
    // Waiting takes precedence over a reminder in the note, and who is waited for is named when
    // known.
    if (waiting) {
      const QString on = textOf(todo, "waitingOn");
      r.note = on.isEmpty() ? QStringLiteral("等待反馈") : QStringLiteral("等待 ") + on;
    } else if (todo.truthy("reminder")) {
      r.note = QStringLiteral("有提醒");
    }
    if (todo.truthy("completedAt")) r.doneAt = doneAtText(std::string(todo.text("completedAt")));
    // Completion wins over waiting here, so a finished waiting item reads as done while its note
    // still tells of the wait.
    r.status = r.completed ? QStringLiteral("已完成") : waiting ? QStringLiteral("待跟进") : QStringLiteral("未完成");
    r.checkLabel = r.completed ? QStringLiteral("标记为未完成") : QStringLiteral("标记为已完成");
    rows.push_back(std::move(r));
  }
  todos_->setRows(std::move(rows));
  emit todosChanged();
  // The badge depends on done_ and the row count, both of which have just changed.
  emit badgeChanged();
}

// ---------------------------------------------------------------- operations

void DiaryPage::open() {
  const QDate today = Clock::get().now().date();
  year_ = today.year();
  month_ = today.month();
  chosen_ = todayKey().toStdString();
  tab_ = QStringLiteral("diary");
  // All four members are set before the first signal, so a slot that runs on it already reads the
  // new month, day and tab.
  emit monthChanged();
  emit dayChanged();
  emit tabChanged();
  emit badgeChanged();
  refreshCells();
  refreshTodos();
  emit entryChanged();
  emit editorReload();
}

// A month outside 1 to 12 is ignored. The chosen day stays, so its mark shows only while its own
// month is on screen.
void DiaryPage::showMonth(int year, int month) {
  if (month < 1 || month > 12) return;
  year_ = year;
  month_ = month;
  emit monthChanged();
  refreshCells();
}

void DiaryPage::previousMonth() {
  // stepMonth changes its arguments in place, so it works on copies and showMonth alone writes the
  // members.
  int y = year_, m = month_;
  stepMonth(y, m, -1);
  showMonth(y, m);
}

void DiaryPage::nextMonth() {
  int y = year_, m = month_;
  stepMonth(y, m, 1);
  showMonth(y, m);
}

// Doesn't turn the grid to the key's month. The cells are rebuilt just to move the chosen mark,
// while the day's to-dos, entry and editor text all change with the day.
void DiaryPage::chooseDay(const QString& key) {
  const std::string k = key.toStdString();
  if (k == chosen_) return;
  chosen_ = k;
  emit dayChanged();
  refreshCells();
  refreshTodos();
  emit entryChanged();
  emit editorReload();
}

void DiaryPage::setTab(const QString& t) {
  const QString next = t == u"todos" ? t : QStringLiteral("diary");
  if (next == tab_) return;
  tab_ = next;
  emit tabChanged();
  emit badgeChanged();
}

void DiaryPage::chooseMood(const QString& mood) {
  if (const PersistedValue* d = diaries()) setDiaries(knowledge::chooseMood(d->value(), chosen_, mood.toStdString()));
}

void DiaryPage::chooseWeather(const QString& weather) {
  if (const PersistedValue* d = diaries())
    setDiaries(knowledge::chooseWeather(d->value(), chosen_, weather.toStdString()));
}

void DiaryPage::setTemperature(const QString& text) {
  // Text equal to the stored one writes nothing. An empty report on a day without an entry
  // therefore doesn't create one.
  if (text == temperature()) return;
  if (const PersistedValue* d = diaries())
    setDiaries(knowledge::setTemperature(d->value(), chosen_, text.toStdString()));
}

void DiaryPage::setEntryText(const QString& text) {
  // As with the temperature, unchanged text is dropped, so an editor that reports the text it has
  // just loaded causes no write.
  if (text == content()) return;
  if (const PersistedValue* d = diaries()) setDiaries(knowledge::setEntryText(d->value(), chosen_, text.toStdString()));
}

void DiaryPage::toggleTodo(const QVariant& id) {
  PersistedValue* t = todoList();
  if (!t) return;
  // Shares the flag with setDiaries: the handler stays quiet, so the diary editor isn't reloaded
  // for a to-do change.
  writing_ = true;
  t->setRecords(knowledge::toggleTodo(t->records(), fromVariant(id)));
  writing_ = false;
  // Completion shows in the month grid's counts as well as in the day's list, so both are rebuilt.
  refreshCells();
  refreshTodos();
}

void DiaryPage::openTodos() { root_->setCurrentPage(QStringLiteral("todos")); }

void DiaryPage::wrapSelection(const QString& prefix, const QString& suffix, int start, int end) {
  // The edit is worked out on the stored content, so start and end must be positions in that text.
  const Edit e = knowledge::wrapSelection(content(), start, end, prefix, suffix);
  setEntryText(e.content);
  // Reload comes before the selection, whose positions count in the new text with the prefix and
  // suffix in it.
  emit editorReload();
  emit editorSelect(e.selectionStart, e.selectionEnd);
}

}  // namespace lunobe::knowledge
