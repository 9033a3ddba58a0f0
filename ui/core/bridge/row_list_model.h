#pragma once
// A list model over rows of one plain type whose fields reach QML as roles
// named once, in the row type's role table. A new list replaces the old one
// by row: rows that went are removed, rows that came are inserted, rows that
// stayed but changed report dataChanged; nothing is reset. Rows are matched
// by a key (usually the record's id; a repeated id counts by occurrence).
// A row may point into the record list it was made from; the model keeps
// that list alive for as long as its rows point into it.
//
// Lists of tens of thousands of rows take a new list on every change of one
// record, so a change costs one pass of comparisons over the rows that kept
// their place at either end, and the rows between are handed over in one
// pass from the front: every removed or inserted run costs the same wherever
// it is.
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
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
  // `place[j]`: the old row new row j has the key of, or -1. Keeps the
  // longest run, in new order, whose old places ascend, and drops the rest
  // to -1: a row moved to the end moves alone, not every row it passed.
  static std::vector<int> keepAscending(const std::vector<int>& place);
};

template <typename Row>
class RowListModel : public RowListModelBase {
 public:
  using RowListModelBase::RowListModelBase;

  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid()) return 0;
    return int(old_ ? done_ + (old_->size() - oldFrom_) : rows_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const auto& fields = Row::roles().fields;
    const int field = role - (Qt::UserRole + 1);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || field < 0 ||
        field >= int(fields.size()))
      return {};
    return fields[size_t(field)].get(at(size_t(index.row())));
  }
  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    const auto& fields = Row::roles().fields;
    for (size_t i = 0; i < fields.size(); ++i) names.insert(Qt::UserRole + 1 + int(i), fields[i].name);
    return names;
  }

  // The rows; while a new list is handed over, already all of the new ones.
  const std::vector<Row>& rows() const { return rows_; }
  int size() const { return rowCount(); }
  // A role's value at a row, by the role's name.
  QVariant value(int row, const QByteArray& role) const {
    const auto& fields = Row::roles().fields;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == role) return data(index(row), Qt::UserRole + 1 + int(i));
    return {};
  }
  // Replaces the rows, matching them by key; `source` is what they point
  // into, if anything.
  void setRows(std::vector<Row> next, std::shared_ptr<const void> source = {});
  // Replaces the row at `i` by one with the same key.
  void setRow(int i, Row row) {
    if (i < 0 || size_t(i) >= (old_ ? done_ : rows_.size()) || rows_[size_t(i)] == row) return;
    rows_[size_t(i)] = std::move(row);
    emit dataChanged(index(i), index(i));
  }

 protected:
  // Replaces the rows by `next`, where `match[j]` is the old row new row j
  // keeps, or -1 when it comes anew; the kept old rows ascend.
  void setRowsMatched(std::vector<Row> next, const std::vector<int>& match, std::shared_ptr<const void> source = {}) {
    replace(std::move(next), std::move(source), 0, 0, match.empty() ? nullptr : match.data());
  }

 private:
  // Hands the new list over to the views: the first `front` and the last
  // `back` rows stay where they are; `match` covers the rows between (null
  // when none stays), as old rows counted from the start.
  void replace(std::vector<Row>&& next, std::shared_ptr<const void> source, size_t front, size_t back,
               const int* match);
  // For each new row between the first `front` and the last `back`, the old
  // row between them with its key (a repeated key by occurrence), or -1.
  std::vector<int> placesByKey(const std::vector<Row>& next, size_t front, size_t back) const;
  const Row& at(size_t row) const { return !old_ || row < done_ ? rows_[row] : (*old_)[oldFrom_ + (row - done_)]; }

  std::vector<Row> rows_;
  std::shared_ptr<const void> source_;
  // While a new list is handed over, the rows shown are its first done_
  // rows followed by the old rows from oldFrom_ on.
  const std::vector<Row>* old_ = nullptr;
  size_t done_ = 0;
  size_t oldFrom_ = 0;
};

inline std::vector<int> RowListModelBase::keepAscending(const std::vector<int>& place) {
  std::vector<int> tails;                    // tails[k]: the new row ending the best run of length k + 1
  std::vector<int> prior(place.size(), -1);  // the row before it in that run
  for (size_t j = 0; j < place.size(); ++j) {
    const int p = place[j];
    if (p < 0) continue;
    // Mostly the rows keep their order: a row that extends the longest run needs no search.
    auto at =
        !tails.empty() && place[size_t(tails.back())] < p
            ? tails.end()
            : std::lower_bound(tails.begin(), tails.end(), p, [&](int row, int q) { return place[size_t(row)] < q; });
    if (at != tails.begin()) prior[j] = *(at - 1);
    if (at == tails.end())
      tails.push_back(int(j));
    else
      *at = int(j);
  }
  std::vector<int> kept(place.size(), -1);
  for (int j = tails.empty() ? -1 : tails.back(); j >= 0; j = prior[size_t(j)]) kept[size_t(j)] = place[size_t(j)];
  return kept;
}

