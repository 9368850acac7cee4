#pragma once
// The end screen is not still: motes of warm light drift up through the escape's picture, slowly.
#include "platform/display_list.h"

namespace st::fx {

// Adds the motes just above the screen's bottom picture (behind its panel and texts), at tick `now`.
void addEndMotes(DisplayList& list, long long now, const Rect& stage);

}  // namespace st::fx
