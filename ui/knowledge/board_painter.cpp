#include "board_painter.h"

#include <QBuffer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QFont>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace lunobe::knowledge {
namespace {

// Geometry is clipped to this box (canvas units) before it reaches the
// painter: far outside the canvas nothing is seen, and coordinates such as
// 1e308 would overflow the rasteriser. The margin is wider than half the
// widest pen, so a cut never shows.
constexpr double kBoundLeft = -4000, kBoundTop = -4000;
constexpr double kBoundRight = kCanvasWidth + 4000, kBoundBottom = kCanvasHeight + 4000;

bool inBound(QPointF p) {
  return p.x() >= kBoundLeft && p.x() <= kBoundRight && p.y() >= kBoundTop && p.y() <= kBoundBottom;
}
bool boxInBound(const Box& b) {
  return b.left >= kBoundLeft && b.top >= kBoundTop && b.left + b.width <= kBoundRight &&
         b.top + b.height <= kBoundBottom;
}

// Liang–Barsky: the part of a segment inside the bound, if any.
bool clipSegment(QPointF& a, QPointF& b) {
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return false;
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-dx, a.x() - kBoundLeft) || !edge(dx, kBoundRight - a.x()) || !edge(-dy, a.y() - kBoundTop) ||
      !edge(dy, kBoundBottom - a.y()))
    return false;
  const QPointF a0 = a;
  a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
  b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
  return true;
}

// Appends the visible part of a polyline as subpaths.
void addClipped(QPainterPath& path, const QPointF* pts, size_t n, bool closed) {
  bool open = false;
  QPointF last;
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    QPointF a = pts[i], b = pts[(i + 1) % n];
    const bool whole = inBound(a) && inBound(b);
    if (!whole && !clipSegment(a, b)) {
      open = false;
      continue;
    }
    if (!open || a != last) path.moveTo(a);
    path.lineTo(b);
    last = b;
    open = whole || b == pts[(i + 1) % n];
  }
}

