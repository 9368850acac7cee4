// The window's loop. Each pass runs these phases, in this order:
//
//   1. sleep       Until the next tick is due or an event comes (input, the window, or a raster the workers made:
//                  they post `rasterDone`). Only work that can go on at once skips it: a frame half painted (it
//                  stopped because the tick is due) or rasters being uploaded in slices (the last slice moved on).
//                  Rasters whose upload would not end before the tick wait for it asleep: the loop never spins.
//   2. events      Input goes to the scene at once (a press is handled before the next tick, as the game's record
//                  rule asks), unless a script plays; window events resize, repaint or deactivate.
//   3. ticks       The ticks due, at a fixed rate; at most four after a stall (a dragged window), then it skips
//                  ahead rather than races.
//   4. plan        On a screen change (or a new scale): what to make ahead, from the screens the game says are in
//                  reach (`Scene::screensInReach`, `PicturesInReach`), and the texture budget sized from it. The
//                  workers are fed from it a little at a time (`feedWorkers`: two screens' worth queued or waiting
//                  for upload), so that rasters made do not pile up while uploads wait for the ticks.
//   5. upload      What the workers made that the frame shown lacks becomes textures, as long as it ends before
//                  the tick (at the rate of the latest uploads).
//   6. paint       A frame when the scene changed (its revision), a picture it lacked arrived, or the window was
//                  resized or exposed; painted in bands of rows until the tick is due, then resumed in the next
//                  pass, after that tick. What it lacked is hurried to the front of the workers' queue.
//   7. upload ahead  The rest of what the workers made (the screens in reach), once the frame is shown, in slices
//                  of a few milliseconds within the tick: a large window's backgrounds take milliseconds each,
//                  and uploaded before the frame they would push a fade's frame past its tick.
//   8. tidy        Between frames (the one being painted draws from them), textures neither planned nor drawn
//                  lately go; dropped textures are destroyed in the time left before the tick.
//
// So no tick waits on drawing and no frame on a tick; a still screen draws nothing and presents nothing.
#include "platform/sdl/window_loop.h"

#include <algorithm>
#include <iostream>
#include <thread>

namespace st {

namespace {

// How long the loop may sleep before the tick due at `due`: rounded up, so that it never wakes just before the tick
// and spins, and never 0, so that a late tick is run after one short sleep rather than in a busy loop.
int millisecondsUntil(std::chrono::steady_clock::time_point due) {
  auto left = due - std::chrono::steady_clock::now();
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, 1000));
}

constexpr long long kHoldTicks = 8;  // a new screen waits for its pictures a quarter of a second at most
constexpr long long kFadeTicks = 9;  // as long as a room change's crossfade: the ticks counted as the fade's

}  // namespace

WindowLoop::WindowLoop(const Library& library, SDL_Window* window, SDL_Renderer* renderer, Uint32 rasterDone,
                       const PlayedGameMaker& play, const DesktopOptions& desktop)
    : lib_(library),
      window_(window),
      renderer_(renderer),
      rasterDone_(rasterDone),
      desktop_(desktop),
      hits_([this](const Symbol& s) {
        ++masksOnTheSpot_;
        return rasterHitMask(s);
      }),
      workers_(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1, hits_),
      compositor_(library, renderer),
      savingNotice_(library),
      shots_(library, shotRasters_),
      fullscreen_(window),
      inReach_(library),
      tickLength_(std::chrono::microseconds(1000000 / library.fps)) {
  workers_.onFinished([rasterDone] {
    SDL_Event e{};
    e.type = rasterDone;
    SDL_PushEvent(&e);
  });
  game_ = play(hits_, &shots_);
  if (!desktop.record.empty()) {
    recorder_ = std::make_unique<ScriptRecorder>(desktop.record);
    if (!recorder_->ok()) std::cerr << "sunken-temple: cannot write " << desktop.record << "\n";
  }
  readOutputSize();
}

