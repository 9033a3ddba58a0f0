/*
 * Keeps one texture node for an image across frames and leaves `changed` clear whenever it
 * returns.
 */
#include "image_node.h"

namespace lunobe {

QSGImageNode* updateImageNode(QQuickWindow* window, QSGNode* old, const QImage& image, bool& changed,
                              QQuickWindow::CreateTextureOptions options) {
  auto* node = static_cast<QSGImageNode*>(old);
  if (image.isNull()) {
    delete node;
    changed = false;
    return nullptr;
  }
  if (!node) {
    node = window->createImageNode();
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    // A fresh node has no texture yet, so it needs an upload whatever the caller passed.
    changed = true;
  }
  if (changed) {
    node->setTexture(window->createTextureFromImage(image, options));
    changed = false;
  }
  return node;
}

}  // namespace lunobe
