// Dust in the air of a dry room: a few motes, each drifting round the place the art put it and fading in and out
// on slow cycles of its own. The guard room's dust shows only once its torches burn.
#include <array>
#include <numbers>
#include <vector>

#include "navigation/ambient.h"
#include "state/record_keys.h"

namespace st {
namespace {

struct MotesDef {
  const char* artClass;
  const char* litKey;  // shows while this key is 2; null: always
};

const MotesDef kMotes[] = {
    {"lifeMotes", nullptr},
    {"lifeMotesLit_dark1", keys::kDark1},
};

class DustMotes : public ambient::StepController {
 public:
  DustMotes(Clip& clip, Game& game, const MotesDef& def) : StepController(clip, game), def_(def) {}

 private:
  struct Mote {
    std::string name;
    double x0, y0;             // where the art put it
    double ax, ay, px, py;     // drift: amplitudes (stage units) and periods (steps)
    double pa, phase[3];       // fade period (steps) and the phases of the three waves
  };

  void onTick(long long s, bool newStep) override {
    bool wasShown = clip_.visible();
    if (!show(burning(def_.litKey)) || (wasShown && !newStep)) return;
    if (motes_.empty()) start();
    constexpr double kTau = 2 * std::numbers::pi;
    const double t = static_cast<double>(s);
    for (const Mote& m : motes_) {
      DisplayObject* o = named(m.name);
      if (!o) continue;
      o->setPosition(m.x0 + m.ax * std::sin(kTau * t / m.px + m.phase[0]),
                     m.y0 + m.ay * std::sin(kTau * t / m.py + m.phase[1]));
      double f = 0.5 + 0.5 * std::sin(kTau * t / m.pa + m.phase[2]);
      // Rounded to steps of 1/32, so a mote at the dim end of its cycle holds still in alpha.
      setAlpha(*o, std::round((0.08 + 0.72 * f * f) * 32) / 32);
    }
  }

  void start() {
    const std::uint64_t seed = ambient::seedOf(clip_);
    for (const auto& child : clip_.children()) {
      if (child->name().rfind("mote", 0) != 0) continue;
      std::uint64_t h = ambient::hash(seed, ambient::hashText(child->name()));
      auto u = [&](int k, double lo, double hi) { return lo + (hi - lo) * ambient::unit(ambient::hash(h, k)); };
      motes_.push_back({child->name(), child->x(), child->y(), u(1, 18, 46), u(2, 10, 28), u(3, 70, 150),
                        u(4, 60, 130), u(5, 40, 90), {u(6, 0, 7), u(7, 0, 7), u(8, 0, 7)}});
    }
  }

  const MotesDef& def_;
  std::vector<Mote> motes_;
};

const bool registered = bindEachRow<DustMotes>(kMotes);

}  // namespace
}  // namespace st