// Strokes with round caps and joins, the way a canvas does, straight into
// the painter's image: each element's coverage is the union of the capsules
// around its segments (kept in a mask, so overlapping segments of one stroke
// do not darken each other's edges), blended once. Qt's own antialiased wide
// lines cost microseconds per point (seconds for a large board); this costs
// the pixels near the line. Used when the painter draws into a premultiplied
// image with at most a scale and a shift; otherwise QPainter strokes.
class StrokeMask {
 public:
  bool begin(QPainter& p, double width) {
    img_ = dynamic_cast<QImage*>(p.device());
    if (!img_ || img_->format() != QImage::Format_ARGB32_Premultiplied || p.hasClipping() || p.opacity() != 1 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || !p.testRenderHint(QPainter::Antialiasing))
      return false;
    const QTransform t = p.transform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0) return false;
    scale_ = t.m11();
    dx_ = t.dx();
    dy_ = t.dy();
    r_ = width * scale_ / 2;
    full_ = std::min(1.0, 2 * r_);
    // A pixel centre farther than r + 0.5 from the line gets nothing.
    reach_ = r_ + 0.75;
    w_ = img_->width();
    h_ = img_->height();
    if (cover_.size() < size_t(w_) * size_t(h_)) cover_.assign(size_t(w_) * size_t(h_), 0);
    rowMin_.assign(size_t(h_), w_);
    rowMax_.assign(size_t(h_), -1);
    top_ = h_;
    bottom_ = -1;
    return true;
  }

  // One segment in canvas units.
  void segment(QPointF a, QPointF b) {
    a = QPointF(a.x() * scale_ + dx_, a.y() * scale_ + dy_);
    b = QPointF(b.x() * scale_ + dx_, b.y() * scale_ + dy_);
    if (!clipToDevice(a, b)) return;
    const double vx = b.x() - a.x(), vy = b.y() - a.y();
    const double len2 = vx * vx + vy * vy;
    const int y0 = std::max(0, int(std::floor(std::min(a.y(), b.y()) - reach_)));
    const int y1 = std::min(h_ - 1, int(std::floor(std::max(a.y(), b.y()) + reach_)));
    const double minX = std::min(a.x(), b.x()) - reach_, maxX = std::max(a.x(), b.x()) + reach_;
    const double len = std::sqrt(len2);
    const double invLen2 = len2 > 0 ? 1 / len2 : 0;
    // Pixels whose centre lies this near are fully covered, this far not at all.
    const double inner = std::max(0.0, r_ - 0.5), outer = r_ + 0.5;
    const double inner2 = r_ >= 0.5 ? inner * inner : -1, outer2 = outer * outer;
    // Locals: the mask's bytes may alias any member.
    const double full = full_, edge = r_ + 0.5, ax = a.x();
    for (int y = y0; y <= y1; ++y) {
      const double cy = y + 0.5;
      double lo = minX, hi = maxX;
      // The row meets the band around the segment's line in one interval.
      if (std::abs(vy) > 1e-9) {
        const double xl = a.x() + (cy - a.y()) * vx / vy;
        const double half = reach_ * len / std::abs(vy);
        lo = std::max(lo, xl - half);
        hi = std::min(hi, xl + half);
      }
      const int x0 = std::max(0, int(std::floor(lo))), x1 = std::min(w_ - 1, int(std::floor(hi)));
      if (x0 > x1) continue;
      uint8_t* row = cover_.data() + size_t(y) * size_t(w_);
      const double ey = cy - a.y();
      for (int x = x0; x <= x1; ++x) {
        if (row[x] == 255) continue;
        double px = x + 0.5 - ax, py = ey;
        const double t = std::clamp((px * vx + py * vy) * invLen2, 0.0, 1.0);
        px -= t * vx;
        py -= t * vy;
        const double d2 = px * px + py * py;
        if (d2 >= outer2) continue;
        const double c = d2 <= inner2 ? full : std::min(edge - std::sqrt(d2), full);
        const int v = int(c * 255 + 0.5);
        if (v > row[x]) row[x] = uint8_t(v);
      }
      rowMin_[size_t(y)] = std::min(rowMin_[size_t(y)], x0);
      rowMax_[size_t(y)] = std::max(rowMax_[size_t(y)], x1);
      top_ = std::min(top_, y);
      bottom_ = std::max(bottom_, y);
    }
  }

  // Blends the colour through the mask and clears the mask for the next element.
  void end(const QColor& color) {
    const QRgb src = qPremultiply(color.rgba());
    for (int y = top_; y <= bottom_; ++y) {
      const int x0 = rowMin_[size_t(y)], x1 = rowMax_[size_t(y)];
      if (x0 > x1) continue;
      uint8_t* cov = cover_.data() + size_t(y) * size_t(w_);
      QRgb* dst = reinterpret_cast<QRgb*>(img_->scanLine(y));
      for (int x = x0; x <= x1; ++x) {
        const uint c = cov[x];
        if (!c) continue;
        cov[x] = 0;
        const QRgb s = c == 255 ? src : byteMul(src, c);
        dst[x] = s + byteMul(dst[x], 255 - qAlpha(s));
      }
    }
  }

 private:
  static QRgb byteMul(QRgb x, uint a) {
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
  }
  bool clipToDevice(QPointF& a, QPointF& b) const {
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return false;
    const double l = -reach_ - 1, t = -reach_ - 1, r = w_ + reach_ + 1, btm = h_ + reach_ + 1;
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    auto edge = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double k = q / p;
      if (p < 0) {
        if (k > t1) return false;
        t0 = std::max(t0, k);
      } else {
        if (k < t0) return false;
        t1 = std::min(t1, k);
      }
      return true;
    };
    if (!edge(-dx, a.x() - l) || !edge(dx, r - a.x()) || !edge(-dy, a.y() - t) || !edge(dy, btm - a.y())) return false;
    const QPointF a0 = a;
    a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
    b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
    return true;
  }

  QImage* img_ = nullptr;
  double scale_ = 1, dx_ = 0, dy_ = 0, r_ = 0, full_ = 1, reach_ = 1;
  int w_ = 0, h_ = 0, top_ = 0, bottom_ = -1;
  std::vector<uint8_t> cover_;
  std::vector<int> rowMin_, rowMax_;
};

StrokeMask& strokeMask() {
  thread_local StrokeMask mask;
  return mask;
}

