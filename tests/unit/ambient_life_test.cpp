// The rooms' ambient life and the scenery that shows progress, on the game's own content, drawn as a player sees
// it: the dry rooms move, only where their effects are, the same way at the same tick whatever the game's random
// numbers; an open view stills the room under it; a glint never shows on a pickup that something covers; the
// gatehouse, the pipe wall and the idol show each step of their progress.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "fixture.h"
#include "game/game_run.h"
#include "platform/cairo/cairo_compositor.h"

namespace st {
namespace {

// The effect an item is drawn for (its outermost ancestor, or itself, whose art class starts "life"), or null.
const DisplayObject* effectOf(const DisplayObject* o) {
  const DisplayObject* found = nullptr;
  for (; o; o = o->parent())
    if (o->artClass().rfind("life", 0) == 0) found = o;
  return found;
}

struct Shot {
  std::vector<unsigned char> rgb;  // 1280 x 720, the stage at one pixel per unit
  DisplayList list;
};

class AmbientLifeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib_ = loadLibrary(ST_CONTENT_DIR).release();
    registerFonts(lib_->fonts);
  }

  struct Run {
    std::filesystem::path dir = test::tempDir("life");
    HitMasks hits{rasterHitMask};
    std::unique_ptr<GameRun> run;
    explicit Run(std::uint64_t seed = 0x5eed5eedULL) {
      RunOptions opt;
      opt.dataDir = dir;
      opt.seed = seed;
      run = std::make_unique<GameRun>(*lib_, hits, std::make_unique<RecordingSound>(), std::make_unique<SystemBrowser>(false), opt);
      ticks(100);
      show("run");  // the game start: a new game's record, then room "f"
    }
    ~Run() {
      run.reset();
      std::filesystem::remove_all(dir);
    }
    Scene& scene() { return run->scene(); }
    Game& game() { return run->game(); }
    void ticks(int n) {
      for (int i = 0; i < n; ++i) scene().tick();
    }
    void show(const std::string& label) {
      scene().root().gotoAndStop(label);
      scene().afterAction();
    }
    void view(const std::string& label) {
      scene().root().childClip("zooms")->gotoAndStop(label);
      scene().afterAction();
    }
    void tap(const DisplayObject& o) {
      Point c = o.stageBounds().centre();
      scene().pointerDown(c);
      scene().pointerUp(c);
      scene().afterAction();
    }
    Shot shot() {
      Shot s;
      s.list = buildDisplayList(scene());
      cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720);
      cairo_t* cr = cairo_create(surf);
      renderer().draw(cr, s.list, 1280, 720);
      cairo_destroy(cr);
      cairo_surface_flush(surf);
      const unsigned char* d = cairo_image_surface_get_data(surf);
      int stride = cairo_image_surface_get_stride(surf);
      s.rgb.resize(1280 * 720 * 3);
      for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
          for (int c = 0; c < 3; ++c) s.rgb[(y * 1280 + x) * 3 + c] = d[y * stride + x * 4 + c];
      cairo_surface_destroy(surf);
      return s;
    }
  };

  static CairoCompositor& renderer() {
    static RasterCache rasters;
    static CairoCompositor r(*lib_, rasters);
    return r;
  }
  // The items of a list drawn for effects, by the effect's art class.
  static std::multiset<std::string> effectPictures(const DisplayList& list) {
    std::multiset<std::string> out;
    for (const DrawItem& it : list.items)
      if (effectOf(it.obj) && !it.isText()) out.insert(it.symbol->id);
    return out;
  }
  static int differingPixels(const Shot& a, const Shot& b, const Rect& r) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(720, static_cast<int>(std::ceil(r.bottom()))); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(1280, static_cast<int>(std::ceil(r.right()))); ++x)
        for (int c = 0; c < 3; ++c)
          if (a.rgb[(y * 1280 + x) * 3 + c] != b.rgb[(y * 1280 + x) * 3 + c]) {
            ++n;
            break;
          }
    return n;
  }

  static Library* lib_;
};
Library* AmbientLifeTest::lib_ = nullptr;

