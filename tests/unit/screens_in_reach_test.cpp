// What the backends make ahead: the pictures in reach of a screen (PicturesInReach), and the game's word on which
// screens and views are in reach (screensInReach, handed on by the scene). Whatever a player does next, the screen
// or view it shows was in reach of the one before: along scenarios (the walk through all 21 rooms by arrows and
// jump buttons, out of air, the dives) and in seeded random play.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "fixture.h"
#include "stage_controls.h"
#include "game/automation.h"
#include "navigation/rooms.h"
#include "platform/cairo/raster_cache.h"
#include "platform/display_list.h"
#include "platform/screens_in_reach.h"

namespace st {
namespace {

const Library& library() {
  static std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  return *lib;
}

const Placement& viewsClip() {
  for (auto& p : library().root->children)
    if (p.name == "zooms" && p.symbol) return p;
  throw std::runtime_error("no views clip");
}

std::vector<const Symbol*> picturesOnFrameOf(const Symbol& clip, int frame) {
  std::vector<const Symbol*> out;
  std::set<const Symbol*> seen;
  for (auto& c : clip.children)
    if (c.onFrame(frame) && c.symbol) picturesOf(*c.symbol, out, seen);
  return out;
}

// The view open now (a frame of the views clip), 1 for none.
int openView(Scene& scene) {
  Clip* zooms = scene.root().childClip("zooms");
  return zooms ? zooms->currentFrame() : 1;
}

// Whether the screen (and view) shown now was in `reach`, planned on the screen before; the menu from a room is
// left out of the plan on purpose (see screensInReach), so going there is no miss.
std::string missed(const ScreensInReach& reach, int frameBefore, int viewBefore, Scene& scene) {
  int frame = scene.root().currentFrame(), view = openView(scene);
  const Symbol& root = *library().root;
  auto name = [&](int f) { return root.labelOfFrame(f).empty() ? std::to_string(f) : root.labelOfFrame(f); };
  if (frame != frameBefore) {
    bool toMenuFromRoom = root.labelOfFrame(frame) == "menuz" && rooms::isRoom(root.labelOfFrame(frameBefore));
    if (!toMenuFromRoom && std::find(reach.rootFrames.begin(), reach.rootFrames.end(), frame) == reach.rootFrames.end())
      return "screen " + name(frame) + " was not in reach of " + name(frameBefore);
  } else if (view != viewBefore && view != 1 &&
             std::find(reach.views.begin(), reach.views.end(), view) == reach.views.end()) {
    return "view " + viewsClip().symbol->labelOfFrame(view) + " was not in reach on " + name(frame);
  }
  return {};
}

TEST(PicturesInReach, TheScreenShownFirstThenItsViewsThenTheScreensInReachEachPictureOnce) {
  const Library& lib = library();
  const Symbol& zooms = *viewsClip().symbol;
  int f = *lib.root->frameOfLabel("f"), c = *lib.root->frameOfLabel("c");
  int chest1 = *zooms.frameOfLabel("chest1"), shed = *zooms.frameOfLabel("shed");
  ScreensInReach reach{{f, c}, "zooms", 1, {chest1}};
  PicturesInReach planner(lib);
  size_t shown = 0;
  std::vector<const Symbol*> plan = planner.plan(reach, &shown);
  std::set<const Symbol*> once(plan.begin(), plan.end());
  EXPECT_EQ(once.size(), plan.size()) << "a picture planned twice";
  auto at = [&](const Symbol* s) { return std::find(plan.begin(), plan.end(), s) - plan.begin(); };
  // The views asked for, among the screen shown's; the one not asked for, only where another screen shares it.
  std::set<const Symbol*> asked;
  for (const Symbol* s : picturesOnFrameOf(zooms, chest1)) {
    asked.insert(s);
    EXPECT_LT(at(s), static_cast<long>(shown)) << s->id << " of the view asked for";
  }
  std::set<const Symbol*> elsewhere(plan.begin(), plan.end());
  for (const Symbol* s : picturesOnFrameOf(zooms, shed)) {
    if (asked.count(s)) continue;
    std::vector<const Symbol*> withoutViews = planner.plan({{f, c}, "zooms", 1, {}});
    EXPECT_EQ(std::count(plan.begin(), plan.end(), s), std::count(withoutViews.begin(), withoutViews.end(), s))
        << s->id << " of a view not in reach";
  }
  // Every picture on the other screen, after the shown ones.
  ScreenPictures all(lib);
  std::vector<const Symbol*> first(plan.begin(), plan.begin() + static_cast<long>(shown));
  for (const Symbol* s : planner.plan({{c}, "zooms", 1, {}})) {
    ASSERT_NE(at(s), static_cast<long>(plan.size())) << s->id << " of the screen in reach is missing";
    if (std::find(first.begin(), first.end(), s) == first.end()) {
      EXPECT_GE(at(s), static_cast<long>(shown));
    }
  }
  // No views clip named: everything on the root's frame, all views with it.
  std::vector<const Symbol*> plain = planner.plan({{f}, "", 1, {}});
  EXPECT_EQ(std::set<const Symbol*>(plain.begin(), plain.end()),
            std::set<const Symbol*>(all.onFrame(f).begin(), all.onFrame(f).end()));
}

// Scenarios played a line at a time: each screen they come to was in reach of the one before (their `show`
// lines, jumps a player cannot make, are let be). The walk through all 21 rooms by their arrows and jump buttons;
// running out of air (the courtyard is in reach only while the air runs); the dives of the level.
TEST(ScreensInReach, ScenariosNeverLeaveTheReach) {
  struct Case {
    const char* script;
    int changes;  // at least this many screen changes, to show it went round
  };
  for (const Case& c : {Case{"rooms_walk", 21}, Case{"out_of_air", 2}, Case{"dives", 10}}) {
    std::ifstream in(std::string(ST_TEST_DIR) + "/scenarios/" + c.script + ".st");
    ASSERT_TRUE(in) << c.script;
    auto data = test::tempDir("reach-walk");
    HitMasks hits(rasterHitMask);
    RunOptions options;
    options.dataDir = data;
    std::ostringstream out, err;
    Automation automation(library(), hits, nullptr, options, out, err);
    std::string line;
    int changes = 0;
    while (std::getline(in, line)) {
      Scene& before = automation.current().scene();
      ScreensInReach reach = before.screensInReach();
      int frame = before.root().currentFrame(), view = openView(before);
      std::istringstream lines(line);
      ASSERT_EQ(automation.run(lines), 0) << c.script << ": " << line << "\n" << err.str();
      Scene& after = automation.current().scene();
      if (after.root().currentFrame() != frame) ++changes;
      if (line.rfind("show ", 0) != 0) {
        EXPECT_EQ(missed(reach, frame, view, after), "") << c.script << " at: " << line;
      }
    }
    EXPECT_GE(changes, c.changes) << c.script;
    std::filesystem::remove_all(data);
  }
}

// However a player plays, each screen or view that comes was planned on the one before: checked after every press
// and every tick of seeded random play (most presses on a control on screen).
TEST(ScreensInReach, RandomPlayNeverLeavesTheReach) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    auto data = test::tempDir("reach-random");
    HitMasks hits(rasterHitMask);
    RunOptions options;
    options.dataDir = data;
    GameRun run(library(), hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), options);
    Scene& s = run.scene();
    std::mt19937_64 rng(seed);
    std::set<int> screens;
    ScreensInReach reach = s.screensInReach();
    int frame = s.root().currentFrame(), view = openView(s);
    std::string miss;
    auto check = [&](int step) {
      if (miss.empty()) miss = missed(reach, frame, view, s);
      if (!miss.empty()) miss += miss.find(" step ") == std::string::npos ? " step " + std::to_string(step) : "";
      if (s.root().currentFrame() != frame || openView(s) != view) {
        reach = s.screensInReach();
        frame = s.root().currentFrame();
        view = openView(s);
      }
      screens.insert(frame);
    };
    for (int step = 0; step < 700; ++step) {
      std::vector<const DisplayObject*> controls;
      test::collectControls(s.root(), controls);
      Point p{double(rng() % 1280), double(rng() % 720)};
      if (!controls.empty() && rng() % 4 != 0) p = controls[rng() % controls.size()]->stageBounds().centre();
      if (rng() % 3 != 0) {
        s.pointerDown(p);
        s.pointerUp(p);
        check(step);
      }
      for (int i = 0, n = 1 + static_cast<int>(rng() % 12); i < n; ++i) {
        s.tick();
        check(step);
      }
      ASSERT_EQ(miss, "") << "seed " << seed;
    }
    EXPECT_GE(screens.size(), 5u) << "seed " << seed << ": the play went round a few screens";
    std::filesystem::remove_all(data);
  }
}

}  // namespace
}  // namespace st
