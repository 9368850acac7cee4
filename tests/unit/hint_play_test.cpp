// The hint button in random games. Seeded random players play the real game through the automation interface
// (the player's own input path): random steps in any order their preconditions allow, detours, trial presses on
// the locks, waits under water until the air runs out, restarts, New Game, keepsakes until the places are full,
// and either way out. They press the hint at random points and check each time, against the game as it stands:
// the step hinted at is not done, can be done now, is needed by a way out still open, is no pickup while the
// places are full, keeps to the way out chosen before while it is open, climbs a level only on the same step,
// and the count of texts shown is the number of different ones; and, now and then, that the third text followed
// to the letter from where the player stands does what it says. A failing game is printed as a scenario script.
//
// The level below is this test's own account of the level design, written apart from the hint table: what each
// step needs in the game's rules (read from the live record), how it is done, and which steps each way out waits
// for. ST_HINT_GAMES sets the games per shard (five shards; 100 each by default); ST_HINT_SCRIPTS=DIR writes
// every game's script there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "fixture.h"
#include "game/automation.h"
#include "platform/cairo/raster_cache.h"
#include "platform/memory_medium.h"
#include "platform/web/medium_ref.h"

namespace st {
namespace {

struct Broken {
  std::string what;
};

class Player;
using Test = std::function<bool(Player&)>;

// One step of the level as this test knows it.
struct Step {
  const char* id;
  char room;                 // where it is done
  std::vector<const char*> after;  // the steps a way out needs done before this one (the level's order of needs)
  Test can, done;            // what the game's rules allow now; what the record shows once it is done
  std::function<void(Player&, const std::string& exact)> perform;  // from the room; `exact` is the third hint
  bool pickup = false;
  bool exit = false;
};

const std::vector<Step>& level();

struct Edge {
  char from;
  std::string how;  // an arrow ("right") or "jump CLASS"
  char to;
  Test open;
};

class Player {
 public:
  Player(const Library& lib, AlphaTester& hits, std::uint64_t seed) : rng(seed), seed_(seed) {
    RunOptions options;  // the game's own random numbers from the default seed, as a replayed script has them
    options.makeStore = [this] {
      return std::make_unique<Store>(std::make_unique<MediumRef>(memory_), [](const std::string&) {});
    };
    auto_ = std::make_unique<Automation>(lib, hits, nullptr, options, out_, err_);
  }

  std::mt19937_64 rng;
  std::set<std::pair<std::string, int>> textsShown;  // of this game
  int hints = 0, unneeded = 0, followed = 0, fullPresses = 0, restarts = 0, newGames = 0, outOfAir = 0;
  bool over = false;
  char exitFrom = 0;

