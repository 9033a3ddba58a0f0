#pragma once
// The rows of the notes tree (folder headings and the notes under them) as a
// list model changed by row. A search or a collapsed folder changes which of
// thousands of rows show, in many separate runs; matched by their place in
// the whole tree, they need no look-up by key.
#include <QString>

#include <cstdint>
#include <vector>

#include "row_list_model.h"

namespace lunobe::knowledge {

// A row of the tree: a folder heading or a note under it.
struct TreeRow {
  bool heading = false;
  QString folder;
  QString title;
  int noteRow = -1;  // the note's row in the list
  bool current = false;
  bool collapsed = false;
  QString noteKey;  // the note's id as text (ids need not be numbers)
  // The row's place in the whole tree (every folder open, nothing searched)
  // as long as the notes keep their folders and places.
  int64_t order = 0;

  QString key() const { return heading ? QStringLiteral("f:") + folder : QStringLiteral("n:") + noteKey; }
  bool operator==(const TreeRow&) const = default;
  static const RoleTable<TreeRow>& roles();
  // The place of a folder's heading and of a note (its row) in that folder.
  static int64_t headingOrder(int folder) { return int64_t(folder) << 32; }
  static int64_t noteOrder(int folder, int row) { return (int64_t(folder) << 32) + row + 1; }
};

class NoteTreeModel : public RowListModel<TreeRow> {
  Q_OBJECT

 public:
  using RowListModel::RowListModel;

  // Replaces the rows, matching them by `order`: both lists ascend in it and
  // an equal order means the same row (only the search, the collapsed
  // folders or the rows' texts and marks changed).
  void setRowsInOrder(std::vector<TreeRow> next);
};

}  // namespace lunobe::knowledge
