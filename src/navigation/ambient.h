#pragma once
// What the rooms' ambient life (flames, dust, twinkles) shares: one clock and one source of chance, both apart
// from the game's own.
// - The effects move together, once every kStepTicks ticks: a room full of them changes its picture 8 times a
//   second, on the same ticks, and the window presents once per step and never between.
// - Their chance is a hash of the step and a seed fixed by the art (class and place), never a draw from the
//   game's random service, which would shift the draws the rules make. A screenshot at a given tick is then the
//   same in every run, on the desktop and in the browser.
// They only ever move, fade, show or hide their own pictures: no record key, no game field, no handler.
#include <cmath>
#include <cstdint>
#include <string>

#include "game/registry.h"
#include "platform/fnv1a.h"

namespace st::ambient {

constexpr int kStepTicks = 4;

inline long long step(const Game& game) { return game.scene.ticks() / kStepTicks; }

// splitmix64's finaliser: every input bit moves every output bit.
inline std::uint64_t mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
inline std::uint64_t hash(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0) { return mix(a ^ mix(b ^ mix(c))); }
// A number from 0 inclusive to 1 exclusive.
inline double unit(std::uint64_t h) { return static_cast<double>(h >> 11) * 0x1.0p-53; }

inline std::uint64_t hashText(const std::string& s) {
  Fnv1a h;
  h.mix(s.data(), s.size());
  return h.value;
}
// The seed of an effect: its art class and where the art put it, so that two torches of a room flicker apart.
inline std::uint64_t seedOf(const DisplayObject& obj) {
  return hash(hashText(obj.artClass()), static_cast<std::uint64_t>(std::llround(obj.x() * 8) & 0xffffffff),
              static_cast<std::uint64_t>(std::llround(obj.y() * 8) & 0xffffffff));
}

// Whether the room itself is in sight: an open close-up view covers it whole, and what moves under it would
// only make the window repaint what nobody sees.
inline bool roomInSight(const Game& game) {
  Clip* zooms = game.root().childClip("zooms");
  return !zooms || zooms->currentFrame() == 1;
}

// An effect on a clip of two frames that loops by itself: the clip arrives at a frame every tick. The effect
// moves once per step, but shows or hides at once when what it depends on changes (a view opens over the room,
// a pickup is taken), so that nothing it draws outlives its reason by a few ticks.
class StepController : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int) override {
    long long s = step(game_);
    bool fresh = s != last_;
    last_ = s;
    onTick(s, fresh);
  }

 protected:
  // Every tick; `newStep` on the first tick of a step (and the first one shown).
  virtual void onTick(long long step, bool newStep) = 0;
  // Shows or hides this effect; hidden, it stays as it is (nothing to repaint). Returns `on`.
  bool show(bool on) {
    if (clip_.visible() != on) clip_.setVisible(on);
    return on;
  }
  void setAlpha(DisplayObject& o, double a) {
    if (o.alpha() != a) o.setAlpha(a);
  }
  // Whether an effect that lights up with a record key shows now: the room in sight, and the key (if any) 2.
  bool burning(const char* litKey) { return roomInSight(game_) && (!litKey || record().is(litKey, 2)); }

 private:
  long long last_ = -1;
};

}  // namespace st::ambient
