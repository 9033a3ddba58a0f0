/*
 * Turns a field's text into a picked day, hour and minute, lets the user change them and formats
 * them back into text. begin() resets the pick by the rules of the current kind, so the kind has
 * to be set first. The pick methods then change the parts and emit picked(), on which bindings
 * read the text, the label and the done flag again. The day grid is a child model, refilled
 * through refreshDays() when the shown month or the picked day changes. An hour or minute of -1
 * means none yet.
 */
#include "date_time_picker.h"

#include <QLocale>

#include "clock.h"

namespace lunobe {
namespace {

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Reads `n` digits from `from` as a decimal number. `*out` is written on success alone, so callers
// must check the result before using it.
bool number(const QString& s, int from, int n, int* out) {
  if (from + n > s.size()) return false;
  int v = 0;
  for (int i = from; i < from + n; ++i) {
    if (!s[i].isDigit()) return false;
    v = v * 10 + s[i].digitValue();
  }
  *out = v;
  return true;
}

QDate dateOf(const QString& s) {
  int y, m, d;
  // The length check comes first because s[4] and s[7] rely on it. Text after the tenth character
  // is ignored, so a whole date-time can be passed in; an impossible day such as 2025-02-30 comes
  // out as an invalid QDate.
  if (s.size() < 10 || !number(s, 0, 4, &y) || s[4] != QLatin1Char('-') || !number(s, 5, 2, &m) ||
      s[7] != QLatin1Char('-') || !number(s, 8, 2, &d))
    return {};
  return QDate(y, m, d);
}

// "HH:MM" (or just "HH") from `from`; false when there is no hour.
bool timeOf(const QString& s, int from, int* hour, int* minute) {
  int h, m;
  // With a good hour but missing or impossible minutes the call still succeeds: "09" and "09:75"
  // both give hour 9 and minute -1.
  if (!number(s, from, 2, &h) || h > 23) return false;
  *hour = h;
  *minute = s.size() >= from + 5 && s[from + 2] == QLatin1Char(':') && number(s, from + 3, 2, &m) && m < 60 ? m : -1;
  return true;
}

}  // namespace

QHash<int, QByteArray> PickerDayModel::roleNames() const {
  return {{DayKeyRole, "dayKey"}, {DayNumberRole, "dayNumber"}, {InMonthRole, "inMonth"},
          {TodayRole, "isToday"}, {SelectedRole, "selected"},   {DayNameRole, "dayName"}};
}

QVariant PickerDayModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const QDate d = days_[size_t(index.row())];
  switch (role) {
    case DayKeyRole:
      return d.toString(QStringLiteral("yyyy-MM-dd"));
    case DayNumberRole:
      return d.day();
    case InMonthRole:
      // The month number is enough without the year, since 42 days never reach the same month of
      // another year.
      return d.month() == month_;
    case TodayRole:
      return d == today_;
    case SelectedRole:
      return d == selected_;
    case DayNameRole:
      return QString::number(d.month()) + QStringLiteral("月") + QString::number(d.day()) + QStringLiteral("日");
    default:
      return {};
  }
}

void PickerDayModel::show(QDate month, QDate selected, QDate today) {
  const QDate first(month.year(), month.month(), 1);
  // For May 2025 the 1st is a Thursday, day 4, so 1 - 4 = -3 days leads to 28 April, and the 42
  // days end on 8 June.
  const QDate start = first.addDays(1 - first.dayOfWeek());  // the Monday on or before the 1st
  const bool first42 = days_.empty();
  if (first42) beginResetModel();
  days_.clear();
  for (int i = 0; i < 42; ++i) days_.push_back(start.addDays(i));
  month_ = first.month();
  selected_ = selected;
  today_ = today;
  // Always 42 rows: a new month or a new pick changes them in place.
  if (first42)
    endResetModel();
  else
    emit dataChanged(index(0), index(int(days_.size()) - 1));
}

DateTimePicker::DateTimePicker(QObject* parent) : QObject(parent), days_(new PickerDayModel(this)) {
  // The grid always has its six weeks, so its rows never come and go.
  month_ = QDate(today().year(), today().month(), 1);
  days_->show(month_, {}, today());
}

QDate DateTimePicker::today() const { return Clock::get().now().date(); }

void DateTimePicker::setKind(const QString& kind) {
  // A kind that is neither of these two counts as "date", so kind_ holds one of three known names.
  const QString k =
      kind == QLatin1String("time") || kind == QLatin1String("datetime-local") ? kind : QStringLiteral("date");
  if (k == kind_) return;
  kind_ = k;
  emit kindChanged();
  setStage(hasDate() ? QStringLiteral("date") : QStringLiteral("time"));
}

void DateTimePicker::setStage(const QString& stage) {
  if (stage == stage_) return;
  stage_ = stage;
  emit stageChanged();
}

