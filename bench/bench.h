#pragma once
// Shared pieces of the benchmark: timing, a private data directory per run, running the game's binary.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

using clk = std::chrono::steady_clock;
inline double ms(clk::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A fresh directory of its own under $TMPDIR, removed when it goes: two runs never share one.
class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The figures one window run prints on exit (`--stats`), by name; empty when the run failed.
struct WindowRun {
  int status = -1;
  std::map<std::string, double> figures;
  std::string error;  // standard error, when the run failed
  double get(const std::string& name) const {
    auto it = figures.find(name);
    return it == figures.end() ? -1 : it->second;
  }
};

// Runs `binary` in a virtual X server of width x height with the arguments given, `env` added to its environment.
WindowRun runWindow(const std::string& binary, int width, int height, const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {});

// The peak resident memory (MiB) and CPU seconds of a child process, from wait4, for binaries without --stats.
struct ChildUsage {
  int status = -1;
  double peakMiB = 0, cpuSeconds = 0, seconds = 0;
  long voluntarySwitches = 0;
};
ChildUsage runMeasured(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

}  // namespace bench
