// Locks whose buttons each step through a set of symbols; the lever tries the combination. The chest-1 and shed
// locks share the keys abtn1..abtn4, so a shed button can be left on the chest's fifth symbol: it then stays
// there (its art shows that look on frame 5) until the chest lock moves it.
#include <algorithm>
#include <array>
#include <string>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

enum class Opens { InPlace, Chest1, ShedDoor };

struct LockDef {
  const char* artClass;
  const char* buttonPrefix;  // the buttons and their keys: prefix + 1 .. prefix + count
  int count;
  int symbols;               // settings run 1 .. symbols
  std::array<int, 6> combination;
  const char* solvedKey;
  Opens opens;
};

// The combinations agree with the clue art: the tags in the shed, the slate in lock 1's box, the diver's slate.
const LockDef kLocks[] = {
    {"cupboareDoorscopy2_101", keys::kAbtn.prefix, 6, 5, {2, 4, 1, 3, 5, 1}, keys::kChest1, Opens::Chest1},
    {"cupboareDoorscopy_143", keys::kAbtn.prefix, 4, 4, {3, 1, 4, 2}, keys::kShedLock, Opens::ShedDoor},
    {"littleBox2copy_118", keys::kBtnFlip.prefix, 4, 4, {4, 2, 1, 3}, keys::kLockbox1, Opens::InPlace},
};

class CycleButtonLock : public GameController {
 public:
  CycleButtonLock(Clip& clip, Game& game, const LockDef& def) : GameController(clip, game), def_(def) {}

  void frameAction(int frame) override {
    if (frame == 1) restore();
  }

 private:
  std::string key(int k) const { return def_.buttonPrefix + std::to_string(k); }

  // The most symbols of the locks that share button k's key: a setting above it, or not whole (only a damaged record
  // holds one), no press can change, and it reads as unset. A shed button left at 5 by the chest-1 lock stays 5.
  int widest(int k) const;

  void restore() {
    SaveRecord& s = record();
    if (s.is(def_.solvedKey, 1.0)) clip_.gotoAndStop(2);
    else clip_.stop();
    // Buttons are looked up on the frame chosen above.
    for (int k = 1; k <= def_.count; ++k) {
      if (!s.whole(key(k), 1, widest(k))) s.write(key(k), 1.0);
      showButton(k);
      if (DisplayObject* b = named(key(k)))
        b->on(PointerEvent::Press, key(k) + "Press", [this, k](DisplayObject&) { buttonPress(k); });
    }
    if (DisplayObject* lever = named("lever"))
      lever->on(PointerEvent::Press, "lever1Press", [this](DisplayObject&) { lever1Press(); });
  }

  void showButton(int k) {
    Clip* b = namedClip(key(k));
    if (!b) return;
    auto v = record().number(key(k));
    // Clamped before the conversion: a damaged record may hold any number.
    if (v) b->gotoAndStop(static_cast<int>(std::clamp(*v, 1.0, static_cast<double>(b->totalFrames()))));
    else b->stop();
  }

  void buttonPress(int k) {
    SaveRecord& s = record();
    if (auto v = s.number(key(k))) {
      if (*v == def_.symbols) s.write(key(k), 1.0);
      else if (*v < def_.symbols) s.write(key(k), *v + 1);
    }
    showButton(k);
  }

  void lever1Press() {
    SaveRecord& s = record();
    for (int k = 1; k <= def_.count; ++k) {
      if (!s.is(key(k), static_cast<double>(def_.combination[k - 1]))) {
        game_.setInfo("That wasn't right.");
        if (game_.cues) game_.cues->wrongCode(clip_);
        return;
      }
    }
    s.write(def_.solvedKey, 1.0);
    game_.setInfo("That worked!!");
    if (game_.cues) game_.cues->codeAccepted(clip_);
    Clip& root = game_.root();
    switch (def_.opens) {
      case Opens::InPlace: clip_.nextFrame(); return;
      case Opens::Chest1:
        if (Clip* chest = root.childClip("chest1")) chest->gotoAndStop(2);
        break;
      case Opens::ShedDoor:
        if (Clip* shed = root.childClip("shed"))
          if (Clip* door = shed->childClip("door")) door->gotoAndStop(2);
        break;
    }
    if (Clip* zooms = root.childClip("zooms")) zooms->gotoAndStop(1);
  }

  const LockDef& def_;
};

int CycleButtonLock::widest(int k) const {
  int most = def_.symbols;
  for (const LockDef& other : kLocks)
    if (std::string(other.buttonPrefix) == def_.buttonPrefix && k <= other.count) most = std::max(most, other.symbols);
  return most;
}

const bool registered = bindEachRow<CycleButtonLock>(kLocks);

}  // namespace
}  // namespace st
