// The display list every backend draws from, the letterbox, and the hit masks the backends share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixture.h"
#include "platform/cairo/cairo_compositor.h"
#include "platform/display_list.h"
#include "platform/hit_masks.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;

// Bottom first: a picture "back", a clip "group" (alpha 0.5) holding a picture "pic", and a text field "label".
json layout() {
  return {
      {"GameRoot", {{"kind", "clip"}, {"class", "Plain"}, {"frames", 1},
                    {"children", {{{"symbol", "backPic"}, {"name", "back"}},
                                  {{"symbol", "group"}, {"name", "group"}, {"x", 100}, {"y", 50}, {"alpha", 0.5}},
                                  {{"symbol", "label"}, {"name", "label"}, {"x", 10}, {"y", 600}}}}}},
      {"group", {{"kind", "clip"}, {"children", {{{"symbol", "smallPic"}, {"name", "pic"}, {"x", 20}, {"y", 30}}}}}},
      {"backPic", test::image(1280, 720)},
      {"smallPic", test::image(40, 40)},
      {"label", test::text()},
  };
}

std::vector<const DisplayObject*> drawn(const DisplayList& list) {
  std::vector<const DisplayObject*> out;
  for (auto& it : list.items) out.push_back(it.obj);
  return out;
}

TEST(DisplayList, PicturesAndTextsInDrawingOrderWithWorldTransformAndAlpha) {
  World w(layout());
  auto& root = w.root();
  DisplayObject* pic = root.childClip("group")->child("pic");
  DisplayObject* label = root.child("label");
  DisplayList list = buildDisplayList(w.scene());
  // The empty text field is left out until it has something to say.
  EXPECT_EQ(drawn(list), (std::vector<const DisplayObject*>{root.child("back"), pic}));
  EXPECT_DOUBLE_EQ(list.items[1].world.tx, 120);
  EXPECT_DOUBLE_EQ(list.items[1].world.ty, 80);
  EXPECT_DOUBLE_EQ(list.items[1].alpha, 0.5);
  EXPECT_FALSE(list.items[1].isText());

  unsigned long long before = list.signature();
  label->setText("Hello");
  list = buildDisplayList(w.scene());
  ASSERT_EQ(list.items.size(), 3u);
  ASSERT_TRUE(list.items[2].isText());
  EXPECT_EQ(*list.items[2].text, "Hello");
  EXPECT_NE(list.signature(), before);
  unsigned long long withText = list.signature();
  EXPECT_EQ(buildDisplayList(w.scene()).signature(), withText) << "the same scene, the same signature";
  label->setText("Hellp");
  EXPECT_NE(buildDisplayList(w.scene()).signature(), withText);
}

TEST(DisplayList, FarAwayAndNonFiniteElementsAreLeftOutAndNeverBreakDrawing) {
  World w(layout());
  DisplayObject* pic = w.root().childClip("group")->child("pic");
  Rect area = drawnArea(w.scene().library());
  struct Case {
    double x, y;
    bool shown;
  } cases[] = {
      {area.x - 39, 300, true},    // overlaps the margin by a unit
      {area.x - 81, 300, false},   // wholly left of the drawn area
      {300, area.bottom() + 1, false},
      {1e200, 70, false},
      {-1e300, -1e300, false},
      {std::numeric_limits<double>::quiet_NaN(), 0, false},
      {std::numeric_limits<double>::infinity(), 0, false},
  };
  for (auto& c : cases) {
    pic->setPosition(c.x - 100, c.y - 50);  // the group stands at 100, 50
    auto list = drawn(buildDisplayList(w.scene()));
    bool shown = std::find(list.begin(), list.end(), pic) != list.end();
    EXPECT_EQ(shown, c.shown) << c.x << "," << c.y;
  }
  // A screenshot of a scene holding such an element is written as usual.
  pic->setPosition(1e200, 70);
  RasterCache rasters;
  CairoCompositor shots(w.scene().library(), rasters);
  auto file = test::tempDir("shot") / "far.png";
  EXPECT_TRUE(shots.write(w.scene(), file.string(), 320, 180));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  std::filesystem::remove_all(file.parent_path());
}

