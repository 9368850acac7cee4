// The hint button in random games. Seeded random players play the real game through the automation interface
// (the player's own input path): random steps in any order their preconditions allow, detours, trial presses on
// the locks, waits under water until the air runs out, restarts, New Game, keepsakes until the places are full,
// and either way out. They press the hint at random points and check each time, against the game as it stands:
// the step hinted at is not done, can be done now, is needed by a way out still open, is no pickup while the
// places are full, keeps to the way out chosen before while it is open, climbs a level only on the same step,
// and the count of texts shown is the number of different ones; and, now and then, that the third text followed
// to the letter from where the player stands does what it says. A failing game is printed as a scenario script.
//
// The level is this test's own account of the level design, written apart from the hint table: what each
// step needs in the game's rules (read from the live record), how it is done, and which steps each way out waits
// for (hint_play_level.cpp). ST_HINT_GAMES sets the games per shard (five shards; 100 each by default);
// ST_HINT_SCRIPTS=DIR writes every game's script there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <tuple>

#include "fixture.h"
#include "hint_play.h"
#include "platform/cairo/raster_cache.h"

namespace st::hintplay {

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
// The way an exact hint gives from a room the player knows ("From the launch: right, right, up, ...", "Down the
// well, go right twice", "Up the cobra's stair, go left and down"): the room it starts from and the moves, an
// arrow's direction or "well". Nothing for a text that gives no way.
struct Way {
  char from = 0;
  std::vector<std::string> moves;
};

std::optional<Way> wayOf(const std::string& text) {
  static const std::vector<std::tuple<std::string, char, std::string>> starts = {
      {"From the launch:", 'j', ""}, {"Down the well,", 'f', "well"}, {"Up the cobra's stair,", 'e', "up"}};
  for (auto& [phrase, from, first] : starts) {
    if (text.rfind(phrase, 0) != 0) continue;
    Way w{from, {}};
    if (!first.empty()) w.moves.push_back(first);
    std::string rest = text.substr(phrase.size());
    rest = rest.substr(0, std::min({rest.find('.'), rest.find(';'), rest.find(':'), rest.find(" and pull"),
                                    rest.find(" and take")}));
    static const std::regex word("[a-z]+");
    for (std::sregex_iterator m(rest.begin(), rest.end(), word), end; m != end; ++m) {
      std::string wd = m->str();
      if (wd == "right" || wd == "left" || wd == "up" || wd == "down") w.moves.push_back(wd);
      else if (wd == "twice" && !w.moves.empty()) w.moves.push_back(w.moves.back());
    }
    return w;
  }
  return std::nullopt;
}

// Presses on to the exact action and does just what it says, from where the player stands: the way it gives, if
// any, move by move, then the action.
void Player::followExact(const Step& s) {
  const Step* now = &s;
  while (lastLevel_ < 3) {
    now = pressHint();
    if (now != &s) throw Broken{std::string("pressing again moved the hint from ") + s.id + " to " + now->id};
  }
  std::string exact = game().fields.info;
  comment("following the hint: " + exact);
  ++followed;
  if (auto way = wayOf(exact)) {
    goTo(way->from);
    for (const std::string& m : way->moves) {
      const Edge* e = nullptr;
      for (const Edge& x : edges())
        if (x.from == room() && (x.how == m || (m == "well" && x.to == 'j' && x.from == 'f')) && x.open(*this)) e = &x;
      if (!e && m == "down" && room() == 'h' && s.exit) {
        move({'h', "down", 'E', nullptr});
        break;
      }
      if (!e) throw Broken{"\"" + exact + "\": no way " + m + " from " + room()};
      move(*e);
    }
    if (screen() == "end" && s.exit) {
      over = true;
      return;
    }
    if (room() != s.room) throw Broken{"\"" + exact + "\" leads to " + screen() + ", not to " + s.room};
  }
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


}  // namespace st::hintplay
