#pragma once
// The random players of hint_play_test.cpp: a player driving the real game through the automation interface, and
// this test's own account of the level (hint_play_level.cpp): its steps, what each needs in the game's rules, how
// each is done, and the arrows between the rooms.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/automation.h"
#include "platform/memory_medium.h"
#include "platform/web/medium_ref.h"

namespace st::hintplay {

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


const std::vector<Edge>& edges();
const Step* stepById(const std::string& id);
// Presses that bring a wheel, dial, button or disk from `have` to `want`, `count` presses coming full circle.
int presses(int have, int want, int count);

}  // namespace st::hintplay
