/*
 * Holds the state behind the floating to-do card, which is drawn either inside the main window or
 * in a window of its own. Stored size, opacity and to-dos arrive through change signals connected
 * in the constructor; the setters write the stored value and leave the update to those signals.
 * To-do changes pass through onTodosChanged to rebuild, which refreshes cached row facts, updates
 * the order and fills the model. Rows are built only while the card is active, so setActive(true)
 * has to catch up. The detail panel remembers just an id and looks its to-do up on each read.
 */
#include "floating_widget.h"

#include <cmath>

#include "host_bridge.h"
#include "main_root.h"
#include "records.h"
#include "stored_value.h"
#include "todo_rules.h"

namespace lunobe::tasks {

const RoleTable<FloatingTodoRow>& FloatingTodoRow::roles() {
  using R = const FloatingTodoRow&;
  static const RoleTable<FloatingTodoRow> r{{
      {"todoId", [](R row) { return QVariant(row.id); }},
      {"title", [](R row) { return QVariant(row.title); }},
      {"timeText", [](R row) { return QVariant(row.timeText); }},
      {"completed", [](R row) { return QVariant(row.completed); }},
      {"checkName",
       [](R row) { return QVariant(row.completed ? QStringLiteral("恢复待办") : QStringLiteral("完成待办")); }},
  }};
  return r;
}

FloatingWidget::FloatingWidget(MainRoot* root)
    : root_(root),
      inPage_(!root->floatingMode()),
      size_(persistArea(root->store(), this, "lunobe-floating-size-v1")),
      opacity_(persistArea(root->store(), this, "lunobe-floating-opacity-v2")),
      model_(std::make_unique<FloatingTodoModel>()) {
  // A preset change also moves the layout limits, so updateLayout runs here as well as on a height
  // change.
  connect(size_.get(), &PersistedValue::changed, this, [this] {
    emit presetChanged();
    updateLayout();
  });
  connect(opacity_.get(), &PersistedValue::changed, this, &FloatingWidget::opacityChanged);
  connect(root, &MainRoot::settingsChanged, this, &FloatingWidget::headChanged);
  connect(root->area(Todos), &PersistedValue::changed, this, &FloatingWidget::onTodosChanged);
  // The starting layout and count are set without signals, so later updates have real values to
  // compare with. preset() reads size_, which must exist by now.
  layout_ = floatingLayout(preset(), windowHeight_, inPage_);
  openCount_ = root->openTodoCount();
}

FloatingWidget::~FloatingWidget() = default;

FloatingWidget* attachFloatingWidget(MainRoot* root) { return root->attach(new FloatingWidget(root)); }

QString FloatingWidget::headLabel() const {
  return (root_ ? root_->displayName() : QStringLiteral("Lunobe")) + QStringLiteral("专注");
}

QString FloatingWidget::preset() const { return QLatin1String(floatingPreset(size_->value()).id); }

QVariantList FloatingWidget::presets() const {
  QVariantList out;
  for (const auto& p : floatingPresets())
    out << QVariantMap{{QStringLiteral("id"), QLatin1String(p.id)},
                       {QStringLiteral("label"), QString::fromUtf8(p.label)},
                       {QStringLiteral("hint"), QString::fromUtf8(p.hint)},
                       {QStringLiteral("width"), p.width},
                       {QStringLiteral("height"), p.height}};
  return out;
}

int FloatingWidget::opacityPercent() const { return floatingOpacity(opacity_->value()); }

// Passing the percentage through floatingOpacity keeps what is stored within 35..100: a request
// for 20 is stored as 35.
void FloatingWidget::setOpacityPercent(int percent) { opacity_->set(Json(floatingOpacity(Json(percent)))); }

QString FloatingWidget::opacityText() const {
  return QStringLiteral("透明度 ") + QString::number(opacityPercent()) + QLatin1Char('%');
}

void FloatingWidget::toggleOpacityPopover() {
  opacityOpen_ = !opacityOpen_;
  // Opening one popover closes the other, so the two are never open together; one signal covers
  // both flags.
  sizeOpen_ = false;
  emit popoverChanged();
}

void FloatingWidget::toggleSizePopover() {
  sizeOpen_ = !sizeOpen_;
  opacityOpen_ = false;
  emit popoverChanged();
}

void FloatingWidget::choosePreset(const QString& id) {
  // An unknown id resolves to the standard preset, and it is the resolved id that gets stored and
  // sent to the host.
  const FloatingPreset& p = floatingPreset(Json(ss(id)));
  size_->set(Json(p.id));
  if (sizeOpen_) {
    sizeOpen_ = false;
    emit popoverChanged();
  }
  // Only a window of its own is resized; the in-page card keeps its place.
  if (!inPage_ && root_ && root_->bridge()) root_->bridge()->setFloatingSize(QLatin1String(p.id));
}

void FloatingWidget::setWindowHeight(double h) {
  // A non-finite height must not reach floatingLayout, which converts its floor to int.
  if (!std::isfinite(h) || h == windowHeight_) return;
  windowHeight_ = h;
  updateLayout();
}

void FloatingWidget::updateLayout() {
  FloatingLayout next = floatingLayout(preset(), windowHeight_, inPage_);
  // Heights that lead to the same limits cause no signal: going from 500 to 500.4 leaves the
  // layout equal.
  if (next == layout_) return;
  layout_ = next;
  emit layoutChanged();
}

void FloatingWidget::toggleList() {
  listExpanded_ = !listExpanded_;
  emit listExpandedChanged();
}

QString FloatingWidget::openCountText() const { return QString::number(openCount_) + QStringLiteral(" 未完成"); }

void FloatingWidget::setActive(bool on) {
  if (on == active_) return;
  active_ = on;
  if (active_) {
    // A card that starts shows its list, and no popover or detail.
    if (opacityOpen_ || sizeOpen_) {
      opacityOpen_ = sizeOpen_ = false;
      emit popoverChanged();
    }
    if (!listExpanded_) {
      listExpanded_ = true;
      emit listExpandedChanged();
    }
    if (selected_) {
      selected_.reset();
      emit detailChanged();
    }
    // To-do changes made while the card was inactive updated only the count, so the rows are
    // brought up to date before activeChanged goes out.
    rebuild();
  }
  emit activeChanged();
}

void FloatingWidget::onTodosChanged() {
  const int open = root_ ? root_->openTodoCount() : 0;
  const bool countChanged = open != openCount_;
  openCount_ = open;
  if (active_)
    rebuild();
  else if (countChanged)
    emit todosChanged();
  // The panel closes by itself when its to-do is gone.
  if (selected_ && !selectedTodo()) selected_.reset();
  // Emitted even when the selection stays, because the selected to-do's title, facts or completion
  // may have changed.
  emit detailChanged();
}

void FloatingWidget::rebuild() {
  if (!root_) return;
  // Each to-do's row and key, worked out again only for the to-dos that changed.
  const auto& facts = rowFacts_.follow(root_->area(Todos)->sharedRecords(), [](const RecordValue& t) {
    const TodoFields f(t);
    return RowFacts{{f.hasId ? f.id : 0, qs(f.title), floatingTimeText(f), f.completed}, floatingSortKey(f)};
  });
  auto completed = [&](size_t i) { return facts[i].row.completed; };
  auto key = [&](size_t i) -> const std::string& { return facts[i].key; };
  const auto& change = rowFacts_.lastChange();
  // A few changed to-dos find their places in the last order; more are sorted anew.
  constexpr size_t kPlacedBySearch = 64;
  // The removed test keeps the unsigned subtraction from wrapping. The size test then checks that
  // the old order fits the change: 50 entries with one removed and one added must match 50 facts;
  // otherwise everything is sorted again.
  if (change.all || change.added > kPlacedBySearch || change.removed > order_.size() ||
      order_.size() - change.removed + change.added != facts.size())
    order_ = floatingOrderBy(facts.size(), completed, key);
  else
    floatingReorder(order_, change.from, change.removed, change.added, completed, key);
  std::vector<FloatingTodoRow> rows;
  rows.reserve(order_.size());
  for (size_t i : order_) rows.push_back(facts[i].row);
  model_->setRows(std::move(rows));
  emit todosChanged();
}

// Null when nothing is selected or the to-do no longer exists. The pointer leads into the area's
// current records, so callers use it at once and don't keep it.
const RecordValue* FloatingWidget::selectedTodo() const {
  if (!selected_ || !root_) return nullptr;
  return findTodo(root_->area(Todos)->records(), *selected_);
}

void FloatingWidget::openDetail(double id) {
  // An id that isn't in the list leaves an already open detail as it is.
  if (!root_ || !findTodo(root_->area(Todos)->records(), id)) return;
  selected_ = id;
  emit detailChanged();
}

void FloatingWidget::closeDetail() {
  if (!selected_) return;
  selected_.reset();
  emit detailChanged();
}

QString FloatingWidget::detailTitle() const {
  const RecordValue* t = selectedTodo();
  return t ? textOf(*t, "title") : QString();
}

QString FloatingWidget::detailDescription() const {
  const RecordValue* t = selectedTodo();
  const QString d = t ? textOf(*t, "description") : QString();
  // The placeholder also covers the case of no selected to-do, so this text is never empty.
  return d.isEmpty() ? QStringLiteral("没有补充描述") : d;
}

QStringList FloatingWidget::detailFacts() const {
  const RecordValue* t = selectedTodo();
  return t ? floatingDetailFacts(*t) : QStringList();
}

QString FloatingWidget::detailCompletedText() const {
  const RecordValue* t = selectedTodo();
  return t ? floatingCompletedText(*t) : QString();
}

bool FloatingWidget::detailCompleted() const {
  const RecordValue* t = selectedTodo();
  return t && isCompleted(*t);
}

QString FloatingWidget::detailActionLabel() const {
  return detailCompleted() ? QStringLiteral("恢复为未完成") : QStringLiteral("标记为已完成");
}

void FloatingWidget::toggleCompleted(double id) {
  if (!root_) return;
  PersistedValue* todos = root_->area(Todos);
  // mapTodo supplies the records with this id's completion flipped. Nothing is refreshed here:
  // rows, count and detail follow through onTodosChanged once the area reports the change.
  todos->setRecords(mapTodo(todos->records(), id, [](const Json& t) { return setCompleted(t, !isCompleted(t)); }));
}

void FloatingWidget::toggleSelectedCompleted() {
  if (selected_) toggleCompleted(*selected_);
}

void FloatingWidget::close() {
  if (!root_) return;
  // The in-page card is closed by the root itself; only a card in its own window goes through the
  // bridge.
  if (inPage_) {
    root_->closeFloatingFallback();
    return;
  }
  // Without a host there is no window to hide.
  if (root_->bridge()) root_->bridge()->hideFloatingWindow();
}

void FloatingWidget::startDrag() {
  // Dragging moves a whole window, so the in-page card ignores it, as does a card without a host.
  if (!inPage_ && root_ && root_->bridge()) root_->bridge()->startWindowDrag();
}

}  // namespace lunobe::tasks
