/*
 * Runs the store and its file format against real files in a temporary directory: exact round
 * trips, store names, writers killed in mid-commit, damaged files and places that refuse writes.
 * StoreTest supplies the paths and gathers what the stores report in lines_, and the fixtures
 * derived from it add damaged input and read-only directories. Tests usually write through one
 * Store, commit, and compare what another Store or parseRecord makes of the file, so that the
 * values come from disk and not from the live record. How many lines were reported matters as much
 * as their text, so a test with a second phase clears lines_ first.
 */
#include "platform/store.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_dir.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data_dir.h"

namespace st {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Entries = std::map<std::string, Value>;

// A file that cannot be opened reads as an empty string here, not as a failure.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file but makes no directory, so a test that plants files in dir() before any
// commit has to create it first.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Written independently of the store, so the file format is checked, not restated.
std::string fileWith(const Json& entries, int version = 1) {
  // This is 64-bit FNV-1a over the compact dump of the entries: xor the byte in, then multiply,
  // wrapping modulo 2^64. Json keeps object keys sorted, so the order in which a test lists its
  // entries does not change the checksum. The loop variable is unsigned because a signed byte of
  // 0x80 or more would spread its sign over the upper bits of h.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : entries.dump()) h = (h ^ c) * 0x100000001b3ull;
  // Sixteen hex digits and the terminating NUL; %016llx pads with zeros, so a small hash is just
  // as wide.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return Json{{"format", "sunken-temple-save"}, {"version", version}, {"checksum", hex}, {"entries", entries}}.dump();
}

bool sameEntries(const Entries& a, const Entries& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    if (const double* x = std::get_if<double>(&ia->second)) {
      if (std::bit_cast<std::uint64_t>(*x) != std::bit_cast<std::uint64_t>(std::get<double>(ib->second))) return false;
    } else if (ia->second != ib->second) {
      return false;
    }
  }
  return true;
}

using TempDir = test::TempDir;

// dir() is a child of tmp_ and does not exist at the start, so tests can see when the store makes
// it and whether anything lands beside it.
class StoreTest : public ::testing::Test {
 protected:
  fs::path dir() const { return tmp_.path() / "data"; }
  fs::path mainFile() const { return dir() / "saveData.json"; }
  fs::path backupFile() const { return dir() / "saveData.json.bak"; }
  // The callback holds `this`, so a store that uses it must not outlive the fixture. Every such
  // store adds to the same lines_, the one in loadFresh included, so a later size check counts its
  // lines too.
  Store::Reporter reporter() {
    return [this](const std::string& line) { lines_.push_back(line); };
  }
  // With the error code a missing directory gives an empty list, not an exception. The prefix
  // leaves out copies of the backup, whose names go on with ".bak" after "saveData.json".
  std::vector<fs::path> damagedFiles() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir(), ec)) {
      if (e.path().filename().string().rfind("saveData.json.damaged-", 0) == 0) found.push_back(e.path());
    }
    return found;
  }
  // Returns a copy, as the store and its record are gone when the function ends.
  Entries loadFresh() {
    Store again(dir(), reporter());
    return again.open("saveData").entries();
  }

  TempDir tmp_;
  std::vector<std::string> lines_;
};

TEST_F(StoreTest, EveryKindSurvivesARestartExactly) {
  // Each value can go wrong in its own way: 1/3 needs all its digits, 5e-324 and
  // 1.7976931348623157e308 are the smallest and largest positive doubles, -0.0 can lose its sign,
  // 2.0 can come back as an integer, "1" as a number, and the quote, backslash and control
  // characters need escapes.
  const Entries values = {
      {"diskPo1", 22.5},
      {"diskPo2", 337.5},
      {"boneX3", 412.3371},
      {"third", 1.0 / 3.0},
      {"tiny", 5e-324},
      {"huge", 1.7976931348623157e308},
      {"negZero", -0.0},
      {"whole", 2.0},
      {"big", 9007199254740992.0},
      {"info", std::string("You pulled the lever.  ")},
      {"one", std::string("1")},
      {"blank", std::string("")},
      {"marks", std::string("quote \" back \\ tab \t newline \n ctl \x01 snow \xe2\x9d\x84")},
      {"air", false},
      {"lit", true},
  };
  {
    Store store(dir(), reporter());
    SaveRecord& r = store.open("saveData");
    for (const auto& [k, v] : values) r.write(k, v);
    store.commit();
    EXPECT_FALSE(r.dirty());
  }
  EXPECT_TRUE(sameEntries(loadFresh(), values));

  // A second commit keeps the first file as the backup.
  const std::string first = readBytes(mainFile());
  {
    Store store(dir(), reporter());
    store.open("saveData").write("po", "k");
    store.commit();
  }
  EXPECT_EQ(readBytes(backupFile()), first);
  EXPECT_TRUE(loadFresh().count("po"));
  EXPECT_FALSE(fs::exists(dir() / "saveData.json.tmp"));
  EXPECT_TRUE(lines_.empty());
}

