// Pointer input: hit testing by drawing order, press / release / click with bubbling to ancestors, and drags.
#include <algorithm>

#include "platform/scene.h"

namespace st {

Scene::Scene(const Library& library, Factory controllers, AlphaTester* alpha)
    : library_(library), factory_(std::move(controllers)), alpha_(alpha) {}

Scene::~Scene() {
  // Controllers may hold handlers that refer to other elements: drop the tree before anything else.
  tickActions_.clear();
  root_.reset();
}

void Scene::finishEvent() {
  if (afterEvent_) afterEvent_();
  if (presenter_) presenter_->settled();
}

DisplayObject* Scene::hitTest(Point p, bool alphaMasks) const {
  if (!root_) return nullptr;
  return hitTestIn(*root_, p, Affine{}, alphaMasks);
}

DisplayObject* Scene::hitTestIn(DisplayObject& obj, Point stage, const Affine& parentWorld, bool alphaMasks) const {
  if (!obj.visible() || !obj.mouseEnabled() || obj.removed()) return nullptr;
  Affine world = parentWorld * obj.localTransform();
  const Symbol& s = obj.symbol();
  auto local = [&]() { return world.invertible() ? world.inverse().apply(stage) : Point{-1e9, -1e9}; };
  switch (s.kind) {
    case Symbol::Kind::Text:
      return nullptr;
    case Symbol::Kind::Image: {
      Point l = local();
      switch (s.hit) {
        case HitMode::None: return nullptr;
        case HitMode::Bounds: return s.rect.contains(l) ? &obj : nullptr;
        case HitMode::Shapes:
          return std::any_of(s.shapes.begin(), s.shapes.end(), [&](auto& h) { return h.contains(l); }) ? &obj : nullptr;
        case HitMode::Alpha:
          if (!s.rect.contains(l)) return nullptr;
          return !alphaMasks || !alpha_ || alpha_->covers(s, l) ? &obj : nullptr;
      }
      return nullptr;
    }
    case Symbol::Kind::Button: {
      if (s.hit == HitMode::Shapes) {
        Point l = local();
        return std::any_of(s.shapes.begin(), s.shapes.end(), [&](auto& h) { return h.contains(l); }) ? &obj : nullptr;
      }
      auto& clip = static_cast<Clip&>(obj);
      // The up look decides, whichever look is showing, so a held button does not flicker in and out.
      if (!clip.children().empty()) {
        DisplayObject& up = *clip.children().front();
        bool wasVisible = up.visible();
        up.setVisibleRaw(true);
        DisplayObject* hit = hitTestIn(up, stage, world, alphaMasks);
        up.setVisibleRaw(wasVisible);
        if (hit) return &obj;
      }
      return nullptr;
    }
    case Symbol::Kind::Clip: {
      auto& clip = static_cast<Clip&>(obj);
      auto& kids = clip.children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* hit = hitTestIn(**it, stage, world, alphaMasks)) return hit;
      return nullptr;
    }
  }
  return nullptr;
}

void Scene::dispatchChain(PointerEvent e, DisplayObject& target) {
  std::vector<std::shared_ptr<DisplayObject>> chain;
  for (DisplayObject* o = &target; o; o = o->parent()) chain.push_back(o->shared_from_this());
  for (auto& o : chain) {
    if (o->removed()) continue;
    if (o->hasHandlers(e)) o->dispatch(e, target);
  }
}

namespace {
// The control a press on `target` works: the nearest element, itself or an ancestor, that takes presses or clicks.
DisplayObject* controlOf(DisplayObject* target) {
  for (DisplayObject* o = target; o; o = o->parent())
    if (o->hasHandlers(PointerEvent::Press) || o->hasHandlers(PointerEvent::Click)) return o;
  return nullptr;
}
bool within(const DisplayObject* o, const DisplayObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}
}  // namespace

bool Scene::takesPressLook(const DisplayObject& control) const {
  // A hotspot as big as a good part of the room is scenery to the player, not a button: shrinking it would
  // uncover the room's edges. What is being dragged shows itself by following the finger.
  Rect b = control.stageBounds();
  if (b.empty() || b.w * b.h > 0.25 * library_.stageWidth * library_.stageHeight) return false;
  auto d = drag_.lock();
  return !(d && (within(d.get(), &control) || within(&control, d.get())));
}

void Scene::pointerDown(Point p) {
  pointer_ = p;
  DisplayObject* target = hitTest(p);
  pressTarget_.reset();
  if (auto old = pressLooked_.lock()) old->setPressLook(false);
  pressLooked_.reset();
  if (presenter_) presenter_->pressing(p, controlOf(target));
  if (target) {
    pressTarget_ = target->shared_from_this();
    if (target->kind() == Symbol::Kind::Button) {
      target->setPressed(true);
      pressedButton_ = target->shared_from_this();
    }
    std::shared_ptr<DisplayObject> control;
    if (DisplayObject* c = controlOf(target)) control = c->shared_from_this();
    dispatchChain(PointerEvent::Press, *target);
    // After the press handlers, which may have started a drag or taken the control off the stage.
    if (control && !control->removed() && takesPressLook(*control)) {
      control->setPressLook(true);
      pressLooked_ = control;
    }
  }
  finishEvent();
}

void Scene::pointerMove(Point p) {
  pointer_ = p;
  if (auto d = drag_.lock(); d && !d->removed()) {
    Affine parentWorld = d->parent() ? d->parent()->worldTransform() : Affine{};
    Point local = parentWorld.invertible() ? parentWorld.inverse().apply(p) : p;
    d->setPosition(local.x - dragOffset_.x, local.y - dragOffset_.y);
  }
  if (auto b = pressedButton_.lock()) b->setPressed(hitTest(p) == b.get());
  // The pressed look follows the finger: off while it has slid away, on again when it comes back.
  if (auto c = pressLooked_.lock()) c->setPressLook(!c->removed() && within(hitTest(p), c.get()));
}

void Scene::pointerUp(Point p) {
  pointerMove(p);
  if (auto b = pressedButton_.lock()) b->setPressed(false);
  pressedButton_.reset();
  if (auto c = pressLooked_.lock()) c->setPressLook(false);
  pressLooked_.reset();
  DisplayObject* target = hitTest(p);
  auto down = pressTarget_.lock();
  pressTarget_.reset();
  if (target) {
    auto keep = target->shared_from_this();
    dispatchChain(PointerEvent::Release, *target);
    if (down && down.get() == target && !target->removed()) dispatchChain(PointerEvent::Click, *target);
  }
  finishEvent();
}

void Scene::startDrag(DisplayObject& obj) {
  drag_ = obj.shared_from_this();
  Affine parentWorld = obj.parent() ? obj.parent()->worldTransform() : Affine{};
  Point local = parentWorld.invertible() ? parentWorld.inverse().apply(pointer_) : pointer_;
  dragOffset_ = {local.x - obj.x(), local.y - obj.y()};
}

void Scene::stopDrag() { drag_.reset(); }

DisplayObject* Scene::dragged() const {
  auto d = drag_.lock();
  return d && !d->removed() ? d.get() : nullptr;
}

}  // namespace st
