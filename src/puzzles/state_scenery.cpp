// Scenery whose look follows the record: shut on frame 1, open on frame 2, chosen each time it comes on screen.
// It does not watch the record while shown. The crate and the shed's door are here too, so that room "b" shows
// them open again after their locks have opened them.
#include <string>
#include <utility>
#include <vector>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

struct SceneryDef {
  const char* artClass;
  std::vector<std::pair<const char*, double>> opensWhen;  // every key holds its value
};

const SceneryDef kScenery[] = {
    {"gate_1copy_230", {{keys::kLever1, 2}, {keys::kLever2, 2}}},
    {"gate_waterlevel_306", {{keys::kLeverW1, 2}, {keys::kLeverW2, 2}, {keys::kLeverW3, 2}}},
    {"waterHoleLocked_274", {{keys::kItm6, 2}, {keys::kItm7, 2}, {keys::kItm8, 2}}},
    {"riverPuzzle_203", {{keys::kTorch1, 2}, {keys::kTorch2, 2}}},
    {"chest1_265", {{keys::kChest1, 1}}},
    {"chest1copy_303", {{keys::kChest2, 1}}},
    {"crateMc", {{keys::kCrateLock1, 1}}},
    {"shedDoorMc", {{keys::kShedLock, 1}}},
};

class StateScenery : public GameController {
 public:
  StateScenery(Clip& clip, Game& game, const SceneryDef& def) : GameController(clip, game), def_(def) {}

  void frameAction(int frame) override {
    if (frame != 1) return;
    SaveRecord& s = record();
    bool open = true;
    for (auto& [key, value] : def_.opensWhen)
      if (!s.is(key, value)) open = false;
    if (open) clip_.gotoAndStop(2);
    else clip_.stop();
  }

 private:
  const SceneryDef& def_;
};

const bool registered = bindEachRow<StateScenery>(kScenery);

}  // namespace
}  // namespace st
