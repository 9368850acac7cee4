#pragma once
// Presentation over the rules: effects (a crossfade, a flight, a ripple) with a clock of their own that read the
// scene and never write it. The scene tells its presenter what the player did and when an event has settled;
// buildDisplayList asks it to lay its effects over the scene's list. The scene runs the same with or without one.
#include "platform/geometry.h"

namespace st {

class DisplayObject;
struct DisplayList;

class Presenter {
 public:
  virtual ~Presenter() = default;
  // A press at stage point p, before its handlers run; `control` is the element whose handlers it works, or
  // null when it lands on nothing that takes presses.
  virtual void pressing(Point p, const DisplayObject* control) = 0;
  // After every handler batch, frame-action batch and tick, once the record has been committed.
  virtual void settled() = 0;
  // Lays the effects running now over a list of the scene as it stands (buildSceneList).
  virtual void decorate(DisplayList& list) const = 0;
};

}  // namespace st
