/*
 * Paints a scene with cairo from pictures rasterized out of SVG files and kept in memory. The
 * visible tree is flattened into a list, and each picture is then asked of the cache at its pixel
 * scale. The cache gives the exact raster, or the nearest one while a worker makes the exact one,
 * or rasterizes on the spot. One mutex guards its maps and queue, but SVG rendering runs outside
 * it. Surfaces from get still belong to the cache, so trimming has to wait until painting is done.
 */
#include "platform/renderer.h"

#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <iostream>

namespace st {

// Only the first call in the process has an effect; font files named in later calls are not added.
void registerFonts(const std::vector<std::string>& files) {
  static std::once_flag once;
  std::call_once(once, [&] {
    FcInit();
    for (auto& f : files) FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(f.c_str()));
  });
}

// ---------------------------------------------------------------- rasters

RasterCache::RasterCache(int workers) {
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

// quit_ is set under the mutex so that a worker about to sleep cannot miss the wake-up. The joins
// come before the surfaces are destroyed, because a worker in the middle of a raster still inserts
// it.
RasterCache::~RasterCache() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    quit_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
  for (auto& [k, r] : rasters_) cairo_surface_destroy(r.surface);
}

// Takes over the surface; the caller must hold mu_. When get and a worker have made the same
// raster, the first stays and the second is destroyed here, so callers must look the key up again
// instead of using their own pointer.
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

// Drops the least recently used rasters first. Those stamped with the current clock_ are spared,
// so the total can stay above the budget when one frame needs that much.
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

// Rasters are made at the pixel scale they are drawn at, to 1/128: a picture at the stage scale then lands on
// whole pixels and is copied, not resampled.
double RasterCache::bucket(double scale) { return std::round(std::clamp(scale, 1.0 / 128, 16.0) * 128.0); }
// A bucket counts steps of 1/128: scale 0.337 gives 43.136, kept as 43 and drawn at 0.3359375. The
// clamp holds buckets between 1 and 2048.
static double scaleOf(int bucket) { return bucket / 128.0; }

// Returns a surface the caller owns, even on failure. Cairo starts it fully transparent, so an
// unreadable file shows as nothing, and the cache keeps that blank instead of trying the file
// again each frame.
cairo_surface_t* RasterCache::rasterize(const Symbol& s, double scale) {
  int w = std::max(1, std::min(4096, static_cast<int>(std::lround(s.rect.w * scale))));
  int h = std::max(1, std::min(4096, static_cast<int>(std::lround(s.rect.h * scale))));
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
      // Buckets start at 1, so -1000 sorts ahead of all the image's rasters. With 64 and 128 at
      // hand and 100 wanted, the distances are 36 and 28, so 128 is used.
      for (auto i = rasters_.lower_bound(Key{&image, -1000}); i != rasters_.end() && i->first.sym == &image; ++i)
        if (best == rasters_.end() || std::abs(i->first.bucket - b) < std::abs(best->first.bucket - b)) best = i;
      if (best != rasters_.end()) {
        // Keeps a picture drawn frame after frame from being queued again while it waits. Two keys
        // are equal when neither sorts before the other.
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
  // Reached without workers, or when the image has no raster at any scale and there is nothing to
  // show meanwhile.
  double scale = scaleOf(b);
  cairo_surface_t* surf = rasterize(image, scale);
  std::lock_guard<std::mutex> lock(mu_);
  insert(key, surf);
  auto& r = rasters_.at(key);
  r.lastUse = clock_;
  *actualScale = scale;
  return r.surface;
}

// Urgent pictures go ahead of the whole queue in their given order, others behind it. A key
// already waiting keeps its place even when urgent. Without workers nothing is queued, as nobody
// would empty the queue.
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
      // get may have made this raster itself since the key was queued.
      if (rasters_.count(key)) continue;
    }
    cairo_surface_t* surf = rasterize(*key.sym, scaleOf(key.bucket));
    std::lock_guard<std::mutex> lock(mu_);
    insert(key, surf);
    ++delivered_;
  }
}

// The mask is made at the first question about a picture and then kept; trim does not touch masks.
// Map entries do not move, so the pointer holds after the lock is released.
bool RasterCache::covers(const Symbol& image, Point local) {
  constexpr double kMaskScale = 0.5;
  const Mask* mask;
  {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = masks_.find(&image);
    mask = it == masks_.end() ? nullptr : &it->second;
  }
  if (!mask) {
    cairo_surface_t* surf = rasterize(image, kMaskScale);
    Mask m;
    m.w = cairo_image_surface_get_width(surf);
    m.h = cairo_image_surface_get_height(surf);
    m.alpha.resize(static_cast<size_t>(m.w) * static_cast<size_t>(m.h));
    int stride = cairo_image_surface_get_stride(surf);
    unsigned char* data = cairo_image_surface_get_data(surf);
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        // ARGB32 pixels are native-endian 32-bit words with alpha in the top 8 bits, so the shift
        // works in either byte order.
        uint32_t px = *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
        m.alpha[static_cast<size_t>(y * m.w + x)] = static_cast<unsigned char>(px >> 24);
      }
    cairo_surface_destroy(surf);
    std::lock_guard<std::mutex> lock(mu_);
    mask = &masks_.emplace(&image, std::move(m)).first->second;
  }
  int px = static_cast<int>((local.x - image.rect.x) / image.rect.w * mask->w);
  int py = static_cast<int>((local.y - image.rect.y) / image.rect.h * mask->h);
  if (px < 0 || py < 0 || px >= mask->w || py >= mask->h) return false;
  return mask->alpha[static_cast<size_t>(py * mask->w + px)] > 127;
}

