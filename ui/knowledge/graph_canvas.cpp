/*
 * Draws a note graph as one scene-graph plane, with link lines, marker quads and title quads as
 * three layers, and passes pointer input on to the graph. Changes to the graph or the looks set
 * dirty flags or queue moved nodes; updatePolish() then paints the marker and character images and
 * lays out the titles, and updatePaintNode() uploads the images and writes the vertices. The
 * titles have to be built before painting, because the paint step indexes the glyph tables by
 * node. The work can be split by part: the still one omits the dragged node, the moving one draws
 * it with its links, and the pointer one takes input and draws nothing.
 */
#include "graph_canvas.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSGTransformNode>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lunobe::knowledge {

namespace {

// In the plane's own units, before any zoom. A title starts 7.5 + 6 = 13.5 units to the right of
// its node's centre.
constexpr qreal kMarkerRadius = 7.5;
constexpr qreal kLabelGap = 6;
// Bounds for the character image, which at 4 bytes a pixel takes 32 MiB at 2048 x 4096. The width
// decides where a row of characters wraps; the height makes buildLabels() lower its scale.
constexpr int kAtlasWidth = 2048;
constexpr int kAtlasMaxHeight = 4096;

// The plane's three layers and the textures they draw from.
class PlaneNode : public QSGTransformNode {
 public:
  // Child nodes belong to their parent by default, so these three are freed together with the
  // plane.
  QSGGeometryNode* links = nullptr;
  QSGGeometryNode* markers = nullptr;
  QSGGeometryNode* labels = nullptr;
  QSGTexture* atlas = nullptr;
  QSGTexture* sprites = nullptr;
  // The texture materials only point at their textures and do not own them, so the plane has to
  // delete both. Either may still be null, which delete accepts.
  ~PlaneNode() override {
    delete atlas;
    delete sprites;
  }
};

// Starts with no vertices; updatePaintNode() allocates them and sets the texture. The two Owns
// flags make the node delete its geometry and material, which would leak otherwise.
QSGGeometryNode* texturedNode() {
  auto* node = new QSGGeometryNode;
  auto* g = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0);
  g->setDrawingMode(QSGGeometry::DrawTriangles);
  g->setVertexDataPattern(QSGGeometry::DynamicPattern);
  node->setGeometry(g);
  node->setFlag(QSGNode::OwnsGeometry);
  auto* m = new QSGTextureMaterial;
  m->setFiltering(QSGTexture::Linear);
  // The images are painted larger than they are usually shown, so blending between mipmap levels
  // keeps them smooth when scaled down.
  m->setMipmapFiltering(QSGTexture::Linear);
  node->setMaterial(m);
  node->setFlag(QSGNode::OwnsMaterial);
  return node;
}

// Two triangles: top left, top right, bottom left, then top right, bottom right, bottom left. The
// caller provides room for six vertices, and uv is in fractions of the texture, not in pixels.
void quad(QSGGeometry::TexturedPoint2D* v, const QRectF& r, const QRectF& uv) {
  const float l = float(r.left()), t = float(r.top()), rr = float(r.right()), b = float(r.bottom());
  const float ul = float(uv.left()), ut = float(uv.top()), ur = float(uv.right()), ub = float(uv.bottom());
  v[0].set(l, t, ul, ut);
  v[1].set(rr, t, ur, ut);
  v[2].set(l, b, ul, ub);
  v[3].set(rr, t, ur, ut);
  v[4].set(rr, b, ur, ub);
  v[5].set(l, b, ul, ub);
}

// Six vertices at one point cover no area, so nothing is drawn. A hidden quad keeps its slot this
// way, and the offsets of the quads after it stay valid without a new allocation.
void emptyQuad(QSGGeometry::TexturedPoint2D* v) {
  for (int k = 0; k < 6; ++k) v[k].set(0, 0, 0, 0);
}

