#include "presentation/air_alarm.h"

#include <cmath>

#include "platform/display.h"
#include "platform/effects.h"
#include "platform/scene.h"

namespace st::fx {

int airTicksLeft(const Clip* meter) {
  if (!meter || meter->removed() || !meter->playing()) return -1;
  int f = meter->currentFrame();
  if (f < 2 || f >= kAirLastFrame) return -1;
  return kAirLastFrame - f;
}

bool blackingOut(const Clip* meter) {
  int left = airTicksLeft(meter);
  return left >= 0 && left <= kBlackoutTicks;
}

void addAirAlarm(DisplayList& list, const Clip& meter, long long now, const Rect& area) {
  int left = airTicksLeft(&meter);
  if (left < 0 || left > kAlarmTicks) return;
  double beat = 0.5 - 0.5 * std::cos(2 * M_PI * double(now % 16) / 16.0);  // twice a second
  // The meter's own art lights its warning lamp, blinking, for the last eight seconds; from ten seconds on it
  // blinks here, in the same place and rhythm (a quarter of a second on, a quarter off), until the art takes over.
  const Library& lib = meter.scene().library();
  const Symbol* lamp = lib.find("air_lamp");
  const Placement* warn = nullptr;
  for (const Placement& p : meter.symbol().children)
    if (p.symbolId == "air_warn") warn = &p;
  if (lamp && warn && !warn->onFrame(meter.currentFrame()) && meter.onStageVisible() && (now / 8) % 2 == 0) {
    Affine world = meter.worldTransform() * Affine::place(warn->x, warn->y, 0, 1, 1);
    list.items.push_back({&meter, lamp, world, meter.alpha(), nullptr, world.scale()});
  }
  // The gauge swells on each beat; the water overlay (its bubbles) stays as it is.
  const DisplayObject* water = meter.child("waterFilter");
  auto gauge = [&](const DrawItem& it) { return drawnFor(it, meter) && !(water && drawnFor(it, *water)); };
  Rect box = boundsOf(list, gauge);
  if (!box.empty()) moveItems(list, gauge, scaleAbout(box.centre(), 1.0 + 0.07 * beat));

  // The edge of the screen reddens a step deeper with each second of air gone, and flares at each second's
  // start like a heartbeat. It changes twice a second, not every tick: it lies over the whole picture, so each
  // change repaints the whole window.
  int seconds = (left + 31) / 32;  // 10 .. 1
  bool flare = left % 32 >= 28;     // the first four ticks of each second
  double step = double(10 - seconds) / 9.0;
  Shape edge{Shape::Kind::ScreenEdge, area, 0xc81008, 90 + 60 * step};
  list.items.push_back(DrawItem::of(edge, 0.30 + 0.35 * step + (flare ? 0.15 : 0.0)));
  // The last second fades to black, wholly black for its last ticks: the courtyard then comes out of black.
  if (left <= kBlackoutTicks) {
    double dark = 1.25 * (1.0 - double(left) / kBlackoutTicks);
    list.items.push_back(DrawItem::of(Shape{Shape::Kind::Fill, area, 0x000000, 0}, std::min(1.0, dark)));
  }
}

}  // namespace st::fx
