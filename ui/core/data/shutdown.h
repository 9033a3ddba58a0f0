#pragma once
// Work that must be done before the process ends, whatever ends it (the
// tray's quit entry, a termination signal): registered by whoever holds state
// not yet on disk, run once by the host on the UI thread, all within one
// deadline.
#include <QDeadlineTimer>

#include <functional>

namespace lunobe {

using QuitHook = std::function<void(QDeadlineTimer)>;

int addQuitHook(QuitHook hook);
void removeQuitHook(int id);
// Runs every hook, in the order they were added.
void runQuitHooks(QDeadlineTimer deadline);

}  // namespace lunobe
