#pragma once
// The rows of the notes tree (folder headings and the notes under them) as a
// list model changed by row. A search or a collapsed folder changes which of
// thousands of rows show, in many separate runs; the rows are handed over in
// one pass from the front, so every removed or inserted run costs the same
// whatever its place and the whole change costs in proportion to the rows.
#include <QAbstractListModel>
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

class NoteTreeModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return rowCount(); }
  const std::vector<TreeRow>& rows() const { return rows_; }
  // A role's value at a row, by the role's name.
  QVariant value(int row, const QByteArray& role) const;

  // Replaces the rows, matching them by key.
  void setRows(std::vector<TreeRow> next);
  // Replaces the rows, matching them by `order`: both lists ascend in it and
  // an equal order means the same row (only the search, the collapsed
  // folders or the rows' texts and marks changed).
  void setRowsInOrder(std::vector<TreeRow> next);
  // Replaces the row at `i` by one with the same key.
  void setRow(int i, TreeRow row);

 signals:
  void countChanged();

 private:
  // `match[j]`: the old row the new row j keeps, or -1 when it comes anew;
  // the kept old rows ascend.
  void apply(std::vector<TreeRow>&& next, const std::vector<int>& match);
  const TreeRow& at(int row) const;

  std::vector<TreeRow> rows_;
  // While a change is handed over, the rows shown are rows_ (the new rows
  // so far) followed by the old rows from oldFrom_ on.
  const std::vector<TreeRow>* old_ = nullptr;
  size_t oldFrom_ = 0;
};

}  // namespace lunobe::knowledge
