#pragma once
// Live weather, as the app and the tests attach it to a main root.
#include "weather_client.h"
#include "weather_service.h"

namespace lunobe {
class MainRoot;
}

namespace lunobe::media {

// Attaches live weather to a main root over the root's own settings,
// weather cache and diaries (`root->attachment<WeatherService>()`). Only the main window's
// service refreshes; the floating window's shows the same texts. `timer`
// (the schedule's clock) defaults to a real timer. The root owns what is
// made.
WeatherService* attachWeather(MainRoot* root, WeatherClientOptions options = {}, RefreshTimer* timer = nullptr);

// Attaches live weather to every main root the app makes.
void defineWeather();

}  // namespace lunobe::media
