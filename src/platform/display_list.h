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

// A plain shape drawn by the backend itself, for presentation effects (a ripple, a shadow, a red edge, a fade):
// no picture to rasterize. In stage units; `alpha` of its item applies on top of the colour's.
struct Shape {
  enum class Kind {
    None,
    Fill,        // the box filled with the colour
    Ring,        // a circle inscribed in the box, stroked `width` wide
    Glow,        // a soft ellipse filling the box: the colour at the centre fading to nothing at its rim
    ScreenEdge,  // the colour at every edge of what the output shows, fading to nothing `width` inwards
  };
  Kind kind = Kind::None;
  Rect box;
  unsigned rgb = 0;    // 0xRRGGBB
  double width = 0;
};

struct DrawItem {
  const DisplayObject* obj;  // valid until the scene changes; null for shapes and kept copies of past frames
  const Symbol* symbol;      // an image or a text symbol
  Affine world;              // symbol space -> stage space
  double alpha;              // product of the element's and its ancestors' alpha, > 0
  const std::string* text;   // the text to draw, for text symbols (never empty); null for images
  // The scale (stage units per symbol unit) to rasterize at: the world's, without looks that last a moment (a
  // held control is drawn a little smaller from its usual raster). Multiply by the letterbox scale for pixels.
  double rasterScale;
  Shape shape = {};  // when its kind is not None, the item is this shape (symbol and text are null)

  bool isText() const { return text != nullptr; }
  bool isShape() const { return shape.kind != Shape::Kind::None; }
  // Where the item lands on the stage (the world box of the symbol's rectangle).
  Rect stageBox() const { return isShape() ? shape.box : world.mapRect(symbol->rect); }
  static DrawItem of(const Shape& shape, double alpha) {
    return {nullptr, nullptr, Affine{}, alpha, nullptr, 1.0, shape};
  }
};

struct DisplayList {
  std::vector<DrawItem> items;
  // Changes whenever anything drawn changes (picture, transform, alpha, text): equal signatures, equal pixels.
  unsigned long long signature() const;
};

// What a backend draws: the scene's list with the presentation's effects over it (the scene's Presenter, if any).
DisplayList buildDisplayList(const Scene& scene);
// The same into `out`, whose items' room is kept: a backend that builds a list every tick allocates nothing.
void buildDisplayList(const Scene& scene, DisplayList& out);
// The visible pictures and non-empty texts of the scene, bottom first, with no effects. Elements whose transform
// is not finite or that lie wholly outside the drawn area are left out, so no backend ever meets a picture a
// million units away.
DisplayList buildSceneList(const Scene& scene);
void buildSceneList(const Scene& scene, DisplayList& out);
// The same for one element and what lies inside it, as drawn now (empty when it or an ancestor is hidden).
DisplayList buildElementList(const DisplayObject& obj);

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
