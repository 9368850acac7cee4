#include "platform/sdl/sdl_compositor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/cairo/raster_cache.h"
#include "platform/drawing_rules.h"
#include "platform/fnv1a.h"
#include "platform/sdl/background_choice.h"
#include "platform/sdl/blend.h"

namespace st {

namespace {
SDL_Color colour(std::uint32_t rgb, double alpha) {
  return {Uint8((rgb >> 16) & 255), Uint8((rgb >> 8) & 255), Uint8(rgb & 255), drawing::alphaByte(alpha)};
}

std::uint64_t identityOf(unsigned long long textureId, const Affine& m, const Rect& box, SDL_Color mod) {
  Fnv1a h;
  h.mix(&textureId, sizeof textureId);
  h.mix(&m, sizeof m);
  h.mix(&box, sizeof box);
  h.mix(&mod, sizeof mod);
  return h.value;
}

PixelRect pixelBounds(const Affine& m, const Rect& box) {
  Rect r = m.mapRect(box);
  // A pixel more each side: linear filtering and antialiased edges reach past the exact box.
  int l = static_cast<int>(std::floor(r.x)) - 1, t = static_cast<int>(std::floor(r.y)) - 1;
  int rr = static_cast<int>(std::ceil(r.right())) + 1, b = static_cast<int>(std::ceil(r.bottom())) + 1;
  return {l, t, rr - l, b - t};
}

SDL_Rect sdlRect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

bool axisAligned(const Affine& m) { return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && m.a > 0 && m.d > 0; }
}  // namespace

bool SdlCompositor::texelPerPixel(const Placed& p) {
  return drawing::texelPerPixel(p.toPixels, p.box, p.texW, p.texH);
}

SdlCompositor::SdlCompositor(const Library& library, SDL_Renderer* renderer, SDL_Surface* target)
    : edgeBands_(renderer), lib_(library), renderer_(renderer), target_(target), pictures_(renderer), texts_(renderer) {
  registerFonts(library.fonts);
  SDL_RendererInfo info{};
  bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  direct_ = software && (target || SDL_RenderGetWindow(renderer) != nullptr);
  pictures_.readablePixels(direct_);
}

SDL_Surface* SdlCompositor::targetSurface() const {
  return target_ ? target_ : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
}

SdlCompositor::~SdlCompositor() {
  dropBackground();
  if (canvas_) SDL_DestroyTexture(canvas_);
}

void SdlCompositor::dropBackground() {
  if (background_) SDL_DestroyTexture(background_);
  background_ = nullptr;
  backgroundImage_ = {};
  backgroundOf_.clear();
}

void SdlCompositor::resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  dropBackground();
  lastStill_ = 0;
  painting_.reset();
  full_ = true;
}

void SdlCompositor::reset() {
  edgeBands_.clear();
  pictures_.clear();
  texts_.clear();
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  dropBackground();
  lastStill_ = 0;
  painting_.reset();
  full_ = true;
}

void SdlCompositor::ensureCanvas() {
  if (canvas_ || direct_ || width_ <= 0 || height_ <= 0) return;
  canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  full_ = true;
}

