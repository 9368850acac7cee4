#include "platform/web/web_haptics.h"

#include <emscripten.h>

namespace st {

namespace {
// The player's choice is the page's (its saves panel; localStorage 'st-haptics', default on). Before the player's
// first touch the browser refuses to vibrate (and says so in the console): nothing is asked then.
EM_JS(void, st_vibrate, (const int* pattern, int count), {
  if (typeof StWeb !== 'undefined' && StWeb.hapticsOn && !StWeb.hapticsOn()) return;
  if (typeof navigator.vibrate !== 'function') return;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  try {
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
  } catch (e) {
  }
});
}  // namespace

void WebHaptics::vibrate(const std::vector<int>& pattern) {
  if (!pattern.empty()) st_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace st
