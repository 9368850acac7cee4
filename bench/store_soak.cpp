// Figures for the save store on the disk it runs on, and a long crash soak.
//   store_soak [--dir DIR] [--commits N] [--kills N]
// DIR defaults to a new directory under /var/tmp (a real disk, unlike a tmpfs /tmp).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double usSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Roughly the record of a game well under way.
void fillGame(st::SaveRecord& r) {
  r.write("po", "k");
  r.write("hand", "itm4");
  r.write("handN", "A rusty key.");
  r.write("slotU", 3);
  for (int i = 1; i <= 10; ++i) {
    r.write("slot" + std::to_string(i), "itm" + std::to_string(i));
    r.write("slot" + std::to_string(i) + "Item", "Something found in the temple, number " + std::to_string(i) + ".");
  }
  // Every third item gets 2 and the others 1, so itm3, itm6 and so on up to itm24 differ from the
  // rest.
  for (int i = 1; i <= 25; ++i) r.write("itm" + std::to_string(i), i % 3 ? 1 : 2);
  for (int i = 1; i <= 5; ++i) r.write("letter" + std::to_string(i), std::string(1, static_cast<char>('A' + i)));
  for (int i = 1; i <= 7; ++i) {
    r.write("boneX" + std::to_string(i), 412.3371 + i);
    r.write("boneY" + std::to_string(i), 96.5 * i);
  }
  r.write("diskPo1", 67.5);
  r.write("diskPo2", 202.5);
  r.write("diskPo3", 45.0);
  r.write("air", false);
  r.write("o2", 2);
  r.write("secs", 0);
}

// Builds the whole record from i alone, so a reader can rebuild any state from its "n". Clearing
// first drops extra keys of a longer state before it. State 2 has 15838 % 6000 = 3838 times 'c'
// and two extras; state 0 has an empty payload and none.
void fillState(st::SaveRecord& r, long i) {
  r.clear();
  r.write("n", static_cast<double>(i));
  r.write("payload", std::string(static_cast<std::size_t>((i * 7919) % 6000), static_cast<char>('a' + i % 26)));
  for (long k = 0; k < i % 7; ++k) r.write("extra" + std::to_string(k), static_cast<double>(i));
}

bool sameAsState(const st::SaveRecord& r, long n) {
  st::SaveRecord expected;
  fillState(expected, n);
  return r.entries() == expected.entries();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dir;
  int commits = 500;
  int kills = 3000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--dir")) dir = argv[i + 1];
    if (!std::strcmp(argv[i], "--commits")) commits = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--kills")) kills = std::atoi(argv[i + 1]);
  }
  bool own = dir.empty();
  if (own) {
    std::string tmpl = "/var/tmp/store-soak-XXXXXX";
    if (!::mkdtemp(tmpl.data())) return 1;
    dir = tmpl;
  }

  {  // latency of a commit that writes one changed key of a full game record
    st::Store store(dir);
    st::SaveRecord& r = store.open("saveData");
    fillGame(r);
    store.commit();
    std::vector<double> us;
    for (int i = 0; i < commits; ++i) {
      // fillGame left "secs" at 0, so even the first pass changes it. The write stays outside the
      // timed span.
      r.write("secs", i + 1);
      auto t0 = Clock::now();
      store.commit();
      us.push_back(usSince(t0));
    }
    // The figures below are picked by position in the sorted list: of 500 runs, index 250 is the
    // median and 495 the p99.
    std::sort(us.begin(), us.end());
    std::printf("record: %zu keys, %zu bytes on disk\n", r.entries().size(),
                static_cast<std::size_t>(fs::file_size(store.fileFor("saveData"))));
    std::printf("commit with fsync, %d runs: min %.0f us, median %.0f us, p99 %.0f us, max %.0f us\n", commits,
                us.front(), us[us.size() / 2], us[us.size() * 99 / 100], us.back());

    // One such call is too short to time, so ten million are timed together: 50000 us in all print
    // as 5.0 ns.
    constexpr int kIdle = 10'000'000;
    auto t0 = Clock::now();
    for (int i = 0; i < kIdle; ++i) store.commit();
    std::printf("commit with nothing dirty: %.1f ns\n", usSince(t0) * 1000.0 / kIdle);
    t0 = Clock::now();
    std::size_t sink = 0;
    for (int i = 0; i < kIdle; ++i) sink += store.open("saveData").entries().size();
    std::printf("open of the open record: %.1f ns (%zu)\n", usSince(t0) * 1000.0 / kIdle, sink % 7);
  }
  {
    // The earlier store went out of scope with its block, so this one has to read the file again.
    auto t0 = Clock::now();
    st::Store store(dir);
    std::size_t n = store.open("saveData").entries().size();
    std::printf("first open (reads and checks the file): %.0f us, %zu keys\n", usSince(t0), n);
  }
  // Empties the directory, one given with --dir included, so the soak starts without a record and
  // its first state is number 0.
  fs::remove_all(dir);
  fs::create_directories(dir);

  // Crash soak: kill a committing writer at random moments; every load must be a committed state.
  std::mt19937 rng(7);
  // The fixed seed repeats the same delays on every run. They reach from 0 to 4 ms, so a kill may
  // land before the first commit or amid later ones.
  std::uniform_int_distribution<int> delayUs(0, 4000);
  long previous = -1;
  int bad = 0;
  auto t0 = Clock::now();
  for (int round = 0; round < kills; ++round) {
    pid_t child = ::fork();
    if (child == 0) {
      st::Store store(dir, [](const std::string&) {});
      st::SaveRecord& r = store.open("saveData");
      // Goes on from the number on disk; without one the -1 makes the first state 0. The loop
      // below has no exit, so the child ends only by the signal.
      long i = static_cast<long>(r.number("n").value_or(-1.0));
      for (;;) {
        fillState(r, ++i);
        store.commit();
      }
    }
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    bool damaged = false;
    st::Store fresh(dir, [&](const std::string&) { damaged = true; });
    st::SaveRecord& r = fresh.open("saveData");
    long n = static_cast<long>(r.number("n").value_or(-1.0));
    // A number below the previous one means that a commit already seen was lost. While previous is
    // still -1, an empty record is acceptable, because the child may have died before its first
    // commit.
    if (damaged || (previous >= 0 && (n < previous || !sameAsState(r, n)))) {
      ++bad;
      std::printf("round %d: bad state (n=%ld, previous %ld, damaged %d)\n", round, n, previous, damaged);
    }
    previous = std::max(previous, n);
  }
  // States are numbered from 0, so a highest number of 99 stands for 100 commits.
  std::printf("crash soak: %d kills in %.1f s, %ld commits survived, %d bad loads\n", kills, usSince(t0) / 1e6,
              previous + 1, bad);
  if (own) fs::remove_all(dir);
  return bad == 0 ? 0 : 1;
}
