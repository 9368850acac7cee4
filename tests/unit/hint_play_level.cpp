// The level as the random players of hint_play_test.cpp know it, written from the level design apart from the hint
// table: each step with the steps a way out needs before it, what the game's rules ask of the record for it, and
// the taps that do it (following the exact hint's own words where it names settings or counts).
#include <regex>

#include "hint_play.h"

namespace st::hintplay {

// The map that reachable() and goTo() search breadth first, and that followExact() and detour()
// pick single moves from. The two ways out, down from h and up from s, are deliberately not rows:
// they belong to steps 21h and 22s, which build their own Edge to 'E', so a search for a room
// cannot walk out of the game.
const std::vector<Edge>& edges() {
  // Each test takes the Player as an argument and reads the record when asked, so one table serves
  // all games and an arrow opens as soon as its key is set.
  auto always = [](Player&) { return true; };
  // Built once, since goTo() and followExact() keep pointers to rows. Row order counts: detour()
  // rolls an index into the open rows and goTo() settles equally short ways by the first found, so
  // moving a row changes what a seed plays. With the well open, f to t is f, j, u, q, p, t.
  static const std::vector<Edge> e = {
      {'a', "right", 'b', always}, {'a', "up", 'd', always},
      {'b', "right", 'c', always}, {'b', "left", 'a', always}, {'b', "up", 'e', always},
      {'c', "up", 'f', always}, {'c', "left", 'b', always},
      {'d', "down", 'a', always}, {'d', "right", 'e', always},
      {'e', "right", 'f', always}, {'e', "left", 'd', always}, {'e', "down", 'b', always},
      {'e', "up", 'i', [](Player& p) { return p.is("snake1", 2); }},
      {'f', "left", 'e', always}, {'f', "down", 'c', always},
      {'f', "jump _btnPresscopy23_276", 'j', [](Player& p) { return p.wellOpen(); }},
      {'g', "right", 'h', always}, {'g', "jump _btnPresss1copy7_232", 'e', [](Player& p) { return p.is("dark1", 2); }},
      {'h', "right", 'i', always}, {'h', "left", 'g', always},
      {'i', "down", 'e', always}, {'i', "left", 'h', always},
      {'j', "right", 'k', always}, {'j', "up", 'o', always}, {'j', "down", 'f', always},
      {'j', "jump _btnPresscopy26_307", 'u', always},
      {'k', "left", 'j', always}, {'k', "right", 'l', always},
      {'l', "left", 'k', always}, {'l', "up", 'r', always},
      {'m', "right", 'n', always}, {'m', "left", 'j', always},
      {'n', "right", 'o', always}, {'n', "left", 'm', always},
      {'o', "left", 'n', always}, {'o', "up", 's', [](Player& p) { return p.is("itm2", 2); }},
      {'p', "right", 'q', always}, {'p', "up", 't', always}, {'p', "left", 'j', always},
      {'q', "right", 'r', always}, {'q', "left", 'p', always}, {'q', "up", 'u', always},
      {'r', "down", 'l', always}, {'r', "left", 'q', always},
      {'s', "down", 'o', always}, {'s', "left", 'j', always},
      {'t', "down", 'p', always},
      {'u', "down", 'q', always}, {'u', "jump _btnPresscopy27_294", 'o', always},
  };
  return e;
}


// In C++ the remainder keeps the sign of the dividend, so `count` is added and the remainder taken
// again to land in 0 to count - 1. From 3 to 1 with 4 positions: -2, then 2, then 2 presses. Only
// the difference matters, so settings counted from 0 or from 1 both work, as long as both ends use
// the same one.
int presses(int have, int want, int count) { return ((want - have) % count + count) % count; }

// The numbers of a text, in order ("Chest buttons 1 to 6: 3, 0, ..." gives 1, 6, 3, 0, ...).
std::vector<int> numbers(const std::string& text) {
  std::vector<int> out;
  // Only digits match, so signs and punctuation fall away. A text with no digits gives an empty
  // list, which the callers refuse by its size.
  static const std::regex n("[0-9]+");
  for (std::sregex_iterator m(text.begin(), text.end(), n), end; m != end; ++m) out.push_back(std::stoi(m->str()));
  return out;
}

// Presses the controls PREFIX1.. as many times as the text says, after `skip` numbers of its own.
void pressAsTold(Player& p, const std::string& exact, const std::string& prefix, int count, size_t skip) {
  // The numbers are presses, not settings, so they hold only for the controls as they stood when
  // the text was made. `skip` passes over numbers that belong to the wording: with "buttons 1 to
  // 6: 3, 0, ..." it is 2, and control 1 gets n[2], which is 3.
  std::vector<int> n = numbers(exact);
  // The size must match exactly, because one number too many or too few in the wording would shift
  // the presses onto the wrong controls without a sign.
  if (n.size() != skip + static_cast<size_t>(count)) throw Broken{"cannot follow \"" + exact + "\""};
  // A count of 0 sends nothing, as tap() runs no line for it, so a control already right is left
  // alone.
  for (int k = 1; k <= count; ++k) p.tap(prefix + std::to_string(k), n[skip + static_cast<size_t>(k - 1)]);
}

// Sets letter wheels to the capitals the text names after "to ".
void setLetters(Player& p, const std::string& exact, const std::string& lock) {
  // Wants five single capitals with one space between them, so playOne() writes its own targets in
  // this same form. Groups 1 to 5 line up with wheels 1 to 5.
  static const std::regex word(" to ([A-Z]) ([A-Z]) ([A-Z]) ([A-Z]) ([A-Z])");
  std::smatch m;
  if (!std::regex_search(exact, m, word)) throw Broken{"cannot follow \"" + exact + "\""};
  for (int k = 1; k <= 5; ++k) {
    // The wheel is read live, so trial presses made earlier are allowed for. No entry counts as A,
    // and so does anything but a single capital. Both letter locks are read from the same letter1
    // to letter5 keys.
    std::string have = p.rec().text("letter" + std::to_string(k)).value_or("A");
    int from = have.size() == 1 && have[0] >= 'A' && have[0] <= 'Z' ? have[0] - 'A' : 0;
    int up = presses(from, m[static_cast<size_t>(k)].str()[0] - 'A', 26);
    // Takes the shorter way round, and up on a tie of 13. From A to W is 22 up, so it taps down 4
    // times; from A to E it taps up 4 times.
    if (up <= 13) p.tap(lock + ".upA" + std::to_string(k), up);
    else p.tap(lock + ".downA" + std::to_string(k), 26 - up);
  }
}

// Sets digit dials to the digits the text names, reading each dial's setting with `setting`.
void setDigits(Player& p, const std::string& exact, const std::string& lock, int count,
               const std::function<int(int)>& setting) {
  // Unlike pressAsTold(), the numbers here are the digits wanted, and the presses are worked out
  // from each dial as it stands. A dial at 9 that should show 2 gets 3 taps.
  std::vector<int> n = numbers(exact);
  if (n.size() != static_cast<size_t>(count)) throw Broken{"cannot follow \"" + exact + "\""};
  for (int k = 1; k <= count; ++k)
    p.tap(lock + ".n" + std::to_string(k), presses(setting(k), n[static_cast<size_t>(k - 1)], 10));
}

void use(Player& p, const char* item, const std::string& hotspot, const std::string& answer) {
  // Comes before the tap on the hotspot because it puts the item in hand; it throws if no place
  // holds the item and taps nothing if it is in hand already.
  p.select(item);
  p.tap(hotspot);
  // Compares the whole info line, so the spaces at the end of some answers in the table are part
  // of the match.
  p.expectInfo(answer);
}

// `can` and `done` read the live game, while `after` is what neededBy() follows backwards from an
// exit, stopping at steps already done. followExact() compares steps by address, so all callers
// must share this one table.
const std::vector<Step>& level() {
  auto free = [](Player& p) { return !p.full(); };
  // The key and value are captured by copy, because the test outlives this call inside the static
  // table.
  auto setKey = [](const char* key, double v) { return [key, v](Player& p) { return p.is(key, v); }; };
  // Asks only that the key exists, not its value: an item goes from 1 when taken to 2 when used,
  // and its pickup must still count as done.
  auto taken = [](const char* key) { return [key](Player& p) { return p.has(key); }; };
  auto well = [](Player& p) { return p.wellOpen(); };
  // playOne() rolls an index into the steps that can be done, in table order, so a new or moved
  // row changes the game a seed gives. The exit steps have a `done` that stays false; playOne()
  // and followExact() end the game through `exit` instead.
  static const std::vector<Step> steps = {
      {"1", 'f', {}, free, taken("itm6"),
       [](Player& p, const std::string&) {
         std::vector<std::string> lines;
         for (int b = 1; b <= 7; ++b) lines.push_back("drag bones.bone" + std::to_string(b) + " onto platform1");
         lines.push_back("tick");
         // All the drags go in one script, and run() throws if it stops, so a failed drag shows up
         // before the item is tapped.
         p.run(lines);
         p.take("Item_6_175", "itm6");
       },
       true},
      {"3", 'd', {}, [](Player& p) { return !p.is("chest2", 1); }, setKey("chest2", 1),
       [](Player& p, const std::string& exact) {
         // The view is left open at the end; goTo() closes it before the next step begins, even
         // one in this same room.
         p.tap("@_btnPresscopy29_304.btn1");
         // playOne() counts a disk in sixteenths of a turn: at 67.5 degrees it stands at 3, and
         // bringing it to 0 takes presses(3, 0, 16) = 13.
         pressAsTold(p, exact, "@cupboareDoorscopy3_111.diskmc", 3, 0);
         p.tap("@cupboareDoorscopy3_111.lever");
         // playOne() does not test `done` after a step, so in a random step this answer is the
         // only check that the lock opened.
         p.expectInfo("That worked!!");
       }},
      {"3b", 'd', {"3"}, [](Player& p) { return p.is("chest2", 1) && !p.full(); }, taken("itm3"),
       [](Player& p, const std::string&) { p.take("Item_3_82", "itm3"); }, true},
      {"5a", 'c', {}, free, taken("itm10"), [](Player& p, const std::string&) { p.take("Item_10_121", "itm10"); }, true},
      {"5b", 'c', {"5a"}, [](Player& p) { return p.held("itm10") && !p.is("torch", 1); }, setKey("torch", 1),
       [](Player& p, const std::string&) { use(p, "itm10", "@fireMcd_216.hit", "You lit the stick on fire!"); }},
      {"6", 'e', {"5b"}, [](Player& p) { return p.is("torch", 1); }, setKey("snake1", 2),
       [](Player& p, const std::string&) { use(p, "itm10", "@snakeScare_236.hit", "You scared the snake.  "); }},
      {"7a", 'i', {"5b", "6"}, [](Player& p) { return p.is("snake1", 2) && p.is("torch", 1); },
       [](Player& p) { return p.is("torch1", 2) && p.is("torch2", 2); },
       [](Player& p, const std::string&) {
         p.select("itm10");
         // One torch may be lit already, since the step is done only with both, so each is tapped
         // only if it still needs it.
         if (!p.is("torch1", 2)) p.tap("@torchLight1_285.hit");
         if (!p.is("torch2", 2)) p.tap("@torchLight1copy_287.hit");
       }},
      {"7b", 'i', {"7a"}, [](Player& p) { return p.is("torch1", 2) && p.is("torch2", 2); }, setKey("leverA99", 2),
       [](Player& p, const std::string& exact) {
         p.tap("@_btnPresscopy25_204.btn1");
         // Pieces have 4 or 2 positions in playOne()'s reckoning, with 1 as the target: a piece at
         // 2 takes 3 presses with four positions and 1 press with two.
         pressAsTold(p, exact, "@wallPipePuzzle_96.s", 15, 0);
         p.tap("@leverMC4copy_288.hit");
         // Read before the view is closed, as that is another tap and only the line as it stands
         // is compared.
         p.expectInfo("You pulled the lever.  ");
         p.closeView();
       }},
      {"7c", 'i', {"7b"}, [](Player& p) { return p.is("leverA99", 2) && !p.full(); }, taken("itm1"),
       [](Player& p, const std::string&) {
         // Opens the view itself, because step 7b closes it and other steps or a restart may come
         // between.
         p.tap("@_btnPresscopy25_204.btn1");
         p.take("Item_1_185", "itm1");
         p.closeView();
       },
       true},
      {"8", 'g', {"5b", "6"}, [](Player& p) { return p.is("snake1", 2) && p.is("torch", 1); }, setKey("dark1", 2),
       [](Player& p, const std::string&) { use(p, "itm10", "@darkness1_252.hit", "You lit the torches.  "); }},
      {"9a", 'g', {"3b", "8"}, [](Player& p) { return p.is("dark1", 2) && p.held("itm3"); }, setKey("itm3", 2),
       [](Player& p, const std::string&) { use(p, "itm3", "@bookMc66768_133.hit", "You used the crayon on the book!  "); }},
      {"9b", 'g', {"8", "9a"}, [](Player& p) { return p.is("dark1", 2) && p.is("itm3", 2); }, setKey("abox", 1),
       [](Player& p, const std::string& exact) {
         // With all wheels at A, the word W A V E S takes 4 down, none, 5 down, 4 up and 8 down.
         setLetters(p, exact, "@crateLock24_137");
         p.tap("@crateLock24_137.lever");
         p.expectInfo("That worked!!");
       }},
      {"10", 'e', {"7c"}, [](Player& p) { return p.held("itm1"); }, setKey("gemPick1", 2),
       [](Player& p, const std::string&) { use(p, "itm1", "@gemRelease_311.hit", "You used the pick to remove the gem.  "); }},
      {"10b", 'e', {"10"}, [](Player& p) { return p.is("gemPick1", 2) && !p.full(); }, taken("itm4"),
       [](Player& p, const std::string&) { p.take("Item_4_75", "itm4"); }, true},
      {"11a", 'b', {"9b"}, [](Player& p) { return !p.is("shedLock", 1); }, setKey("shedLock", 1),
       [](Player& p, const std::string& exact) {
         p.tap("@zoomShedBtn.btn1");
         // The 2 passes over the first two numbers of the text, for which playOne() writes "0 0 ".
         // From all at 1, its targets 3, 1, 4, 2 give 2, 0, 3 and 1 presses.
         pressAsTold(p, exact, "@cupboareDoorscopy_143.abtn", 4, 2);
         p.tap("@cupboareDoorscopy_143.lever");
         p.expectInfo("That worked!!");
       }},
      {"11b", 'b', {"11a"}, [](Player& p) { return p.is("shedLock", 1) && !p.is("chest1", 1); }, setKey("chest1", 1),
       [](Player& p, const std::string& exact) {
         p.tap("@_btnPresscopy28_269.btn1");
         // These buttons come full circle after 5 presses, not 4 as on the shed: from 1, the
         // targets 2, 4, 1, 3, 5, 1 take 1, 3, 0, 2, 4 and 0.
         pressAsTold(p, exact, "@cupboareDoorscopy2_101.abtn", 6, 2);
         p.tap("@cupboareDoorscopy2_101.lever");
         p.expectInfo("That worked!!");
       }},
      {"11c", 'b', {"11b"}, [](Player& p) { return p.is("shedLock", 1) && p.is("chest1", 1) && !p.full(); },
       taken("itm8"), [](Player& p, const std::string&) { p.take("Item_8_66", "itm8"); }, true},
      {"12a", 'c', {}, [](Player& p) { return !p.is("LOKER3", 1); }, setKey("LOKER3", 1),
       [](Player& p, const std::string& exact) {
         setDigits(p, exact, "@fridgeLock_129", 3, [&p](int k) {
           // A dial for which the record gives no digit is counted from 0.
           return p.rec().whole("pplock" + std::to_string(k), 0, 9).value_or(0);
         });
         p.tap("@fridgeLock_129.btn");
         p.expectInfo("That worked!!");
       }},
      {"12b", 'c', {"10b", "12a"}, [](Player& p) { return p.is("LOKER3", 1) && p.held("itm4"); }, setKey("itm4", 2),
       [](Player& p, const std::string&) { use(p, "itm4", "@fridgeLockcopy_142.hit", "You pried open the locker.  "); }},
      {"12c", 'c', {"12b"}, [](Player& p) { return p.is("itm4", 2) && !p.full(); }, taken("itm7"),
       [](Player& p, const std::string&) { p.take("Item_7_69", "itm7"); }, true},
      {"13a", 'e', {"11c"}, [](Player& p) { return p.held("itm8"); }, setKey("itm8", 2),
       [](Player& p, const std::string&) { use(p, "itm8", "@diskSet__249.hit", "You set the large disk into the statue. "); }},
      {"13b", 'e', {"12c"}, [](Player& p) { return p.held("itm7"); }, setKey("itm7", 2),
       [](Player& p, const std::string&) { use(p, "itm7", "@diskSet_copy_250.hit", "You set the medium disk into the statue. "); }},
      {"13c", 'e', {"1"}, [](Player& p) { return p.held("itm6"); }, setKey("itm6", 2),
       [](Player& p, const std::string&) { use(p, "itm6", "@diskSet_copy2_251.hit", "You set the small disk into the statue. "); }},
      {"15a", 'k', {"13a", "13b", "13c"}, well, setKey("leverW1", 2),
       [](Player& p, const std::string&) { p.tap("@leverMC4copy3_296.hit"); }},
      {"15b", 'l', {"13a", "13b", "13c"}, [](Player& p) { return p.wellOpen() && !p.full(); }, taken("itm9"),
       [](Player& p, const std::string&) { p.take("Item_9_85", "itm9"); }, true},
      {"15c", 't', {"13a", "13b", "13c"}, well, setKey("leverW2", 2),
       [](Player& p, const std::string&) { p.tap("@leverMC4copy4_305.hit"); }},
      {"16", 'b', {"13a", "13b", "13c"}, [](Player& p) { return !p.is("crateLock1", 1); }, setKey("crateLock1", 1),
       [](Player& p, const std::string& exact) {
         p.tap("@zoomCrateBtn.btn1");
         setLetters(p, exact, "@metalBox12copy2_144");
         p.tap("@metalBox12copy2_144.lever");
         p.expectInfo("That worked!!");
       }},
      {"16b", 'b', {"16"}, [](Player& p) { return p.is("crateLock1", 1) && !p.full(); }, taken("itm14"),
       [](Player& p, const std::string&) { p.take("Item_14_78", "itm14"); }, true},
      {"17a", 'a', {"15b"}, [](Player& p) { return p.held("itm9") && !p.is("vines1", 2); }, setKey("vines1", 2),
       [](Player& p, const std::string&) { use(p, "itm9", "@vine2cut_235.hit", "You used the dagger to cut the vines.  "); }},
      {"17t", 'a', {"17a"}, [](Player& p) { return p.is("vines1", 2) && p.game().fields.toolBoxG != 1; },
       [](Player& p) { return p.game().fields.toolBoxG == 1 || p.has("itm2"); },
       [](Player& p, const std::string& exact) {
         // These dials are read from the game's fields, not from the record, and the index starts
         // at 1. The step also counts as done once itm2 is in the record, so it does not hang on
         // toolBoxG alone.
         setDigits(p, exact, "@toolboxMc_125", 4, [&p](int k) { return p.game().fields.pLock[static_cast<size_t>(k)].value_or(0); });
         p.tap("@toolboxMc_125.btn");
         p.expectInfo("That worked!!");
       }},
      {"17b", 'a', {"17a", "17t"}, [](Player& p) { return p.game().fields.toolBoxG == 1 && p.is("vines1", 2) && !p.full(); },
       taken("itm2"), [](Player& p, const std::string&) { p.take("Item_2_183", "itm2"); }, true},
      {"18", 'd', {"16b"}, [](Player& p) { return p.held("itm14"); }, setKey("itm14", 2),
       [](Player& p, const std::string&) { use(p, "itm14", "@gumScrape_115.hit", "You removed the gum with the scraper. "); }},
      {"20a", 'u', {"13a", "13b", "13c", "18"}, [](Player& p) { return p.wellOpen() && !p.is("lockbox1", 1); },
       setKey("lockbox1", 1),
       [](Player& p, const std::string& exact) {
         pressAsTold(p, exact, "@littleBox2copy_118.btnFlip", 4, 2);
         p.tap("@littleBox2copy_118.lever");
         p.expectInfo("That worked!!");
       }},
      {"20b", 'u', {"20a"}, [](Player& p) { return p.is("lockbox1", 1); }, setKey("leverW3", 2),
       [](Player& p, const std::string&) { p.tap("@leverMC4copy5_309.hit"); }},
      {"21h", 'h', {"15a", "15c", "20b"},
       [](Player& p) { return p.is("leverW1", 2) && p.is("leverW2", 2) && p.is("leverW3", 2); },
       [](Player&) { return false; },
       [](Player& p, const std::string&) { p.move({'h', "down", 'E', nullptr}); }, false, true},
      {"22a", 'o', {"17b"}, [](Player& p) { return p.held("itm2"); }, setKey("itm2", 2),
       [](Player& p, const std::string&) { use(p, "itm2", "@gearsMc_291.hit", "You set the cog.  "); }},
      {"22b", 's', {"15b", "22a"}, [](Player& p) { return p.is("itm2", 2) && p.held("itm9"); }, setKey("vines2", 2),
       [](Player& p, const std::string&) { use(p, "itm9", "@vine2cutcopy_310.hit", "You used the dagger to cut the vines.  "); }},
      {"22s", 's', {"22b"}, [](Player& p) { return p.is("vines2", 2); }, [](Player&) { return false; },
       [](Player& p, const std::string&) { p.move({'s', "up", 'E', nullptr}); }, false, true},
  };
  return steps;
}

// Gives null for an unknown id, which pressHint() reports as a failed hint. neededBy() uses the
// result unchecked, so each id in an `after` list must have a row in the table.
const Step* stepById(const std::string& id) {
  for (const Step& s : level())
    if (id == s.id) return &s;
  return nullptr;
}


}  // namespace st::hintplay
