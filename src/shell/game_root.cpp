// The GameRoot: its frames are the screens. Boot, splash, menu, intro, game start, the room entries and the end.
#include <string>

#include "audio/music.h"
#include "game/registry.h"
#include "hud/hint_button.h"
#include "inventory/inventory.h"
#include "navigation/rooms.h"
#include "puzzles/bone_test.h"
#include "puzzles/pipe_state.h"
#include "state/record_keys.h"

namespace st {
namespace {

// Runs the screens from the root clip: the frame or room label it reaches picks a handler, which
// wires that screen's buttons, and game_.show moves the root on. Control goes from boot through
// splash and menu to the intro or straight to the run frame, where gameStart prepares the record
// and shows a room; the end frame clears that record. The record is the shared state that picks
// the path: the held item key tells Play that a game exists, and slot 1 tells gameStart whether to
// fill in a new one. The splash and menu clips act on the root from their own timelines.
constexpr int kBoot = 1, kSplash = 2, kMenu = 3, kIntro = 4, kRun = 5, kEnd = 39;

class GameRoot : public GameController {
 public:
  using GameController::GameController;

  void frameAction(int frame) override {
    switch (frame) {
      case kBoot: boot(); break;
      case kSplash: globals(); break;
      case kMenu: menu(); break;
      case kIntro: intro(); break;
      case kRun: gameStart(); break;
      case kEnd: endScreen(); break;
      // Rooms are matched by label, not by number; a frame whose label is no room does nothing
      // here.
      default: {
        std::string label = clip_.currentLabel();
        if (rooms::isRoom(label)) rooms::enter(game_, label);
      }
    }
  }

 private:
  void boot() {
    // Does not stop: the GameRoot plays on to frame 2 at the next tick.
    game_.deactivateHandler = [this] { music::handleDeactivate(game_); };
  }

  void globals() {
    GameFields& f = game_.fields;
    // The web page's import stores the record under this name and falls back to the same text when
    // the field is empty, so the two must stay equal.
    f.so = "saveData";
    f.link1 = ST_LINK_HOME;
    f.link2 = ST_LINK_HOME;
    f.linkWt = ST_LINK_WALKTHROUGH;
    f.my_sound = "SoundId";
    f.my_soundM = "SoundIdM";
    f.my_sound2 = "grindSound";
    f.my_channel = f.my_channelM = f.sound_channel_1 = Channel{};
    f.musicPlaying = true;
    f.info = "";
    f.rightMove = f.leftMove = f.upMove = f.downMove = "b";
    // The desktop has no default context menu to hide.
    clip_.stop();
  }

  void menu() {
    clip_.stop();
    game_.sound.stopAll();
    bones::stopTest(game_);
    struct Btn {
      const char* name;
      const char* handler;
      void (GameRoot::*fn)();
    };
    static const Btn buttons[] = {{"playBtn1", "playBtn1Press", &GameRoot::playBtn1Press},
                                  {"moreGamesBtn1", "moreGamesBtn1Press", &GameRoot::moreGamesBtn1Press},
                                  {"newGameBtn", "newGameBtnPress", &GameRoot::newGameBtnPress}};
    for (auto& b : buttons) {
      if (DisplayObject* d = named(b.name)) {
        // Hidden here and shown again by MenuRevealClip at its frames 18, 23 and 28, which looks
        // the buttons up by these same names.
        d->setVisible(false);
        auto fn = b.fn;
        d->on(PointerEvent::Press, b.handler, [this, fn](DisplayObject&) { (this->*fn)(); });
      }
    }
  }

  void playBtn1Press() {
    SaveRecord& s = record();
    // Presence counts, not the value: gameStart writes "empty" here, so a player holding nothing
    // still resumes.
    game_.show(s.has(keys::kHand) ? "run" : "intro");
  }
  void newGameBtnPress() {
    // Clearing also removes slot 1, so gameStart treats the run after the intro as a new game.
    record().clear();
    game_.show("intro");
  }
  void moreGamesBtn1Press() { game_.browser.open(game_.fields.link1, "_blank"); }
  void playBtn3Press() { game_.show("run"); }
  void menuBtnPress() { game_.show("menuz"); }
  void playBtn2Press() { game_.show("intro"); }
  void moreGamesBtn2Press() { game_.browser.open(game_.fields.link1, "_blank"); }

