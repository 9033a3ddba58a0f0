/*
 * Drives a workflow editing page and paints two of its Qt Quick visuals. WorkflowPageModel loads
 * the stored workflow list into book_, lets editor_ hold selection, view, dragging and
 * presentation state, and copies both into row models for the interface. A user edit changes book_
 * first, is then written to the stored area, and only after that are rows rebuilt and signals
 * sent. Changes coming from storage take the opposite path through followArea and followSelection.
 * WorkflowEdges listens to the model's signals and keeps a cached picture of the connections,
 * which it repaints when content or scale changes and otherwise only moves.
 */
#include "workflow_page.h"

#include "image_node.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

#include "main_root.h"
#include "persisted_value.h"
#include "records.h"

namespace lunobe::knowledge {
namespace {

constexpr char kSelectedWorkflowKey[] = "lunobe-selected-workflow";

// An id that idKey cannot turn into a key becomes an empty string, so callers need no separate
// case for a missing one.
std::string idText(const Json& v) { return idKey(v).value_or(std::string()); }

const NodeTypeInfo* typeInfo(const std::string& type) {
  for (const NodeTypeInfo& t : nodeTypes())
    if (type == t.type) return &t;
  return nullptr;
}

// Returns a reference into w, so w must outlive the result. When "nodes" is missing or not an
// array, the shared static empty array is returned, which lets callers loop without a check and
// never leaves a dangling reference.
const Json& nodesOf(const Json& w) {
  static const Json none = Json::array();
  const Json* n = field(w, "nodes");
  return n && n->is_array() ? *n : none;
}

}  // namespace

// The table is a function-local static, built on the first call and shared by all later ones. Each
// entry pairs a role name with a captureless getter that reads one field of a row.
const RoleTable<WorkflowRow>& WorkflowRow::roles() {
  using R = const WorkflowRow&;
  static const RoleTable<WorkflowRow> r{{
      {"workflowId", [](R row) { return QVariant(row.id); }},
      {"title", [](R row) { return QVariant(row.title); }},
      {"subtitle", [](R row) { return QVariant(row.subtitle); }},
      {"current", [](R row) { return QVariant(row.current); }},
  }};
  return r;
}

// "nodeRow" is the index in the workflow's JSON node array, which can differ from the position in
// the list model because rebuildNodes skips some entries. "worldX" and "worldY" are unscaled world
// coordinates.
const RoleTable<NodeRow>& NodeRow::roles() {
  using R = const NodeRow&;
  static const RoleTable<NodeRow> r{{
      {"nodeKey", [](R row) { return QVariant(row.nodeKey); }},
      {"nodeRow", [](R row) { return QVariant(row.row); }},
      {"type", [](R row) { return QVariant(row.type); }},
      {"title", [](R row) { return QVariant(row.title); }},
      {"note", [](R row) { return QVariant(row.note); }},
      {"worldX", [](R row) { return QVariant(row.x); }},
      {"worldY", [](R row) { return QVariant(row.y); }},
      {"mint", [](R row) { return QVariant(row.mint); }},
      {"decision", [](R row) { return QVariant(row.decision); }},
      {"selected", [](R row) { return QVariant(row.selected); }},
      {"active", [](R row) { return QVariant(row.active); }},
      {"dimmed", [](R row) { return QVariant(row.dimmed); }},
      {"connectSource", [](R row) { return QVariant(row.source); }},
  }};
  return r;
}

const RoleTable<ExitListRow>& ExitListRow::roles() {
  using R = const ExitListRow&;
  static const RoleTable<ExitListRow> r{{
      {"edgeIndex", [](R row) { return QVariant(row.edgeIndex); }},
      {"isDefault", [](R row) { return QVariant(row.isDefault); }},
      {"button", [](R row) { return QVariant(row.button); }},
      {"target", [](R row) { return QVariant(row.target); }},
  }};
  return r;
}

// area_ holds the workflow list and selection_ the id of the chosen one. selection_ can be null,
// so its uses are guarded, and without it the choice just isn't stored.
WorkflowPageModel::WorkflowPageModel(MainRoot* root, std::unique_ptr<StepTimer> timer)
    : QObject(root),
      root_(root),
      area_(root->area(Workflows)),
      selection_(root->persisted(kSelectedWorkflowKey)),
      editor_(book_, std::move(timer)),
      list_(new WorkflowListModel(this)),
      nodes_(new WorkflowNodeModel(this)),
      exits_(new WorkflowExitModel(this)),
      editForm_(new FormModel(this)) {
  connect(area_, &PersistedValue::changed, this, &WorkflowPageModel::followArea);
  if (selection_) connect(selection_, &PersistedValue::changed, this, &WorkflowPageModel::followSelection);
  // Presentation steps arrive here whether they come from the user or from the timer, which is why
  // previous(), next() and toggleAuto() emit nothing themselves. The nodes are rebuilt because
  // their active and dimmed flags follow the current step.
  connect(&editor_.presentation(), &Presentation::changed, this, [this] {
    rebuildNodes();
    emit presentationChanged();
    emit stateChanged();
  });
  // Redrawing 500 cards at every wheel step would miss frames.
  wheelRest_.setSingleShot(true);
  wheelRest_.setInterval(kWheelRestMs);
  // Runs once no wheel step has come for kWheelRestMs. Clearing the flag before emitting lets
  // listeners that react to viewChanged see the zoom as finished.
  connect(&wheelRest_, &QTimer::timeout, this, [this] {
    wheeling_ = false;
    emit viewChanged();
  });
}

WorkflowPageModel::~WorkflowPageModel() = default;

// The order is that of nodeTypes(), and addNode takes an index into that same list, so entries
// must not be filtered or sorted here alone.
QVariantList WorkflowPageModel::library() const {
  QVariantList out;
  for (const NodeTypeInfo& t : nodeTypes())
    out.append(QVariantMap{{QStringLiteral("type"), QString::fromUtf8(t.type)},
                           {QStringLiteral("description"), QString::fromUtf8(t.description)}});
  return out;
}

QVariantList WorkflowPageModel::speeds() const {
  QVariantList out;
  for (const PresentationSpeed& s : presentationSpeeds())
    out.append(QVariantMap{{QStringLiteral("label"), QString::fromUtf8(s.label)}, {QStringLiteral("ms"), s.ms}});
  return out;
}

// A speed that matches no listed entry is reported as index 1.
int WorkflowPageModel::speedIndex() const {
  const auto& all = presentationSpeeds();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].ms == speed()) return int(i);
  return 1;
}