// Before the item is in a window the primary screen's ratio stands in, and without a screen the
// ratio is 1.
qreal pixelRatioOf(const QQuickWindow* w) {
  if (w) return w->effectiveDevicePixelRatio();
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->devicePixelRatio() : 1.0;
}

}  // namespace

GraphCanvas::GraphCanvas(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents, true);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
}

GraphCanvas::~GraphCanvas() = default;

// Whole and Pointer take input; the other parts accept no buttons, so a press can go on to an item
// below them. The part also decides which nodes and links are drawn, hence the full rebuild.
void GraphCanvas::setPart(Part p) {
  if (part_ == p) return;
  part_ = p;
  setAcceptedMouseButtons(p == Whole || p == Pointer ? Qt::LeftButton : Qt::NoButton);
  setAcceptHoverEvents(p == Whole || p == Pointer);
  setFlag(ItemHasContents, p != Pointer);
  if (graph_ && (p == Whole || p == Pointer)) graph_->setStageSize(width(), height());
  emit partChanged();
  rebuildAll();
}

// Only the plane's matrix depends on this, so the vertices and textures are kept.
void GraphCanvas::setAppliesView(bool on) {
  if (appliesView_ == on) return;
  appliesView_ = on;
  transformDirty_ = true;
  emit partChanged();
  update();
}

// The inset is added to every node position as the vertices are written, so a change needs them
// written again.
void GraphCanvas::setInset(const QPointF& p) {
  if (inset_ == p) return;
  inset_ = p;
  emit partChanged();
  rebuildAll();
}

// Nothing drawn here depends on the sharpness; it only enters layerSize(), so no repaint is asked
// for.
void GraphCanvas::setSharpness(qreal s) {
  if (qFuzzyCompare(sharpness_, s)) return;
  sharpness_ = s;
  emit layerSizeChanged();
}

// Device pixels, rounded up so that a fraction of a pixel is not cut off: a width of 801 at
// sharpness 1 and pixel ratio 1.25 gives 1001.25, so 1002.
QSize GraphCanvas::layerSize() const {
  const qreal k = sharpness_ * pixelRatioOf(window());
  return QSize(int(std::ceil(width() * k)), int(std::ceil(height() * k)));
}

// Keeps moving_ equal to the graph's dragged node, with -1 for none. pointerChanged may come
// without a change of node, so an equal value ends here.
void GraphCanvas::dragChanged() {
  const int now = graph_ ? graph_->dragNode() : -1;
  if (now == moving_) return;
  const int was = moving_;
  moving_ = now;
  if (part_ == Moving) {
    // A few quads and lines: made anew (none while nothing is dragged).
    fullRebuild_ = true;
    update();
  } else if (part_ == Still) {
    // The still part leaves the dragged node and its links out, or takes
    // them back: only their vertices are written again, the titles stay.
    for (int n : {was, now})
      if (n >= 0 && std::find(movedNodes_.begin(), movedNodes_.end(), n) == movedNodes_.end()) movedNodes_.push_back(n);
    update();
  }
}

void GraphCanvas::setGraph(NoteGraph* g) {
  if (graph_ == g) return;
  // Otherwise the former graph's signals would go on marking this canvas dirty.
  if (graph_) disconnect(graph_, nullptr, this, nullptr);
  graph_ = g;
  if (graph_) {
    connect(graph_, &NoteGraph::nodesChanged, this, &GraphCanvas::rebuildAll);
    connect(graph_, &NoteGraph::layoutChanged, this, &GraphCanvas::rebuildAll);
    connect(graph_, &NoteGraph::nodeMoved, this, &GraphCanvas::nodeMoved);
    connect(graph_, &NoteGraph::pointerChanged, this, &GraphCanvas::dragChanged);
    connect(graph_, &NoteGraph::hoveredChanged, this, &GraphCanvas::hiddenChanged);
    // Only a plane that applies the view itself draws anew when it changes.
    connect(graph_, &NoteGraph::viewChanged, this, [this] {
      if (!appliesView_) return;
      transformDirty_ = true;
      update();
    });
    if (part_ == Whole || part_ == Pointer) graph_->setStageSize(width(), height());
  }
  emit graphChanged();
  rebuildAll();
}

