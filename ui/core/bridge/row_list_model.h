#pragma once
// A list model over rows of one plain type whose fields reach QML as roles
// named once, in the row type's role table. A new list replaces the old one
// by row: rows that went are removed, rows that came are inserted, rows that
// stayed but changed report dataChanged; nothing is reset. Rows are matched
// by a key (usually the record's id; a repeated id counts by occurrence).
// A row may point into the record list it was made from; the model keeps
// that list alive for as long as its rows point into it.
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "background_release.h"

namespace lunobe {

// The roles of a row type: each field once, with its QML name.
template <typename Row>
struct RoleTable {
  struct Field {
    QByteArray name;
    std::function<QVariant(const Row&)> get;
  };
  std::vector<Field> fields;
};

class RowListModelBase : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using QAbstractListModel::QAbstractListModel;
  int count() const { return rowCount(); }

 signals:
  void countChanged();

 protected:
  // Replaces `rows` by `next`, telling the views row by row.
  template <typename Row, typename KeyOf>
  void replaceRows(std::vector<Row>& rows, std::vector<Row>&& next, KeyOf keyOf);
};

template <typename Row>
class RowListModel : public RowListModelBase {
 public:
  using RowListModelBase::RowListModelBase;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    const auto& fields = Row::roles().fields;
    const int field = role - (Qt::UserRole + 1);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || field < 0 ||
        field >= int(fields.size()))
      return {};
    return fields[size_t(field)].get(rows_[size_t(index.row())]);
  }
  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    const auto& fields = Row::roles().fields;
    for (size_t i = 0; i < fields.size(); ++i) names.insert(Qt::UserRole + 1 + int(i), fields[i].name);
    return names;
  }

  const std::vector<Row>& rows() const { return rows_; }
  int size() const { return int(rows_.size()); }
  // A role's value at a row, by the role's name.
  QVariant value(int row, const QByteArray& role) const {
    const auto& fields = Row::roles().fields;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == role) return data(index(row), Qt::UserRole + 1 + int(i));
    return {};
  }
  // Replaces the rows; `source` is what they point into, if anything.
  void setRows(std::vector<Row> next, std::shared_ptr<const void> source = {}) {
    std::shared_ptr<const void> previous = std::move(source_);
    source_ = std::move(source);
    replaceRows(rows_, std::move(next), [](const Row& r) { return r.key(); });
    // The old rows are gone; the list they pointed into may be the last copy.
    releaseInBackground(std::move(previous));
  }
  // Replaces the row at `i` by one with the same key.
  void setRow(int i, Row row) {
    if (i < 0 || i >= size() || rows_[size_t(i)] == row) return;
    rows_[size_t(i)] = std::move(row);
    emit dataChanged(index(i), index(i));
  }

 private:
  std::vector<Row> rows_;
  std::shared_ptr<const void> source_;
};

