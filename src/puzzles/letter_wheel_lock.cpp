// Five-letter combination locks. Both share the wheel keys letter1..letter5, so letters left on one lock show on
// the other; each lock has its own word and its own solved key.
#include <string>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

enum class Opens { InPlace, Crate };

struct LockDef {
  const char* artClass;
  const char* word;       // one capital letter per wheel, in wheel order
  const char* solvedKey;
  bool needsClue;         // the lever works only once the book has given up its clue (itm3 = 2)
  Opens opens;
};

// The words agree with the clue art: WAVES on the book in "g" (and the ClueButton), OTTER on the sunken launch.
const LockDef kLocks[] = {
    {"crateLock24_137", "WAVES", keys::kAbox, true, Opens::InPlace},
    {"metalBox12copy2_144", "OTTER", keys::kCrateLock1, false, Opens::Crate},
};

constexpr int kWheels = 5;

std::string wheelKey(int k) { return keys::kLetter(k); }

// A wheel's key holds one capital letter; anything else (a number, a longer text: only a damaged record holds one)
// reads as unset, so that the lock writes its default there and the wheel turns again.
bool holdsLetter(const SaveRecord& s, const std::string& key) {
  auto t = s.text(key);
  return t && t->size() == 1 && (*t)[0] >= 'A' && (*t)[0] <= 'Z';
}

class LetterWheelLock : public GameController {
 public:
  LetterWheelLock(Clip& clip, Game& game, const LockDef& def) : GameController(clip, game), def_(def) {}

  void frameAction(int frame) override {
    if (frame == 1) restore();
  }

 private:
  void restore() {
    SaveRecord& s = record();
    if (s.is(def_.solvedKey, 1.0)) clip_.gotoAndStop(2);
    else clip_.stop();
    bool fresh = !holdsLetter(s, wheelKey(1));  // all five are written together the first time
    for (int k = 1; k <= kWheels; ++k)
      if (fresh || !holdsLetter(s, wheelKey(k))) s.write(wheelKey(k), "A");
    // The frame chosen above may hold its own windows and arrows under the same names.
    for (int k = 1; k <= kWheels; ++k) {
      showWheel(k);
      std::string n = std::to_string(k);
      if (DisplayObject* up = named("upA" + n))
        up->on(PointerEvent::Press, "upA" + n + "Press", [this, k](DisplayObject&) { turn(k, +1); });
      if (DisplayObject* down = named("downA" + n))
        down->on(PointerEvent::Press, "downA" + n + "Press", [this, k](DisplayObject&) { turn(k, -1); });
    }
    if (DisplayObject* lever = named("lever"))
      lever->on(PointerEvent::Press, "leverPress", [this](DisplayObject&) { leverPress(); });
  }

  void showWheel(int k) {
    Clip* window = namedClip(wheelKey(k));
    DisplayObject* letter = window ? window->child("letter") : nullptr;
    if (letter) letter->setText(record().text(wheelKey(k)).value_or(""));
  }

  void turn(int k, int step) {
    SaveRecord& s = record();
    std::string key = wheelKey(k);
    auto v = s.text(key);
    if (v && v->size() == 1 && (*v)[0] >= 'A' && (*v)[0] <= 'Z') {
      int i = ((*v)[0] - 'A' + step + 26) % 26;
      s.write(key, std::string(1, char('A' + i)));
    }
    showWheel(k);
  }

  void leverPress() {
    SaveRecord& s = record();
    if (def_.needsClue && !s.is(keys::kItm3, 2.0)) {
      game_.setInfo("You need to find a clue for this first!");
      return;
    }
    bool right = true;
    for (int k = 1; k <= kWheels; ++k)
      if (!s.is(wheelKey(k), std::string(1, def_.word[k - 1]))) right = false;
    if (!right) {
      game_.setInfo("That wasn't right.");
      if (game_.cues) game_.cues->wrongCode(clip_);
      return;
    }
    s.write(def_.solvedKey, 1.0);
    game_.setInfo("That worked!!");
    if (game_.cues) game_.cues->codeAccepted(clip_);
    if (def_.opens == Opens::InPlace) {
      clip_.nextFrame();
    } else {
      Clip& root = game_.root();
      if (Clip* crate = root.childClip("crate1")) crate->gotoAndStop(2);
      if (Clip* zooms = root.childClip("zooms")) zooms->gotoAndStop(1);
    }
  }

  const LockDef& def_;
};

const bool registered = bindEachRow<LetterWheelLock>(kLocks);

}  // namespace
}  // namespace st
