#include "state/save_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

}  // namespace
}  // namespace st
