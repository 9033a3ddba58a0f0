#pragma once
// The workflow page's model: the workflows list, the current workflow's
// nodes and exits as list models, the view transform, connect mode, the
// dialogs, canvas mode and the presentation, on the rules of workflow.h. It
// reads the workflows area while the page is shown, writes it on every
// change and forgets its view state when the page is left.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "row_list_model.h"
#include "form_model.h"
#include <QQuickPaintedItem>
#include "store.h"
#include "workflow.h"

namespace lunobe {
class MainRoot;
class PersistedValue;
}  // namespace lunobe

namespace lunobe::knowledge {

struct WorkflowRow {
  QString id;
  QString title;
  QString subtitle;  // "5 个节点 · 2025/1/5"
  bool current = false;

  QString key() const { return id; }
  static const RoleTable<WorkflowRow>& roles();
  bool operator==(const WorkflowRow&) const = default;
};

// A node of the current workflow as the stage draws it; nodes without a
// usable position are not listed.
struct NodeRow {
  QString nodeKey;
  int row = 0;  // in the workflow's node list
  QString type;
  QString title;
  QString note;
  double x = 0, y = 0;  // left edge and vertical middle, world pixels
  bool mint = false, decision = false;
  bool selected = false, active = false, dimmed = false, source = false;

  QString key() const { return nodeKey; }
  static const RoleTable<NodeRow>& roles();
  bool operator==(const NodeRow&) const = default;
};

struct ExitListRow {
  int edgeIndex = 0;
  bool isDefault = false;
  QString button;
  QString target;
  QString edgeKey;

  QString key() const { return edgeKey; }
  static const RoleTable<ExitListRow>& roles();
  bool operator==(const ExitListRow&) const = default;
};

class WorkflowListModel : public lunobe::RowListModel<WorkflowRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the workflow page.")
 public:
  using RowListModel::RowListModel;
};

class WorkflowNodeModel : public lunobe::RowListModel<NodeRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the workflow page.")
 public:
  using RowListModel::RowListModel;
};

class WorkflowExitModel : public lunobe::RowListModel<ExitListRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the workflow page.")
 public:
  using RowListModel::RowListModel;
};

// How long the wheel rests before a zoomed world is drawn again, sharp.
inline constexpr int kWheelRestMs = 150;
// Above this many cards, drawing them all on every pan frame costs more than
// keeping them in a layer.
inline constexpr int kCachedWorldNodes = 60;

class WorkflowPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Attached to the main root.")
  Q_PROPERTY(lunobe::knowledge::WorkflowListModel* workflows READ workflows CONSTANT)
  Q_PROPERTY(lunobe::knowledge::WorkflowNodeModel* nodes READ nodes CONSTANT)
  Q_PROPERTY(lunobe::knowledge::WorkflowExitModel* exits READ exits CONSTANT)
  // The node library: type and description, in order.
  Q_PROPERTY(QVariantList library READ library CONSTANT)
  // The presentation speeds: label and ms.
  Q_PROPERTY(QVariantList speeds READ speeds CONSTANT)

  Q_PROPERTY(bool empty READ empty NOTIFY workflowChanged)
  Q_PROPERTY(QString title READ title NOTIFY workflowChanged)
  Q_PROPERTY(QString nodeCountLabel READ nodeCountLabel NOTIFY workflowChanged)
  // Whether the stage keeps the world's cards drawn in a layer (many cards).
  Q_PROPERTY(bool worldCached READ worldCached NOTIFY workflowChanged)
  // Bumped whenever the current workflow's edges may look different.
  Q_PROPERTY(int revision READ revision NOTIFY workflowChanged)

  Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY stateChanged)
  Q_PROPERTY(bool nodeToolsShown READ nodeToolsShown NOTIFY stateChanged)
  Q_PROPERTY(bool connecting READ connecting NOTIFY stateChanged)
  Q_PROPERTY(bool exitsShown READ exitsShown NOTIFY stateChanged)
  Q_PROPERTY(QString exitsTitle READ exitsTitle NOTIFY stateChanged)
  Q_PROPERTY(bool libraryShown READ libraryShown NOTIFY stateChanged)
  Q_PROPERTY(bool canvasMode READ canvasMode WRITE setCanvasMode NOTIFY stateChanged)

  Q_PROPERTY(bool presenting READ presenting NOTIFY presentationChanged)
  Q_PROPERTY(bool autoAdvance READ autoAdvance NOTIFY presentationChanged)
  Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY presentationChanged)
  Q_PROPERTY(bool canNext READ canNext NOTIFY presentationChanged)
  Q_PROPERTY(int counterStep READ counterStep NOTIFY presentationChanged)
  Q_PROPERTY(int pathLength READ pathLength NOTIFY presentationChanged)
  Q_PROPERTY(QString counterText READ counterText NOTIFY presentationChanged)
  // The counter with its first number in bold, as styled text.
  Q_PROPERTY(QString counterMarkup READ counterMarkup NOTIFY presentationChanged)
  Q_PROPERTY(QString toggleLabel READ toggleLabel NOTIFY presentationChanged)
  Q_PROPERTY(QString toggleIcon READ toggleIcon NOTIFY presentationChanged)
  Q_PROPERTY(int speed READ speed WRITE setSpeed NOTIFY presentationChanged)
  Q_PROPERTY(int speedIndex READ speedIndex NOTIFY presentationChanged)
  Q_PROPERTY(int dotSpacing READ dotSpacing NOTIFY presentationChanged)

  Q_PROPERTY(qreal viewX READ viewX NOTIFY viewChanged)
  Q_PROPERTY(qreal viewY READ viewY NOTIFY viewChanged)
  Q_PROPERTY(qreal scale READ scale NOTIFY viewChanged)
  // The scale the world and its edges are drawn at: the scale, except while
  // the wheel zooms, when the last drawing is stretched until the wheel rests.
  Q_PROPERTY(qreal drawScale READ drawScale NOTIFY viewChanged)
  Q_PROPERTY(QString zoomLabel READ zoomLabel NOTIFY viewChanged)
  Q_PROPERTY(bool panning READ panning NOTIFY viewChanged)

  Q_PROPERTY(bool editDialogOpen READ editDialogOpen NOTIFY dialogsChanged)
  // The edit dialog's fields, filled from the node as it opens.
  Q_PROPERTY(lunobe::FormModel* editForm READ editForm CONSTANT)
  Q_PROPERTY(QString editTitle READ editTitle NOTIFY dialogsChanged)
  Q_PROPERTY(QString editNote READ editNote NOTIFY dialogsChanged)
  Q_PROPERTY(QString editDescription READ editDescription NOTIFY dialogsChanged)
  Q_PROPERTY(bool deleteNodeDialogOpen READ deleteNodeDialogOpen NOTIFY dialogsChanged)
  Q_PROPERTY(QString deleteNodeTitle READ deleteNodeTitle NOTIFY dialogsChanged)
  Q_PROPERTY(bool deleteWorkflowDialogOpen READ deleteWorkflowDialogOpen NOTIFY dialogsChanged)
  Q_PROPERTY(QString deleteWorkflowTitle READ deleteWorkflowTitle NOTIFY dialogsChanged)

 public:
  explicit WorkflowPageModel(MainRoot* root, std::unique_ptr<StepTimer> timer = nullptr);
  ~WorkflowPageModel() override;

  WorkflowListModel* workflows() const { return list_; }
  WorkflowNodeModel* nodes() const { return nodes_; }
  WorkflowExitModel* exits() const { return exits_; }
  QVariantList library() const;
  QVariantList speeds() const;

  bool empty() const { return book_.size() == 0; }
  QString title() const;
  QString nodeCountLabel() const;
  int revision() const { return revision_; }
  bool worldCached() const { return nodes_->size() > kCachedWorldNodes; }
  QString selectedTitle() const;
  bool nodeToolsShown() const { return editor_.nodeToolsShown(); }
  bool connecting() const { return editor_.connecting(); }
  bool exitsShown() const { return editor_.exitsShown(); }
  QString exitsTitle() const;
  bool libraryShown() const { return editor_.libraryShown(); }
  bool canvasMode() const { return editor_.canvasMode(); }
  void setCanvasMode(bool on);

  bool presenting() const { return editor_.presentation().presenting(); }
  bool autoAdvance() const { return editor_.presentation().autoAdvance(); }
  bool canPrevious() const { return editor_.presentation().canPrevious(); }
  bool canNext() const { return editor_.presentation().canNext(); }
  int counterStep() const { return editor_.presentation().counterStep(); }
  int pathLength() const { return editor_.presentation().pathLength(); }
  QString counterText() const { return editor_.presentation().counterText(); }
  QString counterMarkup() const { return QStringLiteral("<b>%1</b> / %2").arg(counterStep()).arg(pathLength()); }
  QString toggleLabel() const { return editor_.presentation().toggleLabel(); }
  QString toggleIcon() const { return autoAdvance() ? QStringLiteral("pause") : QStringLiteral("play"); }
  int speed() const { return editor_.presentation().speed(); }
  void setSpeed(int ms);
  int speedIndex() const;
  int dotSpacing() const { return editor_.dotSpacing(); }

  qreal viewX() const { return editor_.view().x; }
  qreal viewY() const { return editor_.view().y; }
  qreal scale() const { return editor_.view().scale; }
  qreal drawScale() const { return wheeling_ ? heldScale_ : scale(); }
  QString zoomLabel() const { return QString::number(editor_.zoomPercent()) + QLatin1Char('%'); }
  bool panning() const { return editor_.panning(); }

  bool editDialogOpen() const { return !editing_.isEmpty(); }
  FormModel* editForm() const { return editForm_; }
  QString editTitle() const;
  QString editNote() const;
  QString editDescription() const;
  bool deleteNodeDialogOpen() const { return !deletingNode_.isEmpty(); }
  QString deleteNodeTitle() const;
  bool deleteWorkflowDialogOpen() const { return !deletingWorkflow_.isEmpty(); }
  QString deleteWorkflowTitle() const;

  Q_INVOKABLE void open();
  Q_INVOKABLE void close();
  bool isOpen() const { return open_; }

  Q_INVOKABLE void addWorkflow();
  Q_INVOKABLE void createFirstWorkflow();
  Q_INVOKABLE void duplicateWorkflow(int row);
  Q_INVOKABLE void askDeleteWorkflow(int row);
  Q_INVOKABLE void confirmDeleteWorkflow();
  Q_INVOKABLE void cancelDeleteWorkflow();
  Q_INVOKABLE void chooseWorkflow(int row);
  Q_INVOKABLE void renameWorkflow(const QString& title);

  Q_INVOKABLE void addNode(int libraryIndex);
  // A click on the node with this key (see WorkflowEditor::clickNode).
  Q_INVOKABLE void clickNode(const QString& key);
  // A double click: the edit dialog, except while presenting.
  Q_INVOKABLE void editNode(const QString& key);
  Q_INVOKABLE void editSelected();
  // False (the dialog stays open) when the title is blank.
  Q_INVOKABLE bool submitEdit(const QString& title, const QString& note);
  Q_INVOKABLE void cancelEdit();
  Q_INVOKABLE void askDeleteSelected();
  Q_INVOKABLE void confirmDeleteNode();
  Q_INVOKABLE void cancelDeleteNode();
  Q_INVOKABLE void toggleConnect();
  Q_INVOKABLE void setDefault(int edgeIndex);
  Q_INVOKABLE void deleteEdge(int edgeIndex);

  Q_INVOKABLE void setStageSize(qreal width, qreal height);
  Q_INVOKABLE void fit();
  Q_INVOKABLE void zoomIn();
  Q_INVOKABLE void zoomOut();
  Q_INVOKABLE void wheel(qreal delta, qreal x, qreal y);
  // Pointers in stage pixels. A press on a node starts its drag (true), or
  // a pan while presenting or connecting.
  Q_INVOKABLE void pressStage(int pointer, qreal x, qreal y);
  Q_INVOKABLE bool pressNode(int pointer, const QString& key, qreal x, qreal y);
  Q_INVOKABLE void movePointer(int pointer, qreal x, qreal y);
  Q_INVOKABLE void releasePointer(int pointer);
  // Escape: leaves canvas mode; true when it did.
  Q_INVOKABLE bool escape();

  Q_INVOKABLE void startPresentation(bool automatic);
  Q_INVOKABLE void exitPresentation();
  Q_INVOKABLE void previous();
  Q_INVOKABLE void next();
  Q_INVOKABLE void toggleAuto();

  WorkflowEditor& editor() { return editor_; }
  WorkflowBook& book() { return book_; }
  const Json* current() const { return editor_.current(); }
  // Writes the area now (it is written on every change already).
  void flush() {}

 signals:
  void workflowChanged();
  void stateChanged();
  void presentationChanged();
  void viewChanged();
  void dialogsChanged();

 private:
  void followArea();
  void followSelection();
  void selectWorkflow(const std::string& id);
  void write();
  // The current workflow changed (an edit): written, path and rows follow.
  void edited();
  void rebuildList();
  void refreshCurrentListRow();
  void rebuildNodes();
  void rebuildExits();
  void stateMayHaveChanged();

  MainRoot* root_;
  PersistedValue* area_;
  PersistedValue* selection_;
  WorkflowBook book_;
  WorkflowEditor editor_;
  WorkflowListModel* list_;
  WorkflowNodeModel* nodes_;
  WorkflowExitModel* exits_;
  FormModel* editForm_;
  SharedJson written_;  // the value this page wrote last
  bool open_ = false;
  int revision_ = 0;
  QString editing_, deletingNode_, deletingWorkflow_;
  QTimer wheelRest_;
  bool wheeling_ = false;
  double heldScale_ = 1;
};