// Loads everything afresh, since followArea and followSelection ignore changes while the page is
// closed. The book must be filled before the selected id is set and the rows are built, because
// rows are derived from both. A second call while open does nothing.
void WorkflowPageModel::open() {
  if (open_) return;
  open_ = true;
  editor_.reset();
  editing_.clear();
  deletingNode_.clear();
  deletingWorkflow_.clear();
  book_.setWorkflows(area_->value());
  editor_.setSelectedWorkflow(selection_ ? idText(selection_->value()) : std::string());
  ++revision_;
  rebuildList();
  rebuildNodes();
  rebuildExits();
  emit workflowChanged();
  emit stateChanged();
  emit presentationChanged();
  emit viewChanged();
  emit dialogsChanged();
}

void WorkflowPageModel::close() {
  if (!open_) return;
  open_ = false;
  // Ends the presentation and its timer, canvas mode and every drag.
  editor_.reset();
  wheelRest_.stop();
  wheeling_ = false;
  editing_.clear();
  deletingNode_.clear();
  deletingWorkflow_.clear();
  // The book is emptied before the editor is told, so that its current workflow is looked up in
  // the empty list and no row or text stays behind from the closed page.
  book_.setWorkflows(Json::array());
  editor_.workflowChanged();
  list_->setRows({});
  nodes_->setRows({});
  exits_->setRows({});
  emit workflowChanged();
  emit stateChanged();
  emit presentationChanged();
  emit dialogsChanged();
}

// Takes over a list that was replaced from elsewhere. The page's own writes come back through the
// same signal and are recognised by comparing the shared pointer, not the content; reloading them
// would repeat work the editing method does itself.
void WorkflowPageModel::followArea() {
  if (!open_ || area_->shared() == written_) return;
  book_.setWorkflows(area_->value());
  editor_.workflowChanged();
  ++revision_;
  rebuildList();
  rebuildNodes();
  rebuildExits();
  emit workflowChanged();
  emit stateChanged();
}

