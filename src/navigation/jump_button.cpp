// Buttons in the scenery that lead straight to a room, without a fade.
#include <string>

#include "game/registry.h"

namespace st {
namespace {

struct Jump {
  const char* artClass;
  const char* room;
};
const Jump kJumps[] = {
    {"_btnPresscopy23_276", "j"},  // the well shaft
    {"_btnPresscopy26_307", "u"},  // the breach
    {"_btnPresscopy27_294", "o"},  // the crack in the treasury ceiling
    {"_btnPresss1copy7_232", "e"},  // the crawl-hole
};

class JumpButton : public GameController {
 public:
  JumpButton(Clip& clip, Game& game, const Jump& jump) : GameController(clip, game), room_(jump.room) {}

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.stop();
    if (DisplayObject* b = named("btn1")) b->on(PointerEvent::Click, "b33BP", [this](DisplayObject&) { b33BP(); });
  }

 private:
  void b33BP() {
    std::string to = room_;
    game_.show(to);  // this button leaves with its room
  }

  std::string room_;
};

const bool registered = bindEachRow<JumpButton>(kJumps);

}  // namespace
}  // namespace st
