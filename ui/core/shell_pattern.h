#pragma once
// The page pattern laid over the background: 1 px dots at the top left of
// every cell, or 1 px grid lines along the top and left of every cell. Painted
// once per size or colour change, not per frame.
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lunobe {

class ShellPatternItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(ShellPatternPainter)
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(int cell READ cell WRITE setCell NOTIFY changed)
  Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)

 public:
  explicit ShellPatternItem(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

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

 private:
  QString kind_ = QStringLiteral("dots");
  QColor color_ = Qt::transparent;
  int cell_ = 25;
  int lineWidth_ = 1;
};

}  // namespace lunobe
