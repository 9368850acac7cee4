#include "platform/sdl/background_choice.h"

namespace st {

BackgroundChoice chooseBackground(const std::vector<DrawnBox>& boxes, const std::vector<DrawnBox>& shown,
                                  const std::vector<std::uint64_t>& cachedOf, bool wholeOutput, size_t& lastStill) {
  auto same = [&](size_t n) {
    if (n > boxes.size()) return false;
    for (size_t i = 0; i < n; ++i)
      if (boxes[i].identity != cachedOf[i]) return false;
    return true;
  };
  // The bottom drawings this frame keeps from the one shown; only worth caching when the same ones stayed while
  // the next one moved in the frame before too (a screen change moves nearly everything once, then stops).
  size_t still = 0;
  while (still < boxes.size() && still < shown.size() && boxes[still].identity == shown[still].identity) ++still;
  bool moving = still < boxes.size() && still > 0 && still == lastStill;
  lastStill = still;
  // The cache stays while it holds what it held, unless more of the bottom has kept still since (a flash of
  // lightning over the sky has ended, and the temple above it no longer needs drawing every frame).
  if (!cachedOf.empty() && same(cachedOf.size()) && (cachedOf.size() >= still || !moving))
    return {BackgroundChoice::Step::Keep, cachedOf.size()};
  // Made only by a frame that repaints everything anyway (the menu's rain): it is painted band by band with it.
  if (!moving || !wholeOutput) return {BackgroundChoice::Step::Drop, 0};
  return {BackgroundChoice::Step::Build, still};
}

}  // namespace st
