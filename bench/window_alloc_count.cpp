// Preloaded into the game (LD_PRELOAD) by the bench's window rows: counts every malloc, calloc and realloc of the
// process made between $ST_ALLOC_COUNT_FROM and $ST_ALLOC_COUNT_TO seconds after it started (a still screen, once
// the start-up's rasters are made), and writes at exit to $ST_ALLOC_COUNT_FILE the count and the bytes asked for,
// then the count and bytes of those the game's own code asked for: the first caller outside the C and C++
// libraries is in the game's binary (not in pango, cairo, SDL, X11 or glib, which allocate as they please).
// The same for any build, so the old one is measured as the new one.
//
// With $ST_ALLOC_COUNT_STACKS naming a file, it also gathers the call stack of every counted allocation, the same
// stacks together, and writes them at exit, the most frequent first, each frame as module+offset (for addr2line
// -f -C -e MODULE OFFSET): where a still window still allocates.
#include <dlfcn.h>
#include <link.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<unsigned long long> count{0}, bytes{0}, ownCount{0}, ownBytes{0};
std::uintptr_t gameLo = 0, gameHi = 0;  // where the game's binary is loaded: what it asks for is "the game's own"
double from = 1e30, to = 0;

// The stacks, in a table of fixed size (gathering them must not allocate), under one lock.
constexpr int kDepth = 24, kStacks = 4096;
struct Stack {
  void* frames[kDepth];
  int depth;
  unsigned long long calls, bytes;
};
Stack* stacks = nullptr;  // __libc_calloc'ed at the start when asked for
std::mutex stacksLock;
thread_local bool inside = false;  // backtrace() may allocate the first time a thread calls it

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

__attribute__((constructor)) void start() {
  const char* f = std::getenv("ST_ALLOC_COUNT_FROM");
  const char* t = std::getenv("ST_ALLOC_COUNT_TO");
  if (!f || !t) return;
  if (std::getenv("ST_ALLOC_COUNT_STACKS")) stacks = static_cast<Stack*>(__libc_calloc(kStacks, sizeof(Stack)));
  void* warm[2];
  backtrace(warm, 2);  // loads the unwinder now, outside the window counted
  // The executable is the first object the loader lists: its loaded segments are the game's code.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& seg = info->dlpi_phdr[i];
          if (seg.p_type != PT_LOAD) continue;
          std::uintptr_t lo = info->dlpi_addr + seg.p_vaddr, hi = lo + seg.p_memsz;
          gameLo = gameLo ? std::min(gameLo, lo) : lo;
          gameHi = std::max(gameHi, hi);
        }
        return 1;  // the first object only
      },
      nullptr);
  double at = now();
  from = at + std::atof(f);
  to = at + std::atof(t);
}

void gather(size_t n) {
  if (inside) return;
  inside = true;
  void* frames[kDepth + 2];
  int depth = backtrace(frames, kDepth + 2) - 2;  // less this function and the wrapper
  if (depth > 0) {
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i + 2])) * 1099511628211ull;
    std::lock_guard<std::mutex> hold(stacksLock);
    for (int probe = 0; probe < kStacks; ++probe) {
      Stack& s = stacks[(h + static_cast<std::uint64_t>(probe)) % kStacks];
      bool same = s.depth == depth && std::memcmp(s.frames, frames + 2, sizeof(void*) * depth) == 0;
      if (s.depth == 0 && s.calls == 0) {
        std::memcpy(s.frames, frames + 2, sizeof(void*) * depth);
        s.depth = depth;
        same = true;
      }
      if (same) {
        ++s.calls;
        s.bytes += n;
        break;
      }
    }
  }
  inside = false;
}

// Whether the first caller beyond malloc, operator new and the standard libraries is the game's binary.
bool askedByTheGame() {
  if (!gameHi || inside) return false;
  inside = true;
  void* frames[12];
  int depth = backtrace(frames, 12);
  bool game = false;
  for (int i = 2; i < depth; ++i) {
    Dl_info info{};
    if (!dladdr(static_cast<char*>(frames[i]) - 1, &info) || !info.dli_fname) break;
    const char* base = std::strrchr(info.dli_fname, '/');
    base = base ? base + 1 : info.dli_fname;
    if (std::strncmp(base, "libstdc++", 9) == 0 || std::strncmp(base, "libc.so", 7) == 0) continue;
    auto at = reinterpret_cast<std::uintptr_t>(frames[i]);
    game = at >= gameLo && at < gameHi;
    break;
  }
  inside = false;
  return game;
}

inline void counted(size_t n) {
  double t = now();
  if (t < from || t > to) return;
  count.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(n, std::memory_order_relaxed);
  if (askedByTheGame()) {
    ownCount.fetch_add(1, std::memory_order_relaxed);
    ownBytes.fetch_add(n, std::memory_order_relaxed);
  }
  if (stacks) gather(n);
}

void writeStacks(const char* file) {
  FILE* out = std::fopen(file, "w");
  if (!out) return;
  std::sort(stacks, stacks + kStacks, [](const Stack& a, const Stack& b) { return a.calls > b.calls; });
  for (int i = 0; i < kStacks && stacks[i].calls; ++i) {
    std::fprintf(out, "%llu allocations, %llu bytes\n", stacks[i].calls, stacks[i].bytes);
    for (int k = 0; k < stacks[i].depth; ++k) {
      Dl_info info{};
      void* at = static_cast<char*>(stacks[i].frames[k]) - 1;  // within the call, not after it
      if (dladdr(at, &info) && info.dli_fname)
        std::fprintf(out, "  %s+0x%lx\n", info.dli_fname,
                     static_cast<unsigned long>(static_cast<char*>(at) - static_cast<char*>(info.dli_fbase)));
      else
        std::fprintf(out, "  ?%p\n", at);
    }
  }
  std::fclose(out);
}

__attribute__((destructor)) void report() {
  to = 0;  // nothing more is counted or gathered
  if (const char* file = std::getenv("ST_ALLOC_COUNT_FILE")) {
    if (FILE* out = std::fopen(file, "w")) {
      std::fprintf(out, "%llu %llu %llu %llu\n", count.load(), bytes.load(), ownCount.load(), ownBytes.load());
      std::fclose(out);
    }
  }
  if (const char* file = std::getenv("ST_ALLOC_COUNT_STACKS"); file && stacks) {
    std::lock_guard<std::mutex> hold(stacksLock);
    writeStacks(file);
  }
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
  counted(n);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  counted(n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  counted(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}
