// Places in the scenery where the held item is used: the right item (and a burning or unlit stick where that
// matters) marks the place done and shows its done look; anything else only gets a hint on the info line.
#include <string>

#include "audio/music.h"
#include "game/registry.h"
#include "inventory/inventory.h"
#include "state/record_keys.h"

namespace st {
namespace {

// Needs restricts the state of the stick on top of the held item: accepts() counts it as burning
// only while keys::kTorch is 1, and Nothing skips that condition.
enum class Needs { Nothing, BurningStick, UnlitStick };
enum class Item { Keeps, UsesUp };
// What a hotspot does besides the common steps.
enum class Kind { Plain, Book, Fire, StatueSocket, WallTorch };

// One row per art class. itemUse is compared with the record's kHand, doneKey is set to 2 on
// success and read back on frame 1, and either success or other goes to the info line.
struct Hotspot {
  const char* artClass;
  const char* itemUse;
  Needs needs;
  const char* doneKey;  // null for the fire, which keeps none
  Item item;
  const char* success;
  const char* other;
  Kind kind = Kind::Plain;
};

constexpr Needs kAny = Needs::Nothing, kBurning = Needs::BurningStick, kUnlit = Needs::UnlitStick;
constexpr Item kKeeps = Item::Keeps, kUsesUp = Item::UsesUp;

const Hotspot kHotspots[] = {
    {"bookMc66768_133", "itm3", kAny, keys::kItm3, kUsesUp, "You used the crayon on the book!  ",
     "There is something on the page.  ", Kind::Book},
    {"darkness1_252", "itm10", kBurning, keys::kDark1, kKeeps, "You lit the torches.  ",
     "It's too dark to see anything in here."},
    {"diskSet__249", "itm8", kAny, keys::kItm8, kUsesUp, "You set the large disk into the statue. ",
     "There's a round indention.  ", Kind::StatueSocket},
    {"diskSet_copy_250", "itm7", kAny, keys::kItm7, kUsesUp, "You set the medium disk into the statue. ",
     "There's a round indention.  ", Kind::StatueSocket},
    {"diskSet_copy2_251", "itm6", kAny, keys::kItm6, kUsesUp, "You set the small disk into the statue. ",
     "There's a round indention.  ", Kind::StatueSocket},
    {"fireMcd_216", "itm10", kUnlit, nullptr, kKeeps, "You lit the stick on fire!", "A burning torch.  ", Kind::Fire},
    {"fridgeLockcopy_142", "itm4", kAny, keys::kItm4, kUsesUp, "You pried open the locker.  ", "The locker is jammed. "},
    {"gearsMc_291", "itm2", kAny, keys::kItm2, kUsesUp, "You set the cog.  ", "There's something missing."},
    {"gemRelease_311", "itm1", kAny, keys::kGemPick1, kKeeps, "You used the pick to remove the gem.  ",
     "The gem is stuck in the statue."},
    {"gumScrape_115", "itm14", kAny, keys::kItm14, kUsesUp, "You removed the gum with the scraper. ",
     "The key is stuck in the gum!  "},
    {"snakeScare_236", "itm10", kBurning, keys::kSnake1, kKeeps, "You scared the snake.  ", "Get rid of the snake.  "},
    {"torchLight1_285", "itm10", kBurning, keys::kTorch1, kKeeps, "You lit the torch.  ", "The torch isn't lit.  ",
     Kind::WallTorch},
    {"torchLight1copy_287", "itm10", kBurning, keys::kTorch2, kKeeps, "You lit the torch.  ", "The torch isn't lit.  ",
     Kind::WallTorch},
    {"vine2cut_235", "itm9", kAny, keys::kVines1, kKeeps, "You used the dagger to cut the vines.  ",
     "There's something behind the vines. "},
    {"vine2cutcopy_310", "itm9", kAny, keys::kVines2, kKeeps, "You used the dagger to cut the vines.  ",
     "There's something behind the vines. "},
};

// Where a playing book halts. restore() goes by the label "end" instead, or by the last frame if
// there is no such label, so check both when the book's length changes.
constexpr int kBookLastFrame = 71;
constexpr const char* kTorchDescription = "Torch.";

class UseHotspot : public GameController {
 public:
  UseHotspot(Clip& clip, Game& game, const Hotspot& h) : GameController(clip, game), h_(h) {}

