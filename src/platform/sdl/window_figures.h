#pragma once
// What the window counts of itself, printed by --stats: ticks and how late they ran, its passes and how it
// slept, frames and presents, and how soon a new screen and its fade frames were shown.
#include <chrono>
#include <iosfwd>

namespace st {

struct WindowFigures {
  unsigned long long ticks = 0, lateTicks = 0, lateAfterChange = 0, wakeups = 0, frames = 0, screenChanges = 0;
  unsigned long long presents = 0;
  // Passes that went on without sleeping (work left that could be done at once) and those that found nothing at
  // all to do (no event, no tick, no upload, no paint): the latter is a spinning loop, and should stay 0.
  unsigned long long unsleptPasses = 0, idlePasses = 0;
  // Room changes: the time from the tick that changed the screen to the first present of the new one, and the
  // fade's ticks (the first kFadeTicks after a change) whose frame was presented before the next tick.
  unsigned long long changesShown = 0, fadeTicks = 0, fadeTicksPresented = 0;
  double firstShownMsSum = 0, firstShownMsWorst = 0;
  // How long the fade's frames took to paint (a tick is 31.25 ms).
  unsigned long long fadeFrames = 0;
  double fadePaintMsSum = 0, fadePaintMsWorst = 0;
  double arrivedMiBWorst = 0;  // the most the rasters made and not uploaded yet held at once
  long long repaintedPixels = 0;
  double worstIterationMs = 0, cpuSeconds = 0;
  std::chrono::steady_clock::time_point since;
};

// Peak resident memory of the process (MiB) and its CPU time (seconds, user and kernel).
double peakResidentMiB();
double processCpuSeconds();

}  // namespace st
