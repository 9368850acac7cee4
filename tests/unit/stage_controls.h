#pragma once
// The controls a player can press now: shown, with a press or click handler, and on the stage. Random-play tests
// choose most of their presses among them.
#include <vector>

#include "platform/display.h"

namespace st::test {

inline void collectControls(const DisplayObject& o, std::vector<const DisplayObject*>& out) {
  if (!o.visible() || o.removed()) return;
  if (o.hasHandlers(PointerEvent::Press) || o.hasHandlers(PointerEvent::Click)) {
    Rect b = o.stageBounds();
    if (!b.empty() && b.x < 1280 && b.y < 720 && b.right() > 0 && b.bottom() > 0) out.push_back(&o);
  }
  if (auto* c = dynamic_cast<const Clip*>(&o))
    for (auto& ch : c->children()) collectControls(*ch, out);
}

}  // namespace st::test
