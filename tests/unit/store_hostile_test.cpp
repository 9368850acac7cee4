// The store on a disk that works against it: copies it cannot read, links planted where its files go.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_medium.h"
#include "platform/store.h"

namespace st {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every entry of a directory with what it is: a file's bytes, a link's target, or its kind. The lock file holds
// no record, so it is left out.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> seen;
  for (const auto& e : fs::directory_iterator(dir)) {
    const fs::path& p = e.path();
    if (p.extension() == ".lock") continue;
    std::string what;
    if (e.is_symlink()) what = "link to " + fs::read_symlink(p).string();
    else if (e.is_regular_file()) what = "file " + readBytes(p);
    else if (e.is_directory()) what = "directory";
    else what = "other";
    seen[p.filename().string()] = what;
  }
  return seen;
}

using TempDir = test::TempDir;

const std::string kGood = serializeRecord({{"po", std::string("k")}, {"secs", 40.0}});
const std::string kOlder = serializeRecord({{"po", std::string("f")}});

// What must hold whenever a copy cannot be read: the game starts empty, says so once, saves nothing and leaves
// every file as it was. `run` plays the part of the game; it returns the lines the store said.
void expectUnreadablePlaysOnUntouched(const fs::path& dir, const std::function<std::vector<std::string>()>& run) {
  const auto before = snapshot(dir);
  std::vector<std::string> lines = run();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot read the save record"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("without saving"), std::string::npos) << lines[0];
  EXPECT_EQ(snapshot(dir), before);
}

std::vector<std::string> playAFewMoves(const fs::path& dir) {
  std::vector<std::string> lines;
  Store store(dir, [&](const std::string& l) { lines.push_back(l); });
  SaveRecord& r = store.open("saveData");
  if (!r.entries().empty()) lines.push_back("the record was not empty");
  for (int i = 0; i < 3; ++i) {
    r.write("secs", i);
    store.commit();
  }
  return lines;
}

TEST(StoreUnreadable, AReadErrorIsNotDamage) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  const Case cases[] = {
      {"the record is a directory", [](const fs::path& d) { fs::create_directory(d / "saveData.json"); }},
      {"the record is a pipe", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "saveData.json").c_str(), 0644), 0); }},
      {"the backup is a directory, the record damaged",
       [](const fs::path& d) {
         writeBytes(d / "saveData.json", "{\"half");
         fs::create_directory(d / "saveData.json.bak");
       }},
      {"the backup is a pipe, the record missing",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "saveData.json.bak").c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir t;
    c.plant(t.path());
    expectUnreadablePlaysOnUntouched(t.path(), [&] { return playAFewMoves(t.path()); });
  }
}

