#pragma once
// The page pattern laid over the background: 1 px dots at the top left of
// every cell, or 1 px grid lines along the top and left of every cell. One
// cell is painted (on a change of colour, kind or size) and repeated by the
// texture, so a window-sized pattern costs a cell-sized image.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lunobe {

class ShellPatternItem : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(ShellPatternPainter)
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(int cell READ cell WRITE setCell NOTIFY changed)
  Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)

 public:
  explicit ShellPatternItem(QQuickItem* parent = nullptr);
  // The cell as drawn at `scale` device pixels per pixel.
  QImage cellImage(qreal scale) const;

  QString kind() const { return kind_; }
  void setKind(const QString& k);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  int cell() const { return cell_; }
  void setCell(int c);
  int lineWidth() const { return lineWidth_; }
  void setLineWidth(int w);

 signals:
  void changed();

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

 private:
  QString kind_ = QStringLiteral("dots");
  QColor color_ = Qt::transparent;
  int cell_ = 25;
  int lineWidth_ = 1;
  bool cellDirty_ = true;
};

}  // namespace lunobe
