// The bones of the courtyard: dragged freely with the pointer; each remembers where it was dropped. A bone let go
// past the stage's edge (in a black bar, or outside the window) is put back wholly on the stage, on the drop and
// when it is shown again, so it can always be seen and picked up. Whether all lie on the slab is the GameRoot's
// per-tick test (bone_test.cpp).
#include <cctype>
#include <optional>
#include <string>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

// "bone3" gives 3; a name outside that pattern gives none, and such a bone is not saved.
std::optional<std::string> boneNumber(const std::string& name) {
  const std::string prefix = "bone";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::string n = name.substr(prefix.size());
  for (char c : n)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return n;
}

class DraggableBone : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.on(PointerEvent::Press, "bonePress", [this](DisplayObject&) { press(); });
    clip_.on(PointerEvent::Release, "boneRelease", [this](DisplayObject&) { release(); });
    auto n = boneNumber(clip_.name());
    if (!n) return;
    SaveRecord& s = record();
    if (!s.has(keys::kBoneX.prefix + *n)) {
      save();
    } else {
      clip_.setPosition(s.number(keys::kBoneX.prefix + *n).value_or(clip_.x()), s.number(keys::kBoneY.prefix + *n).value_or(clip_.y()));
      // A record written before drops were kept on the stage may hold a bone out of sight.
      if (keepOnStage()) save();
    }
  }

 private:
  void press() {
    game_.scene.startDrag(clip_);
    if (Clip* bones = clip_.parent()) bones->moveChildToTop(clip_);
  }

  void release() {
    game_.scene.stopDrag();
    keepOnStage();
    save();
  }

  // Moves the bone the least distance that brings its drawn bounds inside the stage; true when it moved.
  bool keepOnStage() {
    const Library& lib = game_.scene.library();
    Rect b = clip_.stageBounds();
    if (b.empty()) return false;
    auto shift = [](double lo, double hi, double limit) {
      if (hi - lo > limit || lo < 0) return -lo;  // wider than the stage: its left or top edge on the stage's
      return hi > limit ? limit - hi : 0.0;
    };
    double dx = shift(b.x, b.right(), lib.stageWidth), dy = shift(b.y, b.bottom(), lib.stageHeight);
    if (dx == 0 && dy == 0) return false;
    // The shift is in stage units; the position is in the space of the bone's container.
    Affine parent = clip_.parent() ? clip_.parent()->worldTransform() : Affine{};
    if (!parent.invertible()) return false;
    Point here = parent.apply({clip_.x(), clip_.y()});
    Point moved = parent.inverse().apply({here.x + dx, here.y + dy});
    clip_.setPosition(moved.x, moved.y);
    return true;
  }

  void save() {
    auto n = boneNumber(clip_.name());
    if (!n) return;
    SaveRecord& s = record();
    s.write(keys::kBoneX.prefix + *n, clip_.x());
    s.write(keys::kBoneY.prefix + *n, clip_.y());
  }
};

const ControllerBinding binding({"boneDrag_280"}, [](Clip& c, Game& g) { return std::make_unique<DraggableBone>(c, g); });

}  // namespace
}  // namespace st
