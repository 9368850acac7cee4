/*
 * A frame runs in two halves: `frame` places the list's items, compares their boxes with those
 * last presented and picks the rectangles to repaint; `resume` then paints these band by band and
 * presents. Between calls the unfinished frame lives in `painting_`, and while that is set a new
 * list is not looked at. Pixels go to a canvas texture copied to the window or, in direct mode,
 * straight into the software renderer's surface. `full_` forces a repaint of the whole output and
 * stays set until a frame has been presented.
 */
#include "platform/sdl/sdl_compositor.h"

#include <cairo.h>

#include <algorithm>

#include "platform/cairo/raster_cache.h"
#include "platform/drawing_rules.h"
#include "platform/sdl/draw_placed.h"

namespace st {

namespace {
SDL_Rect sdlRect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
}  // namespace

SdlCompositor::SdlCompositor(const Library& library, SDL_Renderer* renderer, SDL_Surface* target)
    : lib_(library),
      renderer_(renderer),
      target_(target),
      edgeBands_(renderer),
      pictures_(renderer),
      texts_(renderer),
      background_(renderer) {
  registerFonts(library.fonts);
  SDL_RendererInfo info{};
  bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // Direct drawing needs both a software renderer and a surface to reach: the given target or a
  // window's.
  direct_ = software && (target || SDL_RenderGetWindow(renderer) != nullptr);
  pictures_.readablePixels(direct_);
}

SDL_Surface* SdlCompositor::targetSurface() const {
  return target_ ? target_ : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
}

SdlCompositor::~SdlCompositor() {
  background_.drop();
  if (canvas_) SDL_DestroyTexture(canvas_);
}

void SdlCompositor::resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // The canvas and any half-painted frame are in the old size's pixels, so both go. `shown_` may
  // stay: with `full_` set the next frame does not compare against it.
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  background_.forget();
  painting_.reset();
  full_ = true;
}

void SdlCompositor::reset() {
  edgeBands_.clear();
  pictures_.clear();
  texts_.clear();
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  background_.forget();
  // The unfinished frame's drawings point at the textures just destroyed, so it cannot be resumed.
  painting_.reset();
  full_ = true;
}

void SdlCompositor::ensureCanvas() {
  if (canvas_ || direct_ || width_ <= 0 || height_ <= 0) return;
  canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  // A new target texture holds no defined pixels, so the first frame on it must cover all of it.
  full_ = true;
}

void SdlCompositor::place(const DisplayList& list, std::vector<Placed>& out) {
  Letterbox lb = letterbox();
  Affine toPixels = lb.stageToPixels();
  PixelRect visible;
  {
    Rect v = lb.visiblePixels(lib_, width_, height_);
    visible = {int(v.x), int(v.y), int(v.w), int(v.h)};
  }
  for (const DrawItem& item : list.items) {
    if (item.isShape()) {
      placeShape(item, toPixels, lb.scale, visible, out);
      continue;
    }
    Affine m = toPixels * item.world;
    // The raster's scale is chosen apart from the item's transform: a letterbox scale of 1.5 and a
    // `rasterScale` of 2 ask for a raster at 3.
    double scale = lb.scale * item.rasterScale;
    const Symbol& s = *item.symbol;
    if (item.isText()) {
      const TextTexture& t = texts_.get(s, *item.text, scale, frame_);
      // The shadow is the same texture in another colour, placed first so that the text lands on
      // top of it.
      if (!s.shadow.empty()) {
        Rect shadowBox{t.box.x + drawing::kShadowOffset.x, t.box.y + drawing::kShadowOffset.y, t.box.w, t.box.h};
        placeTexture(t.texture, t.id, t.w, t.h, false, false, 0, nullptr, m, shadowBox,
                     sdlColour(s.shadowRgb, item.alpha * drawing::kShadowAlpha), visible, out);
      }
      placeTexture(t.texture, t.id, t.w, t.h, false, false, 0, nullptr, m, t.box, sdlColour(s.colorRgb, item.alpha),
                   visible, out);
      continue;
    }
    RasterKey key{&s, drawing::rasterBucket(scale)};
    const PictureTexture* p = pictures_.find(key, frame_);
    if (!p || p->bucket != key.bucket) missing_.push_back({key, p != nullptr});
    if (!p) continue;
    // The texture is the drawn part of the raster: its box is that part of the symbol's rectangle.
    placeTexture(p->texture, p->id, p->w, p->h, p->opaque, p->uniform, p->pixel, p, m, textureBox(s.rect, *p),
                 sdlColour(0xffffff, item.alpha), visible, out);
  }
}

BlendImage SdlCompositor::outputImage() const { return direct_ ? blendImageOf(targetSurface()) : BlendImage{}; }

