#pragma once
// The picker a date, time or date-time field of a dialog opens: a month grid
// for dates, hours and minutes for times. It reads the field's text as the
// field takes it (a date-time with a "T" or a space), keeps what is picked and
// gives back the text the field shows for it; the field's stored form is the
// form model's business. A date-time picks its day first, then its time.
#include <QAbstractListModel>
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace lunobe {

// The six weeks, Monday first, that show a month.
class PickerDayModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  enum Role { DayKeyRole = Qt::UserRole + 1, DayNumberRole, InMonthRole, TodayRole, SelectedRole, DayNameRole };
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(days_.size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  // Shows the weeks of `month`'s month; `selected` and `today` are marked.
  void show(QDate month, QDate selected, QDate today);
  QDate dayAt(int row) const { return row >= 0 && row < int(days_.size()) ? days_[size_t(row)] : QDate(); }

 private:
  std::vector<QDate> days_;
  int month_ = 0;
  QDate selected_, today_;
};

class DateTimePicker : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // "date", "time" or "datetime-local", as the field's kind.
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
  // What shows now: "date" (the month grid) or "time" (hours and minutes).
  Q_PROPERTY(QString stage READ stage NOTIFY stageChanged)
  Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)  // 2025年5月
  Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)             // 一 … 日
  Q_PROPERTY(lunobe::PickerDayModel* days READ days CONSTANT)
  Q_PROPERTY(QVariantList hours READ hours CONSTANT)      // 0 … 23
  Q_PROPERTY(QVariantList minutes READ minutes CONSTANT)  // 0, 5 … 55
  Q_PROPERTY(int hour READ hour NOTIFY picked)            // -1 while none
  Q_PROPERTY(int minute READ minute NOTIFY picked)        // -1 while none
  // The picked day as the time stage names it (5月12日星期一), or empty.
  Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY picked)
  // The field's text for what is picked: "YYYY-MM-DD", "HH:MM" or
  // "YYYY-MM-DD HH:MM"; empty until there is enough to say.
  Q_PROPERTY(QString text READ text NOTIFY picked)
  // True once the pick is complete (the picker may close).
  Q_PROPERTY(bool done READ done NOTIFY picked)

 public:
  explicit DateTimePicker(QObject* parent = nullptr);

  QString kind() const { return kind_; }
  void setKind(const QString& kind);
  QString stage() const { return stage_; }
  QString monthTitle() const;
  QStringList weekdays() const;
  PickerDayModel* days() const { return days_; }
  QVariantList hours() const;
  QVariantList minutes() const;
  int hour() const { return hour_; }
  int minute() const { return minute_; }
  QString dayLabel() const;
  QString text() const;
  bool done() const { return done_; }

  // Starts from the field's text (what it holds now, complete or not).
  Q_INVOKABLE void begin(const QString& fieldText);
  Q_INVOKABLE void showMonth(int delta);
  Q_INVOKABLE void pickDay(int row);
  Q_INVOKABLE void pickHour(int hour);
  Q_INVOKABLE void pickMinute(int minute);
  // Back from the time stage to the month grid.
  Q_INVOKABLE void showDates();

 signals:
  void kindChanged();
  void stageChanged();
  void monthChanged();
  void picked();

 private:
  bool hasDate() const { return kind_ != QLatin1String("time"); }
  bool hasTime() const { return kind_ != QLatin1String("date"); }
  void setStage(const QString& stage);
  void refreshDays();
  QDate today() const;

  QString kind_ = QStringLiteral("date");
  QString stage_ = QStringLiteral("date");
  PickerDayModel* days_;
  QDate month_;  // the first day of the month shown
  QDate date_;
  int hour_ = -1, minute_ = -1;
  bool done_ = false;
};

}  // namespace lunobe
