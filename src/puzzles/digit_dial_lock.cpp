// Locks with dials of the digits 0..9 and a try button. The locker keeps its dials in the record; the toolbox
// keeps its dials and its open state on the GameRoot only, so it survives New Game and forgets all on a restart.
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

enum class Kept { Record, RunFields };

struct LockDef {
  const char* artClass;
  int dials;
  std::array<int, 4> combination;
  Kept kept;
  PointerEvent acts;  // the toolbox acts on a completed click, the locker on the press
};

// The combinations agree with the clue art: the counts of bones, recesses and tents; the flowers in the pots.
const LockDef kLocks[] = {
    {"fridgeLock_129", 3, {7, 3, 2}, Kept::Record, PointerEvent::Press},
    {"toolboxMc_125", 4, {2, 5, 0, 3}, Kept::RunFields, PointerEvent::Click},
};

std::string asText(double v) {
  if (std::abs(v) < 1e15 && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  std::string out = std::to_string(v);
  out.erase(out.find_last_not_of('0') + 1);
  return out;
}

class DigitDialLock : public GameController {
 public:
  DigitDialLock(Clip& clip, Game& game, const LockDef& def) : GameController(clip, game), def_(def) {}

  void frameAction(int frame) override {
    if (frame == 1) restore();
  }

 private:
  static std::string recordKey(int k) { return keys::kPplock(k); }

  bool inRecord() const { return def_.kept == Kept::Record; }
  bool hasSetting(int k) {
    // A setting no press can bring to a digit (only a damaged record holds one) reads as unset.
    return inRecord() ? record().whole(recordKey(k), 0, 9).has_value() : game_.fields.pLock[k].has_value();
  }
  std::optional<double> setting(int k) {
    if (inRecord()) return record().number(recordKey(k));
    if (auto v = game_.fields.pLock[k]) return *v;
    return std::nullopt;
  }
  void setSetting(int k, double v) {
    if (inRecord()) record().write(recordKey(k), v);
    else game_.fields.pLock[k] = static_cast<int>(v);  // the fields only ever hold 0..9
  }
  bool solved() { return inRecord() ? record().is(keys::kLoker3, 1.0) : game_.fields.toolBoxG == 1; }
  void markSolved() {
    if (inRecord()) record().write(keys::kLoker3, 1.0);
    else game_.fields.toolBoxG = 1;
  }

  void restore() {
    if (solved()) clip_.gotoAndStop(2);
    else clip_.stop();
    // Dials are looked up on the frame chosen above.
    for (int k = 1; k <= def_.dials; ++k) {
      if (!hasSetting(k)) setSetting(k, 0.0);
      showDial(k);
      std::string n = "n" + std::to_string(k);
      if (DisplayObject* d = named(n)) d->on(def_.acts, n + "Press", [this, k](DisplayObject&) { dialPress(k); });
    }
    if (DisplayObject* b = named("btn")) b->on(def_.acts, "bbtnPress", [this](DisplayObject&) { bbtnPress(); });
  }

  void showDial(int k) {
    Clip* dial = namedClip("n" + std::to_string(k));
    DisplayObject* numb = dial ? dial->child("numb") : nullptr;
    if (!numb) return;
    if (auto v = setting(k)) numb->setText(asText(*v));
    else numb->setText(inRecord() ? record().text(recordKey(k)).value_or("") : "");
  }

  void dialPress(int k) {
    if (auto v = setting(k)) {
      if (*v == 9) setSetting(k, 0.0);
      else if (*v < 9) setSetting(k, *v + 1);
    }
    showDial(k);
  }

  void bbtnPress() {
    for (int k = 1; k <= def_.dials; ++k) {
      auto v = setting(k);
      if (!v || *v != def_.combination[k - 1]) {
        game_.setInfo("That wasn't right.");
        if (game_.cues) game_.cues->wrongCode(clip_);
        return;
      }
    }
    markSolved();
    game_.setInfo("That worked!!");
    if (game_.cues) game_.cues->codeAccepted(clip_);
    clip_.nextFrame();
  }

  const LockDef& def_;
};

const bool registered = bindEachRow<DigitDialLock>(kLocks);

}  // namespace
}  // namespace st
