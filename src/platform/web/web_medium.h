#pragma once
// Records in the browser's storage: every commit goes to localStorage (synchronous, there at the next boot) and to
// IndexedDB (the copy that survives a killed browser), each copy tagged with a generation so that the boot can
// tell which is newer. The page reads both before the game starts (js/storage.js); this medium hands the copies
// to the store newest first and lets it choose the first that parses.
#include <map>
#include <string>

#include "platform/record_medium.h"

namespace st {

class WebMedium : public RecordMedium {
 public:
  Loaded load(const std::string& name) override;
  std::string setAside(const std::string& name, const Copy& damaged, const std::string& problem) override;
  bool commit(const std::string& name, std::string_view bytes, std::string& failure) override;
  bool mayWrite(const std::string& name, std::string& why) override;

  // Puts a record in place as if committed (an imported save); false with the reason when storage refused it.
  bool replace(const std::string& name, std::string_view bytes, std::string& failure);
  // The bytes last committed or loaded under a name ("" if none): what "Export save" writes.
  std::string current(const std::string& name) const;

 private:
  // What this page committed last, so that a restart within the page sees it even when storage is gone.
  std::map<std::string, std::string> mirror_;
};

}  // namespace st
