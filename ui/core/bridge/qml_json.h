#pragma once
// Stored values as QML sees them, and back.
#include <QVariant>

#include "json.h"

namespace lunobe {
QVariant toVariant(const Json& value);
Json fromVariant(const QVariant& value);
}  // namespace lunobe
