#pragma once
// The focus ring as one painted item: a thin track circle and, over it, a
// soft glowing arc for the share still ahead. Painted in software into one
// texture, instead of two multisampled layers and a blur pass that each cost
// an offscreen pass and their own shaders on the first frame.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace lunobe::tasks {

class FocusRing : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // Share of the circle the arc covers, clockwise from the top (clamped to 0..1).
  Q_PROPERTY(qreal share READ share WRITE setShare NOTIFY shareChanged)
  Q_PROPERTY(bool arcShown READ arcShown NOTIFY shareChanged)
  // The share as drawn: it eases to a new share over `easing` ms (linear)
  // when the arc's end jumps (a reset, a new phase), and follows a running
  // timer's small steps directly.
  Q_PROPERTY(qreal shownShare READ shownShare NOTIFY shownShareChanged)
  Q_PROPERTY(int easing READ easing WRITE setEasing NOTIFY looksChanged)
  Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY looksChanged)
  Q_PROPERTY(QColor arcColor READ arcColor WRITE setArcColor NOTIFY looksChanged)
  // Track pen; the arc is one unit wider. Both run on the same circle, inset
  // by `stroke` from `diameter`, centred in the item.
  Q_PROPERTY(qreal stroke READ stroke WRITE setStroke NOTIFY looksChanged)
  Q_PROPERTY(qreal diameter READ diameter WRITE setDiameter NOTIFY looksChanged)
  // The glow: blur radius in units, and its strength (alpha of the arc colour).
  Q_PROPERTY(qreal glowRadius READ glowRadius WRITE setGlowRadius NOTIFY looksChanged)
  Q_PROPERTY(qreal glowOpacity READ glowOpacity WRITE setGlowOpacity NOTIFY looksChanged)

 public:
  explicit FocusRing(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

  qreal share() const { return share_; }
  void setShare(qreal s);
  bool arcShown() const { return share_ > 0.0005; }
  qreal shownShare() const { return shown_; }
  int easing() const { return easing_; }
  void setEasing(int ms);
  // Whether the next frame repaints the ring (the drawn arc is out of date).
  bool repaintPending() const { return repaintPending_; }
  QColor trackColor() const { return trackColor_; }
  void setTrackColor(const QColor& c);
  QColor arcColor() const { return arcColor_; }
  void setArcColor(const QColor& c);
  qreal stroke() const { return stroke_; }
  void setStroke(qreal s);
  qreal diameter() const { return diameter_; }
  void setDiameter(qreal d);
  qreal glowRadius() const { return glowRadius_; }
  void setGlowRadius(qreal r);
  qreal glowOpacity() const { return glowOpacity_; }
  void setGlowOpacity(qreal o);

  // The arc's glow at `dpr` device pixels per unit, for an item of `size`.
  QImage glowImage(QSizeF size, qreal dpr) const;

 signals:
  void shareChanged();
  void shownShareChanged();
  void looksChanged();

 private:
  void show(qreal s);
  // How far the arc's end lies from where it was last drawn, in device pixels.
  qreal pixelsFromPainted(qreal s) const;

  qreal share_ = 1;
  qreal shown_ = 1;
  qreal paintedShare_ = -1;
  bool repaintPending_ = true;
  int easing_ = 0;
  QVariantAnimation ease_;
  QColor trackColor_ = Qt::gray;
  QColor arcColor_ = Qt::white;
  qreal stroke_ = 5;
  qreal diameter_ = 190;
  qreal glowRadius_ = 10;
  qreal glowOpacity_ = 0.55;
};

}  // namespace lunobe::tasks
