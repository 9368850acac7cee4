// The presentation's effects, on the game's own content: each starts at its moment, moves between the places it
// should, and ends; and however a player plays, the game is the same with them as without.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <sstream>

#include "fixture.h"
#include "stage_controls.h"
#include "game/automation.h"
#include "platform/cairo/cairo_compositor.h"
#include "presentation/air_alarm.h"
#include "presentation/presentation.h"
#include "presentation/timing.h"

namespace st {
namespace {

// Plays the real game and compares what is drawn, effects included, with the scene's own list from
// buildSceneList, which serves as the effect-free reference. The library is loaded and its fonts
// registered once, on the first call, and games in these tests share it. Played brings a game to
// screen f; a test then alternates run, which moves the game on, with list, which looks at the
// moment reached. The last test instead feeds the same seeded input to two games, one with the
// presentation and one without.
const Library& library() {
  static std::unique_ptr<Library> lib = [] {
    auto l = loadLibrary(ST_CONTENT_DIR);
    registerFonts(l->fonts);
    return l;
  }();
  return *lib;
}

// A game driven by script lines, looked at between them.
struct Played {
  // Members are initialised in the order declared, and the later ones need the earlier: options
  // reads data, and automation is built from hits, options and the two streams.
  std::filesystem::path data = test::tempDir("presentation");
  HitMasks hits{rasterHitMask};
  std::ostringstream out, err;
  RunOptions options = [this] {
    RunOptions o;
    o.dataDir = data;
    return o;
  }();
  Automation automation{library(), hits, nullptr, options, out, err};

