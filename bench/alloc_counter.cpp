// Replaces the global operator new and delete of the bench binary (every form: sized, aligned, nothrow). Counting
// is per thread, so the raster workers and the standard library's own threads never mix into a tick's figure.
// With ST_ALLOC_TRACE=N in the environment, the first N counted allocations print their call stack on standard
// error (addresses for addr2line), to find where a tick allocates.
#include "alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace bench::allocs {
namespace {
thread_local bool counting = false;
thread_local Count counted;
int traceLeft = -1;  // -1: not read from the environment yet

void note(std::size_t n) {
  if (!counting) return;
  ++counted.calls;
  counted.bytes += n;
  if (traceLeft < 0) {
    const char* e = std::getenv("ST_ALLOC_TRACE");
    traceLeft = e ? std::atoi(e) : 0;
  }
  if (traceLeft > 0) {
    --traceLeft;
    counting = false;  // backtrace may allocate the first time
    void* frames[16];
    int depth = backtrace(frames, 16);
    backtrace_symbols_fd(frames, depth, 2);
    static const char sep[] = "--\n";
    (void)!write(2, sep, sizeof sep - 1);
    counting = true;
  }
}

void* allocate(std::size_t n) {
  note(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t n, std::align_val_t a) {
  note(n);
  std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
}  // namespace

void start() {
  counted = {};
  counting = true;
}
Count stop() {
  counting = false;
  return counted;
}

}  // namespace bench::allocs

using bench::allocs::allocate;
using bench::allocs::allocateAligned;

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
