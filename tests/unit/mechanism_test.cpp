// Mechanisms and scenery: the pipe wall and its lever, the bones, the pull levers, scenery that follows the
// record (the crate and the shed's door among it) and the worm stone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "puzzles/bone_test.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;
using test::framedClip;
using test::placed;

// Segments 6, 9, 10 and 12 turn between two frames, the other eleven between four. The world
// builder picks each segment's symbol by this and the solving test counts its presses by it, so
// the two stay in step.
bool twoPositions(int k) { return k == 6 || k == 9 || k == 10 || k == 12; }

// The order matters: entry i becomes the stage label for frame i + 2, so a new view also needs the
// loop bound of 5, the frame count and the stops list changed.
const char* const kStages[] = {"river", "leverOnly", "water", "scenery", "stone"};

// The root's frame 2 is the courtyard with the bones; a `stage` clip on both frames holds the other pieces, one
// frame label each (frame 1 empty).
json mechanismWorld() {
  // The segments stand in rows of five, 100 units apart. With k = 7, (k - 1) % 5 + 1 gives column
  // 2 and (k - 1) / 5 + 1 gives row 2, so s7 is placed at (200, 200).
  json pipes = json::array();
  for (int k = 1; k <= 15; ++k)
    pipes.push_back(placed(twoPositions(k) ? "seg2" : "seg4", "s" + std::to_string(k), 100.0 * ((k - 1) % 5 + 1),
                           100.0 * ((k - 1) / 5 + 1)));
  // Every lever symbol below reuses this definition. The hit button has no frame range of its own,
  // and the tests press it again with the lever at frame 2, so it must stay reachable on both
  // frames.
  json lever = framedClip(2);
  lever["children"].push_back(placed("btn", "hit", 0, 0));
  // The last argument gives the first and last label on which a piece is present. The pipe lever
  // spans two views so that it can also be shown without the wall; the gates span "water" and
  // "scenery" because tests in both views look at them.
  json stageKids = json::array({
      placed("wallPipePuzzle_96", "pipes", 0, 0, json{"river", "river"}),
      placed("leverMC4copy_288", "pipeLever", 800, 200, json{"river", "leverOnly"}),
      placed("leverMC4copy2_217", "lever1", 100, 100, json{"water", "water"}),
      placed("leverMC4copy3_296", "leverW1", 200, 100, json{"water", "water"}),
      placed("leverMC4copy4_305", "leverW2", 300, 100, json{"water", "water"}),
      placed("leverMC4copy5_309", "leverW3", 400, 100, json{"water", "water"}),
      placed("gate_1copy_230", "gate", 100, 300, json{"water", "scenery"}),
      placed("gate_waterlevel_306", "waterGate", 200, 300, json{"water", "scenery"}),
      placed("waterHoleLocked_274", "waterHole", 300, 300, json{"scenery", "scenery"}),
      placed("riverPuzzle_203", "riverPuzzle", 400, 300, json{"scenery", "scenery"}),
      placed("chest1_265", "chest1", 500, 300, json{"scenery", "scenery"}),
      placed("chest1copy_303", "chest2", 600, 300, json{"scenery", "scenery"}),
      placed("crateMc", "crate1", 700, 300, json{"scenery", "scenery"}),
      placed("shed", "shed", 800, 300, json{"scenery", "scenery"}),
      placed("stoneMove_312", "stone", 100, 500, json{"stone", "stone"}),
  });
  // "river" lands on frame 2 and "stone" on frame 6. Frame 1 gets no label and no pieces, which
  // show() depends on.
  json stageLabels = json::object();
  for (int i = 0; i < 5; ++i) stageLabels[kStages[i]] = i + 2;
  json bones = json::array();
  for (int k = 1; k <= 7; ++k) bones.push_back(placed("boneDrag_280", "bone" + std::to_string(k), 100.0 * k, 600));
  // The worm is placed on frame 2 alone, so it leaves when the stone goes back to frame 1 and is
  // there again on the next lift.
  json stone = framedClip(2);
  stone["children"].push_back(placed("look20", "worm", 0, 0, json{2, 2}));
  json scenery = framedClip(2);
  return {
      {"GameRoot",
       {{"kind", "clip"},
        {"class", "fixtureRoot"},
        {"frames", 2},
        {"stops", {1, 2}},
        {"children",
         {placed("stage", "stage", 0, 0), placed("platformLook", "platform1", 400, 300, json{2, 2}),
          placed("stoneSet", "stoneSet1", 1000, 100, json{2, 2}), placed("bonesGroup", "bones", 50, 20, json{2, 2})}}}},
      {"stage", {{"kind", "clip"}, {"frames", 6}, {"labels", stageLabels}, {"stops", {1, 2, 3, 4, 5, 6}}, {"children", stageKids}}},
      {"look20", test::image(20, 20, "bounds")},
      {"btn", test::button("look20")},
      {"seg4", framedClip(4)},
      {"seg2", framedClip(2)},
      {"wallPipePuzzle_96", {{"kind", "clip"}, {"children", pipes}}},
      {"leverMC4copy_288", lever},
      {"leverMC4copy2_217", lever},
      {"leverMC4copy3_296", lever},
      {"leverMC4copy4_305", lever},
      {"leverMC4copy5_309", lever},
      {"gate_1copy_230", scenery},
      {"gate_waterlevel_306", scenery},
      {"waterHoleLocked_274", scenery},
      {"riverPuzzle_203", scenery},
      {"chest1_265", scenery},
      {"chest1copy_303", scenery},
      {"crateMc", scenery},
      {"shedDoorMc", scenery},
      {"shed", {{"kind", "clip"}, {"children", {placed("look20", "", 0, 0), placed("shedDoorMc", "door", 0, 0)}}}},
      {"stoneMove_312", stone},
      {"platformLook", test::image(200, 100, "none")},
      {"stoneSet", {{"kind", "clip"}, {"children", {placed("look20", "disk", 0, 0)}}}},
      {"bonesGroup", {{"kind", "clip"}, {"children", bones}}},
      {"boneDrag_280", {{"kind", "clip"}, {"children", {placed("look20", "skull", 0, 0)}}}},
  };
}

