#pragma once
// The floating to-do card of one main root: in the floating window, and in
// the main window as the in-page card when there is no host. Its size preset
// and opacity are stored; its popovers, the expanded list and the to-do whose
// details show live as long as the card. The card owns no data: it changes
// the root's shared to-do list, and the focus timer and the music are the
// root's own.
#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "floating_rules.h"
#include "json.h"
#include "record_facts.h"
#include "row_list_model.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
}  // namespace lunobe

namespace lunobe::tasks {

struct FloatingTodoRow {
  double id = 0;
  QString title;
  QString timeText;
  bool completed = false;
  double key() const { return id; }
  bool operator==(const FloatingTodoRow&) const = default;
  static const RoleTable<FloatingTodoRow>& roles();
};
using FloatingTodoModel = RowListModel<FloatingTodoRow>;

class FloatingWidget : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to each main root.")
  // Drawn inside the main window (no host), not in a window of its own.
  Q_PROPERTY(bool inPage READ inPage CONSTANT)
  Q_PROPERTY(QString headLabel READ headLabel NOTIFY headChanged)
  Q_PROPERTY(QString preset READ preset NOTIFY presetChanged)
  // {id, label, hint, width, height} of the three presets.
  Q_PROPERTY(QVariantList presets READ presets CONSTANT)
  Q_PROPERTY(int opacityPercent READ opacityPercent WRITE setOpacityPercent NOTIFY opacityChanged)
  Q_PROPERTY(QString opacityText READ opacityText NOTIFY opacityChanged)
  Q_PROPERTY(bool opacityOpen READ opacityOpen NOTIFY popoverChanged)
  Q_PROPERTY(bool sizeOpen READ sizeOpen NOTIFY popoverChanged)
  Q_PROPERTY(bool listExpanded READ listExpanded NOTIFY listExpandedChanged)
  // The view's window height, which the layout limits follow.
  Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY layoutChanged)
  Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
  Q_PROPERTY(bool dayRowShown READ dayRowShown NOTIFY layoutChanged)
  Q_PROPERTY(bool todosShown READ todosShown NOTIFY layoutChanged)
  Q_PROPERTY(bool musicShown READ musicShown NOTIFY layoutChanged)
  Q_PROPERTY(bool footerShown READ footerShown NOTIFY layoutChanged)
  Q_PROPERTY(int listMaxHeight READ listMaxHeight NOTIFY layoutChanged)
  Q_PROPERTY(int rowHeight READ rowHeight NOTIFY layoutChanged)
  Q_PROPERTY(int detailMinHeight READ detailMinHeight NOTIFY layoutChanged)
  Q_PROPERTY(int detailTop READ detailTop NOTIFY layoutChanged)
  Q_PROPERTY(int detailMaxHeight READ detailMaxHeight NOTIFY layoutChanged)
  // The list, kept while the card's view is active; a view that becomes
  // active starts with its list expanded and nothing else open.
  Q_PROPERTY(QObject* todos READ todos CONSTANT)
  Q_PROPERTY(int todoCount READ todoCount NOTIFY todosChanged)
  Q_PROPERTY(QString openCountText READ openCountText NOTIFY todosChanged)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  // The detail panel.
  Q_PROPERTY(bool detailShown READ detailShown NOTIFY detailChanged)
  Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY detailChanged)
  Q_PROPERTY(QString detailDescription READ detailDescription NOTIFY detailChanged)
  Q_PROPERTY(QStringList detailFacts READ detailFacts NOTIFY detailChanged)
  Q_PROPERTY(QString detailCompletedText READ detailCompletedText NOTIFY detailChanged)
  Q_PROPERTY(bool detailCompleted READ detailCompleted NOTIFY detailChanged)
  Q_PROPERTY(QString detailActionLabel READ detailActionLabel NOTIFY detailChanged)

 public:
  explicit FloatingWidget(MainRoot* root);
  ~FloatingWidget() override;

  bool inPage() const { return inPage_; }
  QString headLabel() const;
  QString preset() const;
  QVariantList presets() const;
  int opacityPercent() const;
  void setOpacityPercent(int percent);
  QString opacityText() const;
  bool opacityOpen() const { return opacityOpen_; }
  bool sizeOpen() const { return sizeOpen_; }
  bool listExpanded() const { return listExpanded_; }
  double windowHeight() const { return windowHeight_; }
  void setWindowHeight(double h);
  const FloatingLayout& layout() const { return layout_; }
  bool compact() const { return layout_.compact; }
  bool dayRowShown() const { return layout_.dayRow; }
  bool todosShown() const { return layout_.todos; }
  bool musicShown() const { return layout_.music; }
  bool footerShown() const { return layout_.footer; }
  int listMaxHeight() const { return layout_.listMaxHeight; }
  int rowHeight() const { return layout_.rowHeight; }
  int detailMinHeight() const { return layout_.detailMinHeight; }
  int detailTop() const { return layout_.detailTop; }
  int detailMaxHeight() const { return layout_.detailMaxHeight; }
  QObject* todos() const { return model_.get(); }
  const FloatingTodoModel& todoModel() const { return *model_; }
  int todoCount() const { return model_->size(); }
  QString openCountText() const;
  bool active() const { return active_; }
  void setActive(bool on);
  bool detailShown() const { return selected_.has_value(); }
  QString detailTitle() const;
  QString detailDescription() const;
  QStringList detailFacts() const;
  QString detailCompletedText() const;
  bool detailCompleted() const;
  QString detailActionLabel() const;

  Q_INVOKABLE void toggleOpacityPopover();
  Q_INVOKABLE void toggleSizePopover();
  // Stores the preset, closes the popover and sizes the window to it.
  Q_INVOKABLE void choosePreset(const QString& id);
  Q_INVOKABLE void toggleList();
  Q_INVOKABLE void openDetail(double id);
  Q_INVOKABLE void closeDetail();
  // The completion toggle of a to-do (the detail panel stays open).
  Q_INVOKABLE void toggleCompleted(double id);
  Q_INVOKABLE void toggleSelectedCompleted();
  // Hides the card: the host's floating window, or the in-page card.
  Q_INVOKABLE void close();
  // A press on the head: the window follows the pointer.
  Q_INVOKABLE void startDrag();

 signals:
  void headChanged();
  void presetChanged();
  void opacityChanged();
  void popoverChanged();
  void listExpandedChanged();
  void layoutChanged();
  void todosChanged();
  void activeChanged();
  void detailChanged();

 private:
  void onTodosChanged();
  void rebuild();
  void updateLayout();
  const RecordValue* selectedTodo() const;

  QPointer<MainRoot> root_;
  bool inPage_;
  std::unique_ptr<PersistedValue> size_;
  std::unique_ptr<PersistedValue> opacity_;
  std::unique_ptr<FloatingTodoModel> model_;
  struct RowFacts {
    FloatingTodoRow row;
    std::string key;  // floatingSortKey
  };
  RecordFacts<RowFacts> rowFacts_;
  std::vector<size_t> order_;  // the rows' order, for the facts as last followed
  bool active_ = false;
  int openCount_ = 0;
  bool opacityOpen_ = false;
  bool sizeOpen_ = false;
  bool listExpanded_ = true;
  double windowHeight_ = 500;
  FloatingLayout layout_;
  std::optional<double> selected_;
};

// Attaches the card's model to a main root.
FloatingWidget* attachFloatingWidget(MainRoot* root);

}  // namespace lunobe::tasks
