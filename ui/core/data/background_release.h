#pragma once
// Freeing a list of ten thousand records takes milliseconds the UI thread
// should not spend: its last holder hands it to a thread that only frees.
#include <memory>

namespace lunobe {

// Drops `value`; when this was its last holder, it is freed on the
// background thread instead of here.
void releaseInBackground(std::shared_ptr<const void> value);

}  // namespace lunobe