// GoogleTest builds a new fixture object for each test, so the world, its record and its random
// numbers start afresh every time and no test depends on another having run.
class Mechanisms : public ::testing::Test {
 protected:
  // The default argument lets plain tests construct the fixture without arguments, while a derived
  // fixture can choose the seed its world draws from.
  explicit Mechanisms(std::uint64_t seed = 1) : w(mechanismWorld(), seed) {}

  Clip& stage() { return *w.root().childClip("stage"); }
  // Shows a piece of the stage afresh, as entering its room does.
  Clip& show(const std::string& label) {
    // The stop at the empty frame 1 takes the pieces off, so going from "water" to "water" still
    // builds them anew. Without it they would stay as they were, and scenery that reads the record
    // on being shown would not read it again. References to pieces taken before this call must be
    // fetched again after it.
    stage().gotoAndStop(1);
    stage().gotoAndStop(label);
    w.tick(3);  // anything that forgot to stop would move on
    return stage();
  }
  // The lookup result is dereferenced unchecked, so the name must belong to a piece present on the
  // frame last shown.
  Clip& piece(const std::string& name) { return *stage().childClip(name); }
  void tap(DisplayObject& obj, int times = 1) {
    for (int i = 0; i < times; ++i) w.tap(obj);
  }
  // The release lands in the top right corner of the 1280 x 720 stage, where the fixture places
  // nothing. The target thus gets a press but no completed click, which tells things that act on
  // the press from things that act on the click.
  void pressOnly(DisplayObject& obj) {
    w.scene().pointerDown(obj.stageBounds().centre());
    w.scene().pointerUp({1279, 1});
  }
  // The segment number indexes the array directly, with k from 1 to 15. An empty optional means
  // the segment has no position yet, which differs from being at a wrong one. The reference lets
  // tests set positions without turning anything.
  std::optional<int>& ps(int k) { return w.game().fields.ps[static_cast<size_t>(k)]; }
  const std::string& info() { return w.game().fields.info; }

  World w;
};

// ---- the pipe wall and its lever

