#pragma once
// Which parts of the window a new frame changes: the boxes of what was drawn and what is to be drawn are compared,
// and only the boxes of drawings that appeared, went, changed or moved in the stacking order are repainted. A
// still screen gives no damage; a ticking counter gives its own rectangle.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace st {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  bool operator==(const PixelRect&) const = default;
};

// One drawing of a frame: `identity` stands for everything that decides its pixels (texture, transform, colour);
// `bounds` are the output pixels it can touch.
struct DrawnBox {
  std::uint64_t identity = 0;
  PixelRect bounds;
};

// The rectangles to repaint to turn `before` into `after` (bottom first both), merged where they meet. When they
// would cover most of `output`, the one rectangle `output`. Its buffers are kept from frame to frame, so that a
// window's frames allocate nothing once they have grown to the screen's size.
class FrameDamage {
 public:
  // Valid until the next call.
  const std::vector<PixelRect>& compute(const std::vector<DrawnBox>& before, const std::vector<DrawnBox>& after,
                                        const PixelRect& output);

 private:
  void longestIncreasing();
  std::vector<std::pair<std::uint64_t, size_t>> olds_;  // identity, place: sorted
  std::vector<char> taken_, oldKept_, newKept_;
  std::vector<size_t> pairedOld_, pairedNew_;  // each pair's old place and new place, in new order
  std::vector<size_t> tails_, prev_, lis_;
  std::vector<PixelRect> rects_;
};

// The same, once (for a caller that keeps no FrameDamage).
std::vector<PixelRect> frameDamage(const std::vector<DrawnBox>& before, const std::vector<DrawnBox>& after,
                                   const PixelRect& output);

PixelRect intersect(const PixelRect& a, const PixelRect& b);

}  // namespace st