// Each setter ignores an equal colour, does the least work that shows the new one, and then
// reports the change.
#define LOOK(setter, member, what)            \
  void GraphCanvas::setter(const QColor& c) { \
    if (member == c) return;                  \
    member = c;                               \
    what;                                     \
    emit looksChanged();                      \
  }
// The link colour lives in a material, so a repaint is enough. Node colours are painted into the
// marker image and the label colour into the character image, so those go through polish(). The
// label action sits in parentheses because its comma would otherwise split the macro argument.
LOOK(setLinkColor, linkColor_, update())
LOOK(setNodeColor, nodeColor_, restyle())
LOOK(setNodeBrightColor, nodeBright_, restyle())
LOOK(setLabelColor, labelColor_, (needsLabels_ = true, polish()))
#undef LOOK

void GraphCanvas::setFontFamily(const QString& f) {
  if (family_ == f) return;
  family_ = f;
  // Another font changes the character widths as well as their shapes, so titles and vertices are
  // both made anew.
  needsLabels_ = true;
  rebuildAll();
  emit looksChanged();
}

// Only the marker image changes; the quads and their texture coordinates stay, and buildSprites()
// asks for the repaint.
void GraphCanvas::restyle() {
  needsSprites_ = true;
  polish();
}

// Queued nodes are dropped because a full rebuild writes every node this part draws, and their
// indexes may belong to an earlier set of nodes.
void GraphCanvas::rebuildAll() {
  needsLabels_ = true;
  fullRebuild_ = true;
  movedNodes_.clear();
  polish();
  update();
}

void GraphCanvas::nodeMoved(int node) {
  if (part_ == Still && node == moving_) return;  // drawn by the moving part
  if (part_ == Moving) {                          // a few quads and lines: made anew each time
    fullRebuild_ = true;
    update();
    return;
  }
  // Without duplicates, a node that moves several times before the next frame is written once, at
  // its latest position.
  if (std::find(movedNodes_.begin(), movedNodes_.end(), node) == movedNodes_.end()) movedNodes_.push_back(node);
  update();
}

// A hidden node keeps its slots but gets empty quads. Its links are decided separately in
// updatePaintNode(), so the links of a current or hovered node stay visible.
bool GraphCanvas::hidden(int node) const {
  if (node < 0) return false;
  if (part_ == Still && node == moving_) return true;
  if (part_ == Moving && node != moving_) return true;
  return node == hiddenA_ || node == hiddenB_;
}

void GraphCanvas::hiddenChanged() {
  // The current and the hovered node are drawn by the view over the plane;
  // the still part keeps the hovered one (covered by the view's), so a hover
  // never makes it draw again.
  const int a = graph_ ? graph_->currentIndex() : -1;
  const int b = graph_ && part_ != Still ? graph_->hoveredIndex() : -1;
  if (a == hiddenA_ && b == hiddenB_) return;
  // Nodes leaving the hidden pair need their quads back and those entering it need theirs emptied,
  // so the old and the new pair are both queued. The vertices are written later, when the new pair
  // is in place.
  for (int n : {hiddenA_, hiddenB_, a, b})
    if (n >= 0) nodeMoved(n);
  hiddenA_ = a;
  hiddenB_ = b;
}

// Node positions are shares of the stage, and the view zooms around the centre, so a new size
// affects both vertices and matrix. The titles do not depend on it and are kept.
void GraphCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() == oldGeometry.size()) return;
  emit layerSizeChanged();
  if (graph_ && (part_ == Whole || part_ == Pointer)) graph_->setStageSize(newGeometry.width(), newGeometry.height());
  fullRebuild_ = true;
  transformDirty_ = true;
  update();
}

// The title as drawn, after shortening; an index out of range gives an empty string.
QString GraphCanvas::drawnTitle(int node) const {
  return node >= 0 && node < static_cast<int>(drawn_.size()) ? drawn_[static_cast<size_t>(node)] : QString();
}

