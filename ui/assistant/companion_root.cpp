/*
 * Turns stored to-dos, pointer events and a timer into the state the companion window shows.
 * Stored to-dos flow through rebuildToday() into the row model, the open count and the day key,
 * which clicks and chat then draw on. A row's check box runs the other way: toggleTodo() hands a
 * new list to the store object and leaves the model alone, so the rows follow when that object
 * reports a change. The bridge may be null, and calls to it are guarded for that.
 */
#include "companion_root.h"

#include <QRandomGenerator>

#include "host_bridge.h"
#include "records.h"
#include "stored_value.h"

namespace lunobe::assistant {

QVariant CompanionTodoModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& r = rows_[size_t(index.row())];
  switch (role) {
    case IdRole:
      return r.id;
    case Qt::DisplayRole:
    case TitleRole:
      return r.title;
    case TimeRole:
      return r.time;
    case DoneRole:
      return r.done;
    default:
      return {};
  }
}

QHash<int, QByteArray> CompanionTodoModel::roleNames() const {
  return {{IdRole, "todoId"}, {TitleRole, "title"}, {TimeRole, "timeText"}, {DoneRole, "done"}};
}

// Rows are matched by position, not by id: the shared prefix is compared and updated in place,
// then the tail is inserted or removed. Going from five rows to three compares rows 0 to 2 and
// removes rows 3 to 4, without resetting the view.
void CompanionTodoModel::setRows(std::vector<Row> rows) {
  const int common = int(std::min(rows.size(), rows_.size()));
  for (int i = 0; i < common; ++i) {
    if (rows_[size_t(i)] == rows[size_t(i)]) continue;
    rows_[size_t(i)] = rows[size_t(i)];
    emit dataChanged(index(i), index(i));
  }
  if (rows.size() > rows_.size()) {
    beginInsertRows({}, int(rows_.size()), int(rows.size()) - 1);
    rows_.insert(rows_.end(), rows.begin() + common, rows.end());
    endInsertRows();
  } else if (rows.size() < rows_.size()) {
    beginRemoveRows({}, int(rows.size()), int(rows_.size()) - 1);
    rows_.resize(rows.size());
    endRemoveRows();
  }
}

CompanionRoot::CompanionRoot(Store& store, HostBridge* bridge, QObject* parent)
    : ThemeRoot(store, bridge, parent), draw_([] { return int(QRandomGenerator::global()->bounded(kMoodCount)); }) {
  settings_ = persistArea(store_, this, areas()[Settings]);
  todos_ = persistArea(store_, this, areas()[Todos]);
  connect(settings_.get(), &PersistedValue::changed, this, &CompanionRoot::settingsChanged);
  connect(todos_.get(), &PersistedValue::changed, this, &CompanionRoot::rebuildToday);
  connect(&today_, &CompanionTodoModel::toggleRequested, this, &CompanionRoot::toggleTodo);
  rebuildToday();
  if (bridge_) bridge_->setCompanionSize(false);
  moodTimer_.setInterval(kMoodIntervalMs);
  connect(&moodTimer_, &QTimer::timeout, this, &CompanionRoot::moodTick);
  moodTimer_.start();
}

QString CompanionRoot::companionName() const { return companionNameOf(settings_->value()); }

QString CompanionRoot::characterName() const {
  return expanded_ ? QStringLiteral("收起今日卡片；拖动人物可移动灵宠")
                   : QStringLiteral("打开今日卡片；拖动人物可移动灵宠");
}

