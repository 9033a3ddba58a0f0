#pragma once
// A named line icon painted into a small texture: the same figures as `Icon`,
// without a shape item and a multisampled layer per icon, so a row of them
// costs a few small images instead of one offscreen pass each.
#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include "gui_painted_item.h"

namespace lunobe {

// SVG path data (M L H V C S Q T A Z, absolute and relative) as a painter
// path. Arcs take their radii on the axes; a rotated ellipse is drawn
// unrotated (the icon set has none). Parsing stops at the first bad token.
QPainterPath svgPath(QStringView data);

class IconPainter : public lunobe::GuiPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  // Own path data instead of a named figure, its pen and its canvas (the
  // units that span the item).
  Q_PROPERTY(QString path READ path WRITE setPath NOTIFY changed)
  Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
  Q_PROPERTY(QSizeF canvas READ canvas WRITE setCanvas NOTIFY changed)

 public:
  explicit IconPainter(QQuickItem* parent = nullptr);

  QString name() const { return name_; }
  void setName(const QString& n);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  QString path() const { return path_; }
  void setPath(const QString& p);
  qreal strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(qreal w);
  QSizeF canvas() const { return canvas_; }
  void setCanvas(const QSizeF& s);

 signals:
  void changed();

 protected:
  void paint(QPainter* painter) override;
  QString imageKey() const override;

 private:
  QString name_;
  QColor color_ = Qt::white;
  QString path_;
  qreal strokeWidth_ = 1.7;
  QSizeF canvas_{24, 24};
  QPainterPath strokes_;
  QPainterPath fill_;
};

}  // namespace lunobe