// The case players meet: the files belong to another user (the game once ran with sudo).
TEST(StoreUnreadable, FilesOfAnotherUserStayWhereTheyAre) {
  TempDir t;
  const fs::path dir = t.path() / "data";
  fs::create_directory(dir);
  writeBytes(dir / "saveData.json", kGood);
  writeBytes(dir / "saveData.json.bak", kOlder);
  for (const char* f : {"saveData.json", "saveData.json.bak"}) ::chmod((dir / f).c_str(), 0600);
  ::chmod(t.path().c_str(), 0755);
  ::chmod(dir.c_str(), 0777);
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to play a second user";

  expectUnreadablePlaysOnUntouched(dir, [&] {
    int pipeFd[2];
    EXPECT_EQ(::pipe(pipeFd), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeFd[0]);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      for (const std::string& line : playAFewMoves(dir)) {
        std::string out = line + "\n";
        if (::write(pipeFd[1], out.data(), out.size()) < 0) ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<std::string> lines;
    std::istringstream in(said);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (!lines.empty()) {
      EXPECT_NE(lines[0].find("Permission denied"), std::string::npos) << lines[0];
    }
    return lines;
  });
}

TEST(StoreUnreadable, AnyMediumThatCannotReadIsNeverWritten) {
  auto medium = std::make_unique<MemoryMedium>();
  MemoryMedium& held = *medium;
  held.records["saveData"].main = kGood;
  held.unreadable = "Input/output error";
  std::vector<std::string> lines;
  Store store(std::move(medium), [&](const std::string& l) { lines.push_back(l); });
  SaveRecord& r = store.open("saveData");
  EXPECT_TRUE(r.entries().empty());
  r.write("po", "b");
  store.commit();
  store.open("other").write("x", 1);
  store.commit();

  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Input/output error"), std::string::npos) << lines[0];
  EXPECT_EQ(held.records["saveData"].main, kGood);
  EXPECT_FALSE(held.records["saveData"].backup);
  EXPECT_FALSE(held.records.count("other"));
  EXPECT_TRUE(held.keptAside.empty());
}

// A link planted where a store file goes is never followed: the file it points at stays as it was (or absent), the
// link stays, nothing is saved through it, and the game says why once.
TEST(StoreLinks, ALinkIsRefusedWhereverItIsPlanted) {
  struct Case {
    const char* file;       // in the data directory, made a link
    bool targetExists;      // to a file outside it, or to a name where nothing is yet
  };
  const Case cases[] = {
      {"saveData.json.tmp", true},  {"saveData.json.tmp", false}, {"saveData.json.bak.tmp", true},
      {"saveData.json", true},      {"saveData.json", false},     {"saveData.json.bak", true},
      {"saveData.lock", true},      {"saveData.lock", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.targetExists ? " to a file" : " to nowhere"));
    TempDir t;
    const fs::path dir = t.path() / "data", outside = t.path() / "outside";
    fs::create_directories(dir);
    fs::create_directories(outside);
    {
      Store first(dir, [](const std::string&) {});
      first.open("saveData").write("po", "k");
      first.commit();
      first.open("saveData").write("po", "u");
    }  // a record and its backup
    const fs::path target = outside / "precious";
    if (c.targetExists) writeBytes(target, "precious");
    fs::remove(dir / c.file);
    fs::create_symlink(target, dir / c.file);
    const auto before = snapshot(dir), outsideBefore = snapshot(outside);

    std::vector<std::string> lines;
    {
      Store store(dir, [&](const std::string& l) { lines.push_back(l); });
      SaveRecord& r = store.open("saveData");
      for (int i = 0; i < 3; ++i) {
        r.write("secs", i);
        store.commit();
      }
    }
    EXPECT_EQ(snapshot(outside), outsideBefore);
    EXPECT_EQ(snapshot(dir), before);
    EXPECT_TRUE(fs::is_symlink(dir / c.file));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find((dir / c.file).string() + " is a symbolic link"), std::string::npos) << lines[0];
  }
}

