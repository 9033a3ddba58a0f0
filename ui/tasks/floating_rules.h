#pragma once
// What the floating to-do card shows, as pure functions: its size presets,
// the order and texts of its to-do list, the facts of its detail panel and
// its layout limits by window height.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "json.h"
#include "todo_rules.h"

namespace lunobe::tasks {

struct FloatingPreset {
  const char* id;
  int width;
  int height;
  const char* label;
  const char* hint;
};
// compact, standard, expanded.
const std::array<FloatingPreset, 3>& floatingPresets();
// The preset of a stored value; anything unknown is `standard`.
const FloatingPreset& floatingPreset(const Json& stored);
// The opacity in percent of a stored value: a number kept within 35..100
// (rounded), anything else 74.
int floatingOpacity(const Json& stored);

// The key a group of the list is ordered by: for a waiting item its
// follow-up time or "0000", for an action item planDate + "T" + time.
std::string floatingSortKey(const TodoFields& todo);
// Indices of the list in card order: open items first, then completed ones,
// each group ascending by its key (equal keys keep the list's order).
std::vector<size_t> floatingOrder(const Json& todos);
// The same for n items whose completion and key are known already:
// completed(i) and key(i) (the key as a std::string).
template <typename Completed, typename Key>
std::vector<size_t> floatingOrderBy(size_t n, Completed completed, Key key) {
  std::vector<size_t> open, done;
  open.reserve(n);
  for (size_t i = 0; i < n; ++i) (completed(i) ? done : open).push_back(i);
  auto byKey = [&key](size_t a, size_t b) { return key(a) < key(b); };
  std::stable_sort(open.begin(), open.end(), byKey);
  std::stable_sort(done.begin(), done.end(), byKey);
  open.insert(open.end(), done.begin(), done.end());
  return open;
}

// The same order kept up to date: `order` held it for the previous items,
// of which the run [from, from + removed) gave way to `added` new ones at
// `from`. Each new item is placed by search, so one changed to-do of fifty
// thousand costs no sort.
template <typename Completed, typename Key>
void floatingReorder(std::vector<size_t>& order, size_t from, size_t removed, size_t added, Completed completed,
                     Key key) {
  size_t kept = 0;
  for (const size_t i : order) {
    if (i >= from && i < from + removed) continue;
    order[kept++] = i < from ? i : i - removed + added;
  }
  order.resize(kept);
  // Open first, then by key, then by place in the list: what the stable sorts give.
  auto before = [&](size_t a, size_t b) {
    const bool doneA = completed(a), doneB = completed(b);
    if (doneA != doneB) return doneB;
    const int c = key(a).compare(key(b));
    return c != 0 ? c < 0 : a < b;
  };
  for (size_t i = from; i < from + added; ++i) order.insert(std::upper_bound(order.begin(), order.end(), i, before), i);
}

// The short time of a row: "跟进 05-12 · 18:00" / "待设跟进时间" for a
// waiting item, "05-12 · 18:00" for an action item.
QString floatingTimeText(const TodoFields& todo);
// The facts of the detail panel, one text per line.
QStringList floatingDetailFacts(const TodoFields& todo);
// "完成于 5/12 09:05" or "尚未完成".
QString floatingCompletedText(const TodoFields& todo);

// Which parts show and how tall the list and the detail panel may be.
struct FloatingLayout {
  bool compact = false;  // head and timer strip only
  bool dayRow = true;
  bool todos = true;
  bool music = true;
  bool footer = true;
  int listMaxHeight = 132;
  int rowHeight = 40;
  int detailMinHeight = 245;
  // Short windows: the detail panel sits this far from the top and scrolls
  // within detailMaxHeight; -1 when it simply floats over the list.
  int detailTop = -1;
  int detailMaxHeight = -1;
  bool operator==(const FloatingLayout&) const = default;
};
// For a preset id and the window's height; `inPage` is the card drawn inside
// the main window, which keeps its own fixed list height.
FloatingLayout floatingLayout(const QString& preset, double windowHeight, bool inPage);

}  // namespace lunobe::tasks