void WorkflowPageModel::followSelection() {
  if (!open_ || !selection_) return;
  const std::string id = idText(selection_->value());
  // The stored selection already matches the editor, as it does after selectWorkflow, so nothing
  // needs rebuilding. The row is checked first because current() is dereferenced next.
  if (editor_.currentRow() >= 0 && idKeyOf(*editor_.current()) == id) return;
  editor_.chooseWorkflow(id);
  ++revision_;
  rebuildList();
  rebuildNodes();
  rebuildExits();
  emit workflowChanged();
  emit stateChanged();
  emit viewChanged();
}

// The editor is switched before the id is stored. If storing it triggers followSelection, that
// method finds the editor already on this id and returns early. Callers still have to rebuild the
// rows and emit the signals.
void WorkflowPageModel::selectWorkflow(const std::string& id) {
  editor_.chooseWorkflow(id);
  if (selection_) selection_->set(Json(id));
}

// Publishes a full copy of the book as an immutable shared value. written_ must be set before
// replace(), because followArea compares against it when the area reports the change.
void WorkflowPageModel::write() {
  written_ = std::make_shared<const Json>(book_.workflows());
  area_->replace(written_);
}

// Common ending for changes inside the current workflow; the book must already hold the change
// when this is called. Only one list row is refreshed, as the other workflows are untouched.
void WorkflowPageModel::edited() {
  write();
  editor_.workflowChanged();
  ++revision_;
  refreshCurrentListRow();
  rebuildNodes();
  rebuildExits();
  emit workflowChanged();
  emit stateChanged();
}

// For changes of selection or mode that leave the book alone. Nothing is written and
// workflowChanged is not emitted, so WorkflowEdges does not repaint its picture.
void WorkflowPageModel::stateMayHaveChanged() {
  rebuildNodes();
  rebuildExits();
  emit stateChanged();
}

// ---------------------------------------------------------------- rows

void WorkflowPageModel::rebuildList() {
  std::vector<WorkflowRow> rows;
  rows.reserve(size_t(book_.size()));
  const int current = editor_.currentRow();
  for (int i = 0; i < book_.size(); ++i) {
    const Json& w = book_.workflow(i);
    rows.push_back(
        {qs(idKeyOf(w).value_or(std::string())), qs(textRef(w, "title")), workflowSubtitle(w), i == current});
  }
  list_->setRows(std::move(rows));
}

// Updates one row in place instead of resetting the list. If the current row is outside the list
// or the id found there differs, list and book are out of step and the whole list is rebuilt.
void WorkflowPageModel::refreshCurrentListRow() {
  const int row = editor_.currentRow();
  if (row < 0 || row >= list_->size()) {
    rebuildList();
    return;
  }
  const Json& w = book_.workflow(row);
  WorkflowRow r{qs(idKeyOf(w).value_or(std::string())), qs(textRef(w, "title")), workflowSubtitle(w), true};
  if (r.id != list_->rows()[size_t(row)].id) {
    rebuildList();
    return;
  }
  list_->setRow(row, std::move(r));
}

// Derives all card rows from the JSON and the editor state. Entries that are not objects or have
// no position are left out, and with no current workflow the list becomes empty.
void WorkflowPageModel::rebuildNodes() {
  std::vector<NodeRow> rows;
  const Json* w = editor_.current();
  if (w) {
    const Json& nodes = nodesOf(*w);
    rows.reserve(nodes.size());
    const std::string& selected = editor_.selectedNode();
    const auto& source = editor_.connectSource();
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Json& n = nodes[i];
      if (!n.is_object()) continue;
      const auto pos = nodePosition(n);
      if (!pos) continue;
      NodeRow r;
      const auto key = idKeyOf(n);
      // A node without a usable id is drawn but cannot be picked.
      r.nodeKey = key ? qs(*key) : QStringLiteral("\x1f#") + QString::number(i);
      // Keeps the index in the JSON array, which nodeActive and nodeDimmed are also called with.
      // If entry 0 is skipped, the node at entry 1 is the first list row but still has row 1.
      r.row = int(i);
      const std::string& type = textRef(n, "type");
      r.type = qs(type);
      r.title = qs(textRef(n, "title"));
      r.note = qs(textRef(n, "note"));
      // Stored positions are percentages of the world: x = 25 gives 25 / 100 = 0.25 of
      // kWorldWidth. Zoom and pan play no part here, so changing the view needs no new rows.
      r.x = pos->x() / 100 * kWorldWidth;
      r.y = pos->y() / 100 * kWorldHeight;
      if (const NodeTypeInfo* t = typeInfo(type)) {
        r.mint = t->mint;
        r.decision = t->decision;
      }
      // The selection mark is hidden during a presentation, where the active and dimmed flags
      // apply.
      r.selected = key && !presenting() && *key == selected;
      r.active = editor_.nodeActive(int(i));
      r.dimmed = editor_.nodeDimmed(int(i));
      r.source = key && source && *source == *key;
      rows.push_back(std::move(r));
    }
  }
  nodes_->setRows(std::move(rows));
}

