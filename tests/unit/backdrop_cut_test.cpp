// Room backgrounds rasterized only as far as a window shows them (`fixedBackdrops`, `RasterWorkers::showOnly`)
// look exactly as the whole rasters do, through the window's compositor (SDL's software renderer), at the window
// shapes players use: 16:9 at 1080p and 1440p, a 19.5:9 phone (where the side margins show) and a 4:3 tablet
// (where the top and bottom ones do); on a room, and on a view open over a room (whose pictures are not cut).
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "fixture.h"
#include "game/automation.h"
#include "platform/cairo/raster_workers.h"
#include "platform/drawing_rules.h"
#include "platform/screens_in_reach.h"
#include "platform/sdl/sdl_compositor.h"
#include "platform/sdl/sdl_pictures.h"
#include "software_window.h"

namespace st {
namespace {

struct Drawn {
  std::vector<uint32_t> px;
  size_t textureBytes = 0;
  int cut = 0;  // rasters cut to the window's area
};

// `backdrops`: the pictures cut to the window's area (none: every raster whole).
Drawn drawn(const Library& lib, const DisplayList& list, int w, int h, bool direct,
            const std::set<const Symbol*>& backdrops) {
  Drawn out;
  test::SoftwareWindow window(w, h);
  if (!window.ok()) return out;
  {
    SdlCompositor compositor(lib, window.renderer(), direct ? window.surface() : nullptr);
    compositor.resize(w, h);
    Letterbox box = compositor.letterbox();
    Rect area{-box.ox / box.scale, -box.oy / box.scale, w / box.scale, h / box.scale};
    for (const DrawItem& item : list.items) {
      if (item.isText() || item.isShape()) continue;
      RasterKey key{item.symbol, drawing::rasterBucket(compositor.stageScale() * item.rasterScale)};
      if (compositor.pictures().has(key)) continue;
      bool cut = backdrops.count(item.symbol) != 0;
      out.cut += cut;
      compositor.pictures().add(RasterWorkers::make(key, cut ? &area : nullptr));
    }
    out.textureBytes = compositor.pictures().bytes();
    EXPECT_TRUE(compositor.frame(list).presented);
    out.px = window.pixels(direct);
  }
  return out;
}

TEST(BackdropCut, WindowPicturesAreTheSameWithBackgroundsCutToTheWindow) {
  std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  registerFonts(lib->fonts);
  const struct {
    const char* what;
    const char* script;
    bool cutExpected;
  } screens[] = {
      {"room e", "tick 100\ntap playBtn1\ntick 8\ntap startBtn2\nshow e\ntick 40\n", true},
      {"view riverPuzzle", "tick 100\ntap playBtn1\ntick 8\ntap startBtn2\nshow i\nview riverPuzzle\ntick 40\n", true},
  };
  const struct {
    int w, h;
  } sizes[] = {{1920, 1080}, {2560, 1440}, {1688, 780}, {1024, 768}};
  for (const auto& [what, script, cutExpected] : screens) {
    RunOptions options;
    options.dataDir = test::tempDir("backdrop-cut");
    HitMasks hits(rasterHitMask);
    std::ostringstream out, err;
    Automation automation(*lib, hits, nullptr, options, out, err);
    std::istringstream in(script);
    ASSERT_EQ(automation.run(in), 0) << what << ": " << err.str();
    const Scene& scene = automation.current().scene();
    std::set<const Symbol*> backdrops = fixedBackdrops(*lib, scene.screensInReach().viewsClip);
    DisplayList list = buildDisplayList(scene);
    for (auto [w, h] : sizes)
      for (bool direct : {true, false}) {
        Drawn whole = drawn(*lib, list, w, h, direct, {});
        Drawn cut = drawn(*lib, list, w, h, direct, backdrops);
        std::string at = std::string(what) + " at " + std::to_string(w) + "x" + std::to_string(h) +
                         (direct ? " direct" : " texture");
        ASSERT_EQ(whole.px.size(), cut.px.size()) << at;
        size_t differ = 0;
        for (size_t i = 0; i < whole.px.size(); ++i) differ += (whole.px[i] & 0xffffff) != (cut.px[i] & 0xffffff);
        EXPECT_EQ(differ, 0u) << at;
        // Not a vacuous comparison: the room's background was drawn and was cut, and that saved memory wherever
        // the window shows less than the whole drawn area.
        if (cutExpected) {
          EXPECT_GT(cut.cut, 0) << at;
          EXPECT_LT(cut.textureBytes, whole.textureBytes) << at;
        }
      }
    std::filesystem::remove_all(options.dataDir);
  }
}

TEST(BackdropCut, OnlyUnmovedFullAreaPicturesOutsideTheViewsAreBackdrops) {
  std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  RunOptions options;
  options.dataDir = test::tempDir("backdrop-views");
  HitMasks hits(rasterHitMask);
  std::ostringstream out, err;
  Automation automation(*lib, hits, nullptr, options, out, err);
  std::istringstream in("tick 100\ntap playBtn1\ntick 8\ntap startBtn2\n");
  ASSERT_EQ(automation.run(in), 0) << err.str();
  std::string viewsClip = automation.current().scene().screensInReach().viewsClip;
  ASSERT_FALSE(viewsClip.empty());
  std::set<const Symbol*> backdrops = fixedBackdrops(*lib, viewsClip);
  // Every room's background, and nothing placed inside the views clip (views grow from small on opening).
  for (const char* room : {"a", "e", "l", "u"}) {
    const Symbol* bg = lib->find(std::string(room) + "_bg");
    ASSERT_NE(bg, nullptr) << room;
    EXPECT_TRUE(backdrops.count(bg)) << room;
  }
  std::vector<const Symbol*> inViews;
  std::set<const Symbol*> seen;
  for (auto& p : lib->root->children)
    if (p.name == viewsClip && p.symbol) picturesOf(*p.symbol, inViews, seen);
  ASSERT_FALSE(inViews.empty());
  for (const Symbol* s : inViews) EXPECT_FALSE(backdrops.count(s)) << s->id;
  Rect area = drawnArea(*lib);
  for (const Symbol* s : backdrops) EXPECT_TRUE(s->rect.w >= area.w && s->rect.h >= area.h) << s->id;
  std::filesystem::remove_all(options.dataDir);
}

// A window whose shape changes must not keep a background cut for the old shape: its new edges would show bare.
TEST(BackdropCut, ANewWindowShapeDropsTexturesCutForTheOldOne) {
  std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  const Symbol* bg = lib->find("e_bg");
  const Symbol* other = lib->find("a_bg");
  ASSERT_TRUE(bg && other);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    PictureTextures textures(renderer);
    Rect wide{-100, 0, 1480, 720}, tablet{0, -120, 1280, 960};
    RasterKey cut{bg, drawing::rasterBucket(0.25)}, whole{other, drawing::rasterBucket(0.25)};
    textures.add(RasterWorkers::make(cut, &wide));
    textures.add(RasterWorkers::make(whole));
    ASSERT_TRUE(textures.has(cut) && textures.has(whole));
    textures.dropShownOtherThan(wide);  // the same shape: nothing goes
    EXPECT_TRUE(textures.has(cut) && textures.has(whole));
    size_t before = textures.bytes();
    textures.dropShownOtherThan(tablet);
    EXPECT_FALSE(textures.has(cut));
    EXPECT_TRUE(textures.has(whole));
    EXPECT_LT(textures.bytes(), before);
    textures.release(std::chrono::steady_clock::now());
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace st