// Masks count here but not in total_, so trim's budget covers rasters only.
size_t RasterCache::bytes() const {
  std::lock_guard<std::mutex> lock(mu_);
  size_t n = 0;
  for (auto& [k, r] : rasters_) n += r.bytes;
  for (auto& [k, m] : masks_) n += m.alpha.size();
  return n;
}

// ---------------------------------------------------------------- drawing

Renderer::Renderer(const Library& lib, RasterCache& cache) : lib_(lib), cache_(cache) { registerFonts(lib.fonts); }

void Renderer::collect(const DisplayObject& obj, const Affine& parent, double alpha, std::vector<DrawItem>& out) const {
  if (!obj.visible() || obj.removed()) return;
  double a = alpha * obj.alpha();
  if (a <= 0.001) return;
  Affine world = parent * obj.drawTransform();
  switch (obj.kind()) {
    case Symbol::Kind::Image: out.push_back({&obj, world, a}); break;
    case Symbol::Kind::Text:
      if (!obj.text().empty()) out.push_back({&obj, world, a});
      break;
    case Symbol::Kind::Clip:
    case Symbol::Kind::Button:
      for (auto& c : static_cast<const Clip&>(obj).children()) collect(*c, world, a, out);
      break;
  }
}

std::vector<DrawItem> Renderer::drawList(const Scene& scene) const {
  std::vector<DrawItem> out;
  collect(scene.root(), Affine{}, 1.0, out);
  return out;
}

// Hashes what the list would draw, in order. Symbols go in by address, so values compare only
// within one run. Affine is all doubles, so no padding bytes disturb the result.
unsigned long long Renderer::signature(const std::vector<DrawItem>& list) {
  unsigned long long h = 1469598103934665603ULL;
  auto mix = [&](const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  };
  for (auto& it : list) {
    const Symbol* s = &it.obj->symbol();
    mix(&s, sizeof s);
    mix(&it.world, sizeof it.world);
    mix(&it.alpha, sizeof it.alpha);
    if (it.obj->kind() == Symbol::Kind::Text) mix(it.obj->text().data(), it.obj->text().size());
  }
  return h;
}

