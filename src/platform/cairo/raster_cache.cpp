/*
 * Turns SVG files into cairo surfaces and keeps them by picture and scale bucket. get rounds the
 * requested scale to a bucket, returns the stored raster or makes one through rasterize and draw,
 * and stamps it with the frame clock. trim later uses those stamps to drop the rasters longest
 * unused. Hit masks take the same drawing path but bypass the cache, and fonts are registered
 * separately, under a lock.
 */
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

RasterCache::~RasterCache() {
  for (auto& [k, r] : rasters_) cairo_surface_destroy(r.surface);
}

// Drops the oldest raster until the total fits. With a budget of 100 and the clock at 5, rasters
// of 60 last used in frame 3 and 50 used in frame 5 total 110, so the first goes and 50 remain.
void RasterCache::trim() {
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

// A file that cannot be read leaves the surface as it was. Through get, that blank raster is
// cached like any other, so the file is not tried again on each frame.
void RasterCache::draw(const Symbol& s, cairo_surface_t* surf) {
  int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(s.svgPath.c_str(), &err);
  if (!handle) {
    std::cerr << "sunken-temple: cannot read " << s.svgPath << ": " << (err ? err->message : "?") << "\n";
    if (err) g_error_free(err);
    return;
  }
  cairo_t* cr = cairo_create(surf);
  // The viewport is the whole surface, so the picture is fitted to the pixel size already chosen.
  RsvgRectangle viewport{0, 0, double(w), double(h)};
  if (!rsvg_handle_render_document(handle, cr, &viewport, &err)) {
    std::cerr << "sunken-temple: cannot draw " << s.svgPath << ": " << (err ? err->message : "?") << "\n";
    if (err) g_error_free(err);
  }
  cairo_destroy(cr);
  g_object_unref(handle);
  cairo_surface_flush(surf);
}

cairo_surface_t* RasterCache::rasterize(const Symbol& s, double scale) {
  auto [w, h] = drawing::rasterSize(s.rect.w, s.rect.h, scale);
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  draw(s, surf);
  return surf;
}

cairo_surface_t* RasterCache::get(const Symbol& image, double pixelScale, double* actualScale) {
  int b = static_cast<int>(bucket(pixelScale));
  *actualScale = drawing::bucketScale(b);
  // The key holds the symbol's address, so symbols must stay in place while their rasters are
  // cached. Scales that fall in one bucket share a raster.
  Key key{&image, b};
  auto it = rasters_.find(key);
  if (it == rasters_.end()) {
    cairo_surface_t* surf = rasterize(image, *actualScale);
    size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surf)) *
                   static_cast<size_t>(cairo_image_surface_get_height(surf));
    it = rasters_.emplace(key, Raster{surf, bytes, clock_}).first;
    // The total may pass the budget here; nothing is dropped until trim, so surfaces handed out
    // earlier in the frame stay valid.
    total_ += bytes;
  }
  it->second.lastUse = clock_;
  return it->second.surface;
}

HitMask rasterHitMask(const Symbol& image) {
  cairo_surface_t* surf = RasterCache::rasterize(image, kHitMaskScale);
  int stride = cairo_image_surface_get_stride(surf);
  const unsigned char* data = cairo_image_surface_get_data(surf);
  HitMask m = maskFromAlpha(cairo_image_surface_get_width(surf), cairo_image_surface_get_height(surf), [&](int x, int y) {
    uint32_t px;
    // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so 0x80400000
    // yields 128 on any byte order.
    std::memcpy(&px, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, sizeof px);
    return px >> 24;
  });
  cairo_surface_destroy(surf);
  return m;
}

size_t RasterCache::bytes() const { return total_; }

}  // namespace st
