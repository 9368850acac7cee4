#pragma once
// The platform facilities the game uses besides the scene: sound, the system browser, random numbers.
// Each has a headless twin that records what was asked of it, for tests and automation.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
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

// Addresses the game carries a page of its own for, so that a link leads somewhere, online or not: a build setting
// (ST_BUNDLED_PAGES, "ADDRESS=PAGE ..."), the same for every backend. The game's link fields keep their addresses;
// the browser service opens the bundled page in their place. An address configured for a real site is not in the
// table and opens as it is.
class BundledPages {
 public:
  BundledPages() = default;
  // Blank-separated ADDRESS=PAGE entries; an entry whose address is not a safe web address or whose page is not
  // a plain file name ending in .html is left out (and logged).
  static BundledPages parse(const std::string& table);
  // This build's table.
  static const BundledPages& ofBuild();
  // The page's file name (as "walkthrough.html") for exactly this address, or "" when there is none.
  std::string pageFor(const std::string& url) const;
  // Every page the table names, each once.
  std::vector<std::string> pages() const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// A plain file name a bundled page may have: letters, digits, '-' and '_', then ".html".
bool isBundledPageName(const std::string& name);

// The file:// URL of an absolute path, every byte but unreserved ones and '/' percent-encoded (so it holds no blank
// and reaches another program as one clean argument).
std::string fileUrl(const std::string& absolutePath);

// The desktop's link rule. Returns what the system browser is handed for an address, or "" when it is refused: the
// file:// URL of the bundled page for an address the table serves, when that page is in `pagesDir` (an absolute
// folder; empty when the game has none); otherwise the address itself if it is an outside http or https one, or if
// it is exactly the file:// URL of one of those pages. Any other file:// URL, and any other scheme, is refused.
std::string desktopLinkTarget(const std::string& url, const BundledPages& bundled, const std::string& pagesDir);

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

// Records what the game asks to open (the address as asked, for automation and tests). launch=false records only
// (headless); true also hands desktopLinkTarget's answer to `program` (xdg-open) as its one argument, without a
// shell. `pagesDir` is where the bundled pages are installed (see installed_pages.h), empty for none.
class SystemBrowser : public Browser {
 public:
  explicit SystemBrowser(bool launch, std::string pagesDir = {}, std::string program = "xdg-open")
      : launch_(launch), pagesDir_(std::move(pagesDir)), program_(std::move(program)) {}
  bool open(const std::string& url, const std::string& windowName) override;
  const std::vector<Opened>& opened() const override { return opened_; }

 private:
  bool launch_;
  std::string pagesDir_, program_;
  std::vector<Opened> opened_;
};

}  // namespace st
