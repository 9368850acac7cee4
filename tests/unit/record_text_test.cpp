// The saved form written by hand (record_text.*) against the JSON library's dump it replaced: the same bytes for
// every record, so files saved before and after read the same and keep their checksum.
#include "platform/record_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "platform/fnv1a.h"
#include "platform/store.h"

namespace st {
namespace {

using Json = nlohmann::json;
using Entries = std::map<std::string, Value>;

// The serialization as it was before record_text.*, kept here word for word as the reference.
std::string libraryDump(const Entries& entries) {
  Json content = Json::object();
  for (const auto& [key, value] : entries) content[key] = std::visit([](const auto& x) { return Json(x); }, value);
  std::string canonical;
  try {
    canonical = content.dump();
  } catch (const Json::type_error&) {
    canonical = content.dump(-1, ' ', false, Json::error_handler_t::replace);
    content = Json::parse(canonical);
  }
  Fnv1a h;
  h.mix(canonical.data(), canonical.size());
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
  Json doc = Json::object();
  doc["format"] = "sunken-temple-save";
  doc["version"] = 1;
  doc["checksum"] = hex;
  doc["entries"] = std::move(content);
  return doc.dump(1) + "\n";
}

std::string written(const Entries& entries) {
  std::string out = "left over from a bigger record, to be replaced whole";
  EXPECT_TRUE(writeRecordText(entries, out));
  return out;
}

// A record as the game saves it, byte for byte (the layout store.h gives): a change here is a change of format.
TEST(RecordText, AGameRecordIsWrittenAsBefore) {
  const Entries game{{"po", std::string("f")}, {"secs", 40.0}, {"hints", 3.0}, {"air", 337.5},
                     {"gate1", true}, {"slot1Item", std::string("A \"bronze\" cog.  ")}, {"music", false}};
  const std::string expected =
      "{\n"
      " \"checksum\": \"680b89e822dfeb67\",\n"
      " \"entries\": {\n"
      "  \"air\": 337.5,\n"
      "  \"gate1\": true,\n"
      "  \"hints\": 3.0,\n"
      "  \"music\": false,\n"
      "  \"po\": \"f\",\n"
      "  \"secs\": 40.0,\n"
      "  \"slot1Item\": \"A \\\"bronze\\\" cog.  \"\n"
      " },\n"
      " \"format\": \"sunken-temple-save\",\n"
      " \"version\": 1\n"
      "}\n";
  EXPECT_EQ(written(game), expected);
  EXPECT_EQ(written(game), libraryDump(game));
  EXPECT_EQ(written({}), libraryDump({}));
}

// Texts and numbers where a hand-written form could go wrong, each alone in a record.
TEST(RecordText, HardTextsAndNumbersAsTheLibraryWritesThem) {
  const std::string texts[] = {
      "", "plain", "quote \" and backslash \\", "tab\tnewline\nreturn\rfeed\fback\b", std::string("nul\0x", 5),
      "\x01\x1f\x7f", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9a", "lone \xff byte", "cut \xe2\x82", "\xe2\x82",
      "\xc3", "broken \xe2\x28\xa1 middle", "overlong \xc0\xaf", "surrogate \xed\xa0\x80", "\xf4\x90\x80\x80 too high",
      "\x80\x80\x80", "\xf0\x9f\x90", "ok then \xf0\x9f\x90\xa0\xff\xc3\xa9", "trailing blanks  ",
  };
  for (const std::string& t : texts) {
    EXPECT_EQ(written({{"t", t}}), libraryDump({{"t", t}})) << "text: " << Json(t).dump(-1, ' ', true, Json::error_handler_t::replace);
  }
  const double numbers[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1e-7, 1e-5, 123456789012345.0, 1234567890123456.0, 1e16,
                            1e21, 1e300, 5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(), 337.5, 1.0 / 3.0, 22.5, 9007199254740993.0};
  for (double d : numbers) EXPECT_EQ(written({{"n", d}}), libraryDump({{"n", d}})) << "number " << d;
  // Not finite: never in a record the game holds (a write refuses it), but written as the library writes it.
  EXPECT_EQ(written({{"n", std::nan("")}}), libraryDump({{"n", std::nan("")}}));
}

// Seeded random records: keys and texts of random bytes (valid UTF-8 or not, escapes, multi-byte characters),
// numbers of any bit pattern, small whole numbers and tenths, flags.
TEST(RecordText, RandomRecordsAsTheLibraryWritesThem) {
  std::mt19937_64 rng(2027);
  const std::string pieces[] = {"a", "Z", "0", " ", "\"", "\\", "\n", "\x01", "\x7f", "\xc3\xa9", "\xe2\x82\xac",
                                "\xf0\x9f\x90\x9a", "\xff", "\xc3", "\xe2\x82", "\x80", "\xed\xa0\x80", "/"};
  auto text = [&](bool validOnly) {
    std::string s;
    for (int n = static_cast<int>(rng() % 12); n > 0; --n) {
      const std::string& p = pieces[rng() % std::size(pieces)];
      bool invalid = p == "\xff" || p == "\xc3" || p == "\xe2\x82" || p == "\x80" || p == "\xed\xa0\x80";
      if (!(validOnly && invalid)) s += p;
    }
    return s;
  };
  for (int round = 0; round < 400; ++round) {
    Entries e;
    for (int n = static_cast<int>(rng() % 40); n > 0; --n) {
      std::string key = text(true) + std::to_string(rng() % 100);
      switch (rng() % 5) {
        case 0: e[key] = text(false); break;
        case 1: {
          double any = std::bit_cast<double>(rng());
          e[key] = std::isfinite(any) ? any : 0.5;
          break;
        }
        case 2: e[key] = static_cast<double>(static_cast<int>(rng() % 2000) - 1000); break;
        case 3: e[key] = static_cast<double>(rng() % 100000) / 10.0; break;
        default: e[key] = rng() % 2 == 0; break;
      }
    }
    ASSERT_EQ(written(e), libraryDump(e)) << "round " << round;
    ASSERT_EQ(serializeRecord(e), libraryDump(e)) << "round " << round;
  }
}

// A key that is not UTF-8 (never one of the game's) is left to the library's path, so its bytes stay as they were.
TEST(RecordText, AKeyThatIsNotUtf8GoesTheLibrarysWay) {
  const Entries e{{"a\xff", std::string("x")}, {"b", 2.0}, {"cut\xe2\x82", true}};
  std::string out = "untouched";
  EXPECT_FALSE(writeRecordText(e, out));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(serializeRecord(e), libraryDump(e));
  std::string into;
  serializeRecordInto(e, into);
  EXPECT_EQ(into, libraryDump(e));
}

// What is written reads back as the same record, and its buffer keeps its room from one write to the next.
TEST(RecordText, ReadsBackAndReusesItsBuffer) {
  Entries e{{"po", std::string("k")}, {"secs", 12.0}, {"air", 280.25}, {"itm", std::string("caf\xc3\xa9")}};
  std::string out;
  serializeRecordInto(e, out);
  ParsedRecord back = parseRecord(out);
  ASSERT_TRUE(back.ok) << back.problem;
  EXPECT_EQ(back.entries, e);
  const char* room = out.data();
  e["secs"] = 13.0;
  serializeRecordInto(e, out);
  EXPECT_EQ(out.data(), room) << "the same size again: written where it was";
  EXPECT_EQ(parseRecord(out).entries, e);
}

}  // namespace
}  // namespace st
