#include "notes_tree.h"

#include <algorithm>
#include <unordered_map>

namespace lunobe::knowledge {

const RoleTable<TreeRow>& TreeRow::roles() {
  using R = const TreeRow&;
  static const RoleTable<TreeRow> r{{
      {"heading", [](R row) { return QVariant(row.heading); }},
      {"folder", [](R row) { return QVariant(row.folder); }},
      {"title", [](R row) { return QVariant(row.title); }},
      {"noteRow", [](R row) { return QVariant(row.noteRow); }},
      {"current", [](R row) { return QVariant(row.current); }},
      {"collapsed", [](R row) { return QVariant(row.collapsed); }},
  }};
  return r;
}

int NoteTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return int(rows_.size() + (old_ ? old_->size() - oldFrom_ : 0));
}

const TreeRow& NoteTreeModel::at(int row) const {
  const size_t r = size_t(row);
  return r < rows_.size() ? rows_[r] : (*old_)[oldFrom_ + r - rows_.size()];
}

QVariant NoteTreeModel::data(const QModelIndex& index, int role) const {
  const auto& fields = TreeRow::roles().fields;
  const int field = role - (Qt::UserRole + 1);
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || field < 0 ||
      field >= int(fields.size()))
    return {};
  return fields[size_t(field)].get(at(index.row()));
}

QHash<int, QByteArray> NoteTreeModel::roleNames() const {
  QHash<int, QByteArray> names;
  const auto& fields = TreeRow::roles().fields;
  for (size_t i = 0; i < fields.size(); ++i) names.insert(Qt::UserRole + 1 + int(i), fields[i].name);
  return names;
}

QVariant NoteTreeModel::value(int row, const QByteArray& role) const {
  const auto& fields = TreeRow::roles().fields;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == role) return data(index(row), Qt::UserRole + 1 + int(i));
  return {};
}

void NoteTreeModel::setRow(int i, TreeRow row) {
  if (i < 0 || i >= int(rows_.size()) || rows_[size_t(i)] == row) return;
  rows_[size_t(i)] = std::move(row);
  emit dataChanged(index(i), index(i));
}

void NoteTreeModel::setRowsInOrder(std::vector<TreeRow> next) {
  std::vector<int> match(next.size(), -1);
  for (size_t i = 0, j = 0; i < rows_.size() && j < next.size();) {
    if (rows_[i].order == next[j].order)
      match[j++] = int(i++);
    else if (rows_[i].order < next[j].order)
      ++i;
    else
      ++j;
  }
  apply(std::move(next), match);
}

void NoteTreeModel::setRows(std::vector<TreeRow> next) {
  // A key repeated in a list is told apart by its occurrence.
  std::unordered_map<QString, std::vector<int>> oldRows;
  oldRows.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) oldRows[rows_[i].key()].push_back(int(i));
  std::vector<int> place(next.size(), -1);
  {
    std::unordered_map<QString, size_t> seen;
    for (size_t j = 0; j < next.size(); ++j) {
      const QString k = next[j].key();
      auto it = oldRows.find(k);
      const size_t nth = seen[k]++;
      if (it != oldRows.end() && nth < it->second.size()) place[j] = it->second[nth];
    }
  }
  // The rows that stay are the longest run, in new order, whose old places
  // ascend: a row moved to the end moves alone, not every row it passed.
  std::vector<int> tails, prior(next.size(), -1);
  for (size_t j = 0; j < next.size(); ++j) {
    if (place[j] < 0) continue;
    auto it =
        std::lower_bound(tails.begin(), tails.end(), place[j], [&](int row, int p) { return place[size_t(row)] < p; });
    if (it != tails.begin()) prior[j] = *(it - 1);
    if (it == tails.end())
      tails.push_back(int(j));
    else
      *it = int(j);
  }
  std::vector<int> match(next.size(), -1);
  for (int j = tails.empty() ? -1 : tails.back(); j >= 0; j = prior[size_t(j)]) match[size_t(j)] = place[size_t(j)];
  apply(std::move(next), match);
}

void NoteTreeModel::apply(std::vector<TreeRow>&& next, const std::vector<int>& match) {
  const int before = count();
  if (rows_.empty() && next.empty()) return;
  std::vector<TreeRow> old = std::move(rows_);
  rows_.clear();
  rows_.reserve(next.size());
  old_ = &old;
  oldFrom_ = 0;
  int changedFrom = -1, changedTo = -1;
  auto flushChanged = [&] {
    if (changedFrom < 0) return;
    emit dataChanged(index(changedFrom), index(changedTo));
    changedFrom = changedTo = -1;
  };
  // The old rows before the next kept one (or all that are left) go.
  auto removeUpTo = [&](size_t end) {
    if (end <= oldFrom_) return;
    flushChanged();
    const int at = int(rows_.size());
    beginRemoveRows({}, at, at + int(end - oldFrom_) - 1);
    oldFrom_ = end;
    endRemoveRows();
  };
  for (size_t j = 0; j < next.size();) {
    if (match[j] >= 0) {
      removeUpTo(size_t(match[j]));
      const bool same = old[oldFrom_] == next[j];
      const int at = int(rows_.size());
      // Taken before the old one leaves, so the row count never changes here.
      rows_.push_back(std::move(next[j]));
      ++oldFrom_;
      if (!same) {
        if (changedFrom >= 0 && changedTo == at - 1) {
          changedTo = at;
        } else {
          flushChanged();
          changedFrom = changedTo = at;
        }
      }
      ++j;
      continue;
    }
    flushChanged();
    size_t end = j;
    while (end < next.size() && match[end] < 0) ++end;
    const int at = int(rows_.size());
    beginInsertRows({}, at, at + int(end - j) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(next.begin() + std::ptrdiff_t(j)),
                 std::make_move_iterator(next.begin() + std::ptrdiff_t(end)));
    endInsertRows();
    j = end;
  }
  removeUpTo(old.size());
  flushChanged();
  old_ = nullptr;
  oldFrom_ = 0;
  if (count() != before) emit countChanged();
}

}  // namespace lunobe::knowledge
