#pragma once
// Rasters of SVG pictures made with librsvg into cairo image surfaces, cached per pixel scale within a memory
// budget, made ahead of use by worker threads. Shared by the desktop window and the headless screenshots.
#include <cairo.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/content.h"
#include "platform/hit_masks.h"

namespace st {

class RasterCache {
 public:
  explicit RasterCache(int workers = 0);
  ~RasterCache();
  // The raster for a picture at a pixel scale (pixels per stage unit, bucketed); rasterizes now if missing and
  // no close raster exists (a close one is returned meanwhile and the exact one is queued).
  cairo_surface_t* get(const Symbol& image, double pixelScale, double* actualScale);
  // Queue pictures for the workers (no-op without workers); queued ahead of earlier requests when `urgent`.
  void prefetch(const std::vector<const Symbol*>& images, double pixelScale, bool urgent = false);
  size_t bytes() const;
  static double bucket(double scale);
  // Rasters beyond this many bytes are dropped, least recently drawn first (never one drawn this frame).
  void setBudget(size_t bytes) { budget_ = bytes; }
  // A frame is being drawn: rasters used from now on count as in use.
  void beginFrame() {
    std::lock_guard<std::mutex> lock(mu_);
    ++clock_;
    approximate_ = false;
  }
  // Whether the last frame stood in a raster of another scale for one still being made, and how many rasters
  // the workers have delivered: a frame drawn with stand-ins is drawn again once they deliver.
  bool usedStandIns() const {
    std::lock_guard<std::mutex> lock(mu_);
    return approximate_;
  }
  unsigned long long delivered() const {
    std::lock_guard<std::mutex> lock(mu_);
    return delivered_;
  }
  void trim();

  // One picture drawn by librsvg at a scale (a new ARGB32 surface the caller owns).
  static cairo_surface_t* rasterize(const Symbol& s, double scale);

 private:
  struct Key {
    const Symbol* sym;
    int bucket;
    bool operator<(const Key& o) const { return sym != o.sym ? sym < o.sym : bucket < o.bucket; }
  };
  void work();
  mutable std::mutex mu_;
  std::condition_variable cv_;
  struct Raster {
    cairo_surface_t* surface;
    size_t bytes;
    unsigned long long lastUse;
  };
  void insert(const Key& key, cairo_surface_t* surface);  // with mu_ held
  std::map<Key, Raster> rasters_;
  size_t total_ = 0;
  size_t budget_ = static_cast<size_t>(-1);
  unsigned long long clock_ = 1;
  std::vector<Key> queue_;
  unsigned long long delivered_ = 0;  // rasters the workers have finished
  bool approximate_ = false;          // the frame being drawn used a raster of another scale
  std::vector<std::thread> threads_;
  bool quit_ = false;
};

// The hit mask of a picture, from librsvg's raster at the mask scale (the rule every backend shares).
HitMask rasterHitMask(const Symbol& image);

// Makes the game's fonts known to pango and librsvg (once per process).
void registerFonts(const std::vector<std::string>& files);

}  // namespace st