QString DateTimePicker::monthTitle() const {
  return QString::number(month_.year()) + QStringLiteral("年") + QString::number(month_.month()) + QStringLiteral("月");
}

QStringList DateTimePicker::weekdays() const {
  return {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
          QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
}

QVariantList DateTimePicker::hours() const {
  QVariantList out;
  for (int h = 0; h < 24; ++h) out << h;
  return out;
}

QVariantList DateTimePicker::minutes() const {
  QVariantList out;
  // Steps of five are just what is offered: begin() and pickMinute() take any minute from 0 to 59,
  // so the current one may be missing from this list.
  for (int m = 0; m < 60; m += 5) out << m;
  return out;
}

QString DateTimePicker::dayLabel() const {
  if (!date_.isValid()) return {};
  return QString::number(date_.month()) + QStringLiteral("月") + QString::number(date_.day()) + QStringLiteral("日") +
         QLocale(QLocale::Chinese, QLocale::China).dayName(date_.dayOfWeek(), QLocale::LongFormat);
}

QString DateTimePicker::text() const {
  const QString date = date_.isValid() ? date_.toString(QStringLiteral("yyyy-MM-dd")) : QString();
  // An hour without minutes reads as the full hour: 9 and -1 give "09:00".
  const QString time = hour_ >= 0 ? two(hour_) + QLatin1Char(':') + two(minute_ < 0 ? 0 : minute_) : QString();
  if (kind_ == QLatin1String("date")) return date;
  if (kind_ == QLatin1String("time")) return time;
  return date.isEmpty() || time.isEmpty() ? QString() : date + QLatin1Char(' ') + time;
}

void DateTimePicker::begin(const QString& fieldText) {
  const QString t = fieldText.trimmed();
  date_ = {};
  hour_ = minute_ = -1;
  done_ = false;
  if (hasDate()) date_ = dateOf(t);
  if (hasTime()) {
    // In "2025-05-12T09:30" the day fills indexes 0 to 9 and the separator index 10, so the hour
    // starts at 11. A plain time starts at 0.
    const int from = kind_ == QLatin1String("time") ? 0 : 11;
    const bool separated = from == 0 || (t.size() > 10 && (t[10] == QLatin1Char('T') || t[10] == QLatin1Char(' ')));
    if (separated && !timeOf(t, from, &hour_, &minute_)) hour_ = minute_ = -1;
  }
  const QDate shown = date_.isValid() ? date_ : today();
  month_ = QDate(shown.year(), shown.month(), 1);
  refreshDays();
  emit monthChanged();
  emit stageChanged();
  setStage(hasDate() ? QStringLiteral("date") : QStringLiteral("time"));
  emit picked();
}

void DateTimePicker::showMonth(int delta) {
  // month_ is kept on the first of its month, so adding months never has to shorten the day.
  month_ = month_.addMonths(delta);
  refreshDays();
  emit monthChanged();
}

void DateTimePicker::refreshDays() { days_->show(month_, date_, today()); }

void DateTimePicker::pickDay(int row) {
  const QDate d = days_->dayAt(row);
  if (!d.isValid()) return;
  date_ = d;
  // The grid also holds days of the neighbouring months; picking one moves the grid to that month,
  // as with 28 April while May is shown.
  if (d.month() != month_.month() || d.year() != month_.year()) {
    month_ = QDate(d.year(), d.month(), 1);
    emit monthChanged();
  }
  refreshDays();
  if (kind_ == QLatin1String("date")) {
    done_ = true;
  } else {
    // A date-time without a time yet takes the next whole hour.
    if (hour_ < 0) {
      // The remainder keeps the hour in range: 14:20 gives 15, and 23:20 gives 0.
      hour_ = (Clock::get().now().time().hour() + 1) % 24;
      minute_ = 0;
    }
    setStage(QStringLiteral("time"));
  }
  emit picked();
}

void DateTimePicker::pickHour(int hour) {
  if (hour < 0 || hour > 23) return;
  hour_ = hour;
  // Fills in the minute but leaves done_ alone, so choosing an hour does not by itself complete a
  // pick.
  if (minute_ < 0) minute_ = 0;
  emit picked();
}

void DateTimePicker::pickMinute(int minute) {
  if (minute < 0 || minute > 59) return;
  minute_ = minute;
  if (hour_ < 0) hour_ = (Clock::get().now().time().hour() + 1) % 24;
  // A date-time needs its day too; without one the grid comes back.
  done_ = kind_ == QLatin1String("time") || date_.isValid();
  if (!done_) setStage(QStringLiteral("date"));
  emit picked();
}

void DateTimePicker::showDates() { setStage(QStringLiteral("date")); }

}  // namespace lunobe
