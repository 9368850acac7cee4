#pragma once
// Controllers are bound to clips by art class. Each controller file registers its classes with a static
// ControllerBinding, so that redrawn or moved art needs no code change.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/display.h"

namespace st {

using ControllerFactory = std::function<std::unique_ptr<Controller>(Clip& clip, Game& game)>;

struct ControllerBinding {
  ControllerBinding(std::initializer_list<const char*> artClasses, ControllerFactory factory);
};

// Binds a controller kind to every row of a table whose rows name their art class (`artClass`): the controller of
// a clip gets the row of its class. A new row is all a new class needs. Use: `const bool bound = bindEachRow<X>(kRows);`
template <class ControllerT, class Row, std::size_t N>
bool bindEachRow(const Row (&rows)[N]) {
  for (const Row& row : rows) {
    const Row* r = &row;
    ControllerBinding({row.artClass}, [r](Clip& c, Game& g) { return std::make_unique<ControllerT>(c, g, *r); });
  }
  return true;
}

// The controller for a clip of this art class, or null when the class has none.
std::unique_ptr<Controller> makeController(Clip& clip, Game& game);
// Every art class that has a controller (for the content checks).
std::vector<std::string> boundClasses();

// A controller with the game at hand.
class GameController : public Controller {
 public:
  GameController(Clip& clip, Game& game) : Controller(clip), game_(game) {}

 protected:
  Game& game_;
  SaveRecord& record() { return game_.record(); }
  // A named child of this clip, or null; controllers look children up by instance name.
  DisplayObject* named(const std::string& name) const { return clip_.child(name); }
  Clip* namedClip(const std::string& name) const { return clip_.childClip(name); }
};

}  // namespace st
