// Moving between rooms: arrows through the room's fade, jumps, the grate message and the page buttons.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;

// This must equal both the frame count in gameRoot() and the frame of its "end" label.
constexpr int kEndFrame = 39;

// The rooms "a" to "u" take frames 7 to 27: "f" is 7 + 5 = 12. Tests look frames up by label, so
// these numbers matter only inside this world.
json gameRoot(json children) {
  json labels = {{"menuz", 3}, {"intro", 4}, {"run", 5}, {"end", kEndFrame}};
  for (int i = 0; i < 21; ++i) labels[std::string(1, char('a' + i))] = 7 + i;
  return {{"kind", "clip"}, {"frames", 39}, {"labels", labels}, {"children", children}};
}

// Here frames is a first and last pair, given as labels or as numbers, so a pair of equal entries
// means a single frame.
json placed(const std::string& symbol, const std::string& name, json frames, double x, double y) {
  return {{"symbol", symbol}, {"name", name}, {"frames", frames}, {"x", x}, {"y", y}};
}

// Every room has its fade and all four arrows; the jump buttons and the grate stand in every room too, so
// that each can be tried from anywhere. Room "a" holds a three-frame stone with the two page buttons.
json navWorld() {
  json kids = json::array();
  // Each fade stands on its own room's frame alone and is named after it, such as "fadef" in room
  // "f".
  for (int i = 0; i < 21; ++i) {
    std::string l(1, char('a' + i));
    kids.push_back(placed("fade1copy_227", "fade" + l, json{l, l}, 0, 0));
  }
  // The span runs from frame 7 to frame 27, so no control stands on the menu or on the end frame.
  json rooms = json{"a", "u"};
  kids.push_back(placed("rightArrow_221", "right", rooms, 1216, 300));
  kids.push_back(placed("leftArrowBtn_234", "left", rooms, 64, 300));
  kids.push_back(placed("upArrowBtn_224", "up", rooms, 640, 70));
  kids.push_back(placed("downArrowBtn_254", "down", rooms, 640, 512));
  // The jump buttons and the grate are 150 apart and 80 wide, which leaves gaps: a tap on one
  // cannot land on its neighbour.
  kids.push_back(placed("_btnPresscopy23_276", "toJ", rooms, 200, 150));
  kids.push_back(placed("_btnPresscopy26_307", "toU", rooms, 350, 150));
  kids.push_back(placed("_btnPresscopy27_294", "toO", rooms, 500, 150));
  kids.push_back(placed("_btnPresss1copy7_232", "toE", rooms, 650, 150));
  kids.push_back(placed("_btnPresscopy24_275", "grate", rooms, 800, 150));
  kids.push_back(placed("stone", "stone", json{"a", "a"}, 200, 300));
  // The offset of -40 centres the 80 by 80 button on the point where its control is placed. The
  // name "btn1" is the one btn() looks up.
  json btn1 = json::array({{{"symbol", "btn"}, {"name", "btn1"}, {"x", -40}, {"y", -40}}});
  // All controls share this one shape. What tells them apart is the class name, which picks the
  // behaviour under test.
  auto control = [&](const char* cls) { return json{{"kind", "clip"}, {"class", cls}, {"children", btn1}}; };
  return {
      {"GameRoot", gameRoot(kids)},
      {"btnLook", test::image(80, 80, "bounds")},
      {"btn", test::button("btnLook")},
      // Drawn over the room while it plays, but never in the way of a tap.
      {"fadeLook", test::image(1280, 720, "none")},
      {"fade1copy_227", {{"kind", "clip"}, {"frames", 3}, {"children", {{{"symbol", "fadeLook"}, {"frames", {2, 3}}}}}}},
      {"rightArrow_221", control("rightArrow_221")},
      {"leftArrowBtn_234", control("leftArrowBtn_234")},
      {"upArrowBtn_224", control("upArrowBtn_224")},
      {"downArrowBtn_254", control("downArrowBtn_254")},
      {"_btnPresscopy23_276", control("_btnPresscopy23_276")},
      {"_btnPresscopy26_307", control("_btnPresscopy26_307")},
      {"_btnPresscopy27_294", control("_btnPresscopy27_294")},
      {"_btnPresss1copy7_232", control("_btnPresss1copy7_232")},
      {"_btnPresscopy24_275", control("_btnPresscopy24_275")},
      {"_NextFrame_313", control("_NextFrame_313")},
      {"prevFrame_314", control("prevFrame_314")},
      // It stops by itself on frame 1 only: on the others only the page buttons hold it.
      {"stone",
       {{"kind", "clip"},
        {"frames", 3},
        {"stops", {1}},
        {"children", {placed("_NextFrame_313", "next", json{1, 2}, 0, 0), placed("prevFrame_314", "prev", json{1, 3}, 200, 0)}}}},
  };
}

