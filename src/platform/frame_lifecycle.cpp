// The order in which the timeline builds, removes and runs clips. Everything that depends on that order lives
// in this file; the tests in tests/unit/frame_lifecycle_test.cpp pin each rule.
//
// SHOWING A FRAME (Clip::showFrame, reached by gotoAndStop/gotoAndPlay, nextFrame/prevFrame and by playing):
//   1. The clip's frame becomes the new one. Children whose placement span does not hold the new frame leave
//      (they are marked removed and dropped from the list); children whose span holds both the old and the new
//      frame stay the same objects, with their state, frame and handlers; children placed on the new frame that
//      are not there yet are built at their frame 1, with their own frame-1 children, recursively. No action
//      runs while building.
//   2. The frame's own action runs: the content's stop for that frame, then the controller's frameAction.
//   3. The first-frame actions of the children that came on screen run, depth first in drawing order (a
//      newcomer's action, then its own newcomers', then the next sibling's). Children that an earlier action
//      removed are skipped.
//   All of this happens before the call that showed the frame returns. When an action shows another frame of
//   its own clip, that nested showing runs its steps 1-3 at once; the outer pass then goes on with the
//   newcomers that are still on screen and have not started yet. A goto on a clip whose first-frame action has
//   not run yet takes the place of that action (the clip starts on the frame it was sent to).
//   Showing the frame a clip is already on changes nothing but its playing flag (unless the clip has not started
//   yet: then that frame is its first arrival, with its action and its newcomers').
//
// THE TICK (Scene::tick, 32 per second):
//   1. The clips on stage are listed in drawing order, parents before their children (pre-order). Clips
//      created during the tick are not in the list, so nothing is advanced twice in one tick.
//   2. Each listed clip that is still on stage, playing, and has more than one frame advances one frame
//      (wrapping from its last frame to frame 1) by the steps above. Invisible clips advance too.
//   3. The attached per-tick actions run, in the order they were attached (a snapshot: an action detached by an
//      earlier one in the same tick does not run).
//   4. The record is committed (the scene's after-event hook).
//
// REMOVAL: an element taken off the stage is marked removed and released by its parent. Whoever is running an
// action or walking a snapshot holds a shared_ptr, so nothing dangles; a removed clip runs no further action and
// receives no further event. Controllers belong to their clip and die with it, so only elements that live for
// the whole run (the root) attach per-tick actions.
#include <algorithm>

#include "platform/display.h"
#include "platform/scene.h"

