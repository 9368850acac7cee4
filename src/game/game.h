#pragma once
// One run of the application as the game's controllers see it: the GameRoot's fields, the shared record and
// the platform facilities. Controllers reach everything through here; there is no messaging between them.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "game/cues.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/store.h"

namespace st {

// The fields of the GameRoot. They live for one run of the application and are never persisted; New Game and
// the end screen leave them alone.
struct GameFields {
  std::string so;        // the store name of the record
  SaveRecord* s = nullptr;  // the open record
  std::string info;      // the info line's text
  std::string rightMove, leftMove, upMove, downMove;
  std::string newPo;
  bool musicPlaying = true;
  std::string my_sound, my_soundM, my_sound2;   // library names of the game track, menu track, grinding
  Channel my_channel, my_channelM, sound_channel_1;
  std::string link1, link2, linkWt;
  std::optional<double> secs;                    // final count of the last finished game
  std::array<std::optional<int>, 16> ps{};       // pipe segments ps1..ps15 (index 0 unused)
  std::array<std::optional<int>, 5> pLock{};     // toolbox dials pLock1..pLock4 (index 0 unused)
  std::optional<int> toolBoxG;
};

class Game {
 public:
  Game(Scene& scene, Store& store, SoundSystem& sound, Browser& browser, Random& random)
      : scene(scene), store(store), sound(sound), browser(browser), random(random) {}

  Scene& scene;
  Store& store;
  SoundSystem& sound;
  Browser& browser;
  Random& random;
  GameFields fields;
  // Where the game's moments are announced to the presentation (a pickup, a wrong code); null: no one listens.
  Cues* cues = nullptr;

  Clip& root() const { return scene.root(); }
  // Opens the record by the store name (the same live record every time) and keeps it in the field `s`.
  SaveRecord& record() {
    fields.s = &store.open(fields.so.empty() ? "saveData" : fields.so);
    return *fields.s;
  }
  void setInfo(const std::string& text) { fields.info = text; }
  // Shows a GameRoot frame by label and stops there.
  void show(const std::string& label) { root().gotoAndStop(label); }

  // The lost-foreground notice goes to whatever the boot frame registered.
  std::function<void()> deactivateHandler;
  void deactivate() {
    if (deactivateHandler) deactivateHandler();
  }
};

}  // namespace st
