#pragma once
// A counting allocator for the benchmark: the binary's global operator new and delete count what one thread
// allocates between `start` and `stop`, so a figure can say how many heap allocations a tick makes.
#include <cstddef>

namespace bench::allocs {

struct Count {
  unsigned long long calls = 0, bytes = 0;
};

// Counts the calling thread's allocations from now on (other threads are never counted).
void start();
// Stops counting and gives what was counted since `start`.
Count stop();

}  // namespace bench::allocs
