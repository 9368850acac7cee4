// Every key of the save record, named once. Saved files rely on these exact texts: never change one.
// Each line says what the key holds; tools/docs/record_keys.py lists them in docs/record-keys.md (a test keeps that
// page up to date), so the trailing comment of a key is its documentation: one line, kind first.
#pragma once

#include <string>

namespace st::keys {

// Keys numbered 1..N, such as slot1..slot10: the prefix, the number, then the suffix.
struct KeyFamily {
  const char* prefix;
  const char* suffix;
  int first;
  int last;
  std::string operator()(int n) const { return prefix + std::to_string(n) + suffix; }
};

// Navigation
inline constexpr char kPo[] = "po";  // text: the room shown last, "a" to "u"; "f" at the game start when unset

// Inventory and items
inline constexpr char kHand[] = "hand";    // text: the held item's id, or "empty"; its presence means a game has started
inline constexpr char kHandN[] = "handN";  // text: the description of the held item
inline constexpr char kSlotU[] = "slotU";  // number: the place 1 to 10 the held item was taken from
inline constexpr KeyFamily kSlot{"slot", "", 1, 10};  // text: the item id stored in that place, or "empty"; slot1 unset means a new game
inline constexpr KeyFamily kSlotItem{"slot", "Item", 1, 10};  // text: the description of the item in that place
inline constexpr char kTorch[] = "torch";  // number: 1 while the stick (itm10) burns; 0 or unset when it does not
inline constexpr KeyFamily kItem{"itm", "", 1, 25};  // number: named by the item id; unset not taken, 1 taken, 2 used up or set into place
inline constexpr char kItm2[] = "itm2";    // number: 2 once the cog is set (the gears)
inline constexpr char kItm3[] = "itm3";    // number: 2 once the crayon has been used on the book (the clue of the first letter lock)
inline constexpr char kItm4[] = "itm4";    // number: 2 once the locker has been pried open
inline constexpr char kItm6[] = "itm6";    // number: 2 once the small disk is set into the statue
inline constexpr char kItm7[] = "itm7";    // number: 2 once the medium disk is set into the statue
inline constexpr char kItm8[] = "itm8";    // number: 2 once the large disk is set into the statue
inline constexpr char kItm14[] = "itm14";  // number: 2 once the gum has been scraped off
inline constexpr char kDark1[] = "dark1";        // number: 2 once the dark room has been lit with the burning torch
inline constexpr char kGemPick1[] = "gemPick1";  // number: 2 once the gem has been freed with the pick
inline constexpr char kSnake1[] = "snake1";      // number: 2 once the snake has been scared off with the burning torch
inline constexpr char kTorch1[] = "torch1";      // number: 2 once wall torch 1 has been lit
inline constexpr char kTorch2[] = "torch2";      // number: 2 once wall torch 2 has been lit (the river opens when both are 2)
inline constexpr char kVines1[] = "vines1";      // number: 2 once vine curtain 1 has been cut
inline constexpr char kVines2[] = "vines2";      // number: 2 once vine curtain 2 has been cut
inline constexpr char kGrindPlay[] = "grindPlay";  // number: 1 once the statue's grinding sound has played

// Lock puzzles
inline constexpr KeyFamily kLetter{"letter", "", 1, 5};  // text: the capital letter "A" to "Z" wheel N shows; both letter locks share them
inline constexpr char kAbox[] = "abox";                  // number: 1 once letter-wheel lock 1 (WAVES) is open
inline constexpr char kCrateLock1[] = "crateLock1";      // number: 1 once letter-wheel lock 2 (the crate) is open
inline constexpr KeyFamily kAbtn{"abtn", "", 1, 6};      // number: the setting of cycle button N (1 to 4 shared by the chest-1 and shed locks)
inline constexpr char kChest1[] = "chest1";              // number: 1 once the chest-1 lock is open
inline constexpr char kShedLock[] = "shedLock";          // number: 1 once the shed lock is open
inline constexpr KeyFamily kBtnFlip{"btnFlip", "", 1, 4};  // number: the setting 1 to 4 of the little-box lock's button N
inline constexpr char kLockbox1[] = "lockbox1";          // number: 1 once the little-box lock is open
inline constexpr KeyFamily kPplock{"pplock", "", 1, 3};  // number: the digit 0 to 9 of the locker lock's dial N
inline constexpr char kLoker3[] = "LOKER3";              // number: 1 once the locker lock is open
inline constexpr KeyFamily kDiskPo{"diskPo", "", 1, 3};  // number: the angle of disk N in degrees, a multiple of 22.5 from 0 to 337.5
inline constexpr char kChest2[] = "chest2";              // number: 1 once the rotating-disk lock is open

// Mechanism puzzles and scenery
inline constexpr char kLeverA99[] = "leverA99";           // number: 2 once the pipe lever has been pulled with every segment set
inline constexpr KeyFamily kBoneX{"boneX", "", 1, 7};     // number: the x of bone N in its group's coordinates
inline constexpr KeyFamily kBoneY{"boneY", "", 1, 7};     // number: the y of bone N in its group's coordinates
inline constexpr char kLever1[] = "lever1";               // number: 2 once lever 1 has been pulled
inline constexpr char kLever2[] = "lever2";               // number: the gate's second condition with lever1; no controller writes it
inline constexpr char kLeverW1[] = "leverW1";             // number: 2 once water lever 1 has been pulled
inline constexpr char kLeverW2[] = "leverW2";             // number: 2 once water lever 2 has been pulled
inline constexpr char kLeverW3[] = "leverW3";             // number: 2 once water lever 3 has been pulled (the water gate opens when all three are 2)

// Hints (keys of the game's own, written by the hint button)
inline constexpr char kHintStep[] = "hintStep";    // text: the step last hinted at
inline constexpr char kHintLevel[] = "hintLevel";  // number: how plainly that step was hinted, 1 to 3
inline constexpr char kHintsUsed[] = "hintsUsed";  // number: how many different hint texts were shown in this game
inline constexpr char kHintsSeen[] = "hintsSeen";  // text: which texts were shown, as step:level ("3b:1 3b:2")
inline constexpr char kHintRoute[] = "hintRoute";  // text: the way out the hints keep to once they have chosen one

// Air supply and time
inline constexpr char kAir[] = "air";    // true/false: false while the air supply is off (out of the water); true or unset: on
inline constexpr char kO2[] = "o2";      // number: the air clip's frame the countdown starts from; always 2
inline constexpr char kSecs[] = "secs";  // number: the whole seconds the elapsed-time counter has counted in this game

}  // namespace st::keys