Rect grown(Rect r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Over 2.6 s each dry room changes pixels, and only inside the boxes of its effects or of drawings that changed
// on their own (the elapsed-time counter, the camp fire, the lit rooms' flames); the dark guard room stays still
// until its torches burn.
TEST_F(AmbientLifeTest, DryRoomsMoveOnlyWhereTheirEffectsAre) {
  struct Case {
    const char* room;
    const char* lit;  // a key set to 2 first, or null
    bool moves;
  };
  for (const Case& c : {Case{"a", nullptr, true}, {"b", nullptr, true}, {"c", nullptr, true}, {"d", nullptr, true},
                        {"e", nullptr, true}, {"f", nullptr, true}, {"g", nullptr, false}, {"g", "dark1", true},
                        {"h", nullptr, true}, {"i", nullptr, true}, {"i", "torch2", true}}) {
    const std::string room = c.room;
    SCOPED_TRACE(room + (c.lit ? std::string(" with ") + c.lit : ""));
    Run r;
    if (c.lit) r.game().record().write(c.lit, 2.0);
    r.show(room);
    r.ticks(16);  // past the room's fade-in
    Shot first = r.shot();
    std::vector<unsigned char> changed(1280 * 720, 0);
    std::vector<Rect> allowed;
    auto identity = [](const DrawItem& it) {
      return std::tuple{it.symbol, it.world.a, it.world.b, it.world.c, it.world.d, it.world.tx, it.world.ty, it.alpha,
                        it.text ? *it.text : std::string()};
    };
    std::set<decltype(identity(first.list.items[0]))> still;
    for (const DrawItem& it : first.list.items) still.insert(identity(it));
    for (const DrawItem& it : first.list.items)
      if (effectOf(it.obj)) allowed.push_back(grown(it.stageBox(), 2));
    int effectPixels = 0;
    for (int k = 0; k < 21; ++k) {
      r.ticks(4);
      Shot s = r.shot();
      // (the first list's elements may be gone by now: only this list's are read)
      for (const DrawItem& it : s.list.items)
        if (effectOf(it.obj) || !still.count(identity(it))) allowed.push_back(grown(it.stageBox(), 2));
      for (int p = 0; p < 1280 * 720; ++p)
        for (int c = 0; c < 3; ++c)
          if (first.rgb[p * 3 + c] != s.rgb[p * 3 + c]) changed[p] = 1;
      for (const DrawItem& it : s.list.items)
        if (effectOf(it.obj)) effectPixels += differingPixels(first, s, it.stageBox());
    }
    int outside = 0, total = 0;
    for (int p = 0; p < 1280 * 720; ++p) {
      if (!changed[p]) continue;
      ++total;
      Point at{p % 1280 + 0.5, p / 1280 + 0.5};
      if (std::none_of(allowed.begin(), allowed.end(), [&](const Rect& b) { return b.contains(at); })) ++outside;
    }
    EXPECT_EQ(outside, 0) << "pixels changed away from every effect and every moving drawing";
    if (c.moves) EXPECT_GT(effectPixels, 0) << "nothing of the room's ambient life moves";
    else EXPECT_EQ(effectPixels, 0) << "the dark guard room shows its dust and light";
    ::testing::Test::RecordProperty("changed_" + room + (c.lit ? "_lit" : ""), total);
  }
}

// The picture at a tick is the tick's alone: two games seeded apart draw the same, and the effects take nothing
// from the game's random numbers.
TEST_F(AmbientLifeTest, TheSameTickDrawsTheSameWhateverTheGamesRandomNumbers) {
  Run one(1), two(987654321);
  for (Run* r : {&one, &two}) {
    r->show("a");
    r->ticks(2);
  }
  Random untouched = one.run->random();
  for (int k = 0; k < 6; ++k) {
    one.ticks(13);
    two.ticks(13);
    EXPECT_EQ(buildDisplayList(one.scene()).signature(), buildDisplayList(two.scene()).signature()) << "at step " << k;
  }
  EXPECT_EQ(untouched.next(), one.run->random().next()) << "an effect drew from the game's random service";
}

// An open view covers the room: the room's effects stop (no repaint under the view) and come back when it closes.
TEST_F(AmbientLifeTest, AnOpenViewStillsTheRoomUnderIt) {
  Run r;
  r.show("i");
  r.ticks(8);
  auto roomEffects = [&] {
    int n = 0;
    for (const DrawItem& it : buildDisplayList(r.scene()).items)
      if (const DisplayObject* e = effectOf(it.obj); e && e->parent() == &r.scene().root()) ++n;
    return n;
  };
  EXPECT_GT(roomEffects(), 0);
  r.view("riverPuzzle");
  for (int k = 1; k <= 40; ++k) {
    r.ticks(1);
    EXPECT_EQ(roomEffects(), 0) << "tick " << k << " under the view";
  }
  r.scene().root().childClip("zooms")->gotoAndStop(1);
  r.ticks(8);
  EXPECT_GT(roomEffects(), 0);
}

// Glints fall on the pickups a tap would take, never on one hidden under a shut look: over six seconds the
// courtyard's poppy in room "a" glints and the idol's wedged gem in room "e" does not; a taken pickup stops.
TEST_F(AmbientLifeTest, GlintsOnlyOnPickupsInSight) {
  struct Case {
    const char* room;
    const char* pickup;  // art class
    bool glints;
  };
  for (const Case& c : {Case{"a", "Item_15_87", true}, Case{"e", "Item_4_75", false}, Case{"c", "Item_10_121", true}}) {
    SCOPED_TRACE(c.room);
    Run r;
    r.show(c.room);
    DisplayObject* pickup = nullptr;
    for (auto& ch : r.scene().root().children())
      if (ch->artClass() == c.pickup) pickup = ch.get();
    ASSERT_TRUE(pickup);
    Rect box = grown(pickup->stageBounds(), 16);
    auto glints = [&] {
      for (int t = 0; t < 192; ++t) {
        r.ticks(1);
        for (const DrawItem& it : buildDisplayList(r.scene()).items)
          if (it.symbol->id.rfind("lifeSpark", 0) == 0 && box.contains(it.stageBox().centre())) return true;
      }
      return false;
    };
    EXPECT_EQ(glints(), c.glints);
    if (!c.glints) continue;
    DisplayObject* itm = static_cast<Clip*>(pickup)->child("itm");
    ASSERT_TRUE(itm);
    r.tap(*itm);
    ASSERT_FALSE(itm->visible()) << "the pickup was not taken";
    EXPECT_FALSE(glints()) << "a taken pickup glints";
  }
}


// The gatehouse after every set of water levers pulled (each game ticked alike, so its flames and dust stand the
// same): eight sets, eight different pictures, and what differs lies at the winch's sight glasses and the gate.
TEST_F(AmbientLifeTest, TheGatehouseShowsEachWaterLever) {
  std::vector<Shot> shots;
  Rect glasses{180, 340, 112, 200};
  for (int set = 0; set < 8; ++set) {
    Run r;
    for (int k = 0; k < 3; ++k)
      if (set >> k & 1) r.game().record().write("leverW" + std::to_string(k + 1), 2.0);
    r.show("h");
    r.ticks(16);
    shots.push_back(r.shot());
  }
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) {
      EXPECT_GT(differingPixels(shots[static_cast<size_t>(a)], shots[static_cast<size_t>(b)], glasses), 200)
          << "levers " << a << " and " << b << " look alike at the sight glasses";
      int total = differingPixels(shots[static_cast<size_t>(a)], shots[static_cast<size_t>(b)], {0, 0, 1280, 720});
      int gate = differingPixels(shots[static_cast<size_t>(a)], shots[static_cast<size_t>(b)], {380, 40, 520, 540});
      EXPECT_EQ(total, differingPixels(shots[static_cast<size_t>(a)], shots[static_cast<size_t>(b)], glasses) + gate)
          << "levers " << a << " and " << b << " differ elsewhere too";
    }
}

