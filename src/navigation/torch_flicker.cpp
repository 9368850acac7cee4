// Torches that flicker: the light a flame throws breathes, and the flame takes one of three poses. Torches that
// burn only once lit (the guard room's sconces, the river stair's wall torches) follow the key that lights them;
// their flames move already, so only their light breathes.
#include "navigation/ambient.h"
#include "state/record_keys.h"

namespace st {
namespace {

struct TorchDef {
  const char* artClass;
  const char* litKey;  // burns while this key is 2; null: always
};

const TorchDef kTorches[] = {
    {"lifeTorch", nullptr},
    {"lifeTorchLit_dark1", keys::kDark1},
    {"lifeTorchLit_torch1", keys::kTorch1},
    {"lifeTorchLit_torch2", keys::kTorch2},
};

class TorchFlicker : public ambient::StepController {
 public:
  TorchFlicker(Clip& clip, Game& game, const TorchDef& def) : StepController(clip, game), def_(def) {}

 private:
  void onTick(long long s, bool newStep) override {
    bool wasShown = clip_.visible();
    if (!show(burning(def_.litKey)) || (wasShown && !newStep)) return;
    const std::uint64_t seed = ambient::seedOf(clip_);
    // Two neighbouring steps' chances averaged: the light wanders rather than jumps.
    double u = 0.5 * (ambient::unit(ambient::hash(seed, static_cast<std::uint64_t>(s))) +
                      ambient::unit(ambient::hash(seed, static_cast<std::uint64_t>(s - 1))));
    if (DisplayObject* glow = named("glow")) setAlpha(*glow, 0.45 + 0.55 * u);
    int pose = static_cast<int>(ambient::hash(seed, static_cast<std::uint64_t>(s), 3) % 3) + 1;
    for (int k = 1; k <= 3; ++k)
      if (DisplayObject* flame = named("flame" + std::to_string(k)); flame && flame->visible() != (k == pose))
        flame->setVisible(k == pose);
  }

  const TorchDef& def_;
};

const bool registered = bindEachRow<TorchFlicker>(kTorches);

}  // namespace
}  // namespace st
