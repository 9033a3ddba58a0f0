#pragma once
// The desktop companion's rules: moods and emotes, today's to-dos, the replies
// of a click and of the chat, and when a press on the character is a click or
// a window drag. Pure functions and small value types, tested without a window.
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "json.h"
#include "record_list.h"

namespace lunobe::assistant {

enum class Mood { idle, wave, happy, thinking };
inline constexpr int kMoodCount = 4;
inline constexpr int kMoodIntervalMs = 8000;

QString moodName(Mood m);
// "" for idle, "嗨", "✦", "…".
QString moodEmote(Mood m);

inline constexpr QSize kCompanionCompact{190, 250};
inline constexpr QSize kCompanionExpanded{420, 510};
inline constexpr int kCompanionCardRows = 5;
inline constexpr int kCompanionNameLimit = 12;
inline constexpr char16_t kCompanionFirstReply[] = u"点点我，就能一起看看今天。";
inline constexpr char16_t kDefaultCompanionName[] = u"小栖";

// Today's to-dos: those planned for `today` (a date key), in list order, done
// or not. Another day's open to-do is not among them.
std::vector<const RecordValue*> todayTodos(const RecordList& todos, const std::string& today);
int todayOpenCount(const RecordList& todos, const std::string& today);

// The reply bubble after a click on the character.
QString clickReply(int openToday);

struct ChatOutcome {
  QString reply;
  Mood mood = Mood::wave;
};
// The reply and mood for a chat text (already trimmed and not empty).
ChatOutcome chatReply(const QString& text, const RecordList& todos, const std::string& today);

QString companionNameOf(const Json& settings);

// A press on the character: a move of 7 px or more (straight-line distance)
// from where it went down begins a window drag; a release without one is a click.
class PressTracker {
 public:
  static constexpr double kDragDistance = 7;

  void down(QPointF at);
  // True once, when this move begins the drag.
  bool move(QPointF at);
  // True when the press was a click.
  bool up();
  void cancel() { start_.reset(); }

  bool pressed() const { return start_.has_value(); }
  bool dragging() const { return dragging_; }

 private:
  std::optional<QPointF> start_;
  bool dragging_ = false;
};

}  // namespace lunobe::assistant
