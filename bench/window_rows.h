#pragma once
// The desktop window's rows of the bench (window_rows.cpp).
#include <string>
#include <vector>

namespace bench {
// `counter`: the preloadable allocation counter (empty: no allocation rows); `scenarios`: tests/scenarios.
void windowRows(const std::string& after, const std::string& before, const std::string& counter,
                const std::string& scenarios, const std::vector<std::string>& rooms, bool quick);
// Of those, only the heap allocations per tick in a still room.
void windowAllocations(const std::string& after, const std::string& before, const std::string& counter, bool quick);
}  // namespace bench
