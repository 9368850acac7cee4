#pragma once
// The pictures' rasters as renderer textures, uploaded once when a worker delivers them, kept within a budget:
// least recently drawn first out, never one drawn in the frame being made nor one the coming screens need;
// one neither needed nor drawn for half a second (three, for a loop's scales) goes even within the budget.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/cairo/raster_workers.h"

namespace st {

struct PictureTexture {
  SDL_Texture* texture = nullptr;
  unsigned long long id = 0;  // unique for the life of the process (a pointer may be reused)
  int bucket = 0;
  int w = 0, h = 0;
  int x = 0, y = 0, fullW = 0, fullH = 0;  // the texture is that part of the whole raster (margins cut off)
  Rect shown;  // FinishedRaster::shown: the window's area it was cut to, if it was
  bool opaque = false;
  bool uniform = false;  // one pixel stands for the whole raster
  uint32_t pixel = 0;     // that pixel (ARGB, straight alpha)
  int tilesX = 0, tilesY = 0;
  std::vector<unsigned char> tiles;  // FinishedRaster::Tile of each tile, row by row
  // The texture's own pixels where the compositor blends them itself (`readablePixels`), else null.
  const uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  size_t bytes = 0;
  unsigned long long lastUse = 0;
};

class PictureTextures {
 public:
  explicit PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  // Textures whose pixels the compositor can read (SDL's software renderer keeps a streaming texture's pixels
  // where locking it shows them, for as long as the texture lives).
  void readablePixels(bool yes) { readable_ = yes; }
  ~PictureTextures() { clear(); }
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  // Uploads a finished raster and frees its surface. Opaque ones get a texture without alpha, drawn unblended.
  void add(FinishedRaster raster);
  bool has(const RasterKey& key) const { return textures_.count(key) != 0; }
  // The texture at that scale, or else the one of the nearest scale there is; marks it drawn in `frame`.
  const PictureTexture* find(const RasterKey& key, unsigned long long frame);
  // Drops the least recently drawn textures until within the budget, keeping those drawn in `frame` and `keep`.
  // They are destroyed by `release`: freeing a large window's rasters takes the system milliseconds each.
  void trim(const std::set<RasterKey>& keep, unsigned long long frame);
  // Destroys dropped textures until `until` (one at least).
  void release(std::chrono::steady_clock::time_point until);
  void setBudget(size_t bytes) { budget_ = bytes; }
  size_t budget() const { return budget_; }
  size_t bytes() const { return total_; }
  size_t count() const { return textures_.size(); }
  size_t evicted() const { return evicted_; }
  void clear();
  // Drops (as `trim` does) the textures cut to a window's area (`shown`) other than `area`.
  void dropShownOtherThan(const Rect& area);
  // A texture neither wanted nor drawn for this many frames is dropped even within the budget; one of a loop's
  // scales (`keepBetweenUses`) after kLoopFrames, longer than a loop takes to come round.
  static constexpr unsigned long long kUnusedFrames = 16, kLoopFrames = 96;
  void keepBetweenUses(const RasterKey& key) { betweenUses_.insert(key); }

 private:
  SDL_Renderer* renderer_;
  std::map<RasterKey, PictureTexture> textures_;
  size_t total_ = 0, budget_ = static_cast<size_t>(-1), evicted_ = 0;
  unsigned long long latestFrame_ = 0;  // the latest `find` was for
  bool readable_ = false;
  std::vector<SDL_Texture*> retired_;  // dropped, not destroyed yet
  std::set<RasterKey> betweenUses_;
};

}  // namespace st
