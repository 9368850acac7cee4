/*
 * Flattens the display tree into draw items and works out which part of the stage an output can
 * show. Both the scene-wide and the one-element builders end in the same recursive walk, which
 * hands transform, alpha and pressed scale down from parent to child and emits an item at each
 * image or text leaf. Presenter effects go on only after the scene walk is done. Separately,
 * symbol definitions rather than live elements are walked to find the pictures a root frame may
 * need.
 */
#include "platform/display_list.h"

#include <cmath>
#include <set>

#include "platform/fnv1a.h"
#include "platform/presenter.h"
#include "platform/scene.h"

namespace st {

namespace {

bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// `look` is the part of the scale that only lasts a moment (a held control's pressed look): rasters are made
// without it, so pressing a button never asks for new rasters.
void collect(const DisplayObject& obj, const Affine& parent, double alpha, double look, const Rect& area,
             DisplayList& out) {
  if (!obj.visible() || obj.removed()) return;
  double a = alpha * obj.alpha();
  // Written as a negated test so that a NaN alpha is dropped too, along with the whole subtree.
  if (!(a > 0.001)) return;
  Affine world = parent * obj.drawTransform();
  if (!finite(world)) return;
  if (obj.pressLook()) look *= DisplayObject::kPressedScale;
  const Symbol& s = obj.symbol();
  switch (obj.kind()) {
    case Symbol::Kind::Image:
    case Symbol::Kind::Text: {
      if (obj.kind() == Symbol::Kind::Text && obj.text().empty()) return;
      Rect box = world.mapRect(s.rect);
      // A finite matrix can still overflow once multiplied by the rectangle, so the mapped box is
      // checked again.
      if (!std::isfinite(box.w) || !std::isfinite(box.h) || !box.touches(area)) return;
      // Alpha is clamped only in the item; children inherit the unclamped product, so 1.5 over 0.5
      // gives 0.75. Dividing by `look` undoes the press: a control at scale 1 held down has world
      // scale 0.94, and 0.94 / 0.94 asks for the usual raster at 1.
      out.items.push_back({&obj, &s, world, std::min(a, 1.0), obj.kind() == Symbol::Kind::Text ? &obj.text() : nullptr,
                           world.scale() / look});
      break;
    }
    case Symbol::Kind::Clip:
    case Symbol::Kind::Button:
      for (auto& c : static_cast<const Clip&>(obj).children()) collect(*c, world, a, look, area, out);
      break;
  }
}

}  // namespace

void picturesOf(const Symbol& s, std::vector<const Symbol*>& out, std::set<const Symbol*>& seen) {
  // Marking the symbol before descending lists a shared symbol once and ends the recursion even if
  // symbols refer back to each other. Placements must already have their `symbol` pointer set.
  if (!seen.insert(&s).second) return;
  if (s.kind == Symbol::Kind::Image) out.push_back(&s);
  if (s.up) picturesOf(*s.up, out, seen);
  if (s.down) picturesOf(*s.down, out, seen);
  for (auto& p : s.children) picturesOf(*p.symbol, out, seen);
}

void buildSceneList(const Scene& scene, DisplayList& out) {
  out.items.clear();
  collect(scene.root(), Affine{}, 1.0, 1.0, drawnArea(scene.library()), out);
}

DisplayList buildSceneList(const Scene& scene) {
  DisplayList out;
  buildSceneList(scene, out);
  return out;
}

void buildDisplayList(const Scene& scene, DisplayList& out) {
  buildSceneList(scene, out);
  if (const Presenter* p = scene.presenter()) p->decorate(out);
}

DisplayList buildDisplayList(const Scene& scene) {
  DisplayList out;
  buildDisplayList(scene, out);
  return out;
}

DisplayList buildElementList(const DisplayObject& obj) {
  DisplayList out;
  if (!obj.onStageVisible() || obj.removed()) return out;
  // The ancestors as drawn: their alpha, their transforms with the pressed look, and that look's scale.
  double alpha = 1, look = 1;
  Affine parent;
  std::vector<const DisplayObject*> chain;
  for (const DisplayObject* o = obj.parent(); o; o = o->parent()) chain.push_back(o);
  // The chain was gathered from the parent upwards, so it is read backwards: matrices must
  // multiply root first to match what `collect` would have passed down.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    parent = parent * (*it)->drawTransform();
    alpha *= (*it)->alpha();
    if ((*it)->pressLook()) look *= DisplayObject::kPressedScale;
  }
  collect(obj, parent, alpha, look, drawnArea(obj.scene().library()), out);
  return out;
}