TEST(StoreFormatTest, NumbersComeBackBitForBit) {
  std::mt19937_64 rng(99);
  Entries numbers;
  for (int i = 0; numbers.size() < 4000; ++i) {
    // Any 64 bits make a double, but about one in 2048 is an infinity or a NaN, for which JSON has
    // no number, so those are passed over. A pass therefore adds two or three entries, and the map
    // may end slightly above 4000. The fixed seed repeats the same values in every run.
    double any = std::bit_cast<double>(rng());
    if (std::isfinite(any)) numbers["any" + std::to_string(i)] = any;
    numbers["tenths" + std::to_string(i)] = static_cast<double>(rng() % 100000) / 10.0;
    numbers["angle" + std::to_string(i)] = 22.5 * static_cast<double>(rng() % 16);
  }
  ParsedRecord back = parseRecord(serializeRecord(numbers));
  ASSERT_TRUE(back.ok) << back.problem;
  EXPECT_TRUE(sameEntries(back.entries, numbers));
}

TEST_F(StoreTest, OpenGivesTheSameLiveRecordAndReadsTheDiskOnce) {
  Store store(dir(), reporter());
  SaveRecord& a = store.open("saveData");
  a.write("po", "f");
  store.commit();

  writeBytes(mainFile(), serializeRecord({{"po", std::string("u")}}));  // changed behind its back
  SaveRecord& b = store.open("saveData");
  EXPECT_EQ(&a, &b);
  EXPECT_TRUE(b.is("po", "f"));
  b.write("hand", "itm4");
  EXPECT_TRUE(a.is("hand", "itm4"));

  // This has to come before `store` goes out of scope: "hand" is still unsaved, and leaving a
  // store commits, which would replace the planted file.
  EXPECT_TRUE(Store(dir(), reporter()).open("saveData").is("po", "u"));  // the changed file was valid
}

TEST_F(StoreTest, RefusesStoreNamesThatAreNotPlain) {
  Store store(dir(), reporter());
  // The name with a NUL is given its length of 6, since as a plain literal it would end at "save",
  // which is a valid name. The 65 letters are one more than the longest name accepted below.
  const std::string refused[] = {"",          ".",       "..",          "../saveData", "a/b",   "/etc/passwd",
                                 "save.json", "sav e",   "save\n",      "sav\xc3\xa9", "a\\b",  std::string("save\0x", 6),
                                 std::string(65, 'a')};
  for (const std::string& name : refused) {
    EXPECT_THROW(store.open(name), std::invalid_argument) << name;
    EXPECT_THROW(store.fileFor(name), std::invalid_argument) << name;
  }
  for (const std::string& name : std::vector<std::string>{"saveData", "a-b_C9", std::string(64, 'z')}) {
    EXPECT_EQ(store.fileFor(name), dir() / (name + ".json"));
    store.open(name).write("k", 1);
  }
  store.commit();
  std::size_t files = 0;
  // Each entry other than the data directory adds one. Had "../saveData" been accepted, its file
  // would show up here as saveData.json next to `data`.
  for (const auto& e : fs::directory_iterator(tmp_.path())) files += e.path() != dir();
  EXPECT_EQ(files, 0u) << "nothing may land outside the data directory";
}

TEST_F(StoreTest, CommitWritesNothingWhenNothingChanged) {
  Store store(dir(), reporter());
  SaveRecord& r = store.open("saveData");
  r.read("po");
  store.commit();
  EXPECT_FALSE(fs::exists(dir())) << "the directory is made only when there is something to save";

  r.write("po", "f");
  store.commit();
  // With the file gone, any write at all would bring it back, so its absence below proves that the
  // commit did nothing.
  fs::remove(mainFile());
  r.write("po", "f");  // same value: not a change
  store.commit();
  EXPECT_FALSE(fs::exists(mainFile()));
}

