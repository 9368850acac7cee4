// The four room arrows: a click starts the fade of the room shown and names the target; the fade shows it.
#include <string>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

enum class Direction { Right, Left, Up, Down };

class NavArrow : public GameController {
 public:
  NavArrow(Clip& clip, Game& game, Direction direction) : GameController(clip, game), direction_(direction) {}

  void frameAction(int frame) override {
    if (frame != 1) return;
    clip_.stop();
    if (DisplayObject* b = named("btn1")) b->on(PointerEvent::Click, "b33BP", [this](DisplayObject&) { b33BP(); });
  }

 private:
  const std::string& target() const {
    const GameFields& f = game_.fields;
    switch (direction_) {
      case Direction::Right: return f.rightMove;
      case Direction::Left: return f.leftMove;
      case Direction::Up: return f.upMove;
      case Direction::Down: return f.downMove;
    }
    return f.rightMove;
  }

  void b33BP() {
    std::string po = record().text(keys::kPo).value_or("");
    Clip* fade = game_.root().childClip("fade" + po);
    if (!fade) {
      // A room drawn without its fade would leave the player stuck: move at once instead.
      game_.fields.newPo = target();
      std::string to = game_.fields.newPo;
      game_.show(to);  // this arrow may be gone now
      return;
    }
    // From frame 1 even if the fade stands elsewhere. Before its frame 2 a second arrow only renames the target.
    fade->gotoAndStop(1);
    fade->play();
    game_.fields.newPo = target();
  }

  Direction direction_;
};

ControllerFactory arrow(Direction d) {
  return [d](Clip& c, Game& g) { return std::make_unique<NavArrow>(c, g, d); };
}
const ControllerBinding right({"rightArrow_221"}, arrow(Direction::Right));
const ControllerBinding left({"leftArrowBtn_234"}, arrow(Direction::Left));
const ControllerBinding up({"upArrowBtn_224"}, arrow(Direction::Up));
const ControllerBinding down({"downArrowBtn_254"}, arrow(Direction::Down));

}  // namespace
}  // namespace st
