// The bones of the courtyard: dragged with the pointer and dropped anywhere; each remembers where it was dropped.
// Whether all lie on the slab is the GameRoot's per-tick test (bone_test.cpp).
#include <cctype>
#include <optional>
#include <string>

#include "game/registry.h"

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
    if (!s.has("boneX" + *n)) {
      save();
    } else {
      clip_.setPosition(s.number("boneX" + *n).value_or(clip_.x()), s.number("boneY" + *n).value_or(clip_.y()));
    }
  }

 private:
  void press() {
    game_.scene.startDrag(clip_);
    if (Clip* bones = clip_.parent()) bones->moveChildToTop(clip_);
  }

  void release() {
    game_.scene.stopDrag();
    save();
  }

  void save() {
    auto n = boneNumber(clip_.name());
    if (!n) return;
    SaveRecord& s = record();
    s.write("boneX" + *n, clip_.x());
    s.write("boneY" + *n, clip_.y());
  }
};

const ControllerBinding binding({"boneDrag_280"}, [](Clip& c, Game& g) { return std::make_unique<DraggableBone>(c, g); });

}  // namespace
}  // namespace st
