#pragma once
// A list model over plain rows for the whiteboard and workflow pages, changed
// by row: a new list is compared with the shown one by key; the rows before
// and after the part that differs stay (reporting dataChanged where their
// values changed), the part between is removed and inserted. Appending,
// deleting, inserting and changing rows therefore reach the views as exactly
// those steps; a view keeps its delegates for every row that stayed.
//
// A row type provides:
//   static QHash<int, QByteArray> roleNames();   roles from Qt::UserRole + 1 on
//   QVariant get(int role) const;
//   QString key() const;                         a repeated key counts by occurrence
//   bool operator==(const Row&) const;
#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace lunobe::knowledge {

class CanvasListBase : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
  using QAbstractListModel::QAbstractListModel;
  virtual int count() const = 0;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }

 signals:
  void countChanged();
};

template <class Row>
class CanvasListModel : public CanvasListBase {
 public:
  using CanvasListBase::CanvasListBase;

  int count() const override { return static_cast<int>(rows_.size()); }
  const std::vector<Row>& rows() const { return rows_; }
  const Row& at(int i) const { return rows_[static_cast<size_t>(i)]; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    return rows_[static_cast<size_t>(index.row())].get(role);
  }
  QHash<int, QByteArray> roleNames() const override { return Row::roleNames(); }

  // One row changed in place (same key).
  void setRow(int i, Row row) {
    if (i < 0 || i >= count()) return;
    if (rows_[static_cast<size_t>(i)] == row) return;
    rows_[static_cast<size_t>(i)] = std::move(row);
    emit dataChanged(index(i), index(i));
  }

  void setRows(std::vector<Row> next) {
    const size_t n = rows_.size(), m = next.size();
    const std::vector<QString> oldKeys = keysOf(rows_), newKeys = keysOf(next);
    size_t prefix = 0;
    while (prefix < n && prefix < m && oldKeys[prefix] == newKeys[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && oldKeys[n - 1 - suffix] == newKeys[m - 1 - suffix]) ++suffix;

    // The rows that stay, compared in place first (their indexes are still valid).
    auto update = [&](size_t from, size_t to, size_t shift) {
      int runStart = -1;
      for (size_t i = from; i < to; ++i) {
        Row& next_i = next[i + shift];
        const bool changed = !(rows_[i] == next_i);
        if (changed) rows_[i] = std::move(next_i);
        if (changed && runStart < 0) runStart = static_cast<int>(i);
        if (!changed && runStart >= 0) {
          emit dataChanged(index(runStart), index(static_cast<int>(i) - 1));
          runStart = -1;
        }
      }
      if (runStart >= 0) emit dataChanged(index(runStart), index(static_cast<int>(to) - 1));
    };
    update(0, prefix, 0);
    update(n - suffix, n, m - n);  // unsigned wrap-around cancels out in i + shift

    const auto p = static_cast<std::ptrdiff_t>(prefix);
    if (n - suffix > prefix) {
      beginRemoveRows({}, static_cast<int>(prefix), static_cast<int>(n - suffix) - 1);
      rows_.erase(rows_.begin() + p, rows_.begin() + static_cast<std::ptrdiff_t>(n - suffix));
      endRemoveRows();
    }
    if (m - suffix > prefix) {
      beginInsertRows({}, static_cast<int>(prefix), static_cast<int>(m - suffix) - 1);
      rows_.insert(rows_.begin() + p, std::make_move_iterator(next.begin() + p),
                   std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(m - suffix)));
      endInsertRows();
    }
    if (m != n) emit countChanged();
  }

 private:
  static std::vector<QString> keysOf(const std::vector<Row>& rows) {
    std::vector<QString> keys;
    keys.reserve(rows.size());
    QHash<QString, int> seen;
    for (const Row& r : rows) {
      QString k = r.key();
      const int nth = seen[k]++;
      if (nth > 0) k += QChar(0x1f) + QString::number(nth);
      keys.push_back(std::move(k));
    }
    return keys;
  }

  std::vector<Row> rows_;
};

}  // namespace lunobe::knowledge
