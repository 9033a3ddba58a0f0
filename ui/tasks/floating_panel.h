#pragma once
// The floating card's panel: a rounded rectangle filled by a gradient that
// runs at 145 degrees from one colour to another, with a hairline border and,
// in the transparent margin around it, a soft shadow with a faint glow.
// Painted only when a colour or the size changes.
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include "gui_painted_item.h"

namespace lunobe::tasks {

class FloatingPanel : public lunobe::GuiPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor colorA READ colorA WRITE setColorA NOTIFY changed)
  Q_PROPERTY(QColor colorB READ colorB WRITE setColorB NOTIFY changed)
  Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY changed)
  Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor NOTIFY changed)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
  // Room around the panel for its shadow (the panel sits inside it).
  Q_PROPERTY(qreal shadowMargin READ shadowMargin WRITE setShadowMargin NOTIFY changed)

 public:
  explicit FloatingPanel(QQuickItem* parent = nullptr);

  QColor colorA() const { return a_; }
  QColor colorB() const { return b_; }
  QColor borderColor() const { return border_; }
  QColor glowColor() const { return glow_; }
  qreal radius() const { return radius_; }
  qreal shadowMargin() const { return margin_; }
  void setColorA(const QColor& c) { set(a_, c); }
  void setColorB(const QColor& c) { set(b_, c); }
  void setBorderColor(const QColor& c) { set(border_, c); }
  void setGlowColor(const QColor& c) { set(glow_, c); }
  void setRadius(qreal r) { set(radius_, r); }
  void setShadowMargin(qreal m) { set(margin_, m); }

 signals:
  void changed();

 protected:
  void paint(QPainter* painter) override;

 private:
  template <class T>
  void set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    emit changed();
    repaint();
  }

  QColor a_, b_, border_, glow_;
  qreal radius_ = 16;
  qreal margin_ = 0;
};

}  // namespace lunobe::tasks
