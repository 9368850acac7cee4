/*
 * Both figures come from getrusage, asked afresh each call.
 */
#include "platform/sdl/window_figures.h"

#include <sys/resource.h>

namespace st {

// Linux counts ru_maxrss in KiB: 51200 gives 50.
double peakResidentMiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024.0;
}

// Sums all threads, so it can outpace wall time.
double processCpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace st
