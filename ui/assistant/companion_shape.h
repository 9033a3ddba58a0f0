#pragma once
// The companion window's shape: only what is drawn takes the pointer, so a
// click on a transparent part reaches the desktop below. The shape is the
// picture's own outline (from its alpha, widened by how far the picture moves
// in its moods), the aura, the ground shadow and the emote under it, and the
// card while it is open. It is set on the window as its mask, and made again
// when the window's size or the card changes.
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QtQml/qqmlregistration.h>

namespace lunobe::assistant {

// Where a picture of `picture` size is drawn inside `box`: scaled to fit,
// centred across and standing on the box's bottom.
QRectF standingRect(QSizeF picture, const QRectF& box);

// The part of `box` where `picture` (drawn as by standingRect) is opaque
// enough to be seen (alpha above a faint threshold), in box coordinates
// rounded outwards to whole pixels.
QRegion pictureRegion(const QImage& picture, const QRectF& box);

// The region grown by the picture's movements: up to 12 px up, 2 px down and
// 4 px to either side (its lift, hop and tilt).
QRegion movedRegion(const QRegion& region);

class CompanionShape : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The picture's source (a resource path such as ":/companions/…").
  Q_PROPERTY(QString picture READ picture WRITE setPicture NOTIFY changed)
  // Where the picture is drawn, and the other drawn areas, in window coordinates.
  Q_PROPERTY(QRectF pictureBox READ pictureBox WRITE setPictureBox NOTIFY changed)
  Q_PROPERTY(QList<QRectF> areas READ areas WRITE setAreas NOTIFY changed)
  Q_PROPERTY(QList<QRectF> ellipses READ ellipses WRITE setEllipses NOTIFY changed)

 public:
  explicit CompanionShape(QQuickItem* parent = nullptr);

  QString picture() const { return picture_; }
  void setPicture(const QString& path);
  QRectF pictureBox() const { return box_; }
  void setPictureBox(const QRectF& box);
  QList<QRectF> areas() const { return areas_; }
  void setAreas(const QList<QRectF>& areas);
  QList<QRectF> ellipses() const { return ellipses_; }
  void setEllipses(const QList<QRectF>& ellipses);

  // The shape as it stands (window coordinates).
  QRegion region() const { return region_; }

 signals:
  void changed();
  void regionChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void updatePolish() override;

 private:
  void rebuild();

  QString picture_;
  QImage image_;
  QRectF box_;
  QList<QRectF> areas_, ellipses_;
  QRegion region_;
  QRegion applied_;
  QRectF pictureRegionBox_;
  QRegion pictureRegion_;
};

}  // namespace lunobe::assistant