  void intro() {
    if (DisplayObject* b = named("startBtn2"))
      b->on(PointerEvent::Press, "playBtn3Press", [this](DisplayObject&) { playBtn3Press(); });
  }

  void gameStart() {
    SaveRecord& s = record();                       // 1
    game_.sound.stopAll();                           // 2
    if (!s.has(keys::kPo)) s.write(keys::kPo, "f");            // 3
    // Read before the loop below writes slot 1; taken afterwards it would be false even in a new
    // game, and the pipe wall would keep its old positions.
    bool newGame = !s.has(keys::kSlot(1));
    pipes::atGameStart(game_, newGame);              // 4: the pipe wall starts afresh in a new game
    if (newGame) {                                   // 5
      s.write(keys::kSecs, 0.0);
      s.write(keys::kHand, "empty");
      for (int n = 1; n <= inventory::kPlaces; ++n) s.write(inventory::placeKey(n), "empty");
    }
    if (DisplayObject* m = named("menuBtn"))         // 6
      m->on(PointerEvent::Press, "menuBtnPress", [this](DisplayObject&) { menuBtnPress(); });
    inventory::fillSlots(game_);                     // 7
    inventory::attachPlaceHandlers(game_);
    std::string po = s.text(keys::kPo).value_or("f");     // 8
    // Only a damaged record names no room: start in the courtyard rather than on a broken screen.
    game_.show(rooms::isRoom(po) ? po : "f");
  }

  // The order matters: the seconds and the hint count are taken before clear() empties the record.
  // With the held item gone too, Play on the menu leads to the intro again.
  void endScreen() {
    clip_.stop();                                    // 1
    SaveRecord& s = record();                        // 2
    if (auto secs = s.number(keys::kSecs)) game_.fields.secs = *secs;  // 3
    hints::showCount(game_);                         // the hints used, under the score
    s.clear();                                       // 4
    game_.sound.stop(game_.fields.my_channel);       // 5
    game_.fields.musicPlaying = false;
    if (DisplayObject* b = named("playBtn2"))        // 6
      b->on(PointerEvent::Press, "playBtn2Press", [this](DisplayObject&) { playBtn2Press(); });
    if (DisplayObject* b = named("moreGamesBtn2"))
      b->on(PointerEvent::Press, "moreGamesBtn2Press", [this](DisplayObject&) { moreGamesBtn2Press(); });
  }
};

// The splash plays its 78 frames and hands over to the menu.
class SplashClip : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    // Compared with the clip's own length, so the splash can change length without an edit here.
    if (frame == clip_.totalFrames()) {
      clip_.stop();
      game_.show("menuz");
    }
  }
};

// Reveals the three menu buttons one by one.
class MenuRevealClip : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    // The buttons are children of the root, not of this clip, so they are looked up there.
    Clip& root = game_.root();
    auto reveal = [&](const char* name) {
      if (auto* b = root.child(name)) b->setVisible(true);
    };
    if (frame == 18) reveal("playBtn1");
    if (frame == 23) reveal("newGameBtn");
    if (frame == 28) {
      reveal("moreGamesBtn1");
      clip_.stop();
    }
  }
};

const ControllerBinding root({"GameRoot"}, [](Clip& c, Game& g) { return std::make_unique<GameRoot>(c, g); });
const ControllerBinding splash({"SplashClip"}, [](Clip& c, Game& g) { return std::make_unique<SplashClip>(c, g); });
const ControllerBinding reveal({"Symbol9_45"}, [](Clip& c, Game& g) { return std::make_unique<MenuRevealClip>(c, g); });

}  // namespace
}  // namespace st
