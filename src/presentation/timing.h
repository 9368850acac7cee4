#pragma once
// How long each effect lasts, in ticks (32 a second), and the curves they move along.
#include <algorithm>
#include <cmath>

namespace st::fx {

constexpr int kCrossfadeTicks = 9;        // a room change: as long as a room's own fade in, 280 ms
constexpr int kOutOfAirFadeInTicks = 20;  // from black into the courtyard after running out of air
constexpr int kViewTicks = 5;             // a view grows from its control, or shrinks back: about 150 ms
constexpr int kFlightTicks = 8;           // a pickup flies to its place: 250 ms
constexpr int kPulseTicks = 6;            // then the place swells once
constexpr int kRippleTicks = 12;          // a tap on nothing
constexpr int kShakeTicks = 12;           // a wrong code
constexpr int kLiftTicks = 3;             // a dragged bone rises, and settles again when let go

// Progress of an effect `age` ticks old (0 in the event that started it) that lasts `ticks`: in (0, 1].
inline double progress(long long age, int ticks) {
  return std::clamp(double(age + 1) / double(ticks), 0.0, 1.0);
}
inline double easeOut(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace st::fx
