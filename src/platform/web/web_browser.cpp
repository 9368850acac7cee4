#include "platform/web/web_browser.h"

#include <emscripten.h>

namespace st {

namespace {
// `url` is an absolute http(s) address or the file name of a bundled page, which resolves against the game's page.
// The game opens links on press; a finger going down gives the page no right to open a window (browsers grant it as
// the finger lifts), so a link pressed by touch or pen opens when that pointer comes up, and not at all if the
// system takes the touch away. A mouse press may open it at once.
EM_JS(void, st_open_link, (const char* url, const char* name), {
  const href = new URL(UTF8ToString(url), document.baseURI).href;
  const target = UTF8ToString(name);
  const open = () => { window.open(href, target, 'noopener'); };
  const press = window.event;
  if (!press || press.type !== 'pointerdown' || press.pointerType === 'mouse') return open();
  const end = (e) => {
    if (e.pointerId !== press.pointerId) return;
    window.removeEventListener('pointerup', end, true);
    window.removeEventListener('pointercancel', end, true);
    if (e.type === 'pointerup') open();
  };
  window.addEventListener('pointerup', end, true);
  window.addEventListener('pointercancel', end, true);
});
}  // namespace

bool WebBrowser::open(const std::string& url, const std::string& windowName) {
  if (!isSafeWebAddress(url)) {
    emscripten_log(EM_LOG_WARN, "sunken-temple: refused to open a link that is not http or https");
    return false;
  }
  // What the game asked for is recorded, as the desktop records it.
  opened_.push_back({url, windowName});
  std::string page = BundledPages::ofBuild().pageFor(url);
  st_open_link(page.empty() ? url.c_str() : page.c_str(), windowName.c_str());
  return true;
}

}  // namespace st
