#pragma once
// A one-line label laid out and painted on the GUI thread (see
// GuiPaintedItem): a view's first frame then needs no font of its own on the
// render thread. It sizes itself like Text: padding plus the
// line's advance and height, and elides when made narrower than that.
#include <QColor>
#include <QFont>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "gui_painted_item.h"

namespace lunobe {

class PaintedLabel : public lunobe::GuiPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
  Q_PROPERTY(Qt::TextElideMode elide READ elide WRITE setElide NOTIFY layoutChanged)
  Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY layoutChanged)
  Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding NOTIFY layoutChanged)
  Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY layoutChanged)
  Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding NOTIFY layoutChanged)
  // The text as drawn: elided when it does not fit.
  Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)
  Q_PROPERTY(bool truncated READ truncated NOTIFY shownTextChanged)

 public:
  explicit PaintedLabel(QQuickItem* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& t);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  QFont font() const { return font_; }
  void setFont(const QFont& f);
  Qt::TextElideMode elide() const { return elide_; }
  void setElide(Qt::TextElideMode e);
  qreal leftPadding() const { return padding_[0]; }
  void setLeftPadding(qreal p) { setPadding(0, p); }
  qreal rightPadding() const { return padding_[1]; }
  void setRightPadding(qreal p) { setPadding(1, p); }
  qreal topPadding() const { return padding_[2]; }
  void setTopPadding(qreal p) { setPadding(2, p); }
  qreal bottomPadding() const { return padding_[3]; }
  void setBottomPadding(qreal p) { setPadding(3, p); }
  QString shownText() const { return shown_; }
  bool truncated() const { return shown_ != text_; }

 signals:
  void textChanged();
  void colorChanged();
  void fontChanged();
  void layoutChanged();
  void shownTextChanged();

 protected:
  void paint(QPainter* painter) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void componentComplete() override;

 private:
  void setPadding(int side, qreal p);
  void relayout();
  void layOut();
  void updateShown();

  QString text_;
  QString shown_;
  QColor color_ = Qt::black;
  QFont font_;
  Qt::TextElideMode elide_ = Qt::ElideNone;
  qreal padding_[4] = {0, 0, 0, 0};
  qreal advance_ = 0;
  qreal ascent_ = 0;
};

}  // namespace lunobe