void WorkflowPageModel::rebuildExits() {
  std::vector<ExitListRow> rows;
  const Json* w = editor_.current();
  if (w && editor_.exitsShown()) {
    const Json* edges = field(*w, "edges");
    for (const ExitRow& e : editor_.exits()) {
      ExitListRow r;
      r.edgeIndex = e.edgeIndex;
      r.isDefault = e.isDefault;
      r.button = e.button;
      r.target = e.target;
      // edgeIndex is a position in the workflow's "edges" array, and setDefault and deleteEdge
      // take an edge index as well.
      const Json& edge = (*edges)[size_t(e.edgeIndex)];
      // Joins id and index with a separator, so edges with a missing or repeated id still get
      // distinct keys. Id "a" at index 2 becomes "a", the separator, then "2".
      r.edgeKey = qs(idKeyOf(edge).value_or(std::string())) + QChar(0x1f) + QString::number(e.edgeIndex);
      rows.push_back(std::move(r));
    }
  }
  exits_->setRows(std::move(rows));
}

// ---------------------------------------------------------------- texts

QString WorkflowPageModel::title() const {
  const Json* w = editor_.current();
  return w ? qs(textRef(*w, "title")) : QString();
}

QString WorkflowPageModel::nodeCountLabel() const {
  const Json* w = editor_.current();
  return w ? knowledge::nodeCountLabel(*w) : QString();
}

QString WorkflowPageModel::selectedTitle() const {
  const Json* n = editor_.selectedNodeRecord();
  return n ? qs(textRef(*n, "title")) : QString();
}

QString WorkflowPageModel::exitsTitle() const {
  return QStringLiteral("“") + selectedTitle() + QStringLiteral("”的出口");
}

namespace {
// Gives null when there is no workflow or the key matches no node. The pointer leads into the
// book's JSON, so fetch it again after a change instead of keeping it.
const Json* nodeByKey(const Json* w, const QString& key) {
  if (!w) return nullptr;
  const int n = nodeRow(*w, ss(key));
  return n < 0 ? nullptr : &nodesOf(*w)[size_t(n)];
}
}  // namespace

// Looked up by key on each call, so the text follows the record and turns empty if the node has
// gone while its dialog is open.
QString WorkflowPageModel::editTitle() const {
  const Json* n = nodeByKey(editor_.current(), editing_);
  return n ? qs(textRef(*n, "title")) : QString();
}

QString WorkflowPageModel::editNote() const {
  const Json* n = nodeByKey(editor_.current(), editing_);
  return n ? qs(textRef(*n, "note")) : QString();
}

QString WorkflowPageModel::editDescription() const {
  const Json* n = nodeByKey(editor_.current(), editing_);
  return n ? editNodeDescription(*n) : QString();
}

QString WorkflowPageModel::deleteNodeTitle() const {
  const Json* n = nodeByKey(editor_.current(), deletingNode_);
  return n ? knowledge::deleteNodeTitle(*n) : QString();
}

QString WorkflowPageModel::deleteWorkflowTitle() const {
  const int row = book_.rowOfId(ss(deletingWorkflow_));
  return row < 0 ? QString() : knowledge::deleteWorkflowTitle(book_.workflow(row));
}

// ---------------------------------------------------------------- operations

void WorkflowPageModel::addWorkflow() {
  if (!open_) return;
  const int row = book_.addWorkflow();
  selectWorkflow(idKeyOf(book_.workflow(row)).value_or(std::string()));
  write();
  ++revision_;
  rebuildList();
  rebuildNodes();
  rebuildExits();
  emit workflowChanged();
  emit stateChanged();
  emit presentationChanged();
  emit viewChanged();
}

void WorkflowPageModel::createFirstWorkflow() {
  if (!open_ || !empty()) return;
  book_.createFirstWorkflow();
  selectWorkflow(idKeyOf(book_.workflow(0)).value_or(std::string()));
  write();
  ++revision_;
  rebuildList();
  rebuildNodes();
  rebuildExits();
  emit workflowChanged();
  emit stateChanged();
  emit viewChanged();
}

