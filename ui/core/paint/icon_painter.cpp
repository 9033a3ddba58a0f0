/*
 * Turns SVG path data into QPainterPaths and paints them as an icon in one colour. svgPath() pulls
 * commands, numbers and flags from a PathReader and keeps the current point, subpath start and
 * last control point itself; arcs go through arcTo(). The name and path setters parse once and
 * store the result, so paint() only scales and draws. A setter that changes something emits
 * changed(), which the constructor ties to repaint().
 */
#include "icon_painter.h"

#include <QPainter>
#include <QPen>
#include <QtMath>

#include <cmath>
#include <optional>

#include "icons.h"

namespace lunobe {
namespace {

// Reads tokens from left to right over a view it does not own, so the text must outlive the
// reader. A failed read returns nullopt, and svgPath() stops there.
class PathReader {
 public:
  explicit PathReader(QStringView d) : d_(d) {}

  void skipSeparators() {
    while (i_ < d_.size() && (d_[i_].isSpace() || d_[i_] == u',')) ++i_;
  }
  bool atEnd() {
    skipSeparators();
    return i_ >= d_.size();
  }
  bool atCommand() {
    skipSeparators();
    return i_ < d_.size() && d_[i_].isLetter() && d_[i_] != u'e' && d_[i_] != u'E';
  }
  // Has no bounds check: call it only right after atCommand() returned true, which also skipped
  // the separators.
  QChar command() { return d_[i_++]; }

  // "-2.5", ".8", "1e-3"; a second point starts the next number ("0.5.5").
  std::optional<qreal> number() {
    skipSeparators();
    const qsizetype start = i_;
    if (i_ < d_.size() && (d_[i_] == u'-' || d_[i_] == u'+')) ++i_;
    bool digits = false, point = false;
    while (i_ < d_.size()) {
      const QChar c = d_[i_];
      if (c.isDigit()) {
        digits = true;
      } else if (c == u'.' && !point) {
        point = true;
      } else {
        break;
      }
      ++i_;
    }
    if (!digits) {
      i_ = start;
      return std::nullopt;
    }
    // The exponent counts only when a digit follows: "1e-3" is read whole, "2e" gives 2 and leaves
    // the "e" unread.
    if (i_ < d_.size() && (d_[i_] == u'e' || d_[i_] == u'E')) {
      qsizetype j = i_ + 1;
      if (j < d_.size() && (d_[j] == u'-' || d_[j] == u'+')) ++j;
      if (j < d_.size() && d_[j].isDigit()) {
        while (j < d_.size() && d_[j].isDigit()) ++j;
        i_ = j;
      }
    }
    bool ok = false;
    const qreal v = d_.sliced(start, i_ - start).toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
  }
  // Arc flags are single digits and may touch what follows ("0 01 2 2").
  std::optional<bool> flag() {
    skipSeparators();
    if (i_ < d_.size() && (d_[i_] == u'0' || d_[i_] == u'1')) return d_[i_++] == u'1';
    return std::nullopt;
  }

 private:
  QStringView d_;
  qsizetype i_ = 0;
};

// The SVG endpoint arc as a QPainterPath arc through its centre.
void arcTo(QPainterPath& path, QPointF from, qreal rx, qreal ry, bool large, bool sweep, QPointF to) {
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (from == to) return;
  // A flat ellipse becomes a line, which also keeps the divisions by rx and ry below from dividing
  // by zero.
  if (rx == 0 || ry == 0) {
    path.lineTo(to);
    return;
  }
  const qreal x1p = (from.x() - to.x()) / 2, y1p = (from.y() - to.y()) / 2;
  // Radii too small for the chord grow until they fit.
  const qreal lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  // From (0,0) to (10,0) with radii 2, x1p is -5 and lambda 25/4 = 6.25, so both radii grow 2.5
  // times to 5 and the centre falls on the midpoint (5,0).
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const qreal num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const qreal den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // Rounding can push num just below zero after the radii grew; the max keeps sqrt() from
  // returning NaN.
  qreal k = den > 0 ? std::sqrt(std::max<qreal>(0, num / den)) : 0;
  // Two ellipses of these radii can pass through both ends; the sign of k picks the centre that
  // suits the flags.
  if (large == sweep) k = -k;
  const qreal cxp = k * rx * y1p / ry, cyp = -k * ry * x1p / rx;
  const qreal cx = cxp + (from.x() + to.x()) / 2, cy = cyp + (from.y() + to.y()) / 2;
  auto angle = [](qreal ux, qreal uy) { return qRadiansToDegrees(std::atan2(uy, ux)); };
  const qreal a1 = angle((x1p - cxp) / rx, (y1p - cyp) / ry);
  qreal delta = angle((-x1p - cxp) / rx, (-y1p - cyp) / ry) - a1;
  // Both angles lie within 180 degrees of zero, so their difference can run the wrong way round:
  // 170 to -170 gives -340, and a sweep adds 360 for the 20 degrees wanted.
  if (sweep && delta < 0) delta += 360;
  if (!sweep && delta > 0) delta -= 360;
  // QPainterPath's angles run counter-clockwise with y up; SVG's y runs down.
  path.arcTo(QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry), -a1, -delta);
}

}  // namespace