WindowLoop::~WindowLoop() {
  for (auto& r : arrived_) cairo_surface_destroy(r.surface);
}

int WindowLoop::run() {
  figures_.since = atStart_.since = Clock::now();
  nextTick_ = figures_.since + tickLength_;
  running_ = !game_->status().has_value();
  if (game_->status()) exitCode_ = *game_->status();
  while (running_) {
    SDL_Event ev;
    bool any = sleep(ev);
    ++figures_.wakeups;
    auto busyFrom = Clock::now();
    takeEvents(any, ev);
    runTicks();
    planAhead();
    upload(true);
    paint();
    upload(false);
    tidy();
    if (!any && ticksRun_ == 0 && !uploaded_ && !drew_) ++figures_.idlePasses;
    double busy = std::chrono::duration<double, std::milli>(Clock::now() - busyFrom).count();
    figures_.worstIterationMs = std::max(figures_.worstIterationMs, busy);
  }
  if (!desktop_.windowShot.empty() && !compositor_.writePng(desktop_.windowShot)) {
    std::cerr << "sunken-temple: could not write " << desktop_.windowShot << "\n";
    exitCode_ = 1;
  }
  if (desktop_.stats) printFigures();
  return exitCode_;
}

// 1. sleep
bool WindowLoop::sleep(SDL_Event& ev) {
  bool workNow = compositor_.painting() || (!arrived_.empty() && !uploadsWait_);
  if (workNow || Clock::now() >= nextTick_) {
    if (workNow) ++figures_.unsleptPasses;
    return SDL_PollEvent(&ev);
  }
  return SDL_WaitEventTimeout(&ev, millisecondsUntil(nextTick_));
}

// 2. events
void WindowLoop::takeEvents(bool any, SDL_Event& ev) {
  if (!any) return;
  do handle(ev);
  while (running_ && SDL_PollEvent(&ev));
  if (fullscreen_.pending() && fullscreen_.settle()) readOutputSize();
}

