// When the window composites the still bottom of a frame once (the menu's rain over its sky and temple) and when
// it keeps, drops or remakes that cache, frame after frame.
#include <gtest/gtest.h>

#include "platform/sdl/background_choice.h"

namespace st {
namespace {

std::vector<DrawnBox> frameOf(std::vector<std::uint64_t> ids) {
  std::vector<DrawnBox> out;
  for (auto id : ids) out.push_back({id, {0, 0, 10, 10}});
  return out;
}

using Step = BackgroundChoice::Step;

TEST(BackgroundChoice, MadeOnceTheBottomStaysStillUnderAMovingDrawingKeptWhileItStaysDroppedWhenItChanges) {
  // Frames in a row: the sky (1) and the temple (2) stay, the rain (10, 11, ...) moves over them.
  struct Row {
    std::vector<std::uint64_t> frame;
    bool wholeOutput;
    Step step;
    size_t count;
  };
  const Row rows[] = {
      {{1, 2, 10}, true, Step::Drop, 0},   // a new screen: nothing kept yet
      {{1, 2, 11}, true, Step::Drop, 0},   // still 2 for the first time: not yet worth it
      {{1, 2, 12}, true, Step::Build, 2},  // still 2 again, under a moving drawing: made with this frame
      {{1, 2, 13}, true, Step::Keep, 2},   // the rain moves on over it
      {{1, 2, 13}, false, Step::Keep, 2},  // nothing moved: kept all the same
      {{1, 3, 14}, true, Step::Drop, 0},   // the temple changed: the cache no longer holds what is drawn
  };
  std::vector<DrawnBox> shown;
  std::vector<std::uint64_t> cached;
  size_t lastStill = 0;
  int n = 0;
  for (const Row& r : rows) {
    auto boxes = frameOf(r.frame);
    BackgroundChoice c = chooseBackground(boxes, shown, cached, r.wholeOutput, lastStill);
    EXPECT_EQ(c.step, r.step) << "frame " << n;
    EXPECT_EQ(c.count, r.count) << "frame " << n;
    if (c.step == Step::Drop) cached.clear();
    if (c.step == Step::Build) cached.assign(r.frame.begin(), r.frame.begin() + static_cast<long>(c.count));
    shown = boxes;
    ++n;
  }
}

TEST(BackgroundChoice, OnlyAFrameThatRepaintsEverythingMakesItAndMoreStillBelowRemakesIt) {
  size_t lastStill = 2;
  std::vector<std::uint64_t> none;
  // Still 2 twice under a moving drawing, but the frame repaints only a part: not made.
  EXPECT_EQ(chooseBackground(frameOf({1, 2, 12}), frameOf({1, 2, 11}), none, false, lastStill).step, Step::Drop);
  // A flash of lightning (5) over the sky had kept the cache to the sky; it ended and the temple has stayed still
  // two frames under the rain: the cache is made again of both.
  std::vector<std::uint64_t> sky{1};
  lastStill = 2;
  BackgroundChoice c = chooseBackground(frameOf({1, 2, 21}), frameOf({1, 2, 20}), sky, true, lastStill);
  EXPECT_EQ(c.step, Step::Build);
  EXPECT_EQ(c.count, 2u);
}

}  // namespace
}  // namespace st
