/*
 * Turns textures and effect shapes into Placed entries, each with the output pixels it can touch
 * and an identity for comparing frames. Entries are appended in call order, which becomes the
 * stacking order that the damage computation compares. What falls wholly outside the visible area
 * is dropped here and takes no part in either drawing or damage.
 */
#include "platform/sdl/placed_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing_rules.h"
#include "platform/fnv1a.h"

namespace st {

namespace {
// Hashes raw bytes, so the slightest change of transform, box or colour makes a different drawing
// that gets repainted.
std::uint64_t identityOf(unsigned long long textureId, const Affine& m, const Rect& box, SDL_Color mod) {
  Fnv1a h;
  h.mix(&textureId, sizeof textureId);
  h.mix(&m, sizeof m);
  h.mix(&box, sizeof box);
  h.mix(&mod, sizeof mod);
  return h.value;
}
}  // namespace

SDL_Color sdlColour(std::uint32_t rgb, double alpha) {
  return {Uint8((rgb >> 16) & 255), Uint8((rgb >> 8) & 255), Uint8(rgb & 255), drawing::alphaByte(alpha)};
}

PixelRect pixelBounds(const Affine& m, const Rect& box) {
  Rect r = m.mapRect(box);
  // A pixel more each side: linear filtering and antialiased edges reach past the exact box.
  int l = static_cast<int>(std::floor(r.x)) - 1, t = static_cast<int>(std::floor(r.y)) - 1;
  // A box from 10.2 to 20.5 gives 9 to 22, the right end exclusive: 13 pixels wide.
  int rr = static_cast<int>(std::ceil(r.right())) + 1, b = static_cast<int>(std::ceil(r.bottom())) + 1;
  return {l, t, rr - l, b - t};
}

// The tolerance absorbs rounding left by multiplied transforms; over 10,000 units it shifts an
// edge by at most 0.00001 pixel.
bool axisAligned(const Affine& m) { return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && m.a > 0 && m.d > 0; }

bool texelPerPixel(const Placed& p) { return drawing::texelPerPixel(p.toPixels, p.box, p.texW, p.texH); }

// Uniform pictures are left out because drawPlaced fills them as rectangles before it considers a
// copy.
bool ownBlendable(const Placed& p) { return p.picture && p.picture->pixels && !p.uniform && texelPerPixel(p); }

Rect textureBox(const Rect& symbolRect, const PictureTexture& p) {
  // Symbol units per raster pixel: a raster 200 wide on a symbol 100 wide gives 0.5, so a texture
  // cut at x = 20 and 60 wide covers 30 units from 10.
  double ux = symbolRect.w / p.fullW, uy = symbolRect.h / p.fullH;
  return p.uniform ? symbolRect : Rect{symbolRect.x + p.x * ux, symbolRect.y + p.y * uy, p.w * ux, p.h * uy};
}

void placeTexture(SDL_Texture* tex, unsigned long long id, int w, int h, bool opaque, bool uniform, uint32_t pixel,
                  const PictureTexture* picture, const Affine& m, const Rect& box, SDL_Color mod,
                  const PixelRect& visible, std::vector<Placed>& out) {
  PixelRect b = intersect(pixelBounds(m, box), visible);
  if (b.empty() || !tex) return;
  out.push_back({tex, w, h, opaque, uniform, pixel, picture, m, box, mod, {identityOf(id, m, box, mod), b}});
}

void placeShape(const DrawItem& item, const Affine& toPixels, double stageScale, const PixelRect& visible,
                std::vector<Placed>& out) {
  Shape sh = item.shape;
  SDL_Color c = sdlColour(sh.rgb, item.alpha);
  if (c.a == 0) return;
  auto add = [&](const Shape& s, int side, const PixelRect& bounds) {
    PixelRect b = intersect(bounds, visible);
    if (b.empty()) return;
    Placed p{};
    p.mod = c;
    p.shape = s;
    p.side = side;
    std::uint64_t id = identityOf(0, Affine{}, s.box, c);
    // Kind, side and width are not in the hash, so they are mixed in here; width counts in 64ths,
    // 2.5 becoming 160.
    id ^= (static_cast<std::uint64_t>(s.kind) << 56) ^ (static_cast<std::uint64_t>(side) << 48) ^
          static_cast<std::uint64_t>(std::llround(s.width * 64));
    p.drawn = {id, b};
    out.push_back(p);
  };
  if (sh.kind == Shape::Kind::ScreenEdge) {
    // In output pixels from here on: the bands along the edges of what the output shows.
    int d = static_cast<int>(std::ceil(std::min({sh.width * stageScale, visible.w / 2.0, visible.h / 2.0})));
    // Depth stops at half the smaller side: width 300 at scale 1.5 is 450, cut to 360 on 1280x720.
    // The bands overlap in the corners.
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
  // Box and width go to output pixels together, which is why the bounds below use an identity
  // transform.
  sh.box = toPixels.mapRect(sh.box);
  sh.width *= toPixels.scale();
  add(sh, 0, pixelBounds(Affine{}, sh.box));
}

}  // namespace st