// Each test gets a fresh World. It goes to a room with enter(), presses a control with click(),
// lets time pass with tick(), then reads the root's frame and the record's "po".
class Navigation : public ::testing::Test {
 protected:
  Navigation() : w(navWorld()) {
    w.tick();  // the GameRoot sets its fields on frame 2 and holds there
  }
  // Goes straight to the room without an arrow or its fade, so the start of a test does not depend
  // on what it tests.
  void enter(const std::string& room) { w.game().show(room); }
  // Null when the control does not stand on the current frame. click() reports that case; other
  // callers must be sure of the control.
  DisplayObject* btn(const std::string& control) {
    Clip* c = w.root().childClip(control);
    return c ? c->child("btn1") : nullptr;
  }
  // A failed ASSERT here leaves this helper but not the calling test, which then runs on.
  void click(const std::string& control) {
    DisplayObject* b = btn(control);
    ASSERT_TRUE(b) << control;
    w.tap(*b);
  }
  // The label must exist, as the result is used unchecked.
  int frameOf(const std::string& label) { return *w.root().symbol().frameOfLabel(label); }
  std::string po() { return w.record().text("po").value_or("(unset)"); }

  World w;
};

// The click starts the three-frame fade from its first frame. One tick brings it to the second,
// and there the room changes.
TEST_F(Navigation, ArrowMovesWhenTheFadeReachesItsSecondFrame) {
  enter("f");
  click("right");
  EXPECT_EQ(w.root().currentFrame(), frameOf("f")) << "the room stays until the fade has played on";
  EXPECT_TRUE(w.root().childClip("fadef")->playing());
  w.tick();
  EXPECT_EQ(w.root().currentFrame(), frameOf("d"));
  EXPECT_EQ(po(), "d");
  // Four ticks are more than a whole fade, so a fade wrongly started in "d" would have reached its
  // second frame by now.
  w.tick(4);
  EXPECT_EQ(w.root().currentFrame(), frameOf("d")) << "the new room's fade holds still";
  EXPECT_FALSE(w.root().childClip("faded")->playing());
}

TEST_F(Navigation, LastArrowClickedBeforeTheFadeChangesTheRoomWins) {
  enter("f");
  click("right");  // to "d"
  click("down");   // to "c"
  click("left");   // to "e"
  // Three clicks led to a single fade, and this one tick is enough for the last target to be
  // taken.
  w.tick();
  EXPECT_EQ(w.root().currentFrame(), frameOf("e"));
  EXPECT_EQ(po(), "e");
}

TEST_F(Navigation, ArrowsFollowTheMovementTableAndEveryEntryClearsTheInfoLine) {
  struct Case {
    const char* from;
    const char* arrow;
    const char* to;
  };
  const Case cases[] = {
      {"f", "right", "d"}, {"f", "left", "e"}, {"f", "up", "l"},   {"f", "down", "c"},
      {"b", "up", "e"},    {"b", "down", "e"}, {"j", "down", "f"}, {"u", "left", "j"},
      {"h", "down", "end"}, {"s", "up", "end"}, {"a", "right", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.arrow);
    enter(c.from);
    // A line is put up first, since otherwise an empty one after the move would prove nothing.
    w.game().setInfo("You took the dagger.");
    click(c.arrow);
    w.tick();
    EXPECT_EQ(w.root().currentFrame(), frameOf(c.to));
    // The end is not a room: its frame is checked, but not "po" or the info line.
    if (std::string(c.to) == "end") {
      EXPECT_EQ(w.root().currentFrame(), kEndFrame);
      continue;
    }
    EXPECT_EQ(po(), c.to);
    EXPECT_EQ(w.game().fields.info, "");
  }
}

