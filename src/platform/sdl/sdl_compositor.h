#pragma once
// Composites a display list with the SDL renderer: each picture's raster is a texture (PictureTextures), each text
// run a texture (TextTextures), drawn under its transform and alpha into a window-sized target texture; only the
// rectangles that changed are repainted (frameDamage), and a frame with no change presents nothing. Pictures whose
// raster is not there yet are drawn from the nearest scale there is, or left out, and reported as missing.
// This class orders the parts: where each drawing lands (placed_drawing.h), drawing it (draw_placed.h), our own
// blend where SDL's software renderer draws straight into the window's image (own_blend.h), the repaint's bands
// across ticks (banded_painting.h) and the still background composited once (background_cache.h).
#include <SDL.h>

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/display_list.h"
#include "platform/sdl/background_cache.h"
#include "platform/sdl/banded_painting.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/own_blend.h"
#include "platform/sdl/placed_drawing.h"
#include "platform/sdl/sdl_edge_bands.h"
#include "platform/sdl/sdl_pictures.h"
#include "platform/sdl/sdl_text.h"

namespace st {

struct FrameStats {
  bool presented = false;
  bool held = false;  // not drawn: pictures were missing (see holdIncomplete)
  bool painting = false;  // begun, not finished: `resume` goes on with it
  long long repaintedPixels = 0;
  struct Missing {
    RasterKey key;
    bool standIn;  // drawn from another scale meanwhile (else left out)
  };
  // Rasters the frame wanted and had not at their scale: the compositor's own list, kept between frames so that a
  // frame drawn with stand-ins allocates nothing; good until the next `frame`.
  std::span<const Missing> missing;
};

class SdlCompositor {
 public:
  // `target`: the surface a software renderer draws into, when it is not a window's (off-screen, for tests).
  SdlCompositor(const Library& library, SDL_Renderer* renderer, SDL_Surface* target = nullptr);
  ~SdlCompositor();
  SdlCompositor(const SdlCompositor&) = delete;
  SdlCompositor& operator=(const SdlCompositor&) = delete;

  // The output's size in pixels; a change (or `invalidate`, when the renderer lost its targets) repaints all.
  void resize(int width, int height);
  void invalidate();
  // The renderer lost every texture (a device reset): start again from nothing.
  void reset();
  Letterbox letterbox() const { return Letterbox::fit(lib_, width_, height_); }
  // The pixel scale pictures of the stage are drawn at (rasters for the coming screens are made at it).
  double stageScale() const { return letterbox().scale; }

  using Clock = std::chrono::steady_clock;
  // Draws and presents the list if anything differs from the frame shown. With `holdIncomplete`, a list some of
  // whose pictures have no raster at any scale yet is not drawn: the frame shown stays (a new screen then appears
  // whole, in one repaint, instead of piece by piece). Painting stops at `deadline` (after at least one band of
  // rows) and `resume` goes on with it; the frame is presented when all of it is painted. While one is being
  // painted, no texture it draws may go (`painting()`), and `frame` only resumes it.
  FrameStats frame(const DisplayList& list, bool holdIncomplete = false,
                   Clock::time_point deadline = Clock::time_point::max());
  FrameStats resume(Clock::time_point deadline = Clock::time_point::max());
  bool painting() const { return painting_.has_value(); }
  // What the window shows now, read back from the renderer, as a PNG.
  bool writePng(const std::string& file);

  PictureTextures& pictures() { return pictures_; }
  TextTextures& texts() { return texts_; }
  unsigned long long frameNumber() const { return frame_; }
  unsigned long long presents() const { return presents_; }
  // How long the frame presented last took to paint, all its bands together (ms).
  double lastPaintMs() const { return lastPaintMs_; }

 private:
  void place(const DisplayList& list, std::vector<Placed>& out);
  SDL_Surface* targetSurface() const;
  // The output as an image our blend draws into: a software renderer's own image in XRGB; else none.
  BlendImage outputImage() const;
  void paint(const PixelRect& rect);  // one rectangle of the frame being painted, from the bottom up
  void ensureCanvas();

  const Library& lib_;
  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  EdgeBands edgeBands_;
  PictureTextures pictures_;
  TextTextures texts_;
  SDL_Texture* canvas_ = nullptr;
  // SDL's software renderer draws into the window's own image, which keeps its pixels between frames: frames
  // are drawn there directly and only the changed rectangles are sent to the screen.
  bool direct_ = false;
  int width_ = 0, height_ = 0;
  bool full_ = true;
  unsigned long long frame_ = 0, presents_ = 0;
  std::vector<DrawnBox> shown_;
  std::vector<FrameStats::Missing> missing_;  // of the latest frame (FrameStats::missing)
  static constexpr int kBandRows = 128;
  std::optional<FramePainting> painting_;
  FramePainting spare_;  // the last frame's buffers, for the next
  double lastPaintMs_ = 0;
  FrameDamage damage_;
  std::vector<SDL_Rect> presentRects_;
  bool fullAgain_ = false;  // invalidated while painting
  BackgroundCache background_;
};

}  // namespace st
