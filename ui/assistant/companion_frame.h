#pragma once
// The companion card's surfaces, painted once per size and colour: a rounded
// rectangle whose lower left corner may be rounded less, with an optional
// pointer on its left side, or a dashed outline (the empty day's box).
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include "gui_painted_item.h"

namespace lunobe::assistant {

class CompanionFrame : public lunobe::GuiPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY changed)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
  // The lower left corner's radius (-1: as the others).
  Q_PROPERTY(qreal lowerLeftRadius READ lowerLeftRadius WRITE setLowerLeftRadius NOTIFY changed)
  // A pointer on the left side, its middle this far above the bottom (-1: none).
  Q_PROPERTY(qreal pointerFromBottom READ pointerFromBottom WRITE setPointerFromBottom NOTIFY changed)
  Q_PROPERTY(bool dashed READ dashed WRITE setDashed NOTIFY changed)

 public:
  explicit CompanionFrame(QQuickItem* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& c);
  QColor borderColor() const { return border_; }
  void setBorderColor(const QColor& c);
  qreal radius() const { return radius_; }
  void setRadius(qreal r);
  qreal lowerLeftRadius() const { return lowerLeft_; }
  void setLowerLeftRadius(qreal r);
  qreal pointerFromBottom() const { return pointer_; }
  void setPointerFromBottom(qreal y);
  bool dashed() const { return dashed_; }
  void setDashed(bool on);

 signals:
  void changed();

 protected:
  void paint(QPainter* painter) override;

 private:
  QColor color_ = Qt::transparent;
  QColor border_ = Qt::transparent;
  qreal radius_ = 0;
  qreal lowerLeft_ = -1;
  qreal pointer_ = -1;
  bool dashed_ = false;
};

}  // namespace lunobe::assistant
