/*
 * Changes display elements, works out where they sit and hands pointer events to their handlers.
 * Setters that alter the picture write a field and call touch() on the scene. World transforms and
 * bounds are built from localTransform; only drawTransform adds the pressed look. Frame jumps by
 * number, label or step all end in showFrame.
 */
#include "platform/display.h"

#include <algorithm>

#include "platform/scene.h"

namespace st {

DisplayObject::DisplayObject(Scene& scene, const Symbol& symbol, Clip* parent, const Placement* placement)
    : scene_(scene), symbol_(&symbol), parent_(parent), placement_(placement) {
  if (placement) {
    name_ = placement->name;
    x_ = placement->x;
    y_ = placement->y;
    rotation_ = placement->rotation;
    scaleX_ = placement->scaleX;
    scaleY_ = placement->scaleY;
    alpha_ = placement->alpha;
    visible_ = placement->visible;
  }
  if (symbol.kind == Symbol::Kind::Text) text_ = symbol.initialText;
}

// One flag covers position, rotation, scale and alpha, so setting one of them, even to its present
// value, ends tween control of the element.
void DisplayObject::setPosition(double x, double y) {
  x_ = x;
  y_ = y;
  movedByCode_ = true;
  scene_.touch();
}
void DisplayObject::setRotation(double degrees) {
  rotation_ = degrees;
  movedByCode_ = true;
  scene_.touch();
}
void DisplayObject::setScale(double sx, double sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  movedByCode_ = true;
  scene_.touch();
}
void DisplayObject::setAlpha(double a) {
  alpha_ = a;
  movedByCode_ = true;
  scene_.touch();
}
void DisplayObject::setVisible(bool v) {
  if (visible_ != v) scene_.touch();
  visible_ = v;
}
void DisplayObject::setText(const std::string& t) {
  if (text_ != t) scene_.touch();
  text_ = t;
}

bool DisplayObject::onStageVisible() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->visible_ || o->removed_) return false;
  return true;
}

Affine DisplayObject::worldTransform() const {
  Affine m = localTransform();
  // Ancestors multiply from the left, so the innermost transform acts first: a child at x 10 in a
  // parent at x 100 with scale 2 has its origin at 120.
  for (const DisplayObject* o = parent_; o; o = o->parent_) m = o->localTransform() * m;
  return m;
}

Rect DisplayObject::localBounds() const {
  if (symbol_->kind == Symbol::Kind::Image || symbol_->kind == Symbol::Kind::Text) return symbol_->rect;
  return {};
}

namespace {
// Each picture's own rectangle through its whole transform, so nested turns do not inflate the box.
void addBounds(const DisplayObject& o, const Affine& parentWorld, Rect& out) {
  Affine world = parentWorld * o.localTransform();
  if (o.kind() == Symbol::Kind::Image || o.kind() == Symbol::Kind::Text) {
    Rect r = world.mapRect(o.symbol().rect);
    if (!r.empty()) out = out.united(r);
    return;
  }
  for (auto& c : static_cast<const Clip&>(o).children())
    if (c->visible()) addBounds(*c, world, out);
}
}  // namespace

Rect DisplayObject::stageBounds() const {
  Rect r;
  // addBounds applies this element's own transform, so it must start from the parent's world.
  // Visibility is tested on descendants only: a hidden element still reports its bounds.
  addBounds(*this, parent_ ? parent_->worldTransform() : Affine{}, r);
  return r;
}

// The first handler under an id wins; to replace it, call off() first.
void DisplayObject::on(PointerEvent e, const std::string& id, Handler h) {
  auto& list = handlers_[static_cast<int>(e)];
  for (auto& entry : list)
    if (entry.id == id) return;
  list.push_back({id, std::move(h)});
}

void DisplayObject::off(PointerEvent e, const std::string& id) {
  auto& list = handlers_[static_cast<int>(e)];
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& en) { return en.id == id; }), list.end());
}

void DisplayObject::dispatch(PointerEvent e, DisplayObject& target) {
  // A handler may detach others or remove this element: work on a copy and stop once removed.
  auto list = handlers_[static_cast<int>(e)];
  // A handler detached during this pass still runs, and one attached waits for the next event. The
  // caller must keep this element alive, as removed_ is read after handlers have run.
  for (auto& entry : list) {
    if (removed_) return;
    entry.fn(target);
  }
}

void DisplayObject::setPressed(bool p) {
  if (pressed_ == p) return;
  pressed_ = p;
  if (auto* self = dynamic_cast<Clip*>(this)) {
    auto& kids = self->children();
    // Child 0 is the look at rest and child 1 the held one; a button without exactly two children
    // keeps its looks unchanged.
    if (symbol_->kind == Symbol::Kind::Button && kids.size() == 2) {
      kids[0]->visible_ = !p;
      kids[1]->visible_ = p;
    }
  }
  scene_.touch();
}

void DisplayObject::setPressLook(bool on) {
  if (pressLook_ == on) return;
  pressLook_ = on;
  // The pivot is taken once, as the press begins, so the control does not shift if its contents
  // change while held.
  if (on) pressPivot_ = localBounds().centre();
  scene_.touch();
}

Affine DisplayObject::drawTransform() const {
  Affine m = localTransform();
  if (!pressLook_) return m;
  const double k = kPressedScale;
  const Point c = pressPivot_;
  // Scales about c: with k 0.94 and c.x 50 the offset is 3, so 50 stays at 50 while 0 goes to 3
  // and 100 to 97.
  return m * Affine{k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
}

std::string DisplayObject::path() const {
  std::vector<std::string> parts;
  for (const DisplayObject* o = this; o && o->parent_; o = o->parent_)
    parts.push_back(o->name_.empty() ? "(" + o->symbol_->id + ")" : o->name_);
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : ".") + *it;
  return out.empty() ? "root" : out;
}

Clip::~Clip() = default;

DisplayObject* Clip::child(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Clip* Clip::childClip(const std::string& name) const { return dynamic_cast<Clip*>(child(name)); }

void Clip::moveChildToTop(DisplayObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  // This copy keeps the child alive between erase and push_back; the end of the list is drawn
  // last, on top.
  auto keep = *it;
  children_.erase(it);
  children_.push_back(keep);
  scene_.touch();
}

// Boxes are boxed again at each level, so nested rotations can make this larger than the picture,
// unlike stageBounds.
Rect Clip::localBounds() const {
  Rect r;
  for (auto& c : children_) {
    if (!c->visible_) continue;
    Rect cb = c->localBounds();
    if (cb.empty()) continue;
    r = r.united(c->localTransform().mapRect(cb));
  }
  return r;
}

void Clip::gotoAndStop(int frame) { showFrame(frame, false); }
void Clip::gotoAndPlay(int frame) { showFrame(frame, true); }
// An unknown label changes nothing, not even whether the clip is playing.
void Clip::gotoAndStop(const std::string& label) {
  if (auto f = symbol_->frameOfLabel(label)) showFrame(*f, false);
}
void Clip::gotoAndPlay(const std::string& label) {
  if (auto f = symbol_->frameOfLabel(label)) showFrame(*f, true);
}
void Clip::nextFrame() {
  if (frame_ < totalFrames()) showFrame(frame_ + 1, false);
  else playing_ = false;
}
void Clip::prevFrame() {
  if (frame_ > 1) showFrame(frame_ - 1, false);
  else playing_ = false;
}

}  // namespace st