void SdlCompositor::place(const DisplayList& list, std::vector<Placed>& out, FrameStats& stats) {
  Letterbox lb = letterbox();
  Affine toPixels = lb.stageToPixels();
  PixelRect visible;
  {
    Rect v = lb.visiblePixels(lib_, width_, height_);
    visible = {int(v.x), int(v.y), int(v.w), int(v.h)};
  }
  auto push = [&](SDL_Texture* tex, unsigned long long id, int w, int h, bool opaque, bool uniform, uint32_t pixel,
                  const PictureTexture* picture, const Affine& m, Rect box, SDL_Color mod) {
    PixelRect b = intersect(pixelBounds(m, box), visible);
    if (b.empty() || !tex) return;
    out.push_back({tex, w, h, opaque, uniform, pixel, picture, m, box, mod, {identityOf(id, m, box, mod), b}});
  };
  for (const DrawItem& item : list.items) {
    if (item.isShape()) {
      placeShape(item, toPixels, visible, out);
      continue;
    }
    Affine m = toPixels * item.world;
    double scale = lb.scale * item.rasterScale;
    const Symbol& s = *item.symbol;
    if (item.isText()) {
      const TextTexture& t = texts_.get(s, *item.text, scale, frame_);
      if (!s.shadow.empty()) {
        Rect shadowBox{t.box.x + drawing::kShadowOffset.x, t.box.y + drawing::kShadowOffset.y, t.box.w, t.box.h};
        push(t.texture, t.id, t.w, t.h, false, false, 0, nullptr, m, shadowBox,
             colour(s.shadowRgb, item.alpha * drawing::kShadowAlpha));
      }
      push(t.texture, t.id, t.w, t.h, false, false, 0, nullptr, m, t.box, colour(s.colorRgb, item.alpha));
      continue;
    }
    RasterKey key{&s, drawing::rasterBucket(scale)};
    const PictureTexture* p = pictures_.find(key, frame_);
    if (!p || p->bucket != key.bucket) stats.missing.push_back({key, p != nullptr});
    if (!p) continue;
    // The texture is the drawn part of the raster: its box is that part of the symbol's rectangle.
    double ux = s.rect.w / p->fullW, uy = s.rect.h / p->fullH;
    Rect box = p->uniform ? s.rect : Rect{s.rect.x + p->x * ux, s.rect.y + p->y * uy, p->w * ux, p->h * uy};
    push(p->texture, p->id, p->w, p->h, p->opaque, p->uniform, p->pixel, p, m, box, colour(0xffffff, item.alpha));
  }
}

void SdlCompositor::placeShape(const DrawItem& item, const Affine& toPixels, const PixelRect& visible,
                               std::vector<Placed>& out) {
  Shape sh = item.shape;
  SDL_Color c = colour(sh.rgb, item.alpha);
  if (c.a == 0) return;
  auto add = [&](const Shape& s, int side, const PixelRect& bounds) {
    PixelRect b = intersect(bounds, visible);
    if (b.empty()) return;
    Placed p{};
    p.mod = c;
    p.shape = s;
    p.side = side;
    std::uint64_t id = identityOf(0, Affine{}, s.box, c);
    id ^= (static_cast<std::uint64_t>(s.kind) << 56) ^ (static_cast<std::uint64_t>(side) << 48) ^
          static_cast<std::uint64_t>(std::llround(s.width * 64));
    p.drawn = {id, b};
    out.push_back(p);
  };
  if (sh.kind == Shape::Kind::ScreenEdge) {
    // In output pixels from here on: the bands along the edges of what the output shows.
    int d = static_cast<int>(std::ceil(std::min({sh.width * letterbox().scale, visible.w / 2.0, visible.h / 2.0})));
    PixelRect bands[4] = {{visible.x, visible.y, d, visible.h},
                          {visible.x + visible.w - d, visible.y, d, visible.h},
                          {visible.x, visible.y, visible.w, d},
                          {visible.x, visible.y + visible.h - d, visible.w, d}};
    for (int side = 0; side < 4; ++side) {
      Shape band = sh;
      band.box = {double(bands[side].x), double(bands[side].y), double(bands[side].w), double(bands[side].h)};
      add(band, side, bands[side]);
    }
    return;
  }
  sh.box = toPixels.mapRect(sh.box);
  sh.width *= toPixels.scale();
  add(sh, 0, pixelBounds(Affine{}, sh.box));
}

