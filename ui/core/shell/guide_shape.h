#pragma once
// Outlines of the guide's pictures that rectangles cannot draw: an ellipse
// filling the item, or an arc of the circle inside it. Painted once into a
// small texture (and again only when a property changes).
#include <QColor>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "gui_painted_item.h"

namespace lunobe {

class GuideShape : public lunobe::GuiPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // "ellipse" or "arc".
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
  // For an arc: where it starts (degrees clockwise from the top) and how far it goes.
  Q_PROPERTY(qreal startAngle READ startAngle WRITE setStartAngle NOTIFY changed)
  Q_PROPERTY(qreal spanAngle READ spanAngle WRITE setSpanAngle NOTIFY changed)

 public:
  explicit GuideShape(QQuickItem* parent = nullptr);

  QString kind() const { return kind_; }
  void setKind(const QString& k);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  qreal lineWidth() const { return lineWidth_; }
  void setLineWidth(qreal w);
  qreal startAngle() const { return start_; }
  void setStartAngle(qreal a);
  qreal spanAngle() const { return span_; }
  void setSpanAngle(qreal a);

 signals:
  void changed();

 protected:
  void paint(QPainter* painter) override;

 private:
  QString kind_ = QStringLiteral("ellipse");
  QColor color_ = Qt::white;
  qreal lineWidth_ = 1.5;
  qreal start_ = 0;
  qreal span_ = 360;
};

// The music picture's row of bars, each swinging down to 8 px and back
// once per cycle of `phase` (0 to 1), bar i ahead of bar 0 by 45 × i ms of
// the 800 ms cycle.
class GuideBars : public lunobe::GuiPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList heights READ heights WRITE setHeights NOTIFY changed)
  Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY changed)
  Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY changed)
  Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY changed)

 public:
  static constexpr qreal kBarWidth = 5;
  static constexpr qreal kGap = 5;
  explicit GuideBars(QQuickItem* parent = nullptr);

  QVariantList heights() const { return heights_; }
  void setHeights(const QVariantList& h);
  qreal phase() const { return phase_; }
  void setPhase(qreal p);
  QColor topColor() const { return top_; }
  void setTopColor(const QColor& c);
  QColor bottomColor() const { return bottom_; }
  void setBottomColor(const QColor& c);

 signals:
  void changed();

 protected:
  void paint(QPainter* painter) override;

 private:
  QVariantList heights_;
  qreal phase_ = 0;
  QColor top_ = Qt::white;
  QColor bottom_ = Qt::white;
};

}  // namespace lunobe
