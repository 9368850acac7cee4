#include "presentation/presentation.h"

#include <algorithm>
#include <cmath>

#include "presentation/air_alarm.h"
#include "presentation/end_motes.h"
#include "presentation/timing.h"

namespace st {

namespace {
// Every room opens with its own fade in from black; while the last frame crossfades into it, that fade would only
// darken the blend.
constexpr const char* kRoomFadeIn = "commonFadeInBlack";
constexpr size_t kMostRipples = 4;
constexpr double kLiftHeight = 60;  // a fingertip's breadth, so the bone shows above the finger

Rect around(Point c, double w, double h) { return {c.x - w / 2, c.y - h / 2, w, h}; }
Point between(Point a, Point b, double t) { return {fx::lerp(a.x, b.x, t), fx::lerp(a.y, b.y, t)}; }
// The uniform scale s about `box`'s centre that then moves its centre to c.
Affine scaledTo(const Rect& box, double s, Point c) {
  Point o = box.centre();
  return {s, 0, 0, s, c.x - s * o.x, c.y - s * o.y};
}
}  // namespace

Presentation::Presentation(Scene& scene, Haptics& haptics) : scene_(scene), haptics_(haptics) {}
Presentation::~Presentation() = default;

const Clip* Presentation::zooms() const { return scene_.root().childClip("zooms"); }
const Clip* Presentation::airMeter() const { return scene_.root().childClip("air_mc"); }

void Presentation::pressing(Point p, const DisplayObject* control) {
  const Library& lib = scene_.library();
  if (control) {
    lastPress_ = Press{now(), control->stageBounds()};
  } else if (p.x >= 0 && p.y >= 0 && p.x < lib.stageWidth && p.y < lib.stageHeight) {
    if (ripples_.size() >= kMostRipples) ripples_.erase(ripples_.begin());
    ripples_.push_back({now(), p});
  }
}

void Presentation::pickedUp(const DisplayObject& item, int place) {
  flight_ = Flight{now(), item.stageBounds(), place};
  haptics_.vibrate({18});
}

void Presentation::wrongCode(const DisplayObject& lock) {
  shake_ = Shake{now(), lock.shared_from_this()};
  haptics_.vibrate({40, 70, 40});
}

void Presentation::codeAccepted(const DisplayObject&) { haptics_.vibrate({120}); }

void Presentation::settled() {
  const long long t = now();
  const int root = scene_.root().currentFrame();
  const Clip* z = zooms();
  const int view = z ? z->currentFrame() : 1;
  if (root != rootFrame_) {
    // Another screen: the last frame seen fades out over it. What moved on the old screen has gone with it.
    if (rootFrame_ != 0 && kept_ && !kept_->empty())
      crossfade_ = Crossfade{t, keptBlackout_ ? fx::kOutOfAirFadeInTicks : fx::kCrossfadeTicks, std::move(kept_),
                             keptBlackout_};
    view_.reset();
    flight_.reset();
    shake_.reset();
    lift_.reset();
    ripples_.clear();
  } else if (view != viewFrame_) {
    if (viewFrame_ == 1) {
      // Opened by the control pressed just before (a click comes some ticks after its press).
      viewControl_ = lastPress_ && t - lastPress_->tick <= 32 ? lastPress_->control : Rect{};
      view_ = View{t, viewControl_, true, nullptr};
    } else if (view == 1 && kept_) {
      view_ = View{t, viewControl_, false, std::move(kept_)};
    } else {
      view_.reset();  // from one view straight to another: no growing
    }
  }
  rootFrame_ = root;
  viewFrame_ = view;

  if (const DisplayObject* d = scene_.dragged()) {
    if (!lift_ || lift_->dropping || lift_->bone.lock().get() != d) lift_ = Lift{t, d->shared_from_this(), false};
  } else if (lift_ && !lift_->dropping) {
    lift_->dropping = true;
    lift_->start = t;
  }

  // Effects that have run their course go.
  if (crossfade_ && t - crossfade_->start >= crossfade_->ticks) crossfade_.reset();
  if (view_ && t - view_->start >= fx::kViewTicks) view_.reset();
  if (flight_ && t - flight_->start >= fx::kFlightTicks + fx::kPulseTicks) flight_.reset();
  if (shake_ && (t - shake_->start >= fx::kShakeTicks || shake_->lock.expired())) shake_.reset();
  if (lift_ && (lift_->bone.expired() || (lift_->dropping && t - lift_->start >= fx::kLiftTicks))) lift_.reset();
  ripples_.erase(std::remove_if(ripples_.begin(), ripples_.end(),
                                [&](const Ripple& r) { return t - r.start >= fx::kRippleTicks; }),
                 ripples_.end());

  // An effect changes the picture each tick without the scene changing: the backends are told to draw.
  if (moving()) scene_.touch();
  keepFrame();
}

bool Presentation::moving() const {
  return crossfade_ || view_ || flight_ || shake_ || lift_ || !ripples_.empty() ||
         scene_.root().currentLabel() == "end" || fx::airTicksLeft(airMeter()) >= 0;
}

void Presentation::keepFrame() {
  if (scene_.revision() == keptRevision_ && kept_) return;
  keptRevision_ = scene_.revision();
  const Clip* z = zooms();
  bool viewOpen = z && z->currentFrame() > 1;
  buildDisplayList(scene_, keptList_);
  if (!kept_) kept_ = std::make_unique<KeptFrame>();
  kept_->assign(keptList_, [&](const DrawItem& it) { return viewOpen && drawnFor(it, *z); });
  keptBlackout_ = fx::blackingOut(airMeter());
}

void Presentation::decorate(DisplayList& list) const {
  const long long t = now();
  const Library& lib = scene_.library();
  bool fading = crossfade_ && t - crossfade_->start < crossfade_->ticks;
  if (fading)
    list.items.erase(std::remove_if(list.items.begin(), list.items.end(),
                                    [](const DrawItem& it) { return !it.isShape() && it.symbol->id == kRoomFadeIn; }),
                     list.items.end());
  addView(list);
  addShake(list);
  addLift(list);
  addFlight(list);
  if (scene_.root().currentLabel() == "end")
    fx::addEndMotes(list, t, {0, 0, double(lib.stageWidth), double(lib.stageHeight)});
  if (const Clip* meter = airMeter()) fx::addAirAlarm(list, *meter, t, drawnArea(lib));
  if (fading) addCrossfade(list);
  addRipples(list);
}

void Presentation::addCrossfade(DisplayList& list) const {
  long long age = now() - crossfade_->start;
  // Nearly all of the old frame at first, none of it once the crossfade has run.
  double left = 1.0 - double(age + 1) / double(crossfade_->ticks + 1);
  // Out of air the screen had gone black: the courtyard comes out of that black, not out of the room left (whose
  // last kept frame may predate the last of the blackout).
  if (crossfade_->fromBlack) {
    list.items.push_back(DrawItem::of(Shape{Shape::Kind::Fill, drawnArea(scene_.library()), 0x000000, 0}, left));
    return;
  }
  addKept(list, *crossfade_->from, [](size_t) { return true; }, Affine{}, left);
}

void Presentation::addView(DisplayList& list) const {
  if (!view_) return;
  long long age = now() - view_->start;
  if (age >= fx::kViewTicks) return;
  double e = fx::easeOut(fx::progress(age, fx::kViewTicks));
  auto growFrom = [&](const Rect& view) {
    Rect from = view_->control.empty() ? around(view.centre(), view.w * 0.3, view.h * 0.3) : view_->control;
    return std::clamp(std::max(from.w / view.w, from.h / view.h), 0.05, 1.0);
  };
  if (view_->opening) {
    const Clip* z = zooms();
    if (!z) return;
    auto inView = [&](const DrawItem& it) { return drawnFor(it, *z); };
    Rect box = boundsOf(list, inView);
    if (box.empty()) return;
    Point from = view_->control.empty() ? box.centre() : view_->control.centre();
    moveItems(list, inView, scaledTo(box, fx::lerp(growFrom(box), 1.0, e), between(from, box.centre(), e)),
              fx::lerp(0.35, 1.0, e));
  } else if (view_->closed) {
    const KeptFrame& k = *view_->closed;
    Rect box = k.bounds(false);
    if (box.empty()) return;
    Point to = view_->control.empty() ? box.centre() : view_->control.centre();
    addKept(list, k, [&](size_t i) { return k.tagged(i); },
            scaledTo(box, fx::lerp(1.0, growFrom(box), e), between(box.centre(), to, e)), 1.0 - e);
  }
}

void Presentation::addFlight(DisplayList& list) const {
  if (!flight_) return;
  long long age = now() - flight_->start;
  const DisplayObject* slot = scene_.root().child("slot" + std::to_string(flight_->place));
  if (!slot || age >= fx::kFlightTicks + fx::kPulseTicks) return;
  if (age >= fx::kFlightTicks) {
    // Arrived: the place swells once.
    auto inSlot = [&](const DrawItem& it) { return drawnFor(it, *slot); };
    Rect box = boundsOf(list, inSlot);
    double k = std::sin(M_PI * double(age - fx::kFlightTicks + 1) / double(fx::kPulseTicks + 1));
    moveItems(list, inSlot, scaleAbout(box.centre(), 1.0 + 0.22 * k));
    return;
  }
  // The item's picture in its place is what flies: the parts of the place that an empty place does not show.
  auto icon = [&](const DrawItem& it) {
    for (const DisplayObject* o = it.obj; o; o = o->parent())
      if (o->parent() == slot) return o->placement() && !o->placement()->onFrame(1);
    return false;
  };
  Rect box = boundsOf(list, icon);
  if (box.empty()) return;
  double p = fx::progress(age, fx::kFlightTicks), e = p * p * (3 - 2 * p);
  const Rect& from = flight_->from;
  double s0 = from.empty() ? 1.0 : std::clamp(std::min(from.w / box.w, from.h / box.h), 0.3, 3.0);
  Point c = between(from.empty() ? box.centre() : from.centre(), box.centre(), e);
  c.y -= 80 * std::sin(M_PI * e);  // a little arc on the way
  // Drawn above everything on its way (the place may lie beneath an open view): the icon's items moved to the
  // end in their order, through a list kept for it (a stable partition would take a buffer every tick).
  flying_.clear();
  auto keep = std::remove_if(list.items.begin(), list.items.end(), [&](const DrawItem& it) {
    if (!icon(it)) return false;
    flying_.push_back(it);
    return true;
  });
  list.items.erase(keep, list.items.end());
  Affine move = scaledTo(box, fx::lerp(s0, 1.0, e), c);
  for (DrawItem& it : flying_) {
    it.world = move * it.world;
    list.items.push_back(it);
  }
}

void Presentation::addShake(DisplayList& list) const {
  if (!shake_) return;
  auto lock = shake_->lock.lock();
  long long age = now() - shake_->start;
  if (!lock || lock->removed() || age >= fx::kShakeTicks) return;
  double dx = 14 * std::sin(double(age) * 2.2) * (1.0 - double(age) / fx::kShakeTicks);
  moveItems(list, [&](const DrawItem& it) { return drawnFor(it, *lock); }, translation(dx, 0));
}

void Presentation::addLift(DisplayList& list) const {
  if (!lift_) return;
  auto bone = lift_->bone.lock();
  if (!bone || bone->removed()) return;
  long long age = now() - lift_->start;
  double e = fx::easeOut(fx::progress(age, fx::kLiftTicks));
  double up = lift_->dropping ? (age >= fx::kLiftTicks ? 0.0 : 1.0 - e) : e;
  if (up <= 0) return;
  auto ofBone = [&](const DrawItem& it) { return drawnFor(it, *bone); };
  auto first = std::find_if(list.items.begin(), list.items.end(), ofBone);
  if (first == list.items.end()) return;
  size_t at = static_cast<size_t>(first - list.items.begin());
  Rect box = boundsOf(list, ofBone);
  moveItems(list, ofBone, translation(0, -kLiftHeight * up) * scaleAbout(box.centre(), 1.0 + 0.12 * up));
  // Its shadow stays where the bone lies (where it drops), beneath it.
  Shape shadow{Shape::Kind::Glow, around({box.centre().x, box.centre().y + box.h * 0.15}, box.w * 1.15, box.h * 0.6),
               0x000000, 0};
  list.items.insert(list.items.begin() + static_cast<long>(at), DrawItem::of(shadow, 0.65 * up));
}

void Presentation::addRipples(DisplayList& list) const {
  for (const Ripple& r : ripples_) {
    long long age = now() - r.start;
    if (age < 0 || age >= fx::kRippleTicks) continue;
    double p = fx::progress(age, fx::kRippleTicks), e = fx::easeOut(p);
    double radius = 14 + 46 * e;
    Shape ring{Shape::Kind::Ring, around(r.at, 2 * radius, 2 * radius), 0xfff3d6, 1.5 + 5 * (1 - p)};
    list.items.push_back(DrawItem::of(ring, 0.75 * (1 - p)));
  }
}

}  // namespace st
