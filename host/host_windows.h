#pragma once
// What the host's parts share about its windows: their labels and the rules
// for sizes and places.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>

#include "window_definitions.h"

namespace lunobe::host {

inline const QString kMain = QStringLiteral("main");
inline const QString kFloating = QStringLiteral("floating");
inline const QString kReminder = QStringLiteral("reminder");
inline const QString kCompanion = QStringLiteral("companion");

inline QSize clampSize(QSize s, const WindowDefinition& d) {
  s = s.expandedTo(d.minimum);
  if (d.maximum) s = s.boundedTo(*d.maximum);
  return s;
}

inline bool onSomeScreen(const QRect& r) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->availableGeometry().intersects(r)) return true;
  return false;
}

}  // namespace lunobe::host
