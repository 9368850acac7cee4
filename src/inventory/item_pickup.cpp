// Items lying in the rooms and views: a press (or click) puts the item into the first free inventory place.
#include <string>

#include "game/registry.h"
#include "inventory/inventory.h"

namespace st {
namespace {

enum class Trigger { Press, Click };
// Own shows the message as it stands; PrefixAndDescription joins the two texts, as in "You picked
// up a " and "blue gem".
enum class Message { Own, PrefixAndDescription };

constexpr const char* kFull = "You can't hold any more items.";

// One row for each art class. The id does three jobs: it is the record key that marks the item
// taken, the value stored in the inventory place, and the frame label shown there. A new row needs
// a matching frame in the places.
struct Pickup {
  const char* artClass;
  const char* id;
  const char* description;
  const char* message;  // the whole message, or the text that the description follows
  Message kind;
  Trigger trigger;
  // Last and with a default, so a row gives it only when its answer differs, as the one for
  // "itm12" does.
  const char* full = kFull;  // the answer when all ten places are taken
};

constexpr Message kOwn = Message::Own, kWithDesc = Message::PrefixAndDescription;
constexpr Trigger kPress = Trigger::Press, kClick = Trigger::Click;

// The pick axe and the coconut share the id "itm1", so either one taken hides both.
const Pickup kPickups[] = {
    {"Item_1_185", "itm1", "Pick axe", "You took the pick axe.", kOwn, kClick},
    {"Item_1copy_18", "itm1", "coconut", "You picked up a ", kWithDesc, kPress},
    {"Item_2_183", "itm2", "Cog", "You found a metal cog.", kOwn, kPress},
    {"Item_3_82", "itm3", "blue gem", "You picked up a ", kWithDesc, kPress},
    {"Item_4_75", "itm4", "green gem", "You picked up a ", kWithDesc, kPress},
    {"Item_5_71", "itm5", "purple gem", "You picked up a ", kWithDesc, kPress},
    {"Item_6_175", "itm6", "Small stone disk", "You found a small stone disk.", kOwn, kPress},
    {"Item_7_69", "itm7", "Medium stone disk", "You picked up a medium stone disk.", kOwn, kPress},
    {"Item_8_66", "itm8", "Large stone disk", "You found a large stone disk ", kOwn, kPress},
    {"Item_9_85", "itm9", "Dagger", "You took the dagger.", kOwn, kPress},
    {"Item_10_121", "itm10", "stick", "You picked up a ", kWithDesc, kPress},
    {"Item_11_64", "itm11", "gold egg", "You found a ", kWithDesc, kPress},
    {"Item_12_62", "itm12", "gold egg.", "You found a ", kWithDesc, kClick, "No se puede celebrar cualquier más artículos"},
    {"Item_13_60", "itm13", "gold egg", "You found a ", kWithDesc, kPress},
    {"Item_14_78", "itm14", "seeds", "You took the ", kWithDesc, kPress},
    {"Item_15_87", "itm15", "poppy flower", "You picked the ", kWithDesc, kPress},
    {"Item_16_202", "itm16", "Pick axe", "You took the pick axe.", kOwn, kClick},
    {"Item_17_198", "itm17", "water handle", "You found a ", kWithDesc, kPress},
    {"Item_18_194", "itm18", "Scarab", "You took the ", kWithDesc, kClick},
    {"Item_19_192", "itm19", "Scarab", "You found a scarab.", kOwn, kPress},
    {"Item_20_190", "itm20", "Scarab", "You found a scarab.", kOwn, kPress},
    {"Item21_196", "itm21", "Scarab", "You found a scarab.", kOwn, kPress},
    {"Item_22_188", "itm22", "Scarab", "You found a scarab.", kOwn, kPress},
    {"Item23_186", "itm23", "Scarab", "You found a scarab.", kOwn, kPress},
    {"Item_24_195", "itm24", "Scarab", "You found a scarab.", kOwn, kPress},
    {"Item_25_200", "itm25", "Scarab", "You found a scarab.", kOwn, kPress},
};

}  // namespace

// Defined here because it needs the table, which is private to these lines. Only an exact match of
// the whole class name counts.
bool inventory::isPickup(const std::string& artClass) {
  for (const Pickup& p : kPickups)
    if (artClass == p.artClass) return true;
  return false;
}

namespace {

// One class serves all rows; what differs between items comes from the row it is given.
class ItemPickup : public GameController {
 public:
  ItemPickup(Clip& clip, Game& game, const Pickup& p) : GameController(clip, game), p_(p) {}

  void frameAction(int frame) override {
    if (frame != 1) return;
    DisplayObject* itm = named("itm");
    if (!itm) return;
    // The test is whether the key is set, not its value, so an item already used up (key 2) stays
    // hidden as well as one still carried (key 1).
    if (record().has(p_.id)) itm->setVisible(false);
    auto take = [this](DisplayObject&) { itmBP(); };
    itm->on(p_.trigger == Trigger::Press ? PointerEvent::Press : PointerEvent::Click, "itmBP", take);
  }

 private:
  void itmBP() {
    SaveRecord& s = record();
    int free = 0;
    // The loop ends at the first free place: with 1 to 3 filled, `free` becomes 4. It stays 0 when
    // none is free.
    for (int n = 1; n <= inventory::kPlaces && !free; ++n)
      if (s.is(inventory::placeKey(n), "empty")) free = n;
    // Returns before anything is written, so the item stays visible and can be taken once a place
    // is free.
    if (!free) {
      game_.setInfo(p_.full);
      return;
    }
    s.write(p_.id, 1.0);
    s.write(inventory::placeKey(free), p_.id);
    inventory::showInPlace(game_, free, p_.id);
    // The std::string makes + join the texts; two plain char pointers cannot be added.
    game_.setInfo(p_.kind == Message::Own ? std::string(p_.message) : std::string(p_.message) + p_.description);
    if (DisplayObject* itm = named("itm")) {
      if (game_.cues) game_.cues->pickedUp(*itm, free);  // while it is still drawn where it lay
      itm->setVisible(false);
    }
    // placePressed() shows this text when the place is pressed and copies it to the hand on a
    // select, so it must be stored with the item.
    s.write(inventory::descriptionKey(free), p_.description);
  }

  // A reference, not a copy: the row must outlive the controller, as the rows of kPickups do by
  // lasting for the whole run.
  const Pickup& p_;
};

// The initialiser is there for its call, which ties the table's rows to this controller class
// before any room needs them.
const bool registered = bindEachRow<ItemPickup>(kPickups);

}  // namespace
}  // namespace st
