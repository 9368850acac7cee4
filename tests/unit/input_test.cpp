// Pointer input: what takes a press, how events travel, drags, and the geometry they rely on.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/display_list.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;

// A root with, bottom first: a big button "under" (0,0 200x200), a clip "group" holding a small button "btn"
// at (50,50 40x40) and a cover picture "cover" over (100,100 100x100) with no handler.
json layout() {
  return {
      {"GameRoot", {{"kind", "clip"}, {"class", "Plain"}, {"frames", 1},
                    {"children", {{{"symbol", "bigBtn"}, {"name", "under"}},
                                  {{"symbol", "group"}, {"name", "group"}},
                                  {{"symbol", "coverPic"}, {"name", "cover"}, {"x", 100}, {"y", 100}}}}}},
      {"group", {{"kind", "clip"}, {"children", {{{"symbol", "smallBtn"}, {"name", "btn"}, {"x", 50}, {"y", 50}}}}}},
      {"bigPic", test::image(200, 200)},
      {"bigBtn", test::button("bigPic")},
      {"smallPic", test::image(40, 40)},
      {"smallBtn", test::button("smallPic")},
      {"coverPic", test::image(100, 100)},
  };
}

struct Counts {
  int press = 0, release = 0, click = 0;
};

void count(DisplayObject& d, Counts& c, const std::string& id = "h") {
  d.on(PointerEvent::Press, id, [&c](DisplayObject&) { ++c.press; });
  d.on(PointerEvent::Release, id, [&c](DisplayObject&) { ++c.release; });
  d.on(PointerEvent::Click, id, [&c](DisplayObject&) { ++c.click; });
}

TEST(Input, TopmostTakesThePressAndItBubblesToAncestors) {
  World w(layout());
  Counts btn, group, under;
  Clip* g = w.root().childClip("group");
  count(*g->child("btn"), btn);
  count(*g, group);
  count(*w.root().child("under"), under);
  count(*g->child("btn"), btn);  // same id again adds nothing
  w.scene().pointerDown({60, 60});
  w.scene().pointerUp({60, 60});
  EXPECT_EQ(btn.press, 1);
  EXPECT_EQ(btn.click, 1);
  EXPECT_EQ(group.press, 1) << "a handler on a clip reacts to presses on its children";
  EXPECT_EQ(under.press, 0) << "only the topmost element and its ancestors";
  w.scene().pointerDown({150, 150});  // the cover has no handler, yet it takes the press
  w.scene().pointerUp({150, 150});
  EXPECT_EQ(under.press, 0);
  w.scene().pointerDown({20, 20});
  w.scene().pointerUp({20, 20});
  EXPECT_EQ(under.press, 1);
}

TEST(Input, ClickNeedsTheUpOverTheElementThatTookTheDown) {
  World w(layout());
  Counts btn, under;
  count(*w.root().childClip("group")->child("btn"), btn);
  count(*w.root().child("under"), under);
  w.scene().pointerDown({60, 60});
  w.scene().pointerMove({10, 10});
  w.scene().pointerUp({10, 10});
  EXPECT_EQ(btn.press, 1);
  EXPECT_EQ(btn.click, 0);
  EXPECT_EQ(under.release, 1) << "the release goes to what lies under the finger";
  EXPECT_EQ(under.click, 0);
}

TEST(Input, HiddenOrMouseDisabledElementsLetPressesThrough) {
  World w(layout());
  Counts under, btn;
  count(*w.root().child("under"), under);
  count(*w.root().childClip("group")->child("btn"), btn);
  struct Case {
    const char* what;
    std::function<void(World&)> change;
  } cases[] = {
      {"hidden group", [](World& x) { x.root().child("group")->setVisible(false); }},
      {"mouse-disabled group", [](World& x) { x.root().child("group")->setMouseEnabled(false); }},
  };
  for (auto& c : cases) {
    World x(layout());
    Counts u, b;
    count(*x.root().child("under"), u);
    count(*x.root().childClip("group")->child("btn"), b);
    c.change(x);
    x.tap(*x.root().childClip("group")->child("btn"));
    EXPECT_EQ(b.press, 0) << c.what;
    EXPECT_EQ(u.press, 1) << c.what;
  }
}

