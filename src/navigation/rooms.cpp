/*
 * Holds the map of which room lies in which direction and applies the effects of arriving in one.
 * enter looks the label up, copies that row's four neighbours into the game's fields, stops the
 * root clip, records the label, has the inventory check its items and then runs the effects
 * particular to that room. isRoom scans the same table, so a label it rejects is one that enter
 * ignores.
 */
#include "navigation/rooms.h"

#include "hud/air_supply.h"
#include "inventory/inventory.h"
#include "puzzles/bone_test.h"
#include "state/record_keys.h"

namespace st::rooms {

// A row is the room itself, then right, left, up, down: from "a", right leads to "b" and down to
// "c".
const std::array<Row, 21>& table() {
  static const std::array<Row, 21> t{{
      {"a", "b", "e", "d", "c"}, {"b", "c", "a", "e", "e"}, {"c", "d", "b", "f", "a"},
      {"d", "e", "c", "i", "a"}, {"e", "f", "d", "i", "b"}, {"f", "d", "e", "l", "c"},
      {"g", "h", "d", "j", "a"}, {"h", "i", "g", "j", "end"}, {"i", "j", "h", "o", "e"},
      {"j", "k", "i", "o", "f"}, {"k", "l", "j", "b", "h"}, {"l", "a", "k", "r", "h"},
      {"m", "n", "j", "b", "h"}, {"n", "o", "m", "b", "h"}, {"o", "a", "n", "s", "i"},
      {"p", "q", "j", "t", "h"}, {"q", "r", "p", "u", "h"}, {"r", "a", "q", "b", "l"},
      {"s", "a", "j", "end", "o"}, {"t", "a", "j", "b", "p"}, {"u", "a", "j", "b", "q"},
  }};
  return t;
}

bool isRoom(const std::string& label) {
  for (auto& r : table())
    if (label == r.label) return true;
  return false;
}

void enter(Game& game, const std::string& label) {
  const Row* row = nullptr;
  for (auto& r : table())
    if (label == r.label) row = &r;
  // "end" stands in the table as a move but has no row, so entering it changes nothing here.
  if (!row) return;
  GameFields& f = game.fields;
  f.rightMove = row->right;
  f.leftMove = row->left;
  f.upMove = row->up;
  f.downMove = row->down;
  SaveRecord& s = game.record();
  game.root().stop();
  s.write(keys::kPo, label);
  inventory::checkItems(game);
  // Further effects, in the order of the movement table.
  if (label == "c") {
    bones::stopTest(game);
  } else if (label == "f") {
    s.write(keys::kAir, false);
    s.write(keys::kO2, 2.0);
    bones::startTest(game);
  } else if (label == "j") {
    air::showMeter(game, true);
    air::ignorePresses(game);
    // Only a stored false becomes true: "f" writes that false, and a later arrival in "j" turns
    // it.
    if (s.is(keys::kAir, false)) s.write(keys::kAir, true);
    inventory::putOutTorch(game);
    bones::stopTest(game);
  } else if (label == "m" || label == "n" || label == "o" || label == "s") {
    air::showMeter(game, false);
  } else if (label == "p" || label == "t") {
    air::showMeter(game, true);
  }
}

}  // namespace st::rooms
