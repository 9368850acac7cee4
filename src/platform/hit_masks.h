#pragma once
// Alpha hit areas: a picture takes a press where it is drawn (alpha > 127 in a half-resolution mask). Every
// backend answers from the same masks, made with the desktop's rasterizer: on the desktop as needed, for the
// browser once at build time (encodeHitMasks / decodeHitMasks), so a press lands on the same element everywhere.
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace st {

struct HitMask {
  int w = 0, h = 0;
  std::vector<unsigned char> inside;  // w*h, row-major, 1 where the picture covers the pixel
  bool operator==(const HitMask&) const = default;
};

// Masks are made at this many pixels per stage unit.
inline constexpr double kHitMaskScale = 0.5;

class HitMasks : public AlphaTester {
 public:
  // Makes the mask of a picture that has none yet (the desktop rasterizes it); without a maker, a picture with
  // no mask takes presses anywhere inside its rectangle.
  using Maker = std::function<HitMask(const Symbol&)>;
  explicit HitMasks(Maker maker = {}) : maker_(std::move(maker)) {}

  bool covers(const Symbol& image, Point local) override;
  // Thread-safe: workers may deliver masks while the game runs.
  void put(const Symbol& image, HitMask mask);
  bool has(const Symbol& image) const;
  size_t bytes() const;

 private:
  Maker maker_;
  mutable std::mutex mu_;
  std::map<const Symbol*, HitMask> masks_;
};

// The mask of a raster's alpha channel: `alpha(x, y)` in 0..255 for a w x h raster.
HitMask maskFromAlpha(int w, int h, const std::function<unsigned(int x, int y)>& alpha);

// A compact file of masks keyed by symbol id (run-length rows), and its reader. decodeHitMasks throws
// std::runtime_error for bytes that are not such a file.
std::string encodeHitMasks(const std::map<std::string, HitMask>& masks);
std::map<std::string, HitMask> decodeHitMasks(std::string_view bytes);

}  // namespace st