TEST_F(Mechanisms, PipeLeverFailsWhileAnySegmentIsUnsetOrOff) {
  // This view holds the lever without the wall, so nothing has given the segments a starting
  // position.
  show("leverOnly");
  Clip& lever = piece("pipeLever");
  tap(*lever.child("hit"));
  EXPECT_EQ(info(), "You pulled the lever but nothing happened.  ") << "the wall has not been shown in this run";
  // Segment 15 stays empty while the other fourteen are right, so the refusal that follows can
  // come from that one alone.
  for (int k = 1; k <= 14; ++k) ps(k) = 1;
  tap(*lever.child("hit"));
  EXPECT_EQ(info(), "You pulled the lever but nothing happened.  ") << "an unset segment is not at 1";
  EXPECT_FALSE(w.record().has("leverA99"));
  EXPECT_EQ(lever.currentFrame(), 1);
}

// Each segment starts at 2 and must reach 1. A four-position one takes three presses (3, 4, 1) and
// a two-position one takes one, so the wall needs 11 * 3 + 4 * 1 = 37.
TEST_F(Mechanisms, ThirtySevenPressesSolveTheWallAndTheLeverRepeatsItsTest) {
  show("river");
  Clip& pipes = piece("pipes");
  for (int k = 1; k <= 15; ++k) {
    EXPECT_EQ(ps(k), 2) << k;
    EXPECT_EQ(pipes.childClip("s" + std::to_string(k))->currentFrame(), 2) << k;
  }
  int presses = 0;
  for (int k = 1; k <= 15; ++k) {
    if (k == 8) {  // leaving the view and coming back keeps the positions
      show("leverOnly");
      show("river");
      EXPECT_EQ(ps(1), 1);
      EXPECT_EQ(piece("pipes").childClip("s1")->currentFrame(), 1);
      EXPECT_EQ(ps(9), 2);
    }
    // Fetched inside the loop, after the possible change of view, because show() replaces the
    // segment clips.
    Clip& seg = *piece("pipes").childClip("s" + std::to_string(k));
    for (int i = 0; i < (twoPositions(k) ? 1 : 3); ++i, ++presses) {
      // The check runs before the press, so 36 presses are done here: segments 1 to 14 are at 1
      // and segment 15 is at 4. The lever must still refuse with a single turn missing.
      if (presses == 36) {
        tap(*piece("pipeLever").child("hit"));
        EXPECT_EQ(info(), "You pulled the lever but nothing happened.  ");
      }
      pressOnly(seg);  // segments turn on the press
    }
    EXPECT_EQ(ps(k), 1) << k;
    EXPECT_EQ(seg.currentFrame(), 1) << k;
  }
  EXPECT_EQ(presses, 37);
  Clip& lever = piece("pipeLever");
  pressOnly(*lever.child("hit"));
  EXPECT_FALSE(w.record().has("leverA99")) << "the lever acts on a completed click";
  tap(*lever.child("hit"));
  EXPECT_EQ(info(), "You pulled the lever.  ");
  EXPECT_TRUE(w.record().is("leverA99", 2.0));
  EXPECT_EQ(lever.currentFrame(), 2);

  // A two-position segment goes 1, 2, 1; a four-position one 1, 2, 3, 4, 1.
  Clip& s9 = *piece("pipes").childClip("s9");
  std::vector<int> seen;
  // The comma operator keeps the press and the reading in one loop body, so each position is noted
  // straight after its press. Both loops run a full cycle and end at 1, which leaves the wall
  // solved for the lever checks below.
  for (int i = 0; i < 2; ++i) pressOnly(s9), seen.push_back(*ps(9));
  Clip& s14 = *piece("pipes").childClip("s14");
  for (int i = 0; i < 4; ++i) pressOnly(s14), seen.push_back(*ps(14));
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 2, 3, 4, 1}));
  EXPECT_EQ(s14.currentFrame(), 1);

  // The success text is still there from the earlier pull. Clearing it makes sure the next tap
  // wrote it again.
  w.game().setInfo("");
  tap(*lever.child("hit"));
  EXPECT_EQ(info(), "You pulled the lever.  ") << "the pulled lever tests again";
  // One press takes segment 9 from 1 to 2 and breaks the solution. The lever's message follows the
  // wall as it is now, while its frame and its record entry stay as the first success left them.
  pressOnly(s9);
  tap(*lever.child("hit"));
  EXPECT_EQ(info(), "You pulled the lever but nothing happened.  ");
  EXPECT_EQ(lever.currentFrame(), 2);
  EXPECT_TRUE(w.record().is("leverA99", 2.0));
}

