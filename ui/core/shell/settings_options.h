#pragma once
// A short list of choices the settings page offers (styles, modes, text
// sizes, switches): each row names its value, its texts and its state, and a
// change of state updates only the rows it touches.
#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace lunobe {

struct SettingsOption {
  QString value;  // the stored value, or the settings field of a switch
  QString label;
  QString note;
  QString icon;
  bool current = false;  // the chosen one; for a switch, on
  bool enabled = true;
  qreal opacity = 1;
  // A style's preview: background, blocks, the highlighted block, the grid.
  QColor background;
  QColor block;
  QColor highlight;
  bool grid = false;
  bool operator==(const SettingsOption&) const = default;
};

class SettingsOptions : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the settings page.")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    ValueRole = Qt::UserRole + 1,
    LabelRole,
    NoteRole,
    IconRole,
    CurrentRole,
    EnabledRole,
    OpacityRole,
    BackgroundRole,
    BlockRole,
    HighlightRole,
    GridRole,
    OptionsRole,  // the list itself, so a delegate can choose without reaching outside
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(rows_.size()); }
  const std::vector<SettingsOption>& rows() const { return rows_; }
  // The row of a value, or nullptr.
  const SettingsOption* find(const QString& value) const;

  // Takes the new rows: rows that differ are reported changed; a list of
  // another length is reset.
  void setRows(std::vector<SettingsOption> rows);

  // A row was pressed: its owner decides what that means.
  Q_INVOKABLE void choose(const QString& value);

 signals:
  void countChanged();
  void chosen(const QString& value);

 private:
  std::vector<SettingsOption> rows_;
};

}  // namespace lunobe
