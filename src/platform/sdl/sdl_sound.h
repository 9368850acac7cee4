#pragma once
// Sound on SDL_mixer. Every sound is a decoded chunk on a mixer channel, so music and effects stop alike.
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "platform/services.h"

namespace st {

class SdlSound : public SoundSystem {
 public:
  explicit SdlSound(std::map<std::string, std::string> files);  // library name -> file
  ~SdlSound() override;
  Channel play(const std::string& sound, double startMs, int loops) override;
  void stop(Channel channel) override;
  void stopAll() override;
  std::vector<std::string> playing() const override;
  bool ok() const { return ok_; }

 private:
  Mix_Chunk* chunk(const std::string& name);
  Mix_Chunk* fromPosition(const std::string& name, Mix_Chunk* whole, double startMs);
  static void finished(int channel);
  static constexpr int kChannels = 16;
  static std::array<std::atomic<std::uint64_t>, kChannels> owner_;  // which handle a mixer channel plays now
  std::map<std::string, std::string> files_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::uint64_t, std::string> names_;
  std::mutex mu_;
  std::thread loader_;
  std::uint64_t next_ = 1;
  bool ok_ = false;
};

}  // namespace st