// The segment positions last only for a run, whereas the pulled lever is in the record, which
// outlives the restart. Setting the positions before the wall is shown also relies on showing it
// not overwriting values already set.
TEST_F(Mechanisms, ARestartPutsTheSegmentsBackButKeepsThePulledLever) {
  for (int k = 1; k <= 15; ++k) ps(k) = 1;
  show("river");
  tap(*piece("pipeLever").child("hit"));
  ASSERT_TRUE(w.record().is("leverA99", 2.0));
  w.restart();
  show("river");
  EXPECT_EQ(piece("pipeLever").currentFrame(), 2);
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(ps(k), 2) << k;
}

// ---- the bones

TEST_F(Mechanisms, BoneDragKeepsThePressOffsetComesOnTopAndSavesOnRelease) {
  w.root().gotoAndStop(2);
  Clip& bones = *w.root().childClip("bones");
  for (int k = 1; k <= 7; ++k) {
    EXPECT_TRUE(w.record().is("boneX" + std::to_string(k), 100.0 * k)) << "art position saved";
    EXPECT_TRUE(w.record().is("boneY" + std::to_string(k), 600.0));
  }
  Clip& bone3 = *bones.childClip("bone3");
  // bones stands at (50, 20): bone 3's picture covers 350..370 x 620..640 on the stage.
  w.scene().pointerDown({355, 625});
  // Later children are drawn over earlier ones, so the last place in the list is the top of the
  // stack.
  EXPECT_EQ(bones.children().back().get(), &bone3);
  // The pointer moves by (150.5, -200) from the press, so the bone goes from (300, 600) to (450.5,
  // 400). The half unit would reveal rounding, and a bone that snapped its corner or centre to the
  // pointer would miss these values.
  w.scene().pointerMove({505.5, 425});
  EXPECT_EQ(bone3.x(), 450.5);
  EXPECT_EQ(bone3.y(), 400);
  EXPECT_TRUE(w.record().is("boneX3", 300.0)) << "nothing saved during the drag";
  w.scene().pointerUp({505.5, 425});
  EXPECT_TRUE(w.record().is("boneX3", 450.5));
  EXPECT_TRUE(w.record().is("boneY3", 400.0));
  w.scene().pointerMove({700, 100});
  EXPECT_EQ(bone3.x(), 450.5) << "the drag has ended";

  // Leaving frame 2 removes the bones, so the position found afterwards has to come from the
  // record. The stacking order is not kept: bone 3 is back at index 2, its place in the art.
  w.root().gotoAndStop(1);
  w.root().gotoAndStop(2);
  Clip& again = *w.root().childClip("bones");
  EXPECT_EQ(again.childClip("bone3")->x(), 450.5);
  EXPECT_EQ(again.children()[2]->name(), "bone3") << "stacked as in the art";
  w.restart();
  w.root().gotoAndStop(2);
  EXPECT_EQ(w.root().childClip("bones")->childClip("bone3")->y(), 400);
}

