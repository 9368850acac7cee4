#pragma once
// The ten inventory places and the hand: the places live on the GameRoot, the hand and their items in the record.
#include <string>

#include "game/game.h"

namespace st::inventory {

constexpr int kPlaces = 10;

Clip* place(Game& game, int n);  // slot1 .. slot10, or null when not on screen
std::string placeKey(int n);      // "slot3"
std::string descriptionKey(int n);  // "slot3Item"
// The place the held item came from (slotU), 0 for none.
int heldFrom(const SaveRecord& s);

// Game start: shows the saved inventory and its highlight, and attaches the ten press handlers.
void fillSlots(Game& game);
void attachPlaceHandlers(Game& game);
// The press on place n (slot1BP .. slot10BP).
void placePressed(Game& game, int n);
// A hotspot uses up the held item (after it has set the item's key to 2).
void consumeHeldItem(Game& game);
// Entering room "j" puts the burning stick out.
void putOutTorch(Game& game);
// Room entries clear the info line through this.
void checkItems(Game& game);
// Shows an item in place n (frame labelled with the id, or "empty").
void showInPlace(Game& game, int n, const std::string& id);
void setHighlight(Game& game, int n, bool on);
// Whether clips of this art class are item pickups (for looks that find them, such as their twinkles).
bool isPickup(const std::string& artClass);

}  // namespace st::inventory