// The edges of the current workflow, painted into one layer beneath the
// nodes: the layer covers the world (and a margin around it) at the current
// scale, so a pan only moves it, and a zoom or an edit paints it again, at
// most once per frame.
class WorkflowEdges : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(lunobe::knowledge::WorkflowPageModel* model READ model WRITE setModel NOTIFY modelChanged)
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY colorsChanged)
  Q_PROPERTY(QColor line READ line WRITE setLine NOTIFY colorsChanged)
 public:
  explicit WorkflowEdges(QQuickItem* parent = nullptr);
  WorkflowPageModel* model() const { return model_; }
  void setModel(WorkflowPageModel* m);
  QColor accent() const { return accent_; }
  void setAccent(const QColor& c);
  QColor line() const { return line_; }
  void setLine(const QColor& c);
  // Layer paints so far (tests, benchmarks).
  int paints() const { return paints_; }
  QImage layer() const { return image_; }

 signals:
  void modelChanged();
  void colorsChanged();

 protected:
  void updatePolish() override;
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void stale();
  void place();

  QPointer<WorkflowPageModel> model_;
  QColor accent_ = Qt::white, line_ = Qt::gray;
  QImage image_;
  double paintedScale_ = -1;
  bool dirty_ = true;
  bool imageChanged_ = false;
  int paints_ = 0;
};

// A decision node's card: its corners rounded 18 and 8 px alternately (top
// left 18, top right 8, …), filled and outlined.
class WorkflowDecisionShape : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY changed)
  Q_PROPERTY(QColor stroke READ stroke WRITE setStroke NOTIFY changed)
  Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
 public:
  explicit WorkflowDecisionShape(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}
  QColor fill() const { return fill_; }
  void setFill(const QColor& c);
  QColor stroke() const { return stroke_; }
  void setStroke(const QColor& c);
  qreal strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(qreal w);

 signals:
  void changed();

 protected:
  void paint(QPainter* p) override;

 private:
  QColor fill_, stroke_;
  qreal strokeWidth_ = 1;
};

// The margin around the world that the edge layer also covers, in world pixels.
inline constexpr double kEdgeLayerMargin = 140;
// The edge layer painted for a workflow at a scale (device pixels = scale ×
// world pixels, dpr applied by the caller).
QImage paintEdgeLayer(const Json& workflow, double scale, double dpr, const QColor& accent, const QColor& line);

}  // namespace lunobe::knowledge