// A bone let go past the stage's edge would be lost from sight for good (and the disk with it): the drop puts it
// back wholly on the stage, the least distance from where it was let go. While held the drag stays free.
TEST_F(Mechanisms, BoneDroppedOffTheStageComesBackWhollyOnIt) {
  struct Case {
    Point drop;        // where the pointer lets go, in stage units (the bone's centre follows it)
    Rect expected;     // the bone's drawn bounds afterwards
    const char* what;
  };
  // A bone is 20 x 20, so its top left corner may lie from 0 to 1260 across and 0 to 700 down. A
  // drop at (3, 717) would put that corner at (-7, 707); each axis is brought into range by
  // itself, which gives (0, 700).
  const Case cases[] = {
      {{-300, 300}, {0, 290, 20, 20}, "far left"},
      {{1500, 300}, {1260, 290, 20, 20}, "far right"},
      {{640, -80}, {630, 0, 20, 20}, "above"},
      {{640, 2000}, {630, 700, 20, 20}, "below"},
      {{-50, 900}, {0, 700, 20, 20}, "a corner"},
      {{3, 717}, {0, 700, 20, 20}, "only partly out"},
      {{640, 360}, {630, 350, 20, 20}, "inside: left where dropped"},
  };
  w.root().gotoAndStop(2);
  for (const Case& c : cases) {
    Clip& bone = *w.root().childClip("bones")->childClip("bone2");
    // Pressing the exact centre makes the pointer and the bone's centre coincide during the drag,
    // so the drop point can be compared directly. The same bone is used for every case and starts
    // where the last one left it.
    w.scene().pointerDown(bone.stageBounds().centre());
    w.scene().pointerMove(c.drop);
    Rect held = bone.stageBounds();
    EXPECT_EQ(held.centre().x, c.drop.x) << c.what << ": the drag is not held back";
    EXPECT_EQ(held.centre().y, c.drop.y) << c.what;
    w.scene().pointerUp(c.drop);
    Rect b = bone.stageBounds();
    EXPECT_EQ(b.x, c.expected.x) << c.what;
    EXPECT_EQ(b.y, c.expected.y) << c.what;
    // bones stands at (50, 20): the record holds the position in its space.
    EXPECT_TRUE(w.record().is("boneX2", c.expected.x - 50)) << c.what;
    EXPECT_TRUE(w.record().is("boneY2", c.expected.y - 20)) << c.what;
    EXPECT_EQ(w.scene().hitTest(b.centre()), bone.child("skull")) << c.what << ": it can be picked up again";
  }
}

// A record written before drops were kept on the stage: the bone comes back on it when shown, and stays there.
TEST_F(Mechanisms, BoneSavedOffTheStageIsShownOnIt) {
  w.root().gotoAndStop(2);
  // The first showing has saved the art positions of all seven bones, and these writes replace two
  // of them. With the group at (50, 20), bone 1 would stand at x = -220 and is moved to 0, saved
  // as -50; its y of 70 is fine and stays 50. Bone 5 would stand at (1450, 920) and is moved to
  // (1260, 700), saved as (1210, 680).
  w.record().write("boneX1", -270.0);
  w.record().write("boneY1", 50.0);
  w.record().write("boneX5", 1400.0);
  w.record().write("boneY5", 900.0);
  w.restart();
  w.root().gotoAndStop(2);
  Clip& bones = *w.root().childClip("bones");
  Rect one = bones.childClip("bone1")->stageBounds(), five = bones.childClip("bone5")->stageBounds();
  EXPECT_EQ(one.x, 0);
  EXPECT_EQ(one.y, 70);
  EXPECT_EQ(five.right(), 1280);
  EXPECT_EQ(five.bottom(), 720);
  EXPECT_TRUE(w.record().is("boneX1", -50.0));
  EXPECT_TRUE(w.record().is("boneY1", 50.0));
  EXPECT_TRUE(w.record().is("boneX5", 1210.0));
  EXPECT_TRUE(w.record().is("boneY5", 680.0));
  EXPECT_TRUE(w.record().is("boneX3", 300.0)) << "a bone on the stage is left alone";
}