unsigned long long DisplayList::signature() const {
  Fnv1a hash;
  auto mix = [&](const void* p, size_t n) { hash.mix(p, n); };
  for (auto& it : items) {
    // The pointer itself is hashed, not the symbol's content, so signatures compare only within
    // one run. Shape fields are mixed one by one to keep padding bytes out.
    mix(&it.symbol, sizeof it.symbol);
    mix(&it.world, sizeof it.world);
    mix(&it.alpha, sizeof it.alpha);
    if (it.isShape()) {
      mix(&it.shape.kind, sizeof it.shape.kind);
      mix(&it.shape.box, sizeof it.shape.box);
      mix(&it.shape.rgb, sizeof it.shape.rgb);
      mix(&it.shape.width, sizeof it.shape.width);
    }
    if (it.text) {
      mix(it.text->data(), it.text->size());
      size_t n = it.text->size();
      mix(&n, sizeof n);  // "ab"+"c" and "a"+"bc" differ
    }
  }
  return hash.value;
}

Rect drawnArea(const Library& library) {
  // 5/32 of the width each side covers 21:9 phones (16:9 stage + 2 * 5/32 = 2.33); a sixth of the height
  // covers 4:3 tablets. The content draws its backgrounds over this whole area.
  double mx = library.stageWidth * 5.0 / 32.0, my = library.stageHeight / 6.0;
  // A 1280 x 720 stage gets margins of 200 and 120, giving {-200, -120, 1680, 960}.
  return {-mx, -my, library.stageWidth + 2 * mx, library.stageHeight + 2 * my};
}

Letterbox Letterbox::fit(const Library& library, int width, int height) {
  double s = std::min(double(width) / library.stageWidth, double(height) / library.stageHeight);
  // An output with no width or height would give scale 0, and `toStage` divides by it.
  if (!(s > 0)) s = 1;
  return {s, (width - library.stageWidth * s) / 2.0, (height - library.stageHeight * s) / 2.0};
}

Rect Letterbox::visiblePixels(const Library& library, int width, int height) const {
  Rect a = stageToPixels().mapRect(drawnArea(library));
  // Edges round outwards so partly covered pixels count, then clip to the output. At 3000 x 720
  // with a 1280 x 720 stage, the scale is 1 and `ox` 860, so the result starts at 660 and is 1680
  // wide.
  double l = std::max(0.0, std::floor(a.x)), t = std::max(0.0, std::floor(a.y));
  double r = std::min(double(width), std::ceil(a.right())), b = std::min(double(height), std::ceil(a.bottom()));
  return {l, t, std::max(0.0, r - l), std::max(0.0, b - t)};
}

const std::vector<const Symbol*>& ScreenPictures::onFrame(int rootFrame) {
  auto it = cache_.find(rootFrame);
  if (it != cache_.end()) return it->second;
  std::vector<const Symbol*> images;
  std::set<const Symbol*> seen;
  if (lib_.root)
    for (auto& p : lib_.root->children)
      if (p.onFrame(rootFrame)) picturesOf(*p.symbol, images, seen);
  // Map nodes don't move, so a returned reference stays valid while other frames are added.
  return cache_.emplace(rootFrame, std::move(images)).first->second;
}

std::vector<const Symbol*> ScreenPictures::all() const {
  std::vector<const Symbol*> images;
  for (const Symbol* s : lib_.inFileOrder)
    if (s->kind == Symbol::Kind::Image) images.push_back(s);
  return images;
}

}  // namespace st