FrameStats SdlCompositor::frame(const DisplayList& list, bool holdIncomplete, Clock::time_point deadline) {
  // The stats of a frame carried on this way have an empty `missing`.
  if (painting_) return resume(deadline);
  FrameStats stats;
  ++frame_;
  ensureCanvas();
  // The buffers of the frame before, so that a frame allocates nothing once they have grown.
  FramePainting p = std::move(spare_);
  p.restart();
  missing_.clear();
  place(list, p.placed);
  stats.missing = missing_;
  // Holding needs a frame already presented, so the first one is drawn even with gaps. `painting_`
  // is not set yet here, so the next call places its list afresh.
  if (holdIncomplete && presents_ > 0 &&
      std::any_of(missing_.begin(), missing_.end(), [](const FrameStats::Missing& m) { return !m.standIn; })) {
    stats.held = true;
    spare_ = std::move(p);
    return stats;
  }
  p.boxes.reserve(p.placed.size());
  for (auto& d : p.placed) p.boxes.push_back(d.drawn);
  PixelRect output{0, 0, width_, height_};
  // With neither canvas nor direct surface nothing keeps the last frame's pixels, so the whole
  // output is painted.
  if (full_ || (!canvas_ && !direct_)) {
    p.damage.push_back(output);
  } else {
    const std::vector<PixelRect>& d = damage_.compute(shown_, p.boxes, output);
    p.damage.assign(d.begin(), d.end());
  }
  texts_.trim(frame_);
  if (p.damage.empty()) {
    spare_ = std::move(p);
    return stats;
  }

  Rect v = letterbox().visiblePixels(lib_, width_, height_);
  p.visible = {int(v.x), int(v.y), int(v.w), int(v.h)};
  if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
  // `under` is how many drawings, from the bottom of the list, the cached background stands for;
  // `paint` starts at that index, and 0 means all are drawn over black.
  p.under = full_ ? 0
                  : background_.choose(p.placed, p.boxes, shown_, p.damage.size() == 1 && p.damage[0] == output,
                                       outputImage().pixels != nullptr, width_, height_, p.buildUnder);
  if (!p.under) background_.drop();
  painting_ = std::move(p);
  FrameStats painted = resume(deadline);
  // `resume` fills stats of its own, without the missing rasters found above.
  painted.missing = stats.missing;
  return painted;
}

void SdlCompositor::paint(const PixelRect& d) {
  const FramePainting& p = *painting_;
  SDL_Rect clip = sdlRect(d);
  BlendImage out = outputImage();
  // The cached background's part first, when this frame makes it.
  if (p.buildUnder) background_.paint(edgeBands_, p.placed, p.under, d, p.visible, canvas_);
  SDL_RenderSetClipRect(renderer_, &clip);
  // The bottom of the frame: the cached background, else black.
  if (p.under) {
    background_.copyInto(out, d);
  } else {
    // Without blending, the black replaces what the rectangle kept from the frame before.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &clip);
  }
  // Margins outside the visible area get only the bottom layer; a band lying wholly in them is
  // finished here.
  PixelRect inside = intersect(d, p.visible);
  if (inside.empty()) return;
  SDL_Rect c = sdlRect(inside);
  SDL_RenderSetClipRect(renderer_, &c);
  // Pictures are blended into the output here, where it is an image of ours in the one format the blend takes.
  for (size_t i = p.under; i < p.placed.size(); ++i)
    if (!intersect(p.placed[i].drawn.bounds, inside).empty()) drawPlaced(renderer_, edgeBands_, out, p.placed[i], inside);
}

FrameStats SdlCompositor::resume(Clock::time_point deadline) {
  FrameStats stats;
  if (!painting_) return stats;
  FramePainting& p = *painting_;
  auto began = Clock::now();
  if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
  // Band by band, so that a repaint too big for one tick (a fade over a large window) yields to the tick and goes
  // on after it; what is painted is shown only once the whole frame is, so no frame is seen half drawn.
  for (bool first = true; !p.band.done(p.damage); first = false) {
    // The first band is exempt from the deadline, so a call with a deadline already past still
    // makes progress.
    if (!first && Clock::now() >= deadline) break;
    PixelRect band = p.band.take(p.damage, kBandRows);
    paint(band);
    stats.repaintedPixels += band.area();
    SDL_RenderFlush(renderer_);  // the software renderer draws when flushed: the time taken is the band's
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Added up over the calls: bands of 5 ms now and 7 ms at the next tick give 12.
  p.paintMs += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
  if (!p.band.done(p.damage)) {
    // The renderer is handed back with its default target between calls; the next `resume` sets
    // the canvas again.
    if (canvas_) SDL_SetRenderTarget(renderer_, nullptr);
    stats.painting = true;
    return stats;
  }
  if (direct_) {
    SDL_RenderFlush(renderer_);
    presentRects_.clear();
    for (auto& d : p.damage) presentRects_.push_back(sdlRect(d));
    if (!target_)
      SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(renderer_), presentRects_.data(),
                                   static_cast<int>(presentRects_.size()));
  } else {
    if (canvas_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
      // The whole canvas is copied even after a small repaint, since the back buffer's contents
      // are undefined after a present.
      SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }
  ++presents_;
  lastPaintMs_ = p.paintMs;
  stats.presented = true;
  // Only a presented frame becomes the one to compare with; the old boxes go back to `spare_` for
  // reuse.
  std::swap(shown_, p.boxes);
  spare_ = std::move(p);
  painting_.reset();
  // Usually false; true when `invalidate` came during the painting, so that the next frame
  // repaints everything.
  full_ = fullAgain_;
  fullAgain_ = false;
  return stats;
}

void SdlCompositor::invalidate() {
  full_ = true;
  if (painting_) fullAgain_ = true;  // what is being painted may rest on what was lost: all again after it
}

bool SdlCompositor::writePng(const std::string& file) {
  if (width_ <= 0 || height_ <= 0) return false;
  // Finishes, and presents, a frame in progress, so that the picture is not part old and part new.
  if (painting_) resume(Clock::time_point::max());
  // Both formats hold a pixel in a 32-bit word with the colours in the same places; cairo ignores
  // the top byte, so alpha does not reach the file.
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  cairo_surface_flush(surf);
  if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(surf),
                                cairo_image_surface_get_stride(surf));
  if (canvas_) SDL_SetRenderTarget(renderer_, nullptr);
  // Cairo must be told that its pixels were written from outside before it reads them.
  cairo_surface_mark_dirty(surf);
  bool ok = rc == 0 && cairo_surface_write_to_png(surf, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surf);
  return ok;
}

}  // namespace st