TEST_F(Mechanisms, DiskShowsWhileAllSevenBonesTouchThePlatform) {
  w.root().gotoAndStop(2);
  // The test is started by hand here; from then on the disk's visibility is worked out on the
  // tick, so every change of position below needs one before it shows.
  bones::startTest(w.game());
  Clip& bones = *w.root().childClip("bones");
  DisplayObject& disk = *w.root().childClip("stoneSet1")->child("disk");
  // The platform covers 400..600 x 300..400 on the stage; bones stands at (50, 20), a bone is 20 x 20.
  for (int k = 1; k <= 6; ++k) bones.childClip("bone" + std::to_string(k))->setPosition(360 + 20 * k, 300);
  struct Case {
    double x, y;
    bool shown;
    const char* what;
  };
  // Touching edges count as contact. At x = 330 the bone covers 380 to 400 on the stage and meets
  // the platform's left edge at 400; at 329.5 it ends at 399.5 and misses. Likewise y = 380 puts
  // its top at 400, on the platform's bottom edge.
  const Case cases[] = {
      {700, 600, false, "six on the platform, one far beside it"},
      {450, 320, true, "all seven inside"},
      {330, 300, true, "right edge touches the platform's left edge"},
      {329.5, 300, false, "half a unit short"},
      {500, 380, true, "top edge touches the platform's bottom edge"},
      {500, 380.5, false, "just below"},
  };
  for (const Case& c : cases) {
    bones.childClip("bone7")->setPosition(c.x, c.y);
    w.tick();
    EXPECT_EQ(disk.visible(), c.shown) << c.what;
  }
  // Dropping the seventh shows the disk from the next tick; taking one off hides it again.
  Clip& bone7 = *bones.childClip("bone7");
  // The last case left bone 7 with its top at 400.5, just below the platform. Letting go 100 units
  // higher brings it to 300.5, and the release point alone moves it, with no pointer move between.
  Point from = bone7.stageBounds().centre();
  w.scene().pointerDown(from);
  w.scene().pointerUp({from.x, from.y - 100});
  EXPECT_FALSE(disk.visible());
  w.tick();
  EXPECT_TRUE(disk.visible());
  Clip& bone1 = *bones.childClip("bone1");
  from = bone1.stageBounds().centre();
  w.scene().pointerDown(from);
  w.scene().pointerUp({from.x, from.y + 300});
  w.tick();
  EXPECT_FALSE(disk.visible());
}

// ---- levers and scenery

TEST_F(Mechanisms, WaterLeversInAnyOrderOpenTheGateWhenItIsShownAnew) {
  // Three of the six orders are enough for each lever to come last once, so the check after two
  // pulls leaves out a different lever each time.
  const std::vector<std::vector<int>> orders = {{1, 2, 3}, {3, 1, 2}, {2, 3, 1}};
  for (const auto& order : orders) {
    // Clearing the record has to come before show(), because the levers and the gate take their
    // look from it when they are shown.
    w.record().clear();
    show("water");
    for (size_t i = 0; i < 3; ++i) {
      std::string name = "leverW" + std::to_string(order[i]);
      w.game().setInfo("");
      tap(*piece(name).child("hit"));
      EXPECT_EQ(info(), "You pulled the lever.  ");
      EXPECT_EQ(piece(name).currentFrame(), 2);
      EXPECT_TRUE(w.record().is(name, 2.0));
      if (i == 1) {
        // The view is built anew with two levers pulled, so a gate that stayed shut merely because
        // it had not been shown again cannot pass for one that counts all three.
        show("water");
        EXPECT_EQ(piece("waterGate").currentFrame(), 1) << "two of three";
      }
    }
    EXPECT_EQ(piece("waterGate").currentFrame(), 1) << "not watching while on screen";
    show("water");
    EXPECT_EQ(piece("waterGate").currentFrame(), 2);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(piece("leverW" + std::to_string(k)).currentFrame(), 2);
  }
}

TEST_F(Mechanisms, APulledLeverStaysPulledRepeatsItsMessageAndSurvivesARestart) {
  show("water");
  pressOnly(*piece("lever1").child("hit"));
  EXPECT_FALSE(w.record().has("lever1")) << "a lever acts on a completed click";
  tap(*piece("lever1").child("hit"));
  w.game().setInfo("");
  tap(*piece("lever1").child("hit"));
  EXPECT_EQ(info(), "You pulled the lever.  ");
  EXPECT_EQ(piece("lever1").currentFrame(), 2);
  EXPECT_TRUE(w.record().is("lever1", 2.0));
  show("water");
  EXPECT_EQ(piece("gate").currentFrame(), 1) << "the gate also wants lever2, which nothing sets";
  w.restart();
  show("water");
  EXPECT_EQ(piece("lever1").currentFrame(), 2);
  // A lever that was not pulled is the control: the restart brings back recorded pulls and does
  // not set every lever.
  EXPECT_EQ(piece("leverW1").currentFrame(), 1);
}

