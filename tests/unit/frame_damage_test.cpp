// What a new frame repaints: nothing for a still screen, the old and new places of what moved, the boxes of what
// changed its stacking order, and the whole output when most of it changes.
#include <gtest/gtest.h>

#include "platform/sdl/frame_damage.h"

namespace st {
namespace {

const PixelRect kOutput{0, 0, 1280, 720};

DrawnBox box(std::uint64_t id, int x, int y, int w = 10, int h = 10) { return {id, {x, y, w, h}}; }

struct Case {
  const char* what;
  std::vector<DrawnBox> before, after;
  std::vector<PixelRect> damage;
};

TEST(FrameDamage, RepaintsOnlyWhatChanged) {
  const DrawnBox bg = box(1, 0, 0, 1280, 720);
  const std::vector<Case> cases = {
      {"a still screen", {bg, box(2, 100, 100)}, {bg, box(2, 100, 100)}, {}},
      {"a counter's new value", {bg, box(2, 100, 100)}, {bg, box(3, 100, 100)}, {{100, 100, 10, 10}}},
      {"a move: both places", {bg, box(2, 100, 100)}, {bg, box(4, 300, 100)}, {{100, 100, 10, 10}, {300, 100, 10, 10}}},
      {"a move to a place that overlaps: one rectangle", {bg, box(2, 100, 100)}, {bg, box(4, 105, 100)},
       {{100, 100, 15, 10}}},
      {"something appears", {bg}, {bg, box(5, 50, 60)}, {{50, 60, 10, 10}}},
      {"something goes", {bg, box(5, 50, 60)}, {bg}, {{50, 60, 10, 10}}},
      {"the same picture twice, one of them moves", {bg, box(8, 0, 0), box(8, 40, 0)},
       {bg, box(8, 0, 0), box(11, 80, 0)}, {{40, 0, 10, 10}, {80, 0, 10, 10}}},
      {"off the output: clipped away", {bg, box(9, -50, -50)}, {bg, box(9, -60, -50)}, {}},
      {"most of the output changes: all of it", {bg}, {box(10, 0, 0, 1280, 720)}, {kOutput}},
  };
  for (auto& c : cases) EXPECT_EQ(frameDamage(c.before, c.after, kOutput), c.damage) << c.what;
}

TEST(FrameDamage, AChangeOfStackingOrderRepaintsOneOfThePairWhereTheyMeet) {
  // Both are unchanged in themselves; one of them must be repainted where it lies for the new order to show.
  const DrawnBox bg = box(1, 0, 0, 1280, 720), a = box(6, 10, 10, 40, 40), b = box(7, 30, 30, 40, 40);
  auto damage = frameDamage({bg, a, b}, {bg, b, a}, kOutput);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_TRUE(damage[0] == a.bounds || damage[0] == b.bounds);
}

}  // namespace
}  // namespace st