// The pipe wall turned to its solution press by press: the water stands in the pipes exactly while every segment
// is at its place, from the press that closes the circuit, and goes when one is turned away.
TEST_F(AmbientLifeTest, WaterStandsInTheClosedPipeCircuit) {
  Run r;
  r.show("i");
  r.view("riverPuzzle");
  r.ticks(2);
  auto water = [&] { return effectPictures(buildDisplayList(r.scene())).count("lifePipeWaterImg"); };
  Clip* pipes = r.scene().root().childClip("zooms")->childClip("pipes");
  ASSERT_TRUE(pipes);
  // From position 2: three presses round a four-way segment, one across a straight.
  const std::set<int> straights{6, 9, 10, 12};
  std::vector<int> presses;
  for (int k = 1; k <= 15; ++k)
    for (int n = 0; n < (straights.count(k) ? 1 : 3); ++n) presses.push_back(k);
  for (size_t i = 0; i < presses.size(); ++i) {
    EXPECT_EQ(water(), 0u) << "water before press " << i;
    r.tap(*pipes->child("s" + std::to_string(presses[i])));
    r.ticks(1);
  }
  EXPECT_EQ(water(), 1u) << "no water in the closed circuit";
  r.tap(*pipes->child("s7"));
  r.ticks(1);
  EXPECT_EQ(water(), 0u) << "water stays with a segment turned away";
  for (int n = 0; n < 3; ++n) r.tap(*pipes->child("s7"));
  r.ticks(1);
  EXPECT_EQ(water(), 1u);
}

// The idol's eyes light one level per disk set into its chest, in any order, while the player stands before it.
TEST_F(AmbientLifeTest, TheIdolsEyesLightWithEachDisk) {
  for (const auto& order : {std::vector<const char*>{"itm6", "itm7", "itm8"}, {"itm8", "itm6", "itm7"}}) {
    Run r;
    r.show("e");
    r.ticks(2);
    auto eyes = [&] {
      std::multiset<std::string> on;
      for (const std::string& id : effectPictures(buildDisplayList(r.scene())))
        if (id.rfind("lifeIdolEyes", 0) == 0) on.insert(id);
      return on;
    };
    EXPECT_TRUE(eyes().empty());
    for (int n = 1; n <= 3; ++n) {
      r.game().record().write(order[static_cast<size_t>(n - 1)], 2.0);
      r.ticks(1);
      EXPECT_EQ(eyes(), std::multiset<std::string>{"lifeIdolEyes" + std::to_string(n)}) << n << " disks set";
    }
  }
}

}  // namespace
}  // namespace st
