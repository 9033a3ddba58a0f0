#pragma once
// Line spacing for a TextArea/TextEdit, which has no lineHeight property of
// its own: sets a proportional line height on every block of its document.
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
  Q_PROPERTY(qreal factor READ factor WRITE setFactor NOTIFY factorChanged)

 public:
  using QObject::QObject;
  QQuickTextDocument* document() const { return quickDoc_; }
  void setDocument(QQuickTextDocument* doc);
  qreal factor() const { return factor_; }
  void setFactor(qreal f);

 signals:
  void documentChanged();
  void factorChanged();

 private:
  void apply();

  QPointer<QQuickTextDocument> quickDoc_;
  QPointer<QTextDocument> doc_;
  qreal factor_ = 1.6;
  bool applying_ = false;
};

}  // namespace lunobe
