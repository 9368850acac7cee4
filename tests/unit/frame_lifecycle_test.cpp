// The timeline's order of building, removing and running clips (see src/platform/frame_lifecycle.cpp).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "fixture.h"
#include "game/registry.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;

// Clips of class "test.Rec" log "<instance name>:<frame>" on every arrival. Per-frame extra behaviour is scripted
// through `hooks`, keyed by "<name>:<frame>".
std::vector<std::string> gLog;
std::map<std::string, std::function<void(Clip&, Game&)>> gHooks;

class Recorder : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    std::string key = clip_.name() + ":" + std::to_string(frame);
    gLog.push_back(key);
    if (auto it = gHooks.find(key); it != gHooks.end()) it->second(clip_, game_);
  }
};
const ControllerBinding rec({"test.Rec"}, [](Clip& c, Game& g) { return std::make_unique<Recorder>(c, g); });

json recClip(int frames, json children = json::array()) {
  return {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", frames}, {"children", children}};
}

class FrameLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    gHooks.clear();
    // The root stops at once so only what a test does happens.
    gHooks[":1"] = [](Clip& c, Game&) { c.stop(); };
  }
  void TearDown() override { gHooks.clear(); }
};

TEST_F(FrameLifecycle, PlayingClipAdvancesOncePerTickAndWrapsRunningFrameOne) {
  json syms = {{"GameRoot", {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", 2}, {"children", {{{"symbol", "three"}, {"name", "c"}}}}}},
               {"three", recClip(3)}};
  World w(syms);
  gLog.clear();
  w.tick(4);
  EXPECT_EQ(gLog, (std::vector<std::string>{"c:2", "c:3", "c:1", "c:2"}));
  Clip* c = w.root().childClip("c");
  c->stop();
  w.tick(3);
  EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(FrameLifecycle, LabelsNextPrevAndShowingTheSameFrame) {
  json three = recClip(3);
  three["labels"] = {{"open", 3}};
  World w({{"GameRoot", {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", 1}, {"children", {{{"symbol", "three"}, {"name", "c"}}}}}},
           {"three", three}});
  Clip* c = w.root().childClip("c");
  gLog.clear();
  c->gotoAndStop("open");
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_EQ(c->currentLabel(), "open");
  c->nextFrame();  // nothing past the last frame
  c->prevFrame();
  c->prevFrame();
  c->prevFrame();  // nothing before frame 1
  c->gotoAndStop(1);  // already there: no action again
  EXPECT_EQ(gLog, (std::vector<std::string>{"c:3", "c:2", "c:1"}));
  EXPECT_FALSE(c->playing());
  c->gotoAndPlay(2);
  EXPECT_TRUE(c->playing());
}

TEST_F(FrameLifecycle, ChildrenOnSpansKeepIdentityLeaveAndArriveFresh) {
  json root = {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", 4},
               {"children", {{{"symbol", "two"}, {"name", "kept"}, {"frames", {1, 3}}},
                             {{"symbol", "two"}, {"name", "late"}, {"frames", {3, 4}}}}}};
  World w({{"GameRoot", root}, {"two", recClip(2)}});
  Clip& r = w.root();
  Clip* kept = r.childClip("kept");
  ASSERT_TRUE(kept);
  EXPECT_EQ(r.childClip("late"), nullptr);
  kept->gotoAndStop(2);
  r.gotoAndStop(3);
  EXPECT_EQ(r.childClip("kept"), kept) << "same object across frames of its span";
  EXPECT_EQ(kept->currentFrame(), 2) << "keeps its state";
  Clip* late = r.childClip("late");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->currentFrame(), 1) << "newcomers start at frame 1";
  std::weak_ptr<DisplayObject> gone = kept->shared_from_this();
  r.gotoAndStop(4);
  EXPECT_EQ(r.childClip("kept"), nullptr);
  EXPECT_TRUE(gone.expired()) << "a child off its span is released";
  EXPECT_EQ(r.childClip("late"), late);
}

TEST_F(FrameLifecycle, ShowingAFrameRunsItsActionThenNewcomersDepthFirstInDrawingOrder) {
  json root = {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", 2},
               {"children", {{{"symbol", "outer"}, {"name", "A"}, {"frames", {2, 2}}},
                             {{"symbol", "leaf"}, {"name", "B"}, {"frames", {2, 2}}}}}};
  json outer = recClip(1, {{{"symbol", "leaf"}, {"name", "A1"}}, {{"symbol", "leaf"}, {"name", "A2"}}});
  World w({{"GameRoot", root}, {"outer", outer}, {"leaf", recClip(1)}});
  // By the time the root's frame action runs, the newcomers already exist.
  bool builtFirst = false;
  gHooks[":2"] = [&](Clip& c, Game&) { builtFirst = c.child("A") && c.childClip("A")->child("A2") && c.child("B"); };
  gLog.clear();
  w.root().gotoAndStop(2);
  EXPECT_TRUE(builtFirst);
  EXPECT_EQ(gLog, (std::vector<std::string>{":2", "A:1", "A1:1", "A2:1", "B:1"}));
}

TEST_F(FrameLifecycle, FirstFrameActionThatShowsAnotherFrameRunsThatFrameAtOnce) {
  // Like a lock that finds itself solved: its restore on frame 1 shows frame 2, whose children come on screen
  // and run before the next sibling's first frame.
  json lock = recClip(2, {{{"symbol", "leaf"}, {"name", "shutLook"}, {"frames", {1, 1}}},
                          {{"symbol", "leaf"}, {"name", "openLook"}, {"frames", {2, 2}}}});
  json root = {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", 2},
               {"children", {{{"symbol", "lock"}, {"name", "L"}, {"frames", {2, 2}}},
                             {{"symbol", "leaf"}, {"name", "next"}, {"frames", {2, 2}}}}}};
  World w({{"GameRoot", root}, {"lock", lock}, {"leaf", recClip(1)}});
  gHooks["L:1"] = [](Clip& c, Game&) { c.gotoAndStop(2); };
  gLog.clear();
  w.root().gotoAndStop(2);
  EXPECT_EQ(gLog, (std::vector<std::string>{":2", "L:1", "L:2", "openLook:1", "next:1"}))
      << "the removed frame-1 child never runs";
}

TEST_F(FrameLifecycle, AGotoOnAClipNotStartedYetIsItsStartEvenOnTheSameFrame) {
  // A toggle's first-frame action sends its button to frame 1 before the button has started: the button still
  // starts there, and what is inside it comes on screen and plays.
  json root = {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", 2},
               {"children", {{{"symbol", "toggle"}, {"name", "T"}, {"frames", {2, 2}}}}}};
  json toggle = recClip(1, {{{"symbol", "button"}, {"name", "B"}}});
  json button = recClip(2, {{{"symbol", "spin"}, {"name", "G"}}});
  button["stops"] = {1, 2};
  World w({{"GameRoot", root}, {"toggle", toggle}, {"button", button}, {"spin", recClip(3)}});
  gHooks["T:1"] = [](Clip& c, Game&) { c.childClip("B")->gotoAndStop(1); };
  gLog.clear();
  w.root().gotoAndStop(2);
  EXPECT_EQ(gLog, (std::vector<std::string>{":2", "T:1", "B:1", "G:1"}));
  gLog.clear();
  w.tick();
  EXPECT_EQ(gLog, (std::vector<std::string>{"G:2"})) << "the stopped button holds; its child plays";
}

TEST_F(FrameLifecycle, TickAdvancesEachPlayingClipOnceThenRunsTickActions) {
  // A parent whose frame 2 brings a playing child: the child is created during the tick and not advanced in it.
  json root = {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", 1},
               {"children", {{{"symbol", "parent"}, {"name", "P"}}, {{"symbol", "spin"}, {"name", "H"}, {"visible", false}}}}};
  json parent = recClip(2, {{{"symbol", "spin"}, {"name", "kid"}, {"frames", {2, 2}}}});
  World w({{"GameRoot", root}, {"parent", parent}, {"spin", recClip(3)}});
  gHooks["P:2"] = [](Clip& c, Game&) { c.stop(); };
  w.scene().attachTick("probe", [] { gLog.push_back("tick-action"); });
  w.scene().attachTick("probe", [] { gLog.push_back("twice"); });  // same id: adds nothing
  gLog.clear();
  w.tick();
  EXPECT_EQ(gLog, (std::vector<std::string>{"P:2", "kid:1", "H:2", "tick-action"}))
      << "the hidden clip ticks too; the new kid is not advanced in its first tick";
  gLog.clear();
  w.tick();
  EXPECT_EQ(gLog, (std::vector<std::string>{"kid:2", "H:3", "tick-action"}));
  w.scene().detachTick("probe");
  gLog.clear();
  w.tick();
  EXPECT_EQ(gLog, (std::vector<std::string>{"kid:3", "H:1"}));
}

TEST_F(FrameLifecycle, TickActionsChangedByTickActionsKeepTheSnapshotRule) {
  // The actions that run are those attached when the tick began; one detached by an earlier action does not run;
  // one attached meanwhile runs from the next tick; an action may detach itself while it runs.
  World w(json{{"GameRoot", recClip(1)}});
  Scene& scene = w.scene();
  scene.attachTick("a", [&] {
    gLog.push_back("a");
    scene.detachTick("b");
    scene.attachTick("c", [] { gLog.push_back("c"); });
  });
  scene.attachTick("b", [] { gLog.push_back("b"); });
  scene.attachTick("self", [&] {
    gLog.push_back("self");
    scene.detachTick("self");
    for (int i = 0; i < 40; ++i)  // attached while it runs: the running one must not move
      scene.attachTick("more" + std::to_string(i), [] {});
    gLog.push_back("self still here");
  });
  gLog.clear();
  w.tick();
  EXPECT_EQ(gLog, (std::vector<std::string>{"a", "self", "self still here"}));
  EXPECT_FALSE(scene.tickAttached("b"));
  EXPECT_FALSE(scene.tickAttached("self"));
  EXPECT_TRUE(scene.tickAttached("c"));
  gLog.clear();
  w.tick();
  EXPECT_EQ(gLog, (std::vector<std::string>{"a", "c"}));
  ASSERT_EQ(scene.tickActionIds().size(), 42u);
  EXPECT_EQ(scene.tickActionIds()[0], "a");
  EXPECT_EQ(scene.tickActionIds()[1], "c");
}

TEST_F(FrameLifecycle, AnActionMayRemoveTheClipThatRunsIt) {
  // A fade whose frame 2 shows another root frame, which removes the fade; and siblings still tick safely.
  json root = {{"kind", "clip"}, {"class", "test.Rec"}, {"frames", 2},
               {"children", {{{"symbol", "fade"}, {"name", "fade"}, {"frames", {1, 1}}},
                             {{"symbol", "spin"}, {"name", "after"}, {"frames", {1, 1}}}}}};
  World w({{"GameRoot", root}, {"fade", recClip(3)}, {"spin", recClip(3)}});
  std::weak_ptr<DisplayObject> fade = w.root().child("fade")->shared_from_this();
  gHooks["fade:2"] = [](Clip& c, Game& g) {
    g.root().gotoAndStop(2);
    c.gotoAndStop(3);  // a removed clip does nothing more
  };
  gLog.clear();
  w.tick();
  EXPECT_EQ(gLog, (std::vector<std::string>{"fade:2", ":2"})) << "'after' left with the frame and did not tick";
  EXPECT_TRUE(fade.expired());
  EXPECT_EQ(w.root().currentFrame(), 2);
}

TEST(Random, StaysInHalfOpenUnitIntervalAndFollowsItsSeed) {
  Random a(42), b(42);
  double lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    double v = a.next();
    ASSERT_EQ(v, b.next());
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0);
  EXPECT_LT(hi, 1.0);
  EXPECT_LT(lo, 0.001);
  EXPECT_GT(hi, 0.999);
}

}  // namespace
}  // namespace st
