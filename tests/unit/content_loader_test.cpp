// The content loader refuses broken content and says which file and which place is at fault.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "platform/content.h"

namespace st {
namespace {

// A row of the broken-content table. Its symbols text goes into a fresh folder through loadError,
// and the message that comes back is searched for each string in mustSay. The strings are looked
// for one by one, so neither their order nor the wording between them is fixed.
struct Case {
  const char* what;
  const char* symbols;         // the text of symbols.json
  std::vector<const char*> mustSay;  // parts of the message
};

// Makes the parent folders first, so a name such as rooms/a.json needs no setup by the caller. An
// existing file is overwritten, which the path test relies on when it reuses one folder for all
// its rows. The temporary stream closes at the end of its statement, so the text is on disk before
// a loader opens the file.
void write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

const char* const kLibrary = R"({"symbolFiles": ["symbols.json"], "root": "GameRoot"})";

// Builds a content folder, loads it and returns the ContentError's message, or an empty string
// when the load succeeds. Only ContentError is caught: an exception of another type leaves the
// function and fails the calling test, so a row can't pass on the wrong kind of error.
std::string loadError(const std::string& symbols, const std::string& extraFile = "", const std::string& extraText = "",
                      const std::string& library = kLibrary) {
  auto dir = test::tempDir("loader");
  write(dir / "library.json", library);
  write(dir / "symbols.json", symbols);
  // A real picture for the rows whose fault lies elsewhere, such as the image without a size: with
  // the art file present, the message has to be about the size.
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
  // Each row breaks one rule and keeps the rest valid (the span row, for instance, does define
  // GameRoot2), so that the expected message can only come from the fault the row is named after.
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
    // An empty message means the load succeeded. The assertion ends the test there, because
    // searching an empty string for the parts would only add failures that say the same.
    ASSERT_FALSE(msg.empty()) << c.what << ": loaded although broken";
    for (const char* part : c.mustSay) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
  }
}

// Content no artist makes but a loader must survive: every case is a ContentError naming its file and place (the
// game then exits with status 3), never a crash, a cast that does not fit or an overflowed stack.
TEST(ContentLoader, HostileContentIsReportedNotCrashedOn) {
  // The rows that use it expect the system's own text for ENAMETOOLONG, so the error has to come
  // up from the file lookup and still be reported with the place in the content that named the
  // file.
  const std::string longName(300, 'n');  // over the 255 bytes a file name may have
  // A bare member without the braces around it, so that a row can close the symbols object right
  // after it or add a picture first.
  const std::string root = R"("GameRoot": {"kind": "clip"})";
  // The stage text is pasted in as raw JSON, which lets rows pass numbers such as 1e300 or -720
  // exactly as a content file would spell them.
  auto withStage = [](const std::string& stage) {
    return R"({"symbolFiles": ["symbols.json"], "root": "GameRoot", "stage": )" + stage + "}";
  };
  // The clips refer to each other by name, so the JSON itself stays shallow however large n is:
  // the depth under test is that of the symbols, not that of the parser. With GameRoot on top,
  // chain(n) is n + 1 levels deep.
  auto chain = [](int n) {  // GameRoot holds c1, c1 holds c2, ... c(n-1) holds cn
    std::string out = R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"symbol": "c1"}]})";
    // Writes every clip but the last, each holding the next. For n = 3 it adds c1 holding c2 and
    // c2 holding c3, and the return adds c3 as an empty clip; for n = 1 the loop does nothing and
    // c1 is the empty one.
    for (int i = 1; i < n; ++i)
      out += ", \"c" + std::to_string(i) + R"(": {"kind": "clip", "children": [{"symbol": "c)" + std::to_string(i + 1) + "\"}]}";
    return out + ", \"c" + std::to_string(n) + R"(": {"kind": "clip"}}})";
  };
  // Unlike Case, a row brings its own library text, since fonts, sounds and the stage are set in
  // library.json. The texts are std::string because many are put together at run time.
  struct Hostile {
    const char* what;
    std::string library, symbols;
    std::vector<std::string> mustSay;
  };
  // Several numbers are picked to look valid once cut to 32 bits: 4294967297 is 2^32 + 1 and would
  // become frame 1, and 4294967298 would turn the span into 1..2, both inside a clip of 3 frames.
  // The loader must therefore check the range before it narrows a value. 1e10 lies beyond the
  // largest int, 2147483647, and 18446744073709551615 is 2^64 - 1, which would wrap to -1.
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
  // The accepted side of the depth limit. Together with the chain(256) row, which is 257 levels
  // and refused, it pins the limit exactly, so a change by one in either direction fails.
  EXPECT_EQ(loadError(chain(255)), "") << "255 clips inside each other, with the GameRoot 256 levels, are content";
}

