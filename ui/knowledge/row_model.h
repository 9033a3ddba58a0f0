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

  int count() const override { return static_cast<int>(rows_.size()); }
  const std::vector<Row>& rows() const { return rows_; }
  const Row& at(int i) const { return rows_[static_cast<size_t>(i)]; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    return rows_[static_cast<size_t>(index.row())].get(role);
  }
  QHash<int, QByteArray> roleNames() const override { return Row::roleNames(); }

  // Shows `next` in place of the current rows.
  void setRows(std::vector<Row> next) {
    const int before = count();
    std::vector<QString> nextKeys = uniqueKeys(next);
    QSet<QString> wanted(nextKeys.begin(), nextKeys.end());
    std::vector<QString> keys = uniqueKeys(rows_);
    // Keys of the shown rows from position i on that are still to be matched.
    QSet<QString> pending(keys.begin(), keys.end());

    size_t i = 0, j = 0;
    while (j < next.size()) {
      if (i < rows_.size() && keys[i] == nextKeys[j]) {
        if (!(rows_[i] == next[j])) {
          rows_[i] = std::move(next[j]);
          const QModelIndex at = index(static_cast<int>(i));
          emit dataChanged(at, at);
        }
        pending.remove(keys[i]);
        ++i;
        ++j;
        continue;
      }
      if (i < rows_.size() && (!wanted.contains(keys[i]) || pending.contains(nextKeys[j]))) {
        // A run of shown rows that go (or that come back later, in another order).
        size_t end = i;
        while (end < rows_.size() && keys[end] != nextKeys[j] &&
               (!wanted.contains(keys[end]) || pending.contains(nextKeys[j]))) {
          pending.remove(keys[end]);
          ++end;
        }
        beginRemoveRows({}, static_cast<int>(i), static_cast<int>(end - 1));
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i), rows_.begin() + static_cast<std::ptrdiff_t>(end));
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.begin() + static_cast<std::ptrdiff_t>(end));
        endRemoveRows();
        continue;
      }
      // A run of rows that arrive here.
      size_t end = j;
      while (end < next.size() && !pending.contains(nextKeys[end]) && (i >= rows_.size() || keys[i] != nextKeys[end]))
        ++end;
      beginInsertRows({}, static_cast<int>(i), static_cast<int>(i + (end - j) - 1));
      rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(j)),
                   std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(end)));
      keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i), nextKeys.begin() + static_cast<std::ptrdiff_t>(j),
                  nextKeys.begin() + static_cast<std::ptrdiff_t>(end));
      endInsertRows();
      i += end - j;
      j = end;
    }
    if (i < rows_.size()) {
      beginRemoveRows({}, static_cast<int>(i), count() - 1);
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i), rows_.end());
      endRemoveRows();
    }
    if (count() != before) emit countChanged();
  }

 private:
  // The rows' keys, a repeated key made unique by its occurrence.
  static std::vector<QString> uniqueKeys(const std::vector<Row>& rows) {
    std::vector<QString> keys;
    keys.reserve(rows.size());
    QHash<QString, int> seen;
    for (const Row& r : rows) {
      QString k = r.key();
      int& n = seen[k];
      if (n++ > 0) k += QChar(0x1f) + QString::number(n);
      keys.push_back(std::move(k));
    }
    return keys;
  }

  std::vector<Row> rows_;
};

}  // namespace lunobe::knowledge
