#pragma once
// The smallest root a window can have: it follows the stored theme keys. The
// reminder and companion windows start from it.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "persisted_value.h"

namespace lunobe {

class HostBridge;

class ThemeRoot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the host for its window.")
  Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeChanged)
  Q_PROPERTY(QString themeStyle READ themeStyle NOTIFY themeChanged)
  Q_PROPERTY(HostBridge* bridge READ bridge CONSTANT)
 public:
  ThemeRoot(Store& store, HostBridge* bridge, QObject* parent = nullptr);
  QString themeMode() const;
  QString themeStyle() const;
  HostBridge* bridge() const { return bridge_; }

 signals:
  void themeChanged();

 protected:
  Store& store_;
  HostBridge* bridge_;
  std::unique_ptr<PersistedValue> mode_, style_;
};

}  // namespace lunobe
