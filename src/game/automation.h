#pragma once
// The automation interface: a small script language that drives the game through the player's own input path
// (see docs/automation.md). It serves QA, replays and the scenario tests.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_run.h"
#include "platform/screenshots.h"

namespace st {

class Automation {
 public:
  // `shots` writes the `screenshot` command's pictures; without it that command is a script error.
  Automation(const Library& library, AlphaTester& hits, Screenshots* shots, const RunOptions& options,
             std::ostream& out, std::ostream& err);
  ~Automation();
  // The most ticks one script may ask for in all (about nine hours of play, far above any scenario's few
  // thousand): a script over it ends with a script error before the tick that would pass it.
  static constexpr long long kTickBudget = 1'000'000;
  void setTickBudget(long long ticks) { tickBudget_ = ticks; }  // for tests: a small budget shows the rule fast

  // Runs a script; returns the process exit status (0 all good, 1 an expectation failed, 2 a script error).
  int run(std::istream& script);
  // The same script played a tick at a time, for a window that draws each tick at the real rate: `begin` reads
  // it, each `step` runs its lines up to and including the next tick, and gives the exit status once it has ended
  // (what it prints is exactly what `run` prints).
  void begin(std::istream& script);
  std::optional<int> step();
  // Ends a stepped script from outside (a page's wall-clock budget): reports `why` as the script error of the line
  // running now and gives its status.
  int stop(const std::string& why);
  GameRun& current() { return *run_; }

 private:
  struct Line;
  struct Reading;
  struct Commands;  // the table of commands and the table of print/expect subjects (automation.cpp)
  void execute(const std::vector<std::string>& words, int line);
  // Runs one line numbered line_; the exit status when it ends the script (an error), nothing otherwise.
  std::optional<int> runLine(const std::string& text);
  DisplayObject& target(const std::string& spec);
  Point centreOf(const std::string& spec);
  void tap(const std::string& spec, int line);
  void restart();
  [[noreturn]] void fail(int status, const std::string& message);

  const Library& library_;
  AlphaTester& hits_;
  Screenshots* shots_;
  RunOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<GameRun> run_;
  int line_ = 0;
  // Stepping a script (begin/step): its lines, the next one, and the ticks of a `tick N` still to run.
  bool stepping_ = false;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  long long pendingTicks_ = 0;
  long long ticksAsked_ = 0;  // by this script's `tick` lines, against the budget
  long long tickBudget_ = kTickBudget;
  std::vector<bool> quoted_;  // of the words of the line being run
};

// Splits one script line into words; double-quoted words use JSON escapes and keep their blanks.
// `quoted`, when given, tells for each word whether it was written as a quoted text.
std::vector<std::string> splitScriptLine(const std::string& line, std::vector<bool>* quoted = nullptr);

}  // namespace st