  // Frame 2 is reached both by a fresh success and by restore(), so what it starts must bear being
  // run again. The book is tested first and so never takes the frame 2 branch.
  void frameAction(int frame) override {
    if (frame == 1) {
      restore();
      if (DisplayObject* hit = named("hit")) hit->on(PointerEvent::Click, "hitBP", [this](DisplayObject&) { hitBP(); });
    } else if (h_.kind == Kind::Book) {
      if (frame == kBookLastFrame) clip_.stop();
    } else if (frame == 2) {
      if (h_.kind == Kind::StatueSocket) grindOnce();
      if (h_.kind == Kind::WallTorch) openRiver();
    }
  }

 private:
  void restore() {
    // The null test must come first: the fire has no key to look up, so it waits on frame 1
    // whenever its clip starts anew, even if the stick already burns.
    if (!h_.doneKey || !record().is(h_.doneKey, 2.0)) {
      clip_.stop();
      return;
    }
    if (h_.kind == Kind::Book) {
      auto end = clip_.symbol().frameOfLabel("end");
      clip_.gotoAndStop(end ? *end : clip_.totalFrames());
    } else {
      clip_.gotoAndStop(2);
    }
  }

  // Both the item and the stick's state must fit. With itm10 in hand and kTorch at 1,
  // snakeScare_236 accepts while fireMcd_216 refuses and shows "A burning torch."
  bool accepts(SaveRecord& s) const {
    if (!s.is(keys::kHand, h_.itemUse)) return false;
    bool burning = s.is(keys::kTorch, 1.0);
    switch (h_.needs) {
      case Needs::Nothing: return true;
      case Needs::BurningStick: return burning;
      case Needs::UnlitStick: return !burning;
    }
    return false;
  }

  void hitBP() {
    SaveRecord& s = record();
    // A refused click writes nothing to the record, so the player can try again with another item.
    if (!accepts(s)) {
      game_.setInfo(h_.other);
      return;
    }
    // The fire has to leave here, because its doneKey is null and the common steps below write to
    // that key.
    if (h_.kind == Kind::Fire) {
      lightStick(s);
      return;
    }
    // The key is written before the clip moves to frame 2, because grindOnce() and openRiver()
    // read it there: the last disk or torch counts only if its own 2 is already in the record.
    s.write(h_.doneKey, 2.0);
    if (h_.item == Item::UsesUp) inventory::consumeHeldItem(game_);
    game_.setInfo(h_.success);
    if (h_.kind == Kind::Book) clip_.play();  // the rubbing appears, and stops on its last frame
    else clip_.gotoAndStop(2);
  }

  // Setting kTorch to 1 is what lets the BurningStick rows accept the stick from now on, and makes
  // the fire refuse it.
  void lightStick(SaveRecord& s) {
    s.write(keys::kTorch, 1.0);
    int u = inventory::heldFrom(s);
    if (Clip* place = inventory::place(game_, u))
      if (Clip* stick = place->childClip("stick")) stick->gotoAndStop(2);
    game_.setInfo(h_.success);
    s.write(keys::kHandN, kTorchDescription);
    // The text is stored for the hand and for the place the stick came from, so the two agree. The
    // range test keeps a number outside 1 to kPlaces from being turned into a key.
    if (u >= 1 && u <= inventory::kPlaces) s.write(inventory::descriptionKey(u), kTorchDescription);
    clip_.gotoAndStop(2);
  }

  // The statue grinds once in a game, when the last of the three disks is set; restores find it played.
  void grindOnce() {
    SaveRecord& s = record();
    // The disks may be set in any order. With kItm8 and kItm6 at 2 but kItm7 not, this returns;
    // setting the medium disk completes the three, and kGrindPlay then blocks every later run.
    if (!(s.is(keys::kItm8, 2.0) && s.is(keys::kItm7, 2.0) && s.is(keys::kItm6, 2.0)) || s.is(keys::kGrindPlay, 1.0)) return;
    s.write(keys::kGrindPlay, 1.0);
    music::playGrind(game_);
  }

  // Either wall torch may be lit last, as both call this on frame 2 and the first finds the other
  // key unset. No flag guards it, so restored torches put the river on frame 2 again.
  void openRiver() {
    SaveRecord& s = record();
    if (!(s.is(keys::kTorch1, 2.0) && s.is(keys::kTorch2, 2.0))) return;
    if (Clip* river = game_.root().childClip("riverPuzzle")) river->gotoAndStop(2);
  }

  const Hotspot& h_;
};

const bool registered = bindEachRow<UseHotspot>(kHotspots);

}  // namespace
}  // namespace st
