#include "presentation/end_motes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace st::fx {

namespace {
// A fixed seed's numbers in [0, 1): the motes are the same every time, and the game's random numbers untouched.
double hashed(std::uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return (n & 0xffffffu) / double(0x1000000);
}
constexpr int kMotes = 18;
}  // namespace

void addEndMotes(DisplayList& list, long long now, const Rect& stage) {
  // Added at the end, then turned into place above the first item: no list of their own each tick.
  const size_t from = list.items.size();
  for (int i = 0; i < kMotes; ++i) {
    double speed = 0.6 + 0.9 * hashed(i * 7 + 1);      // stage units a tick
    double size = 12 + 18 * hashed(i * 7 + 2);
    double x0 = stage.x + stage.w * hashed(i * 7 + 3);
    double sway = 10 + 20 * hashed(i * 7 + 4), swayRate = 0.02 + 0.03 * hashed(i * 7 + 5);
    // From the horizon up into the sky (the sea and the panel are drawn over whatever lies below).
    double horizon = stage.y + stage.h * 0.66;
    double span = horizon - stage.y + 2 * size;
    double travelled = std::fmod(double(now) * speed + span * hashed(i * 7 + 6), span);
    double y = horizon + size - travelled;
    double x = x0 + sway * std::sin(double(now) * swayRate + 6.28 * hashed(i * 7 + 7));
    // Brightest mid-way up, gone at top and bottom.
    double glow = std::sin(M_PI * travelled / span);
    Shape s{Shape::Kind::Glow, {x - size / 2, y - size / 2, size, size}, 0xffd58a, 0};
    list.items.push_back(DrawItem::of(s, 0.8 * glow));
  }
  if (from > 1) std::rotate(list.items.begin() + 1, list.items.begin() + static_cast<long>(from), list.items.end());
}

}  // namespace st::fx
