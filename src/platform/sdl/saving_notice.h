// The window's notice that progress is not being saved (the save cannot be read, another copy of the game writes
// there, a save failed): the reason for a few seconds, then a small mark that stays while saving is off. Drawn over
// the game's own list, in the game's look (Lato on dark stone, a bronze rule), above the stage when the window has
// a margin there, else as a thin band along the stage's top edge, where no control stands (the up arrows' hit
// circles end 22 units below it); it takes no input. Only the window shows it: headless screenshots and scripts'
// output are the game's alone.
#pragma once

#include <string>

#include "platform/content.h"
#include "platform/display_list.h"

namespace st {

class SavingNotice {
 public:
  static constexpr long long kReasonTicks = 10 * 32;  // how long the reason stays, at the game's 32 ticks a second

  explicit SavingNotice(const Library& library);

  // Lays the notice over `list` for an output of width x height pixels. `why` is the store's reason ("" while it
  // saves); `tick` counts the window's ticks, so the reason gives way to the mark after kReasonTicks.
  void addTo(DisplayList& list, const std::string& why, int width, int height, long long tick);
  // Whether the notice would look otherwise than when last laid (a new reason, or the reason giving way to the
  // mark): a still screen is drawn again for it.
  bool changes(const std::string& why, long long tick) const;

 private:
  const Library& lib_;
  Symbol reason_, mark_;
  std::string reasonText_, markText_;
  std::string shownWhy_;
  long long since_ = 0;
  bool reasonShown_ = false;  // as last laid
};

}  // namespace st