void SdlCompositor::drawShape(const Placed& p, const PixelRect& clip) {
  const Shape& sh = p.shape;
  SDL_Color on = p.mod, off = {p.mod.r, p.mod.g, p.mod.b, 0};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const Rect& b = sh.box;
  std::vector<SDL_Vertex> v;
  auto vertex = [&](double x, double y, SDL_Color c) { v.push_back({{float(x), float(y)}, c, {0, 0}}); };
  constexpr int kSegments = 48;
  switch (sh.kind) {
    case Shape::Kind::None: return;
    case Shape::Kind::Fill: {
      SDL_SetRenderDrawColor(renderer_, on.r, on.g, on.b, on.a);
      SDL_FRect r{float(b.x), float(b.y), float(b.w), float(b.h)};
      SDL_RenderFillRectF(renderer_, &r);
      return;
    }
    case Shape::Kind::Ring: {
      double outer = std::min(b.w, b.h) / 2, inner = std::max(0.0, outer - sh.width);
      Point c = b.centre();
      for (int i = 0; i < kSegments; ++i) {
        double a0 = 2 * M_PI * i / kSegments, a1 = 2 * M_PI * (i + 1) / kSegments;
        Point o0{c.x + outer * std::cos(a0), c.y + outer * std::sin(a0)}, o1{c.x + outer * std::cos(a1), c.y + outer * std::sin(a1)};
        Point i0{c.x + inner * std::cos(a0), c.y + inner * std::sin(a0)}, i1{c.x + inner * std::cos(a1), c.y + inner * std::sin(a1)};
        vertex(o0.x, o0.y, on); vertex(o1.x, o1.y, on); vertex(i1.x, i1.y, on);
        vertex(o0.x, o0.y, on); vertex(i1.x, i1.y, on); vertex(i0.x, i0.y, on);
      }
      break;
    }
    case Shape::Kind::Glow: {
      // The colour at the centre, nothing at the rim: a fan of triangles whose colours the renderer blends.
      Point c = b.centre();
      double rx = b.w / 2, ry = b.h / 2;
      for (int i = 0; i < kSegments; ++i) {
        double a0 = 2 * M_PI * i / kSegments, a1 = 2 * M_PI * (i + 1) / kSegments;
        vertex(c.x, c.y, on);
        vertex(c.x + rx * std::cos(a0), c.y + ry * std::sin(a0), off);
        vertex(c.x + rx * std::cos(a1), c.y + ry * std::sin(a1), off);
      }
      break;
    }
    case Shape::Kind::ScreenEdge: {
      // One band, in whole output pixels: the colour along its edge of the output, clear on its inner side.
      int x = static_cast<int>(b.x), y = static_cast<int>(b.y), w = static_cast<int>(b.w), h = static_cast<int>(b.h);
      if (w <= 0 || h <= 0) return;
      const EdgeBand& e = edgeBands_.get(p.side, w, h, sh.rgb);
      if (blendTarget_.pixels) {
        SDL_RenderFlush(renderer_);  // what lies beneath it is drawn first
        PixelRect area = intersect(intersect({x, y, w, h}, clip), {0, 0, blendTarget_.w, blendTarget_.h});
        if (area.empty()) return;
        blendOver(blendTarget_.pixels + static_cast<long>(area.y) * blendTarget_.pitch + area.x, blendTarget_.pitch,
                  e.pixels.data() + static_cast<long>(area.y - y) * w + (area.x - x), w, area.w, area.h, on.a, false);
      } else if (e.texture) {
        SDL_SetTextureAlphaMod(e.texture, on.a);
        SDL_Rect dst{x, y, w, h};
        SDL_RenderCopy(renderer_, e.texture, nullptr, &dst);
      }
      return;
    }
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void SdlCompositor::blendOwn(const PictureTexture& pic, int dx, int dy, int alpha, const PixelRect& clip) {
  SDL_RenderFlush(renderer_);  // what lies beneath it is drawn first
  const Image& out = blendTarget_;
  PixelRect area = intersect(intersect({dx, dy, pic.w, pic.h}, clip), {0, 0, out.w, out.h});
  if (area.empty()) return;
  uint32_t* base = out.pixels;
  int outPitch = out.pitch;
  auto run = [&](const PixelRect& r, bool opaque) {  // r in output pixels
    PixelRect c = intersect(r, area);
    if (c.empty()) return;
    blendOver(base + static_cast<long>(c.y) * outPitch + c.x, outPitch,
              pic.pixels + static_cast<long>(c.y - dy) * pic.pitch + (c.x - dx), pic.pitch, c.w, c.h, alpha, opaque);
  };
  if (pic.opaque || pic.tiles.empty()) {
    run({dx, dy, pic.w, pic.h}, pic.opaque);
    return;
  }
  forEachTileRun(pic, {area.x - dx, area.y - dy, area.w, area.h}, [&](const PixelRect& src, unsigned char kind) {
    run({dx + src.x, dy + src.y, src.w, src.h}, kind == FinishedRaster::Opaque);
  });
}

template <typename Fn>
void SdlCompositor::forEachTileRun(const PictureTexture& pic, const PixelRect& within, Fn fn) {
  // Tile by tile: empty ones skipped, runs of alike tiles in a row as one; `within` and the runs in texels.
  constexpr int T = FinishedRaster::kTile;
  int tx0 = std::max(0, within.x / T), tx1 = std::min(pic.tilesX - 1, (within.x + within.w - 1) / T);
  int ty0 = std::max(0, within.y / T), ty1 = std::min(pic.tilesY - 1, (within.y + within.h - 1) / T);
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1;) {
      unsigned char kind = pic.tiles[static_cast<size_t>(ty) * pic.tilesX + tx];
      int end = tx + 1;
      while (end <= tx1 && pic.tiles[static_cast<size_t>(ty) * pic.tilesX + end] == kind) ++end;
      if (kind != FinishedRaster::Empty)
        fn(PixelRect{tx * T, ty * T, std::min(end * T, pic.w) - tx * T, std::min((ty + 1) * T, pic.h) - ty * T}, kind);
      tx = end;
    }
}

void SdlCompositor::draw(const Placed& p, const PixelRect& clip) {
  if (p.shape.kind != Shape::Kind::None) {
    drawShape(p, clip);
    return;
  }
  const Affine& m = p.toPixels;
  SDL_SetTextureColorMod(p.texture, p.mod.r, p.mod.g, p.mod.b);
  SDL_SetTextureAlphaMod(p.texture, p.mod.a);
  // An opaque texture has no alpha to blend by, but a faded one still blends by its alpha.
  if (p.opaque) SDL_SetTextureBlendMode(p.texture, p.mod.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (axisAligned(m)) {
    double x = m.a * p.box.x + m.tx, y = m.d * p.box.y + m.ty, w = m.a * p.box.w, h = m.d * p.box.h;
    if (p.uniform) {
      // A plain picture (a fade) is a filled rectangle: far cheaper than stretching one texel.
      auto channel = [&](int shift, Uint8 mod) { return Uint8(((p.pixel >> shift) & 255) * mod / 255); };
      SDL_SetRenderDrawColor(renderer_, channel(16, p.mod.r), channel(8, p.mod.g), channel(0, p.mod.b),
                             channel(24, p.mod.a));
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_FRect dst{float(x), float(y), float(w), float(h)};
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    if (texelPerPixel(p)) {
      // One texel per pixel: land on whole pixels and copy, no resampling; centred on its box.
      SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
      const auto at = drawing::copiedAt(m, p.box, p.texW, p.texH);
      const int dx = at.x, dy = at.y;  // plain names: the tile runs' lambda below captures them
      const PictureTexture* pic = p.picture;
      if (blendTarget_.pixels && pic && pic->pixels) {
        blendOwn(*pic, dx, dy, p.mod.a, clip);
        return;
      }
      if (!pic || pic->tiles.empty() || pic->opaque) {
        SDL_Rect dst{dx, dy, p.texW, p.texH};
        SDL_RenderCopy(renderer_, p.texture, nullptr, &dst);
        return;
      }
      // Within the clip, opaque tiles copied without blending when not faded.
      forEachTileRun(*pic, {clip.x - dx, clip.y - dy, clip.w, clip.h}, [&](const PixelRect& r, unsigned char kind) {
        bool blend = kind == FinishedRaster::Mixed || p.mod.a != 255;
        SDL_SetTextureBlendMode(p.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect src = sdlRect(r), dst{dx + r.x, dy + r.y, r.w, r.h};
        SDL_RenderCopy(renderer_, p.texture, &src, &dst);
      });
      SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    } else {
      SDL_SetTextureScaleMode(p.texture, p.uniform ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_FRect dst{float(x), float(y), float(w), float(h)};
      SDL_RenderCopyF(renderer_, p.texture, nullptr, &dst);
    }
    return;
  }
  // Rotated, skewed or mirrored: two textured triangles under the full transform.
  SDL_SetTextureScaleMode(p.texture, p.uniform ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const Rect& b = p.box;
  Point corners[4] = {m.apply({b.x, b.y}), m.apply({b.right(), b.y}), m.apply({b.right(), b.bottom()}),
                      m.apply({b.x, b.bottom()})};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = {{float(corners[i].x), float(corners[i].y)}, p.mod, {uv[i][0], uv[i][1]}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, p.texture, v, 4, indices, 6);
}

SdlCompositor::Image SdlCompositor::outputImage() const {
  SDL_Surface* out = direct_ ? targetSurface() : nullptr;
  if (!out || out->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(out)) return {};
  return {static_cast<uint32_t*>(out->pixels), out->pitch / 4, out->w, out->h};
}

bool SdlCompositor::ownBlendable(const Placed& p) {
  return p.picture && p.picture->pixels && !p.uniform && texelPerPixel(p);
}

size_t SdlCompositor::cachedBackground(const std::vector<Placed>& placed, const std::vector<DrawnBox>& boxes,
                                       bool wholeOutput, bool& build) {
  build = false;
  BackgroundChoice choice = chooseBackground(boxes, shown_, backgroundOf_, wholeOutput, lastStill_);
  // A cache whose texture went (a reset) holds nothing.
  if (choice.step == BackgroundChoice::Step::Keep && background_) return choice.count;
  dropBackground();
  if (choice.step != BackgroundChoice::Step::Build) return 0;
  size_t still = choice.count;
  if (outputImage().pixels) {
    // Drawn into the output by our own blend, the cache is made by it too (the same pixels as a full repaint),
    // so only of drawings it can blend: pictures one texel per pixel.
    for (size_t i = 0; i < still; ++i)
      if (!ownBlendable(placed[i])) return 0;
    background_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    void* pixels = nullptr;
    int pitch = 0;
    if (!background_ || SDL_LockTexture(background_, nullptr, &pixels, &pitch) != 0) {
      dropBackground();
      return 0;
    }
    SDL_UnlockTexture(background_);
    backgroundImage_ = {static_cast<uint32_t*>(pixels), pitch / 4, width_, height_};
  } else {
    // Else in the output's format, so that copying it there each frame is a plain copy, not a conversion.
    background_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!background_) return 0;
  }
  SDL_SetTextureBlendMode(background_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(background_, 255, 255, 255);
  SDL_SetTextureAlphaMod(background_, 255);
  SDL_SetTextureScaleMode(background_, SDL_ScaleModeNearest);
  for (size_t i = 0; i < still; ++i) backgroundOf_.push_back(boxes[i].identity);
  build = true;
  return still;
}

FrameStats SdlCompositor::frame(const DisplayList& list, bool holdIncomplete, Clock::time_point deadline) {
  if (painting_) return resume(deadline);
  FrameStats stats;
  ++frame_;
  ensureCanvas();
  // The buffers of the frame before, so that a frame allocates nothing once they have grown.
  Painting p = std::move(spare_);
  p.placed.clear();
  p.boxes.clear();
  p.damage.clear();
  p.next = 0;
  p.bandY = 0;
  p.under = 0;
  p.buildUnder = false;
  p.paintMs = 0;
  place(list, p.placed, stats);
  if (holdIncomplete && presents_ > 0 &&
      std::any_of(stats.missing.begin(), stats.missing.end(), [](const FrameStats::Missing& m) { return !m.standIn; })) {
    stats.held = true;
    spare_ = std::move(p);
    return stats;
  }
  p.boxes.reserve(p.placed.size());
  for (auto& d : p.placed) p.boxes.push_back(d.drawn);
  PixelRect output{0, 0, width_, height_};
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
  p.under = full_ ? 0 : cachedBackground(p.placed, p.boxes, p.damage.size() == 1 && p.damage[0] == output, p.buildUnder);
  if (!p.under) dropBackground();
  painting_ = std::move(p);
  FrameStats painted = resume(deadline);
  painted.missing = std::move(stats.missing);
  return painted;
}

void SdlCompositor::paint(const PixelRect& d) {
  const Painting& p = *painting_;
  SDL_Rect clip = sdlRect(d);
  Image out = outputImage();
  if (p.buildUnder && backgroundImage_.pixels) {
    // The cached background's part first, drawn exactly as a repaint draws those drawings: black, then each.
    PixelRect rows = intersect(d, {0, 0, backgroundImage_.w, backgroundImage_.h});
    for (int y = rows.y; y < rows.y + rows.h; ++y)
      std::memset(backgroundImage_.pixels + static_cast<long>(y) * backgroundImage_.pitch + rows.x, 0,
                  static_cast<size_t>(rows.w) * 4);
    PixelRect inside = intersect(d, p.visible);
    blendTarget_ = backgroundImage_;
    for (size_t i = 0; i < p.under && !inside.empty(); ++i)
      if (!intersect(p.placed[i].drawn.bounds, inside).empty()) draw(p.placed[i], inside);
    blendTarget_ = {};
  } else if (p.buildUnder) {
    if (SDL_SetRenderTarget(renderer_, background_) == 0) {
      SDL_RenderSetClipRect(renderer_, &clip);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderFillRect(renderer_, &clip);
      PixelRect inside = intersect(d, p.visible);
      if (!inside.empty()) {
        SDL_Rect c = sdlRect(inside);
        SDL_RenderSetClipRect(renderer_, &c);
        for (size_t i = 0; i < p.under; ++i)
          if (!intersect(p.placed[i].drawn.bounds, inside).empty()) draw(p.placed[i], inside);
      }
    }
    SDL_SetRenderTarget(renderer_, canvas_);
  }
  SDL_RenderSetClipRect(renderer_, &clip);
  if (p.under && out.pixels && backgroundImage_.pixels) {
    SDL_RenderFlush(renderer_);
    PixelRect rows = intersect(d, {0, 0, std::min(out.w, backgroundImage_.w), std::min(out.h, backgroundImage_.h)});
    blendOver(out.pixels + static_cast<long>(rows.y) * out.pitch + rows.x, out.pitch,
              backgroundImage_.pixels + static_cast<long>(rows.y) * backgroundImage_.pitch + rows.x,
              backgroundImage_.pitch, rows.w, rows.h, 255, true);
  } else if (p.under) {
    SDL_RenderCopy(renderer_, background_, &clip, &clip);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &clip);
  }
  PixelRect inside = intersect(d, p.visible);
  if (inside.empty()) return;
  SDL_Rect c = sdlRect(inside);
  SDL_RenderSetClipRect(renderer_, &c);
  // Pictures are blended into the output here, where it is an image of ours in the one format the blend takes.
  blendTarget_ = out;
  for (size_t i = p.under; i < p.placed.size(); ++i)
    if (!intersect(p.placed[i].drawn.bounds, inside).empty()) draw(p.placed[i], inside);
  blendTarget_ = {};
}

FrameStats SdlCompositor::resume(Clock::time_point deadline) {
  FrameStats stats;
  if (!painting_) return stats;
  Painting& p = *painting_;
  auto began = Clock::now();
  if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
  // Band by band, so that a repaint too big for one tick (a fade over a large window) yields to the tick and goes
  // on after it; what is painted is shown only once the whole frame is, so no frame is seen half drawn.
  for (bool first = true; p.next < p.damage.size(); first = false) {
    if (!first && Clock::now() >= deadline) break;
    const PixelRect& d = p.damage[p.next];
    int rows = std::min(kBandRows, d.h - p.bandY);
    PixelRect band{d.x, d.y + p.bandY, d.w, rows};
    paint(band);
    stats.repaintedPixels += band.area();
    p.bandY += rows;
    if (p.bandY >= d.h) {
      ++p.next;
      p.bandY = 0;
    }
    SDL_RenderFlush(renderer_);  // the software renderer draws when flushed: the time taken is the band's
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  p.paintMs += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
  if (p.next < p.damage.size()) {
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
      SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }
  ++presents_;
  lastPaintMs_ = p.paintMs;
  stats.presented = true;
  std::swap(shown_, p.boxes);
  spare_ = std::move(p);
  painting_.reset();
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
  if (painting_) resume(Clock::time_point::max());
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  cairo_surface_flush(surf);
  if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(surf),
                                cairo_image_surface_get_stride(surf));
  if (canvas_) SDL_SetRenderTarget(renderer_, nullptr);
  cairo_surface_mark_dirty(surf);
  bool ok = rc == 0 && cairo_surface_write_to_png(surf, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surf);
  return ok;
}

}  // namespace st
