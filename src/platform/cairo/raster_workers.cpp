#include "platform/cairo/raster_workers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/cairo/pixel_pool.h"
#include "platform/cairo/raster_cache.h"
#include "platform/cairo/raster_pixels.h"
#include "platform/drawing_rules.h"

namespace st {

size_t rasterBytes(const RasterKey& key) {
  auto [w, h] = drawing::rasterSize(key.sym->rect.w, key.sym->rect.h, drawing::bucketScale(key.bucket));
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

namespace {

// librsvg's picture in a buffer of the pool.
cairo_surface_t* drawn(const RasterKey& key) {
  auto [w, h] = drawing::rasterSize(key.sym->rect.w, key.sym->rect.h, drawing::bucketScale(key.bucket));
  cairo_surface_t* surf = PixelPool::shared().take(w, h);
  RasterCache::draw(*key.sym, surf);
  return surf;
}

std::uint32_t* pixelsOf(cairo_surface_t* s) { return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)); }
int strideOf(cairo_surface_t* s) { return cairo_image_surface_get_stride(s) / 4; }

cairo_surface_t* onePixel(std::uint32_t px) {
  cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  *pixelsOf(one) = px;
  cairo_surface_mark_dirty(one);
  return one;
}

// The kept part of a raster as a surface of its own: the same pixels when it is most of the raster, else a copy
// into a buffer of its size (a small part must not hold a large buffer while it waits to be uploaded).
cairo_surface_t* keptSurface(cairo_surface_t* whole, const PixelBox& keep) {
  int w = cairo_image_surface_get_width(whole), h = cairo_image_surface_get_height(whole);
  if (keep.w == w && keep.h == h) return whole;
  cairo_surface_t* out;
  if (static_cast<long long>(keep.w) * keep.h * 2 >= static_cast<long long>(w) * h) {
    out = PixelPool::part(whole, keep.x, keep.y, keep.w, keep.h);
  } else {
    out = PixelPool::shared().take(keep.w, keep.h);
    const std::uint32_t* from = pixelsOf(whole) + static_cast<long>(keep.y) * strideOf(whole) + keep.x;
    std::uint32_t* to = pixelsOf(out);
    for (int y = 0; y < keep.h; ++y)
      std::memcpy(to + static_cast<long>(y) * strideOf(out), from + static_cast<long>(y) * strideOf(whole),
                  static_cast<size_t>(keep.w) * 4);
    cairo_surface_mark_dirty(out);
  }
  cairo_surface_destroy(whole);
  return out;
}

// `keep` cut to the pixels that show `shown` of the picture, with two pixels more each side for the filtering of
// a texture drawn at a scale a little off its raster's. Never empty: a picture shown nowhere keeps one pixel.
PixelBox withinShown(const PixelBox& keep, const Symbol& sym, const Rect& shown, int fullW, int fullH) {
  double sx = fullW / std::max(sym.rect.w, 1e-9), sy = fullH / std::max(sym.rect.h, 1e-9);
  int l = std::max(keep.x, static_cast<int>(std::floor((shown.x - sym.rect.x) * sx)) - 2);
  int t = std::max(keep.y, static_cast<int>(std::floor((shown.y - sym.rect.y) * sy)) - 2);
  int r = std::min(keep.x + keep.w, static_cast<int>(std::ceil((shown.right() - sym.rect.x) * sx)) + 2);
  int b = std::min(keep.y + keep.h, static_cast<int>(std::ceil((shown.bottom() - sym.rect.y) * sy)) + 2);
  if (r <= l || b <= t) return {keep.x, keep.y, 1, 1};
  return {l, t, r - l, b - t};
}

}  // namespace

// At least one thread is started, even when zero or fewer are asked for, since jobs run nowhere
// else.
RasterWorkers::RasterWorkers(int threads, HitMasks& masks) : masks_(masks) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

RasterWorkers::~RasterWorkers() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    quit_ = true;
    queue_.clear();
  }
  cv_.notify_all();
  // After the joins no worker can touch done_, so it is read without the lock. Results that nobody
  // collected are released here.
  for (auto& t : threads_) t.join();
  for (auto& r : done_)
    if (r.surface) cairo_surface_destroy(r.surface);
}

// The function is called on a worker thread with the lock released, so it may call collect or want
// without a deadlock.
void RasterWorkers::onFinished(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mu_);
  onFinished_ = std::move(fn);
}

