#pragma once
// A list model over rows of one plain type. The row type names its fields
// once, in its role table, and gives each row a key (usually its record's id).
// A new list replaces the old one by row: the rows both lists share at their
// start and end stay (a changed one reports dataChanged), the part between is
// removed and inserted. Appending, removing or changing one row, the changes a
// user makes, so cost one step each, however long the list.
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace lunobe {

// The roles of a row type: each field once, with its QML name.
template <typename Row>
struct RowRoles {
  struct Field {
    QByteArray name;
    std::function<QVariant(const Row&)> get;
  };
  std::vector<Field> fields;
};

// Row needs: `static const RowRoles<Row>& roles()`, `key()` (comparable with
// ==) and `operator==`.
template <typename Row>
class RowModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const auto& fields = Row::roles().fields;
    const int field = role - (Qt::UserRole + 1);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || field < 0 ||
        field >= static_cast<int>(fields.size()))
      return {};
    return fields[static_cast<size_t>(field)].get(rows_[static_cast<size_t>(index.row())]);
  }
  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    const auto& fields = Row::roles().fields;
    for (size_t i = 0; i < fields.size(); ++i) names.insert(Qt::UserRole + 1 + static_cast<int>(i), fields[i].name);
    return names;
  }

  const std::vector<Row>& rows() const { return rows_; }
  int size() const { return static_cast<int>(rows_.size()); }
  // A role's value at a row, by the role's name (tests, accessibility).
  QVariant value(int row, const QByteArray& role) const {
    const auto& fields = Row::roles().fields;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == role) return data(index(row), Qt::UserRole + 1 + static_cast<int>(i));
    return {};
  }

  void setRows(std::vector<Row> next) {
    const size_t n = rows_.size(), m = next.size();
    size_t head = 0;
    while (head < n && head < m && rows_[head].key() == next[head].key()) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && rows_[n - 1 - tail].key() == next[m - 1 - tail].key()) ++tail;

    // The kept rows that changed, told after the middle is replaced.
    std::vector<int> changed;
    for (size_t i = 0; i < head; ++i)
      if (!(rows_[i] == next[i])) changed.push_back(static_cast<int>(i));
    for (size_t i = 0; i < tail; ++i)
      if (!(rows_[n - 1 - i] == next[m - 1 - i])) changed.push_back(static_cast<int>(m - 1 - i));

    if (n - tail > head) {
      beginRemoveRows({}, static_cast<int>(head), static_cast<int>(n - tail - 1));
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(head),
                  rows_.begin() + static_cast<std::ptrdiff_t>(n - tail));
      endRemoveRows();
    }
    if (m - tail > head) {
      beginInsertRows({}, static_cast<int>(head), static_cast<int>(m - tail - 1));
      rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(head),
                   std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(head)),
                   std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(m - tail)));
      endInsertRows();
    }
    for (int i : changed) {
      rows_[static_cast<size_t>(i)] = std::move(next[static_cast<size_t>(i)]);
      emit dataChanged(index(i), index(i));
    }
  }

 private:
  std::vector<Row> rows_;
};

}  // namespace lunobe
