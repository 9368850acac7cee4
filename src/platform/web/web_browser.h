#pragma once
// Links from the game open in a new browsing context without a way back to the game's page (noopener). An address
// the build serves by a bundled page (BundledPages) opens that page of the game's own site instead, beside the
// game's page, so that it is there offline too (the service worker keeps it).
#include "platform/services.h"

namespace st {

class WebBrowser : public Browser {
 public:
  bool open(const std::string& url, const std::string& windowName) override;
  const std::vector<Opened>& opened() const override { return opened_; }

 private:
  std::vector<Opened> opened_;
};

}  // namespace st
