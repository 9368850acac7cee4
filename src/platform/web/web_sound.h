#pragma once
// Sound in the browser: the page (js/sound.js) plays music through one streamed media element per channel and
// effects through WebAudio; this side keeps the channels, so `playing()` answers at once and exactly.
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace st {

class WebSound : public SoundSystem {
 public:
  // `files`: library sound name -> URL of its file, relative to the page.
  explicit WebSound(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  ~WebSound() override;
  Channel play(const std::string& sound, double startMs, int loops) override;
  void stop(Channel channel) override;
  void stopAll() override;
  std::vector<std::string> playing() const override;
  // The page reports a channel that has played all its loops.
  static void ended(std::uint64_t id);

 private:
  struct Live {
    std::uint64_t id;
    std::string sound;
  };
  std::map<std::string, std::string> files_;
  std::vector<Live> live_;
};

}  // namespace st
