#pragma once
#include <QTest>

#include "json.h"

// Compares two JSON values by their text, which also makes failures readable.
#define JCOMPARE(actual, expected)                                          \
  QCOMPARE(QString::fromStdString(lunobe::stringify(lunobe::Json(actual))), \
           QString::fromStdString(lunobe::stringify(lunobe::Json(expected))))
