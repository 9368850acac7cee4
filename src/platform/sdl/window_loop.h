#pragma once
// The window's loop: one pass after another, each pass the same named phases in the same order (the order and
// why it is so stand in window_loop.cpp, beside the code that runs it).
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/cairo/cairo_compositor.h"
#include "platform/cairo/raster_workers.h"
#include "platform/played_game.h"
#include "platform/screens_in_reach.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/fullscreen.h"
#include "platform/sdl/raster_plan.h"
#include "platform/sdl/script_recorder.h"
#include "platform/sdl/saving_notice.h"
#include "platform/sdl/sdl_compositor.h"
#include "platform/sdl/stand_ins.h"
#include "platform/sdl/window_figures.h"

namespace st {

class WindowLoop {
 public:
  // `rasterDone`: the SDL event type the workers post when a raster is made (it wakes a sleeping loop).
  WindowLoop(const Library& library, SDL_Window* window, SDL_Renderer* renderer, Uint32 rasterDone,
             const PlayedGameMaker& play, const DesktopOptions& desktop);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;
  // Passes until the window is closed or the script ends; the exit status.
  int run();

 private:
  using Clock = std::chrono::steady_clock;
  // The phases of a pass, in their order.
  bool sleep(SDL_Event& ev);
  void takeEvents(bool any, SDL_Event& ev);
  void runTicks();
  void planAhead();
  void upload(bool lacking);  // what the frame lacks (before it is painted), else the rest
  void paint();
  void tidy();
  // Parts of them.
  void handle(const SDL_Event& ev);
  void readOutputSize();
  void hurryMissing(const FrameStats& fs);
  void feedWorkers(bool newPlan);
  void countShown(const FrameStats& fs, bool resumed);
  Point toStage(double wx, double wy);
  Point touchToStage(float x, float y);
  void printFigures();

  const Library& lib_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  const Uint32 rasterDone_;
  const DesktopOptions& desktop_;

  // A press on a picture whose mask the workers have not made yet is answered on the spot; counted, since the
  // workers make the masks of every screen within reach first.
  std::atomic<unsigned long long> masksOnTheSpot_{0};
  HitMasks hits_;
  RasterWorkers workers_;
  SdlCompositor compositor_;
  SavingNotice savingNotice_;
  DisplayList list_;  // the frame's, refilled each time
  // The automation's `screenshot` draws with cairo, as headless, so a script's pictures are the same anywhere.
  RasterCache shotRasters_;
  CairoCompositor shots_;
  std::unique_ptr<PlayedGame> game_;
  std::unique_ptr<ScriptRecorder> recorder_;
  Fullscreen fullscreen_;
  int outW_ = 0, outH_ = 0;

  // What to make ahead, planned on each screen change.
  PicturesInReach inReach_;
  RasterPlan plan_;
  const Scene* plannedScene_ = nullptr;
  int plannedFrame_ = -1;
  double plannedScale_ = 0;
  // The backdrops (`fixedBackdrops`) are rasterized only as far as the window shows them: the stage's area it
  // shows, as the workers were last told. Found once the scene is known.
  std::optional<std::set<const Symbol*>> backdrops_;
  Rect shownArea_;
  void cutBackdrops();

  std::vector<FinishedRaster> arrived_;  // made by the workers, not uploaded yet
  std::vector<RasterKey> wanted_, fed_;  // what the workers are to make now, and what they were last told
  std::set<RasterKey> failed_;           // made as nothing (an unreadable picture): not asked for again
  bool uploadsWait_ = false;             // what is left waits for the next tick (it would not end before it)
  double uploadMsPerMiB_ = 0.5;          // what uploading a raster took lately
  std::vector<RasterKey> missing_;       // hurried for the frame shown
  std::vector<RasterKey> standIns_;
  // Stand-ins that earned a raster of their own and are still drawn from another scale: asked for with what the
  // frame lacks until it comes, or the next plan fed to the workers would drop the one hurry they got.
  std::vector<RasterKey> earned_;
  StandIns standInRule_;

  // What the pass did, for the next pass's sleep and for the figures.
  int ticksRun_ = 0;
  bool uploaded_ = false, drew_ = false;
  bool sceneChanged_ = true;  // drawn differently than the scene's revision says: resized, exposed, a picture came
  unsigned long long revisionDrawn_ = ~0ULL;
  bool lastIncomplete_ = false;
  unsigned long long presentsAtTick_ = 0;

  WindowFigures figures_, atStart_;
  long long lastChangeTick_ = -1000;
  Clock::time_point changedAt_{};
  bool changeShown_ = true;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false, pressed_ = false;
  Clock::duration tickLength_;
  Clock::time_point nextTick_;
  bool running_ = true;
  int exitCode_ = 0;
};

}  // namespace st
