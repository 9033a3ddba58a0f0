#pragma once
// The page pattern laid over the background: 1 px dots at the top left of
// every cell, or 1 px grid lines along the top and left of every cell. Lines
// are thin quads; dots are one strip per row of cells, each repeating a
// cell-wide image of one dot. A software rasterizer so touches only the
// pattern's own rows and lines in each frame, not every pixel of the window
// as a window-sized repeated texture makes it do.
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
  // One row's strip of the dot pattern at `scale` device pixels per pixel:
  // a cell wide and a dot high.
  QImage dotStrip(qreal scale) const;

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
  bool dirty_ = true;
};

}  // namespace lunobe
