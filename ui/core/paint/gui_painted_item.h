#pragma once
// An item painted with QPainter on the GUI thread into an image, which the
// scene graph only uploads and shows. QQuickPaintedItem paints on the render
// thread instead, where every font is loaded a second time; for small static
// pieces (icons, labels) painting where they are laid out is cheaper, and
// the first paint happens while the view is built, not in its first frame.
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace lunobe {

class GuiPaintedItem : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit GuiPaintedItem(QQuickItem* parent = nullptr);

  // The last image painted (device pixels), for tests.
  QImage image() const { return image_; }

 protected:
  // Paints the item in item coordinates onto a cleared image.
  virtual void paint(QPainter* painter) = 0;
  // What the image depends on besides its size, when items with the same
  // key paint the same image (an icon in every row of a list): it is then
  // painted once and shared. Empty: painted by each item.
  virtual QString imageKey() const { return {}; }
  // The content changed: painted again before the next frame.
  void repaint();

  void componentComplete() override;
  void updatePolish() override;
  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  qreal pixelRatio() const;
  void paintNow();

  QImage image_;
  bool imageChanged_ = false;
  bool stale_ = false;  // not painted while hidden
};

}  // namespace lunobe
