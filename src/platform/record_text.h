// The saved form of a record, written into a buffer the caller keeps between commits, so that a commit (once a
// second while the elapsed-time counter runs) allocates nothing once the buffer has its size. The bytes are those
// of the JSON library's own dump (store.h gives the layout), written by hand: that library builds a tree of the
// document anew, a node per key, each time it writes one.
#pragma once

#include <map>
#include <string>

#include "platform/save_record.h"

namespace st {

// Replaces `out` with the saved form of `entries` (as serializeRecord gives it); false, `out` untouched, when a key
// is not valid UTF-8 (a key the game never writes: then the JSON library's path, which gives that case its own
// bytes, is the one to take). A text that is not valid UTF-8 is written with U+FFFD in its place, as that library
// writes it.
bool writeRecordText(const std::map<std::string, Value>& entries, std::string& out);

}  // namespace st
