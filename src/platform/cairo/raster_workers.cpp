#include "platform/cairo/raster_workers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/cairo/raster_cache.h"
#include "platform/drawing_rules.h"

namespace st {

size_t rasterBytes(const RasterKey& key) {
  auto [w, h] = drawing::rasterSize(key.sym->rect.w, key.sym->rect.h, drawing::bucketScale(key.bucket));
  return static_cast<size_t>(w) * h * 4;
}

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
  for (auto& t : threads_) t.join();
  for (auto& r : done_)
    if (r.surface) cairo_surface_destroy(r.surface);
}

void RasterWorkers::onFinished(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mu_);
  onFinished_ = std::move(fn);
}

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

void RasterWorkers::hurry(const RasterKey& key) {
  std::lock_guard<std::mutex> lock(mu_);
  if (running_.count(key)) return;
  for (auto& r : done_)
    if (r.key == key) return;
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return !j.maskOnly && j.key == key; });
  if (it != queue_.end()) queue_.erase(it);
  queue_.push_front({key, false});
  cv_.notify_one();
}

std::vector<FinishedRaster> RasterWorkers::collect() {
  std::lock_guard<std::mutex> lock(mu_);
  return std::exchange(done_, {});
}

bool RasterWorkers::idle() const {
  std::lock_guard<std::mutex> lock(mu_);
  return queue_.empty() && running_.empty() && done_.empty();
}

size_t RasterWorkers::queued() const {
  std::lock_guard<std::mutex> lock(mu_);
  return queue_.size();
}

FinishedRaster RasterWorkers::make(const RasterKey& key) {
  FinishedRaster out;
  out.key = key;
  auto t0 = std::chrono::steady_clock::now();
  cairo_surface_t* surf = RasterCache::rasterize(*key.sym, drawing::bucketScale(key.bucket));
  // cairo keeps premultiplied alpha; textures take straight alpha, so that alpha and colour modulation and the
  // blending of every SDL renderer (the software one too) treat the edges right.
  int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
  int stride = cairo_image_surface_get_stride(surf);
  unsigned char* data = cairo_image_surface_get_data(surf);
  bool opaque = true;
  int left = w, right = -1, top = h, bottom = -1;  // what is not fully transparent
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t px = row[x];
      uint32_t a = px >> 24;
      if (a != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      if (a == 255) continue;
      opaque = false;
      if (a == 0) {
        row[x] = 0;
        continue;
      }
      auto un = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      row[x] = a << 24 | un((px >> 16) & 255) << 16 | un((px >> 8) & 255) << 8 | un(px & 255);
    }
  }
  cairo_surface_mark_dirty(surf);
  out.fullW = w;
  out.fullH = h;
  bool uniform = true;
  uint32_t first = *reinterpret_cast<uint32_t*>(data);
  for (int y = 0; y < h && uniform; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] != first) {
        uniform = false;
        break;
      }
  }
  if (uniform) {
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(one)) = first;
    cairo_surface_mark_dirty(one);
    cairo_surface_destroy(surf);
    out.surface = one;
    out.uniform = true;
    out.opaque = opaque;
    out.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return out;
  }
  if (right < 0) left = top = 0, right = bottom = 0;  // nothing drawn: one clear pixel
  int cw = right - left + 1, ch = bottom - top + 1;
  // Transparent margins take memory and blending time for nothing: keep what is drawn.
  if (static_cast<long long>(cw) * ch * 10 < static_cast<long long>(w) * h * 9) {
    cairo_surface_t* cut = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
    unsigned char* to = cairo_image_surface_get_data(cut);
    int toStride = cairo_image_surface_get_stride(cut);
    for (int y = 0; y < ch; ++y)
      std::memcpy(to + static_cast<size_t>(y) * toStride,
                  data + static_cast<size_t>(y + top) * stride + static_cast<size_t>(left) * 4, static_cast<size_t>(cw) * 4);
    cairo_surface_mark_dirty(cut);
    cairo_surface_destroy(surf);
    surf = cut;
    out.x = left;
    out.y = top;
  }
  out.surface = surf;
  out.opaque = opaque;
  {
    int tw = cairo_image_surface_get_width(surf), th = cairo_image_surface_get_height(surf);
    int ts = cairo_image_surface_get_stride(surf);
    const unsigned char* px = cairo_image_surface_get_data(surf);
    out.tilesX = (tw + FinishedRaster::kTile - 1) / FinishedRaster::kTile;
    out.tilesY = (th + FinishedRaster::kTile - 1) / FinishedRaster::kTile;
    out.tiles.assign(static_cast<size_t>(out.tilesX) * out.tilesY, FinishedRaster::Empty);
    std::vector<unsigned char> any(out.tiles.size(), 0), all(out.tiles.size(), 1);
    for (int y = 0; y < th; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(px + static_cast<size_t>(y) * ts);
      size_t base = static_cast<size_t>(y / FinishedRaster::kTile) * out.tilesX;
      for (int x = 0; x < tw; ++x) {
        uint32_t a = row[x] >> 24;
        size_t t = base + x / FinishedRaster::kTile;
        any[t] |= a != 0;
        all[t] &= a == 255;
      }
    }
    for (size_t t = 0; t < out.tiles.size(); ++t)
      out.tiles[t] = all[t] ? FinishedRaster::Opaque : any[t] ? FinishedRaster::Mixed : FinishedRaster::Empty;
  }
  out.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return out;
}

void RasterWorkers::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [&] { return quit_ || !queue_.empty(); });
      if (quit_) return;
      job = queue_.front();
      queue_.pop_front();
      running_.insert(job.key);
    }
    FinishedRaster result;
    result.key = job.key;
    if (job.maskOnly) {
      if (!masks_.has(*job.key.sym)) masks_.put(*job.key.sym, rasterHitMask(*job.key.sym));
    } else {
      result = make(job.key);
    }
    std::function<void()> notify;
    {
      std::lock_guard<std::mutex> lock(mu_);
      running_.erase(job.key);
      if (!job.maskOnly) done_.push_back(result);
      notify = onFinished_;
    }
    if (notify) notify();
  }
}

}  // namespace st
