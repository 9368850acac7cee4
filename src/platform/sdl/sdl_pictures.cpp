/*
 * Holds textures by picture and scale bucket: `add` uploads, `find` stamps what it hands out with
 * the frame, and `trim` and `dropShownOtherThan` move textures from the map to `retired_`.
 * `total_` counts only those in the map, so it falls before `release` frees the memory.
 */
#include "platform/sdl/sdl_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/drawing_rules.h"

namespace st {

void PictureTextures::add(FinishedRaster raster) {
  if (!raster.surface) return;
  // The surface belongs to this call, so a duplicate's is freed too and the texture already there
  // stays.
  if (has(raster.key)) {
    cairo_surface_destroy(raster.surface);
    return;
  }
  static unsigned long long ids = 0;
  PictureTexture t;
  t.w = cairo_image_surface_get_width(raster.surface);
  t.h = cairo_image_surface_get_height(raster.surface);
  t.opaque = raster.opaque;
  t.uniform = raster.uniform;
  if (t.uniform) t.pixel = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(raster.surface));
  t.tilesX = raster.tilesX;
  t.tilesY = raster.tilesY;
  t.tiles = std::move(raster.tiles);
  t.x = raster.x;
  t.y = raster.y;
  t.fullW = std::max(1, raster.fullW);
  t.fullH = std::max(1, raster.fullH);
  t.bucket = raster.key.bucket;
  t.shown = raster.shown;
  // As new as the latest frame: one the frame shown lacked would otherwise count as unused since frame 0 and go at
  // the next trim, before the frame that wants it is drawn.
  t.lastUse = latestFrame_;
  t.texture = SDL_CreateTexture(renderer_, raster.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                readable_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, t.w, t.h);
  if (t.texture) {
    SDL_UpdateTexture(t.texture, nullptr, cairo_image_surface_get_data(raster.surface),
                      cairo_image_surface_get_stride(raster.surface));
    SDL_SetTextureBlendMode(t.texture, raster.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    void* pixels = nullptr;
    int pitch = 0;
    if (readable_ && SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) == 0) {
      t.pixels = static_cast<const uint32_t*>(pixels);
      // From bytes to pixels of 4 bytes: a pitch of 1024 becomes 256.
      t.pitch = pitch / 4;
      SDL_UnlockTexture(t.texture);
    }
  }
  cairo_surface_destroy(raster.surface);
  // After a failed upload the key stays absent, so `has` still answers no and the raster can be
  // added again.
  if (!t.texture) return;
  t.id = ++ids;
  t.bytes = static_cast<size_t>(t.w) * t.h * 4;
  total_ += t.bytes;
  textures_.emplace(raster.key, t);
}

const PictureTexture* PictureTextures::find(const RasterKey& key, unsigned long long frame) {
  latestFrame_ = std::max(latestFrame_, frame);
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    // The nearest scale of the same picture stands in meanwhile.
    auto best = textures_.end();
    // Walks all buckets of this picture; this rests on keys sorting by picture, then bucket, with
    // none below -1.
    for (auto i = textures_.lower_bound(RasterKey{key.sym, -1}); i != textures_.end() && i->first.sym == key.sym; ++i)
      if (best == textures_.end() || drawing::nearerBucket(i->first.bucket, best->first.bucket, key.bucket))
        best = i;
    it = best;
  }
  if (it == textures_.end()) return nullptr;
  it->second.lastUse = frame;
  return &it->second;
}

void PictureTextures::trim(const std::set<RasterKey>& keep, unsigned long long frame) {
  std::vector<std::pair<unsigned long long, RasterKey>> candidates;
  for (auto& [k, t] : textures_)
    if (t.lastUse < frame && !keep.count(k)) candidates.emplace_back(t.lastUse, k);
  std::sort(candidates.begin(), candidates.end());
  // Oldest first. Within the budget, a texture last used in frame 100 goes from frame 116 on, or
  // 196 for a loop's; over it, age does not matter. The loop skips rather than stops, as a later
  // candidate may have the shorter wait.
  for (auto& [use, k] : candidates) {
    // Within the budget, what is neither wanted nor drawn lately goes all the same: memory is the scarce thing.
    if (total_ <= budget_ && use + (betweenUses_.count(k) ? kLoopFrames : kUnusedFrames) > frame) continue;
    betweenUses_.erase(k);
    auto it = textures_.find(k);
    total_ -= it->second.bytes;
    retired_.push_back(it->second.texture);
    textures_.erase(it);
    ++evicted_;
  }
}

void PictureTextures::dropShownOtherThan(const Rect& area) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    const Rect& s = it->second.shown;
    // An empty `shown` means a raster not cut to an area, which stays. Unlike `trim`, this spares
    // nothing for being recently drawn.
    if (s.empty() || (s.x == area.x && s.y == area.y && s.w == area.w && s.h == area.h)) {
      ++it;
      continue;
    }
    total_ -= it->second.bytes;
    retired_.push_back(it->second.texture);
    betweenUses_.erase(it->first);
    it = textures_.erase(it);
    ++evicted_;
  }
}

void PictureTextures::release(std::chrono::steady_clock::time_point until) {
  for (bool first = true; !retired_.empty() && (first || std::chrono::steady_clock::now() < until); first = false) {
    SDL_DestroyTexture(retired_.back());
    retired_.pop_back();
  }
}

// Destroys everything at once, retired textures included, without waiting for `release`.
void PictureTextures::clear() {
  for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
  textures_.clear();
  total_ = 0;
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
  betweenUses_.clear();
}

}  // namespace st
