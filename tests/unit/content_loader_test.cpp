// The content loader refuses broken content and says which file and which place is at fault.
#include <gtest/gtest.h>

#include <fstream>

#include "fixture.h"
#include "platform/content.h"

namespace st {
namespace {

struct Case {
  const char* what;
  const char* symbols;         // the text of symbols.json
  std::vector<const char*> mustSay;  // parts of the message
};

void write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

std::string loadError(const std::string& symbols, const std::string& extraFile = "", const std::string& extraText = "") {
  auto dir = test::tempDir("loader");
  write(dir / "library.json", R"({"symbolFiles": ["symbols.json"], "root": "GameRoot"})");
  write(dir / "symbols.json", symbols);
  write(dir / "ok.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>");
  if (!extraFile.empty()) write(dir / extraFile, extraText);
  std::string message;
  try {
    loadLibrary(dir.string());
  } catch (const ContentError& e) {
    message = e.what();
  }
  std::filesystem::remove_all(dir);
  return message;
}

TEST(ContentLoader, BrokenContentIsReportedWithItsFileAndPlace) {
  const Case cases[] = {
      {"not JSON", R"({"symbols": {"GameRoot": )", {"symbols.json", "malformed JSON"}},
      {"unknown symbol", R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"symbol": "nope", "name": "x"}]}}})",
       {"symbols.json", "GameRoot", "children[0]", "unknown symbol 'nope'"}},
      {"missing art", R"({"symbols": {"GameRoot": {"kind": "clip"}, "pic": {"kind": "image", "svg": "gone.svg", "w": 4, "h": 4}}})",
       {"symbols.json", "symbol 'pic'", "missing art file 'gone.svg'"}},
      {"image without size", R"({"symbols": {"GameRoot": {"kind": "clip"}, "pic": {"kind": "image", "svg": "ok.svg"}}})",
       {"symbol 'pic'", "'w' and 'h'"}},
      {"span outside the frames", R"({"symbols": {"GameRoot": {"kind": "clip", "frames": 3, "children": [{"symbol": "GameRoot2", "frames": [2, 5]}]}, "GameRoot2": {"kind": "clip"}}})",
       {"children[0]", "frame span outside 1..3"}},
      {"unknown label", R"({"symbols": {"GameRoot": {"kind": "clip", "frames": 3, "children": [{"symbol": "k", "frames": ["menu", 2]}]}, "k": {"kind": "clip"}}})",
       {"children[0]", "unknown frame label 'menu'"}},
      {"wrong kind of value", R"({"symbols": {"GameRoot": {"kind": "clip", "frames": "two"}}})", {"symbol 'GameRoot'", "'frames' must be a number"}},
      {"unknown kind", R"({"symbols": {"GameRoot": {"kind": "sprite"}}})", {"symbol 'GameRoot'", "unknown kind 'sprite'"}},
      {"button without look", R"({"symbols": {"GameRoot": {"kind": "clip"}, "b": {"kind": "button"}}})", {"symbol 'b'", "'up' look"}},
      {"clip inside itself", R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"symbol": "GameRoot"}]}}})", {"contains itself"}},
      {"missing include", R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"include": "rooms/a.json"}]}}})",
       {"symbols.json", "children[0]", "cannot open 'rooms/a.json'"}},
      {"bad colour", R"({"symbols": {"GameRoot": {"kind": "clip"}, "t": {"kind": "text", "color": "#zz0000"}}})",
       {"symbol 't'", "#rrggbb", "#zz0000"}},
      {"bad alignment", R"({"symbols": {"GameRoot": {"kind": "clip"}, "t": {"kind": "text", "align": "middle"}}})",
       {"symbol 't'", "unknown align 'middle'"}},
      {"bad hit shape", R"({"symbols": {"GameRoot": {"kind": "clip"}, "pic": {"kind": "image", "svg": "ok.svg", "w": 4, "h": 4, "hit": [{"circle": [1, 2]}]}}})",
       {"symbol 'pic'.hit[0]", "wrong number of values"}},
  };
  for (const Case& c : cases) {
    std::string msg = loadError(c.symbols);
    ASSERT_FALSE(msg.empty()) << c.what << ": loaded although broken";
    for (const char* part : c.mustSay) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
  }
}

TEST(ContentLoader, AFaultInAnIncludedFileNamesThatFile) {
  std::string msg = loadError(R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"include": "rooms/a.json"}]}}})",
                              "rooms/a.json", R"({"children": [{"symbol": "ghost", "name": "door"}]})");
  EXPECT_NE(msg.find("rooms/a.json"), std::string::npos) << msg;
  EXPECT_NE(msg.find("unknown symbol 'ghost'"), std::string::npos) << msg;
}

TEST(ContentLoader, MissingLibraryIsReported) {
  auto dir = test::tempDir("empty");
  EXPECT_THROW(loadLibrary(dir.string()), ContentError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace st
