#pragma once
// Worker threads that rasterize pictures with librsvg and make their hit masks, so that the thread which draws
// frames and takes input never waits on librsvg. The drawing thread says what it wants, in order of need, and
// collects what is done; a finished raster is handed over once and then belongs to the collector.
#include <cairo.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/content.h"
#include "platform/hit_masks.h"

namespace st {

// A picture at a pixel scale, in steps of drawing::kBucketSteps (drawing::rasterBucket).
struct RasterKey {
  const Symbol* sym = nullptr;
  int bucket = 0;
  auto operator<=>(const RasterKey&) const = default;
};

struct FinishedRaster {
  RasterKey key;
  // ARGB32 with straight (not premultiplied) alpha, as SDL and canvases take it; null for a mask-only job.
  // Cut to the part that is not fully transparent: `x, y` in the whole raster of `fullW x fullH` pixels. Its rows
  // may lie further apart than its width (take the surface's stride); its pixels come from the workers' pool
  // (pixel_pool.h) and go back to it when it is destroyed.
  cairo_surface_t* surface = nullptr;
  int x = 0, y = 0, fullW = 0, fullH = 0;
  bool opaque = false;  // every pixel has full alpha: it can be drawn without blending
  bool uniform = false;  // every pixel is the same: the surface is that one pixel (a fade, a plain panel)
  // The surface in tiles of kTile pixels, row by row: what each holds, so that a compositor can skip the empty
  // ones and copy the opaque ones without blending.
  enum Tile : unsigned char { Empty, Opaque, Mixed };
  static constexpr int kTile = 16;
  int tilesX = 0, tilesY = 0;
  std::vector<unsigned char> tiles;
  // The part of the picture (in its own, the stage's coordinates) the raster was cut to beyond its transparent
  // margins, as `RasterWorkers::showOnly` asked: what a window shows of a backdrop; empty when not cut so.
  Rect shown;
  double milliseconds = 0;
};

// What a raster of the picture at that scale takes (the rasterizer's own size rule), for budgets.
size_t rasterBytes(const RasterKey& key);

class RasterWorkers {
 public:
  // Masks made by the workers go into `masks` (for the pictures that take presses by their alpha).
  RasterWorkers(int threads, HitMasks& masks);
  ~RasterWorkers();
  RasterWorkers(const RasterWorkers&) = delete;
  RasterWorkers& operator=(const RasterWorkers&) = delete;

  // Called on a worker thread whenever a job finishes (to wake the drawing thread).
  void onFinished(std::function<void()> fn);
  // Replaces what is queued: these rasters, most needed first, and the masks of these pictures. Jobs already
  // running finish; queued jobs no longer wanted are dropped.
  void want(const std::vector<RasterKey>& rasters, const std::vector<const Symbol*>& masks);
  // Rasters of these pictures are cut to the part of them given (stage coordinates, which are theirs): a
  // window's area of a picture nothing moves. Asked again, the latest says; running jobs keep what they began with.
  void showOnly(std::map<const Symbol*, Rect> areas);
  // Moves one raster (queued or not) to the front of the queue.
  void hurry(const RasterKey& key);
  // The rasters finished since the last call; the caller owns their surfaces.
  std::vector<FinishedRaster> collect();
  // Nothing queued, nothing running, nothing waiting to be collected.
  bool idle() const;
  size_t queued() const;
  // The raster itself, for tests and tools: librsvg's picture (raster_cache.h), then its pixels surveyed and made
  // straight in one pass, the part worth keeping chosen and its tiles classified (raster_pixels.h).
  // `shown` (if given and not empty): the part of it to keep at most, as in `showOnly`.
  static FinishedRaster make(const RasterKey& key, const Rect* shown = nullptr);

 private:
  struct Job {
    RasterKey key;
    bool maskOnly;
  };
  void work();
  HitMasks& masks_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Job> queue_;
  std::set<RasterKey> running_;
  std::map<const Symbol*, Rect> shown_;
  std::vector<FinishedRaster> done_;
  std::function<void()> onFinished_;
  std::vector<std::thread> threads_;
  bool quit_ = false;
};

}  // namespace st
