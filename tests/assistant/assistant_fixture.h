#pragma once
// Shared pieces of the assistant tests: a host that records window sizes and
// drags, a main root on an in-memory store, a speech engine that reports what
// it was asked to say.
#include <QCoreApplication>
#include <QList>
#include <QSize>

#include <memory>
#include <vector>

#include "clock.h"
#include "fake_host.h"
#include "host_bridge.h"
#include "main_root.h"
#include "records.h"
#include "speech.h"
#include "store.h"
#include "test_support.h"

namespace lunobe::test {

inline Json J(const char* text) { return *tryParse(text); }

// Lets queued work (store notifications, posted events) run; no waiting on time.
inline void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

class RecordingHost : public FakeHost {
 public:
  std::vector<QSize> sizes;
  int drags = 0;
  void startWindowDrag(const QString&) override { ++drags; }
  void setWindowSize(const QString&, int w, int h) override { sizes.emplace_back(w, h); }
};

struct RootFixture {
  Store store;
  RecordingHost host;
  HostBridge bridge{"main", &host};
  std::unique_ptr<MainRoot> root = std::make_unique<MainRoot>(store, &bridge, false);
  PersistedValue* todos() const { return root->area(Todos); }
  PersistedValue* focus() const { return root->area(Focus); }
  PersistedValue* settings() const { return root->area(Settings); }
  PersistedValue* weather() const { return root->persisted("lunobe-weather-cache-v1"); }
};

// A to-do as the repair would leave it.
inline Json todo(double id, const char* title, bool completed = false, const char* planDate = "2024-05-12",
                 const char* time = "10:00") {
  Json t = {{"id", id}, {"title", title}, {"planDate", planDate}, {"time", time}, {"completed", completed}};
  return repairTodos(Json::array({t}))[0];
}

class FakeSpeechEngine : public assistant::SpeechEngine {
 public:
  Status status_ = Status::ready;
  QList<assistant::VoiceInfo> voices_{{"English", "en-US"}, {"Huihui", "zh-CN"}};
  std::vector<assistant::Utterance> said;
  int stops = 0;

  Status status() const override { return status_; }
  QList<assistant::VoiceInfo> voices() const override { return voices_; }
  void say(const assistant::Utterance& u) override { said.push_back(u); }
  void stop() override { ++stops; }
  void becomes(Status s) {
    status_ = s;
    emit statusChanged();
  }
};

}  // namespace lunobe::test