  // -- the game as it stands
  Game& game() { return auto_->current().game(); }
  SaveRecord& rec() { return game().record(); }
  std::string screen() { return game().root().currentLabel(); }
  char room() {
    std::string s = screen();
    return s.size() == 1 ? s[0] : '?';
  }
  bool is(const char* key, double v) { return rec().is(key, v); }
  bool has(const char* key) { return rec().has(key); }
  bool held(const char* item) { return slotOf(item) > 0; }
  int slotOf(const std::string& item) {
    for (int n = 1; n <= 10; ++n)
      if (rec().is("slot" + std::to_string(n), item)) return n;
    return 0;
  }
  bool full() { return slotOf("empty") == 0; }
  bool wellOpen() { return is("itm6", 2) && is("itm7", 2) && is("itm8", 2); }
  bool viewOpen() {
    Clip* z = game().root().childClip("zooms");
    return z && z->currentFrame() != 1;
  }
  int roll(int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

  // -- input, through the automation interface; every line is kept for the replay
  void run(const std::vector<std::string>& lines) {
    std::string text;
    for (auto& l : lines) text += l + "\n";
    script_ += text;
    out_.str("");
    err_.str("");
    std::istringstream in(text);
    int status = auto_->run(in);
    if (status != 0 || out_.str().find("landed on") != std::string::npos)
      throw Broken{"the script stopped (" + std::to_string(status) + "): " + err_.str() + out_.str()};
  }
  void tap(const std::string& target, int times = 1) {
    std::vector<std::string> lines(static_cast<size_t>(std::max(times, 0)), "tap " + target);
    if (!lines.empty()) run(lines);
  }
  void expectInfo(const std::string& text) {
    if (game().fields.info != text) throw Broken{"expected \"" + text + "\", the info line says \"" + game().fields.info + "\""};
  }
  void select(const char* item) {
    int n = slotOf(item);
    if (!n) throw Broken{std::string("no place holds ") + item};
    if (!rec().is("hand", item)) tap("slot" + std::to_string(n));
  }
  void take(const char* cls, const char* key) {
    tap(std::string("@") + cls + ".itm");
    if (!is(key, 1)) throw Broken{std::string("tapped the ") + key + " and it was not taken"};
  }
  void closeView() {
    if (viewOpen()) tap("@backBtnMainMC_94.backBtn");
  }
  void comment(const std::string& text) { script_ += "# " + text + "\n"; }
  const std::string& script() const { return script_; }
  std::uint64_t seed() const { return seed_; }

  // -- moving
  void boot() {
    run({"tick 78", "expect screen menuz", "tick 28", "tap playBtn1", "expect screen intro", "tap startBtn2",
         "expect screen f"});
  }
  void restart() {
    comment("the game is closed and started again");
    ++restarts;
    char was = room();
    closeView();
    run({"deactivate", "restart", "tick 106", "expect screen menuz", "tap playBtn1",
         std::string("expect screen ") + was});
  }
  void newGame() {
    comment("New Game from the menu");
    ++newGames;
    closeView();
    run({"tap menuBtn", "tick 28", "tap newGameBtn", "expect screen intro", "tap startBtn2", "expect screen f"});
    textsShown.clear();
    lastStep_.clear();
    lastLevel_ = 0;
    stickTo_.clear();
  }
  void move(const Edge& e) {
    if (e.to == 'E') exitFrom = e.from;
    if (e.how.rfind("jump ", 0) == 0) run({"tap @" + e.how.substr(5) + ".btn1"});
    else run({"tap @" + arrow(e.how) + ".btn1", "tick"});
    if (room() == 'f' && e.to != 'f' && e.from != 'f') return;  // out of air on the way: back in the courtyard
    if (screen() != std::string(1, e.to) && !(e.to == 'E' && screen() == "end"))
      throw Broken{std::string("the way from ") + e.from + " " + e.how + " led to " + screen()};
  }
  static std::string arrow(const std::string& dir) {
    static const std::map<std::string, std::string> a = {{"right", "rightArrow_221"}, {"left", "leftArrowBtn_234"},
                                                          {"up", "upArrowBtn_224"}, {"down", "downArrowBtn_254"}};
    return a.at(dir);
  }
  void goTo(char target);
  bool reachable(char target);
  void detour(bool hoarder);

  // -- the hint button
  const Step* pressHint();
  void followExact(const Step& s);

  // -- what the way out still needs, as this test reckons it
  std::set<std::string> neededBy(const char* exitId);
  bool routeOpen(const std::set<std::string>& need);

 private:
  MemoryMedium memory_;
  std::ostringstream out_, err_;
  std::unique_ptr<Automation> auto_;
  std::string script_;
  std::uint64_t seed_;
  std::string lastStep_, stickTo_;
  int lastLevel_ = 0;
};

const std::vector<Edge>& edges() {
  auto always = [](Player&) { return true; };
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

bool Player::reachable(char target) {
  std::set<char> seen{room()};
  std::deque<char> todo{room()};
  while (!todo.empty()) {
    char r = todo.front();
    todo.pop_front();
    for (const Edge& e : edges())
      if (e.from == r && !seen.count(e.to) && e.open(*this)) {
        seen.insert(e.to);
        todo.push_back(e.to);
      }
  }
  return seen.count(target) > 0;
}

void Player::goTo(char target) {
  closeView();
  for (int guard = 0; room() != target; ++guard) {
    if (guard > 40) throw Broken{std::string("cannot find the way to ") + target};
    // The shortest way by the arrows open now.
    std::map<char, const Edge*> via;
    std::deque<char> todo{room()};
    via[room()] = nullptr;
    while (!todo.empty() && !via.count(target)) {
      char r = todo.front();
      todo.pop_front();
      for (const Edge& e : edges())
        if (e.from == r && !via.count(e.to) && e.open(*this)) {
          via[e.to] = &e;
          todo.push_back(e.to);
        }
    }
    if (!via.count(target)) throw Broken{std::string("no open way from ") + room() + " to " + target};
    const Edge* first = nullptr;
    for (char r = target; via[r]; r = via[r]->from) first = via[r];
    move(*first);
  }
}

// Presses that bring a wheel, dial, button or disk from `have` to `want`, `count` presses coming full circle.
int presses(int have, int want, int count) { return ((want - have) % count + count) % count; }

// The numbers of a text, in order ("Chest buttons 1 to 6: 3, 0, ..." gives 1, 6, 3, 0, ...).
std::vector<int> numbers(const std::string& text) {
  std::vector<int> out;
  static const std::regex n("[0-9]+");
  for (std::sregex_iterator m(text.begin(), text.end(), n), end; m != end; ++m) out.push_back(std::stoi(m->str()));
  return out;
}

// Presses the controls PREFIX1.. as many times as the text says, after `skip` numbers of its own.
void pressAsTold(Player& p, const std::string& exact, const std::string& prefix, int count, size_t skip) {
  std::vector<int> n = numbers(exact);
  if (n.size() != skip + static_cast<size_t>(count)) throw Broken{"cannot follow \"" + exact + "\""};
  for (int k = 1; k <= count; ++k) p.tap(prefix + std::to_string(k), n[skip + static_cast<size_t>(k - 1)]);
}

// Sets letter wheels to the capitals the text names after "to ".
void setLetters(Player& p, const std::string& exact, const std::string& lock) {
  static const std::regex word(" to ([A-Z]) ([A-Z]) ([A-Z]) ([A-Z]) ([A-Z])");
  std::smatch m;
  if (!std::regex_search(exact, m, word)) throw Broken{"cannot follow \"" + exact + "\""};
  for (int k = 1; k <= 5; ++k) {
    std::string have = p.rec().text("letter" + std::to_string(k)).value_or("A");
    int from = have.size() == 1 && have[0] >= 'A' && have[0] <= 'Z' ? have[0] - 'A' : 0;
    int up = presses(from, m[static_cast<size_t>(k)].str()[0] - 'A', 26);
    if (up <= 13) p.tap(lock + ".upA" + std::to_string(k), up);
    else p.tap(lock + ".downA" + std::to_string(k), 26 - up);
  }
}

// Sets digit dials to the digits the text names, reading each dial's setting with `setting`.
void setDigits(Player& p, const std::string& exact, const std::string& lock, int count,
               const std::function<int(int)>& setting) {
  std::vector<int> n = numbers(exact);
  if (n.size() != static_cast<size_t>(count)) throw Broken{"cannot follow \"" + exact + "\""};
  for (int k = 1; k <= count; ++k)
    p.tap(lock + ".n" + std::to_string(k), presses(setting(k), n[static_cast<size_t>(k - 1)], 10));
}

void use(Player& p, const char* item, const std::string& hotspot, const std::string& answer) {
  p.select(item);
  p.tap(hotspot);
  p.expectInfo(answer);
}

const std::vector<Step>& level() {
  auto free = [](Player& p) { return !p.full(); };
  auto setKey = [](const char* key, double v) { return [key, v](Player& p) { return p.is(key, v); }; };
  auto taken = [](const char* key) { return [key](Player& p) { return p.has(key); }; };
  auto well = [](Player& p) { return p.wellOpen(); };
  auto ignore = [](Player&, const std::string&) {};
  (void)ignore;
  static const std::vector<Step> steps = {
      {"1", 'f', {}, free, taken("itm6"),
       [](Player& p, const std::string&) {
         std::vector<std::string> lines;
         for (int b = 1; b <= 7; ++b) lines.push_back("drag bones.bone" + std::to_string(b) + " onto platform1");
         lines.push_back("tick");
         p.run(lines);
         p.take("Item_6_175", "itm6");
       },
       true},
      {"3", 'd', {}, [](Player& p) { return !p.is("chest2", 1); }, setKey("chest2", 1),
       [](Player& p, const std::string& exact) {
         p.tap("@_btnPresscopy29_304.btn1");
         pressAsTold(p, exact, "@cupboareDoorscopy3_111.diskmc", 3, 0);
         p.tap("@cupboareDoorscopy3_111.lever");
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
         if (!p.is("torch1", 2)) p.tap("@torchLight1_285.hit");
         if (!p.is("torch2", 2)) p.tap("@torchLight1copy_287.hit");
       }},
      {"7b", 'i', {"7a"}, [](Player& p) { return p.is("torch1", 2) && p.is("torch2", 2); }, setKey("leverA99", 2),
       [](Player& p, const std::string& exact) {
         p.tap("@_btnPresscopy25_204.btn1");
         pressAsTold(p, exact, "@wallPipePuzzle_96.s", 15, 0);
         p.tap("@leverMC4copy_288.hit");
         p.expectInfo("You pulled the lever.  ");
         p.closeView();
       }},
      {"7c", 'i', {"7b"}, [](Player& p) { return p.is("leverA99", 2) && !p.full(); }, taken("itm1"),
       [](Player& p, const std::string&) {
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
         pressAsTold(p, exact, "@cupboareDoorscopy_143.abtn", 4, 2);
         p.tap("@cupboareDoorscopy_143.lever");
         p.expectInfo("That worked!!");
       }},
      {"11b", 'b', {"11a"}, [](Player& p) { return p.is("shedLock", 1) && !p.is("chest1", 1); }, setKey("chest1", 1),
       [](Player& p, const std::string& exact) {
         p.tap("@_btnPresscopy28_269.btn1");
         pressAsTold(p, exact, "@cupboareDoorscopy2_101.abtn", 6, 2);
         p.tap("@cupboareDoorscopy2_101.lever");
         p.expectInfo("That worked!!");
       }},
      {"11c", 'b', {"11b"}, [](Player& p) { return p.is("shedLock", 1) && p.is("chest1", 1) && !p.full(); },
       taken("itm8"), [](Player& p, const std::string&) { p.take("Item_8_66", "itm8"); }, true},
      {"12a", 'c', {}, [](Player& p) { return !p.is("LOKER3", 1); }, setKey("LOKER3", 1),
       [](Player& p, const std::string& exact) {
         setDigits(p, exact, "@fridgeLock_129", 3, [&p](int k) {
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

const Step* stepById(const std::string& id) {
  for (const Step& s : level())
    if (id == s.id) return &s;
  return nullptr;
}

std::set<std::string> Player::neededBy(const char* exitId) {
  std::set<std::string> need;
  std::vector<const Step*> todo{stepById(exitId)};
  while (!todo.empty()) {
    const Step* s = todo.back();
    todo.pop_back();
    if (need.count(s->id) || (!s->exit && s->done(*this))) continue;
    need.insert(s->id);
    for (const char* a : s->after) todo.push_back(stepById(a));
  }
  return need;
}

bool Player::routeOpen(const std::set<std::string>& need) {
  for (const std::string& id : need) {
    const Step* s = stepById(id);
    if (s->can(*this) && !(s->pickup && full())) return true;
  }
  return false;
}

const Step* Player::pressHint() {
  game().setInfo("");
  tap("hintBtn");
  ++hints;
  std::string id = rec().text("hintStep").value_or("");
  int lvl = rec().whole("hintLevel", 1, 3).value_or(0);
  const std::string shown = game().fields.info;
  auto fail = [&](const std::string& why) {
    throw Broken{"the hint \"" + shown + "\" (step " + id + ", level " + std::to_string(lvl) + ") " + why};
  };
  if (shown.empty()) fail("is empty: the button showed nothing");
  if (full()) ++fullPresses;
  const Step* s = stepById(id);
  if (!s) fail("names a step this level does not have");
  if (!s->exit && s->done(*this)) fail("names a step already done");
  if (!s->can(*this)) fail("names a step that cannot be done now");
  if (s->pickup && full()) fail("names a pickup while all ten places are full");
  std::set<std::string> h = neededBy("21h"), sc = neededBy("22s");
  bool needed = (h.count(id) && routeOpen(h)) || (sc.count(id) && routeOpen(sc));
  if (!needed) {
    ++unneeded;
    fail("names a step no open way out needs");
  }
  if (lvl != (id == lastStep_ ? std::min(lastLevel_ + 1, 3) : 1)) fail("is not at the level that follows the last press");
  // Once a hint has chosen between the exits (a step only one of them needs), the hints keep to that exit
  // while it can still be reached.
  if (!stickTo_.empty()) {
    std::set<std::string> kept = stickTo_ == "21h" ? h : sc;
    if (routeOpen(kept) && !kept.count(id)) fail("leaves the way out " + stickTo_ + " hinted at before, still open");
  }
  if (h.count(id) != sc.count(id)) stickTo_ = h.count(id) ? "21h" : "22s";
  textsShown.insert({id, lvl});
  if (!rec().is("hintsUsed", static_cast<double>(textsShown.size())))
    fail("leaves hintsUsed at " + std::to_string(rec().whole("hintsUsed", 0, 1000000).value_or(-1)) + " after " +
         std::to_string(textsShown.size()) + " different texts");
  lastStep_ = id;
  lastLevel_ = lvl;
  return s;
}

// Presses on to the exact action and does just what it says, from where the player stands.
void Player::followExact(const Step& s) {
  const Step* now = &s;
  while (lastLevel_ < 3) {
    now = pressHint();
    if (now != &s) throw Broken{std::string("pressing again moved the hint from ") + s.id + " to " + now->id};
  }
  std::string exact = game().fields.info;
  comment("following the hint: " + exact);
  ++followed;
  goTo(s.room);
  s.perform(*this, exact);
  if (!s.exit && !s.done(*this)) throw Broken{"followed to the letter, \"" + exact + "\" left its step undone (info: \"" + game().fields.info + "\")"};
  if (s.exit) over = true;
}

// Presses on a lock that change its settings without opening it, a keepsake, a wait, a walk, the optional lever.
void Player::detour(bool hoarder) {
  char r = room();
  int pick = hoarder && chance(0.5) ? 1 : roll(8);
  if (pick == 0) {  // a few trial presses on a lock of this room
    struct Trial {
      char room;
      std::string view, control;
      int controls;
    };
    static const std::vector<Trial> trials = {
        {'d', "@_btnPresscopy29_304.btn1", "@cupboareDoorscopy3_111.diskmc", 3},
        {'i', "@_btnPresscopy25_204.btn1", "@wallPipePuzzle_96.s", 15},
        {'b', "@zoomShedBtn.btn1", "@cupboareDoorscopy_143.abtn", 4},
        {'b', "@zoomCrateBtn.btn1", "@metalBox12copy2_144.upA", 5},
        {'u', "", "@littleBox2copy_118.btnFlip", 4},
        {'c', "", "@fridgeLock_129.n", 3},
        {'a', "", "@toolboxMc_125.n", 4},
        {'g', "", "@crateLock24_137.downA", 5},
    };
    const Trial& t = trials[static_cast<size_t>(roll(static_cast<int>(trials.size())))];
    bool reachable = (t.room == 'i' ? is("torch1", 2) && is("torch2", 2) : true) &&
                     (t.room == 'a' ? is("vines1", 2) && game().fields.toolBoxG != 1 : true) &&
                     (t.room == 'g' ? is("dark1", 2) && !is("abox", 1) : true) &&
                     (t.room == 'c' ? !is("LOKER3", 1) : true) && (t.room == 'u' ? wellOpen() && !is("lockbox1", 1) : true) &&
                     (t.room == 'd' ? !is("chest2", 1) : true) &&
                     (t.view == "@zoomShedBtn.btn1" ? !is("shedLock", 1) : true) &&
                     (t.view == "@zoomCrateBtn.btn1" ? !is("crateLock1", 1) : true);
    if (!reachable) return;
    comment("trial presses");
    goTo(t.room);
    if (!t.view.empty()) tap(t.view);
    for (int n = 1 + roll(4); n > 0; --n) tap(t.control + std::to_string(1 + roll(t.controls)), 1 + roll(3));
    if (chance(0.5)) closeView();
  } else if (pick == 1) {  // a keepsake, when there is one here and a place for it
    struct Keepsake {
      char room;
      const char* cls;
      const char* key;
      Test can;
    };
    static const std::vector<Keepsake> keep = {
        {'a', "Item_15_87", "itm15", [](Player&) { return true; }},
        {'k', "Item_12_62", "itm12", [](Player&) { return true; }},
        {'r', "Item_19_192", "itm19", [](Player&) { return true; }},
        {'d', "Item_5_71", "itm5", [](Player& p) { return p.is("itm14", 2); }},
        {'u', "Item_13_60", "itm13", [](Player& p) { return p.is("lockbox1", 1); }},
        {'s', "Item_16_202", "itm16", [](Player&) { return true; }},
        {'s', "Item_25_200", "itm25", [](Player&) { return true; }},
        {'s', "Item_11_64", "itm11", [](Player& p) { return p.is("vines2", 2); }},
        {'h', "Item_17_198", "itm17", [](Player& p) { return p.is("leverW1", 2) && p.is("leverW2", 2) && p.is("leverW3", 2); }},
        {'h', "Item21_196", "itm21", [](Player& p) { return p.is("leverW1", 2) && p.is("leverW2", 2) && p.is("leverW3", 2); }},
        {'h', "Item_22_188", "itm22", [](Player& p) { return p.is("leverW1", 2) && p.is("leverW2", 2) && p.is("leverW3", 2); }},
        {'h', "Item23_186", "itm23", [](Player& p) { return p.is("leverW1", 2) && p.is("leverW2", 2) && p.is("leverW3", 2); }},
        {'s', "Item_18_194", "itm18", [](Player& p) { return p.is("vines2", 2); }},
        {'s', "Item_20_190", "itm20", [](Player& p) { return p.is("vines2", 2); }},
        {'a', "Item_24_195", "itm24", [](Player&) { return true; }},
    };
    // A hoarder goes for one wherever it lies; anyone else takes what lies in this room.
    std::vector<const Keepsake*> open;
    for (const Keepsake& k : keep)
      if ((hoarder ? reachable(k.room) : k.room == r) && !has(k.key) && !full() && k.can(*this)) open.push_back(&k);
    if (open.empty()) return;
    const Keepsake& k = *open[static_cast<size_t>(roll(static_cast<int>(open.size())))];
    comment("a keepsake");
    goTo(k.room);
    if (has(k.key) || full()) return;
    if (std::string(k.key) == "itm24") tap("@stoneMove_312.lift.btn1");  // the scarab lies under the worm stone
    take(k.cls, k.key);
    if (std::string(k.key) == "itm24") tap("@stoneMove_312.putBack.btn1");
  } else if (pick == 2) {  // a wait: under water the air may run out
    int ticks = 1 + roll(r >= 'j' ? 1500 : 60);
    run({"tick " + std::to_string(ticks)});
    if (r >= 'j' && room() == 'f') ++outOfAir;
  } else if (pick == 3 && wellOpen() && r == 'm') {
    tap("@leverMC4copy2_217.hit");
  } else {  // a step along an open arrow
    closeView();
    std::vector<const Edge*> out;
    for (const Edge& e : edges())
      if (e.from == r && e.open(*this)) out.push_back(&e);
    if (!out.empty()) move(*out[static_cast<size_t>(roll(static_cast<int>(out.size())))]);
  }
}

struct Figures {
  int games = 0, hints = 0, unneeded = 0, failures = 0;
  int exitH = 0, exitS = 0, followed = 0, fullPresses = 0, restarts = 0, newGames = 0, outOfAir = 0;
  void add(const Player& p) {
    hints += p.hints;
    unneeded += p.unneeded;
    followed += p.followed;
    fullPresses += p.fullPresses;
    restarts += p.restarts;
    newGames += p.newGames;
    outOfAir += p.outOfAir;
  }
};

constexpr int kActions = 1200;

// One random game; false (with the replay printed) when a check fails.
bool playOne(const Library& lib, AlphaTester& hits, std::uint64_t seed, Figures& fig) {
  Player p(lib, hits, seed);
  bool hoarder = p.chance(0.3), newGameDone = false;
  const char* wanted = p.chance(0.5) ? "21h" : "22s";  // the way out this player is after; the other is taken rarely
  try {
    p.boot();
    for (int action = 0; action < kActions && !p.over; ++action) {
      if (p.chance(0.4)) {
        const Step* s = p.pressHint();
        if (p.chance(0.5) && !(s->exit && s->id != std::string(wanted))) {
          p.followExact(*s);
          continue;
        }
      }
      double r = std::uniform_real_distribution<double>(0, 1)(p.rng);
      if (r < 0.02) {
        p.restart();
      } else if (r < 0.025 && !newGameDone) {
        newGameDone = true;
        p.newGame();
      } else if (r < 0.3 || (hoarder && r < 0.45)) {
        p.detour(hoarder);
      } else {
        std::vector<const Step*> can;
        for (const Step& s : level())
          if (!s.done(p) && s.can(p)) can.push_back(&s);
        if (can.empty()) throw Broken{"nothing can be done: the game is stuck"};
        const Step& s = *can[static_cast<size_t>(p.roll(static_cast<int>(can.size())))];
        bool onlyExits = std::all_of(can.begin(), can.end(), [](const Step* c) { return c->exit; });
        if (s.exit && !p.chance(std::string(s.id) == wanted || onlyExits ? 0.3 : 0.005)) continue;  // play on
        p.comment("step " + std::string(s.id));
        p.goTo(s.room);
        // The steps that set a lock follow a text of their own making: the target settings, counted from now.
        std::string exact;
        if (std::string(s.id) == "3") {
          for (int k = 1; k <= 3; ++k) {
            double a = p.rec().number("diskPo" + std::to_string(k)).value_or(k == 1 ? 67.5 : k == 2 ? 202.5 : 45);
            exact += std::to_string(presses(static_cast<int>(a / 22.5), 0, 16)) + " ";
          }
        } else if (std::string(s.id) == "7b") {
          const int positions[] = {4, 4, 4, 4, 4, 2, 4, 4, 2, 2, 4, 2, 4, 4, 4};
          for (int k = 1; k <= 15; ++k)
            exact += std::to_string(presses(p.game().fields.ps[static_cast<size_t>(k)].value_or(2), 1, positions[k - 1])) + " ";
        } else if (std::string(s.id) == "11a" || std::string(s.id) == "11b" || std::string(s.id) == "20a") {
          bool box = std::string(s.id) == "20a", chest = std::string(s.id) == "11b";
          std::vector<int> want = box ? std::vector<int>{4, 2, 1, 3} : chest ? std::vector<int>{2, 4, 1, 3, 5, 1} : std::vector<int>{3, 1, 4, 2};
          exact = "0 0 ";
          for (size_t k = 1; k <= want.size(); ++k) {
            int have = p.rec().whole((box ? "btnFlip" : "abtn") + std::to_string(k), 1, 5).value_or(1);
            exact += std::to_string(presses(have, want[k - 1], chest ? 5 : 4)) + " ";
          }
        } else if (std::string(s.id) == "9b") {
          exact = " to W A V E S ";
        } else if (std::string(s.id) == "16") {
          exact = " to O T T E R ";
        } else if (std::string(s.id) == "12a") {
          exact = "7 3 2";
        } else if (std::string(s.id) == "17t") {
          exact = "2 5 0 3";
        }
        s.perform(p, exact);
        if (s.exit) p.over = true;
      }
    }
    if (!p.over) throw Broken{std::to_string(kActions) + " actions and no way out reached"};
    std::string count = p.textsShown.empty() ? "" : std::to_string(p.textsShown.size()) + (p.textsShown.size() == 1 ? " hint" : " hints");
    DisplayObject* t = p.game().root().child("hintsText");
    if (!t || t->text() != count) throw Broken{"the end screen says \"" + (t ? t->text() : "?") + "\" after " + std::to_string(p.textsShown.size()) + " different hint texts"};
    (p.exitFrom == 'h' ? fig.exitH : fig.exitS)++;
  } catch (const Broken& b) {
    ++fig.failures;
    fig.add(p);
    ADD_FAILURE() << "random game, seed " << seed << ": " << b.what << "\nReplay it as a scenario script:\n"
                  << "# seed " << seed << "\n" << p.script() << "# here: " << b.what << "\n";
    return false;
  }
  fig.add(p);
  if (const char* dir = std::getenv("ST_HINT_SCRIPTS"))  // to look at what the random players do
    std::ofstream(std::string(dir) + "/game-" + std::to_string(seed) + ".st") << "# seed " << seed << "\n" << p.script();
  return true;
}

int gamesPerShard() {
  const char* n = std::getenv("ST_HINT_GAMES");
  int v = n ? std::atoi(n) : 0;
  return v > 0 ? v : 100;
}

class HintPlay : public ::testing::TestWithParam<int> {};

TEST_P(HintPlay, EveryHintInRandomGamesCanBeDoneLeadsToAnOpenWayOutAndSaysWhatItDoes) {
  static std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  HitMasks hits(rasterHitMask);
  Figures fig;
  const int games = gamesPerShard();
  for (int g = 0; g < games; ++g) {
    std::uint64_t seed = 1000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(g);
    ++fig.games;
    if (!playOne(*lib, hits, seed, fig) && fig.failures >= 3) break;  // a few replays are enough to go on
  }
  std::cout << "hint play, shard " << GetParam() << ": " << fig.games << " games (" << fig.exitH << " out by the floodgate, "
            << fig.exitS << " by the sea cave; " << fig.restarts << " restarts, " << fig.newGames << " New Games, "
            << fig.outOfAir << " times out of air), " << fig.hints << " hints (" << fig.fullPresses
            << " with the places full, " << fig.followed << " followed to the letter), " << fig.unneeded
            << " named a step no open way out needs, " << fig.failures << " games failed\n";
}

INSTANTIATE_TEST_SUITE_P(Shards, HintPlay, ::testing::Range(0, 5));

}  // namespace
}  // namespace st
