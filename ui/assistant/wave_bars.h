#pragma once
// The orb stage's wave: 24 thin bars, still at their resting heights, moving
// with `phase` while the assistant listens or speaks.
#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace lunobe::assistant {

inline constexpr int kWaveBars = 24;

// The height of bar `index` in pixels: its resting height while still, else
// one that follows `phase` (radians; one turn is one beat).
double waveBarHeight(int index, bool moving, double phase);

class WaveBars : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY changed)
  Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

 public:
  explicit WaveBars(QQuickItem* parent = nullptr);

  bool moving() const { return moving_; }
  void setMoving(bool on);
  qreal phase() const { return phase_; }
  void setPhase(qreal p);
  QColor color() const { return color_; }
  void setColor(const QColor& c);

 signals:
  void changed();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

 private:
  bool moving_ = false;
  qreal phase_ = 0;
  QColor color_ = Qt::white;
};

}  // namespace lunobe::assistant
