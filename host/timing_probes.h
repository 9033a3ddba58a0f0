#pragma once
// Probes for the whole-program benchmarks, off unless their variable names a
// descriptor to write to; times are on the monotonic clock the harness reads.
class QQuickView;

namespace lunobe::host {

// With LUNOBE_FIRST_FRAME_FD set, the first frame of `window` on screen
// writes "frame <ms>\n", and the first frame after its view reports `ready`
// (the page and the effects are in) writes "ready <ms>\n".
void reportStartTimes(QQuickView* window);

// With LUNOBE_FRAME_FD set, every frame any of the program's Qt Quick
// windows puts on screen writes "frame <label> <ms>\n".
void reportFrames();

}  // namespace lunobe::host
