#include "platform/cairo/pixel_pool.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace st {

namespace {
const cairo_user_data_key_t kLeaseKey{};
}  // namespace

// One buffer lent out, shared by the surfaces made on it.
struct PixelPool::Lease {
  PixelPool* pool;
  Buffer buffer;
  std::atomic<int> surfaces{1};
};

PixelPool::PixelPool(size_t keepBytes) : keepBytes_(keepBytes) {}

PixelPool::~PixelPool() {
  for (Buffer& b : free_) std::free(b.data);
}

PixelPool& PixelPool::shared() {
  // Room for one of a 1440p window's backgrounds (about 25 MiB each) between their uses, or many smaller
  // pictures. What is kept is resident: in the walk through the game at 1440p, keeping nothing made 1.50-1.54
  // million page faults at a peak of 445-451 MiB, 32 MiB 1.33 million at 496-503, 64 MiB 1.15-1.23 million
  // at 484-504, 96 MiB 1.08 million at 512. With backgrounds cut to the window (a texture keeps only what it
  // shows) 32 MiB keeps one 1440p background's buffer: that walk peaked at 338-339 MiB with 0.89-0.91
  // million faults, keeping nothing at 321 with 1.24 million.
  static PixelPool* pool = new PixelPool(size_t(32) << 20);
  return *pool;
}

cairo_surface_t* PixelPool::take(int w, int h) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(h);
  Buffer got;
  {
    std::lock_guard<std::mutex> lock(mu_);
    ++taken_;
    // The smallest free buffer that holds it, unless it is half as large again (a small raster must not hold a
    // background's buffer).
    size_t best = free_.size();
    for (size_t i = 0; i < free_.size(); ++i)
      if (free_[i].bytes >= bytes && free_[i].bytes <= bytes + bytes / 2 &&
          (best == free_.size() || free_[i].bytes < free_[best].bytes))
        best = i;
    if (best < free_.size()) {
      got = free_[best];
      free_.erase(free_.begin() + static_cast<long>(best));
      keptBytes_ -= got.bytes;
      ++reused_;
    }
  }
  if (!got.data) {
    got.bytes = bytes;
    got.data = static_cast<unsigned char*>(std::malloc(got.bytes));
    if (!got.data) throw std::bad_alloc();
  }
  cairo_surface_t* s = cairo_image_surface_create_for_data(got.data, CAIRO_FORMAT_ARGB32, w, h, stride);
  auto* lease = new Lease{this, got};
  if (cairo_surface_set_user_data(s, &kLeaseKey, lease, &PixelPool::release) != CAIRO_STATUS_SUCCESS) {
    // Out of memory in cairo: the surface is an error surface that will never call back.
    cairo_surface_destroy(s);
    giveBack(got);
    delete lease;
    throw std::bad_alloc();
  }
  // Cleared by cairo rather than memset: a surface cairo has cleared itself is known to be clear, and librsvg's
  // first drawing on it then takes the same path, to the last bit, as on a surface cairo made.
  cairo_t* cr = cairo_create(s);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* PixelPool::part(cairo_surface_t* whole, int x, int y, int w, int h) {
  auto* lease = static_cast<Lease*>(cairo_surface_get_user_data(whole, &kLeaseKey));
  // Without a lease nothing would keep the pixels alive for the part.
  if (!lease) throw std::invalid_argument("PixelPool::part of a surface the pool did not give out");
  const int stride = cairo_image_surface_get_stride(whole);
  unsigned char* data = cairo_image_surface_get_data(whole) + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
  cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, stride);
  lease->surfaces.fetch_add(1);
  if (cairo_surface_set_user_data(s, &kLeaseKey, lease, &PixelPool::release) != CAIRO_STATUS_SUCCESS) {
    lease->surfaces.fetch_sub(1);
    cairo_surface_destroy(s);
    throw std::bad_alloc();
  }
  return s;
}

void PixelPool::release(void* p) {
  auto* lease = static_cast<Lease*>(p);
  if (lease->surfaces.fetch_sub(1) != 1) return;
  lease->pool->giveBack(lease->buffer);
  delete lease;
}

void PixelPool::giveBack(Buffer b) {
  std::vector<Buffer> drop;
  {
    std::lock_guard<std::mutex> lock(mu_);
    free_.push_back(b);
    keptBytes_ += b.bytes;
    while (keptBytes_ > keepBytes_ && !free_.empty()) {
      keptBytes_ -= free_.front().bytes;
      drop.push_back(free_.front());
      free_.erase(free_.begin());
    }
  }
  for (Buffer& d : drop) std::free(d.data);  // outside the lock: giving pages back to the kernel takes a while
}

PixelPool::Figures PixelPool::figures() const {
  std::lock_guard<std::mutex> lock(mu_);
  return {taken_, reused_, keptBytes_};
}

}  // namespace st