namespace {
struct Letterbox {
  double s, ox, oy;
};
// The smaller ratio fits the whole stage and the rest becomes equal bars: an 800x600 stage in
// 1600x900 gives s = 1.5, ox = (1600 - 1200) / 2 = 200 and oy = 0.
Letterbox letterbox(const Library& lib, int width, int height) {
  double s = std::min(double(width) / lib.stageWidth, double(height) / lib.stageHeight);
  return {s, (width - lib.stageWidth * s) / 2.0, (height - lib.stageHeight * s) / 2.0};
}
void setColor(cairo_t* cr, const std::string& hex, double alpha) {
  unsigned v = 0xffffff;  // the loader has checked the form: #rrggbb
  if (hex.size() == 7 && hex[0] == '#') v = static_cast<unsigned>(std::strtoul(hex.c_str() + 1, nullptr, 16));
  cairo_set_source_rgba(cr, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, alpha);
}
// Cairo's fields run xx, yx, xy, yy, x0, y0, which is the order of Affine's own.
cairo_matrix_t toCairo(const Affine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
}  // namespace

Point Renderer::toStage(double px, double py, int width, int height) const {
  Letterbox lb = letterbox(lib_, width, height);
  return {(px - lb.ox) / lb.s, (py - lb.oy) / lb.s};
}

void Renderer::drawText(cairo_t* cr, const DrawItem& item) {
  const Symbol& s = item.obj->symbol();
  PangoLayout* layout = pango_cairo_create_layout(cr);
  std::string desc = s.font + (s.weight == "bold" ? " Bold" : s.weight == "black" ? " Black" : "");
  PangoFontDescription* fd = pango_font_description_from_string(desc.c_str());
  pango_font_description_set_absolute_size(fd, s.fontSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, fd);
  pango_font_description_free(fd);
  pango_layout_set_text(layout, item.obj->text().c_str(), -1);
  int tw, th;
  pango_layout_get_pixel_size(layout, &tw, &th);
  double x = s.rect.x, y = s.rect.y;
  // Text wider than its box gives a negative difference: 120 in a box of 100 starts 10 further
  // left and overhangs evenly.
  if (s.align == "center") x += (s.rect.w - tw) / 2.0;
  else if (s.align == "right") x += s.rect.w - tw;
  if (s.valign == "middle") y += (s.rect.h - th) / 2.0;
  else if (s.valign == "bottom") y += s.rect.h - th;
  if (!s.shadow.empty()) {
    cairo_move_to(cr, x + 2, y + 2);
    setColor(cr, s.shadow, item.alpha * 0.85);
    pango_cairo_show_layout(cr, layout);
  }
  cairo_move_to(cr, x, y);
  setColor(cr, s.color, item.alpha);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

void Renderer::draw(cairo_t* cr, const Scene& scene, int width, int height) {
  Letterbox lb = letterbox(lib_, width, height);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_translate(cr, lb.ox, lb.oy);
  cairo_scale(cr, lb.s, lb.s);
  cairo_rectangle(cr, 0, 0, lib_.stageWidth, lib_.stageHeight);
  cairo_clip(cr);
  cairo_matrix_t base;
  // Each item starts again from this matrix; otherwise the transforms would pile up.
  cairo_get_matrix(cr, &base);
  cache_.beginFrame();
  for (auto& item : drawList(scene)) {
    cairo_set_matrix(cr, &base);
    cairo_matrix_t m = toCairo(item.world);
    cairo_transform(cr, &m);
    const Symbol& s = item.obj->symbol();
    if (s.kind == Symbol::Kind::Text) {
      drawText(cr, item);
      continue;
    }
    double actual = 1;
    cairo_surface_t* raster = cache_.get(s, lb.s * item.world.scale(), &actual);
    int rw = cairo_image_surface_get_width(raster), rh = cairo_image_surface_get_height(raster);
    cairo_translate(cr, s.rect.x, s.rect.y);
    // The raster is stretched to the symbol's rectangle whatever its size, so one made for another
    // scale still lands in the right place.
    cairo_scale(cr, s.rect.w / rw, s.rect.h / rh);
    cairo_matrix_t px;
    cairo_get_matrix(cr, &px);
    // px maps raster pixels to output pixels. A picture 100 wide at scale 1.5 has 150 pixels and
    // xx = 1; one 101 wide rounds to 152, so xx = 0.9967 misses the tolerance and is resampled.
    // Rotated or mirrored pictures fail the test too.
    bool unscaled = std::abs(px.xx - 1) < 2e-3 && std::abs(px.yy - 1) < 2e-3 && std::abs(px.xy) < 1e-6 && std::abs(px.yx) < 1e-6;
    if (unscaled) {
      // One raster pixel per output pixel: snap to whole pixels so the copy is exact and takes the fast path.
      cairo_matrix_t snapped;
      cairo_matrix_init_translate(&snapped, std::round(px.x0), std::round(px.y0));
      cairo_set_matrix(cr, &snapped);
    }
    cairo_set_source_surface(cr, raster, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    if (item.alpha >= 0.999) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, item.alpha);
  }
  cairo_restore(cr);
  cache_.trim();
}

bool Renderer::screenshot(const Scene& scene, const std::string& file, int width, int height) {
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surf);
  draw(cr, scene, width, height);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(surf, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surf);
  return ok;
}

namespace {
// Visits each symbol once, so shared ones are not listed twice, and takes the children of all
// frames, not just the first.
void imagesOf(const Symbol& s, std::vector<const Symbol*>& out, std::set<const Symbol*>& seen) {
  if (!seen.insert(&s).second) return;
  if (s.kind == Symbol::Kind::Image) out.push_back(&s);
  if (s.up) imagesOf(*s.up, out, seen);
  if (s.down) imagesOf(*s.down, out, seen);
  for (auto& p : s.children) imagesOf(*p.symbol, out, seen);
}
}  // namespace

void Renderer::prefetchScreens(const std::vector<int>& rootFrames, double pixelScale) {
  bool urgent = true;  // the first frame listed is the one on screen
  for (int f : rootFrames) {
    auto it = screenImages_.find(f);
    if (it == screenImages_.end()) {
      std::vector<const Symbol*> images;
      std::set<const Symbol*> seen;
      for (auto& p : lib_.root->children)
        if (p.onFrame(f)) imagesOf(*p.symbol, images, seen);
      it = screenImages_.emplace(f, std::move(images)).first;
    }
    cache_.prefetch(it->second, pixelScale, urgent);
    // The other frames queue up behind, so that they do not push the first one back.
    urgent = false;
  }
}

// Takes in pictures that no root frame shows; those already made at this scale are only stamped as
// used.
void Renderer::prefetchAll(double pixelScale) {
  // In the order of the symbol files, so the first screens are ready first.
  std::vector<const Symbol*> images;
  for (const Symbol* s : lib_.inFileOrder)
    if (s->kind == Symbol::Kind::Image) images.push_back(s);
  cache_.prefetch(images, pixelScale);
}

}  // namespace st
