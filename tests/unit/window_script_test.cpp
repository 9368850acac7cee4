// Scripts played a tick at a time (as the window plays them) do and print exactly what a headless run does, and
// a session written by the window's recorder plays back to the same state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "game/automation.h"
#include "platform/cairo/raster_cache.h"
#include "platform/sdl/script_recorder.h"

namespace st {
namespace {

// Plays scripts through Automation in two ways, whole with run() and a tick at a time with begin()
// and step(), and compares status, output and errors. play() does one such run in a data directory
// of its own and hands back the result, which the tests hold against a second run or a known
// status. The later tests check that what the recorder writes is exact enough to be played as a
// script.
struct Played {
  int status = -1;
  long long steps = 0;
  std::string out, err, record;
};

Played play(const Library& lib, const std::string& script, bool stepped) {
  auto data = test::tempDir("window-script");
  RunOptions options;
  options.dataDir = data;
  HitMasks hits(rasterHitMask);
  std::ostringstream out, err;
  Played p;
  {
    Automation automation(lib, hits, nullptr, options, out, err);
    std::istringstream in(script);
    if (!stepped) {
      p.status = automation.run(in);
    } else {
      automation.begin(in);
      for (;;) {
        auto status = automation.step();
        if (status) {
          p.status = *status;
          break;
        }
        // The call that returns a status leaves the loop before this, so steps counts only the
        // calls that left the script unfinished.
        ++p.steps;
      }
    }
    // Runs on the same automation, even after a script that failed. What it prints lands in out,
    // so comparing out compares the record too.
    std::istringstream probe("print record\n");
    automation.run(probe);
  }
  std::filesystem::remove_all(data);
  p.out = out.str();
  p.err = err.str();
  return p;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WindowScript, SteppedPlayIsTheHeadlessPlayTickForTick) {
  auto lib = loadLibrary(ST_CONTENT_DIR);
  const std::string walkthrough = readFile(std::string(ST_TEST_DIR) + "/scenarios/walkthrough_exit_s.st");
  struct Case {
    const char* what;
    std::string script;
    int status;
  };
  // One case per final status: 0 played through, 1 a failed expectation, 2 a line that is no
  // command. Both failing scripts have a tick left after the bad line.
  const std::vector<Case> cases = {
      {"a whole walkthrough", walkthrough, 0},
      {"an expectation that fails", "tick 78\nexpect screen f\ntick 5\n", 1},
      {"a script error after some ticks", "tick 3\nprint screen\nfrobnicate\ntick 2\n", 2},
  };
  for (auto& c : cases) {
    Played headless = play(*lib, c.script, false), stepped = play(*lib, c.script, true);
    EXPECT_EQ(headless.status, c.status) << c.what;
    EXPECT_EQ(stepped.status, headless.status) << c.what;
    EXPECT_EQ(stepped.out, headless.out) << c.what;
    EXPECT_EQ(stepped.err, headless.err) << c.what;
  }
  // One step is one tick.
  long long ticks = 0;
  std::istringstream lines(walkthrough);
  for (std::string line; std::getline(lines, line);) {
    auto w = splitScriptLine(line);
    // "tick 78" adds 78 and a bare "tick" adds 1; a line with no words is skipped.
    if (!w.empty() && w[0] == "tick") ticks += w.size() > 1 ? std::stoll(w[1]) : 1;
  }
  EXPECT_EQ(play(*lib, walkthrough, true).steps, ticks);
}

TEST(WindowScript, ARecordedSessionPlaysBackExactly) {
  auto lib = loadLibrary(ST_CONTENT_DIR);
  auto dir = test::tempDir("recorded");
  std::filesystem::create_directories(dir);
  std::string file = (dir / "session.st").string();
  {
    // What the window writes for a player who waits for the menu, presses Play off-centre and drags a little.
    ScriptRecorder rec(file);
    ASSERT_TRUE(rec.ok());
    // These single ticks are expected as one line, "tick 106", ahead of the press.
    for (int i = 0; i < 106; ++i) rec.tick();
    rec.down({640.1 / 3 * 3, 340.0 + 1.0 / 3});
    rec.move({641.25, 339.9999999999999});
    rec.up({641.25, 339.9999999999999});
    rec.tick();
  }
  std::string text = readFile(file);
  EXPECT_NE(text.find("tick 106\ndown 640.1 340.3333333333333\nmove 641.25 339.9999999999999\nup 641.25 "
                      "339.9999999999999\ntick 1\n"),
            std::string::npos)
      << text;
  // The added line turns the state reached into a status: 0 needs playback to end on the intro
  // screen.
  Played p = play(*lib, text + "expect screen intro\n", false);
  EXPECT_EQ(p.status, 0) << p.err;
  std::filesystem::remove_all(dir);
}

TEST(WindowScript, NumbersAreWrittenToReadBackTheSame) {
  // 0.1 + 0.2 is 0.30000000000000004; cut to 15 digits it would read back as 0.3, a different
  // double.
  for (double v : {0.0, -0.0, 0.1 + 0.2, 1.0 / 3, -1280.5, 1e-300, 123456789.123456789}) {
    std::string t = exactNumber(v);
    EXPECT_EQ(std::stod(t), v) << t;
  }
}

}  // namespace
}  // namespace st