// Douglas–Peucker: the points of a polyline that matter at this tolerance,
// ends kept. A stroke sampled every pixel is mostly straight between its
// turns; dropping points that lie within a twentieth of a pixel of the kept
// line changes no pixel by more than a few levels of coverage.
const std::vector<QPointF>& simplified(const QPointF* pts, size_t n, double tolerance) {
  thread_local std::vector<QPointF> out;
  thread_local std::vector<char> keep;
  thread_local std::vector<std::pair<size_t, size_t>> stack;
  keep.assign(n, 0);
  keep[0] = keep[n - 1] = 1;
  stack.clear();
  stack.emplace_back(0, n - 1);
  const double tol2 = tolerance * tolerance;
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    if (b <= a + 1) continue;
    const QPointF pa = pts[a], d = pts[b] - pa;
    const double l2 = QPointF::dotProduct(d, d);
    double worst = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      const QPointF r = pts[i] - pa;
      double e2;
      if (l2 > 0) {
        const double t = std::clamp(QPointF::dotProduct(r, d) / l2, 0.0, 1.0);
        const QPointF off = r - t * d;
        e2 = QPointF::dotProduct(off, off);
      } else {
        e2 = QPointF::dotProduct(r, r);
      }
      if (e2 > worst) {
        worst = e2;
        at = i;
      }
    }
    if (worst > tol2) {
      keep[at] = 1;
      stack.emplace_back(a, at);
      stack.emplace_back(at, b);
    }
  }
  out.clear();
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(pts[i]);
  return out;
}

// Strokes a polyline (closed: back to its first point) in the element's pen.
void strokeLines(QPainter& p, const QPointF* pts, size_t n, bool closed, const QColor& color, double width) {
  StrokeMask& m = strokeMask();
  if (m.begin(p, width)) {
    if (n == 1) m.segment(pts[0], pts[0]);
    if (n > 8 && !closed) {
      // In runs of at most 256 points, so the work stays linear in the points.
      const double tolerance = 0.05 / p.transform().m11();
      for (size_t from = 0; from + 1 < n; from += 255) {
        const std::vector<QPointF>& kept = simplified(pts + from, std::min<size_t>(256, n - from), tolerance);
        for (size_t i = 0; i + 1 < kept.size(); ++i) m.segment(kept[i], kept[i + 1]);
      }
      m.end(color);
      return;
    }
    for (size_t i = 0; i + 1 < n; ++i) m.segment(pts[i], pts[i + 1]);
    if (closed && n > 2) m.segment(pts[n - 1], pts[0]);
    m.end(color);
    return;
  }
  QPainterPath path;
  addClipped(path, pts, n, closed);
  p.drawPath(path);
}

// The outline of an ellipse as a closed polyline fine enough for its size.
std::vector<QPointF> ellipsePoints(QPointF c, double rx, double ry, double scale) {
  // Chords short enough to stay within a twentieth of a pixel of the curve.
  const double r = std::max(rx, ry) * scale;
  const int n = std::clamp(int(std::ceil(2 * std::numbers::pi * std::sqrt(r / 0.4))), 12, 4096);
  std::vector<QPointF> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    pts[size_t(i)] = QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
  }
  return pts;
}

const QFont& textFont() {
  static const QFont font = [] {
    QFont f;
    f.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("sans-serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(24);
    f.setWeight(QFont::Medium);
    return f;
  }();
  return font;
}

}  // namespace

