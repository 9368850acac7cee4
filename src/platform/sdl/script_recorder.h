#pragma once
// Writes what a player does in the window as an automation script: presses, drags and releases as stage points,
// the ticks between them, focus losses; played back with --script it repeats the session exactly.
#include <fstream>
#include <string>

#include "platform/geometry.h"

namespace st {

class ScriptRecorder {
 public:
  explicit ScriptRecorder(const std::string& file);
  ~ScriptRecorder();
  bool ok() const { return static_cast<bool>(out_); }
  void tick() { ++ticks_; }
  void down(Point p) { line("down", p); }
  void move(Point p) { line("move", p); }
  void up(Point p) { line("up", p); }
  void deactivate();

 private:
  void line(const char* command, Point p);
  void flushTicks();
  std::ofstream out_;
  long long ticks_ = 0;
};

// The shortest decimal text that reads back as the same double.
std::string exactNumber(double v);

}  // namespace st
