/*
 * Gathers a root's stored values, builds the weather client and service over them and hands the
 * service to the root.
 */
#include "weather.h"

#include "main_root.h"
#include "page_registry.h"

namespace lunobe::media {

WeatherService* attachWeather(MainRoot* root, WeatherClientOptions options, RefreshTimer* timer) {
  WeatherValues values;
  values.settings = root->area(Settings);
  values.cache = root->persisted("lunobe-weather-cache-v1");
  values.diaries = root->area(Diaries);
  // Settings and cache are required; the diaries may be null, and the service checks for that.
  if (!values.settings || !values.cache) return nullptr;
  const bool refreshes = !root->floatingMode();
  auto* client = new WeatherClient(std::move(options));
  if (!timer) timer = new SystemRefreshTimer;
  auto* service = new WeatherService(values, client, timer, refreshes);
  // The service's destructor cancels calls owned by the client, so the client must outlive it;
  // QObject deletes children after that destructor has run.
  client->setParent(service);
  QObject::connect(root, &MainRoot::dateChanged, service, &WeatherService::dayChanged);
  root->attach(service);
  root->attachWeather(service);
  return service;
}

void defineWeather() {
  addMainRootExtension([](MainRoot* root) { attachWeather(root); });
}

}  // namespace lunobe::media
