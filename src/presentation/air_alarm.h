#pragma once
// The air alarm: from ten seconds of air left the gauge pulses twice a second, its lamp (shown by the meter's art
// for the last eight seconds) blinks, and the edge of the screen reddens a step deeper each second with a flare at
// each second's start; in the last second the picture fades to black before the courtyard.
#include "platform/display_list.h"

namespace st {

class Clip;

namespace fx {

// The meter's frames: its countdown runs from frame 2 to 1281, one a tick; at 1281 the air has run out.
constexpr int kAirLastFrame = 1281;
constexpr int kAlarmTicks = 10 * 32;     // ten seconds
constexpr int kBlackoutTicks = 32;       // the last second

// Ticks of air left while the meter counts, or -1 when it does not (no meter, air off, resting frame).
int airTicksLeft(const Clip* meter);
// Whether the picture is fading out for want of air (the crossfade into the courtyard then comes from black).
bool blackingOut(const Clip* meter);
// Lays the alarm over the list: `meter` the air meter, `now` the scene's tick.
void addAirAlarm(DisplayList& list, const Clip& meter, long long now, const Rect& drawnArea);

}  // namespace fx
}  // namespace st
