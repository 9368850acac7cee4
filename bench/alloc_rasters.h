#pragma once
// What a raster costs besides librsvg's drawing: the workers' work on the pixels after it (RasterWorkers::make),
// and the page faults of big pixel buffers taken fresh from the kernel in the window's walk.
#include <string>

#include "platform/content.h"

namespace bench {

// The share of RasterWorkers::make spent after librsvg, over every picture at a scale of 1.5, on one thread.
void rasterPostProcessing(const st::Library& lib, bool quick);
// The walk through every room and view at 2560x1440 under Xvfb, measured from outside (/usr/bin/time): page
// faults and kernel time, this build and the one given with --before, alternating.
void rasterBufferFaults(const std::string& walk, const std::string& after, const std::string& before, int runs);

}  // namespace bench
