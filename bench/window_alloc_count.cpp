// Preloaded into the game (LD_PRELOAD) by the bench's window rows: counts every malloc, calloc and realloc of the
// process and writes the count and the bytes asked for at exit to $ST_ALLOC_COUNT_FILE. The same for any build,
// so the old one is measured as the new one: two runs of different lengths, the difference per tick.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<unsigned long long> count{0}, bytes{0};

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
  count.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(n, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(n * size, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  count.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(n, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}
