/*
 * Keeps one map from art class to controller factory, filled by static bindings and consulted for
 * each clip that needs a controller.
 */
#include "game/registry.h"

#include <map>

namespace st {

namespace {
std::map<std::string, ControllerFactory>& table() {
  // Local to the function, so it exists before whichever static binding runs first.
  static std::map<std::string, ControllerFactory> t;
  return t;
}
}  // namespace

ControllerBinding::ControllerBinding(std::initializer_list<const char*> artClasses, ControllerFactory factory) {
  for (const char* c : artClasses) table()[c] = factory;
}

std::unique_ptr<Controller> makeController(Clip& clip, Game& game) {
  auto it = table().find(clip.artClass());
  if (it == table().end()) return nullptr;
  return it->second(clip, game);
}

std::vector<std::string> boundClasses() {
  std::vector<std::string> out;
  for (auto& [k, v] : table()) out.push_back(k);
  return out;
}

}  // namespace st
