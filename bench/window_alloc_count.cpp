// Preloaded into the game (LD_PRELOAD) by the bench's window rows: counts every malloc, calloc and realloc of the
// process made between $ST_ALLOC_COUNT_FROM and $ST_ALLOC_COUNT_TO seconds after it started (a still screen, once
// the start-up's rasters are made), and writes the count and the bytes asked for at exit to $ST_ALLOC_COUNT_FILE.
// The same for any build, so the old one is measured as the new one.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<unsigned long long> count{0}, bytes{0};
double from = 1e30, to = 0;

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

__attribute__((constructor)) void start() {
  const char* f = std::getenv("ST_ALLOC_COUNT_FROM");
  const char* t = std::getenv("ST_ALLOC_COUNT_TO");
  if (!f || !t) return;
  double at = now();
  from = at + std::atof(f);
  to = at + std::atof(t);
}

inline void counted(size_t n) {
  double t = now();
  if (t < from || t > to) return;
  count.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(n, std::memory_order_relaxed);
}

__attribute__((destructor)) void report() {
  const char* file = std::getenv("ST_ALLOC_COUNT_FILE");
  if (!file) return;
  if (FILE* out = std::fopen(file, "w")) {
    std::fprintf(out, "%llu %llu\n", count.load(), bytes.load());
    std::fclose(out);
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
