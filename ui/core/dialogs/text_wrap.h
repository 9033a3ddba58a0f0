#pragma once
// Line-wrapping rules for texts the views wrap.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lunobe {

// A wrapped Chinese (or Japanese, Korean) text may break between any two
// characters, so its last line can end up a single character ("事。"). The
// last two characters are joined (U+2060 WORD JOINER, which draws nothing)
// so they wrap together. Texts whose end is a word of their own are left
// as they are.
QString keepEndTogether(const QString& text);

class TextWrap : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE QString keepEnd(const QString& text) const { return keepEndTogether(text); }
};

}  // namespace lunobe