TEST_F(Navigation, JumpButtonsShowTheirRoomAtOnceThroughItsEntry) {
  struct Case {
    const char* button;
    const char* room;
  };
  const Case cases[] = {{"toJ", "j"}, {"toU", "u"}, {"toO", "o"}, {"toE", "e"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    enter("f");
    // A pending target is planted to show that a jump neither uses nor changes it. Had the jump
    // started a fade, the ticks below would give it time to move the room to "b".
    w.game().fields.newPo = "b";
    w.game().setInfo("There's a grate over the hole.");
    click(c.button);
    EXPECT_EQ(w.root().currentFrame(), frameOf(c.room)) << "no fade, no tick needed";
    EXPECT_EQ(po(), c.room);
    EXPECT_EQ(w.game().fields.info, "");
    EXPECT_EQ(w.game().fields.newPo, "b");
    w.tick(3);
    EXPECT_EQ(w.root().currentFrame(), frameOf(c.room)) << "nothing else moves afterwards";
  }
}

TEST_F(Navigation, ControlsActOnlyWhenTheFingerIsLiftedOverThem) {
  enter("f");
  for (const char* control : {"right", "toJ", "grate"}) {
    SCOPED_TRACE(control);
    // The point is taken once, so that press and release refer to the same place.
    Point on = btn(control)->stageBounds().centre();
    w.scene().pointerDown(on);
    w.tick();
    ASSERT_EQ(w.root().currentFrame(), frameOf("f"));
    EXPECT_FALSE(w.root().childClip("fadef")->playing());
    EXPECT_EQ(w.game().fields.info, "");
    // The button reaches 40 from its centre, so 100 further down is clearly outside it.
    w.scene().pointerUp({on.x, on.y + 100});  // lifted elsewhere: no click
    w.tick();
    EXPECT_EQ(w.root().currentFrame(), frameOf("f"));
    EXPECT_EQ(w.game().fields.info, "");
  }
}

TEST_F(Navigation, GrateTellsWhatItIs) {
  enter("f");
  click("grate");
  EXPECT_EQ(w.game().fields.info, "There's a grate over the hole.");
  EXPECT_EQ(w.root().currentFrame(), frameOf("f"));
}

TEST_F(Navigation, PageButtonsTurnTheClipTheyStandInAndHoldIt) {
  enter("a");
  Clip* stone = w.root().childClip("stone");
  ASSERT_TRUE(stone);
  auto page = [&](const char* button) {
    // The button is looked up anew for each press because it may be absent from the frame just
    // turned to. A failed ASSERT ends just this lambda.
    Clip* c = stone->childClip(button);
    ASSERT_TRUE(c) << button;
    w.tap(*c->child("btn1"));
  };
  // Without the stop on frame 1, two ticks would have carried the stone to frame 3.
  w.tick(2);
  ASSERT_EQ(stone->currentFrame(), 1) << "the stone holds until a button turns it";
  page("prev");
  EXPECT_EQ(stone->currentFrame(), 1) << "back on frame 1 does nothing";
  page("next");
  EXPECT_EQ(stone->currentFrame(), 2);
  // Frame 2 has no stop of its own, so the stone stays there only if the button's action halted
  // it.
  w.tick(3);
  EXPECT_EQ(stone->currentFrame(), 2) << "and stops there";
  page("next");  // frame 3 does not hold this button any more
  EXPECT_EQ(stone->currentFrame(), 3);
  EXPECT_EQ(stone->child("next"), nullptr);
  // The first press goes from frame 3 to 2, the second from 2 to 1. "prev" spans all three frames,
  // so it can be pressed again at once.
  page("prev");
  page("prev");
  EXPECT_EQ(stone->currentFrame(), 1);
  EXPECT_NE(stone->child("next"), nullptr);
  // The buttons turned the stone alone; the root, their clip's parent, is still in room "a".
  EXPECT_EQ(w.root().currentFrame(), frameOf("a"));
}

}  // namespace
}  // namespace st