// Qt calls this on the GUI thread before the scene graph is synchronised, so images and glyph
// tables are ready when updatePaintNode() runs.
void GraphCanvas::updatePolish() {
  if (part_ == Pointer) return;
  if (needsSprites_) buildSprites();
  if (needsLabels_) buildLabels();
  // Last, because a rebuilt graph may have another current node without a hover signal to announce
  // it.
  hiddenChanged();
}

void GraphCanvas::buildSprites() {
  needsSprites_ = false;
  // Two markers side by side: a ring with a glowing dot, in the node colours.
  const qreal scale = 2 * pixelRatioOf(window()) * 2;
  // At a pixel ratio of 1 the scale is 4, so each unit of the marker box gets 4 pixels and a
  // zoomed marker stays sharp.
  const int side = int(std::ceil(kMarkerBox * scale));
  QImage img(side * 2, side, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < 2; ++k) {
    p.save();
    p.translate(side * k + side / 2.0, side / 2.0);
    p.scale(scale, scale);
    const QColor dot = k == 0 ? nodeBright_ : QColor(Qt::white);
    QRadialGradient glow(QPointF(0, 0), kMarkerBox / 2);
    QColor g0 = nodeBright_;
    g0.setAlphaF(0.45);
    QColor g1 = nodeBright_;
    g1.setAlphaF(0);
    glow.setColorAt(0, g0);
    glow.setColorAt(0.35, g0);
    glow.setColorAt(1, g1);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(0, 0), kMarkerBox / 2, kMarkerBox / 2);
    QColor ring = nodeColor_;
    ring.setAlphaF(k == 0 ? 0.75 : 1.0);
    p.setPen(QPen(ring, 1.2));
    p.setBrush(Qt::NoBrush);
    // The pen is 1.2 wide and half of it falls outside the path, so taking off 0.6 puts the ring's
    // outer edge exactly at kMarkerRadius.
    p.drawEllipse(QPointF(0, 0), kMarkerRadius - 0.6, kMarkerRadius - 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(QPointF(0, 0), 3.5, 3.5);
    p.restore();
  }
  p.end();
  sprites_ = img;
  spritesDirty_ = true;
  update();
}