void WorkflowPageModel::duplicateWorkflow(int row) {
  if (!open_ || row < 0 || row >= book_.size()) return;
  const int copy = book_.duplicateWorkflow(row);
  selectWorkflow(idKeyOf(book_.workflow(copy)).value_or(std::string()));
  write();
  ++revision_;
  rebuildList();
  rebuildNodes();
  rebuildExits();
  emit workflowChanged();
  emit stateChanged();
  emit presentationChanged();
  emit viewChanged();
}

// Remembers the id and not the row, because the list may be replaced or reordered while the
// question is open.
void WorkflowPageModel::askDeleteWorkflow(int row) {
  if (!open_ || row < 0 || row >= book_.size()) return;
  deletingWorkflow_ = qs(idKeyOf(book_.workflow(row)).value_or(std::string()));
  emit dialogsChanged();
}

// Finds the row again by id. If the workflow has vanished in the meantime, nothing is deleted and
// only the dialog state is updated.
void WorkflowPageModel::confirmDeleteWorkflow() {
  const int row = book_.rowOfId(ss(deletingWorkflow_));
  deletingWorkflow_.clear();
  if (row >= 0) {
    const bool wasCurrent = row == editor_.currentRow();
    // Taken before the deletion, because row numbers shift afterwards. With row 2 current and row
    // 0 deleted, the same workflow ends up at row 1, and its id is what finds it again.
    const std::string current = editor_.current() ? idKeyOf(*editor_.current()).value_or(std::string()) : std::string();
    auto next = book_.deleteWorkflow(row, current);
    // Three outcomes: the book names a workflow to switch to, which is also stored as the
    // selection; another workflow was deleted, so the old one is selected again by id; or the
    // current one went without a successor and the editor just looks at the book afresh.
    if (next)
      selectWorkflow(*next);
    else if (!wasCurrent)
      editor_.setSelectedWorkflow(current);
    else
      editor_.workflowChanged();
    write();
    ++revision_;
    rebuildList();
    rebuildNodes();
    rebuildExits();
    emit workflowChanged();
    emit stateChanged();
    emit presentationChanged();
    emit viewChanged();
  }
  emit dialogsChanged();
}

void WorkflowPageModel::cancelDeleteWorkflow() {
  if (deletingWorkflow_.isEmpty()) return;
  deletingWorkflow_.clear();
  emit dialogsChanged();
}

void WorkflowPageModel::chooseWorkflow(int row) {
  if (!open_ || row < 0 || row >= book_.size()) return;
  selectWorkflow(idKeyOf(book_.workflow(row)).value_or(std::string()));
  ++revision_;
  rebuildList();
  rebuildNodes();
  rebuildExits();
  emit workflowChanged();
  emit stateChanged();
  emit presentationChanged();
  emit viewChanged();
}

// An unchanged title returns early, so it causes no write. Cards and exits don't show the workflow
// title, so only its list row is refreshed.
void WorkflowPageModel::renameWorkflow(const QString& t) {
  const int row = editor_.currentRow();
  if (!open_ || row < 0 || title() == t) return;
  book_.renameWorkflow(row, ss(t));
  write();
  refreshCurrentListRow();
  emit workflowChanged();
}

void WorkflowPageModel::addNode(int libraryIndex) {
  const int row = editor_.currentRow();
  if (!open_ || row < 0 || libraryIndex < 0 || libraryIndex >= int(nodeTypes().size()) || presenting()) return;
  book_.addNode(row, nodeTypes()[size_t(libraryIndex)].type);
  edited();
}

// A click can either change the workflow or only the editor's state. Comparing the book's revision
// before and after tells which, so a plain selection isn't written to storage.
void WorkflowPageModel::clickNode(const QString& key) {
  if (!open_) return;
  const uint64_t before = book_.revision();
  editor_.clickNode(ss(key));
  if (book_.revision() != before)
    edited();
  else
    stateMayHaveChanged();
}

// Opens the edit form with the node's present title and note. The node has to exist in the current
// workflow, since its record is dereferenced to fill the fields.
void WorkflowPageModel::editNode(const QString& key) {
  if (!open_ || !editor_.canEdit() || !nodeByKey(editor_.current(), key)) return;
  editing_ = key;
  const Json* n = nodeByKey(editor_.current(), key);
  FormField title{QStringLiteral("title"), QStringLiteral("节点标题"), FieldKind::Text, qs(textRef(*n, "title"))};
  title.required = true;
  FormField note{QStringLiteral("note"), QStringLiteral("节点说明"), FieldKind::TextArea, qs(textRef(*n, "note")),
                 QStringLiteral("补充这个节点要做什么")};
  editForm_->setFields({title, note});
  editForm_->begin();
  emit dialogsChanged();
}

