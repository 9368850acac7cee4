#include "platform/cairo/raster_cache.h"

#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <mutex>
#include <set>

#include "platform/drawing_rules.h"

namespace st {

void registerFonts(const std::vector<std::string>& files) {
  // Each file once per process, whichever library names it first (a library without fonts must not keep a
  // later one's from being known).
  static std::mutex mu;
  static std::set<std::string> known;
  std::lock_guard<std::mutex> lock(mu);
  if (known.empty()) FcInit();
  for (auto& f : files)
    if (known.insert(f).second)
      FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(f.c_str()));
  if (known.empty()) known.insert("");  // FcInit has run
}

// ---------------------------------------------------------------- rasters

RasterCache::RasterCache(int workers) {
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

RasterCache::~RasterCache() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    quit_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
  for (auto& [k, r] : rasters_) cairo_surface_destroy(r.surface);
}

void RasterCache::insert(const Key& key, cairo_surface_t* surface) {
  size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surface)) *
                 static_cast<size_t>(cairo_image_surface_get_height(surface));
  auto [it, inserted] = rasters_.emplace(key, Raster{surface, bytes, clock_});
  if (!inserted) {
    cairo_surface_destroy(surface);
    return;
  }
  total_ += bytes;
}

void RasterCache::trim() {
  std::lock_guard<std::mutex> lock(mu_);
  while (total_ > budget_) {
    auto oldest = rasters_.end();
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
      if (it->second.lastUse < clock_ && (oldest == rasters_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    if (oldest == rasters_.end()) return;  // everything left is on screen now
    total_ -= oldest->second.bytes;
    cairo_surface_destroy(oldest->second.surface);
    rasters_.erase(oldest);
  }
}

// Rasters are made at the pixel scale they are drawn at, to a bucket's step (drawing_rules.h): a picture at the
// stage scale then lands on whole pixels and is copied, not resampled.
double RasterCache::bucket(double scale) { return drawing::rasterBucket(scale); }
static double scaleOf(int bucket) { return drawing::bucketScale(bucket); }

cairo_surface_t* RasterCache::rasterize(const Symbol& s, double scale) {
  auto [w, h] = drawing::rasterSize(s.rect.w, s.rect.h, scale);
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(s.svgPath.c_str(), &err);
  if (!handle) {
    std::cerr << "sunken-temple: cannot read " << s.svgPath << ": " << (err ? err->message : "?") << "\n";
    if (err) g_error_free(err);
    return surf;
  }
  cairo_t* cr = cairo_create(surf);
  RsvgRectangle viewport{0, 0, double(w), double(h)};
  if (!rsvg_handle_render_document(handle, cr, &viewport, &err)) {
    std::cerr << "sunken-temple: cannot draw " << s.svgPath << ": " << (err ? err->message : "?") << "\n";
    if (err) g_error_free(err);
  }
  cairo_destroy(cr);
  g_object_unref(handle);
  cairo_surface_flush(surf);
  return surf;
}

cairo_surface_t* RasterCache::get(const Symbol& image, double pixelScale, double* actualScale) {
  int b = static_cast<int>(bucket(pixelScale));
  Key key{&image, b};
  {
    std::unique_lock<std::mutex> lock(mu_);
    auto it = rasters_.find(key);
    if (it != rasters_.end()) {
      *actualScale = scaleOf(b);
      it->second.lastUse = clock_;
      return it->second.surface;
    }
    if (!threads_.empty()) {
      // Use the closest raster we have and let a worker make the exact one.
      auto best = rasters_.end();
      for (auto i = rasters_.lower_bound(Key{&image, -1000}); i != rasters_.end() && i->first.sym == &image; ++i)
        if (best == rasters_.end() || drawing::nearerBucket(i->first.bucket, best->first.bucket, b)) best = i;
      if (best != rasters_.end()) {
        if (std::find_if(queue_.begin(), queue_.end(), [&](auto& k) { return !(k < key) && !(key < k); }) == queue_.end()) {
          queue_.push_back(key);
          cv_.notify_one();
        }
        *actualScale = scaleOf(best->first.bucket);
        best->second.lastUse = clock_;
        approximate_ = true;
        return best->second.surface;
      }
    }
  }
  double scale = scaleOf(b);
  cairo_surface_t* surf = rasterize(image, scale);
  std::lock_guard<std::mutex> lock(mu_);
  insert(key, surf);
  auto& r = rasters_.at(key);
  r.lastUse = clock_;
  *actualScale = scale;
  return r.surface;
}

void RasterCache::prefetch(const std::vector<const Symbol*>& images, double pixelScale, bool urgent) {
  if (threads_.empty()) return;
  int b = static_cast<int>(bucket(pixelScale));
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<Key> fresh;
  for (auto* s : images) {
    Key k{s, b};
    auto it = rasters_.find(k);
    if (it != rasters_.end()) {
      it->second.lastUse = clock_;  // wanted soon: keep it
      continue;
    }
    if (std::find_if(queue_.begin(), queue_.end(), [&](auto& q) { return !(q < k) && !(k < q); }) == queue_.end())
      fresh.push_back(k);
  }
  queue_.insert(urgent ? queue_.begin() : queue_.end(), fresh.begin(), fresh.end());
  cv_.notify_all();
}

void RasterCache::work() {
  for (;;) {
    Key key{};
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [&] { return quit_ || !queue_.empty(); });
      if (quit_) return;
      key = queue_.front();
      queue_.erase(queue_.begin());
      if (rasters_.count(key)) continue;
    }
    cairo_surface_t* surf = rasterize(*key.sym, scaleOf(key.bucket));
    std::lock_guard<std::mutex> lock(mu_);
    insert(key, surf);
    ++delivered_;
  }
}

HitMask rasterHitMask(const Symbol& image) {
  cairo_surface_t* surf = RasterCache::rasterize(image, kHitMaskScale);
  int stride = cairo_image_surface_get_stride(surf);
  const unsigned char* data = cairo_image_surface_get_data(surf);
  HitMask m = maskFromAlpha(cairo_image_surface_get_width(surf), cairo_image_surface_get_height(surf), [&](int x, int y) {
    uint32_t px;
    std::memcpy(&px, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, sizeof px);
    return px >> 24;
  });
  cairo_surface_destroy(surf);
  return m;
}

size_t RasterCache::bytes() const {
  std::lock_guard<std::mutex> lock(mu_);
  size_t n = 0;
  for (auto& [k, r] : rasters_) n += r.bytes;
  return n;
}

}  // namespace st