template <typename Row, typename KeyOf>
void RowListModelBase::replaceRows(std::vector<Row>& rows, std::vector<Row>&& next, KeyOf keyOf) {
  using Key = decltype(keyOf(std::declval<const Row&>()));
  const int before = int(rows.size());
  if (rows.empty() || next.empty()) {
    if (rows.empty() && next.empty()) return;
    // All go or all come: one step.
    if (!rows.empty()) {
      beginRemoveRows({}, 0, int(rows.size()) - 1);
      rows.clear();
      endRemoveRows();
    }
    if (!next.empty()) {
      beginInsertRows({}, 0, int(next.size()) - 1);
      rows = std::move(next);
      endInsertRows();
    }
    emit countChanged();
    return;
  }

  // A key repeated in a list is told apart by its occurrence.
  struct Tagged {
    Key key;
    int nth;
    bool operator==(const Tagged& o) const { return key == o.key && nth == o.nth; }
  };
  struct TaggedHash {
    size_t operator()(const Tagged& t) const { return std::hash<Key>()(t.key) ^ (size_t(t.nth) * 0x9e3779b9u); }
  };
  auto tag = [&](const std::vector<Row>& list) {
    std::vector<Tagged> out;
    out.reserve(list.size());
    std::unordered_map<Key, int> seen;
    for (const Row& r : list) {
      Key k = keyOf(r);
      out.push_back({k, seen[k]++});
    }
    return out;
  };
  std::vector<Tagged> oldKeys = tag(rows);
  const std::vector<Tagged> newKeys = tag(next);
  std::unordered_map<Tagged, int, TaggedHash> newPos;
  newPos.reserve(newKeys.size());
  for (int i = 0; i < int(newKeys.size()); ++i) newPos.emplace(newKeys[size_t(i)], i);

  // 1. Remove the rows that went, and the fewest of those that moved (they
  //    come again where they belong), in runs from the end. The rows that
  //    stay are the longest run, in old order, whose new places ascend: a
  //    row moved to the end moves alone, not every row it passed.
  std::vector<bool> keep(rows.size());
  {
    std::vector<int> tails;                   // tails[k]: old row ending the best run of length k + 1
    std::vector<int> prior(rows.size(), -1);  // the row before it in that run
    std::vector<int> place(rows.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i) {
      auto it = newPos.find(oldKeys[i]);
      if (it == newPos.end()) continue;
      place[i] = it->second;
      auto at = std::lower_bound(tails.begin(), tails.end(), place[i],
                                 [&](int row, int p) { return place[size_t(row)] < p; });
      if (at != tails.begin()) prior[i] = *(at - 1);
      if (at == tails.end())
        tails.push_back(int(i));
      else
        *at = int(i);
    }
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = prior[size_t(i)]) keep[size_t(i)] = true;
  }
  for (int end = int(rows.size()) - 1; end >= 0;) {
    if (keep[size_t(end)]) {
      --end;
      continue;
    }
    int start = end;
    while (start > 0 && !keep[size_t(start - 1)]) --start;
    beginRemoveRows({}, start, end);
    rows.erase(rows.begin() + start, rows.begin() + end + 1);
    oldKeys.erase(oldKeys.begin() + start, oldKeys.begin() + end + 1);
    endRemoveRows();
    end = start - 1;
  }

  // 2. The kept rows are now in the new order: insert the runs that came
  //    and report the kept rows that changed.
  size_t j = 0;  // position in rows (kept rows and inserted ones)
  int changedFrom = -1, changedTo = -1;
  auto flushChanged = [&] {
    if (changedFrom < 0) return;
    emit dataChanged(index(changedFrom), index(changedTo));
    changedFrom = changedTo = -1;
  };
  for (size_t i = 0; i < next.size();) {
    if (j < rows.size() && oldKeys[j] == newKeys[i]) {
      const bool same = rows[j] == next[i];
      rows[j] = std::move(next[i]);  // an equal row may point into the new source
      if (!same) {
        if (changedFrom >= 0 && changedTo == int(j) - 1)
          changedTo = int(j);
        else {
          flushChanged();
          changedFrom = changedTo = int(j);
        }
      }
      ++i;
      ++j;
      continue;
    }
    flushChanged();
    size_t runEnd = i;
    while (runEnd < next.size() && !(j < rows.size() && oldKeys[j] == newKeys[runEnd])) ++runEnd;
    beginInsertRows({}, int(j), int(j + (runEnd - i)) - 1);
    rows.insert(rows.begin() + std::ptrdiff_t(j), std::make_move_iterator(next.begin() + std::ptrdiff_t(i)),
                std::make_move_iterator(next.begin() + std::ptrdiff_t(runEnd)));
    oldKeys.insert(oldKeys.begin() + std::ptrdiff_t(j), newKeys.begin() + std::ptrdiff_t(i),
                   newKeys.begin() + std::ptrdiff_t(runEnd));
    endInsertRows();
    j += runEnd - i;
    i = runEnd;
  }
  flushChanged();
  if (int(rows.size()) != before) emit countChanged();
}

}  // namespace lunobe