void WorkflowPageModel::editSelected() {
  if (const Json* n = editor_.selectedNodeRecord()) editNode(qs(idKeyOf(*n).value_or(std::string())));
}

// The result says whether the dialog is done. If the book refuses the values, false is returned
// and editing_ stays set, so the form remains open; with nothing left to edit, it closes and
// returns true.
bool WorkflowPageModel::submitEdit(const QString& t, const QString& note) {
  const int row = editor_.currentRow();
  if (editing_.isEmpty() || row < 0) {
    cancelEdit();
    return true;
  }
  if (!book_.editNode(row, ss(editing_), t, note)) return false;
  editing_.clear();
  edited();
  emit dialogsChanged();
  return true;
}

void WorkflowPageModel::cancelEdit() {
  if (editing_.isEmpty()) return;
  editing_.clear();
  emit dialogsChanged();
}

void WorkflowPageModel::askDeleteSelected() {
  const Json* n = editor_.selectedNodeRecord();
  if (!n) return;
  deletingNode_ = qs(idKeyOf(*n).value_or(std::string()));
  emit dialogsChanged();
}

void WorkflowPageModel::confirmDeleteNode() {
  // Copied before the member is cleared, because the key is still needed below. The node is then
  // looked up again, as it may have gone while the question was open.
  const QString key = deletingNode_;
  deletingNode_.clear();
  if (!key.isEmpty() && nodeByKey(editor_.current(), key)) {
    editor_.deleteNode(ss(key));
    edited();
  }
  emit dialogsChanged();
}

void WorkflowPageModel::cancelDeleteNode() {
  if (deletingNode_.isEmpty()) return;
  deletingNode_.clear();
  emit dialogsChanged();
}

void WorkflowPageModel::toggleConnect() {
  if (!open_ || presenting()) return;
  editor_.toggleConnect();
  stateMayHaveChanged();
}

void WorkflowPageModel::setDefault(int edgeIndex) {
  if (!open_ || editor_.currentRow() < 0) return;
  editor_.setDefault(edgeIndex);
  edited();
}

void WorkflowPageModel::deleteEdge(int edgeIndex) {
  if (!open_ || editor_.currentRow() < 0) return;
  editor_.deleteEdge(edgeIndex);
  edited();
}

void WorkflowPageModel::setCanvasMode(bool on) {
  if (on == canvasMode()) return;
  editor_.setCanvasMode(on);
  emit stateChanged();
  emit viewChanged();
}

bool WorkflowPageModel::escape() {
  if (!editor_.escape()) return false;
  emit stateChanged();
  emit viewChanged();
  return true;
}

// Layout can report sizes that leave the view as it was, so viewChanged is sent only when the
// transform really differs.
void WorkflowPageModel::setStageSize(qreal width, qreal height) {
  const ViewTransform before = editor_.view();
  editor_.setStageSize(QSizeF(width, height));
  if (!(editor_.view() == before)) emit viewChanged();
}

void WorkflowPageModel::fit() {
  editor_.fit();
  emit viewChanged();
}

void WorkflowPageModel::zoomIn() {
  editor_.zoomIn();
  emit viewChanged();
}

void WorkflowPageModel::zoomOut() {
  editor_.zoomOut();
  emit viewChanged();
}

void WorkflowPageModel::wheel(qreal delta, qreal x, qreal y) {
  // Only the first step of a run stores the scale; later steps find wheeling_ set and keep it.
  // Each step restarts the timer, so the run ends only after a full pause.
  if (!wheeling_) heldScale_ = scale();
  wheeling_ = true;
  wheelRest_.start();
  editor_.wheel(delta, QPointF(x, y));
  emit viewChanged();
}

void WorkflowPageModel::pressStage(int pointer, qreal x, qreal y) {
  editor_.pressStage(pointer, QPointF(x, y));
  emit viewChanged();
}

