#pragma once
// The relation graph while it is open: its nodes and links, the layout
// computed on a worker, positions dragged by hand, zoom and pan, the pointer
// rules (pan the stage, drag a node, a press that does not move opens it)
// and system full screen. Nothing here is stored; closing forgets it all.
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "graph_layout.h"
#include "json.h"

namespace lunobe {
class HostBridge;
}

namespace lunobe::knowledge {

class NoteGraph : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(NoteGraphModel)
  QML_UNCREATABLE("Made by the notes page.")
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
  Q_PROPERTY(int nodeCount READ nodeCount NOTIFY nodesChanged)
  Q_PROPERTY(int linkCount READ linkCount NOTIFY nodesChanged)
  Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY nodesChanged)
  // The layout is known (it is computed on a worker after each change).
  Q_PROPERTY(bool ready READ ready NOTIFY layoutChanged)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY nodesChanged)
  Q_PROPERTY(int hoveredIndex READ hoveredIndex NOTIFY hoveredChanged)
  Q_PROPERTY(qreal zoom READ zoom NOTIFY viewChanged)
  Q_PROPERTY(QString zoomText READ zoomText NOTIFY viewChanged)
  Q_PROPERTY(QPointF pan READ pan NOTIFY viewChanged)
  Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
  Q_PROPERTY(QString fullScreenTip READ fullScreenTip NOTIFY fullScreenChanged)
  Q_PROPERTY(bool dragging READ dragging NOTIFY pointerChanged)
  // Where the current and the hovered node stand on the stage, in pixels.
  Q_PROPERTY(QPointF currentPoint READ currentPoint NOTIFY pointsChanged)
  Q_PROPERTY(QPointF hoveredPoint READ hoveredPoint NOTIFY pointsChanged)
  Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY nodesChanged)
  Q_PROPERTY(QString currentFolder READ currentFolder NOTIFY nodesChanged)
  Q_PROPERTY(QString hoveredTitle READ hoveredTitle NOTIFY hoveredChanged)
  Q_PROPERTY(QString hoveredFolder READ hoveredFolder NOTIFY hoveredChanged)
  Q_PROPERTY(bool panning READ panning NOTIFY pointerChanged)

 public:
  static constexpr qreal kMinZoom = 0.65, kMaxZoom = 2.0, kZoomStep = 0.15, kWheelStep = 0.1;
  static constexpr qreal kDragThreshold = 3;

  explicit NoteGraph(QObject* parent = nullptr);
  ~NoteGraph() override;

  // The host bridge that switches full screen (none: the flag only).
  void setBridge(HostBridge* bridge);

  // Opens the graph on these notes with this note current; a fresh view.
  void open(const Json& notes, const Json& currentId);
  // The notes changed while open: nodes and layout anew, the view kept.
  void setNotes(const Json& notes, const Json& currentId);
  void close();
  // Waits for the layout (tests, benchmarks).
  void waitForLayout();

  bool isOpen() const { return open_; }
  int nodeCount() const { return static_cast<int>(titles_.size()); }
  int linkCount() const { return static_cast<int>(graph_.links.size()); }
  QString eyebrow() const;
  bool ready() const { return ready_; }
  int currentIndex() const { return current_; }
  int hoveredIndex() const { return hovered_; }
  qreal zoom() const { return zoom_; }
  QString zoomText() const;
  QPointF pan() const { return pan_; }
  bool fullScreen() const { return fullScreen_; }
  QString fullScreenTip() const;
  bool dragging() const { return dragNode_ >= 0; }
  // The node being dragged, or -1.
  int dragNode() const { return dragNode_; }
  bool panning() const { return panning_; }
  QPointF currentPoint() const { return screenPosition(current_); }
  QPointF hoveredPoint() const { return screenPosition(hovered_); }
  QString currentTitle() const { return title(current_); }
  QString currentFolder() const { return folder(current_); }
  QString hoveredTitle() const { return title(hovered_); }
  QString hoveredFolder() const { return folder(hovered_); }

  const Graph& graph() const { return graph_; }
  const QStringList& titles() const { return titles_; }
  Q_INVOKABLE QString title(int node) const;
  Q_INVOKABLE QString folder(int node) const;
  // Where a node is shown, in percent of the stage: its dragged place, else
  // its computed one.
  Q_INVOKABLE QPointF position(int node) const;
  QPointF computed(int node) const;
  bool hasManual(int node) const;

  // The stage's size in pixels (drag and hit tests need it).
  Q_INVOKABLE void setStageSize(qreal width, qreal height);
  QSizeF stageSize() const { return stage_; }
  // A node's centre on the stage in pixels (zoom and pan applied).
  Q_INVOKABLE QPointF screenPosition(int node) const;
  // The width of each node's title as drawn (for hit tests).
  void setLabelWidths(std::vector<qreal> widths);
  // The topmost node under a stage point, or -1.
  Q_INVOKABLE int nodeAt(qreal x, qreal y) const;

  Q_INVOKABLE void zoomIn();
  Q_INVOKABLE void zoomOut();
  // A wheel turn over the stage: away from the user (negative) zooms in.
  Q_INVOKABLE void wheel(qreal deltaY);
  Q_INVOKABLE void setHovered(int node);

  // The pointer on the stage, in stage pixels.
  Q_INVOKABLE void press(qreal x, qreal y);
  Q_INVOKABLE void move(qreal x, qreal y);
  Q_INVOKABLE void release();
  Q_INVOKABLE void cancel();
  // Opens a node's note (leaving full screen first).
  Q_INVOKABLE void openNode(int node);

  Q_INVOKABLE void toggleFullScreen();
  // "返回笔记": leaves full screen when on, then closes.
  Q_INVOKABLE void leave();

 signals:
  void openChanged();
  void nodesChanged();
  void layoutChanged();
  void viewChanged();
  void hoveredChanged();
  void fullScreenChanged();
  void pointerChanged();
  void pointsChanged();
  // A node was dragged to a new place.
  void nodeMoved(int node);
  // The user chose a note (its row in the list) / asked to close.
  void chosen(int row);
  void closeRequested();

 private:
  void rebuild(const Json& notes, const Json& currentId);
  void startLayout();
  void setFullScreenFlag(bool on);
  void leaveFullScreen();
  QPointF stagePoint(const QPointF& percent) const;

  QPointer<HostBridge> bridge_;
  bool open_ = false;
  Graph graph_;
  QStringList titles_, folders_, keys_;
  std::vector<GraphPoint> layout_;
  bool ready_ = false;
  QFutureWatcher<std::vector<GraphPoint>> watcher_;
  int generation_ = 0;
  QHash<QString, QPointF> manual_;  // by note id
  std::vector<qreal> labelWidths_;
  int current_ = -1;
  int hovered_ = -1;
  qreal zoom_ = 1;
  QPointF pan_;
  QSizeF stage_{1, 1};
  bool fullScreen_ = false;

  // Pointer state.
  QPointF pressAt_;
  QPointF panAtPress_;
  QPointF shownAtPress_;
  bool panning_ = false;
  int dragNode_ = -1;
  bool moved_ = false;
};

}  // namespace lunobe::knowledge