void paintElement(QPainter& p, const BoardElement& e) {
  if (!e.placed) return;
  QPen pen(e.color, e.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (e.kind) {
    case ElementKind::Path:
      // A path of one point draws nothing visible.
      if (e.points.size() >= 2) strokeLines(p, e.points.data(), e.points.size(), false, e.color, e.strokeWidth);
      break;
    case ElementKind::Rect: {
      if (e.width == 0 && e.height == 0) break;
      const QPointF c[4] = {{e.x, e.y}, {e.x + e.width, e.y}, {e.x + e.width, e.y + e.height}, {e.x, e.y + e.height}};
      strokeLines(p, c, 4, true, e.color, e.strokeWidth);
      break;
    }
    case ElementKind::Ellipse:
      // An ellipse reaching far outside the canvas is not drawn: its visible
      // part would be a nearly straight line that no user drew.
      if ((e.width != 0 || e.height != 0) && boxInBound(e.box)) {
        const auto pts = ellipsePoints(QPointF(e.x + e.width / 2, e.y + e.height / 2), std::abs(e.width) / 2,
                                       std::abs(e.height) / 2, p.transform().m11());
        strokeLines(p, pts.data(), pts.size(), true, e.color, e.strokeWidth);
      }
      break;
    case ElementKind::Arrow: {
      const QPointF start(e.x, e.y), end(e.x + e.width, e.y + e.height);
      const double a = std::atan2(e.height, e.width);
      constexpr double head = 16, spread = std::numbers::pi / 6;
      const QPointF h1 = end - head * QPointF(std::cos(a - spread), std::sin(a - spread));
      const QPointF h2 = end - head * QPointF(std::cos(a + spread), std::sin(a + spread));
      // One stroke of three lines: the shaft, then both heads from its end.
      const QPointF lines[5] = {h1, end, h2, end, start};
      strokeLines(p, lines, 5, false, e.color, e.strokeWidth);
      break;
    }
    case ElementKind::Text:
      if (!e.text.isEmpty() && inBound(QPointF(e.x, e.y))) {
        p.setFont(textFont());
        p.drawText(QPointF(e.x, e.y), e.text);
      }
      break;
    case ElementKind::Foreign:
      break;
  }
}

void paintSelectionMark(QPainter& p, const Box& box) {
  const Box m = selectionMarkBox(box);
  QPen pen(QColor(kSelectionColor), 1.5, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
  // Qt counts dashes in pen widths.
  pen.setDashPattern({7 / 1.5, 6 / 1.5});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QPointF c[4] = {
      {m.left, m.top}, {m.left + m.width, m.top}, {m.left + m.width, m.top + m.height}, {m.left, m.top + m.height}};
  QPainterPath path;
  if (boxInBound(m)) {
    path.moveTo(c[0]);
    for (int i = 1; i < 4; ++i) path.lineTo(c[i]);
    path.closeSubpath();
  } else {
    addClipped(path, c, 4, true);
  }
  p.drawPath(path);
}

void paintElements(QPainter& p, const ElementList& elements, std::string_view selectedId, const BoardElement* drawing) {
  for (const ElementPtr& e : elements) {
    paintElement(p, *e);
    if (!selectedId.empty() && e->placed && e->id == selectedId) paintSelectionMark(p, e->box);
  }
  if (drawing) paintElement(p, *drawing);
}

namespace {
QImage blankCanvas(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}
void prepare(QPainter& p) { p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing); }

// The rows of the canvas an element's ink may reach (canvas units): its box
// and half its pen, the heads of an arrow, the glyphs above and below a
// text's baseline.
std::pair<double, double> inkRows(const BoardElement& e) {
  if (e.kind == ElementKind::Text) return {e.y - 48, e.y + 24};
  const double m = e.strokeWidth / 2 + 2 + (e.kind == ElementKind::Arrow ? 17 : 0);
  return {e.box.top - m, e.box.top + e.box.height + m};
}

// Paints elements [from, to) into the rows [top, top + height) of the image.
void paintBand(uchar* bits, qsizetype bytesPerLine, int width, int top, int height, double scale,
               const ElementList& elements, size_t from, size_t to, std::string_view selectedId,
               const BoardElement* drawing) {
  QImage band(bits + top * bytesPerLine, width, height, bytesPerLine, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&band);
  prepare(p);
  p.translate(0, -top);
  p.scale(scale, scale);
  const double lo = top / scale, hi = (top + height) / scale;
  auto reaches = [&](std::pair<double, double> rows) { return rows.second >= lo && rows.first <= hi; };
  for (size_t i = from; i < to; ++i) {
    const BoardElement& e = *elements[i];
    if (!e.placed) continue;
    if (reaches(inkRows(e))) paintElement(p, e);
    if (!selectedId.empty() && e.id == selectedId) {
      const Box m = selectionMarkBox(e.box);
      if (reaches({m.top - 2, m.top + m.height + 2})) paintSelectionMark(p, e.box);
    }
  }
  if (drawing && drawing->placed && reaches(inkRows(*drawing))) paintElement(p, *drawing);
}

// The canvas painted in horizontal bands on the pool's threads (and this
// one): every pixel is painted exactly as one painter would, a band at a time.
void paintCanvas(QImage& img, const ElementList& elements, size_t from, size_t to, std::string_view selectedId,
                 const BoardElement* drawing, double scale = 1) {
  uchar* bits = img.bits();  // detached here, once
  const qsizetype bpl = img.bytesPerLine();
  const int w = img.width(), h = img.height();
  const int bands = to - from < 64 ? 1 : std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, 12);
  if (bands == 1) {
    paintBand(bits, bpl, w, 0, h, scale, elements, from, to, selectedId, drawing);
    return;
  }
  std::vector<int> index(static_cast<size_t>(bands));
  std::iota(index.begin(), index.end(), 0);
  QtConcurrent::blockingMap(index, [&](int b) {
    const int top = h * b / bands, bottom = h * (b + 1) / bands;
    paintBand(bits, bpl, w, top, bottom - top, scale, elements, from, to, selectedId, drawing);
  });
}
}  // namespace

