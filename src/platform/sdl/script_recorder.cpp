/*
 * Ticks are only counted until an event arrives, then written as one line ahead of it, which keeps
 * waits and input in order: three ticks and a press give "tick 3", then "down" with its point.
 */
#include "platform/sdl/script_recorder.h"

#include <charconv>

namespace st {

std::string exactNumber(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

ScriptRecorder::ScriptRecorder(const std::string& file) : out_(file, std::ios::trunc) {
  if (out_) out_ << "# recorded in the window; replay from the same data directory and seed\n";
}

ScriptRecorder::~ScriptRecorder() {
  // Writes the ticks that followed the last event.
  flushTicks();
  out_.flush();
}

void ScriptRecorder::flushTicks() {
  if (ticks_ > 0) out_ << "tick " << ticks_ << "\n";
  ticks_ = 0;
}

void ScriptRecorder::line(const char* command, Point p) {
  flushTicks();
  out_ << command << " " << exactNumber(p.x) << " " << exactNumber(p.y) << "\n";
  out_.flush();  // a session that ends in a crash is the one most worth replaying
}

void ScriptRecorder::deactivate() {
  flushTicks();
  out_ << "deactivate\n";
  out_.flush();
}

}  // namespace st