  // The expect line checks that the taps really led to screen f, so a failure to start is reported
  // here rather than as a puzzling effect further on.
  Played() { run("tick 78\ntick 28\ntap playBtn1\ntap startBtn2\nexpect screen f\ntick 20"); }
  ~Played() { std::filesystem::remove_all(data); }
  void run(const std::string& lines) {
    std::istringstream in(lines);
    // A fatal assertion leaves only this function, so the calling test goes on after a script line
    // has failed. Both streams are added to the message to show which line it was.
    ASSERT_EQ(automation.run(in), 0) << err.str() << out.str();
  }
  Scene& scene() { return automation.current().scene(); }
  Presentation& presentation() { return *automation.current().presentation(); }
  const std::vector<std::vector<int>>& buzzes() {
    // The cast is unchecked and relies on the automation's game having been given recording
    // haptics.
    return static_cast<RecordingHaptics&>(automation.current().haptics()).log();
  }
  // Built afresh on each call, so two looks with no tick between them show the same moment.
  DisplayList list() { return buildDisplayList(scene()); }
  DisplayObject* byClass(const std::string& cls) { return find(scene().root(), cls); }
  // Searches depth first and returns the first match in child order, or null. An object that is
  // not visible cannot match itself, though its children are still searched.
  static DisplayObject* find(DisplayObject& o, const std::string& cls) {
    if (o.artClass() == cls && o.onStageVisible()) return &o;
    if (auto* c = dynamic_cast<Clip*>(&o))
      for (auto& ch : c->children())
        if (auto* f = find(*ch, cls)) return f;
    return nullptr;
  }
};

Rect boundsFor(const DisplayList& list, const DisplayObject& obj) {
  return boundsOf(list, [&](const DrawItem& it) { return drawnFor(it, obj); });
}
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
size_t shapes(const DisplayList& list, Shape::Kind kind) {
  return static_cast<size_t>(
      std::count_if(list.items.begin(), list.items.end(), [&](const DrawItem& it) { return it.shape.kind == kind; }));
}
// Counts items that belong to no live object and are not shapes, which is how pictures of
// something already gone from the scene appear in the list: a room's last frame or a closing view.
size_t kept(const DisplayList& list) {
  return static_cast<size_t>(std::count_if(list.items.begin(), list.items.end(),
                                           [](const DrawItem& it) { return !it.obj && !it.isShape(); }));
}

// A quarter-size copy of the stage's pixels, three bytes each without row padding. A pixel
// therefore starts at every third index of px, and two Pictures can be compared index by index.
struct Picture {
  static constexpr int W = 320, H = 180;
  std::vector<unsigned char> px;
  Picture(CairoCompositor& c, const Scene& scene) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(s);
    c.draw(cr, buildDisplayList(scene), W, H);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        for (int ch = 0; ch < 3; ++ch) px.push_back(cairo_image_surface_get_data(s)[y * stride + x * 4 + ch]);
    cairo_surface_destroy(s);
  }
};

TEST(Presentation, ARoomChangeCrossfadesFromTheLastFrameAndEnds) {
  Played g;
  RasterCache rasters;
  CairoCompositor cairo(library(), rasters);
  Picture courtyard(cairo, g.scene());
  g.run("tap @leftArrowBtn_234.btn1\ntick\nexpect screen e");  // the room changes on its own tick
  // Three ticks into the change both rooms should still contribute to the picture; twelve more
  // must see it finished.
  g.run("tick 3");
  Picture blend(cairo, g.scene());
  EXPECT_GT(kept(g.list()), 0u) << "the courtyard's last frame is drawn over the new room";
  g.run("tick 12");
  Picture room(cairo, g.scene());
  EXPECT_EQ(kept(g.list()), 0u);
  EXPECT_FALSE(g.presentation().moving());
  // Where the two rooms differ, the crossfade's pixel lies between them, and is neither.
  long differing = 0, between = 0, mixed = 0;
  for (size_t i = 0; i < blend.px.size(); i += 3) {
    int diff = 0;
    for (int c = 0; c < 3; ++c) diff += std::abs(courtyard.px[i + c] - room.px[i + c]);
    // Where the rooms look nearly alike a blend cannot be told from either, so only pixels whose
    // three channels differ by 90 or more in total are judged.
    if (diff < 90) continue;
    ++differing;
    bool inside = true;
    int fromRoom = 0, fromCourtyard = 0;
    for (int c = 0; c < 3; ++c) {
      int a = courtyard.px[i + c], b = room.px[i + c], x = blend.px[i + c];
      // Twelve levels of slack allow for rounding and scaling. With 200 in one room and 80 in the
      // other, anything from 68 to 212 counts as between.
      inside = inside && x >= std::min(a, b) - 12 && x <= std::max(a, b) + 12;
      fromRoom += std::abs(x - b);
      fromCourtyard += std::abs(x - a);
    }
    between += inside;
    // Lying between is not enough, since either room's own pixel does so too. With a diff of 180
    // the blend must be more than 30 away from both; an even mix is 90 from each.
    mixed += fromRoom > diff / 6 && fromCourtyard > diff / 6;
  }
  // Checked before the divisions, so the shares below rest on enough pixels and never divide by
  // zero. The picture has 57600 in all.
  ASSERT_GT(differing, 2000);
  EXPECT_GT(double(between) / differing, 0.9);
  EXPECT_GT(double(mixed) / differing, 0.8);
}

TEST(Presentation, APickupFliesFromWhereItLayToItsPlaceAndThePlaceSwells) {
  Played g;
  g.run("show l\ntick 12");
  DisplayObject* item = g.byClass("Item_9_85");
  ASSERT_TRUE(item);
  // Taken before the tap, while the item still lies in the room.
  Point from = item->stageBounds().centre();
  g.run("tap @Item_9_85.itm\nexpect frame slot1 itm9");
  EXPECT_EQ(g.buzzes().back(), std::vector<int>{18});
  DisplayObject* slot = g.scene().root().child("slot1");
  Rect tile = slot->stageBounds();
  // The slot's tile is left out because it stays in place and would hide the icon's movement
  // within the joint bounds.
  auto icon = [&](const DisplayList& l) {
    return boundsOf(l, [&](const DrawItem& it) { return drawnFor(it, *slot) && it.symbol->id != "hudSlotTile"; });
  };
  // The scene's own list already has the icon in its slot, so this is where the flight must end.
  Rect rest = icon(buildSceneList(g.scene()));
  ASSERT_FALSE(rest.empty());
  // Larger than any distance on the stage, so the first comparison passes.
  double lastDx = 1e9;
  // Each pass looks first and ticks afterwards, so age 0 is the moment of the pickup itself. The
  // sideways distance may stay equal but must not grow.
  for (int age = 0; age < fx::kFlightTicks; ++age) {
    Point c = icon(g.list()).centre();
    if (age == 0) {
      EXPECT_LT(distance(c, from), distance(c, rest.centre())) << "it starts where the item lay";
    }
    double dx = std::abs(c.x - rest.centre().x);
    EXPECT_LE(dx, lastDx + 1e-9) << "age " << age;
    lastDx = dx;
    g.run("tick");
  }
  EXPECT_LT(distance(icon(g.list()).centre(), rest.centre()), 1.0) << "it has arrived";
  bool swelled = false;
  // The swelling is looked for over the whole pulse, since its widest moment is not fixed here;
  // one look more than five percent wider than the tile is enough.
  for (int age = 0; age < fx::kPulseTicks; ++age, g.run("tick"))
    swelled = swelled || boundsFor(g.list(), *slot).w > tile.w * 1.05;
  EXPECT_TRUE(swelled);
  // Once the pulse is over, the drawn slot must be as wide as the scene alone makes it.
  EXPECT_NEAR(boundsFor(g.list(), *slot).w, boundsFor(buildSceneList(g.scene()), *slot).w, 1e-6);
  EXPECT_FALSE(g.presentation().moving());
}

TEST(Presentation, TheRedEdgeShowsOnlyUnderTenSecondsOfAirAndTheLastSecondGoesBlack) {
  Played g;
  EXPECT_EQ(shapes(g.list(), Shape::Kind::ScreenEdge), 0u) << "dry land";
  g.run("show j");
  Clip* meter = g.scene().root().childClip("air_mc");
  ASSERT_TRUE(meter);
  // Stops one tick short of the alarm, so the next two looks pin the exact tick on which the edge
  // appears.
  while (fx::airTicksLeft(meter) > fx::kAlarmTicks + 1) {
    EXPECT_EQ(shapes(g.list(), Shape::Kind::ScreenEdge), 0u) << "frame " << meter->currentFrame();
    g.run("tick");
  }
  EXPECT_EQ(shapes(g.list(), Shape::Kind::ScreenEdge), 0u) << "ten seconds and a tick";
  g.run("tick");
  EXPECT_EQ(fx::airTicksLeft(meter), fx::kAlarmTicks);
  EXPECT_EQ(shapes(g.list(), Shape::Kind::ScreenEdge), 1u) << "ten seconds";
  // It flares at the start of each second (and steps deeper with each second gone).
  auto edge = [&] {
    // Returns at the first edge found; an alpha of 0 stands for no edge at all.
    for (auto& it : g.list().items)
      if (it.shape.kind == Shape::Kind::ScreenEdge) return it.alpha;
    return 0.0;
  };
  double a = edge();
  g.run("tick 4");
  EXPECT_NE(edge(), a);
  // The warning lamp blinks from ten seconds on (the meter's art shows it for the last eight only).
  int lit = 0, dark = 0;
  // Counts 32 ticks to a second and stops with eight seconds left, before the meter's own art
  // could light the lamp and be mistaken for the effect.
  for (; fx::airTicksLeft(meter) > 8 * 32; g.run("tick")) {
    auto list = g.list();
    bool on = std::any_of(list.items.begin(), list.items.end(),
                          [](const DrawItem& it) { return !it.isShape() && it.symbol->id == "air_lamp"; });
    (on ? lit : dark)++;
  }
  EXPECT_GT(lit, 16);
  EXPECT_GT(dark, 16);
  while (fx::airTicksLeft(meter) > 1) g.run("tick");
  double black = 0;
  for (auto& it : g.list().items)
    if (it.shape.kind == Shape::Kind::Fill && it.shape.rgb == 0) black = it.alpha;
  EXPECT_DOUBLE_EQ(black, 1.0) << "wholly black as the air runs out";
  // The tick that uses up the air also moves the player, so the screen and the message are checked
  // straight after it.
  g.run("tick\nexpect screen f\nexpect info \"You ran out of air...\"");
  EXPECT_EQ(fx::airTicksLeft(g.scene().root().childClip("air_mc")), -1) << "no alarm on dry land";
  // The courtyard comes out of the black, with nothing of the room left showing through it.
  auto blackOver = [&] {
    for (auto& it : g.list().items)
      if (it.isShape() && it.shape.kind == Shape::Kind::Fill && it.shape.rgb == 0) return it.alpha;
    return 0.0;
  };
  EXPECT_GT(blackOver(), 0.9);
  EXPECT_EQ(kept(g.list()), 0u) << "nothing of the room left";
  g.run("tick " + std::to_string(fx::kOutOfAirFadeInTicks / 2));
  EXPECT_GT(blackOver(), 0.2);
  EXPECT_LT(blackOver(), 0.8);
  // Subtracting the half already run makes the two parts add up to the whole fade even for an odd
  // length: 25 would be 12 and then 13.
  g.run("tick " + std::to_string(fx::kOutOfAirFadeInTicks - fx::kOutOfAirFadeInTicks / 2));
  // Equal signatures mean that the effects add nothing to the scene's list any more.
  EXPECT_EQ(g.list().signature(), buildSceneList(g.scene()).signature()) << "and then nothing is over it";
}

TEST(Presentation, ATapOnNothingRipplesWhereItLandsATapOnAControlDoesNot) {
  Played g;
  // A point of the courtyard that works nothing.
  Point p{640, 60};
  DisplayObject* hit = g.scene().hitTest(p);
  // A press may be handled by any ancestor of the object hit, so the whole chain up to the root is
  // checked. If nothing is hit the loop does not run, which suits the test as well.
  for (DisplayObject* o = hit; o; o = o->parent())
    ASSERT_FALSE(o->hasHandlers(PointerEvent::Press) || o->hasHandlers(PointerEvent::Click)) << o->path();
  g.run("down 640 60\nup\ntick 2");
  auto list = g.list();
  ASSERT_EQ(shapes(list, Shape::Kind::Ring), 1u);
  for (auto& it : list.items)
    if (it.shape.kind == Shape::Kind::Ring) {
      EXPECT_LT(distance(it.shape.box.centre(), p), 1e-6);
    }
  g.run("tick " + std::to_string(fx::kRippleTicks));
  EXPECT_EQ(shapes(g.list(), Shape::Kind::Ring), 0u) << "it ends";
  g.run("tap slot1\ntick");
  EXPECT_EQ(shapes(g.list(), Shape::Kind::Ring), 0u) << "a place is a control";
}

TEST(Presentation, ADraggedBoneRisesAboveTheFingerOverItsShadowAndSettlesWhenLetGo) {
  Played g;
  // The bone is held, not released, so that the lift can be seen while the drag is still on.
  g.run("down bones.bone1\nmove 600 300\ntick 4");
  DisplayObject* bone = g.scene().root().childClip("bones")->child("bone1");
  // Where the scene has the bone. The lift changes only the drawing, so this stays the reference
  // for both the height and the shadow.
  Rect lies = bone->stageBounds();
  auto list = g.list();
  Rect drawn = boundsFor(list, *bone);
  EXPECT_NEAR(drawn.centre().y, lies.centre().y - 60, 1.0) << "drawn a fingertip above where it lies";
  EXPECT_GT(drawn.w, lies.w * 1.05);
  auto first = std::find_if(list.items.begin(), list.items.end(), [&](const DrawItem& it) { return drawnFor(it, *bone); });
  // Guards the step back below: an item drawn first in the list would have none before it.
  ASSERT_NE(first, list.items.begin());
  // Items are painted in list order, so the one just before the bone's first item lies directly
  // under it. The reference points into list and must be read before list is assigned again.
  const DrawItem& shadow = *(first - 1);
  EXPECT_EQ(shadow.shape.kind, Shape::Kind::Glow) << "its shadow just beneath it";
  EXPECT_LT(std::abs(shadow.shape.box.centre().x - lies.centre().x), 1.0);
  g.run("up\ntick " + std::to_string(fx::kLiftTicks));
  list = g.list();
  EXPECT_NEAR(boundsFor(list, *bone).centre().y, bone->stageBounds().centre().y, 1e-6);
  EXPECT_EQ(shapes(list, Shape::Kind::Glow), 0u);
}

TEST(Presentation, AWrongCodeShakesTheLockAndBuzzesTwice) {
  Played g;
  g.run("show b\ntick 12\ntap @zoomCrateBtn.btn1\ntick 6\ntap @metalBox12copy2_144.lever\nexpect info \"That wasn't right.\"");
  EXPECT_EQ(g.buzzes().back(), (std::vector<int>{40, 70, 40}));
  DisplayObject* lock = g.byClass("metalBox12copy2_144");
  ASSERT_TRUE(lock);
  // The largest sideways shift between the lock as drawn and as the scene has it. Comparing the
  // two at the same moment cancels any movement of the lock's own.
  double most = 0;
  for (int age = 0; age < fx::kShakeTicks; ++age, g.run("tick"))
    most = std::max(most, std::abs(boundsFor(g.list(), *lock).x - boundsFor(buildSceneList(g.scene()), *lock).x));
  EXPECT_GT(most, 5.0);
  EXPECT_NEAR(boundsFor(g.list(), *lock).x, boundsFor(buildSceneList(g.scene()), *lock).x, 1e-9);
}

TEST(Presentation, AViewGrowsFromItsControlAndShrinksBackToIt) {
  Played g;
  g.run("show b\ntick 12");
  // Kept by value before the tap, as the place the view should grow from.
  Rect control = g.byClass("zoomCrateBtn")->stageBounds();
  g.run("tap @zoomCrateBtn.btn1");
  Clip* zooms = g.scene().root().childClip("zooms");
  Rect full = boundsFor(buildSceneList(g.scene()), *zooms);
  Rect first = boundsFor(g.list(), *zooms);
  EXPECT_LT(first.w, full.w * 0.95) << "it starts smaller";
  // The first drawing has to be nearer the control than the full view is; being smaller alone
  // would also be true of a view growing from its own middle.
  EXPECT_LT(distance(first.centre(), control.centre()), distance(full.centre(), control.centre()));
  g.run("tick " + std::to_string(fx::kViewTicks));
  Rect grown = boundsFor(g.list(), *zooms);
  EXPECT_NEAR(grown.w, full.w, 1e-6);
  g.run("tap @backBtnMainMC_94.backBtn\nexpect frame zooms 1");
  double lastW = 1e9;
  for (int age = 0; age + 1 < fx::kViewTicks; ++age, g.run("tick")) {  // its last tick is gone, drawn clear
    auto list = g.list();
    // The scene's zooms clip is already back on frame 1, so the closing view exists only as kept
    // items. Their boxes are joined to measure it as a whole.
    Rect closing;
    for (auto& it : list.items)
      if (!it.obj && !it.isShape()) closing = closing.united(it.stageBox());
    ASSERT_FALSE(closing.empty()) << "age " << age;
    // Strictly smaller at each look, so a shrink that pauses for a tick fails.
    EXPECT_LT(closing.w, lastW);
    lastW = closing.w;
  }
  g.run("tick");
  EXPECT_EQ(kept(g.list()), 0u);
  EXPECT_FALSE(g.presentation().moving());
}

// However a player plays, the game with its effects is the game without them: the same record, screen and info
// line after every step of seeded random play.
TEST(Presentation, NeverChangesTheGameInRandomPlay) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    auto dataA = test::tempDir("fx-on"), dataB = test::tempDir("fx-off");
    HitMasks hits(rasterHitMask);
    RunOptions on, off;
    on.dataDir = dataA;
    off.dataDir = dataB;
    // The one setting that differs between the two games, apart from their data directories.
    off.presentation = false;
    GameRun a(library(), hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), on);
    GameRun b(library(), hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), off);
    ASSERT_TRUE(a.presentation());
    ASSERT_FALSE(b.presentation());
    std::mt19937_64 rng(seed);
    // Random numbers are drawn outside the function passed in. Drawing them inside would hand the
    // two games different input, as it runs once for each.
    auto both = [&](auto fn) {
      fn(a);
      fn(b);
    };
    auto tapAt = [](GameRun& r, Point p) {
      r.scene().pointerDown(p);
      r.scene().pointerUp(p);
    };
    both([&](GameRun& r) {
      for (int i = 0; i < 106; ++i) r.scene().tick();
      tapAt(r, r.scene().root().child("playBtn1")->stageBounds().centre());
      tapAt(r, r.scene().root().child("startBtn2")->stageBounds().centre());
    });
    ASSERT_EQ(a.scene().root().currentLabel(), "f");
    std::set<int> screens;
    for (int step = 0; step < 600; ++step) {
      // Of ten kinds, 0 to 5 tap, 6 and 7 drag, and 8 and 9 let time pass.
      int kind = static_cast<int>(rng() % 10);
      Point p{double(rng() % 1280), double(rng() % 720)}, q{double(rng() % 1280), double(rng() % 720)};
      // Most presses go to a control on screen (an arrow, an item, a lock's button), the rest anywhere.
      std::vector<const DisplayObject*> controls;
      test::collectControls(a.scene().root(), controls);
      // Three times in four the point moves to a control. The controls are read from the first
      // game only, which holds for both because they were found equal after the step before.
      if (!controls.empty() && rng() % 4 != 0) p = controls[rng() % controls.size()]->stageBounds().centre();
      int ticks = 1 + static_cast<int>(rng() % 40);
      both([&](GameRun& r) {
        Scene& s = r.scene();
        if (kind < 6) {
          s.pointerDown(p);
          s.pointerUp(p);
        } else if (kind < 8) {
          s.pointerDown(p);
          // The drag goes in quarters: from 0,0 to 400,200 it passes 100,50, then 200,100 and
          // 300,150, and ends on the release point.
          for (int i = 1; i <= 4; ++i) s.pointerMove({p.x + (q.x - p.x) * i / 4, p.y + (q.y - p.y) * i / 4});
          s.pointerUp(q);
        } else {
          for (int i = 0; i < ticks; ++i) s.tick();
        }
        (void)buildDisplayList(s);  // drawing between steps, as a window does
      });
      // Checked after each step, so the seed and step in the message name the first input that
      // made the games part.
      ASSERT_EQ(a.scene().root().currentFrame(), b.scene().root().currentFrame()) << "seed " << seed << " step " << step;
      ASSERT_EQ(a.game().fields.info, b.game().fields.info) << "seed " << seed << " step " << step;
      ASSERT_TRUE(a.game().record().entries() == b.game().record().entries()) << "seed " << seed << " step " << step;
      // The scene lists are compared rather than the display lists, which may rightly differ while
      // an effect runs.
      ASSERT_EQ(buildSceneList(a.scene()).signature(), buildSceneList(b.scene()).signature())
          << "seed " << seed << " step " << step;
      screens.insert(a.scene().root().currentFrame());
    }
    // Guards against a run that proves little because the play stayed in one place.
    EXPECT_GE(screens.size(), 5u) << "seed " << seed << ": the play went round a few screens";
    std::filesystem::remove_all(dataA);
    std::filesystem::remove_all(dataB);
  }
}

}  // namespace
}  // namespace st