TEST_F(Mechanisms, SceneryOpensWhenShownWithEveryKeyAtItsValue) {
  struct Case {
    // Names are followed one level at a time, so the shed's door is found inside the shed, not
    // directly on the stage.
    std::vector<std::string> path;  // from the stage
    std::vector<std::pair<std::string, double>> keys;
  };
  const Case cases[] = {
      {{"gate"}, {{"lever1", 2}, {"lever2", 2}}},
      {{"waterGate"}, {{"leverW1", 2}, {"leverW2", 2}, {"leverW3", 2}}},
      {{"waterHole"}, {{"itm6", 2}, {"itm7", 2}, {"itm8", 2}}},
      {{"riverPuzzle"}, {{"torch1", 2}, {"torch2", 2}}},
      {{"chest1"}, {{"chest1", 1}}},
      {{"chest2"}, {{"chest2", 1}}},
      {{"crate1"}, {{"crateLock1", 1}}},        // room "b" shows the opened crate again
      {{"shed", "door"}, {{"shedLock", 1}}},    // and the opened shed door
  };
  for (const Case& c : cases) {
    std::string what = c.path.back();
    // The path is walked again on each call because show() replaces the clips; a pointer kept from
    // before would refer to a removed one.
    auto clip = [&] {
      Clip* p = &stage();
      for (auto& n : c.path) p = p->childClip(n);
      return p;
    };
    w.record().clear();
    show("scenery");
    EXPECT_EQ(clip()->currentFrame(), 1) << what << " holds its shut look";
    // All keys but the last get their right value, so the last alone holds the piece shut. With a
    // single key the loop does nothing.
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) w.record().write(c.keys[i].first, c.keys[i].second);
    const auto& last = c.keys.back();
    // The wrong value is 2 where 1 is wanted and 1 where 2 is wanted. A test for the key merely
    // being there would fail in both cases, and a test for "at least" would fail where 1 is
    // wanted.
    w.record().write(last.first, last.second == 1 ? 2.0 : 1.0);
    show("scenery");
    EXPECT_EQ(clip()->currentFrame(), 1) << what << " with " << last.first << " at another value";
    w.record().write(last.first, last.second);
    EXPECT_EQ(clip()->currentFrame(), 1) << what << " does not watch the record";
    show("scenery");
    EXPECT_EQ(clip()->currentFrame(), 2) << what;
  }
}

// ---- the worm stone

class WormStone : public Mechanisms {
 protected:
  // The world and the test's own generator must share this seed, or the predicted draws mean
  // nothing.
  static constexpr std::uint64_t kSeed = 20240607;
  WormStone() : Mechanisms(kSeed) {}
};

TEST_F(WormStone, EachLiftDrawsOneToTwoAndAOneHidesTheWorm) {
  // This second generator follows the world's step by step. It stays level only while each lift
  // takes exactly one number and nothing else in the world draws any, so a new random draw
  // elsewhere in this setup would break the test.
  Random same(kSeed);
  show("stone");
  Clip& stone = piece("stone");
  EXPECT_EQ(stone.currentFrame(), 1);
  int shown = 0;
  const int lifts = 400;
  for (int i = 0; i < lifts; ++i) {
    stone.nextFrame();
    // For a draw of 0.3 the sum gives 0 + 1 = 1 and the worm is hidden; for 0.7 it gives 1 + 1 = 2
    // and it is shown.
    bool expected = static_cast<int>(std::floor(same.next() * 2)) + 1 == 2;
    // This stops at the first mismatch, since once the two sequences are out of step the later
    // lifts say nothing useful.
    ASSERT_EQ(stone.child("worm")->visible(), expected) << "lift " << i;
    shown += expected;
    // Going back to frame 1 takes the worm away, so the next lift has to draw again.
    stone.prevFrame();
  }
  // The bounds are 160 and 240 out of 400, around an expected 200. The seed is fixed, so the count
  // is the same on every run. This guards against a draw that matches the prediction but is badly
  // lopsided.
  EXPECT_GT(shown, lifts * 4 / 10);
  EXPECT_LT(shown, lifts * 6 / 10);
}

}  // namespace
}  // namespace st
