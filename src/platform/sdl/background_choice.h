#pragma once
// Whether a frame draws its bottom from the cached background (the still drawings beneath the lowest one that
// moves, composited once: the menu's rain then costs one copy of the sky and the temple plus the rain), keeps
// the cache, drops it or makes it anew. Pure: the compositor makes and draws the cache.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/frame_damage.h"

namespace st {

struct BackgroundChoice {
  enum class Step { Keep, Drop, Build } step = Step::Drop;
  size_t count = 0;  // how many drawings at the bottom the cache stands for (Keep, Build)
};

// `boxes`: the frame's drawings, bottom first; `shown`: the frame shown; `cachedOf`: identities of the drawings
// the cache holds (empty for none); `wholeOutput`: the frame repaints all of the output (only such a frame makes
// the cache, band by band with itself); `lastStill`: how many bottom drawings the frame before kept (updated).
BackgroundChoice chooseBackground(const std::vector<DrawnBox>& boxes, const std::vector<DrawnBox>& shown,
                                  const std::vector<std::uint64_t>& cachedOf, bool wholeOutput, size_t& lastStill);

}  // namespace st
