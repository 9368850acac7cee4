/*
 * Both calls look the meter up under the root by name and do nothing when it is absent.
 */
#include "hud/air_supply.h"

namespace st::air {

void showMeter(Game& game, bool visible) {
  if (auto* m = game.root().child("air_mc")) m->setVisible(visible);
}

void ignorePresses(Game& game) {
  if (Clip* m = game.root().childClip("air_mc")) {
    m->setMouseEnabled(false);
    if (auto* w = m->child("waterFilter")) w->setMouseEnabled(false);
  }
}

}  // namespace st::air
