#pragma once
// The phone's vibration through the browser (navigator.vibrate, where there is one). The player turns it off on
// the page (localStorage "st-haptics" = "off"); the choice is read at each buzz, so it holds at once.
#include "platform/services.h"

namespace st {

class WebHaptics : public Haptics {
 public:
  void vibrate(const std::vector<int>& pattern) override;
};

}  // namespace st
