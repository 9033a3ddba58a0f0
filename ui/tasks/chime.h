#pragma once
// The reminder chime: three short sine tones (E5, G5, B5) 0.18 s apart, each
// with a fast exponential rise and a slower exponential fall; about 0.6 s.
#include <functional>
#include <vector>

namespace lunobe::tasks {

inline constexpr double kChimeFrequencies[3] = {659.25, 783.99, 987.77};
inline constexpr double kChimeToneSpacing = 0.18;  // s between tone starts
inline constexpr double kChimeToneLength = 0.24;   // s each tone sounds
inline constexpr double kChimeSeconds = 2 * kChimeToneSpacing + kChimeToneLength;

// The gain of one tone at `t` seconds after its start: 0.0001 rising
// exponentially to 0.18 at 0.025 s, falling exponentially to 0.0001 at
// 0.22 s, held there until the tone stops at 0.24 s; 0 outside.
double chimeGain(double t);
// The whole chime as mono samples at a sample rate (the tones add up).
std::vector<float> chimeSamples(int sampleRate);

// Plays the chime on the default audio output; never fails outward (no
// device or a failing one is logged and the chime stays silent).
void playReminderChime();
// Replaces the audio output (tests count chimes); an empty hook restores it.
void setChimeHook(std::function<void()> hook);

}  // namespace lunobe::tasks
