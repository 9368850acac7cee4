// A script cannot hold the game for ever, and a byte no script can hold ends it: the total tick budget and the NUL
// byte both end a script with a script error (status 2) at the line that breaks the rule, run whole or stepped.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fixture.h"
#include "game/automation.h"

namespace st {
namespace {

const Library& library() {
  static std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  return *lib;
}

struct Outcome {
  int status;
  std::string errors;
  int ticks;  // the scene's tick count when the script ended
};

// Runs `script` whole, or a tick at a time as the window and the page play it.
Outcome play(const std::string& script, long long budget, bool stepped) {
  auto dir = test::tempDir("budget");
  HitMasks hits{rasterHitMask};
  std::ostringstream out, err;
  RunOptions options;
  options.dataDir = dir;
  Automation a(library(), hits, nullptr, options, out, err);
  if (budget) a.setTickBudget(budget);
  std::istringstream in(script);
  int status;
  if (stepped) {
    a.begin(in);
    std::optional<int> s;
    while (!(s = a.step())) {
    }
    status = *s;
  } else {
    status = a.run(in);
  }
  Outcome o{status, err.str(), static_cast<int>(a.current().scene().ticks())};
  std::filesystem::remove_all(dir);
  return o;
}

TEST(ScriptRules, TickBudgetAndNulEndTheScriptWithAScriptError) {
  std::string twentyHuge;
  for (int i = 0; i < 20; ++i) twentyHuge += "tick 10000000\n";  // the 334 characters that held a page for minutes
  struct Case {
    const char* name;
    std::string script;
    long long budget;  // 0: the real one
    int status;
    std::string errors;
    int ticks;
  };
  const Case cases[] = {
      {"within the budget", "tick 30\ntick 20\n", 50, 0, "", 50},
      {"the tick that passes it", "tick 30\ntick 20\ntick\nprint screen\n", 50, 2,
       "line 3: the script asks for more than 50 ticks in all\n", 50},
      {"counted across restarts", "tick 40\nrestart\ntick 11\n", 50, 2,
       "line 3: the script asks for more than 50 ticks in all\n", 0},
      {"twenty huge ticks", twentyHuge, 0, 2, "line 1: the script asks for more than 1000000 ticks in all\n", 0},
      {"one over the real budget", "tick 1000001\n", 0, 2, "line 1: the script asks for more than 1000000 ticks in all\n", 0},
      {"NUL starting a line", std::string("tick 2\n\0tick\n", 13), 0, 2, "line 2: a NUL byte in the script\n", 2},
      {"NUL after a word", std::string("tick 2 \0\n", 9), 0, 2, "line 1: a NUL byte in the script\n", 0},
      {"NUL in a comment", std::string("tick 3\n# \0\ntick\n", 15), 0, 2, "line 2: a NUL byte in the script\n", 3},
  };
  for (const Case& c : cases)
    for (bool stepped : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (stepped ? ", stepped" : ", whole"));
      Outcome o = play(c.script, c.budget, stepped);
      EXPECT_EQ(o.status, c.status);
      EXPECT_EQ(o.errors, c.errors);
      EXPECT_EQ(o.ticks, c.ticks);
    }
}

}  // namespace
}  // namespace st