void GraphCanvas::buildLabels() {
  needsLabels_ = false;
  cells_.clear();
  glyphs_.clear();
  glyphStart_.clear();
  drawn_.clear();
  const int n = graph_ ? graph_->nodeCount() : 0;
  QFont font(family_);
  font.setPixelSize(int(kLabelSize));
  font.setWeight(QFont::Medium);
  const QFontMetricsF fm(font);
  labelHeight_ = std::ceil(fm.height()) + 2;

  // Each distinct character once, then every title as quads of them.
  QHash<QString, int> cellOf;
  std::vector<QString> chars;
  std::vector<qreal> advances;
  std::vector<qreal> widths(static_cast<size_t>(n), 0);
  glyphStart_.reserve(static_cast<size_t>(n) + 1);
  drawn_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Node i owns the glyphs from glyphStart_[i] up to glyphStart_[i + 1]. The titles "ab" and "c
    // d" give 0, 2, 4, as the space adds no glyph; the closing entry after the loop gives the last
    // node its end.
    glyphStart_.push_back(static_cast<int>(glyphs_.size()));
    const QString title = fm.elidedText(graph_->title(i), Qt::ElideRight, kLabelMaxWidth);
    drawn_.push_back(title);
    qreal x = 0;
    for (qsizetype k = 0; k < title.size();) {
      // A surrogate pair is one character in two QChars and must not be split, or neither half
      // could be drawn.
      const qsizetype len = (title[k].isHighSurrogate() && k + 1 < title.size()) ? 2 : 1;
      const QString ch = title.mid(k, len);
      k += len;
      auto it = cellOf.constFind(ch);
      int cell;
      if (it == cellOf.constEnd()) {
        cell = static_cast<int>(chars.size());
        cellOf.insert(ch, cell);
        chars.push_back(ch);
        advances.push_back(fm.horizontalAdvance(ch));
      } else {
        cell = *it;
      }
      // A space needs no quad but still moves x on, so the characters after it keep their
      // distance.
      if (!ch.at(0).isSpace()) glyphs_.push_back({cell, float(x)});
      x += advances[static_cast<size_t>(cell)];
    }
    widths[static_cast<size_t>(i)] = x;
  }
  glyphStart_.push_back(static_cast<int>(glyphs_.size()));
  // These are the widths of the shortened titles, in unscaled units, so the graph works with what
  // is really drawn.
  if (graph_) graph_->setLabelWidths(widths);

  // Painted at twice the largest zoom, smaller when the characters would
  // not fit one texture.
  qreal scale = 2 * pixelRatioOf(window());
  // Dry run of the packing loop below: both must use the same cell width and wrap rule, or
  // characters would land outside the image. The scale falls by a quarter at a time while it is
  // above 1, for example 2, 1.5, 1.125, 0.84375.
  auto heightAt = [&](qreal s) {
    int x = 0, rows = 1;
    const int h = int(std::ceil(labelHeight_ * s));
    for (qreal a : advances) {
      const int w = int(std::ceil((a + 2) * s));
      if (x + w > kAtlasWidth) {
        ++rows;
        x = 0;
      }
      x += w;
    }
    return rows * h;
  };
  while (scale > 1 && heightAt(scale) > kAtlasMaxHeight) scale *= 0.75;
  const int cellH = int(std::ceil(labelHeight_ * scale));
  const int atlasH = std::max(1, heightAt(scale));
  QImage img(kAtlasWidth, atlasH, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont big = font;
  big.setPixelSize(std::max(1, int(std::round(kLabelSize * scale))));
  p.setFont(big);
  p.setPen(labelColor_);
  const QFontMetricsF bfm(big);
  int x = 0, y = 0;
  cells_.reserve(chars.size());
  for (size_t c = 0; c < chars.size(); ++c) {
    // Two extra units leave one on each side of the character, so neighbours do not bleed into
    // each other when the texture is filtered.
    const int w = int(std::ceil((advances[c] + 2) * scale));
    if (x + w > kAtlasWidth) {
      x = 0;
      y += cellH;
    }
    // Drawn one unit in from the cell's left edge, which writeLabels() takes back with its - 1.
    // Vertically the text line is centred in the cell, and drawText() wants the baseline, hence
    // the ascent.
    p.drawText(QPointF(x + scale, y + (cellH - bfm.height()) / 2 + bfm.ascent()), chars[c]);
    // The texture rectangle is a fraction of the image, so a cell starting at pixel 512 of 2048
    // has left 0.25. The size is divided by the scale again, giving plane units whatever scale was
    // chosen.
    cells_.push_back(
        {QRectF(double(x) / kAtlasWidth, double(y) / atlasH, double(w) / kAtlasWidth, double(cellH) / atlasH),
         QSizeF(w / scale, cellH / scale)});
    x += w;
  }
  p.end();
  atlas_ = img;
  atlasDirty_ = true;
  fullRebuild_ = true;
  update();
}

