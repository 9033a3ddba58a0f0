#pragma once
// Workflows: the list and every rule of the workflow page — nodes and their
// library, connecting, default routes and exits, node dragging with its
// clamps, the view transform (pan, zoom about a point, fit), the edge curves
// with their heads and hit test, the presentation path and the presentation
// itself. Nothing here needs a window.
//
// Workflows are held as stored and changed in place; fields and entries a
// rule does not understand are kept and ignored (a node without a usable
// position is not drawn, an edge to a missing node is neither drawn nor
// followed), and nothing is rewritten until the user changes something.
#include <QColor>
#include <QObject>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"

namespace lunobe::knowledge {

inline constexpr double kWorldWidth = 1400;
inline constexpr double kWorldHeight = 900;
inline constexpr double kFlowZoomMin = 0.4;
inline constexpr double kFlowZoomMax = 1.7;
inline constexpr char kSeedWorkflowId[] = "workflow-default";
inline constexpr char kStartType[] = "开始";
inline constexpr char kEndType[] = "结束";

struct NodeTypeInfo {
  const char* type;
  const char* description;  // shown in the node library
  bool mint;                // mint-tinted border
  bool decision;            // corners rounded 18 and 8 alternately
};
// The node library, in order.
const std::array<NodeTypeInfo, 5>& nodeTypes();

// Ids are compared as the stored values are: text with text and numbers with
// numbers. The key of an id that is neither is nothing: it matches no id.
std::optional<std::string> idKey(const Json& id);
std::optional<std::string> idKeyOf(const Json& record);  // of its `id` field

// The presentation path: the rows of the nodes walked from the start node
// along the chosen routes (see presentationPath in the page's rules).
std::vector<int> presentationPath(const Json& workflow);

// The row of the first node with this key; -1 when none.
int nodeRow(const Json& workflow, std::string_view key);
// A node's position in percent, when both are finite numbers within a sane
// range (a node a million widths away is not drawn).
std::optional<QPointF> nodePosition(const Json& node);

// "5 个节点 · 2025/1/5" and "5 个节点".
QString workflowSubtitle(const Json& workflow);
QString nodeCountLabel(const Json& workflow);
// Dialog texts.
QString editNodeDescription(const Json& node);
QString deleteNodeTitle(const Json& node);
QString deleteWorkflowTitle(const Json& workflow);

class WorkflowBook {
 public:
  WorkflowBook() = default;
  explicit WorkflowBook(const Json& workflows) { setWorkflows(workflows); }

  // Replaces the list. Entries that are not records are left out.
  void setWorkflows(const Json& workflows);
  const Json& workflows() const { return list_; }
  int size() const { return static_cast<int>(list_.size()); }
  const Json& workflow(int row) const { return list_[static_cast<size_t>(row)]; }
  int rowOfId(std::string_view id) const;
  int currentRow(std::string_view selectedId) const;
  std::string defaultSelectedId() const;
  uint64_t revision() const { return revision_; }

  // A new workflow titled "新工作流 " + n with a start and an end node.
  static Json newWorkflow(int n);
  // The plus button: appends newWorkflow(count + 1); its row.
  int addWorkflow();
  // The empty state's button: the list becomes [newWorkflow(1)].
  int createFirstWorkflow();
  int duplicateWorkflow(int row);
  // The id to select afterwards when the selection changes.
  std::optional<std::string> deleteWorkflow(int row, std::string_view selectedId);
  void renameWorkflow(int row, const std::string& title);

  // Node and edge operations, each through the update step. Node keys as
  // idKey gives them.
  std::string addNode(int row, const std::string& type);
  // False (nothing changes, the dialog stays) when the title is blank.
  bool editNode(int row, std::string_view nodeKey, const QString& title, const QString& note);
  void deleteNode(int row, std::string_view nodeKey);
  enum class Connect { Added, SameNode, Exists, NoSuchNode };
  Connect connect(int row, std::string_view sourceKey, std::string_view targetKey);
  // Every edge from the source: default exactly when it is the edge at `edgeIndex`.
  void setDefault(int row, std::string_view sourceKey, int edgeIndex);
  void deleteEdge(int row, int edgeIndex);
  // Places a node at a world point (pixels), clamped to 1..88 and 5..94 percent.
  void moveNode(int row, std::string_view nodeKey, QPointF world);

