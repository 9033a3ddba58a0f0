/*
 * Names the roles a view reads from a tree row, and pairs a new list with the shown one in one
 * linear merge over `order`, without comparing keys.
 */
#include "notes_tree.h"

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

void NoteTreeModel::setRowsInOrder(std::vector<TreeRow> next) {
  const std::vector<TreeRow>& old = rows();
  std::vector<int> match(next.size(), -1);
  // Shown orders 1, 3, 5 and next 1, 2, 5 give match 0, -1, 2: the -1 stays where no shown row has
  // that order.
  for (size_t i = 0, j = 0; i < old.size() && j < next.size();) {
    if (old[i].order == next[j].order)
      match[j++] = int(i++);
    else if (old[i].order < next[j].order)
      ++i;
    else
      ++j;
  }
  setRowsMatched(std::move(next), match);
}

}  // namespace lunobe::knowledge
