#pragma once
// What is on screen, as data: the pictures and text runs of the display tree in drawing order, in stage
// coordinates, with their world transforms and alpha. The core never draws; each backend rasterizes pictures
// and composites this list its own way (SDL textures, browser bitmaps on a canvas, cairo for screenshots), so
// the same list gives the same picture everywhere.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/geometry.h"

namespace st {

class DisplayObject;
class Scene;

struct DrawItem {
  const DisplayObject* obj;  // valid until the scene changes
  const Symbol* symbol;      // an image or a text symbol
  Affine world;              // symbol space -> stage space
  double alpha;              // product of the element's and its ancestors' alpha, > 0
  const std::string* text;   // the text to draw, for text symbols (never empty); null for images
  // The scale (stage units per symbol unit) to rasterize at: the world's, without looks that last a moment (a
  // held control is drawn a little smaller from its usual raster). Multiply by the letterbox scale for pixels.
  double rasterScale;

  bool isText() const { return text != nullptr; }
  // Where the item lands on the stage (the world box of the symbol's rectangle).
  Rect stageBox() const { return world.mapRect(symbol->rect); }
};

struct DisplayList {
  std::vector<DrawItem> items;
  // Changes whenever anything drawn changes (picture, transform, alpha, text): equal signatures, equal pixels.
  unsigned long long signature() const;
};

// The visible pictures and non-empty texts of the scene, bottom first. Elements whose transform is not finite or
// that lie wholly outside the drawn area are left out, so no backend ever meets a picture a million units away.
DisplayList buildDisplayList(const Scene& scene);

// The part of stage space a backend may show: the stage itself and margins around it that wider or taller windows
// show instead of black bars (content may draw there; input is taken only on the stage).
Rect drawnArea(const Library& library);

// How the stage sits in an output of width x height pixels: scaled to fit whole and centred.
struct Letterbox {
  double scale = 1, ox = 0, oy = 0;
  static Letterbox fit(const Library& library, int width, int height);
  Point toStage(double px, double py) const { return {(px - ox) / scale, (py - oy) / scale}; }
  Affine stageToPixels() const { return {scale, 0, 0, scale, ox, oy}; }
  // The output pixels that show the drawn area (clipped to the output).
  Rect visiblePixels(const Library& library, int width, int height) const;
};

// Adds the pictures a symbol can show (itself, its button looks, its children on all their frames) to `out`,
// skipping symbols already in `seen`.
void picturesOf(const Symbol& symbol, std::vector<const Symbol*>& out, std::set<const Symbol*>& seen);

// The pictures that can appear on given frames of the root (with everything inside them, on all their frames),
// for backends that rasterize ahead of the screens a player can reach next. Cached per frame.
class ScreenPictures {
 public:
  explicit ScreenPictures(const Library& library) : lib_(library) {}
  const std::vector<const Symbol*>& onFrame(int rootFrame);
  // Every picture of the game, in symbol-file order (the first screens first).
  std::vector<const Symbol*> all() const;

 private:
  const Library& lib_;
  std::map<int, std::vector<const Symbol*>> cache_;
};

}  // namespace st
