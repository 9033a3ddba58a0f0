#pragma once
// A list model over a vector of plain rows, changed by row: a new list of rows
// is compared with the shown one by key, and only rows that left, arrived or
// changed are reported (in runs), so a view keeps its delegates, scroll and
// focus for every row that stayed.
//
// A row type provides:
//   static QHash<int, QByteArray> roleNames();   roles from Qt::UserRole on
//   QVariant get(int role) const;
//   QString key() const;                         unique among its rows
//   bool operator==(const Row&) const;
#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace lunobe::knowledge {

class RowModelBase : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  using QAbstractListModel::QAbstractListModel;
  virtual int count() const = 0;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }

 signals:
  void countChanged();
};

template <class Row>
class RowModel : public RowModelBase {
 public:
  using RowModelBase::RowModelBase;

  int count() const override {
    return static_cast<int>(rows_.size() + (tail_ ? tail_->size() - tailAt_ : 0));
  }
  const std::vector<Row>& rows() const { return rows_; }
  const Row& at(int i) const {
    const auto k = static_cast<size_t>(i);
    return k < rows_.size() ? rows_[k] : (*tail_)[tailAt_ + k - rows_.size()];
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    return at(index.row()).get(role);
  }
  QHash<int, QByteArray> roleNames() const override { return Row::roleNames(); }

  // Replaces the row at `i` (its key stays the same).
  void setRow(int i, Row row) {
    if (i < 0 || i >= count() || rows_[static_cast<size_t>(i)] == row) return;
    rows_[static_cast<size_t>(i)] = std::move(row);
    emit dataChanged(index(i), index(i));
  }

  // Shows `next` in place of the current rows. One pass from the top: the
  // rows shown so far are the new ones, the rest the old ones not yet
  // passed, so every change is reported where it stands at that moment.
  void setRows(std::vector<Row> next) {
    const int before = count();
    std::vector<Row> old = std::move(rows_);
    std::vector<QString> oldKeys = std::move(keys_);
    keys_ = uniqueKeys(next);
    const std::vector<QString>& nextKeys = keys_;
    const QSet<QString> wanted(nextKeys.begin(), nextKeys.end());
    // Keys of the old rows not yet passed.
    QSet<QString> pending(oldKeys.begin(), oldKeys.end());
    rows_.clear();
    rows_.reserve(next.size());
    tail_ = &old;
    tailAt_ = 0;

    size_t j = 0;
    while (j < next.size()) {
      if (tailAt_ < old.size() && oldKeys[tailAt_] == nextKeys[j]) {
        const bool changed = !(old[tailAt_] == next[j]);
        pending.remove(oldKeys[tailAt_]);
        rows_.push_back(std::move(next[j]));
        ++tailAt_;
        ++j;
        if (changed) emit dataChanged(index(static_cast<int>(rows_.size() - 1)), index(static_cast<int>(rows_.size() - 1)));
        continue;
      }
      if (tailAt_ < old.size() && (!wanted.contains(oldKeys[tailAt_]) || pending.contains(nextKeys[j]))) {
        // A run of old rows that go (or that come back later, in another order).
        size_t end = tailAt_;
        while (end < old.size() && oldKeys[end] != nextKeys[j] &&
               (!wanted.contains(oldKeys[end]) || pending.contains(nextKeys[j]))) {
          pending.remove(oldKeys[end]);
          ++end;
        }
        const int first = static_cast<int>(rows_.size());
        beginRemoveRows({}, first, first + static_cast<int>(end - tailAt_) - 1);
        tailAt_ = end;
        endRemoveRows();
        continue;
      }
      // A run of new rows that arrive here.
      size_t end = j;
      while (end < next.size() && !pending.contains(nextKeys[end]) &&
             (tailAt_ >= old.size() || oldKeys[tailAt_] != nextKeys[end]))
        ++end;
      const int first = static_cast<int>(rows_.size());
      beginInsertRows({}, first, first + static_cast<int>(end - j) - 1);
      rows_.insert(rows_.end(), std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(j)),
                   std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(end)));
      endInsertRows();
      j = end;
    }
    if (tailAt_ < old.size()) {
      const int first = static_cast<int>(rows_.size());
      beginRemoveRows({}, first, first + static_cast<int>(old.size() - tailAt_) - 1);
      tailAt_ = old.size();
      endRemoveRows();
    }
    tail_ = nullptr;
    tailAt_ = 0;
    if (count() != before) emit countChanged();
  }

 private:
  // The rows' keys, a repeated key made unique by its occurrence.
  static std::vector<QString> uniqueKeys(const std::vector<Row>& rows) {
    std::vector<QString> keys;
    keys.reserve(rows.size());
    QHash<QString, int> seen;
    seen.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& r : rows) {
      QString k = r.key();
      int& n = seen[k];
      if (n++ > 0) k += QChar(0x1f) + QString::number(n);
      keys.push_back(std::move(k));
    }
    return keys;
  }

  std::vector<Row> rows_;
  std::vector<QString> keys_;
  // While rows change: the old rows not yet passed, from tailAt_ on.
  const std::vector<Row>* tail_ = nullptr;
  size_t tailAt_ = 0;
};

}  // namespace lunobe::knowledge
