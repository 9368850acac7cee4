/*
 * Moves items between the places and the hand, writing each change to the record and showing it on
 * the clips. A held item stays in its place: the hand carries a copy of its id and description,
 * and slotU remembers where it was taken. Ending a hold by moving or using the item therefore
 * means emptying the place that heldFrom() finds. The display helpers skip a place that is not on
 * screen, while the record is still updated.
 */
#include "inventory/inventory.h"
#include "state/record_keys.h"

namespace st::inventory {

std::string placeKey(int n) { return keys::kSlot(n); }
std::string descriptionKey(int n) { return keys::kSlotItem(n); }

int heldFrom(const SaveRecord& s) {
  std::optional<std::string> hand = s.text(keys::kHand);
  // With an empty hand this still gives the last slotU that is in range, not 0.
  if (!hand || *hand == "empty") return s.whole(keys::kSlotU, 1, kPlaces).value_or(0);
  // The place the hand took its item from. A damaged record may point elsewhere: the item is where it lies, so a
  // Move can never leave it in two places.
  if (auto u = s.whole(keys::kSlotU, 1, kPlaces); u && s.is(placeKey(*u), *hand)) return *u;
  for (int n = 1; n <= kPlaces; ++n)
    if (s.is(placeKey(n), *hand)) return n;
  return 0;
}

Clip* place(Game& game, int n) { return game.root().childClip(placeKey(n)); }

void showInPlace(Game& game, int n, const std::string& id) {
  if (Clip* p = place(game, n)) p->gotoAndStop(id);
}

void setHighlight(Game& game, int n, bool on) {
  if (Clip* p = place(game, n))
    if (auto* h = p->child("hilight")) h->setVisible(on);
}

void fillSlots(Game& game) {
  SaveRecord& s = game.record();
  std::string hand = s.text(keys::kHand).value_or("empty");
  for (int n = 1; n <= kPlaces; ++n) {
    std::string v = s.text(placeKey(n)).value_or("empty");
    // An empty hand and an empty place both read "empty"; the second test keeps such places from
    // lighting up.
    setHighlight(game, n, v == hand && v != "empty");
  }
  for (int n = 1; n <= kPlaces; ++n) showInPlace(game, n, s.text(placeKey(n)).value_or("empty"));
}

void attachPlaceHandlers(Game& game) {
  for (int n = 1; n <= kPlaces; ++n) {
    if (Clip* p = place(game, n))
      p->on(PointerEvent::Press, "slot" + std::to_string(n) + "BP", [&game, n](DisplayObject&) { placePressed(game, n); });
  }
}

void placePressed(Game& game, int n) {
  SaveRecord& s = game.record();
  const std::string key = placeKey(n), desc = descriptionKey(n);
  std::string item = s.text(key).value_or("empty");
  std::string hand = s.text(keys::kHand).value_or("empty");
  if (item != "empty") game.setInfo(s.text(desc).value_or(""));

  if (hand != "empty" && item == "empty") {  // Move
    // Found before the writes below, while the item still lies only in its old place. Moving from
    // place 3 to 7 empties slot3, fills slot7 and clears the hand.
    int from = heldFrom(s);
    setHighlight(game, from, false);
    showInPlace(game, from, "empty");
    // heldFrom() gives 0 when no place holds the item; no key is written for that.
    if (from >= 1 && from <= kPlaces) s.write(placeKey(from), "empty");
    s.write(key, hand);
    showInPlace(game, n, hand);
    s.write(desc, s.text(keys::kHandN).value_or(""));
    s.write(keys::kHand, "empty");
    setHighlight(game, n, false);
  } else if (hand != "empty" && item == hand) {  // Put back
    s.write(desc, s.text(keys::kHandN).value_or(""));
    s.write(keys::kHand, "empty");
    setHighlight(game, n, false);
  } else if (hand == "empty" && item != "empty") {  // Select
    s.write(keys::kSlotU, static_cast<double>(n));
    setHighlight(game, n, true);
    s.write(keys::kHand, item);
    s.write(keys::kHandN, s.text(desc).value_or(""));
  } else if (hand != "empty" && item != "empty") {  // Switch
    // Must run while the hand still names the old item: once the hand is rewritten, heldFrom()
    // would give n and the old highlight would stay lit. No item changes place in a switch.
    setHighlight(game, heldFrom(s), false);
    s.write(keys::kSlotU, static_cast<double>(n));
    setHighlight(game, n, true);
    s.write(keys::kHand, item);
    s.write(keys::kHandN, s.text(desc).value_or(""));
  }
}

// Call it with an item in the hand, since the place heldFrom() names is emptied either way. The
// place's description stays behind, but placePressed() shows one only for a filled place.
void consumeHeldItem(Game& game) {
  SaveRecord& s = game.record();
  int u = heldFrom(s);
  if (u >= 1 && u <= kPlaces) s.write(placeKey(u), "empty");
  setHighlight(game, u, false);
  showInPlace(game, u, "empty");
  s.write(keys::kHand, "empty");
}

// Does nothing when no place holds "itm10"; otherwise the first such place is changed and the
// search ends.
void putOutTorch(Game& game) {
  SaveRecord& s = game.record();
  for (int n = 1; n <= kPlaces; ++n) {
    if (!s.is(placeKey(n), "itm10")) continue;
    s.write(keys::kTorch, 0.0);
    if (Clip* p = place(game, n))
      if (Clip* stick = p->childClip("stick")) stick->gotoAndStop(1);
    s.write(descriptionKey(n), "Unlit torch.");
    // A held stick stays held; its description in the hand follows too, or putting it back would call the
    // unlit stick "Torch." again.
    if (s.is(keys::kHand, "itm10")) s.write(keys::kHandN, "Unlit torch.");
    return;
  }
}

void checkItems(Game& game) { game.setInfo(""); }

}  // namespace st::inventory
