#pragma once
// Line spacing for a TextArea/TextEdit, which has no lineHeight property of
// its own: gives every block of its document a fixed line height in pixels
// (as a CSS line-height of factor × font size would).
#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QtQml/qqmlregistration.h>

#include <QQuickTextDocument>

namespace lunobe {

class DialogLineHeight : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
  Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)

 public:
  using QObject::QObject;
  QQuickTextDocument* document() const { return quickDoc_; }
  void setDocument(QQuickTextDocument* doc);
  qreal lineHeight() const { return lineHeight_; }
  void setLineHeight(qreal px);

 signals:
  void documentChanged();
  void lineHeightChanged();

 private:
  void apply();

  QPointer<QQuickTextDocument> quickDoc_;
  QPointer<QTextDocument> doc_;
  qreal lineHeight_ = 0;
  bool applying_ = false;
};

}  // namespace lunobe