 private:
  Json& edit(int row);
  Json list_ = Json::array();
  uint64_t revision_ = 0;
};

// Where the world is shown: a world point p is at offset + scale × p.
struct ViewTransform {
  double x = 45, y = 60, scale = 0.72;
  QPointF toScreen(QPointF world) const { return {x + scale * world.x(), y + scale * world.y()}; }
  QPointF toWorld(QPointF screen) const { return {(screen.x() - x) / scale, (screen.y() - y) / scale}; }
  bool operator==(const ViewTransform&) const = default;
};
ViewTransform fitView(QSizeF stage);
// The scale limited to 0.4..1.7, the world point under the anchor (or the
// stage's centre) kept in place; before the stage has a size only the scale.
ViewTransform zoomAbout(const ViewTransform& v, double requested, QSizeF stage,
                        std::optional<QPointF> anchor = std::nullopt);
// A wheel turn over the stage: towards the user (positive) × 0.9, else × 1.1.
ViewTransform wheelZoom(const ViewTransform& v, double delta, QPointF at, QSizeF stage);
// The node position (percent, clamped) for a pointer within the stage.
QPointF dragPosition(QPointF pointer, const ViewTransform& v);

// An edge as a cubic Bézier curve in world pixels.
struct EdgeCurve {
  QPointF p0, c1, c2, p3;
  QPointF at(double t) const;
};
// From the source's output dot to the target's input dot; positions in percent.
EdgeCurve edgeCurve(QPointF source, QPointF target);
// The curve of an edge of a workflow, when both of its nodes exist and are placed.
std::optional<EdgeCurve> edgeCurveOf(const Json& workflow, const Json& edge);
// The curves of all edges of a workflow, in edge order (nothing for an edge
// that is not drawn); one pass over the nodes.
std::vector<std::optional<EdgeCurve>> edgeCurves(const Json& workflow);
// The arrow head (the triangle 0,0 10,5 0,10 anchored at 9,5, 4 line widths
// large, turned along the curve's end) in screen pixels.
QPolygonF arrowHead(const EdgeCurve& c, const ViewTransform& v, double lineWidth);
// Whether a screen point lies within `tolerance` pixels of the shown curve.
bool hitsEdge(const EdgeCurve& c, const ViewTransform& v, QPointF screen, double tolerance);

inline constexpr double kDefaultEdgeWidth = 0.55;
inline constexpr double kOtherEdgeWidth = 0.38;
// Paints the edges of a workflow beneath its nodes (stage pixels): default
// routes solid in the accent colour, the others dashed (1.2 on, 1 off) in the
// line colour; line widths stay as they are at any zoom.
void paintEdges(QPainter& p, const Json& workflow, const ViewTransform& v, const QColor& accent, const QColor& line);

// The one-shot timer of the automatic presentation; tests drive their own.
class StepTimer {
 public:
  virtual ~StepTimer() = default;
  virtual void start(int ms, std::function<void()> fired) = 0;
  virtual void stop() = 0;
};
class QtStepTimer : public StepTimer {
 public:
  QtStepTimer();
  void start(int ms, std::function<void()> fired) override;
  void stop() override { timer_.stop(); }

 private:
  QTimer timer_;
  std::function<void()> fired_;
};

struct PresentationSpeed {
  const char* label;
  int ms;
};
const std::array<PresentationSpeed, 3>& presentationSpeeds();
inline constexpr int kDefaultSpeedMs = 1500;

// The presentation: presenting, auto-advance, the step and the speed. Any
// change of the step, the speed or the path length starts the wait again;
// at the last step (or with a path of at most one node) auto-advance turns
// itself off. Only one wait runs at a time.
class Presentation : public QObject {
  Q_OBJECT
 public:
  explicit Presentation(std::unique_ptr<StepTimer> timer = nullptr, QObject* parent = nullptr);
  ~Presentation() override;

  bool presenting() const { return presenting_; }
  bool autoAdvance() const { return auto_; }
  int step() const { return step_; }
  int speed() const { return speed_; }
  int pathLength() const { return length_; }
  bool canPrevious() const { return step_ > 0; }
  bool canNext() const { return step_ < length_ - 1; }
  // min(step + 1, length) and the length: "1 / 5", an empty path "0 / 0".
  int counterStep() const { return std::min(step_ + 1, length_); }
  QString counterText() const;
  // "暂停" while auto-advance runs, "继续" otherwise.
  QString toggleLabel() const;

