#pragma once
// For the idle-drawing benchmark: with LUNOBE_FRAME_FD set to a descriptor,
// every frame any of the program's Qt Quick windows puts on screen writes
// "frame <label> <ms>\n" there (ms on the monotonic clock). Off otherwise.
namespace lunobe::host {

void reportFrames();

}  // namespace lunobe::host
