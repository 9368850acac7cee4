// Every picture of a library read and parsed as an SVG, as `--check-content` does before anything is drawn: the
// loader checks only that each file is there (parsing every picture would slow every start), so a malformed one
// shows in play only as a picture left out.
#pragma once

#include <string>
#include <vector>

#include "platform/content.h"

namespace st {

// One line per picture that librsvg cannot read ("FILE: malformed SVG (why)"), each file once, in the library's
// order; empty when every picture reads.
std::vector<std::string> unreadablePictures(const Library& library);

}  // namespace st
