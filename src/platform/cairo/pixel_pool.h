#pragma once
// Pixel buffers for rasters, kept by size and given out again. A big buffer freed to glibc goes back to the
// kernel (it was mapped on its own), and the next one of its size faults in every page again while librsvg draws
// into it: the walk through the game at 1440p did over a million page faults that way. A buffer taken from here
// is cleared in user space instead and keeps its pages.
#include <cairo.h>

#include <cstddef>
#include <mutex>
#include <vector>

namespace st {

class PixelPool {
 public:
  // Free buffers beyond `keepBytes` go back to the system, the least recently given back first.
  explicit PixelPool(size_t keepBytes);
  ~PixelPool();
  PixelPool(const PixelPool&) = delete;
  PixelPool& operator=(const PixelPool&) = delete;

  // The pool of the workers' rasters: one per process, since a raster's surface outlives the workers that made
  // it (the window uploads it later). Never destroyed, so that a surface destroyed at exit still has it.
  static PixelPool& shared();

  // A cleared ARGB32 image surface of w x h whose pixels come back here once it is destroyed, along with every
  // surface made on them by `part`.
  cairo_surface_t* take(int w, int h);
  // A surface over the box (x, y, w, h) of a surface from `take`, on the same pixels (its rows keep the whole's
  // stride); the pixels come back once both are destroyed.
  static cairo_surface_t* part(cairo_surface_t* whole, int x, int y, int w, int h);

  struct Figures {
    unsigned long long taken = 0, reused = 0;
    size_t keptBytes = 0;  // free buffers held now
  };
  Figures figures() const;

 private:
  struct Buffer {
    unsigned char* data = nullptr;
    size_t bytes = 0;
  };
  struct Lease;
  static void release(void* lease);
  void giveBack(Buffer b);

  const size_t keepBytes_;
  mutable std::mutex mu_;
  std::vector<Buffer> free_;  // the least recently given back first
  size_t keptBytes_ = 0;
  unsigned long long taken_ = 0, reused_ = 0;
};

}  // namespace st
