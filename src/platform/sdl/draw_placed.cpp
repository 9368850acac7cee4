#include "platform/sdl/draw_placed.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/drawing_rules.h"
#include "platform/sdl/tile_runs.h"

namespace st {

namespace {
SDL_Rect sdlRect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }


void drawShape(SDL_Renderer* renderer, EdgeBands& edgeBands, const BlendImage& blendTarget, const Placed& p,
               const PixelRect& clip) {
  const Shape& sh = p.shape;
  SDL_Color on = p.mod, off = {p.mod.r, p.mod.g, p.mod.b, 0};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const Rect& b = sh.box;
  std::vector<SDL_Vertex> v;
  auto vertex = [&](double x, double y, SDL_Color c) { v.push_back({{float(x), float(y)}, c, {0, 0}}); };
  constexpr int kSegments = 48;
  switch (sh.kind) {
    case Shape::Kind::None: return;
    case Shape::Kind::Fill: {
      SDL_SetRenderDrawColor(renderer, on.r, on.g, on.b, on.a);
      SDL_FRect r{float(b.x), float(b.y), float(b.w), float(b.h)};
      SDL_RenderFillRectF(renderer, &r);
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
      const EdgeBand& e = edgeBands.get(p.side, w, h, sh.rgb);
      if (blendTarget.pixels) {
        SDL_RenderFlush(renderer);  // what lies beneath it is drawn first
        blendEdgeBand(blendTarget, e, x, y, on.a, clip);
      } else if (e.texture) {
        SDL_SetTextureAlphaMod(e.texture, on.a);
        SDL_Rect dst{x, y, w, h};
        SDL_RenderCopy(renderer, e.texture, nullptr, &dst);
      }
      return;
    }
  }
  SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}
}  // namespace

void drawPlaced(SDL_Renderer* renderer, EdgeBands& edgeBands, const BlendImage& blendTarget, const Placed& p,
                const PixelRect& clip) {
  if (p.shape.kind != Shape::Kind::None) {
    drawShape(renderer, edgeBands, blendTarget, p, clip);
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
      SDL_SetRenderDrawColor(renderer, channel(16, p.mod.r), channel(8, p.mod.g), channel(0, p.mod.b),
                             channel(24, p.mod.a));
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_FRect dst{float(x), float(y), float(w), float(h)};
      SDL_RenderFillRectF(renderer, &dst);
      return;
    }
    if (texelPerPixel(p)) {
      // One texel per pixel: land on whole pixels and copy, no resampling; centred on its box.
      SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeNearest);
      const auto at = drawing::copiedAt(m, p.box, p.texW, p.texH);
      const int dx = at.x, dy = at.y;  // plain names: the tile runs' lambda below captures them
      const PictureTexture* pic = p.picture;
      if (blendTarget.pixels && pic && pic->pixels) {
        SDL_RenderFlush(renderer);  // what lies beneath it is drawn first
        blendPicture(blendTarget, *pic, dx, dy, p.mod.a, clip);
        return;
      }
      if (!pic || pic->tiles.empty() || pic->opaque) {
        SDL_Rect dst{dx, dy, p.texW, p.texH};
        SDL_RenderCopy(renderer, p.texture, nullptr, &dst);
        return;
      }
      // Within the clip, opaque tiles copied without blending when not faded.
      forEachTileRun(*pic, {clip.x - dx, clip.y - dy, clip.w, clip.h}, [&](const PixelRect& r, unsigned char kind) {
        bool blend = kind == FinishedRaster::Mixed || p.mod.a != 255;
        SDL_SetTextureBlendMode(p.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect src = sdlRect(r), dst{dx + r.x, dy + r.y, r.w, r.h};
        SDL_RenderCopy(renderer, p.texture, &src, &dst);
      });
      SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    } else {
      SDL_SetTextureScaleMode(p.texture, p.uniform ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_FRect dst{float(x), float(y), float(w), float(h)};
      SDL_RenderCopyF(renderer, p.texture, nullptr, &dst);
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
  SDL_RenderGeometry(renderer, p.texture, v, 4, indices, 6);
}

}  // namespace st