  void start(bool automatic);
  void exit();
  void next();
  void previous();
  void toggleAuto();
  void setSpeed(int ms);
  void setPathLength(int n);
  // A pressed node: its index on the path, or -1 (not on it) for step 0.
  void goTo(int pathIndex);

 signals:
  void changed();

 private:
  void rearm();
  std::unique_ptr<StepTimer> timer_;
  bool presenting_ = false;
  bool auto_ = false;
  int step_ = 0;
  int speed_ = kDefaultSpeedMs;
  int length_ = 0;
};

// One row of the exits panel.
struct ExitRow {
  int edgeIndex;
  bool isDefault;
  QString button;  // "默认路线" or "设为默认"
  QString target;  // "→ " + the target's title, or "未知节点"
};

// The view state of the workflow page: selection, connect mode, the pending
// deletions, the view transform and stage, pan and node drags, canvas mode
// and the presentation. It lives while the page is shown.
class WorkflowEditor {
 public:
  WorkflowEditor(WorkflowBook& book, std::unique_ptr<StepTimer> timer = nullptr);

  void setSelectedWorkflow(std::string id);
  int currentRow() const { return book_.currentRow(workflowId_); }
  const Json* current() const;
  // chooseWorkflow: makes it current, clears the selection, ends presenting
  // and connect mode, and fits the view.
  void chooseWorkflow(std::string id);

  const std::string& selectedNode() const { return selected_; }
  // The selected node when it is a node of the current workflow.
  const Json* selectedNodeRecord() const;
  bool connecting() const { return connectSource_.has_value(); }
  const std::optional<std::string>& connectSource() const { return connectSource_; }

  // A click on a node: while presenting, go to it; in connect mode, connect
  // to it; else select it.
  void clickNode(std::string_view key);
  // Whether a double click opens the edit dialog (not while presenting).
  bool canEdit() const { return !presentation_.presenting(); }
  // "连接" / "取消连接".
  void toggleConnect();
  void deleteNode(std::string_view key);
  void setDefault(int edgeIndex);
  void deleteEdge(int edgeIndex);
  std::vector<ExitRow> exits() const;
  bool nodeToolsShown() const { return !presentation_.presenting() && selectedNodeRecord(); }
  bool exitsShown() const;
  bool libraryShown() const { return !presentation_.presenting(); }

  // Stage, view transform, zoom.
  void setStageSize(QSizeF size);
  QSizeF stageSize() const { return stage_; }
  const ViewTransform& view() const { return view_; }
  void fit();
  void zoomIn();
  void zoomOut();
  void wheel(double delta, QPointF at);
  int zoomPercent() const;
  // The stage's dot spacing: wider while presenting.
  int dotSpacing() const { return presentation_.presenting() ? 30 : 22; }

  // Pointers on the stage (outside its floating panels): a pan. On a node
  // (not presenting, not connecting): a node drag. Each follows only the
  // pointer that started it.
  void pressStage(int pointer, QPointF at);
  bool pressNode(int pointer, std::string_view key, QPointF at);
  // True when the workflow changed (a node drag step).
  bool movePointer(int pointer, QPointF at);
  void releasePointer(int pointer);
  bool panning() const { return pan_.has_value(); }

  // Canvas mode; Escape leaves it (and does nothing else on this page).
  bool canvasMode() const { return canvasMode_; }
  void setCanvasMode(bool on);
  bool escape();

  // The presentation and what it shows.
  Presentation& presentation() { return presentation_; }
  const Presentation& presentation() const { return presentation_; }
  void startPresentation(bool automatic);
  void stopPresentation() { presentation_.exit(); }
  const std::vector<int>& path() const { return path_; }
  // Call after every change of the current workflow: the path follows it.
  void workflowChanged();
  bool nodeActive(int nodeRow) const;
  bool nodeDimmed(int nodeRow) const;

  // Leaving the page.
  void reset();

 private:
  struct Pan {
    int pointer;
    QPointF start;
    ViewTransform from;
  };
  struct NodeDrag {
    int pointer;
    std::string key;
  };
  WorkflowBook& book_;
  std::string workflowId_;
  std::string selected_;
  std::optional<std::string> connectSource_;
  QSizeF stage_;
  ViewTransform view_;
  bool fitted_ = false;
  std::optional<Pan> pan_;
  std::optional<NodeDrag> drag_;
  bool canvasMode_ = false;
  Presentation presentation_;
  std::vector<int> path_;
};

}  // namespace lunobe::knowledge
