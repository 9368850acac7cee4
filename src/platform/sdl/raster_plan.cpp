/*
 * Turns root frames and view labels into one list of rasters at a single scale bucket, with the
 * bytes they need. plannedScreens() chooses the frames, PlanPictures gathers and remembers the
 * symbols of each frame or view, and planRasters() adds them in the order given, so a caller sets
 * the priority by the order of its input.
 */
#include "platform/sdl/raster_plan.h"

#include <algorithm>

#include <cstdlib>

#include "game/next_screens.h"
#include "navigation/rooms.h"
#include "platform/cairo/raster_cache.h"

namespace st {

namespace {
constexpr const char* kViews = "zooms";

// A negative rootFrame accepts the clip on whichever frame it stands; the first match wins.
const Placement* viewsOn(const Library& lib, int rootFrame) {
  if (!lib.root) return nullptr;
  for (auto& p : lib.root->children)
    if (p.name == kViews && p.symbol && (rootFrame < 0 || p.onFrame(rootFrame))) return &p;
  return nullptr;
}
}  // namespace

const std::vector<const Symbol*>& PlanPictures::screen(int rootFrame) {
  // A std::map does not move its entries when others are added, so references handed out earlier
  // stay valid.
  auto it = screens_.find(rootFrame);
  if (it != screens_.end()) return it->second;
  std::vector<const Symbol*> images;
  std::set<const Symbol*> seen;
  if (lib_.root)
    for (auto& p : lib_.root->children) {
      if (!p.onFrame(rootFrame) || !p.symbol) continue;
      if (p.name != kViews) {
        picturesOf(*p.symbol, images, seen);
        continue;
      }
      // The views clip with no view open.
      for (auto& c : p.symbol->children)
        if (c.onFrame(1) && c.symbol) picturesOf(*c.symbol, images, seen);
    }
  return screens_.emplace(rootFrame, std::move(images)).first->second;
}

const std::vector<const Symbol*>& PlanPictures::view(const std::string& label) {
  auto it = views_.find(label);
  if (it != views_.end()) return it->second;
  std::vector<const Symbol*> images;
  std::set<const Symbol*> seen;
  // Views are looked up by label alone, whatever screen is shown, hence the -1.
  if (const Placement* v = viewsOn(lib_, -1))
    if (auto f = v->symbol->frameOfLabel(label))
      for (auto& c : v->symbol->children)
        if (c.onFrame(*f) && c.symbol) picturesOf(*c.symbol, images, seen);
  return views_.emplace(label, std::move(images)).first->second;
}

std::vector<int> plannedScreens(Game& game, const Library& library) {
  std::string shown = game.root().currentLabel();
  std::vector<int> frames;
  for (const std::string& label : likelyScreens(game)) {
    if (label == "menuz" && rooms::isRoom(shown)) continue;
    auto f = library.root->frameOfLabel(label);
    // A label the root does not know is read as a frame number: "12" gives 12, and text without
    // leading digits gives 0.
    frames.push_back(f ? *f : std::atoi(label.c_str()));
  }
  return frames;
}

RasterPlan planRasters(PlanPictures& pictures, const std::vector<int>& rootFrames,
                       const std::vector<std::string>& views, double stageScale, int stageWidth, int stageHeight) {
  RasterPlan plan;
  int bucket = static_cast<int>(RasterCache::bucket(stageScale));
  std::set<const Symbol*> masked;
  auto add = [&](const std::vector<const Symbol*>& symbols) {
    for (const Symbol* s : symbols) {
      RasterKey k{s, bucket};
      // The set also filters duplicates: a symbol shared by two screens is listed and its bytes
      // counted once, at its earliest place.
      if (plan.keep.insert(k).second) {
        plan.rasters.push_back(k);
        plan.needed += rasterBytes(k);
      }
      if (s->hit == HitMode::Alpha && masked.insert(s).second) plan.masks.push_back(s);
    }
  };
  // The screen shown, then its views, then the screens within reach.
  for (size_t i = 0; i < rootFrames.size(); ++i) {
    add(pictures.screen(rootFrames[i]));
    if (i == 0)
      for (auto& v : views) add(pictures.view(v));
  }
  // The margin: pictures drawn at other scales than the stage's (scaled elements, stand-ins while a window is
  // resized) and text; two screens' worth, at least a sixth more than needed.
  double screen = stageWidth * stageScale * stageHeight * stageScale * 4;
  // For an 800 by 600 stage at scale 1, a screen is 1,920,000 bytes, so the margin is 3,840,000
  // until needed passes 23,040,000; from there the sixth is larger.
  plan.budget = plan.needed + std::max(static_cast<size_t>(2 * screen), plan.needed / 6);
  return plan;
}

}  // namespace st
