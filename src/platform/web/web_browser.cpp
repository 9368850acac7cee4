/*
 * Opens a link through the page's window.open once isSafeWebAddress accepts it; a refused address
 * is logged, returns false and never enters opened_, which therefore lists accepted links alone.
 */
#include "platform/web/web_browser.h"

#include <emscripten.h>

namespace st {

namespace {
EM_JS(void, st_open_link, (const char* url, const char* name), {
  window.open(UTF8ToString(url), UTF8ToString(name), 'noopener');
});
}  // namespace

bool WebBrowser::open(const std::string& url, const std::string& windowName) {
  if (!isSafeWebAddress(url)) {
    emscripten_log(EM_LOG_WARN, "sunken-temple: refused to open a link that is not http or https");
    return false;
  }
  opened_.push_back({url, windowName});
  st_open_link(url.c_str(), windowName.c_str());
  return true;
}

}  // namespace st
