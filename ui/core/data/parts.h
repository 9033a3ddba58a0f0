#pragma once
// Work over a long run of items split into parts on the thread pool: a list
// of fifty thousand records read, repaired or looked over at once.
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace lunobe {

// Calls work(from, to) over [0, n): in parts of `part` at once on the pool
// when there are at least two of them, else in one go on this thread. It
// returns when every part is done; the parts must not touch the same data.
template <typename Work>
void inParts(size_t n, Work&& work, size_t part = 8192) {
  if (n < 2 * part || QThreadPool::globalInstance()->maxThreadCount() < 2) {
    work(size_t(0), n);
    return;
  }
  std::vector<std::pair<size_t, size_t>> parts;
  for (size_t i = 0; i < n; i += part) parts.emplace_back(i, std::min(n, i + part));
  QtConcurrent::blockingMap(parts, [&work](const std::pair<size_t, size_t>& p) { work(p.first, p.second); });
}

}  // namespace lunobe
