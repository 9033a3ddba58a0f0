#pragma once
// What a view works out from each record of a long list, kept in list order
// and carried over to the list's next version for every record the two
// versions share: a change of one record of fifty thousand works out that
// record again, and the rest is a pass over pointers.
#include <utility>
#include <vector>

#include "background_release.h"
#include "parts.h"
#include "record_list.h"

namespace lunobe {

// Whether `make` may run on several threads at once for a long run of records.
enum class FactsMaking { OneThread, AnyThread };

template <typename Facts>
class RecordFacts {
 public:
  // The facts of every record of `list`, in its order; `make(record)` gives
  // those of a record not met in the previous list at its place. Facts may
  // point into their records: the list is held while the facts are. With
  // AnyThread, a long run (the first list of fifty thousand) is worked out
  // in parts on the thread pool, as the records never change.
  template <typename Make>
  const std::vector<Facts>& follow(const SharedRecords& list, Make&& make,
                                   FactsMaking making = FactsMaking::OneThread) {
    if (!list) {
      forget();
      return facts_;
    }
    if (list == list_) {
      change_ = {0, 0, 0, false};
      return facts_;
    }
    const auto& next = list->records();
    const size_t m = next.size();
    size_t p = 0, s = 0;
    if (list_) {
      // The records both versions share at the front and at the back.
      const auto& old = list_->records();
      const size_t n = old.size();
      while (p < n && p < m && old[p] == next[p]) ++p;
      while (s < n - p && s < m - p && old[n - 1 - s] == next[m - 1 - s]) ++s;
      // Only the run between them is worked out again.
      std::vector<Facts> middle = makeRun(next, p, m - s, make, making);
      change_ = {p, n - s - p, m - s - p, false};
      const auto from = facts_.begin() + std::ptrdiff_t(p);
      const auto to = facts_.begin() + std::ptrdiff_t(n - s);
      if (middle.size() == size_t(to - from)) {
        std::move(middle.begin(), middle.end(), from);
      } else {
        facts_.erase(from, to);
        facts_.insert(facts_.begin() + std::ptrdiff_t(p), std::make_move_iterator(middle.begin()),
                      std::make_move_iterator(middle.end()));
      }
    } else {
      facts_ = makeRun(next, 0, m, make, making);
      change_ = {0, 0, m, true};
    }
    // The previous version may hold the last copy of what changed.
    std::shared_ptr<const void> previous = std::move(list_);
    list_ = list;
    releaseInBackground(std::move(previous));
    return facts_;
  }
  // Works everything out again on the next follow (what the facts depend on
  // besides the records changed).
  void forget() {
    list_.reset();
    facts_.clear();
    change_ = {};
  }
  const SharedRecords& list() const { return list_; }
  // What the last follow worked out again: the run [from, from + removed) of
  // the previous facts became `added` new ones at `from`; `all` when there
  // were no previous facts to keep.
  struct Change {
    size_t from = 0, removed = 0, added = 0;
    bool all = true;
  };
  const Change& lastChange() const { return change_; }

 private:
  template <typename Make>
  static std::vector<Facts> makeRun(const std::vector<Record>& records, size_t from, size_t to, Make& make,
                                    FactsMaking making) {
    // Waking the pool costs about what ten thousand records do on one
    // thread; past that, small parts keep every thread busy to the end.
    constexpr size_t kOneThread = 16384, kPart = 2048;
    std::vector<Facts> out;
    const size_t n = to - from;
    if (making == FactsMaking::OneThread || n < kOneThread) {
      out.reserve(n);
      for (size_t i = from; i < to; ++i) out.push_back(make(*records[i]));
      return out;
    }
    std::vector<std::vector<Facts>> made((n + kPart - 1) / kPart);
    inParts(
        n,
        [&](size_t a, size_t b) {
          std::vector<Facts>& part = made[a / kPart];
          part.reserve(b - a);
          for (size_t i = from + a; i < from + b; ++i) part.push_back(make(*records[i]));
        },
        kPart);
    out.reserve(n);
    for (auto& part : made) out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    return out;
  }

  SharedRecords list_;
  std::vector<Facts> facts_;
  Change change_;
};

}  // namespace lunobe
