// Close-up views: opening at a label, closing with the back button, and clicks that end on the view.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;

// Builds a small game world in JSON and taps through it to check how close-up views open, hold,
// cover the room and close. gameRoot() and placed() supply the pieces, zoomWorld() assembles them,
// and the ZoomViews fixture starts each test in room "b" with the view closed. The tests then read
// the state from the frame of the "zooms" clip: 1 is closed, 2 to 6 are the five views. Room
// labels "a" to "u" fall on root frames 7 to 27, so "b" is frame 8.
json gameRoot(json children) {
  json labels = {{"menuz", 3}, {"intro", 4}, {"run", 5}, {"end", 39}};
  for (int i = 0; i < 21; ++i) labels[std::string(1, char('a' + i))] = 7 + i;
  return {{"kind", "clip"}, {"frames", 39}, {"labels", labels}, {"children", children}};
}

// frames is a first and last pair, given as labels or as numbers: {"b", "b"} is that one frame,
// {2, 6} is five frames.
json placed(const std::string& symbol, const std::string& name, json frames, double x, double y) {
  return {{"symbol", symbol}, {"name", name}, {"frames", frames}, {"x", x}, {"y", y}};
}

// Room "b" holds the five zoom buttons in a row and the grate message under the middle of the view.
// The view has its full-screen background, a small blocker in the top-left corner, a panel on frame
// "chest1" only, and the back button.
json zoomWorld() {
  // The view clip spans all the lettered rooms, root frames 7 to 27, while the buttons and the
  // grate exist in "b" alone.
  json rooms = json{"a", "u"};
  json btn1 = json::array({{{"symbol", "btn"}, {"name", "btn1"}}});
  auto control = [&](const char* cls) { return json{{"kind", "clip"}, {"class", cls}, {"children", btn1}}; };
  const char* zoomClasses[] = {"_btnPresscopy25_204", "_btnPresscopy28_269", "_btnPresscopy29_304", "zoomShedBtn",
                               "zoomCrateBtn"};
  json kids = json::array();
  // x runs 100, 250, 400, 550, 700; with looks 80 wide the buttons stand 70 apart and never
  // overlap.
  for (int i = 0; i < 5; ++i) kids.push_back(placed(zoomClasses[i], zoomClasses[i], json{"b", "b"}, 100 + 150 * i, 450));
  kids.push_back(placed("_btnPresscopy24_275", "grate", json{"b", "b"}, 600, 300));
  // Added after the buttons and the grate, so that an open view lies over them.
  kids.push_back(placed("zooms_92", "zooms", rooms, 0, 0));
  // Nothing in zooms_92 is placed on frame 1, which is what makes it the closed state. The
  // background, blocker and back button share frames 2 to 6, and the panel has frame 3 to itself.
  json syms = {
      {"GameRoot", gameRoot(kids)},
      {"btnLook", test::image(80, 80, "bounds")},
      {"btn", test::button("btnLook")},
      {"viewBackground", test::image(1280, 720, "bounds")},
      {"blockerLook", test::image(100, 100, "bounds")},
      {"panel", test::image(200, 200, "bounds")},
      {"bgBlock_9", {{"kind", "clip"}, {"children", {{{"symbol", "blockerLook"}, {"name", "blocker"}}}}}},
      {"backBtnMainMC_94", {{"kind", "clip"}, {"children", {{{"symbol", "btn"}, {"name", "backBtn"}}}}}},
      {"zooms_92",
       {{"kind", "clip"},
        {"frames", 6},
        {"labels", {{"riverPuzzle", 2}, {"chest1", 3}, {"chest2", 4}, {"shed", 5}, {"crate", 6}}},
        {"children",
         {placed("viewBackground", "bg", json{2, 6}, 0, 0), placed("bgBlock_9", "blockerClip", json{2, 6}, 0, 0),
          placed("panel", "chest1Panel", json{"chest1", "chest1"}, 500, 200),
          placed("backBtnMainMC_94", "back", json{2, 6}, 1168, 20)}}}},
  };
  for (const char* c : zoomClasses) syms[c] = control(c);
  syms["_btnPresscopy24_275"] = control("_btnPresscopy24_275");
  return syms;
}

class ZoomViews : public ::testing::Test {
 protected:
  ZoomViews() : w(zoomWorld()) {
    w.tick();
    w.game().show("b");
  }
  // Looks the clip up afresh at each call, so it also serves after a restart. The root must be in
  // a room that holds the clip, since the result is dereferenced unchecked.
  Clip& zooms() { return *w.root().childClip("zooms"); }
  // A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
  void click(Clip& parent, const std::string& control, const std::string& child = "btn1") {
    Clip* c = parent.childClip(control);
    ASSERT_TRUE(c && c->child(child)) << control;
    w.tap(*c->child(child));
  }
  World w;
};

