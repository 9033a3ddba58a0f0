/*
 * Turns stored settings and to-do records into what the floating card shows: its size preset,
 * opacity, list order, row and detail texts, and layout limits. The functions work from their
 * arguments alone, and stored values that can't be used fall back to fixed defaults. Waiting items
 * are described by their follow-up time and the others by plan date and time, in the sort key as
 * well as in the texts, so the shown time and the order agree.
 */
#include "floating_rules.h"

#include <algorithm>
#include <cmath>

#include "todo_rules.h"

namespace lunobe::tasks {
namespace {

// "2025-05-12..." without its "2025-".
std::string withoutYear(const std::string& s) {
  // The size test comes first because s[4] and the four-digit scan need at least five characters.
  // Text that doesn't open with four digits and a dash is returned whole.
  if (s.size() >= 5 && s[4] == '-' &&
      std::all_of(s.begin(), s.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
    return s.substr(5);
  return s;
}

std::string replaceT(std::string s, const char* with) {
  const auto at = s.find('T');
  if (at != std::string::npos) s.replace(at, 1, with);
  return s;
}

}  // namespace

const std::array<FloatingPreset, 3>& floatingPresets() {
  static const std::array<FloatingPreset, 3> presets{{
      {"compact", 340, 92, "紧凑", "只保留计时"},
      {"standard", 340, 500, "标准", "日常悬浮"},
      {"expanded", 410, 720, "展开", "显示更多待办"},
  }};
  return presets;
}

const FloatingPreset& floatingPreset(const Json& stored) {
  if (stored.is_string())
    for (const auto& p : floatingPresets())
      if (stored.get<std::string>() == p.id) return p;
  // Index 1 is the standard entry, so this fallback depends on the order of the array above.
  return floatingPresets()[1];
}

int floatingOpacity(const Json& stored) {
  if (!stored.is_number()) return 74;
  const double v = stored.get<double>();
  // NaN passes through std::clamp and has no meaningful rounding, so non-finite numbers take the
  // default first. Finite ones are clamped, then rounded: 20 gives 35 and 74.5 gives 75.
  if (!std::isfinite(v)) return 74;
  return static_cast<int>(std::lround(std::clamp(v, 35.0, 100.0)));
}

std::string floatingSortKey(const TodoFields& todo) {
  if (isWaiting(todo)) {
    std::string f = std::string(todo.followUpAt);
    // "0000" compares below a key such as "2025-05-12T18:00", so waiting items without a follow-up
    // time come first in their group.
    return f.empty() ? std::string("0000") : f;
  }
  return std::string(todo.planDate) + "T" + std::string(todo.time);
}

std::vector<size_t> floatingOrder(const Json& todos) {
  if (!todos.is_array()) return {};
  // The keys are built once up front because sorting compares each of them repeatedly; the key
  // lambda below returns references into this vector.
  std::vector<std::string> keys;
  keys.reserve(todos.size());
  for (const auto& t : todos) keys.push_back(floatingSortKey(t));
  return floatingOrderBy(
      todos.size(), [&](size_t i) { return isCompleted(todos[i]); },
      [&](size_t i) -> const std::string& { return keys[i]; });
}

QString floatingTimeText(const TodoFields& todo) {
  if (isWaiting(todo)) {
    const std::string f = std::string(todo.followUpAt);
    if (f.empty()) return QStringLiteral("待设跟进时间");
    return QStringLiteral("跟进 ") + qs(replaceT(withoutYear(f), " · "));
  }
  return qs(withoutYear(std::string(todo.planDate)) + " · " + std::string(todo.time));
}

QStringList floatingDetailFacts(const TodoFields& todo) {
  QStringList facts;
  if (isWaiting(todo)) {
    const std::string f = std::string(todo.followUpAt);
    if (f.empty()) {
      facts << QStringLiteral("等待反馈 · 未设跟进时间");
    } else {
      const std::string on = std::string(todo.waitingOn);
      facts << QStringLiteral("等待") + (on.empty() ? QString() : QStringLiteral(" ") + qs(on)) +
                   QStringLiteral("反馈 · ") + qs(replaceT(f, " ")) + QStringLiteral(" 跟进");
    }
  } else {
    facts << QStringLiteral("计划 ") + qs(std::string(todo.planDate)) + QStringLiteral(" · ") +
                 qs(std::string(todo.time));
    const std::string reminder = std::string(todo.reminder);
    if (!reminder.empty()) facts << QStringLiteral("提醒 ") + shortDateTime(reminder);
  }
  return facts;
}

QString floatingCompletedText(const TodoFields& todo) {
  const std::string at = std::string(todo.completedAt);
  if (isCompleted(todo) && !at.empty()) return QStringLiteral("完成于 ") + shortDateTimeOfInstant(at);
  return QStringLiteral("尚未完成");
}

FloatingLayout floatingLayout(const QString& preset, double windowHeight, bool inPage) {
  FloatingLayout l;
  const bool expanded = preset == QLatin1String("expanded");
  l.rowHeight = expanded ? 48 : 40;
  l.detailMinHeight = expanded ? 310 : 245;
  const bool compactPreset = preset == QLatin1String("compact");
  // The in-page card ignores the window height, so only the compact preset can reduce it to head
  // and timer strip.
  if (compactPreset || (!inPage && windowHeight <= 190)) {
    l.compact = true;
    l.dayRow = l.todos = l.music = l.footer = false;
    return l;
  }
  if (inPage) {
    l.listMaxHeight = 132;
    return l;
  }
  const int h = static_cast<int>(std::floor(windowHeight));
  if (h <= 410) {
    l.music = l.footer = false;
    // At h = 300 the list may take 87 and the detail panel 245; at h = 410 the list's 197 is cut
    // to 160.
    l.listMaxHeight = std::clamp(h - 213, 58, 160);
    l.detailTop = 45;
    l.detailMaxHeight = h - 55;
    return l;
  }
  // A standard card 500 high gives its list 126, an expanded one 720 high gives 338.
  l.listMaxHeight = expanded ? std::clamp(h - 382, 110, 405) : std::clamp(h - 374, 76, 405);
  return l;
}

}  // namespace lunobe::tasks
