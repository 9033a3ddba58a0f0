/*
 * Decides what the companion says, which mood it shows and whether a press was a click, from the
 * arguments and, for presses, a little state kept between calls. The to-do replies rest on one
 * filter by plan date, and chat text is tried against word lists in a fixed order. A press runs
 * from down() through move() to up() or cancel().
 */
#include "companion_rules.h"

#include <cmath>
#include <initializer_list>

namespace lunobe::assistant {
namespace {

bool containsAny(const QString& text, std::initializer_list<const char16_t*> words) {
  for (const char16_t* w : words)
    if (text.contains(QString::fromUtf16(w))) return true;
  return false;
}

bool isOpen(const RecordValue& todo) { return !todo.truthy("completed"); }

}  // namespace

QString moodName(Mood m) {
  switch (m) {
    case Mood::wave:
      return QStringLiteral("wave");
    case Mood::happy:
      return QStringLiteral("happy");
    case Mood::thinking:
      return QStringLiteral("thinking");
    case Mood::idle:
      break;
  }
  return QStringLiteral("idle");
}

QString moodEmote(Mood m) {
  switch (m) {
    case Mood::wave:
      return QStringLiteral("嗨");
    case Mood::happy:
      return QStringLiteral("✦");
    case Mood::thinking:
      return QStringLiteral("…");
    case Mood::idle:
      break;
  }
  return {};
}

std::vector<const RecordValue*> todayTodos(const RecordList& todos, const std::string& today) {
  std::vector<const RecordValue*> out;
  for (const RecordValue& t : todos)
    if (t.text("planDate") == today) out.push_back(&t);
  return out;
}

int todayOpenCount(const RecordList& todos, const std::string& today) {
  int n = 0;
  for (const RecordValue* t : todayTodos(todos, today)) n += isOpen(*t);
  return n;
}

QString clickReply(int openToday) {
  if (openToday == 0) return QStringLiteral("今天已经没有未完成的待办啦。");
  return QStringLiteral("今天还有 %1 件事，我们挑一件先开始。").arg(openToday);
}

ChatOutcome chatReply(const QString& text, const RecordList& todos, const std::string& today) {
  ChatOutcome out;
  // The first matching list wins, so “今天好累” gets the to-do reply although it also holds a word of
  // comfort; its mood is still thinking.
  if (containsAny(text, {u"待办", u"任务", u"今天"})) {
    const RecordValue* first = nullptr;
    int open = 0;
    for (const RecordValue* t : todayTodos(todos, today)) {
      if (!isOpen(*t)) continue;
      if (!first) first = t;
      ++open;
    }
    if (first) {
      // The two-argument arg() fills both places in one pass, so a title that itself contains %1
      // is left as it is.
      out.reply = QStringLiteral("还剩 %1 项。先做“%2”怎么样？").arg(QString::number(open), textOf(*first, "title"));
    } else {
      out.reply = QStringLiteral("今天的待办都完成了，休息一下也很好。");
    }
  } else if (containsAny(text, {u"你好", u"在吗", u"陪我"})) {
    out.reply = QStringLiteral("我在。你做你的事，我就在桌面边上陪着。");
  } else if (containsAny(text, {u"累", u"难过", u"烦"})) {
    out.reply = QStringLiteral("先慢一点也没关系。深呼吸一下，我们只处理眼前最小的一步。");
  } else {
    out.reply = QStringLiteral("我现在先会陪你看待办和安排节奏。更复杂的事情，可以打开Lunobe里的智能助手。");
  }
  // The mood reads the words of comfort by itself, whichever reply was chosen.
  out.mood = containsAny(text, {u"累", u"难过", u"烦"}) ? Mood::thinking : Mood::wave;
  return out;
}

QString companionNameOf(const Json& settings) {
  const Json* v = field(settings, "companionName");
  QString name = v && v->is_string() ? jsTrim(qs(*v)) : QString();
  return name.isEmpty() ? QString::fromUtf16(kDefaultCompanionName) : name;
}

void PressTracker::down(QPointF at) {
  start_ = at;
  dragging_ = false;
}

// Distance is measured from the press point, not from the last move: an offset of (4, 5) is about
// 6.4 and stays a click, (5, 5) is about 7.07 and starts the drag.
bool PressTracker::move(QPointF at) {
  if (!start_ || dragging_) return false;
  const QPointF d = at - *start_;
  if (std::hypot(d.x(), d.y()) < kDragDistance) return false;
  dragging_ = true;
  return true;
}

// dragging_ outlives the release and is reset by the next down().
bool PressTracker::up() {
  if (!start_) return false;
  start_.reset();
  return !dragging_;
}

}  // namespace lunobe::assistant