QImage paintBoard(const ElementList& elements, std::string_view selectedId, const BoardElement* drawing) {
  QImage img = blankCanvas(kCanvasWidth, kCanvasHeight);
  paintCanvas(img, elements, 0, elements.size(), selectedId, drawing);
  return img;
}

QImage paintThumbnail(const ElementList& elements) {
  QImage img = blankCanvas(kCanvasWidth / 10, kCanvasHeight / 10);
  paintCanvas(img, elements, 0, elements.size(), {}, nullptr, 120.0 / kCanvasWidth);
  return img;
}

QByteArray encodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void BoardRenderer::reset() {
  elements_.clear();
  selected_.clear();
  board_ = QImage();
  boardValid_ = false;
  below_ = above_ = QImage();
  layer_ = -1;
  frame_ = QImage();
}

void BoardRenderer::paintRange(QImage& into, size_t from, size_t to, bool clear) {
  if (clear || into.isNull()) into = blankCanvas(kCanvasWidth, kCanvasHeight);
  paintCanvas(into, elements_, from, to, selected_, nullptr);
}

bool BoardRenderer::sameExcept(const ElementList& elements, size_t& changed) const {
  if (elements.size() != elements_.size()) return false;
  size_t found = elements.size();
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i] != elements_[i]) {
      if (found != elements.size()) return false;
      found = i;
    }
  if (found == elements.size()) return false;
  changed = found;
  return true;
}

const QImage& BoardRenderer::render(const ElementList& elements, std::string_view selectedId,
                                    const BoardElement* drawing) {
  const bool sameSelection = selectedId == selected_;
  size_t changed = 0;
  bool layered = false, reuse = false;
  if (boardValid_ && sameSelection && elements == elements_) {
    reuse = true;
    last_ = Path::Board;
  } else if (boardValid_ && sameSelection && sameExcept(elements, changed)) {
    layered = true;
  } else if (boardValid_ && !sameSelection && elements == elements_ && !selectedId.empty()) {
    // A press selects the element a move drag will change next: its layers
    // are made now, once.
    const int at = indexOfId(elements, selectedId);
    if (at >= 0) {
      changed = static_cast<size_t>(at);
      selected_ = std::string(selectedId);
      layer_ = -1;
      layered = true;
    }
  }
  if (layered) {
    elements_ = elements;
    if (layer_ != static_cast<long>(changed)) {
      paintRange(below_, 0, changed, true);
      paintRange(above_, changed + 1, elements_.size(), true);
      layer_ = static_cast<long>(changed);
    }
    board_ = below_;
    {
      QPainter p(&board_);
      prepare(p);
      const BoardElement& e = *elements_[changed];
      paintElement(p, e);
      if (!selected_.empty() && e.placed && e.id == selected_) paintSelectionMark(p, e.box);
      if (changed + 1 < elements_.size()) p.drawImage(0, 0, above_);
    }
    last_ = Path::Layered;
  } else if (!reuse) {
    elements_ = elements;
    selected_ = std::string(selectedId);
    paintRange(board_, 0, elements_.size(), true);
    boardValid_ = true;
    layer_ = -1;
    below_ = above_ = QImage();
    last_ = Path::Full;
  }
  if (!drawing) return board_;
  frame_ = board_;
  QPainter p(&frame_);
  prepare(p);
  paintElement(p, *drawing);
  return frame_;
}

}  // namespace lunobe::knowledge
