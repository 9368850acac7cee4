#pragma once
// Rasters of SVG pictures made with librsvg into cairo image surfaces, cached per pixel scale within a memory
// budget: what the headless screenshots draw from. A raster missing is made on the spot, on the calling thread
// (a script waits for its screenshot anyway); the window's rasters are made ahead by RasterWorkers instead.
// The one librsvg call lives here too (a raster's size is drawing::rasterSize's).
#include <cairo.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/content.h"
#include "platform/hit_masks.h"

namespace st {

class RasterCache {
 public:
  RasterCache() = default;
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;
  // The raster for a picture at a pixel scale (pixels per stage unit, bucketed), made now if missing.
  cairo_surface_t* get(const Symbol& image, double pixelScale, double* actualScale);
  size_t bytes() const;
  static double bucket(double scale);
  // Rasters beyond this many bytes are dropped, least recently drawn first (never one drawn this frame).
  void setBudget(size_t bytes) { budget_ = bytes; }
  // A frame is being drawn: rasters used from now on count as in use.
  void beginFrame() { ++clock_; }
  void trim();

  // Draws the picture with librsvg over the whole of an ARGB32 image surface (cleared: it draws over what is there).
  static void draw(const Symbol& s, cairo_surface_t* target);
  // One picture drawn by librsvg at a scale (a new ARGB32 surface the caller owns).
  static cairo_surface_t* rasterize(const Symbol& s, double scale);

 private:
  struct Key {
    const Symbol* sym;
    int bucket;
    bool operator<(const Key& o) const { return sym != o.sym ? sym < o.sym : bucket < o.bucket; }
  };
  struct Raster {
    cairo_surface_t* surface;
    size_t bytes;
    unsigned long long lastUse;
  };
  std::map<Key, Raster> rasters_;
  size_t total_ = 0;
  size_t budget_ = static_cast<size_t>(-1);
  unsigned long long clock_ = 1;
};

// The hit mask of a picture, from librsvg's raster at the mask scale (the rule every backend shares).
HitMask rasterHitMask(const Symbol& image);

// Makes the game's fonts known to pango and librsvg (once per process).
void registerFonts(const std::vector<std::string>& files);

}  // namespace st
