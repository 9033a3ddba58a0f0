#pragma once
// The scene graph node of an item that shows one image painted elsewhere.
#include <QImage>
#include <QQuickWindow>
#include <QSGImageNode>

namespace lunobe {

// Makes the node on first use and uploads the image again only when
// `changed` (which it clears). No image: the old node goes and null comes
// back. The caller places the node (its rect, source rect, transform).
QSGImageNode* updateImageNode(QQuickWindow* window, QSGNode* old, const QImage& image, bool& changed,
                              QQuickWindow::CreateTextureOptions options = {});

}  // namespace lunobe
