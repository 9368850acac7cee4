// The content loader refuses broken content and says which file and which place is at fault.
#include <gtest/gtest.h>

#include <fstream>

#include "fixture.h"
#include "platform/content.h"

namespace st {
namespace {

// mustSay lists fragments that must all occur in the message, in any order, so the wording around
// them may change.
struct Case {
  const char* what;
  const char* symbols;         // the text of symbols.json
  std::vector<const char*> mustSay;  // parts of the message
};

// Makes the parent folders first, so that a name such as rooms/a.json works. The stream is a
// temporary and closes at the end of its statement, so the text is written out before the loader
// opens the file.
void write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// Names one symbol file and the root and nothing more, which leaves the symbols as the part that a
// case breaks.
const char* const kLibrary = R"({"symbolFiles": ["symbols.json"], "root": "GameRoot"})";

// Writes a content folder of its own, tries to load it and returns the ContentError's message, or
// an empty string if it loaded. Any other exception escapes and fails the test that called.
std::string loadError(const std::string& symbols, const std::string& extraFile = "", const std::string& extraText = "",
                      const std::string& library = kLibrary) {
  auto dir = test::tempDir("loader");
  write(dir / "library.json", library);
  write(dir / "symbols.json", symbols);
  // A valid picture, so a case can break something else about an image symbol, such as its size or
  // hit shape.
  write(dir / "ok.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>");
  if (!extraFile.empty()) write(dir / extraFile, extraText);
  std::string message;
  try {
    loadLibrary(dir.string());
  } catch (const ContentError& e) {
    // Copied out because the text of what() belongs to the exception, which is gone after the
    // handler.
    message = e.what();
  }
  std::filesystem::remove_all(dir);
  return message;
}

TEST(ContentLoader, BrokenContentIsReportedWithItsFileAndPlace) {
  // Rows that test another symbol carry a plain GameRoot as well, so that a missing root is not
  // the fault reported.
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
    // Checked apart from the fragments, so that a load that succeeded is named as such; the ASSERT
    // also skips the remaining cases.
    ASSERT_FALSE(msg.empty()) << c.what << ": loaded although broken";
    for (const char* part : c.mustSay) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
  }
}

// Content no artist makes but a loader must survive: every case is a ContentError naming its file and place (the
// game then exits with status 3), never a crash, a cast that does not fit or an overflowed stack.
TEST(ContentLoader, HostileContentIsReportedNotCrashedOn) {
  const std::string longName(300, 'n');  // over the 255 bytes a file name may have
  const std::string root = R"("GameRoot": {"kind": "clip"})";
  // Wraps a stage object into a library that is otherwise the same as kLibrary, so the stage value
  // is the only thing out of order.
  auto withStage = [](const std::string& stage) {
    return R"({"symbolFiles": ["symbols.json"], "root": "GameRoot", "stage": )" + stage + "}";
  };
  // n counts the clips below GameRoot, so the tree has n + 1 levels: chain(2) is GameRoot, c1 and
  // c2, with c2 closing the text as an empty clip. n must be at least 1, because GameRoot refers
  // to c1 in any case.
  auto chain = [](int n) {  // GameRoot holds c1, c1 holds c2, ... c(n-1) holds cn
    std::string out = R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"symbol": "c1"}]})";
    for (int i = 1; i < n; ++i)
      out += ", \"c" + std::to_string(i) + R"(": {"kind": "clip", "children": [{"symbol": "c)" + std::to_string(i + 1) + "\"}]}";
    return out + ", \"c" + std::to_string(n) + R"(": {"kind": "clip"}}})";
  };
  // Owns its text as std::string, because several of these cases are joined at run time; Case
  // points at literals instead.
  struct Hostile {
    const char* what;
    std::string library, symbols;
    std::vector<std::string> mustSay;
  };
  // Some numbers would look valid if cut to 32 bits: 4294967297 is 2^32 + 1 and would become frame
  // 1, 4294967298 would become 2, both inside 1..3. The range must therefore be checked on the
  // full value, before any cast to int. The two chain cases differ in aim: 100000 clips could
  // exhaust the stack of an unbounded recursion, while 256 make 257 levels, one more than allowed.
  const Hostile cases[] = {
      {"a font name too long", R"({"symbolFiles": ["symbols.json"], "fonts": ["./)" + longName + R"(.ttf"]})",
       "{\"symbols\": {" + root + "}}", {"library.json", "fonts", "font file", "File name too long"}},
      {"a sound name too long", R"({"symbolFiles": ["symbols.json"], "sounds": {"Drip": "./)" + longName + R"("}})",
       "{\"symbols\": {" + root + "}}", {"library.json", "sounds.Drip", "File name too long"}},
      {"an art name too long", kLibrary,
       "{\"symbols\": {" + root + R"(, "pic": {"kind": "image", "svg": ")" + longName + R"(.svg", "w": 4, "h": 4}}})",
       {"symbols.json", "symbol 'pic'", "File name too long"}},
      {"frames past any int", kLibrary, R"({"symbols": {"GameRoot": {"kind": "clip", "frames": 1e10}}})",
       {"symbols.json", "symbol 'GameRoot'", "'frames' must be a whole number from 1 to 100000"}},
      {"frames at the largest int", kLibrary, R"({"symbols": {"GameRoot": {"kind": "clip", "frames": 2147483647}}})",
       {"symbol 'GameRoot'", "'frames' must be a whole number"}},
      {"frames not whole", kLibrary, R"({"symbols": {"GameRoot": {"kind": "clip", "frames": 2.5}}})",
       {"symbol 'GameRoot'", "'frames' must be a whole number"}},
      {"a label past any int", kLibrary,
       R"({"symbols": {"GameRoot": {"kind": "clip", "frames": 3, "labels": {"menu": 4294967297}}}})",
       {"symbol 'GameRoot'.labels.menu", "frame number from 1 to 3"}},
      {"a stop past any int", kLibrary, R"({"symbols": {"GameRoot": {"kind": "clip", "frames": 3, "stops": [18446744073709551615]}}})",
       {"symbol 'GameRoot'.stops", "frame numbers"}},
      {"a span past any int", kLibrary,
       R"({"symbols": {"GameRoot": {"kind": "clip", "frames": 3, "children": [{"symbol": "k", "frames": [1, 4294967298]}]}, "k": {"kind": "clip"}}})",
       {"children[0]", "frame span outside 1..3"}},
      {"a huge stage width", withStage(R"({"width": 1e300})"), "{\"symbols\": {" + root + "}}",
       {"library.json", "stage.width", "whole number from 1 to 16384"}},
      {"a negative stage height", withStage(R"({"height": -720})"), "{\"symbols\": {" + root + "}}",
       {"library.json", "stage.height", "whole number"}},
      {"a fractional frame rate", withStage(R"({"fps": 29.97})"), "{\"symbols\": {" + root + "}}",
       {"library.json", "stage.fps", "whole number from 1 to 1000"}},
      {"100,000 clips each inside the last", kLibrary, chain(100000), {"symbols.json", "nested more than 256 deep"}},
      {"one clip too deep", kLibrary, chain(256), {"symbols.json", "nested more than 256 deep"}},
  };
  for (const Hostile& c : cases) {
    std::string msg = loadError(c.symbols, "", "", c.library);
    ASSERT_FALSE(msg.empty()) << c.what << ": loaded although broken";
    for (const std::string& part : c.mustSay) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
  }
  // Guards the limit from the other side: without it, a loader that refused shallower trees would
  // still pass the rows above.
  EXPECT_EQ(loadError(chain(255)), "") << "255 clips inside each other, with the GameRoot 256 levels, are content";
}

TEST(ContentLoader, AFaultInAnIncludedFileNamesThatFile) {
  // The symbol file itself is well formed and the unknown symbol sits only in the include; naming
  // symbols.json alone would send the reader to the wrong file.
  std::string msg = loadError(R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"include": "rooms/a.json"}]}}})",
                              "rooms/a.json", R"({"children": [{"symbol": "ghost", "name": "door"}]})");
  EXPECT_NE(msg.find("rooms/a.json"), std::string::npos) << msg;
  EXPECT_NE(msg.find("unknown symbol 'ghost'"), std::string::npos) << msg;
}

TEST(ContentLoader, MissingLibraryIsReported) {
  // No library.json is written here; loadError cannot serve, since it writes one each time.
  auto dir = test::tempDir("empty");
  EXPECT_THROW(loadLibrary(dir.string()), ContentError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace st