TEST_F(ZoomViews, EachButtonOpensItsViewAndTheBackButtonClosesIt) {
  struct Case {
    const char* button;
    const char* view;
    int frame;
  };
  // The frame column must agree with the labels of zooms_92 in zoomWorld().
  const Case cases[] = {{"_btnPresscopy25_204", "riverPuzzle", 2},
                        {"_btnPresscopy28_269", "chest1", 3},
                        {"_btnPresscopy29_304", "chest2", 4},
                        {"zoomShedBtn", "shed", 5},
                        {"zoomCrateBtn", "crate", 6}};
  w.tick(3);
  EXPECT_EQ(zooms().currentFrame(), 1) << "closed when the room comes on screen, and it stays so";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    click(w.root(), c.button);
    EXPECT_EQ(zooms().currentFrame(), c.frame);
    EXPECT_EQ(zooms().currentLabel(), c.view);
    w.tick(3);
    EXPECT_EQ(zooms().currentFrame(), c.frame) << "an open view holds still";
    // The panel is placed on the chest1 frame alone, so its presence tells that the right view's
    // content is up, not just the right number.
    EXPECT_EQ(zooms().child("chest1Panel") != nullptr, std::string(c.view) == "chest1");
    click(zooms(), "back", "backBtn");
    EXPECT_EQ(zooms().currentFrame(), 1);
    EXPECT_EQ(zooms().child("bg"), nullptr) << "the view's content leaves with it";
    w.tick(3);
    EXPECT_EQ(zooms().currentFrame(), 1);
  }
}

TEST_F(ZoomViews, ClicksOnAnOpenViewDoNotReachTheRoomBeneath) {
  DisplayObject* grate = w.root().childClip("grate")->child("btn1");
  Point underView = grate->stageBounds().centre();
  // Presses a point of the stage rather than a chosen object, so whatever lies on top there
  // receives it.
  auto tapAt = [&](Point p) {
    w.scene().pointerDown(p);
    w.scene().pointerUp(p);
  };
  // Done first with the view closed: it proves the point really hits the grate, without which the
  // empty info expected below would mean nothing.
  tapAt(underView);
  ASSERT_EQ(w.game().fields.info, "There's a grate over the hole.") << "with the view closed the room takes it";
  for (const char* view : {"riverPuzzle", "chest1", "crate"}) {
    SCOPED_TRACE(view);
    // Opens the view directly, without its button, so this test depends only on what an open view
    // does with clicks.
    zooms().gotoAndStop(view);
    // Clears the grate's message from the earlier tap, so any text found afterwards comes from a
    // click that got through.
    w.game().setInfo("");
    tapAt(underView);  // on the background
    DisplayObject* blocker = zooms().childClip("blockerClip")->child("blocker");
    w.tap(*blocker);
    EXPECT_EQ(w.game().fields.info, "");
    EXPECT_EQ(zooms().currentLabel(), view) << "the view stays open";
    // Frame 8 is room "b": neither tap moved the player elsewhere.
    EXPECT_EQ(w.root().currentFrame(), 8);
    EXPECT_TRUE(zooms().child("bg")->hasHandlers(PointerEvent::Click)) << "bgBP, attached on the first open frame";
  }
}

TEST_F(ZoomViews, OpeningAndClosingWaitForTheFingerToBeLifted) {
  Point open = w.root().childClip("zoomShedBtn")->child("btn1")->stageBounds().centre();
  w.scene().pointerDown(open);
  EXPECT_EQ(zooms().currentFrame(), 1);
  w.scene().pointerUp(open);
  ASSERT_EQ(zooms().currentLabel(), "shed");
  // The back button is on the stage only from frame 2 on, so its position can be taken only once
  // the view is open.
  Point back = zooms().childClip("back")->child("backBtn")->stageBounds().centre();
  w.scene().pointerDown(back);
  EXPECT_EQ(zooms().currentLabel(), "shed");
  w.scene().pointerUp(back);
  EXPECT_EQ(zooms().currentFrame(), 1);
}

TEST_F(ZoomViews, ARestartFindsTheViewClosed) {
  click(w.root(), "_btnPresscopy29_304");
  ASSERT_EQ(zooms().currentLabel(), "chest2");
  // The view is left open on purpose; the tick and show("b") that follow repeat the fixture's own
  // start, so the room is entered as in a new game.
  w.restart();
  w.tick();
  w.game().show("b");
  EXPECT_EQ(zooms().currentFrame(), 1);
}

}  // namespace
}  // namespace st
