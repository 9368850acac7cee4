#pragma once
// The means of presentation effects over a display list, knowing no game: a frame kept after its elements are
// gone (for a crossfade or a closing view), moving and fading the items of one element, and shapes. What an
// effect is for, and when it runs, is decided above the platform (src/presentation/).
#include <functional>
#include <string>
#include <vector>

#include "platform/display_list.h"

namespace st {

// A copy of a display list that stays valid when the scene changes: its texts are its own, its items refer to no
// element (obj is null); `tagged[i]` is what the keeper's test said of item i while its element was there.
class KeptFrame {
 public:
  KeptFrame() = default;
  KeptFrame(const DisplayList& list, const std::function<bool(const DrawItem&)>& tag);
  KeptFrame(const KeptFrame&) = delete;
  KeptFrame& operator=(const KeptFrame&) = delete;
  // Keeps another list in place of the one kept, in the room the last one took (a frame kept every tick
  // allocates nothing once its lists stop growing).
  void assign(const DisplayList& list, const std::function<bool(const DrawItem&)>& tag);

  const std::vector<DrawItem>& items() const { return items_; }
  bool tagged(size_t i) const { return i < tagged_.size() && tagged_[i]; }
  bool empty() const { return items_.empty(); }
  // The stage box of all the tagged items (or of all, with `all`).
  Rect bounds(bool all) const;

 private:
  std::vector<DrawItem> items_;
  std::vector<std::string> texts_;  // sized whole before the items point into it; never shrinks
  std::vector<bool> tagged_;
};

// Whether the item was drawn for `ancestor` or something inside it.
bool drawnFor(const DrawItem& item, const DisplayObject& ancestor);

// Affine maps in stage space.
Affine scaleAbout(Point centre, double scale);
Affine translation(double dx, double dy);
// The uniform scale and move that takes `from`'s centre to `to`'s and its size to `to`'s larger ratio.
Affine fitInto(const Rect& from, const Rect& to);

// Moves the items that `which` picks by `move` (in stage space, after their own transform) and multiplies their
// alpha by `alpha`. Their raster scale stays: a look that lasts a moment asks for no new rasters.
void moveItems(DisplayList& list, const std::function<bool(const DrawItem&)>& which, const Affine& move,
               double alpha = 1.0);
// The stage box of the items `which` picks (empty when none).
Rect boundsOf(const DisplayList& list, const std::function<bool(const DrawItem&)>& which);
// Adds the kept items that `which` picks (by index) at `at` (the list's end by default), moved and faded.
void addKept(DisplayList& list, const KeptFrame& kept, const std::function<bool(size_t)>& which, const Affine& move,
             double alpha, size_t at = static_cast<size_t>(-1));

}  // namespace st
