/*
 * Collects the names of absent hand model files and turns a non-empty list into a failed check,
 * and builds paths to the fixtures.
 */
#pragma once
// Tests that need the hand models fail (not skip) when they are missing.
#include "vision/model_files.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

inline QString missingModels() {
  using namespace lunobe::vision;
  QDir dir(modelDirectory());
  QStringList missing;
  for (ModelVariant v : {ModelVariant::Full, ModelVariant::Lite})
    for (const QString& f : {palmModelFile(v), landmarkModelFile(v)})
      if (!QFileInfo(dir.filePath(f)).isFile()) missing << f;
  if (missing.isEmpty()) return {};
  return QStringLiteral("hand models missing in %1 (%2): run scripts/fetch-models").arg(dir.path(), missing.join(", "));
}

// A macro because QVERIFY2 returns from the function it stands in; inside a helper it would end
// only the helper and the test would run on.
#define REQUIRE_MODELS()                      \
  do {                                        \
    const QString why = missingModels();      \
    QVERIFY2(why.isEmpty(), qPrintable(why)); \
  } while (0)

inline QString fixture(const QString& name) { return QStringLiteral(LUNOBE_ASSISTANT_FIXTURES "/") + name; }