// Returns whether a node drag began. When it did not, the press may have affected the view state
// instead, so viewChanged is emitted.
bool WorkflowPageModel::pressNode(int pointer, const QString& key, qreal x, qreal y) {
  const bool drag = editor_.pressNode(pointer, ss(key), QPointF(x, y));
  if (!drag) emit viewChanged();
  return drag;
}

// One move can change a node, the view or neither. A node change goes through edited() and is
// written; a pan only emits viewChanged and leaves storage alone.
void WorkflowPageModel::movePointer(int pointer, qreal x, qreal y) {
  const ViewTransform before = editor_.view();
  if (editor_.movePointer(pointer, QPointF(x, y))) edited();
  if (!(editor_.view() == before)) emit viewChanged();
}

// viewChanged is sent only if this release ended or altered panning, so lifting an unrelated
// pointer stays silent.
void WorkflowPageModel::releasePointer(int pointer) {
  const bool was = editor_.panning();
  editor_.releasePointer(pointer);
  if (was != editor_.panning()) emit viewChanged();
}

void WorkflowPageModel::startPresentation(bool automatic) {
  if (!open_ || editor_.currentRow() < 0) return;
  editor_.startPresentation(automatic);
  rebuildNodes();
  rebuildExits();
  emit stateChanged();
  emit presentationChanged();
  emit viewChanged();
}

void WorkflowPageModel::exitPresentation() {
  editor_.stopPresentation();
  stateMayHaveChanged();
}

void WorkflowPageModel::previous() { editor_.presentation().previous(); }
void WorkflowPageModel::next() { editor_.presentation().next(); }
void WorkflowPageModel::toggleAuto() { editor_.presentation().toggleAuto(); }
void WorkflowPageModel::setSpeed(int ms) {
  if (ms == speed()) return;
  editor_.presentation().setSpeed(ms);
}

// ---------------------------------------------------------------- decision card

void WorkflowDecisionShape::setFill(const QColor& c) {
  if (c == fill_) return;
  fill_ = c;
  update();
  emit changed();
}

void WorkflowDecisionShape::setStroke(const QColor& c) {
  if (c == stroke_) return;
  stroke_ = c;
  update();
  emit changed();
}

void WorkflowDecisionShape::setStrokeWidth(qreal w) {
  if (qFuzzyCompare(w, strokeWidth_)) return;
  strokeWidth_ = w;
  update();
  emit changed();
}

// Draws a card whose top-left and bottom-right corners have radius 18 and the other two 8. The
// outline runs clockwise from the top edge, and each arc starts where the preceding line ended.
void WorkflowDecisionShape::paint(QPainter* p) {
  // The pen is centred on the path, so the outline is moved in by half its width to stay inside
  // the item. With a stroke of 2 on a 100 by 60 item, the path spans 1 to 99 and 1 to 59.
  const qreal h = strokeWidth_ / 2;
  const QRectF r = QRectF(0, 0, width(), height()).adjusted(h, h, -h, -h);
  const qreal big = 18, small = 8;
  QPainterPath path;
  path.moveTo(r.left() + big, r.top());
  path.lineTo(r.right() - small, r.top());
  // Qt measures angles anticlockwise from three o'clock, so a start of 90 and a sweep of -90 go
  // from the top of the circle to its right side. The other corners follow the same pattern.
  path.arcTo(QRectF(r.right() - 2 * small, r.top(), 2 * small, 2 * small), 90, -90);
  path.lineTo(r.right(), r.bottom() - big);
  path.arcTo(QRectF(r.right() - 2 * big, r.bottom() - 2 * big, 2 * big, 2 * big), 0, -90);
  path.lineTo(r.left() + small, r.bottom());
  path.arcTo(QRectF(r.left(), r.bottom() - 2 * small, 2 * small, 2 * small), 270, -90);
  path.lineTo(r.left(), r.top() + big);
  path.arcTo(QRectF(r.left(), r.top(), 2 * big, 2 * big), 180, -90);
  path.closeSubpath();
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(strokeWidth_ > 0 ? QPen(stroke_, strokeWidth_) : Qt::NoPen);
  p->setBrush(fill_);
  p->drawPath(path);
}

// ---------------------------------------------------------------- edge layer

