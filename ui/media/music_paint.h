#pragma once
// The still pictures of the music stage, painted once into textures and only
// moved, turned or faded by the view: a soft glow, the perspective horizon,
// the grain and the album ring with its orbits.
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include "gui_painted_item.h"

namespace lunobe::media {

// A base with a change signal and a setter that repaints.
class MusicPainted : public lunobe::GuiPaintedItem {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using GuiPaintedItem::GuiPaintedItem;
 signals:
  void changed();

 protected:
  template <class T>
  void set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    emit changed();
    repaint();
  }
};

// A disc of colour that fades to nothing at its edge (a blurred circle).
class MusicGlow : public lunobe::media::MusicPainted {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
 public:
  using MusicPainted::MusicPainted;
  QColor color() const { return color_; }
  void setColor(const QColor& c) { set(color_, c); }

 protected:
  void paint(QPainter* p) override;

 private:
  QColor color_ = Qt::white;
};

// A grid that recedes towards a horizon at the top of the item.
class MusicHorizon : public lunobe::media::MusicPainted {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
 public:
  using MusicPainted::MusicPainted;
  QColor color() const { return color_; }
  void setColor(const QColor& c) { set(color_, c); }

 protected:
  void paint(QPainter* p) override;

 private:
  QColor color_ = Qt::white;
};

// A fine grain of points, the same every time.
class MusicGrain : public lunobe::media::MusicPainted {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
 public:
  using MusicPainted::MusicPainted;
  QColor color() const { return color_; }
  void setColor(const QColor& c) { set(color_, c); }

 protected:
  void paint(QPainter* p) override;

 private:
  QColor color_ = Qt::white;
};

// The album ring: three tilted orbits with a small light on each.
class MusicOrbits : public lunobe::media::MusicPainted {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor toneA READ toneA WRITE setToneA NOTIFY changed)
  Q_PROPERTY(QColor toneB READ toneB WRITE setToneB NOTIFY changed)
  Q_PROPERTY(QColor toneC READ toneC WRITE setToneC NOTIFY changed)
 public:
  using MusicPainted::MusicPainted;
  QColor toneA() const { return a_; }
  QColor toneB() const { return b_; }
  QColor toneC() const { return c_; }
  void setToneA(const QColor& c) { set(a_, c); }
  void setToneB(const QColor& c) { set(b_, c); }
  void setToneC(const QColor& c) { set(c_, c); }

 protected:
  void paint(QPainter* p) override;

 private:
  QColor a_ = Qt::white, b_ = Qt::white, c_ = Qt::white;
};

}  // namespace lunobe::media
