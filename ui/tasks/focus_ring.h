#pragma once
// The focus ring as one painted item: a thin track circle and, over it, a
// soft glowing arc for the share still ahead. Painted in software into one
// texture, instead of two multisampled layers and a blur pass that each cost
// an offscreen pass and their own shaders on the first frame.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace lunobe::tasks {

class FocusRing : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // Share of the circle the arc covers, clockwise from the top (clamped to 0..1).
  Q_PROPERTY(qreal share READ share WRITE setShare NOTIFY shareChanged)
  Q_PROPERTY(bool arcShown READ arcShown NOTIFY shareChanged)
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
  void looksChanged();

 private:
  qreal share_ = 1;
  qreal paintedShare_ = -1;
  QColor trackColor_ = Qt::gray;
  QColor arcColor_ = Qt::white;
  qreal stroke_ = 5;
  qreal diameter_ = 190;
  qreal glowRadius_ = 10;
  qreal glowOpacity_ = 0.55;
};

}  // namespace lunobe::tasks
