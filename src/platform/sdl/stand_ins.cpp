#include "platform/sdl/stand_ins.h"

namespace st {

std::vector<StandIns::Wish> StandIns::drawn(unsigned long long frame, const std::vector<RasterKey>& standIns) {
  std::vector<Wish> out;
  for (const RasterKey& key : standIns) {
    Seen& s = seen_[key];
    if (s.times > 0 && s.last == frame) continue;
    bool again = s.times > 0 && frame - s.last <= kGap;
    // A gap of 2 to 64 frames keeps the count but clears inARow for the rest of the run.
    s.inARow = again ? s.inARow && frame - s.last == 1 : true;
    s.times = again ? s.times + 1 : 1;
    s.last = frame;
    if (s.times == kFrames) out.push_back({key, !s.inARow});
  }
  for (auto it = seen_.begin(); it != seen_.end();)
    it = frame - it->second.last > kGap ? seen_.erase(it) : std::next(it);
  return out;
}

}  // namespace st