QImage paintEdgeLayer(const Json& workflow, double scale, double dpr, const QColor& accent, const QColor& line) {
  const double m = kEdgeLayerMargin;
  // Sizes are in device pixels and rounded up so the last partial pixel isn't cut off. At scale
  // 0.5 and ratio 2 the factors cancel, giving one pixel per world unit.
  const QSize size(int(std::ceil((kWorldWidth + 2 * m) * scale * dpr)),
                   int(std::ceil((kWorldHeight + 2 * m) * scale * dpr)));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // Has to be set before the painter is created, so that drawing uses logical units and the
  // transform below needs only the scale, not the ratio.
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintEdges(p, workflow, ViewTransform{m * scale, m * scale, scale}, accent, line);
  return image;
}

WorkflowEdges::WorkflowEdges(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents, true);
  // place() sets the position of the top-left corner and then a scale. Scaling about the default
  // centre would shift that corner.
  setTransformOrigin(TopLeft);
}

void WorkflowEdges::setModel(WorkflowPageModel* m) {
  if (m == model_) return;
  // Drops the connections to the previous model, the lambda included, since it was connected with
  // this item as its context.
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = m;
  if (model_) {
    connect(model_, &WorkflowPageModel::workflowChanged, this, &WorkflowEdges::stale);
    connect(model_, &WorkflowPageModel::viewChanged, this, [this] {
      // A changed drawing scale needs a fresh picture; otherwise the present one is only moved or
      // stretched, which is far cheaper.
      if (!model_ || model_->drawScale() != paintedScale_)
        stale();
      else
        place();
    });
  }
  stale();
  emit modelChanged();
}

void WorkflowEdges::setAccent(const QColor& c) {
  if (c == accent_) return;
  accent_ = c;
  stale();
  emit colorsChanged();
}

void WorkflowEdges::setLine(const QColor& c) {
  if (c == line_) return;
  line_ = c;
  stale();
  emit colorsChanged();
}

// Only marks and schedules. Several changes before the next frame, such as both colours and the
// model, therefore end in one repaint in updatePolish.
void WorkflowEdges::stale() {
  dirty_ = true;
  polish();
}

// A pan moves the layer as it is; a wheel zoom stretches it until it rests.
void WorkflowEdges::place() {
  if (!model_) return;
  const double s = model_->scale();
  // On whole pixels, as the world's layer, so the picture shows as it was drawn.
  setPosition(
      QPointF(std::round(model_->viewX() - kEdgeLayerMargin * s), std::round(model_->viewY() - kEdgeLayerMargin * s)));
  // The ratio of wanted to painted scale. A picture painted at 1 and viewed at 1.5 is stretched by
  // 1.5; after a repaint at 1.5 the factor is back to 1. Before the first painting there is no
  // ratio, so 1 is used.
  setScale(paintedScale_ > 0 ? s / paintedScale_ : 1);
}

void WorkflowEdges::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // Becoming visible catches up on a repaint that updatePolish put off while hidden. A new window
  // or pixel ratio may need a different number of pixels. Leaving a window gives a null
  // value.window and is ignored.
  if ((change == ItemVisibleHasChanged && value.boolValue) || (change == ItemSceneChange && value.window) ||
      change == ItemDevicePixelRatioHasChanged)
    stale();
}

void WorkflowEdges::updatePolish() {
  if (!model_) return;
  // While hidden, the item is only placed and dirty_ stays set, so the repaint is postponed and
  // not lost.
  if (!dirty_ || !isVisible()) return place();
  dirty_ = false;
  const double s = model_->drawScale();
  const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const Json* w = model_->current();
  image_ = w ? paintEdgeLayer(*w, s, dpr, accent_, line_) : QImage();
  paintedScale_ = s;
  ++paints_;
  setSize(QSizeF((kWorldWidth + 2 * kEdgeLayerMargin) * s, (kWorldHeight + 2 * kEdgeLayerMargin) * s));
  // Must come after paintedScale_ is updated, because place() divides by it; otherwise the new
  // picture would be stretched by the old ratio.
  place();
  imageChanged_ = true;
  update();
}

// Runs during scene graph synchronisation. The costly drawing was already done in updatePolish, so
// only the finished image is handed over here.
QSGNode* WorkflowEdges::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  QSGImageNode* node = updateImageNode(window(), old, image_, imageChanged_, QQuickWindow::TextureHasAlphaChannel);
  if (!node) return nullptr;
  // Image dimensions are in device pixels, so they are divided by the ratio to get item units: 800
  // pixels at ratio 2 cover 400 units.
  node->setRect(QRectF(0, 0, image_.width() / image_.devicePixelRatio(), image_.height() / image_.devicePixelRatio()));
  return node;
}

}  // namespace lunobe::knowledge
