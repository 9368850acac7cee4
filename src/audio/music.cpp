// Music and the grinding effect, and the two music toggles (menu and game screens).
#include "audio/music.h"

#include "game/registry.h"

namespace st::music {

void handleDeactivate(Game& game) {
  GameFields& f = game.fields;
  if (!f.musicPlaying) return;
  game.sound.stop(f.my_channel);
  // The menu track stops too, so that the flag and what is heard agree while the menu is shown.
  game.sound.stop(f.my_channelM);
  f.musicPlaying = false;
}

void playGrind(Game& game) { game.fields.sound_channel_1 = game.sound.play(game.fields.my_sound2, 0, 1); }

namespace {

class MusicToggle : public GameController {
 public:
  MusicToggle(Clip& clip, Game& game, bool menu) : GameController(clip, game), menu_(menu) {}

  void frameAction(int frame) override {
    if (frame != 1) return;
    Clip* btn = namedClip("soundBtn");
    if (!btn) return;
    if (game_.fields.musicPlaying) {
      btn->gotoAndStop(1);
      start();
    } else {
      btn->gotoAndStop(2);
    }
    btn->on(PointerEvent::Press, "playSound", [this](DisplayObject&) { playSound(); });
  }

 private:
  Channel& channel() { return menu_ ? game_.fields.my_channelM : game_.fields.my_channel; }
  void start() {
    const std::string& track = menu_ ? game_.fields.my_soundM : game_.fields.my_sound;
    channel() = game_.sound.play(track, 0, 9999);
  }
  void playSound() {
    Clip* btn = namedClip("soundBtn");
    if (game_.fields.musicPlaying) {
      if (btn) btn->gotoAndStop(2);
      game_.sound.stop(channel());
      game_.fields.musicPlaying = false;
    } else {
      if (btn) btn->gotoAndStop(1);
      game_.fields.musicPlaying = true;
      start();
    }
  }
  bool menu_;
};

const ControllerBinding menuToggle({"MusicMenuMc_52"},
                                   [](Clip& c, Game& g) { return std::make_unique<MusicToggle>(c, g, true); });
const ControllerBinding gameToggle({"popUpMccopy_179"},
                                   [](Clip& c, Game& g) { return std::make_unique<MusicToggle>(c, g, false); });

}  // namespace
}  // namespace st::music
