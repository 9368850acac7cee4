#pragma once
// A medium the store uses but does not own: the page's storage and the script runner's memory outlive the runs
// (a restart makes a new store over the same records, as the desktop's does over the same data directory).
#include "platform/record_medium.h"

namespace st {

class MediumRef : public RecordMedium {
 public:
  explicit MediumRef(RecordMedium& medium) : m_(medium) {}
  Loaded load(const std::string& name) override { return m_.load(name); }
  std::string setAside(const std::string& name, const Copy& damaged, const std::string& problem) override {
    return m_.setAside(name, damaged, problem);
  }
  bool commit(const std::string& name, std::string_view bytes, std::string& failure) override {
    return m_.commit(name, bytes, failure);
  }
  bool mayWrite(const std::string& name, std::string& why) override { return m_.mayWrite(name, why); }

 private:
  RecordMedium& m_;
};

}  // namespace st