TEST(Letterbox, StageFitsWholeCentredAndMapsBack) {
  World w(layout());
  const Library& lib = w.scene().library();
  struct Case {
    int w, h;
    double scale, ox, oy;
  } cases[] = {
      {1280, 720, 1, 0, 0},
      {2532, 1170, 1170.0 / 720, (2532 - 1280 * 1170.0 / 720) / 2, 0},  // a 19.5:9 phone in landscape
      {1170, 2532, 1170.0 / 1280, 0, (2532 - 720 * 1170.0 / 1280) / 2},  // and in portrait
  };
  for (auto& c : cases) {
    Letterbox lb = Letterbox::fit(lib, c.w, c.h);
    EXPECT_NEAR(lb.scale, c.scale, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(lb.ox, c.ox, 1e-9);
    EXPECT_NEAR(lb.oy, c.oy, 1e-9);
    Point p = lb.stageToPixels().apply({640, 360});
    Point back = lb.toStage(p.x, p.y);
    EXPECT_NEAR(back.x, 640, 1e-9);
    EXPECT_NEAR(back.y, 360, 1e-9);
  }
  // A phone's margins show the drawn area beyond the stage; a 16:9 window shows just the stage.
  EXPECT_EQ(Letterbox::fit(lib, 2532, 1170).visiblePixels(lib, 2532, 1170).w, 2532);
  Rect exact = Letterbox::fit(lib, 1280, 720).visiblePixels(lib, 1280, 720);
  EXPECT_EQ(exact.w, 1280);
  EXPECT_EQ(exact.h, 720);
}

TEST(HitMasks, FileRoundTripsAndDamageIsRefused) {
  std::map<std::string, HitMask> masks;
  masks["empty"] = HitMask{0, 0, {}};
  masks["ring"] = maskFromAlpha(9, 7, [](int x, int y) { return (x - 4) * (x - 4) + (y - 3) * (y - 3) <= 9 ? 255u : 0u; });
  masks["full"] = maskFromAlpha(300, 2, [](int, int) { return 200u; });   // one run longer than 127
  masks["edge"] = maskFromAlpha(3, 1, [](int x, int) { return x == 0 ? 128u : 127u; });  // > 127 counts
  std::string bytes = encodeHitMasks(masks);
  EXPECT_EQ(decodeHitMasks(bytes), masks);
  EXPECT_EQ(masks["edge"].inside, (std::vector<unsigned char>{1, 0, 0}));

  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_THROW(decodeHitMasks(std::string_view(bytes).substr(0, cut)), std::runtime_error) << "cut at " << cut;
  std::string extra = bytes + "x";
  EXPECT_THROW(decodeHitMasks(extra), std::runtime_error) << "bytes after the last mask";
  std::string tooLong = bytes;
  tooLong.back() = static_cast<char>(tooLong.back() + 1);  // the last row's run overshoots its width
  EXPECT_THROW(decodeHitMasks(tooLong), std::runtime_error);
}

TEST(HitMasks, PressesFollowTheMaskOrTheRectangleWithoutOne) {
  Symbol pic;
  pic.kind = Symbol::Kind::Image;
  pic.rect = {-10, -10, 20, 20};
  HitMasks bare;
  EXPECT_TRUE(bare.covers(pic, {9, 9}));
  EXPECT_FALSE(bare.covers(pic, {11, 0}));
  // The left half covered, at half resolution.
  HitMasks masked;
  masked.put(pic, maskFromAlpha(10, 10, [](int x, int) { return x < 5 ? 255u : 0u; }));
  EXPECT_TRUE(masked.covers(pic, {-9.5, 0}));
  EXPECT_TRUE(masked.covers(pic, {-0.5, 9}));
  EXPECT_FALSE(masked.covers(pic, {0.5, 0}));
  EXPECT_FALSE(masked.covers(pic, {-10.2, 0})) << "just outside the picture";
}

}  // namespace
}  // namespace st