template <typename Row>
void RowListModel<Row>::setRows(std::vector<Row> next, std::shared_ptr<const void> source) {
  // Rows with the same key at the same place at either end stay; mostly
  // that is all of them, or all but a few in one stretch.
  const size_t common = std::min(rows_.size(), next.size());
  size_t front = 0;
  while (front < common && rows_[front].key() == next[front].key()) ++front;
  size_t back = 0;
  while (back < common - front && rows_[rows_.size() - 1 - back].key() == next[next.size() - 1 - back].key()) ++back;
  std::vector<int> match;
  if (front + back < rows_.size() && front + back < next.size()) match = keepAscending(placesByKey(next, front, back));
  replace(std::move(next), std::move(source), front, back, match.empty() ? nullptr : match.data());
}

template <typename Row>
std::vector<int> RowListModel<Row>::placesByKey(const std::vector<Row>& next, size_t front, size_t back) const {
  using Key = std::decay_t<decltype(std::declval<const Row&>().key())>;
  const size_t oldEnd = rows_.size() - back, newEnd = next.size() - back;
  // An old key's first free occurrence, and after each occurrence the next.
  QHash<Key, int> first;
  first.reserve(qsizetype(oldEnd - front));
  std::vector<int> later(oldEnd - front, -1);
  for (size_t i = oldEnd; i-- > front;) {
    auto it = first.find(rows_[i].key());
    if (it == first.end()) {
      first.insert(rows_[i].key(), int(i));
    } else {
      later[i - front] = *it;
      *it = int(i);
    }
  }
  std::vector<int> place(newEnd - front, -1);
  for (size_t j = front; j < newEnd; ++j) {
    auto it = first.find(next[j].key());
    if (it == first.end() || *it < 0) continue;
    place[j - front] = *it;
    *it = later[size_t(*it) - front];
  }
  return place;
}

template <typename Row>
void RowListModel<Row>::replace(std::vector<Row>&& next, std::shared_ptr<const void> source, size_t front, size_t back,
                                const int* match) {
  std::shared_ptr<const void> previous = std::move(source_);
  source_ = std::move(source);
  const size_t oldSize = rows_.size(), newSize = next.size();
  if (oldSize > 0 || newSize > 0) {
    // The old rows (and the list they point into) stay alive until the
    // views have been told; the new list is the model's from now on.
    std::vector<Row> old = std::move(rows_);
    rows_ = std::move(next);
    old_ = &old;
    done_ = oldFrom_ = front;
    int changedFrom = -1, changedTo = -1;
    auto flushChanged = [&] {
      if (changedFrom < 0) return;
      emit dataChanged(index(changedFrom), index(changedTo));
      changedFrom = changedTo = -1;
    };
    auto compare = [&](size_t oldRow, size_t row) {
      if (old[oldRow] == rows_[row]) return;
      if (changedFrom >= 0 && changedTo == int(row) - 1) {
        changedTo = int(row);
      } else {
        flushChanged();
        changedFrom = changedTo = int(row);
      }
    };
    // The old rows before `end` that are still shown go. The changed rows
    // not yet told all lie before them, so their run may wait and grow.
    auto removeUpTo = [&](size_t end) {
      if (end <= oldFrom_) return;
      beginRemoveRows({}, int(done_), int(done_ + (end - oldFrom_)) - 1);
      oldFrom_ = end;
      endRemoveRows();
    };

    for (size_t i = 0; i < front; ++i) compare(i, i);
    const size_t newEnd = newSize - back;
    for (size_t j = front; j < newEnd;) {
      const int kept = match ? match[j - front] : -1;
      if (kept >= 0) {
        Q_ASSERT(size_t(kept) >= oldFrom_ && size_t(kept) < oldSize - back);
        removeUpTo(size_t(kept));
        // The new row takes the old one's place: the count stays.
        ++oldFrom_;
        ++done_;
        compare(oldFrom_ - 1, done_ - 1);
        ++j;
        continue;
      }
      flushChanged();
      size_t end = j;
      while (end < newEnd && !(match && match[end - front] >= 0)) ++end;
      beginInsertRows({}, int(done_), int(done_ + (end - j)) - 1);
      done_ += end - j;
      endInsertRows();
      j = end;
    }
    removeUpTo(oldSize - back);
    done_ = newSize;
    oldFrom_ = oldSize;
    for (size_t k = 0; k < back; ++k) compare(oldSize - back + k, newSize - back + k);
    flushChanged();
    old_ = nullptr;
    done_ = oldFrom_ = 0;
    if (oldSize != newSize) emit countChanged();
  }
  // The old rows are gone; the list they pointed into may be the last copy.
  releaseInBackground(std::move(previous));
}

}  // namespace lunobe