// Waiting jobs that are not named again are dropped; running and finished ones stay. With A
// waiting and B running, asking for B and C leaves just C in the queue. Masks are keyed with
// bucket 0, which keeps them apart from rasters of the same picture.
void RasterWorkers::want(const std::vector<RasterKey>& rasters, const std::vector<const Symbol*>& masks) {
  std::lock_guard<std::mutex> lock(mu_);
  queue_.clear();
  std::set<RasterKey> seen(running_);
  for (auto& r : done_) seen.insert(r.key);
  // Masks first: they are small, and a press on a picture without one would have to wait for it.
  for (const Symbol* s : masks)
    if (!masks_.has(*s) && seen.insert(RasterKey{s, 0}).second) queue_.push_back({{s, 0}, true});
  for (auto& k : rasters)
    if (seen.insert(k).second) queue_.push_back({k, false});
  cv_.notify_all();
}

void RasterWorkers::showOnly(std::map<const Symbol*, Rect> areas) {
  std::lock_guard<std::mutex> lock(mu_);
  shown_ = std::move(areas);
}

void RasterWorkers::hurry(const RasterKey& key) {
  std::lock_guard<std::mutex> lock(mu_);
  if (running_.count(key)) return;
  for (auto& r : done_)
    if (r.key == key) return;
  // The waiting copy is taken out before the key goes to the front, so the raster is made once.
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return !j.maskOnly && j.key == key; });
  if (it != queue_.end()) queue_.erase(it);
  queue_.push_front({key, false});
  cv_.notify_one();
}

// Empties the list under the lock and hands the surfaces to the caller, who must destroy them: the
// destructor no longer sees them.
std::vector<FinishedRaster> RasterWorkers::collect() {
  std::lock_guard<std::mutex> lock(mu_);
  return std::exchange(done_, {});
}

// Finished rasters count as work until they are collected, so this stays false while a result
// waits.
bool RasterWorkers::idle() const {
  std::lock_guard<std::mutex> lock(mu_);
  return queue_.empty() && running_.empty() && done_.empty();
}

size_t RasterWorkers::queued() const {
  std::lock_guard<std::mutex> lock(mu_);
  return queue_.size();
}

FinishedRaster RasterWorkers::make(const RasterKey& key, const Rect* shown) {
  FinishedRaster out;
  out.key = key;
  auto t0 = std::chrono::steady_clock::now();
  cairo_surface_t* whole = drawn(key);
  out.fullW = cairo_image_surface_get_width(whole);
  out.fullH = cairo_image_surface_get_height(whole);
  // cairo keeps premultiplied alpha; textures take straight alpha, so that alpha and colour modulation and the
  // blending of every SDL renderer (the software one too) treat the edges right.
  PixelSurvey survey = surveyAndStraighten(pixelsOf(whole), out.fullW, out.fullH, strideOf(whole));
  cairo_surface_mark_dirty(whole);
  out.opaque = survey.opaque;
  if (survey.uniform) {
    // A fade or a plain panel: one pixel says it all.
    out.surface = onePixel(survey.first);
    out.uniform = true;
    cairo_surface_destroy(whole);
  } else {
    PixelBox keep = keptPart(survey, out.fullW, out.fullH);
    if (shown && !shown->empty()) {
      keep = withinShown(keep, *key.sym, *shown, out.fullW, out.fullH);
      out.shown = *shown;
    }
    out.x = keep.x;
    out.y = keep.y;
    out.surface = keptSurface(whole, keep);
    classifyTiles(pixelsOf(out.surface), keep.w, keep.h, strideOf(out.surface), FinishedRaster::kTile, out.tilesX,
                  out.tilesY, out.tiles);
  }
  out.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return out;
}

void RasterWorkers::work() {
  for (;;) {
    Job job;
    Rect shown;
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [&] { return quit_ || !queue_.empty(); });
      if (quit_) return;
      job = queue_.front();
      queue_.pop_front();
      running_.insert(job.key);
      auto area = shown_.find(job.key.sym);
      if (area != shown_.end()) shown = area->second;
    }
    FinishedRaster result;
    result.key = job.key;
    if (job.maskOnly) {
      if (!masks_.has(*job.key.sym)) masks_.put(*job.key.sym, rasterHitMask(*job.key.sym));
    } else {
      result = make(job.key, &shown);
    }
    std::function<void()> notify;
    {
      std::lock_guard<std::mutex> lock(mu_);
      running_.erase(job.key);
      if (!job.maskOnly) done_.push_back(std::move(result));
      notify = onFinished_;
    }
    if (notify) notify();
  }
}

}  // namespace st