// Runs on the render thread with the GUI thread blocked in the threaded render loop, so members
// can be read here and textures created and deleted. Textures and matrix come first, then either a
// full rebuild or the queued nodes.
QSGNode* GraphCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  auto* plane = static_cast<PlaneNode*>(old);
  // The moving part keeps its textures while nothing is dragged: it then
  // draws nothing, and the next drag starts without an upload.
  const bool ready = graph_ && graph_->ready() && graph_->nodeCount() > 0 && !needsLabels_ && part_ != Pointer;
  // While needsLabels_ is set, glyphStart_ may not match the node count, so nothing may be drawn.
  // All flags are raised because the next plane starts with no textures, vertices or matrix.
  if (!ready) {
    delete plane;
    fullRebuild_ = atlasDirty_ = spritesDirty_ = transformDirty_ = true;
    return nullptr;
  }
  if (!plane) {
    plane = new PlaneNode;
    plane->links = new QSGGeometryNode;
    auto* lg = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
    lg->setDrawingMode(QSGGeometry::DrawLines);
    lg->setLineWidth(1);
    lg->setVertexDataPattern(QSGGeometry::DynamicPattern);
    plane->links->setGeometry(lg);
    plane->links->setFlag(QSGNode::OwnsGeometry);
    plane->links->setMaterial(new QSGFlatColorMaterial);
    plane->links->setFlag(QSGNode::OwnsMaterial);
    plane->markers = texturedNode();
    plane->labels = texturedNode();
    // Children are drawn in this order, so links lie under the markers and titles on top.
    plane->appendChildNode(plane->links);
    plane->appendChildNode(plane->markers);
    plane->appendChildNode(plane->labels);
    fullRebuild_ = atlasDirty_ = spritesDirty_ = transformDirty_ = true;
  }
  auto* linkMaterial = static_cast<QSGFlatColorMaterial*>(plane->links->material());
  if (linkMaterial->color() != linkColor_) {
    linkMaterial->setColor(linkColor_);
    plane->links->markDirty(QSGNode::DirtyMaterial);
  }
  if (spritesDirty_ && !sprites_.isNull()) {
    // The material gets the new texture in the same pass, so it is never rendered with the deleted
    // one. The QImage is kept and can be uploaded again without repainting.
    delete plane->sprites;
    plane->sprites = window()->createTextureFromImage(sprites_, QQuickWindow::TextureHasMipmaps);
    static_cast<QSGTextureMaterial*>(plane->markers->material())->setTexture(plane->sprites);
    plane->markers->markDirty(QSGNode::DirtyMaterial);
    spritesDirty_ = false;
  }
  if (atlasDirty_ && !atlas_.isNull()) {
    delete plane->atlas;
    plane->atlas = window()->createTextureFromImage(atlas_, QQuickWindow::TextureHasMipmaps);
    static_cast<QSGTextureMaterial*>(plane->labels->material())->setTexture(plane->atlas);
    plane->labels->markDirty(QSGNode::DirtyMaterial);
    atlasDirty_ = false;
  }
  // Scales around the item's centre and then pans. With a width of 800, zoom 2 and no pan, x = 500
  // becomes (500 - 400) * 2 + 400 = 600. Without appliesView_ the matrix stays the identity.
  if (transformDirty_) {
    QMatrix4x4 m;
    if (appliesView_) {
      const QPointF c(width() / 2, height() / 2);
      m.translate(float(c.x() + graph_->pan().x()), float(c.y() + graph_->pan().y()));
      m.scale(float(graph_->zoom()));
      m.translate(float(-c.x()), float(-c.y()));
    }
    if (plane->matrix() != m) plane->setMatrix(m);
    transformDirty_ = false;
  }

  const int n = graph_->nodeCount();
  const auto& links = graph_->graph().links;
  // Still and moving parts may differ in size from the stage, so they take the graph's stage size;
  // together with the inset this keeps their nodes aligned.
  const QSizeF stage = part_ == Whole ? size() : graph_->stageSize();
  const qreal w = stage.width(), h = stage.height();
  // Graph positions are percentages of the stage: x = 25 on a stage 800 wide gives 200, plus the
  // inset.
  auto at = [&](int node) {
    const QPointF p = graph_->position(node);
    return inset_ + QPointF(p.x() / 100 * w, p.y() / 100 * h);
  };
  auto writeLink = [&](QSGGeometry::Point2D* v, size_t l) {
    const GraphLink& link = links[l];
    // A self-link draws nothing; the still and the moving part each draw
    // their own links.
    const bool mine = part_ == Moving ? (link.source == moving_ || link.target == moving_)
                                      : part_ != Still || (link.source != moving_ && link.target != moving_);
    if (link.source == link.target || !mine) {
      v[0].set(0, 0);
      v[1].set(0, 0);
      return;
    }
    const QPointF a = at(link.source), b = at(link.target);
    v[0].set(float(a.x()), float(a.y()));
    v[1].set(float(b.x()), float(b.y()));
  };
  // The left half of the marker image, which holds the marker painted at k == 0.
  const QRectF spriteUv(0, 0, 0.5, 1);
  auto writeMarker = [&](QSGGeometry::TexturedPoint2D* v, int node) {
    if (hidden(node)) return emptyQuad(v);
    const QPointF p = at(node);
    quad(v, QRectF(p.x() - kMarkerBox / 2, p.y() - kMarkerBox / 2, kMarkerBox, kMarkerBox), spriteUv);
  };
  auto writeLabels = [&](QSGGeometry::TexturedPoint2D* v, int node) {
    const int from = glyphStart_[static_cast<size_t>(node)], to = glyphStart_[static_cast<size_t>(node) + 1];
    const QPointF p = at(node);
    const bool hide = hidden(node);
    for (int g = from; g < to; ++g) {
      // Offsets count from the node's own first glyph, so v must already point at that node's
      // slots.
      QSGGeometry::TexturedPoint2D* q = v + (g - from) * 6;
      if (hide) {
        emptyQuad(q);
        continue;
      }
      const Glyph& glyph = glyphs_[static_cast<size_t>(g)];
      const Cell& cell = cells_[static_cast<size_t>(glyph.cell)];
      quad(q,
           QRectF(p.x() + kMarkerRadius + kLabelGap + glyph.x - 1, p.y() - cell.size.height() / 2, cell.size.width(),
                  cell.size.height()),
           cell.uv);
    }
  };

  // Allocation happens only here. In the whole and still parts every node and link gets a slot,
  // even when blank, so a slot follows from the index alone and the branch below can rewrite
  // single nodes.
  if (fullRebuild_) {
    fullRebuild_ = false;
    movedNodes_.clear();
    // What this part draws: every node and link, or (moving part) the
    // dragged node and its links only.
    std::vector<size_t> linkSel;
    std::vector<int> nodeSel;
    if (part_ == Moving) {
      for (size_t l = 0; l < links.size(); ++l)
        if (links[l].source == moving_ || links[l].target == moving_) linkSel.push_back(l);
      if (moving_ >= 0 && moving_ < n) nodeSel.push_back(moving_);
    } else {
      linkSel.resize(links.size());
      std::iota(linkSel.begin(), linkSel.end(), size_t(0));
      nodeSel.resize(static_cast<size_t>(n));
      std::iota(nodeSel.begin(), nodeSel.end(), 0);
      linksOf_.assign(static_cast<size_t>(n), {});
      for (size_t l = 0; l < links.size(); ++l) {
        // Lists the links at each node, so that moving one rewrites only its own lines. A
        // self-link is entered once. Both ends index the table unchecked and must be valid node
        // indexes.
        linksOf_[static_cast<size_t>(links[l].source)].push_back(static_cast<int>(l));
        if (links[l].target != links[l].source)
          linksOf_[static_cast<size_t>(links[l].target)].push_back(static_cast<int>(l));
      }
    }
    QSGGeometry* lg = plane->links->geometry();
    lg->allocate(static_cast<int>(linkSel.size() * 2));
    auto* lv = lg->vertexDataAsPoint2D();
    for (size_t k = 0; k < linkSel.size(); ++k) writeLink(lv + k * 2, linkSel[k]);
    QSGGeometry* mg = plane->markers->geometry();
    mg->allocate(static_cast<int>(nodeSel.size() * 6));
    auto* mv = mg->vertexDataAsTexturedPoint2D();
    int glyphCount = 0;
    for (size_t k = 0; k < nodeSel.size(); ++k) {
      writeMarker(mv + k * 6, nodeSel[k]);
      glyphCount += glyphStart_[static_cast<size_t>(nodeSel[k]) + 1] - glyphStart_[static_cast<size_t>(nodeSel[k])];
    }
    QSGGeometry* tg = plane->labels->geometry();
    tg->allocate(glyphCount * 6);
    auto* tv = tg->vertexDataAsTexturedPoint2D();
    for (int node : nodeSel) {
      writeLabels(tv, node);
      tv += (glyphStart_[static_cast<size_t>(node) + 1] - glyphStart_[static_cast<size_t>(node)]) * 6;
    }
    plane->links->markDirty(QSGNode::DirtyGeometry);
    plane->markers->markDirty(QSGNode::DirtyGeometry);
    plane->labels->markDirty(QSGNode::DirtyGeometry);
  } else if (!movedNodes_.empty()) {
    auto* lv = plane->links->geometry()->vertexDataAsPoint2D();
    auto* mv = plane->markers->geometry()->vertexDataAsTexturedPoint2D();
    auto* tv = plane->labels->geometry()->vertexDataAsTexturedPoint2D();
    bool linksMoved = false;
    // Reached by the whole and still parts, never by the moving one, which always rebuilds in
    // full. Node 3 has its marker at vertex 18, and link 3 its line at vertex 6.
    for (int node : movedNodes_) {
      if (node < 0 || node >= n) continue;
      writeMarker(mv + node * 6, node);
      writeLabels(tv + glyphStart_[static_cast<size_t>(node)] * 6, node);
      for (int l : linksOf_[static_cast<size_t>(node)]) {
        writeLink(lv + static_cast<size_t>(l) * 2, static_cast<size_t>(l));
        linksMoved = true;
      }
    }
    movedNodes_.clear();
    if (linksMoved) plane->links->markDirty(QSGNode::DirtyGeometry);
    plane->markers->markDirty(QSGNode::DirtyGeometry);
    plane->labels->markDirty(QSGNode::DirtyGeometry);
  }
  return plane;
}