namespace st {

namespace {
void markRemoved(DisplayObject& obj);
void markChildrenRemoved(Clip& c) {
  for (auto& ch : c.children()) markRemoved(*ch);
}
}  // namespace

// Clip construction builds frame 1 (step 1 only).
Clip::Clip(Scene& scene, const Symbol& symbol, Clip* parent, const Placement* placement)
    : DisplayObject(scene, symbol, parent, placement) {
  playing_ = symbol.kind == Symbol::Kind::Clip && symbol.frames > 1;
  if (symbol.kind == Symbol::Kind::Button) {
    // A button's looks are its two children: up, and down shown while held.
    auto up = symbol.up->kind == Symbol::Kind::Image || symbol.up->kind == Symbol::Kind::Text
                  ? std::make_shared<DisplayObject>(scene, *symbol.up, this, nullptr)
                  : std::static_pointer_cast<DisplayObject>(std::make_shared<Clip>(scene, *symbol.up, this, nullptr));
    children_.push_back(up);
    if (symbol.down) {
      auto down = symbol.down->kind == Symbol::Kind::Image || symbol.down->kind == Symbol::Kind::Text
                      ? std::make_shared<DisplayObject>(scene, *symbol.down, this, nullptr)
                      : std::static_pointer_cast<DisplayObject>(std::make_shared<Clip>(scene, *symbol.down, this, nullptr));
      down->visible_ = false;
      children_.push_back(down);
    }
  } else {
    rebuildChildren();
  }
  controller_ = scene.makeController(*this);
}

std::shared_ptr<DisplayObject> Clip::create(const Placement& p) {
  const Symbol& s = *p.symbol;
  if (s.kind == Symbol::Kind::Clip || s.kind == Symbol::Kind::Button) return std::make_shared<Clip>(scene_, s, this, &p);
  return std::make_shared<DisplayObject>(scene_, s, this, &p);
}

void Clip::rebuildChildren() {
  const auto& places = symbol_->children;
  auto indexOf = [&](const DisplayObject& d) -> long {
    return d.placement_ ? static_cast<long>(d.placement_ - places.data()) : -1;
  };
  // Leavers.
  for (auto& c : children_) {
    if (c->placement_ && !c->placement_->onFrame(frame_)) markRemoved(*c);
  }
  children_.erase(std::remove_if(children_.begin(), children_.end(), [](auto& c) { return c->removed_; }),
                  children_.end());
  // Newcomers, in drawing order.
  for (size_t i = 0; i < places.size(); ++i) {
    const Placement& p = places[i];
    if (!p.onFrame(frame_)) continue;
    bool present = std::any_of(children_.begin(), children_.end(), [&](auto& c) { return c->placement_ == &p; });
    if (present) continue;
    auto obj = create(p);
    auto pos = std::find_if(children_.begin(), children_.end(),
                            [&](auto& c) { return indexOf(*c) > static_cast<long>(i); });
    children_.insert(pos, obj);
  }
  applyTweens();
}

void Clip::applyTweens() {
  for (auto& c : children_) {
    const Placement* p = c->placement_;
    if (!p || !p->tween || c->movedByCode_) continue;
    double t = p->to > p->from ? double(frame_ - p->from) / double(p->to - p->from) : 0.0;
    auto lerp = [t](const std::pair<double, double>& v) { return v.first + (v.second - v.first) * t; };
    const Tween& tw = *p->tween;
    if (tw.x) c->x_ = lerp(*tw.x);
    if (tw.y) c->y_ = lerp(*tw.y);
    if (tw.rotation) c->rotation_ = lerp(*tw.rotation);
    if (tw.scaleX) c->scaleX_ = lerp(*tw.scaleX);
    if (tw.scaleY) c->scaleY_ = lerp(*tw.scaleY);
    if (tw.alpha) c->alpha_ = lerp(*tw.alpha);
  }
}

void Clip::showFrame(int frame, bool play) {
  if (removed_) return;
  frame = std::clamp(frame, 1, totalFrames());
  bool wasStarted = started_;
  started_ = true;
  playing_ = play && totalFrames() > 1;
  if (frame == frame_ && wasStarted) return;
  auto keepAlive = shared_from_this();
  if (frame != frame_) {
    frame_ = frame;
    rebuildChildren();  // step 1
    scene_.touch();
  }
  if (symbol_->kind == Symbol::Kind::Clip && symbol_->stops[static_cast<size_t>(frame)]) playing_ = false;  // step 2
  if (controller_) controller_->frameAction(frame);
  if (removed_) return;
  scene_.startNewcomers(*this);  // step 3
}

void Scene::runFirstFrame(Clip& clip) {
  if (clip.started_ || clip.removed_) return;
  auto keepAlive = clip.shared_from_this();
  clip.started_ = true;
  if (clip.symbol_->kind == Symbol::Kind::Clip && clip.symbol_->stops[static_cast<size_t>(clip.frame_)])
    clip.playing_ = false;
  if (clip.controller_) clip.controller_->frameAction(clip.frame_);
  if (clip.removed_) return;
  startNewcomers(clip);
}

void Scene::startNewcomers(Clip& parent) {
  // Most frames bring no newcomer: then there is nothing to walk, and no snapshot to copy on every tick.
  bool any = std::any_of(parent.children_.begin(), parent.children_.end(), [](const auto& c) {
    auto* clip = dynamic_cast<Clip*>(c.get());
    return clip && !clip->started_ && !clip->removed_;
  });
  if (!any) return;
  auto snapshot = parent.children_;
  for (auto& c : snapshot) {
    if (c->removed_) continue;
    if (auto* clip = dynamic_cast<Clip*>(c.get())) runFirstFrame(*clip);
  }
}

void Scene::boot() {
  root_ = std::make_shared<Clip>(*this, *library_.root, nullptr, nullptr);
  runFirstFrame(*root_);
  finishEvent();
}

namespace {
void collectClips(const std::shared_ptr<DisplayObject>& obj, std::vector<std::shared_ptr<Clip>>& out) {
  auto clip = std::dynamic_pointer_cast<Clip>(obj);
  if (!clip) return;
  out.push_back(clip);
  for (auto& c : clip->children()) collectClips(c, out);
}
void markRemoved(DisplayObject& obj) {
  obj.removedFlag() = true;
  if (auto* c = dynamic_cast<Clip*>(&obj)) markChildrenRemoved(*c);
}
}  // namespace

void Scene::tick() {
  ++ticks_;
  // Step 1 into a list kept for its room: a tick allocates nothing when the stage keeps its clips.
  tickOrder_.clear();
  collectClips(root_, tickOrder_);
  for (auto& c : tickOrder_) {
    if (c->removed_ || !c->playing_ || !c->started_ || c->totalFrames() < 2) continue;
    int next = c->frame_ == c->totalFrames() ? 1 : c->frame_ + 1;
    c->showFrame(next, true);
  }
  // Step 3 over the actions attached when it began (the snapshot): one detached meanwhile is only marked, and
  // runs if its id has been attached again, as a copy of the list would have it.
  runningActions_ = true;
  const size_t count = tickActions_.size();
  for (size_t i = 0; i < count; ++i) {
    if (tickAttached(tickActions_[i].id)) tickActions_[i].fn();
  }
  runningActions_ = false;
  tickActions_.erase(std::remove_if(tickActions_.begin(), tickActions_.end(), [](auto& a) { return a.detached; }),
                     tickActions_.end());
  finishEvent();
  tickOrder_.clear();  // clips removed in this tick are released here, as they were when the list was local
}

void Scene::attachTick(const std::string& id, std::function<void()> fn) {
  if (tickAttached(id)) return;
  tickActions_.push_back({id, std::move(fn)});
}
void Scene::detachTick(const std::string& id) {
  if (runningActions_) {
    for (auto& a : tickActions_)
      if (a.id == id) a.detached = true;
    return;
  }
  tickActions_.erase(std::remove_if(tickActions_.begin(), tickActions_.end(), [&](auto& a) { return a.id == id; }),
                     tickActions_.end());
}
std::vector<std::string> Scene::tickActionIds() const {
  std::vector<std::string> ids;
  for (auto& a : tickActions_)
    if (!a.detached) ids.push_back(a.id);
  return ids;
}

bool Scene::tickAttached(const std::string& id) const {
  return std::any_of(tickActions_.begin(), tickActions_.end(), [&](auto& a) { return !a.detached && a.id == id; });
}

}  // namespace st
