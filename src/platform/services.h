#pragma once
// The platform facilities the game uses besides the scene: sound, the system browser, random numbers.
// Each has a headless twin that records what was asked of it, for tests and automation.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace st {

// The handle of one playing instance of a sound. id 0 is an idle handle that never played.
struct Channel {
  std::uint64_t id = 0;
};

class SoundSystem {
 public:
  virtual ~SoundSystem() = default;
  // Plays a library sound from startMs, `loops` times in all (9999 for music); returns its channel.
  virtual Channel play(const std::string& sound, double startMs, int loops) = 0;
  // Stops that instance; a handle that never played, has ended or was superseded does nothing.
  virtual void stop(Channel channel) = 0;
  virtual void stopAll() = 0;
  // The sounds playing now, in the order they were started (for automation and tests).
  virtual std::vector<std::string> playing() const = 0;
};

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens an http or https address in the system browser. Other schemes are refused (and logged); returns
  // whether the address was handed on.
  virtual bool open(const std::string& url, const std::string& windowName) = 0;
  struct Opened {
    std::string url, window;
  };
  virtual const std::vector<Opened>& opened() const = 0;
};

// A short buzz of the device in the player's hand, where it has one. `pattern`: vibrate, pause, vibrate... in
// milliseconds. A device with none, or a player who turned them off, feels nothing; the game never asks.
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void vibrate(const std::vector<int>& pattern) = 0;
};

// The desktop's (no vibration there) and the headless twin: it records each pattern asked for.
class RecordingHaptics : public Haptics {
 public:
  void vibrate(const std::vector<int>& pattern) override { log_.push_back(pattern); }
  const std::vector<std::vector<int>>& log() const { return log_; }

 private:
  std::vector<std::vector<int>> log_;
};

// Only http and https addresses with a host leave the game.
bool isSafeWebAddress(const std::string& url);

// Uniform numbers in [0, 1), never 1.0, from one seedable source.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed5eedULL) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  double next() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 gen_;
};

// Headless twins.
class RecordingSound : public SoundSystem {
 public:
  Channel play(const std::string& sound, double startMs, int loops) override;
  void stop(Channel channel) override;
  void stopAll() override;
  std::vector<std::string> playing() const override;
  struct Event {
    std::string what, sound;
    std::uint64_t channel;
    int loops;
  };
  const std::vector<Event>& log() const { return log_; }

 private:
  struct Live {
    std::uint64_t id;
    std::string sound;
  };
  std::vector<Live> live_;
  std::vector<Event> log_;
  std::uint64_t next_ = 1;
};

class SystemBrowser : public Browser {
 public:
  // launch=false records only (headless); true also starts xdg-open without a shell.
  explicit SystemBrowser(bool launch) : launch_(launch) {}
  bool open(const std::string& url, const std::string& windowName) override;
  const std::vector<Opened>& opened() const override { return opened_; }

 private:
  bool launch_;
  std::vector<Opened> opened_;
};

}  // namespace st