// The painted images and glyph tables remain, so only uploads, vertices and matrix are repeated.
void GraphCanvas::releaseResources() { fullRebuild_ = atlasDirty_ = spritesDirty_ = transformDirty_ = true; }

// ---------------------------------------------------------------- pointer

void GraphCanvas::mousePressEvent(QMouseEvent* e) {
  if (!graph_) return QQuickItem::mousePressEvent(e);
  // The graph decides whether the press takes a node or pans the view; the cursor is set
  // afterwards from its answer.
  graph_->press(e->position().x(), e->position().y());
  setCursor(graph_->dragging() ? Qt::PointingHandCursor : Qt::ClosedHandCursor);
  e->accept();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (graph_) graph_->move(e->position().x(), e->position().y());
  e->accept();
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (graph_) graph_->release();
  unsetCursor();
  e->accept();
}

void GraphCanvas::mouseUngrabEvent() {
  // The grab can be taken away in mid-gesture, with no release to follow, so the gesture is
  // cancelled. The check leaves an idle graph alone.
  if (graph_ && (graph_->dragging() || graph_->panning())) graph_->cancel();
  unsetCursor();
}

void GraphCanvas::hoverMoveEvent(QHoverEvent* e) {
  // During a drag or a pan the hovered node stays as it is, and so does the cursor set by the
  // press.
  if (!graph_ || graph_->dragging() || graph_->panning()) return;
  const int node = graph_->nodeAt(e->position().x(), e->position().y());
  graph_->setHovered(node);
  if (node >= 0)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

void GraphCanvas::hoverLeaveEvent(QHoverEvent*) {
  // A drag may leave the item, and its hovered node is kept meanwhile.
  if (graph_ && !graph_->dragging()) graph_->setHovered(-1);
  unsetCursor();
}

// One usual wheel notch away from the user reports 120, which reaches the graph as -120.
void GraphCanvas::wheelEvent(QWheelEvent* e) {
  // Turned away from the user is a negative delta in the page's terms.
  if (graph_) graph_->wheel(-e->angleDelta().y());
  e->accept();  // the page does not scroll
}

}  // namespace lunobe::knowledge
