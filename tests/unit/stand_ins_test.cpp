// Which pictures drawn from another scale's raster get their own: one resting at its scale, and a loop's scales,
// but not the scales a tween passes once.
#include <gtest/gtest.h>

#include "platform/sdl/stand_ins.h"

namespace st {
namespace {

// Frames from 1 to `frames`; `drawnAt(frame)` says whether the stand-in is drawn in it. Returns the frame of the
// wish (0: none) and whether it was taken for a loop's.
std::pair<unsigned long long, bool> firstWish(int frames, bool (*drawnAt)(int)) {
  StandIns rule;
  Symbol sym;
  RasterKey key{&sym, 190};
  for (int f = 1; f <= frames; ++f) {
    auto wishes = rule.drawn(f, drawnAt(f) ? std::vector<RasterKey>{key} : std::vector<RasterKey>{});
    if (!wishes.empty()) {
      EXPECT_EQ(wishes.size(), 1u);
      return {f, wishes[0].recurring};
    }
  }
  return {0, false};
}

TEST(StandIns, RestingAtAScaleOrComingBackToItInALoopEarnsARasterAPassingTweenDoesNot) {
  struct Case {
    const char* what;
    bool (*drawnAt)(int);
    unsigned long long frame;
    bool recurring;
  } cases[] = {
      {"at rest from frame 10", [](int f) { return f >= 10; }, 10 + StandIns::kFrames - 1, false},
      {"twice in every 20-frame loop", [](int f) { return f % 20 == 3 || f % 20 == 17; }, 57, true},
      {"once, in a tween", [](int f) { return f == 40; }, 0, false},
      {"five frames, then gone", [](int f) { return f >= 10 && f < 10 + StandIns::kFrames - 1; }, 0, false},
      {"every 100 frames: too seldom", [](int f) { return f % 100 == 0; }, 0, false},
  };
  for (const Case& c : cases) {
    auto [frame, recurring] = firstWish(1000, c.drawnAt);
    EXPECT_EQ(frame, c.frame) << c.what;
    EXPECT_EQ(recurring, c.recurring) << c.what;
  }
}

TEST(StandIns, OneWishPerPictureAndScaleAndDrawingsInOneFrameCountOnce) {
  StandIns rule;
  Symbol a, b;
  RasterKey small{&a, 180}, large{&a, 200}, other{&b, 180};
  size_t wishes = 0;
  for (unsigned long long f = 1; f <= 40; ++f) {
    // Two torches share a picture and a scale: drawn twice in one frame, still one frame of six.
    auto w = rule.drawn(f, {small, small, large, other});
    if (f < StandIns::kFrames) {
      EXPECT_TRUE(w.empty()) << f;
    }
    wishes += w.size();
  }
  EXPECT_EQ(wishes, 3u);
}

}  // namespace
}  // namespace st