QPainterPath svgPath(QStringView data) {
  QPainterPath path;
  PathReader r(data);
  QPointF current, start, lastControl;
  QChar previous;
  QChar cmd;
  while (!r.atEnd()) {
    if (r.atCommand()) {
      cmd = r.command();
    } else if (cmd.isNull() || cmd == u'z' || cmd == u'Z') {
      break;  // numbers without a command
    }
    const bool rel = cmd.isLower();
    // Taken once per command, so a relative curve's controls and end all count from the point
    // where the curve began.
    const QPointF base = rel ? current : QPointF();
    auto point = [&]() -> std::optional<QPointF> {
      auto x = r.number();
      if (!x) return std::nullopt;
      auto y = r.number();
      if (!y) return std::nullopt;
      return QPointF(*x, *y) + base;
    };
    const QChar c = cmd.toUpper();
    if (c == u'Z') {
      path.closeSubpath();
      current = start;
    } else if (c == u'M' || c == u'L') {
      auto p = point();
      if (!p) break;
      if (c == u'M') {
        path.moveTo(*p);
        start = *p;
        cmd = rel ? u'l' : u'L';  // further pairs are lines
      } else {
        path.lineTo(*p);
      }
      current = *p;
    } else if (c == u'H' || c == u'V') {
      auto v = r.number();
      if (!v) break;
      if (c == u'H')
        current.setX(*v + (rel ? current.x() : 0));
      else
        current.setY(*v + (rel ? current.y() : 0));
      path.lineTo(current);
    } else if (c == u'C' || c == u'S') {
      std::optional<QPointF> c1;
      if (c == u'C') {
        c1 = point();
      } else {
        const bool follows = previous.toUpper() == u'C' || previous.toUpper() == u'S';
        // Mirrors the last control point: current (10,10) and lastControl (8,6) give (12,14).
        // After a command of another kind lastControl is stale, so the current point serves.
        c1 = follows ? 2 * current - lastControl : current;
      }
      auto c2 = point();
      auto p = point();
      if (!c1 || !c2 || !p) break;
      path.cubicTo(*c1, *c2, *p);
      lastControl = *c2;
      current = *p;
    } else if (c == u'Q' || c == u'T') {
      std::optional<QPointF> c1;
      if (c == u'Q') {
        c1 = point();
      } else {
        const bool follows = previous.toUpper() == u'Q' || previous.toUpper() == u'T';
        c1 = follows ? 2 * current - lastControl : current;
      }
      auto p = point();
      if (!c1 || !p) break;
      path.quadTo(*c1, *p);
      lastControl = *c1;
      current = *p;
    } else if (c == u'A') {
      auto rx = r.number();
      auto ry = r.number();
      auto rotation = r.number();
      // number() would take "01" as one number, so flags have their own reader. The rotation is
      // read only to keep the position right.
      auto large = r.flag();
      auto sweep = r.flag();
      auto p = point();
      if (!rx || !ry || !rotation || !large || !sweep || !p) break;
      arcTo(path, current, *rx, *ry, *large, *sweep, *p);
      current = *p;
    } else {
      break;
    }
    previous = cmd;
  }
  return path;
}

IconPainter::IconPainter(QQuickItem* parent) : GuiPaintedItem(parent) {
  connect(this, &IconPainter::changed, this, [this] { repaint(); });
}

void IconPainter::setName(const QString& n) {
  if (n == name_) return;
  name_ = n;
  // An unknown name clears both paths, so nothing is drawn.
  const IconFigure* f = iconFigure(n);
  strokes_ = f ? svgPath(QString::fromLatin1(f->strokes)) : QPainterPath();
  fill_ = f ? svgPath(QString::fromLatin1(f->fill)) : QPainterPath();
  emit changed();
}

void IconPainter::setPath(const QString& p) {
  if (p == path_) return;
  path_ = p;
  strokes_ = svgPath(p);
  fill_ = QPainterPath();
  emit changed();
}

void IconPainter::setStrokeWidth(qreal w) {
  if (w == strokeWidth_) return;
  strokeWidth_ = w;
  emit changed();
}

void IconPainter::setCanvas(const QSizeF& s) {
  // paint() divides by both sides, so a size with a zero or negative side is dropped and the old
  // canvas stays.
  if (s == canvas_ || s.isEmpty()) return;
  canvas_ = s;
  emit changed();
}

void IconPainter::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  emit changed();
}

QString IconPainter::imageKey() const {
  // A named figure is known by its name, own path data by itself.
  return name_ + QLatin1Char('|') + path_ + QLatin1Char('|') + QString::number(color_.rgba(), 16) +
         QLatin1Char('|') + QString::number(strokeWidth_) + QLatin1Char('|') + QString::number(canvas_.width()) +
         QLatin1Char('x') + QString::number(canvas_.height());
}

void IconPainter::paint(QPainter* painter) {
  if (strokes_.isEmpty() && fill_.isEmpty()) return;
  painter->setRenderHint(QPainter::Antialiasing);
  // Drawing happens in canvas units and the pen scales along: at 12 px on a 24-unit canvas, a
  // width of 1.7 becomes 0.85 px.
  painter->scale(width() / canvas_.width(), height() / canvas_.height());
  if (!fill_.isEmpty()) painter->fillPath(fill_, color_);
  QPen pen(color_, strokeWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter->strokePath(strokes_, pen);
}

}  // namespace lunobe