// Content paths name regular files inside the content folder only. Each case runs in a child process with a time
// and memory limit: a loader that opens a FIFO waits for ever, one that reads /dev/zero fills its memory.
TEST(ContentLoader, PathsStayInsideTheContentFolder) {
  namespace fs = std::filesystem;
  // The content folder sits one level below the temporary one, which leaves room for files that
  // are outside the content yet still removed with the test.
  const fs::path top = test::tempDir("paths");
  const fs::path dir = top / "content";
  // The outside files are valid content, so a refusal can only be due to where they are, not to
  // what they hold.
  write(top / "outside.json", R"({"symbols": {"GameRoot": {"kind": "clip"}}})");
  write(top / "outside.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>");
  write(dir / "ok.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>");
  write(dir / "rooms/inc.json", R"({"children": []})");
  fs::create_symlink(top / "outside.json", dir / "out.json");
  fs::create_symlink(top / "outside.svg", dir / "out.svg");
  fs::create_symlink("/dev/zero", dir / "zero.json");
  fs::create_symlink("ok.svg", dir / "in.svg");  // a link that stays inside is content like any file
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe.svg").c_str(), 0600), 0);
  // A folder whose name ends like a picture's: it exists and lies inside the content, so only a
  // check of the file's type refuses it.
  fs::create_directories(dir / "folder.svg");
  { std::ofstream big(dir / "big.json"); }
  // 17u << 20 is 17 MiB, one over the 16 MiB cap. Growing the file by resizing fills it with zeros
  // without the test having to write them.
  fs::resize_file(dir / "big.json", 17u << 20);

  auto library = [](const std::string& symbolFile) {
    return R"({"symbolFiles": [")" + symbolFile + R"("], "root": "GameRoot"})";
  };
  auto withPicture = [](const std::string& svg) {
    return R"({"symbols": {"GameRoot": {"kind": "clip"}, "pic": {"kind": "image", "svg": ")" + svg + R"(", "w": 4, "h": 4}}})";
  };
  const std::string including = R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"include": "INC"}]}}})";
  // Keeps the text before the placeholder and writes the closing quote and brackets anew after the
  // path. The search is case-sensitive, so it stops at INC and not at the key "include".
  auto withInclude = [&](const std::string& inc) { return including.substr(0, including.find("INC")) + inc + "\"}]}}}"; };
  struct PathCase {
    const char* what;
    std::string library, symbols;
    std::vector<std::string> mustSay;  // empty: it loads
  };
  // Rows with empty symbols name another file in library.json, so the loader is expected to stop
  // there. In the include row, rooms/../../outside.json climbs from rooms to the content folder
  // and then out of it, while rooms/../rooms/inc.json in the last row comes back inside and must
  // load: a path is judged by where it ends, not by whether it contains "..".
  const PathCase cases[] = {
      {"an absolute symbol file", library("/etc/passwd"), "", {"library.json", "'/etc/passwd'", "absolute"}},
      {"/dev/zero named", library("/dev/zero"), "", {"library.json", "'/dev/zero'", "absolute"}},
      {"a link to /dev/zero", library("zero.json"), "", {"library.json", "'zero.json'", "out of the content folder"}},
      {"a FIFO as symbol file", library("pipe.json"), "", {"library.json", "'pipe.json'", "not a regular file"}},
      {"a symbol file over the cap", library("big.json"), "", {"library.json", "'big.json'", "larger than 16 MiB"}},
      {"up and out", library("../outside.json"), "", {"library.json", "outside the content folder"}},
      {"a link out", library("out.json"), "", {"library.json", "'out.json'", "out of the content folder"}},
      {"an include up and out", library("symbols.json"), withInclude("rooms/../../outside.json"),
       {"symbols.json", "children[0]", "outside the content folder"}},
      {"an absolute picture", library("symbols.json"), withPicture("/etc/passwd"), {"symbol 'pic'", "absolute"}},
      {"a picture through a link out", library("symbols.json"), withPicture("out.svg"), {"symbol 'pic'", "out of the content folder"}},
      {"a FIFO as picture", library("symbols.json"), withPicture("pipe.svg"), {"symbol 'pic'", "not a regular file"}},
      {"a folder as picture", library("symbols.json"), withPicture("folder.svg"), {"symbol 'pic'", "not a regular file"}},
      {"a font outside", R"({"symbolFiles": ["symbols.json"], "root": "GameRoot", "fonts": ["../outside.svg"]})",
       withPicture("ok.svg"), {"library.json", "fonts", "outside the content folder"}},
      {"a sound from /dev", R"({"symbolFiles": ["symbols.json"], "root": "GameRoot", "sounds": {"Drip": "/dev/zero"}})",
       withPicture("ok.svg"), {"library.json", "sounds.Drip", "absolute"}},
      {"inside, by a link and by ..", library("symbols.json"),
       R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"include": "rooms/../rooms/inc.json"}]},
           "pic": {"kind": "image", "svg": "in.svg", "w": 4, "h": 4}}})", {}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Only these two files change from row to row; the links, FIFOs and pictures made above are
    // shared by all rows.
    write(dir / "library.json", c.library);
    write(dir / "symbols.json", c.symbols);
    int out[2];
    // The child has its own copy of memory after the fork, so the loader's message can only come
    // back through a pipe.
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends with _exit, so it never runs on into the rest of the test and doesn't flush
    // output buffers inherited from the parent a second time. A load that is still waiting after 5
    // seconds is ended by SIGALRM, whose default action kills the process.
    if (child == 0) {
      ::close(out[0]);
      ::alarm(5);
#ifndef __SANITIZE_ADDRESS__
      // A loader reading /dev/zero grows without end; the address space caps it (AddressSanitizer maps terabytes
      // of shadow at start, so under it the alarm alone bounds the child).
      rlimit memory{512u << 20, 512u << 20};
      ::setrlimit(RLIMIT_AS, &memory);
#endif
      std::string message = "(loaded)";
      try {
        loadLibrary(dir.string());
      } catch (const ContentError& e) {
        message = e.what();
      } catch (const std::exception& e) {
        // An allocation refused by the address space limit arrives here as std::bad_alloc. The
        // child still exits with 0, and the row fails because the text holds none of the expected
        // parts.
        message = std::string("(not a ContentError) ") + e.what();
      }
      (void)!::write(out[1], message.data(), message.size());
      ::_exit(0);
    }
    ::close(out[1]);
    std::string message;
    char buf[4096];
    // read returns 0 only when no write end is open, which is why the parent closed its own copy
    // first; a killed child's end closes by itself. The pipe is emptied before waitpid, since a
    // child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Tells a loader that broke its limits from one that answered. Death by SIGALRM is reported as
    // hung; any other signal or a nonzero exit status is reported as crashed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the loader " << (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "hung" : "crashed");
    if (c.mustSay.empty()) {
      EXPECT_EQ(message, "(loaded)");
      continue;
    }
    // Checked before the parts, so that a path that was let through is reported as such and not as
    // a badly worded message.
    ASSERT_NE(message, "(loaded)") << "loaded although it reaches outside";
    for (const std::string& part : c.mustSay) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  // Removes the symbolic links themselves without following them, so /dev/zero is left alone.
  fs::remove_all(top);
}

// symbols.json is valid here and the unknown symbol is inside the included file. The message has
// to name rooms/a.json, because an artist sent to symbols.json would find nothing wrong there.
TEST(ContentLoader, AFaultInAnIncludedFileNamesThatFile) {
  std::string msg = loadError(R"({"symbols": {"GameRoot": {"kind": "clip", "children": [{"include": "rooms/a.json"}]}}})",
                              "rooms/a.json", R"({"children": [{"symbol": "ghost", "name": "door"}]})");
  EXPECT_NE(msg.find("rooms/a.json"), std::string::npos) << msg;
  EXPECT_NE(msg.find("unknown symbol 'ghost'"), std::string::npos) << msg;
}

TEST(ContentLoader, MissingLibraryIsReported) {
  auto dir = test::tempDir("empty");
  // Nothing was written to the folder, so there is no library.json to open. EXPECT_THROW also
  // fails on an exception of another type, and as it doesn't end the test, the folder is removed
  // either way.
  EXPECT_THROW(loadLibrary(dir.string()), ContentError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace st
