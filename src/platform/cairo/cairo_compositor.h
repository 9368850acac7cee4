#pragma once
// Composites a display list with cairo: pictures from the raster cache under their transforms and alpha, text
// with pango, the stage letterboxed into any output size. Serves the headless screenshots and, for now, the
// desktop window.
#include <cairo.h>

#include <string>

#include "platform/cairo/raster_cache.h"
#include "platform/display_list.h"
#include "platform/screenshots.h"

namespace st {

class CairoCompositor : public Screenshots {
 public:
  CairoCompositor(const Library& lib, RasterCache& cache);
  // Draws the list letterboxed into a cairo context of width x height pixels (black where nothing is drawn).
  void draw(cairo_t* cr, const DisplayList& list, int width, int height);
  bool write(const Scene& scene, const std::string& file, int width, int height) override;

 private:
  void drawText(cairo_t* cr, const DrawItem& item);
  // A shape in stage space (the context's matrix maps the stage); `visible` the output pixels shown.
  void drawShape(cairo_t* cr, const DrawItem& item, double pixelScale, const Rect& visible);
  const Library& lib_;
  RasterCache& cache_;
};

}  // namespace st
