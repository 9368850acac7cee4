// Three disks turned a sixteenth of a turn per press; the lever opens chest 2 when all stand at 0 degrees. The
// lock has no open look: it always shows the stored angles, so what the player sees is what the lever tests.
#include <cmath>
#include <optional>
#include <string>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

constexpr int kDisks = 3;
constexpr double kStep = 22.5;
// Where the disks stand in a new game; the animals on them stand upright only at 0.
constexpr double kStartAngle[kDisks + 1] = {0, 67.5, 202.5, 45};

class RotatingDiskLock : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    if (frame == 1) restore();
  }

 private:
  static std::string key(int k) { return keys::kDiskPo(k); }
  static std::string disk(int k) { return "diskmc" + std::to_string(k); }

  void restore() {
    clip_.stop();
    SaveRecord& s = record();
    for (int k = 1; k <= kDisks; ++k) {
      if (!onStep(s.number(key(k)))) s.write(key(k), kStartAngle[k]);
      showDisk(k);
      if (DisplayObject* d = named(disk(k)))
        d->on(PointerEvent::Press, "disk" + std::to_string(k) + "Press", [this, k](DisplayObject&) { turn(k); });
    }
    if (DisplayObject* lever = named("lever"))
      lever->on(PointerEvent::Press, "lever1Press", [this](DisplayObject&) { lever1Press(); });
  }

  // An angle the disk's steps never reach 0 from (only a damaged record holds one) reads as unset.
  static bool onStep(std::optional<double> angle) {
    return angle && *angle >= 0 && *angle < 360 && std::fmod(*angle, kStep) == 0;
  }

  void showDisk(int k) {
    DisplayObject* d = named(disk(k));
    auto angle = record().number(key(k));
    if (d && angle) d->setRotation(*angle);
  }

  void turn(int k) {
    SaveRecord& s = record();
    if (auto angle = s.number(key(k))) {
      double next = *angle + kStep;
      s.write(key(k), next >= 360 ? next - 360 : next);  // a full turn is stored as 0, never as 360
    }
    showDisk(k);
  }

  void lever1Press() {
    SaveRecord& s = record();
    for (int k = 1; k <= kDisks; ++k) {
      if (!s.is(key(k), 0.0)) {
        game_.setInfo("That wasn't right.");
        if (game_.cues) game_.cues->wrongCode(clip_);
        return;
      }
    }
    s.write(keys::kChest2, 1.0);
    game_.setInfo("That worked!!");
    if (game_.cues) game_.cues->codeAccepted(clip_);
    Clip& root = game_.root();
    if (Clip* chest = root.childClip("chest2")) chest->gotoAndStop(2);
    if (Clip* zooms = root.childClip("zooms")) zooms->gotoAndStop(1);
  }
};

const ControllerBinding binding({"cupboareDoorscopy3_111"},
                                [](Clip& c, Game& g) { return std::make_unique<RotatingDiskLock>(c, g); });

}  // namespace
}  // namespace st
