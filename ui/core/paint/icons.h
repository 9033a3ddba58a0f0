#pragma once
// The fixed set of named line icons: outline figures on a 24-unit canvas.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace lunobe {

struct IconFigure {
  const char* name;
  const char* strokes;  // SVG path data, stroked, never filled
  const char* fill;     // SVG path data of filled discs (centre dots), or ""
};

// All 39 names, in the order of the set.
const QStringList& iconNames();
// Nullptr for an unknown name.
const IconFigure* iconFigure(QStringView name);

// The icon set as QML sees it: `Icons.names`, `Icons.strokes(name)`, `Icons.fill(name)`.
class Icons : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QStringList names READ names CONSTANT)

 public:
  using QObject::QObject;
  QStringList names() const { return iconNames(); }
  Q_INVOKABLE bool has(const QString& name) const { return iconFigure(name) != nullptr; }
  Q_INVOKABLE QString strokes(const QString& name) const;
  Q_INVOKABLE QString fill(const QString& name) const;
};

}  // namespace lunobe
