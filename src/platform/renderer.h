#pragma once
// Draws the scene with cairo: SVG pictures rasterized by librsvg (cached per display scale, off the
// room-change path), text with pango, letterboxed into any output size.
#include <cairo.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene.h"

namespace st {

// Rasters of SVG pictures, keyed by picture and pixel scale. Thread-safe: worker threads fill it ahead of use.
class RasterCache : public AlphaTester {
 public:
  explicit RasterCache(int workers = 0);
  ~RasterCache() override;
  // The raster for a picture at a pixel scale (pixels per stage unit, bucketed); rasterizes now if missing and
  // no close raster exists (a close one is returned meanwhile and the exact one is queued).
  cairo_surface_t* get(const Symbol& image, double pixelScale, double* actualScale);
  // Queue pictures for the workers (no-op without workers); queued ahead of earlier requests when `urgent`.
  void prefetch(const std::vector<const Symbol*>& images, double pixelScale, bool urgent = false);
  bool covers(const Symbol& image, Point local) override;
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

 private:
  struct Key {
    const Symbol* sym;
    int bucket;
    bool operator<(const Key& o) const { return sym != o.sym ? sym < o.sym : bucket < o.bucket; }
  };
  static cairo_surface_t* rasterize(const Symbol& s, double scale);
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
  struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> alpha;  // at half resolution
  };
  std::map<const Symbol*, Mask> masks_;
  unsigned long long delivered_ = 0;  // rasters the workers have finished
  bool approximate_ = false;          // the frame being drawn used a raster of another scale
  std::vector<std::thread> threads_;
  bool quit_ = false;
};

struct DrawItem {
  const DisplayObject* obj;
  Affine world;
  double alpha;
};

class Renderer {
 public:
  Renderer(const Library& lib, RasterCache& cache);
  // Draws the stage letterboxed into a cairo context of width x height pixels.
  void draw(cairo_t* cr, const Scene& scene, int width, int height);
  // The draw list and a signature of it: the picture changed only if the signature did.
  std::vector<DrawItem> drawList(const Scene& scene) const;
  static unsigned long long signature(const std::vector<DrawItem>& list);
  // Stage point for a pixel of an output of width x height (inverse letterbox).
  Point toStage(double px, double py, int width, int height) const;
  // Writes a PNG of what a window of width x height would show.
  bool screenshot(const Scene& scene, const std::string& file, int width, int height);
  void prefetchAll(double pixelScale);
  // Queues the pictures that can appear on the given frames of the root (with everything inside them, on all
  // their frames): the screen shown and the ones a player can reach next.
  void prefetchScreens(const std::vector<int>& rootFrames, double pixelScale);

 private:
  void collect(const DisplayObject& obj, const Affine& parent, double alpha, std::vector<DrawItem>& out) const;
  void drawText(cairo_t* cr, const DrawItem& item);
  const Library& lib_;
  RasterCache& cache_;
  std::map<int, std::vector<const Symbol*>> screenImages_;
};

// Makes the game's fonts known to pango and librsvg (once per process).
void registerFonts(const std::vector<std::string>& files);

}  // namespace st
