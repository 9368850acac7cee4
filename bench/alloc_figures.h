#pragma once
// Heap allocations per steady tick, headless: what the core allocates in a tick and in building the display list
// a backend draws from, counted by the bench's own operator new (alloc_counter.*).
#include "platform/content.h"

namespace bench {

void allocationFigures(const st::Library& lib);

}  // namespace bench