TEST(Input, AlphaHitLetsEmptyCornersOfAPictureThrough) {
  // A disc picture over a button: the disc's centre takes the press, its empty corner does not.
  json syms = {
      {"GameRoot", {{"kind", "clip"}, {"class", "Plain"},
                    {"children", {{{"symbol", "bigBtn"}, {"name", "under"}}, {{"symbol", "disc"}, {"name", "disc"}}}}}},
      {"bigPic", test::image(200, 200)},
      {"bigBtn", test::button("bigPic")},
      {"disc", {{"kind", "image"}, {"svg", "disc.svg"}, {"w", 200}, {"h", 200},
                {"svgText", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 200'><circle cx='100' cy='100' r='100'/></svg>"}}},
  };
  World w(syms);
  Counts under, disc;
  count(*w.root().child("under"), under);
  count(*w.root().child("disc"), disc);
  w.scene().pointerDown({100, 100});
  w.scene().pointerUp({100, 100});
  EXPECT_EQ(disc.press, 1);
  EXPECT_EQ(under.press, 0);
  w.scene().pointerDown({8, 8});  // inside the picture's box, outside the disc
  w.scene().pointerUp({8, 8});
  EXPECT_EQ(disc.press, 1);
  EXPECT_EQ(under.press, 1);
}

TEST(Geometry, RotationClockwiseAboutRegistrationPointAndStageBounds) {
  World w(layout());
  DisplayObject* cover = w.root().child("cover");
  Rect b = cover->stageBounds();
  EXPECT_DOUBLE_EQ(b.x, 100);
  EXPECT_DOUBLE_EQ(b.w, 100);
  cover->setRotation(90);  // clockwise on a y-down stage: the square swings to the left of its origin
  b = cover->stageBounds();
  EXPECT_NEAR(b.x, 0, 1e-9);
  EXPECT_NEAR(b.y, 100, 1e-9);
  EXPECT_NEAR(b.w, 100, 1e-9);
  // Turns that cancel out give back the plain box, not the box of a box.
  Clip* group = w.root().childClip("group");
  DisplayObject* btn = group->child("btn");
  group->setRotation(-45);
  btn->setRotation(45);
  b = btn->stageBounds();
  EXPECT_NEAR(b.w, 40, 1e-6);
  EXPECT_NEAR(b.h, 40, 1e-6);
  Rect a{0, 0, 10, 10}, touching{10, 0, 5, 5}, apart{10.5, 0, 5, 5};
  EXPECT_TRUE(a.touches(touching)) << "touching boxes overlap";
  EXPECT_FALSE(a.touches(apart));
}

TEST(Input, DragKeepsThePressOffsetAndMoveToTop) {
  World w(layout());
  Clip& root = w.root();
  DisplayObject* cover = root.child("cover");
  cover->on(PointerEvent::Press, "drag", [&](DisplayObject&) {
    w.scene().startDrag(*cover);
    root.moveChildToTop(*cover);
  });
  cover->on(PointerEvent::Release, "drop", [&](DisplayObject&) { w.scene().stopDrag(); });
  w.scene().pointerDown({110, 120});
  w.scene().pointerMove({510, 620});
  EXPECT_DOUBLE_EQ(cover->x(), 500);
  EXPECT_DOUBLE_EQ(cover->y(), 600);
  w.scene().pointerUp({510, 620});
  w.scene().pointerMove({0, 0});
  EXPECT_DOUBLE_EQ(cover->x(), 500) << "released: no longer follows";
  EXPECT_EQ(root.children().back().get(), cover);
}

// The pressed look: while the finger is down on a control (the element, or its nearest ancestor, that takes
// presses or clicks) it is drawn 0.94 times its size about its own centre; where it is hit and where it lies do
// not change, so it cannot slip from under the finger.
Rect drawnRect(const Scene& scene, const DisplayObject& picture) {
  for (const DrawItem& it : buildDisplayList(scene).items)
    if (it.obj == &picture) {
      EXPECT_DOUBLE_EQ(it.rasterScale, 1) << "the look is drawn from the usual raster";
      return it.world.mapRect(picture.symbol().rect);
    }
  return {};
}

TEST(Input, APressedControlIsDrawnSmallerAboutItsCentreUntilReleased) {
  World w(layout());
  Clip& group = *w.root().childClip("group");
  DisplayObject& btn = *group.child("btn");
  DisplayObject& pic = *static_cast<Clip&>(btn).children().front();
  Counts c;
  count(group, c);  // the handler sits on the clip: the clip is the control, pressed on its picture
  Rect rest = drawnRect(w.scene(), pic);
  ASSERT_EQ(rest.w, 40);

  w.scene().pointerDown({55, 55});
  EXPECT_TRUE(group.pressLook());
  EXPECT_FALSE(btn.pressLook()) << "the look goes on the control, once";
  Rect held = drawnRect(w.scene(), pic);
  EXPECT_NEAR(held.w, 40 * 0.94, 1e-9);
  EXPECT_NEAR(held.centre().x, rest.centre().x, 1e-9);
  EXPECT_NEAR(held.centre().y, rest.centre().y, 1e-9);
  EXPECT_EQ(btn.stageBounds().w, 40) << "bounds leave the look out";
  EXPECT_EQ(w.scene().hitTest({51, 51}), &btn) << "the very edge still takes the finger";

  struct Step {
    Point to;
    bool look;
    const char* what;
  };
  const Step steps[] = {{{150, 20}, false, "slid away onto another element"},
                        {{51, 89}, true, "back at its edge"},
                        {{500, 500}, false, "slid onto nothing"},
                        {{70, 70}, true, "back again"}};
  for (const Step& s : steps) {
    w.scene().pointerMove(s.to);
    EXPECT_EQ(group.pressLook(), s.look) << s.what;
  }
  w.scene().pointerUp({70, 70});
  EXPECT_FALSE(group.pressLook());
  EXPECT_EQ(drawnRect(w.scene(), pic).w, 40);
  EXPECT_EQ(c.click, 1);
}

TEST(Input, OnlyControlsOfButtonSizeThatAreNotDraggedTakeThePressedLook) {
  nlohmann::json lib = layout();
  lib["GameRoot"]["children"].push_back({{"symbol", "roomPic"}, {"name", "room"}, {"x", 300}, {"y", 0}});
  lib["roomPic"] = test::image(700, 700);
  World w(lib);
  Clip& group = *w.root().childClip("group");
  DisplayObject& room = *w.root().child("room");
  DisplayObject& cover = *w.root().child("cover");
  Counts c;
  count(room, c);
  w.scene().pointerDown({600, 300});
  EXPECT_FALSE(room.pressLook()) << "a hotspot over most of the room is scenery";
  w.scene().pointerUp({600, 300});
  w.scene().pointerDown({150, 150});
  EXPECT_FALSE(cover.pressLook()) << "a picture that takes no presses";
  w.scene().pointerUp({150, 150});
  group.on(PointerEvent::Press, "drag", [&w, &group](DisplayObject&) { w.scene().startDrag(group); });
  w.scene().pointerDown({60, 60});
  EXPECT_FALSE(group.pressLook()) << "a dragged element follows the finger instead";
  w.scene().pointerMove({300, 60});
  EXPECT_FALSE(group.pressLook());
  w.scene().pointerUp({300, 60});
  w.scene().stopDrag();
  EXPECT_EQ(c.press, 1);
}

TEST(Services, OnlyHttpAndHttpsAddressesLeave) {
  struct {
    const char* url;
    bool ok;
  } cases[] = {{"https://example.org/x", true}, {"http://example.org", true}, {"HTTPS://EXAMPLE.ORG", true},
               {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"https://", false},
               {"https:///path", false}, {"https://a b", false}, {"-https://x", false}, {"", false}};
  for (auto& c : cases) EXPECT_EQ(isSafeWebAddress(c.url), c.ok) << c.url;
  SystemBrowser b(false);
  EXPECT_FALSE(b.open("ftp://x", "_blank"));
  EXPECT_TRUE(b.open("https://example.org", "_blank"));
  ASSERT_EQ(b.opened().size(), 1u);
  EXPECT_EQ(b.opened()[0].window, "_blank");
}

}  // namespace
}  // namespace st
