#pragma once
// What the views need of live weather: the cached snapshot and the texts
// made from it, the refresh with its loading flag, and the lookups of the
// settings page. Only Qt types, so a view's model can hold it typed.
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace lunobe::media {

class WeatherControl : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Given by the root.")
  // The weather snapshot, or null.
  Q_PROPERTY(QVariant weatherNow READ weatherNow NOTIFY changed)
  Q_PROPERTY(bool hasLocation READ hasLocation NOTIFY changed)
  Q_PROPERTY(bool liveWeather READ liveWeather NOTIFY changed)
  // A refresh is under way.
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  // The settings page's status strip and its button.
  Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
  Q_PROPERTY(QString statusDetail READ statusDetail NOTIFY changed)
  Q_PROPERTY(QString refreshText READ refreshText NOTIFY changed)
  Q_PROPERTY(bool canRefresh READ canRefresh NOTIFY changed)
  // The top bar's chip.
  Q_PROPERTY(bool chipShown READ chipShown NOTIFY changed)
  Q_PROPERTY(QString chipText READ chipText NOTIFY changed)
  Q_PROPERTY(QString chipPlace READ chipPlace NOTIFY changed)
  Q_PROPERTY(QString chipTooltip READ chipTooltip NOTIFY changed)
  // The floating window's weather label.
  Q_PROPERTY(QString floatingLabel READ floatingLabel NOTIFY changed)
  // A place lookup of the settings page: running, and its last failure.
  Q_PROPERTY(bool lookupBusy READ lookupBusy NOTIFY lookupChanged)
  Q_PROPERTY(QString lookupError READ lookupError NOTIFY lookupChanged)
  Q_PROPERTY(QString creditText READ creditText CONSTANT)
  Q_PROPERTY(QString creditUrl READ creditUrl CONSTANT)

 public:
  using QObject::QObject;

  virtual QVariant weatherNow() const = 0;
  virtual bool hasLocation() const = 0;
  virtual bool liveWeather() const = 0;
  virtual bool loading() const = 0;
  virtual QString statusTitle() const = 0;
  virtual QString statusDetail() const = 0;
  virtual QString refreshText() const = 0;
  virtual bool canRefresh() const = 0;
  virtual bool chipShown() const = 0;
  virtual QString chipText() const = 0;
  virtual QString chipPlace() const = 0;
  virtual QString chipTooltip() const = 0;
  virtual QString floatingLabel() const = 0;
  virtual bool lookupBusy() const = 0;
  virtual QString lookupError() const = 0;
  virtual QString creditText() const = 0;
  virtual QString creditUrl() const = 0;

  // Looks a place up by name, or takes the current position; a place found
  // becomes the weather location with live weather on (placeChosen), a
  // failure becomes lookupError.
  Q_INVOKABLE virtual void searchPlace(const QString& text) = 0;
  Q_INVOKABLE virtual void useCurrentPosition() = 0;
  // Fetches the weather of the location now (nothing without one).
  Q_INVOKABLE virtual void refresh() = 0;
  // Live weather on or off; it cannot go on without a location.
  Q_INVOKABLE virtual bool setLiveWeather(bool on) = 0;

 signals:
  void changed();
  void lookupChanged();
  // A lookup chose this place; its label belongs in the place field.
  void placeChosen(const QString& label);
};

}  // namespace lunobe::media