// A text longer than any the game writes reads as unset, so copying texts between keys can never carry the record
// past the size limit.
TEST(StoreSize, ATextLongerThanTheGameWritesReadsAsUnset) {
  TempDir t;
  const std::string longest(kMaxTextBytes, 'd'), longer(kMaxTextBytes + 1, 'd'), huge(600'000, 'd');
  writeBytes(t.path() / "saveData.json",
             serializeRecord({{"slot1", std::string("itm3")}, {"slot1Item", huge}, {"slot2Item", longer},
                              {"slot3Item", longest}, {"secs", 7.0}}));
  std::vector<std::string> lines;
  Store store(t.path(), [&](const std::string& l) { lines.push_back(l); });
  SaveRecord& r = store.open("saveData");
  EXPECT_FALSE(r.has("slot1Item"));
  EXPECT_FALSE(r.has("slot2Item"));
  EXPECT_EQ(r.text("slot3Item"), longest);
  EXPECT_TRUE(r.is("slot1", "itm3") && r.is("secs", 7));
  for (int n = 1; n <= 10; ++n) r.write("slot" + std::to_string(n) + "Item", *r.text("slot3Item"));  // all copies
  r.write("handN", *r.text("slot3Item"));
  store.commit();
  EXPECT_TRUE(store.healthy());
  EXPECT_FALSE(r.dirty());
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// A record made too big in play is not stored (a bigger file is taken as damaged); it is tried again once it has
// changed, and saved as soon as it fits.
TEST(StoreSize, ARecordTooBigWaitsForAChange) {
  auto medium = std::make_unique<MemoryMedium>();
  MemoryMedium& held = *medium;
  std::vector<std::string> lines;
  Store store(std::move(medium), [&](const std::string& l) { lines.push_back(l); });
  SaveRecord& r = store.open("saveData");
  r.write("po", "f");
  store.commit();
  for (int i = 0; i < 40; ++i) r.write("pad" + std::to_string(i), std::string(30'000, 'p'));
  for (int i = 0; i < 5; ++i) store.commit();
  EXPECT_FALSE(store.healthy());
  EXPECT_TRUE(r.dirty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("larger than 1 MiB"), std::string::npos) << lines[0];
  EXPECT_EQ(parseRecord(*held.records["saveData"].main).entries.size(), 1u) << "the last record that fitted stays";

  r.write("pad0", "");
  store.commit();
  EXPECT_FALSE(store.healthy()) << "still too big";
  for (int i = 0; i < 40; ++i) r.write("pad" + std::to_string(i), "");
  store.commit();
  EXPECT_TRUE(store.healthy());
  EXPECT_FALSE(r.dirty());
  EXPECT_EQ(parseRecord(*held.records["saveData"].main).entries.size(), 41u);
}

// A record written compactly by hand can be under 1 MiB as a file and over it as the game writes it: taking it in
// would leave a game that plays on and never saves again. One rule holds for load, import and commit: the record as
// commit() writes it. Files with many small keys (where the saved form grows most) on both sides of the limit; the
// ones that load must also save.
TEST(StoreSize, WhatLoadsCanBeSavedAgain) {
  // keys small numbers, then texts of 25,000 letters (each under kMaxTextBytes, so none is dropped)
  auto compactFile = [](int keys, int texts) {
    std::string entries = "{";
    for (int i = 0; i < keys + texts; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "k%06d", i);
      entries += std::string(i ? "," : "") + "\"" + key + "\":" + (i < keys ? "1" : "\"" + std::string(25'000, 'p') + "\"");
    }
    entries += "}";
    return R"({"checksum":")" + contentChecksum(entries) + R"(","entries":)" + entries +
           R"(,"format":"sunken-temple-save","version":1})";
  };
  struct Case {
    int keys, texts;
  };
  const Case cases[] = {{75'000, 0}, {70'000, 0}, {65'000, 0}, {0, 41}, {20'000, 28}, {40'000, 20}};
  int refused = 0;
  for (const Case& c : cases) {
    const std::string bytes = compactFile(c.keys, c.texts);
    SCOPED_TRACE(std::to_string(c.keys) + " keys, " + std::to_string(bytes.size()) + " bytes");
    ASSERT_LE(bytes.size(), kMaxRecordBytes) << "the file itself fits";
    ParsedRecord parsed = parseRecord(bytes);
    std::vector<std::string> lines;
    auto medium = std::make_unique<MemoryMedium>();
    MemoryMedium& held = *medium;
    held.records["saveData"].main = bytes;
    Store store(std::move(medium), [&](const std::string& l) { lines.push_back(l); });
    SaveRecord& r = store.open("saveData");
    if (!parsed.ok) {
      ++refused;
      EXPECT_NE(parsed.problem.find("larger than 1 MiB once saved"), std::string::npos) << parsed.problem;
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("once saved"), std::string::npos) << lines[0] << ": the player is told why";
      ASSERT_EQ(held.keptAside.size(), 1u) << "kept aside, not lost";
      EXPECT_EQ(held.keptAside[0].bytes, bytes);
      EXPECT_TRUE(r.entries().empty());
      continue;
    }
    const std::size_t n = static_cast<std::size_t>(c.keys + c.texts);
    EXPECT_EQ(r.entries().size(), n);
    r.write("po", "f");  // a move: the whole record is written again
    store.commit();
    EXPECT_TRUE(store.healthy()) << (lines.empty() ? "" : lines.back());
    EXPECT_FALSE(r.dirty());
    EXPECT_EQ(parseRecord(*held.records["saveData"].main).entries.size(), n + 1);
  }
  EXPECT_GE(refused, 1) << "the table must reach past the limit";
  EXPECT_LT(refused, static_cast<int>(std::size(cases))) << "and stay under it";
}

// A number too large for a double is dropped like a value of another kind, not taken for damage: the checksum is
// over the entries as a browser would read and write them back, with the number as null.
TEST(StoreNumbers, ANumberTooLargeForADoubleIsDroppedAlone) {
  const std::string huge[] = {"1e400", "-1e400", "1" + std::string(400, '0'), "17976931348623159e292"};
  for (const std::string& number : huge) {
    SCOPED_TRACE(number);
    const std::string bytes = R"({"checksum":")" + contentChecksum(R"({"far":null,"po":"k","tiny":5e-324})") +
                              R"(","entries":{"far":)" + number +
                              R"(,"po":"k","tiny":5e-324},"format":"sunken-temple-save","version":1})";
    ParsedRecord parsed = parseRecord(bytes);
    ASSERT_TRUE(parsed.ok) << parsed.problem;
    EXPECT_EQ(parsed.dropped, 1u);
    EXPECT_EQ(parsed.entries.size(), 2u);
    EXPECT_TRUE(parsed.entries.count("po") && parsed.entries.count("tiny"));
  }
  // Inside a text it is only text.
  const std::string inText = serializeRecord({{"po", std::string("1e400")}});
  EXPECT_TRUE(parseRecord(inText).ok);
}

}  // namespace
}  // namespace st
