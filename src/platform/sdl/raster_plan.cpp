#include "platform/sdl/raster_plan.h"

#include <algorithm>

#include "platform/cairo/raster_cache.h"

namespace st {

RasterPlan planRasters(const std::vector<const Symbol*>& pictures, double stageScale, int stageWidth,
                       int stageHeight) {
  RasterPlan plan;
  int bucket = static_cast<int>(RasterCache::bucket(stageScale));
  for (const Symbol* s : pictures) {
    RasterKey k{s, bucket};
    if (plan.keep.insert(k).second) {
      plan.rasters.push_back(k);
      plan.needed += rasterBytes(k);
    }
    if (s->hit == HitMode::Alpha) plan.masks.push_back(s);
  }
  // The margin: pictures drawn at other scales than the stage's (scaled elements, stand-ins while a window is
  // resized) and text; two screens' worth, at least a sixth more than needed.
  double screen = stageWidth * stageScale * stageHeight * stageScale * 4;
  plan.budget = plan.needed + std::max(static_cast<size_t>(2 * screen), plan.needed / 6);
  return plan;
}

}  // namespace st