void CompanionRoot::rebuildToday() {
  todayKey_ = dateKey();
  const RecordList& list = todos_->records();
  // Each to-do's plan date, carried over between versions of the list: a
  // change of one to-do is not a pass over every record's fields.
  const auto& dates = planDates_.follow(
      todos_->sharedRecords(),
      [](const RecordValue& t) {
        static const RecordValue::Name planDate("planDate");
        const RecordValue::Field* f = t.find(planDate);
        return f ? t.text(*f) : std::string_view();
      },
      FactsMaking::AnyThread);
  std::vector<CompanionTodoModel::Row> rows;
  int open = 0;
  for (size_t i = 0; i < dates.size(); ++i) {
    if (dates[i] != todayKey_) continue;  // as todayTodos
    const RecordValue& t = list[i];
    const bool done = t.truthy("completed");
    open += !done;
    // Counting goes on past the row limit: with eight to-dos today, six of them open, the card
    // lists the first five and the caption still says 6.
    if (rows.size() >= size_t(kCompanionCardRows)) continue;
    const QString timeText = textOf(t, "time");
    rows.push_back(
        {t.number("id").value_or(0), textOf(t, "title"), timeText.isEmpty() ? QStringLiteral("全天") : timeText, done});
  }
  // Both old values are taken before setRows(), because todayEmpty() reads the model's own row
  // count.
  const bool wasEmpty = todayEmpty();
  const int wasOpen = openToday_;
  openToday_ = open;
  today_.setRows(std::move(rows));
  if (wasEmpty != todayEmpty() || wasOpen != openToday_) emit todayChanged();
}

void CompanionRoot::setMood(Mood m) {
  if (m == mood_) return;
  mood_ = m;
  emit moodChanged();
}

void CompanionRoot::setReply(const QString& r) {
  if (r == reply_) return;
  reply_ = r;
  emit replyChanged();
}

void CompanionRoot::moodTick() {
  // The clamp keeps the cast inside the enum whatever the replaceable draw returns: 7 becomes 3,
  // thinking.
  setMood(static_cast<Mood>(std::clamp(draw_(), 0, kMoodCount - 1)));
  // The card follows the calendar: a new day brings its own to-dos.
  if (dateKey() != todayKey_) rebuildToday();
}

void CompanionRoot::pointerDown(double x, double y) {
  press_.down({x, y});
  emit pressedChanged();
}

void CompanionRoot::pointerMove(double x, double y) {
  // move() comes first so the press is tracked even without a bridge; it is true once per press,
  // so one drag is requested.
  if (press_.move({x, y}) && bridge_) bridge_->startWindowDrag();
}

void CompanionRoot::pointerUp() {
  if (!press_.pressed()) return;
  // up() clears the press before the signal goes out, so listeners read pressed as false, and the
  // card toggles after that.
  const bool click = press_.up();
  emit pressedChanged();
  if (click) toggleCard();
}

void CompanionRoot::pointerCancel() {
  if (!press_.pressed()) return;
  press_.cancel();
  emit pressedChanged();
}

void CompanionRoot::toggleCard() {
  // After midnight the count is refreshed first, since the reply below is worded from openToday_.
  if (dateKey() != todayKey_) rebuildToday();
  expanded_ = !expanded_;
  setMood(expanded_ ? Mood::happy : Mood::idle);
  setReply(clickReply(openToday_));
  if (bridge_) bridge_->setCompanionSize(expanded_);
  emit expandedChanged();
}

QString CompanionRoot::chat(const QString& text) {
  const QString t = jsTrim(text);
  // Blank text goes back unchanged and leaves the reply and mood alone; sent text returns an empty
  // string.
  if (t.isEmpty()) return text;
  if (dateKey() != todayKey_) rebuildToday();
  ChatOutcome out = chatReply(t, todos_->records(), todayKey_);
  setReply(out.reply);
  setMood(out.mood);
  return {};
}

void CompanionRoot::toggleTodo(double id) {
  std::vector<Record> out = todos_->records().records();
  // The search stops at the first matching id, and that entry of the copied list is swapped for a
  // new record instead of being edited.
  for (Record& t : out) {
    if (t->number("id") == id) {
      t = makeRecord(setCompleted(t->toJson(), !t->truthy("completed")));
      break;
    }
  }
  todos_->setRecords(std::make_shared<const RecordList>(std::move(out)));
}

void CompanionRoot::closeWindow() {
  if (bridge_) bridge_->hideCompanionWindow();
}

void CompanionRoot::openMain() {
  if (bridge_) bridge_->showMainWindow();
}

}  // namespace lunobe::assistant