TEST_F(StoreTest, DefaultDataDirFollowsXdgThenHome) {
  // setenv may overwrite the text getenv pointed to, so the values are copied at once. After that
  // the pointers serve only to tell a variable that was unset from one that was empty, so that
  // each is put back as it was.
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  ::setenv("HOME", "/home/p", 1);
  EXPECT_EQ(defaultDataDir(), fs::path("/x/data/sunken-temple"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultDataDir(), fs::path("/home/p/.local/share/sunken-temple"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataDir(), fs::path("/home/p/.local/share/sunken-temple"));

  oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

// ---- crash safety --------------------------------------------------------------------

void fillState(SaveRecord& r, long i) {
  // The state depends on i alone, so the parent can rebuild it from the saved "n" and compare
  // every entry. Without the clear, keys of an earlier state would stay: i = 6 writes extra0 to
  // extra5, i = 7 writes none.
  r.clear();
  r.write("n", static_cast<double>(i));
  r.write("diskPo1", 22.5 * static_cast<double>(i % 16));
  r.write("info", "You pulled the lever.  " + std::to_string(i));
  // Length and letter both change with i, so a mix of two states would show: i = 1 gives 1919
  // times 'b', i = 2 gives 3838 times 'c'.
  r.write("payload", std::string(static_cast<std::size_t>((i * 7919) % 6000), static_cast<char>('a' + i % 26)));
  r.write("air", i % 2 == 0);
  for (long k = 0; k < i % 7; ++k) r.write("extra" + std::to_string(k), static_cast<double>(i));
}

// Each round forks a writer that commits one numbered state after another and sends each number
// through a pipe once its commit has returned. The parent kills it after a random wait of up to 4
// ms, then opens the directory with a new store and checks that it finds one whole state, no older
// than the last number received.
TEST_F(StoreTest, KilledAtRandomMomentsLeavesOneCommittedState) {
  constexpr int kKills = 320;
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  long previous = -1;

  for (int round = 0; round < kKills; ++round) {
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFd[0]);
      Store store(dir(), [](const std::string&) {});
      SaveRecord& r = store.open("saveData");
      // Carries on from the state the last round left; with no record yet, -1 makes the first
      // state 0.
      long i = static_cast<long>(r.number("n").value_or(-1.0));
      for (;;) {
        fillState(r, ++i);
        store.commit();
        // The number goes out only when the commit really saved. A pipe write this small is
        // atomic, so the kill cannot leave half a number for the parent to read. The child leaves
        // only by _exit or the signal and so never runs the rest of the test.
        if (!r.dirty() && ::write(pipeFd[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    }
    ::close(pipeFd[1]);
    // If the writer dies before it reports anything, the state found in the last round is still
    // the least that must be on disk.
    long acked = previous;
    if (round % 2 == 1) {  // let it reach its commit loop (start-up is slow under sanitizers)
      pollfd ready{pipeFd[0], POLLIN, 0};
      if (::poll(&ready, 1, 5000) == 1) ::read(pipeFd[0], &acked, sizeof acked);
    }
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

    // The child is dead and the parent has closed its own write end, so read returns 0 once the
    // pipe is drained; with a write end still open it would block for good. The last number read
    // wins.
    long got;
    while (::read(pipeFd[0], &got, sizeof got) == sizeof got) acked = got;
    ::close(pipeFd[0]);

    Store fresh(dir(), reporter());
    SaveRecord& r = fresh.open("saveData");
    ASSERT_TRUE(lines_.empty()) << "round " << round << ": " << lines_.front();
    if (previous < 0 && !r.has("n")) continue;  // killed before the very first commit
    ASSERT_TRUE(r.number("n").has_value()) << "round " << round;
    long n = static_cast<long>(*r.number("n"));
    SaveRecord expected;
    fillState(expected, n);
    ASSERT_TRUE(sameEntries(r.entries(), expected.entries())) << "round " << round << " n=" << n;
    // The kill can fall between the end of a commit and its report, so with 41 as the last number
    // received the disk may hold 41 or 42, but neither 40 nor 43.
    ASSERT_GE(n, acked) << "a commit that returned was lost";
    ASSERT_LE(n, acked + 1) << "a state that was never committed";
    previous = n;
  }
  EXPECT_GE(previous, kKills / 2) << "every other round waits for a commit, so n must have grown";
  EXPECT_TRUE(damagedFiles().empty());
}

// ---- damaged files -------------------------------------------------------------------

class StoreDamageTest : public StoreTest {
 protected:
  // The two records differ in their keys and in "po", so the loaded entries show which file they
  // came from.
  const Entries good_ = {{"po", std::string("k")}, {"itm3", 2.0}, {"air", false}, {"diskPo1", 67.5}};
  const Entries older_ = {{"po", std::string("f")}, {"secs", 12.0}};

  // Puts bytes in the main file (and the older record as backup when asked), opens, and
  // checks what every damaged load must do. Returns false through gtest failures.
  void expectDamagedLoad(const std::string& what, const std::string& bytes, bool withBackup) {
    SCOPED_TRACE(what + (withBackup ? " (good backup)" : " (no backup)"));
    // A directory of its own for each call, and lines_ emptied, so that copies and lines from an
    // earlier case are not counted in this one.
    TempDir t;
    lines_.clear();
    fs::path d = t.path();
    writeBytes(d / "saveData.json", bytes);
    if (withBackup) writeBytes(d / "saveData.json.bak", serializeRecord(older_));

    Store store(d, reporter());
    SaveRecord& r = store.open("saveData");
    EXPECT_TRUE(sameEntries(r.entries(), withBackup ? older_ : Entries{}));
    ASSERT_EQ(lines_.size(), 1u);

    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(d)) {
      if (e.path().filename().string().rfind("saveData.json.damaged-", 0) == 0) kept.push_back(e.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept[0]), bytes);
    EXPECT_NE(lines_[0].find(kept[0].string()), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find("damaged"), std::string::npos) << lines_[0];

    r.write("po", "b");
    store.commit();
    EXPECT_EQ(readBytes(kept[0]), bytes) << "a damaged file is never overwritten";
    Store again(d, reporter());
    EXPECT_TRUE(sameEntries(again.open("saveData").entries(), r.entries()));
  }
};

TEST_F(StoreDamageTest, TruncatedAtEveryLength) {
  const std::string whole = serializeRecord(good_);
  auto trimmed = [](std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
  };
  for (std::size_t len = 0; len < whole.size(); ++len) {
    std::string cut = whole.substr(0, len);
    if (trimmed(cut) == trimmed(whole)) {  // only the final newline is gone: still the whole record
      EXPECT_TRUE(sameEntries(parseRecord(cut).entries, good_));
      continue;
    }
    // Even lengths get a good backup and odd ones none, so both ways of recovering meet cuts all
    // along the file.
    expectDamagedLoad("cut at " + std::to_string(len), cut, len % 2 == 0);
  }
}

TEST_F(StoreDamageTest, OneFlippedByteAnywhere) {
  const std::string whole = serializeRecord(good_);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    std::string bad = whole;
    // Flipping the lowest bit turns a digit into another digit and often a letter into its
    // neighbour, as '6' into '7', so many of these files are still valid JSON and only the content
    // checks can refuse them.
    bad[i] = static_cast<char>(bad[i] ^ 0x01);
    ParsedRecord p = parseRecord(bad);
    EXPECT_FALSE(p.ok) << "flip at " << i << " went unnoticed: " << bad;
  }
  std::string bad = whole;
  // 67.5 becomes 97.5, a perfectly good number that only the checksum can tell from the saved one.
  bad[whole.find("67.5")] = '9';
  expectDamagedLoad("flipped digit", bad, true);
}

TEST_F(StoreDamageTest, BrokenFilesOfEveryKind) {
  // The loop wraps the empty array 200 times, which gives 201 levels.
  Json deep = Json::array();
  for (int i = 0; i < 200; ++i) deep = Json::array({deep});
  Json wrongChecksum = Json::parse(fileWith({{"po", "k"}}));
  // Changed after fileWith worked out the checksum, which therefore still belongs to "k".
  wrongChecksum["entries"]["po"] = "u";
  Json noChecksum = Json::parse(fileWith({{"po", "k"}}));
  noChecksum.erase("checksum");

  // The rows that call fileWith in place carry a matching checksum, so they must be refused for
  // their version, shape, depth or size. The pad alone is kMaxRecordBytes long, and the text
  // around it puts the file over the limit.
  const std::pair<std::string, std::string> cases[] = {
      {"empty", ""},
      {"not JSON", "the temple is flooded"},
      {"NUL bytes", std::string(16, '\0')},
      {"JSON but not a record", "[1,2,3]"},
      {"another format", R"({"format":"other","version":1,"checksum":"0000000000000000","entries":{}})"},
      {"newer version", fileWith({{"po", "k"}}, 2)},
      {"no checksum", noChecksum.dump()},
      {"wrong checksum", wrongChecksum.dump()},
      {"entries not an object", fileWith(Json::array())},
      {"invalid UTF-8", "{\"format\":\"sunken-temple-save\",\"entries\":{\"po\":\"\xff\"}}"},
      {"nested too deeply", fileWith({{"po", "k"}, {"junk", deep}})},
      {"over 1 MiB", fileWith({{"po", "k"}, {"pad", std::string(kMaxRecordBytes, 'x')}})},
  };
  for (const auto& [what, bytes] : cases) {
    EXPECT_FALSE(parseRecord(bytes).ok) << what;
    expectDamagedLoad(what, bytes, true);
    expectDamagedLoad(what, bytes, false);
  }
}

TEST_F(StoreDamageTest, DamagedBackupIsKeptAsideAndMissingMainUsesTheBackup) {
  fs::create_directories(dir());
  writeBytes(mainFile(), "garbage");
  writeBytes(backupFile(), "more garbage");
  {
    Store store(dir(), reporter());
    EXPECT_TRUE(store.open("saveData").entries().empty());
  }
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("backup is damaged too"), std::string::npos) << lines_[0];
  EXPECT_EQ(damagedFiles().size(), 1u);
  std::size_t keptBackups = 0;
  for (const auto& e : fs::directory_iterator(dir())) {
    keptBackups += e.path().filename().string().rfind("saveData.json.bak.damaged-", 0) == 0;
  }
  EXPECT_EQ(keptBackups, 1u);

  lines_.clear();
  // fs::remove does not throw when the file is absent, so it makes no difference whether the first
  // phase left a record.
  fs::remove(mainFile());
  writeBytes(backupFile(), serializeRecord(good_));
  {
    Store store(dir(), reporter());
    EXPECT_TRUE(sameEntries(store.open("saveData").entries(), good_));
  }  // leaving the store commits the restored record
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("missing"), std::string::npos) << lines_[0];
  EXPECT_TRUE(sameEntries(parseRecord(readBytes(mainFile())).entries, good_));
}

TEST_F(StoreDamageTest, ValuesOfOtherKindsReadAsUnset) {
  fs::create_directories(dir());
  writeBytes(mainFile(), fileWith({{"po", "k"},
                                   {"itm3", 2.0},
                                   {"count", 3},
                                   {"nothing", nullptr},
                                   {"list", {1, 2}},
                                   {"thing", {{"a", 1}}}}));
  Store store(dir(), reporter());
  SaveRecord& r = store.open("saveData");
  EXPECT_TRUE(r.is("po", "k"));
  EXPECT_TRUE(r.is("itm3", 2));
  EXPECT_TRUE(r.is("count", 3));  // a whole number in the file is still a number
  for (const char* key : {"nothing", "list", "thing"}) EXPECT_FALSE(r.has(key)) << key;
  // The null, the array and the object make three. The checksum covers them and matches, so the
  // file counts as sound: nothing is reported and no copy is set aside.
  EXPECT_EQ(parseRecord(readBytes(mainFile())).dropped, 3u);
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(StoreDamageTest, WithoutAReporterTheLineGoesToStderr) {
  fs::create_directories(dir());
  writeBytes(mainFile(), "{");
  ::testing::internal::CaptureStderr();
  { Store(dir()).open("saveData"); }
  // The store lived only for the statement above, so anything said while it closed is captured as
  // well and would count against the single line.
  std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(damagedFiles().size(), 1u);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(damagedFiles()[0].string()), std::string::npos) << err;
}

// ---- unwritable store ----------------------------------------------------------------

// Makes a directory refuse new files, also for root (where mode bits do not).
bool setReadOnly(const fs::path& d, bool on) {
  if (::geteuid() != 0) return ::chmod(d.c_str(), on ? 0555 : 0755) == 0;
  int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  // FS_IOC_SETFLAGS replaces the whole set of flags, so the present ones are read first and only
  // the immutable bit is changed. A file system without these flags makes the call fail, and
  // callers skip their test on false.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

class StoreUnwritableTest : public StoreTest {
 protected:
  // Runs after a failed ASSERT or a skip too, and before tmp_ is destroyed; an immutable directory
  // could not be removed, even by root. The result is ignored because dir() need not exist.
  void TearDown() override { setReadOnly(dir(), false); }
};

TEST_F(StoreUnwritableTest, GameRunsOnAndTheNextGoodCommitWritesEverything) {
  // The data directory cannot be made while its parent is a regular file.
  writeBytes(tmp_.path() / "blocker", "x");
  const fs::path blocked = tmp_.path() / "blocker" / "data";
  Store store(blocked, reporter());
  SaveRecord& r = store.open("saveData");
  for (int i = 0; i < 5; ++i) {
    r.write("secs", i);
    r.write("slot" + std::to_string(i + 1), "itm" + std::to_string(i + 1));
    store.commit();
    EXPECT_TRUE(r.dirty());
    EXPECT_FALSE(store.healthy());
  }
  ASSERT_EQ(lines_.size(), 1u) << "said once, not at every commit";
  EXPECT_NE(lines_[0].find("cannot save"), std::string::npos) << lines_[0];
  EXPECT_TRUE(r.is("secs", 4));

  fs::remove(tmp_.path() / "blocker");
  // Nothing was written to the record since the last failed commit, so being dirty is enough to
  // make this one try again, and it saves secs = 4 together with slot1 to slot5.
  store.commit();
  EXPECT_FALSE(r.dirty());
  EXPECT_TRUE(store.healthy());
  Store again(blocked, reporter());
  EXPECT_TRUE(sameEntries(again.open("saveData").entries(), r.entries()));
}

TEST_F(StoreUnwritableTest, ReadOnlyDirectoryKeepsTheFileOnDiskAsItWas) {
  {
    Store store(dir(), reporter());
    store.open("saveData").write("po", "c");
    store.commit();
  }
  const std::string before = readBytes(mainFile());
  if (!setReadOnly(dir(), true)) GTEST_SKIP() << "this file system cannot make a directory read-only for root";

  Store store(dir(), reporter());
  SaveRecord& r = store.open("saveData");
  r.write("po", "d");
  // Two commits fail here, yet only one line may be reported.
  store.commit();
  store.commit();
  EXPECT_TRUE(r.dirty());
  EXPECT_EQ(lines_.size(), 1u);
  EXPECT_EQ(readBytes(mainFile()), before);
  EXPECT_FALSE(fs::exists(dir() / "saveData.json.tmp"));

  ASSERT_TRUE(setReadOnly(dir(), false));
  store.commit();
  EXPECT_FALSE(r.dirty());
  EXPECT_TRUE(loadFresh().count("po") && std::get<std::string>(loadFresh().at("po")) == "d");
}

TEST_F(StoreUnwritableTest, DamagedFileThatCannotBeMovedIsNeverReplaced) {
  fs::create_directories(dir());
  writeBytes(mainFile(), "{\"half a reco");
  writeBytes(backupFile(), serializeRecord({{"po", std::string("h")}}));
  if (!setReadOnly(dir(), true)) GTEST_SKIP() << "this file system cannot make a directory read-only for root";

  Store store(dir(), reporter());
  SaveRecord& r = store.open("saveData");
  EXPECT_TRUE(r.is("po", "h"));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("could not move it aside"), std::string::npos) << lines_[0];
  // The record came from the backup, but the damaged bytes have no other copy yet, so this commit
  // must leave the main file alone. Once the directory takes changes again, the next commit moves
  // them aside and saves the record in their place.
  store.commit();
  EXPECT_EQ(readBytes(mainFile()), "{\"half a reco");

  ASSERT_TRUE(setReadOnly(dir(), false));
  store.commit();
  ASSERT_EQ(damagedFiles().size(), 1u);
  EXPECT_EQ(readBytes(damagedFiles()[0]), "{\"half a reco");
  EXPECT_TRUE(Store(dir(), reporter()).open("saveData").is("po", "h"));
}

TEST_F(StoreUnwritableTest, DiskFullLeavesTheOldFileAndRetries) {
  Store store(dir(), reporter());
  SaveRecord& r = store.open("saveData");
  r.write("po", "e");
  store.commit();
  const std::string before = readBytes(mainFile());

  // A file size limit makes write() fail the way a full disk does.
  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process; ignored, it lets write() fail with EFBIG, the "File too
  // large" looked for below. Only the soft limit is lowered, because an ordinary user could not
  // raise the hard one again.
  auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  r.write("payload", std::string(20000, 'p'));
  store.commit();
  // Kept in a variable so that the limit and the signal are restored before any check: both hold
  // for the whole process, and a failing ASSERT would return with them still in place.
  bool dirtyWhileFull = r.dirty();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldSignal);

  EXPECT_TRUE(dirtyWhileFull);
  EXPECT_EQ(readBytes(mainFile()), before);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("File too large"), std::string::npos) << lines_[0];
  store.commit();
  EXPECT_FALSE(r.dirty());
  EXPECT_TRUE(sameEntries(loadFresh(), r.entries()));
}

}  // namespace
}  // namespace st