void WindowLoop::handle(const SDL_Event& ev) {
  // The player's input, unless a script plays.
  auto press = [&](Point p) {
    if (game_->scripted()) return;
    if (recorder_) recorder_->down(p);
    game_->scene().pointerDown(p);
  };
  auto drag = [&](Point p) {
    if (game_->scripted()) return;
    if (recorder_) recorder_->move(p);
    game_->scene().pointerMove(p);
  };
  auto release = [&](Point p) {
    if (game_->scripted()) return;
    if (recorder_) recorder_->up(p);
    game_->scene().pointerUp(p);
  };
  auto deactivate = [&] {
    if (game_->scripted()) return;
    if (recorder_) recorder_->deactivate();
    game_->deactivate();
  };
  if (ev.type == rasterDone_) return;  // woke the loop; the upload phase takes the raster
  switch (ev.type) {
    case SDL_QUIT:
      running_ = false;
      if (game_->scripted() && !game_->status()) {
        std::cerr << "sunken-temple: the window was closed before the script ended\n";
        exitCode_ = 1;
      }
      break;
    case SDL_KEYDOWN:
      if (ev.key.keysym.sym == SDLK_F11) fullscreen_.toggle();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
        pressed_ = true;
        press(toStage(ev.button.x, ev.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID) {
        Point p = toStage(ev.motion.x, ev.motion.y);
        if (pressed_) drag(p);
        else if (!game_->scripted()) game_->scene().pointerMove(p);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
        pressed_ = false;
        release(toStage(ev.button.x, ev.button.y));
      }
      break;
    case SDL_FINGERDOWN:
      if (!fingerDown_) {
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
        press(touchToStage(ev.tfinger.x, ev.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && ev.tfinger.fingerId == finger_) drag(touchToStage(ev.tfinger.x, ev.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && ev.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        release(touchToStage(ev.tfinger.x, ev.tfinger.y));
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: deactivate(); break;
    case SDL_RENDER_TARGETS_RESET:
      compositor_.invalidate();
      sceneChanged_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      compositor_.reset();
      plannedScale_ = 0;  // every raster is wanted again
      sceneChanged_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
        deactivate();
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) readOutputSize();
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
        compositor_.invalidate();
        sceneChanged_ = true;
      }
      break;
    default: break;
  }
}

void WindowLoop::readOutputSize() {
  SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  compositor_.resize(outW_, outH_);
  sceneChanged_ = true;
}

Point WindowLoop::toStage(double wx, double wy) {
  // Window coordinates to stage coordinates (the drawable may be larger than the window on HiDPI screens).
  int ww, wh;
  SDL_GetWindowSize(window_, &ww, &wh);
  return compositor_.letterbox().toStage(wx * outW_ / std::max(ww, 1), wy * outH_ / std::max(wh, 1));
}

Point WindowLoop::touchToStage(float x, float y) { return compositor_.letterbox().toStage(x * outW_, y * outH_); }

// 3. ticks
void WindowLoop::runTicks() {
  auto now = Clock::now();
  ticksRun_ = 0;
  while (running_ && now >= nextTick_ && ticksRun_ < 4) {
    if (now - nextTick_ > tickLength_) {
      ++figures_.lateTicks;
      // Late within half a second of a screen change: the change itself made it late.
      if (static_cast<long long>(figures_.ticks) - lastChangeTick_ <= lib_.fps / 2) ++figures_.lateAfterChange;
    }
    // The tick before this one, if it was one of a fade's: was its frame shown before this tick?
    long long age = static_cast<long long>(figures_.ticks) - lastChangeTick_;
    if (age >= 1 && age <= kFadeTicks) {
      ++figures_.fadeTicks;
      if (compositor_.presents() > presentsAtTick_) ++figures_.fadeTicksPresented;
    }
    presentsAtTick_ = compositor_.presents();
    game_->tick();
    if (recorder_) recorder_->tick();
    nextTick_ += tickLength_;
    ++ticksRun_;
    ++figures_.ticks;
    if (desktop_.statsFrom && figures_.ticks == static_cast<unsigned long long>(desktop_.statsFrom)) {
      figures_.presents = compositor_.presents();
      figures_.cpuSeconds = processCpuSeconds();
      atStart_ = figures_;
      atStart_.since = Clock::now();
    }
    if (desktop_.quitAfterTicks && figures_.ticks >= static_cast<unsigned long long>(desktop_.quitAfterTicks))
      running_ = false;
    if (game_->status()) {
      exitCode_ = *game_->status();
      running_ = false;
    }
  }
  if (now >= nextTick_) nextTick_ = now + tickLength_;
  // A frame that lacked pictures is drawn again on each tick: its hold may have ended, and a stand-in drawn in
  // frame after frame earns its own raster (StandIns).
  if (ticksRun_ > 0 && lastIncomplete_) sceneChanged_ = true;
}

// 4. plan
void WindowLoop::planAhead() {
  Scene& scene = game_->scene();
  cutBackdrops();
  if (&scene == plannedScene_ && scene.root().currentFrame() == plannedFrame_ &&
      compositor_.stageScale() == plannedScale_)
    return;
  if (&scene == plannedScene_ && scene.root().currentFrame() != plannedFrame_) {
    ++figures_.screenChanges;
    lastChangeTick_ = static_cast<long long>(figures_.ticks);
    changedAt_ = Clock::now();
    changeShown_ = false;
  }
  plan_ = planRasters(inReach_.plan(scene.screensInReach()), compositor_.stageScale(), lib_.stageWidth,
                      lib_.stageHeight);
  compositor_.pictures().setBudget(plan_.budget);
  fed_.clear();
  feedWorkers(true);
  plannedScene_ = &scene;
  plannedFrame_ = scene.root().currentFrame();
  plannedScale_ = compositor_.stageScale();
}

void WindowLoop::cutBackdrops() {
  if (!backdrops_) backdrops_ = fixedBackdrops(lib_, game_->scene().screensInReach().viewsClip);
  Letterbox box = compositor_.letterbox();
  Rect area{-box.ox / box.scale, -box.oy / box.scale, outW_ / box.scale, outH_ / box.scale};
  if (area.x == shownArea_.x && area.y == shownArea_.y && area.w == shownArea_.w && area.h == shownArea_.h) return;
  shownArea_ = area;
  std::map<const Symbol*, Rect> areas;
  for (const Symbol* s : *backdrops_) areas[s] = area;
  workers_.showOnly(std::move(areas));
  // Cut for another shape of the window: they would leave its new edges bare.
  compositor_.pictures().dropShownOtherThan(area);
  fed_.clear();
}

void WindowLoop::feedWorkers(bool newPlan) {
  // What the frame lacks, then the plan's rasters in its order, as long as what is queued and what waits to be
  // uploaded stay within one screen's worth: made faster than they can be uploaded (uploads wait for the ticks),
  // a plan's rasters would otherwise pile up, a large window's backgrounds tens of MiB each (two screens' worth
  // peaked 25-40 MiB higher at 1440p, with the first showing of a new room no later).
  double room = 1.0 * outW_ * outH_ * 4;
  for (auto& r : arrived_)
    if (r.surface) room -= cairo_image_surface_get_stride(r.surface) * double(cairo_image_surface_get_height(r.surface));
  auto waiting = [&](const RasterKey& k) {
    return compositor_.pictures().has(k) || failed_.count(k) ||
           std::any_of(arrived_.begin(), arrived_.end(), [&](const FinishedRaster& r) { return r.key == k; });
  };
  wanted_.clear();
  for (auto& k : missing_)
    if (!waiting(k)) wanted_.push_back(k);
  for (auto& k : plan_.rasters) {
    if (room <= 0) break;
    if (waiting(k) || std::find(missing_.begin(), missing_.end(), k) != missing_.end()) continue;
    wanted_.push_back(k);
    room -= static_cast<double>(rasterBytes(k));
  }
  if (!newPlan && wanted_ == fed_) return;
  workers_.want(wanted_, plan_.masks);
  fed_ = wanted_;
}

// 5. and 7. upload
void WindowLoop::upload(bool lacking) {
  if (lacking) {
    uploaded_ = false;
    uploadsWait_ = false;
    for (auto& r : workers_.collect()) arrived_.push_back(r);
    double waiting = 0;
    for (auto& r : arrived_)
      if (r.surface)
        waiting += cairo_image_surface_get_stride(r.surface) * double(cairo_image_surface_get_height(r.surface));
    figures_.arrivedMiBWorst = std::max(figures_.arrivedMiBWorst, waiting / 1048576.0);
  }
  // Made ahead, while a frame is half painted: it goes on first, in the next pass.
  if (arrived_.empty() || (!lacking && compositor_.painting())) return;
  auto isMissing = [&](const RasterKey& k) { return std::find(missing_.begin(), missing_.end(), k) != missing_.end(); };
  std::stable_partition(arrived_.begin(), arrived_.end(), [&](const FinishedRaster& r) { return isMissing(r.key); });
  auto until = std::min<Clock::time_point>(nextTick_, Clock::now() + std::chrono::milliseconds(4));
  size_t n = 0;
  bool neededOne = false;
  for (; n < arrived_.size(); ++n) {
    bool needed = isMissing(arrived_[n].key);
    if (lacking && !needed) break;  // the rest once the frame is shown
    // Not begun unless it would end in time, at the rate the latest uploads went; the first one the frame lacks,
    // or the first after a tick's frame is shown, always is (a large window's background can take most of a tick).
    double mib = arrived_[n].surface ? cairo_image_surface_get_stride(arrived_[n].surface) *
                                           double(cairo_image_surface_get_height(arrived_[n].surface)) / 1048576.0
                                     : 0;
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double, std::milli>(uploadMsPerMiB_ * mib));
    bool always = n == 0 && ticksRun_ > 0 && !uploaded_;
    if (!always && end > (needed ? nextTick_ : until)) break;
    auto t0 = Clock::now();
    if (!arrived_[n].surface) failed_.insert(arrived_[n].key);  // not asked for again
    const Rect& cut = arrived_[n].shown;
    if (!cut.empty() && (cut.x != shownArea_.x || cut.y != shownArea_.y || cut.w != shownArea_.w ||
                         cut.h != shownArea_.h)) {
      cairo_surface_destroy(arrived_[n].surface);  // cut for the window's old shape: asked for again
      arrived_[n].surface = nullptr;
      continue;
    }
    compositor_.pictures().add(arrived_[n]);
    neededOne |= needed;
    if (mib > 1) {
      double rate = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / mib;
      uploadMsPerMiB_ = std::max(rate, uploadMsPerMiB_ * 0.9);  // quick to learn it is slow, slow to forget
    }
  }
  arrived_.erase(arrived_.begin(), arrived_.begin() + static_cast<long>(n));
  uploaded_ |= n > 0;
  // A picture the frame shown lacked (or drew from another scale) may be there now.
  if (n > 0 && (neededOne || lastIncomplete_)) sceneChanged_ = true;
  // Nothing of what is left could begin: it waits, asleep, for the tick (or for a raster the frame needs).
  if (!lacking) uploadsWait_ = !arrived_.empty() && n == 0;
  if (n > 0) feedWorkers(false);
}

// 6. paint
void WindowLoop::paint() {
  drew_ = false;
  Scene& scene = game_->scene();
  bool resuming = compositor_.painting();
  const std::string notSaving = game_->notSaving();
  const long long tick = static_cast<long long>(figures_.ticks);
  if (!resuming && !sceneChanged_ && scene.revision() == revisionDrawn_ && !savingNotice_.changes(notSaving, tick))
    return;
  // Right after a screen change, the new screen is shown once its pictures are there (they are being made, the
  // screen within reach usually made already), for at most a few ticks.
  bool hold = static_cast<long long>(figures_.ticks) - lastChangeTick_ < kHoldTicks;
  unsigned long long presentsBefore = compositor_.presents();
  FrameStats fs;
  if (resuming) {
    fs = compositor_.resume(nextTick_);
  } else {
    revisionDrawn_ = scene.revision();
    sceneChanged_ = false;
    // The game's list, and the window's word when progress is not being saved.
    // Into a list kept between frames: a frame allocates nothing of its own once warm.
    buildDisplayList(scene, list_);
    savingNotice_.addTo(list_, notSaving, outW_, outH_, tick);
    fs = compositor_.frame(list_, hold, nextTick_);
    ++figures_.frames;
    lastIncomplete_ = fs.held || !fs.missing.empty();
    hurryMissing(fs);
    if (!missing_.empty()) feedWorkers(false);
  }
  drew_ = true;
  figures_.repaintedPixels += fs.repaintedPixels;
  long long age = static_cast<long long>(figures_.ticks) - lastChangeTick_;
  if (compositor_.presents() > presentsBefore && age >= 0 && age <= kFadeTicks) {
    ++figures_.fadeFrames;
    figures_.fadePaintMsSum += compositor_.lastPaintMs();
    figures_.fadePaintMsWorst = std::max(figures_.fadePaintMsWorst, compositor_.lastPaintMs());
  }
  if (compositor_.presents() > presentsBefore && !changeShown_) {
    changeShown_ = true;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - changedAt_).count();
    ++figures_.changesShown;
    figures_.firstShownMsSum += ms;
    figures_.firstShownMsWorst = std::max(figures_.firstShownMsWorst, ms);
  }
}

void WindowLoop::hurryMissing(const FrameStats& fs) {
  // A picture left out is hurried at once; one drawn from another scale once it keeps to its scale.
  missing_.clear();
  standIns_.clear();
  for (auto& m : fs.missing) {
    if (m.standIn) {
      standIns_.push_back(m.key);
      continue;
    }
    workers_.hurry(m.key);
    missing_.push_back(m.key);
  }
  // One earned before and still stood in for: it has not come yet.
  auto drawnFromAnother = [&](const RasterKey& k) { return std::find(standIns_.begin(), standIns_.end(), k) != standIns_.end(); };
  earned_.erase(std::remove_if(earned_.begin(), earned_.end(), [&](const RasterKey& k) { return !drawnFromAnother(k); }),
                earned_.end());
  for (const RasterKey& k : earned_) {
    workers_.hurry(k);
    missing_.push_back(k);
  }
  if (standIns_.empty()) return;
  for (const StandIns::Wish& w : standInRule_.drawn(compositor_.frameNumber(), standIns_)) {
    workers_.hurry(w.key);
    missing_.push_back(w.key);
    if (std::find(earned_.begin(), earned_.end(), w.key) == earned_.end()) earned_.push_back(w.key);
    if (w.recurring) compositor_.pictures().keepBetweenUses(w.key);
  }
}

// 8. tidy
void WindowLoop::tidy() {
  if (!compositor_.painting()) compositor_.pictures().trim(plan_.keep, compositor_.frameNumber());
  compositor_.pictures().release(nextTick_);
}

void WindowLoop::printFigures() {
  // Counted since the start, or since tick --stats-from; the peak memory is of the whole run.
  double secs = std::max(1e-9, std::chrono::duration<double>(Clock::now() - atStart_.since).count());
  auto d = [&](unsigned long long WindowFigures::*f) { return figures_.*f - atStart_.*f; };
  double shown = static_cast<double>(std::max(1ULL, figures_.changesShown));
  std::cerr << "window: " << outW_ << "x" << outH_ << " seconds " << secs << " ticks " << d(&WindowFigures::ticks)
            << " late-ticks " << d(&WindowFigures::lateTicks) << " late-after-change "
            << d(&WindowFigures::lateAfterChange) << " screen-changes " << d(&WindowFigures::screenChanges)
            << " wakeups/s " << d(&WindowFigures::wakeups) / secs << " passes " << d(&WindowFigures::wakeups)
            << " unslept-passes " << d(&WindowFigures::unsleptPasses) << " idle-passes "
            << d(&WindowFigures::idlePasses) << " presents " << compositor_.presents() - atStart_.presents
            << " repainted-mpx " << (figures_.repaintedPixels - atStart_.repaintedPixels) / 1e6 << " cpu% "
            << 100 * (processCpuSeconds() - atStart_.cpuSeconds) / secs << " worst-iteration-ms "
            << figures_.worstIterationMs << " masks-on-the-spot " << masksOnTheSpot_.load() << " textures-mib "
            << compositor_.pictures().bytes() / 1048576.0 << " budget-mib " << plan_.budget / 1048576.0
            << " evicted " << compositor_.pictures().evicted() << " first-shown-ms-mean "
            << figures_.firstShownMsSum / shown << " first-shown-ms-worst " << figures_.firstShownMsWorst
            << " fade-ticks " << figures_.fadeTicks << " fade-ticks-presented " << figures_.fadeTicksPresented
            << " fade-paint-ms-mean " << figures_.fadePaintMsSum / static_cast<double>(std::max(1ULL, figures_.fadeFrames))
            << " fade-paint-ms-worst " << figures_.fadePaintMsWorst << " waiting-uploads-mib-worst "
            << figures_.arrivedMiBWorst << " stand-ins-last " << standIns_.size()
            << " peak-rss-mib " << peakResidentMiB() << "\n";
}

}  // namespace st
