#pragma once
// Composites a display list with the SDL renderer: each picture's raster is a texture (PictureTextures), each text
// run a texture (TextTextures), drawn under its transform and alpha into a window-sized target texture; only the
// rectangles that changed are repainted (frameDamage), and a frame with no change presents nothing. Pictures whose
// raster is not there yet are drawn from the nearest scale there is, or left out, and reported as missing.
#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_list.h"
#include "platform/sdl/frame_damage.h"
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
  std::vector<Missing> missing;  // rasters the frame wanted and had not at their scale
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
  struct Placed {
    SDL_Texture* texture;
    int texW, texH;
    bool opaque;
    bool uniform;     // one texel for the whole box: drawn as a filled rectangle of this colour
    uint32_t pixel;
    const PictureTexture* picture;  // for its tiles; null for text
    Affine toPixels;  // symbol space -> output pixels
    Rect box;         // the texture's area in symbol space
    SDL_Color mod;
    DrawnBox drawn;
    // A shape drawn as coloured triangles instead of a texture (texture null); in output pixels. A screen edge
    // is placed as four bands (`side` 0-3: left, right, top, bottom), so that only they repaint as it pulses.
    Shape shape{};
    int side = 0;
  };
  void placeShape(const DrawItem& item, const Affine& toPixels, const PixelRect& visible, std::vector<Placed>& out);
  void drawShape(const Placed& p, const PixelRect& clip);
  EdgeBands edgeBands_;
  void place(const DisplayList& list, std::vector<Placed>& out, FrameStats& stats);
  void draw(const Placed& p, const PixelRect& clip);
  // An image of ours in the one format our blend takes (XRGB).
  struct Image {
    uint32_t* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;  // pitch in pixels
  };
  // A picture one texel per pixel at (dx, dy), blended into `blendTarget_` by our own blend, within `clip`.
  void blendOwn(const PictureTexture& pic, int dx, int dy, int alpha, const PixelRect& clip);
  // Calls fn(run, kind) for each run of alike, not empty tiles of the picture that meets `within` (texels).
  template <typename Fn>
  static void forEachTileRun(const PictureTexture& pic, const PixelRect& within, Fn fn);
  // Drawn one texel per pixel (drawing::texelPerPixel).
  static bool texelPerPixel(const Placed& p);
  // Whether our blend draws it: a picture with readable pixels, one texel per pixel.
  static bool ownBlendable(const Placed& p);
  SDL_Surface* targetSurface() const;
  // The output as an image our blend draws into: a software renderer's own image in XRGB; else none.
  Image outputImage() const;
  void paint(const PixelRect& rect);  // one rectangle of the frame being painted, from the bottom up
  void ensureCanvas();
  // How many drawings at the bottom the cached background stands for: those it holds while they stay as they
  // were or, two frames running, the still ones beneath a moving drawing. `build`: it is to be painted in this
  // frame (which must repaint the whole output).
  size_t cachedBackground(const std::vector<Placed>& placed, const std::vector<DrawnBox>& boxes, bool wholeOutput,
                          bool& build);
  void dropBackground();

  const Library& lib_;
  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  Image blendTarget_;  // while drawings go straight into the output or the cached background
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
  // The frame being painted: what it draws and the rectangles it repaints, as far as done.
  struct Painting {
    std::vector<Placed> placed;
    std::vector<DrawnBox> boxes;
    std::vector<PixelRect> damage;
    size_t next = 0;  // the rectangle being painted
    int bandY = 0;    // its rows done
    size_t under = 0;  // drawings the cached background stands for
    bool buildUnder = false;  // and it is painted with this frame
    PixelRect visible;
    double paintMs = 0;  // time spent painting it so far
  };
  static constexpr int kBandRows = 128;
  std::optional<Painting> painting_;
  Painting spare_;  // the last frame's buffers, for the next
  double lastPaintMs_ = 0;
  FrameDamage damage_;
  std::vector<SDL_Rect> presentRects_;
  bool fullAgain_ = false;  // invalidated while painting
  // The still drawings beneath the lowest one that moves (the menu's rain, say), composited once: a frame that
  // moves something over a still screen then costs one copy of it plus what lies from the moving one up.
  SDL_Texture* background_ = nullptr;
  Image backgroundImage_;  // its pixels, where our blend makes it
  std::vector<std::uint64_t> backgroundOf_;  // identities of the drawings in it, bottom first
  size_t lastStill_ = 0;  // how many drawings at the bottom the previous frame kept from the one before
};

}  // namespace st
