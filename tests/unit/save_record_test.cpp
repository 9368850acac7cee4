#include "platform/save_record.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fixture.h"
#include "game/automation.h"
#include "platform/store.h"

namespace st {
namespace {

TEST(SaveRecordTest, KeyEqualsAValueOnlyWhenSetWithThatKindAndValue) {
  SaveRecord r;
  r.write("itm3", 2);
  r.write("slotTwo", "2");
  r.write("air", false);
  r.write("po", "f");  // a literal is text, never a bool
  r.write("secs", 0.0);
  r.write("disk", 337.5);

  struct Case {
    const char* what;
    bool actual;
    bool expected;
  };
  const Case cases[] = {
      {"number 2 is 2", r.is("itm3", 2), true},
      {"number 2 is 2.0", r.is("itm3", 2.0), true},
      {"number 2 is not 1", r.is("itm3", 1), false},
      {"number 2 is not text \"2\"", r.is("itm3", "2"), false},
      {"text \"2\" is not number 2", r.is("slotTwo", 2), false},
      {"text \"2\" is \"2\"", r.is("slotTwo", "2"), true},
      {"text \"2\" is \"2\" as std::string", r.is("slotTwo", std::string("2")), true},
      {"false is false", r.is("air", false), true},
      {"false is not number 0", r.is("air", 0), false},
      {"number 0 is not false", r.is("secs", false), false},
      {"\"f\" is text", r.is("po", "f"), true},
      {"\"f\" is not a bool", r.is("po", false) || r.is("po", true), false},
      {"337.5 exactly", r.is("disk", 337.5), true},
      {"unset is not 2", r.is("lever1", 2), false},
      {"unset is not 0", r.is("lever1", 0), false},
      {"unset is not false", r.is("lever1", false), false},
      {"unset is not empty text", r.is("lever1", ""), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;

  EXPECT_EQ(r.text("po"), "f");
  EXPECT_FALSE(r.flag("po").has_value());
  EXPECT_FALSE(r.number("slotTwo").has_value());
  EXPECT_EQ(r.number("itm3"), 2.0);
  EXPECT_EQ(r.flag("air"), false);
  EXPECT_FALSE(r.text("itm3").has_value());
}

TEST(SaveRecordTest, ReadingNeverCreatesAKey) {
  SaveRecord r;
  EXPECT_FALSE(r.read("hand").has_value());
  EXPECT_FALSE(r.has("hand"));
  EXPECT_FALSE(r.is("hand", "empty"));
  EXPECT_FALSE(r.number("hand") || r.text("hand") || r.flag("hand"));
  EXPECT_TRUE(r.entries().empty());
  EXPECT_FALSE(r.dirty());
}

TEST(SaveRecordTest, DirtyFollowsRealChangesAndClearEmptiesButStaysUsable) {
  SaveRecord r;
  r.write("slotU", 3);
  EXPECT_TRUE(r.dirty());
  r.markClean();

  r.write("slotU", 3.0);  // same kind, same value
  EXPECT_FALSE(r.dirty());
  r.write("slotU", "3");  // same look, another kind
  EXPECT_TRUE(r.dirty());
  EXPECT_TRUE(r.is("slotU", "3"));
  r.markClean();

  r.write("angle", 0.0);
  r.markClean();
  r.write("angle", -0.0);  // equal as numbers, yet another stored value
  EXPECT_TRUE(r.dirty());
  r.markClean();

  r.clear();
  EXPECT_TRUE(r.dirty());
  EXPECT_TRUE(r.entries().empty());
  EXPECT_FALSE(r.has("slotU"));
  r.write("po", "f");
  EXPECT_TRUE(r.is("po", "f"));
  EXPECT_EQ(r.entries().size(), 1u);
}

TEST(SaveRecordTest, EntriesAreSortedByKey) {
  SaveRecord r;
  r.write("slot2", "empty");
  r.write("LOKER3", 1);
  r.write("abox", 1);
  std::string order;
  for (const auto& [key, value] : r.entries()) order += key + " ";
  EXPECT_EQ(order, "LOKER3 abox slot2 ");
}


TEST(SaveRecordValues, NumbersThatAreNotFiniteAreRefusedAndTheKeyKept) {
  SaveRecord r;
  r.write("diskPo1", 67.5);
  r.markClean();
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    r.write("diskPo1", bad);
    r.write("fresh", bad);
  }
  EXPECT_TRUE(r.is("diskPo1", 67.5));
  EXPECT_FALSE(r.has("fresh"));
  EXPECT_FALSE(r.dirty()) << "nothing changed, so nothing is to be saved";
}

TEST(SaveRecordValues, WholeNumbersInRangeOnly) {
  SaveRecord r;
  r.write("text", "3");
  r.write("flag", true);
  const std::pair<double, std::optional<int>> cases[] = {
      {3, 3},          {1, 1},        {10, 10},      {-0.0, std::nullopt}, {0, std::nullopt},  {11, std::nullopt},
      {2.5, std::nullopt}, {-1, std::nullopt}, {1e300, std::nullopt}, {-1e300, std::nullopt}, {DBL_MIN, std::nullopt},
      {5e-324, std::nullopt}, {10.000000000000002, std::nullopt}, {4294967297.0, std::nullopt},
  };
  for (const auto& [v, expected] : cases) {
    r.write("n", v);
    EXPECT_EQ(r.whole("n", 1, 10), expected) << v;
  }
  EXPECT_EQ(r.whole("unset", 1, 10), std::nullopt);
  EXPECT_EQ(r.whole("text", 1, 10), std::nullopt);
  EXPECT_EQ(r.whole("flag", 0, 10), std::nullopt);
  EXPECT_EQ(wholeIn(static_cast<double>(INT_MAX), 0, INT_MAX), INT_MAX);
  EXPECT_EQ(wholeIn(static_cast<double>(INT_MIN), INT_MIN, 0), INT_MIN);
  EXPECT_EQ(wholeIn(2147483648.0, 0, INT_MAX), std::nullopt);
}

// A record may hold any number under any key: each controller that turns one into a count, a frame or a place reads
// an invalid one as unset and the game plays on. (The clang UBSan build stops at any cast that does not fit.)
TEST(SaveRecordValues, HostileNumbersThroughTheRealControllers) {
  static const std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  HitMasks hits(rasterHitMask);
  nlohmann::json start = {{"po", "f"}, {"secs", 40}, {"hand", "empty"}, {"air", false}, {"o2", 2}};
  for (int n = 1; n <= 10; ++n) start["slot" + std::to_string(n)] = "empty";

  struct Case {
    const char* key;
    nlohmann::json also;  // the rest of the record, over the start above
    const char* script;   // {V} stands for the hostile value
  };
  const Case cases[] = {
      // The counter reads a count it cannot hold as none yet: it shows 0 and counts on from there.
      {"secs", {}, "tick 106\ntap playBtn1\nexpect screen f\nexpect text @scoreMccopy_178.scoreMc \"0 seconds!\"\n"
                   "tick 40\nexpect record secs 1\ntick 32\nexpect record secs 2\n"},
      // A wheel, a dial, a button or a disk that holds what no press can turn to a setting reads as unset: the lock
      // writes its default there, keeps the other settings, and turns again (so it can still be solved).
      {"letter2", {{"po", "b"}, {"letter1", "W"}, {"letter3", "V"}, {"letter4", "E"}, {"letter5", "S"}},
       "tick 106\ntap playBtn1\nexpect screen b\ntap @zoomCrateBtn.btn1\nexpect record letter2 \"A\"\n"
       "expect text @metalBox12copy2_144.letter2.letter \"A\"\nexpect record letter3 \"V\"\n"
       "tap @metalBox12copy2_144.upA2\nexpect text @metalBox12copy2_144.letter2.letter \"B\"\n"},
      {"pplock2", {{"po", "c"}, {"pplock1", 7}},
       "tick 106\ntap playBtn1\nexpect screen c\nexpect text @fridgeLock_129.n2.numb \"0\"\nexpect record pplock1 7\n"
       "tap @fridgeLock_129.n2\nexpect record pplock2 1\n"},
      {"abtn5", {{"po", "b"}, {"abtn1", 5}},
       "tick 106\ntap playBtn1\nexpect screen b\nview chest1\nexpect frame @cupboareDoorscopy2_101.abtn5 1\n"
       "expect record abtn1 5\ntap @cupboareDoorscopy2_101.abtn5\nexpect record abtn5 2\n"},
      {"diskPo2", {{"po", "d"}, {"diskPo1", 22.5}},
       "tick 106\ntap playBtn1\nexpect screen d\ntap @_btnPresscopy29_304.btn1\nexpect record diskPo2 202.5\n"
       "expect record diskPo1 22.5\ntap @cupboareDoorscopy3_111.diskmc2\nexpect record diskPo2 225\n"},
      // The air meter counts from its first frame under water.
      {"o2", {{"po", "j"}, {"air", true}}, "tick 106\ntap playBtn1\nexpect screen j\nexpect frame air_mc 2\ntick\n"
                                            "expect frame air_mc 3\n"},
      // A Move takes the held item from where it lies: never in two places.
      {"slotU", {{"hand", "itm5"}, {"handN", "green gem"}, {"slot5", "itm5"}, {"slot5Item", "green gem"}},
       "tick 106\ntap playBtn1\nexpect screen f\ntap slot3\nexpect record slot3 \"itm5\"\n"
       "expect record slot3Item \"green gem\"\nexpect record slot5 \"empty\"\nexpect record hand \"empty\"\n"
       "expect visible slot5.hilight false\n"},
      // The hints used: none shown for a count it cannot hold, and a press counts from none.
      {"hintsUsed", {}, "tick 106\ntap playBtn1\nexpect screen f\nshow end\nexpect text hintsText \"\"\n"},
      {"hintsUsed", {}, "tick 106\ntap playBtn1\nexpect screen f\ntap hintBtn\nexpect record hintsUsed 1\n"},
      // The hint's level: a press on the same step starts from the first text.
      {"hintLevel", {{"hintStep", "1"}},
       "tick 106\ntap playBtn1\nexpect screen f\ntap hintBtn\nexpect record hintLevel 1\n"
       "expect info \"The bones in the courtyard look as if they belong somewhere.\"\n"},
  };
  const double hostile[] = {1e308, -1e308, 1e300, -1e300, 3e9, -2147483649.0, -1, 2.5, 0.5, DBL_MIN, 5e-324, 1e10};

  for (const Case& c : cases) {
    for (double v : hostile) {
      std::ostringstream value;
      value.precision(17);
      value << v;
      SCOPED_TRACE(std::string(c.key) + " = " + value.str());
      nlohmann::json entries = start;
      for (auto& [k, x] : c.also.items()) entries[k] = x;
      entries[c.key] = v;
      std::map<std::string, Value> record;
      for (auto& [k, x] : entries.items()) {
        if (x.is_string()) record[k] = x.get<std::string>();
        else if (x.is_boolean()) record[k] = x.get<bool>();
        else record[k] = x.get<double>();
      }
      const std::filesystem::path data = test::tempDir("hostile");
      std::ofstream(data / "saveData.json") << serializeRecord(record);

      // The automation interface prints any number the record holds, exactly (first, before the game changes it).
      std::string script = std::string("print record ") + c.key + "\n" + c.script;
      for (std::size_t at; (at = script.find("{V}")) != std::string::npos;) script.replace(at, 3, value.str());
      std::istringstream in(script);
      std::ostringstream out, err;
      RunOptions options;
      options.dataDir = data;
      {
        Automation automation(*lib, hits, nullptr, options, out, err);
        EXPECT_EQ(automation.run(in), 0) << err.str() << out.str();
      }
      const std::string printed = out.str().substr(0, out.str().find('\n'));
      EXPECT_EQ(std::strtod(printed.c_str(), nullptr), v) << printed;
      std::filesystem::remove_all(data);
    }
  }
}

}  // namespace
}  // namespace st
