/*
 * Serves a vector of option rows as a flat Qt list model and passes presses on as a signal. The
 * owner builds a full set of rows and hands it to setRows, which works out what views must be
 * told; choose never changes a row itself, so a new state shows only once the owner sends rows
 * again.
 */
#include "settings_options.h"

namespace lunobe {

int SettingsOptions::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SettingsOptions::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const SettingsOption& r = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
      return r.label;
    case ValueRole:
      return r.value;
    case NoteRole:
      return r.note;
    case IconRole:
      return r.icon;
    case CurrentRole:
      return r.current;
    case EnabledRole:
      return r.enabled;
    case OpacityRole:
      return r.opacity;
    case BackgroundRole:
      return r.background;
    case BlockRole:
      return r.block;
    case HighlightRole:
      return r.highlight;
    case GridRole:
      return r.grid;
    case OptionsRole:
      return QVariant::fromValue(const_cast<SettingsOptions*>(this));
    default:
      return {};
  }
}

QHash<int, QByteArray> SettingsOptions::roleNames() const {
  // Names that no control of the delegates already uses.
  return {{ValueRole, "value"},        {LabelRole, "label"},
          {NoteRole, "note"},          {IconRole, "iconName"},
          {CurrentRole, "current"},    {EnabledRole, "available"},
          {OpacityRole, "rowOpacity"}, {BackgroundRole, "previewBackground"},
          {BlockRole, "previewBlock"}, {HighlightRole, "previewHighlight"},
          {GridRole, "previewGrid"},   {OptionsRole, "options"}};
}

// The first match wins. The pointer leads into rows_, so don't keep it across setRows.
const SettingsOption* SettingsOptions::find(const QString& value) const {
  for (const SettingsOption& r : rows_)
    if (r.value == value) return &r;
  return nullptr;
}

// An unknown value is dropped, but a disabled row is still reported; refusing it is up to the
// receiver.
void SettingsOptions::choose(const QString& value) {
  if (find(value)) emit chosen(value);
}

void SettingsOptions::setRows(std::vector<SettingsOption> rows) {
  if (rows.size() != rows_.size()) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    emit countChanged();
    return;
  }
  // With the length unchanged, rows are compared by position. Moving the choice from the first of
  // three rows to the second reports two rows and leaves the third alone. Each row is stored
  // before its signal, because views read the new values back through data().
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == rows_[i]) continue;
    rows_[i] = std::move(rows[i]);
    const QModelIndex at = index(static_cast<int>(i));
    emit dataChanged(at, at);
  }
}

}  // namespace lunobe
