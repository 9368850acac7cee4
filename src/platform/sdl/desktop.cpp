// The desktop backend: an SDL window with the stage letterboxed into it, mouse and touch input, focus notices.
// The loop sleeps until the next tick or the next event; pictures are rasterized by worker threads and drawn as
// textures; a frame repaints only what changed.
#include "platform/sdl/desktop.h"

#include <SDL.h>
#include <librsvg/rsvg.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "game/next_screens.h"
#include "platform/cairo/cairo_compositor.h"
#include "platform/cairo/raster_workers.h"
#include "platform/sdl/fullscreen.h"
#include "platform/sdl/raster_plan.h"
#include "platform/sdl/saving_notice.h"
#include "platform/sdl/script_recorder.h"
#include "platform/sdl/sdl_compositor.h"
#include "platform/sdl/stand_ins.h"
#include "platform/sdl/window_session.h"

namespace st {

namespace {

// The game's icon, drawn from its SVG (a window without one is only cosmetic, so failures are ignored).
void setWindowIcon(SDL_Window* window, const std::string& svg) {
  constexpr int kSize = 128;
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &err);
  if (!handle) {
    if (err) g_error_free(err);
    return;
  }
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  cairo_t* cr = cairo_create(surf);
  RsvgRectangle viewport{0, 0, kSize, kSize};
  rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  cairo_destroy(cr);
  g_object_unref(handle);
  cairo_surface_flush(surf);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(surf), kSize, kSize, 32,
                                                         cairo_image_surface_get_stride(surf), SDL_PIXELFORMAT_ARGB8888);
  if (icon) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  cairo_surface_destroy(surf);
}

// How long the loop may sleep before the tick due at `due`: rounded up, so that it never wakes just before the tick
// and spins, and never 0, so that a late tick is run after one short sleep rather than in a busy loop.
int millisecondsUntil(std::chrono::steady_clock::time_point due) {
  auto left = due - std::chrono::steady_clock::now();
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, 1000));
}

// Whether the machine has a GPU that GL could use (a render node); without one, GL is a software rasterizer that
// costs several cores and a large JIT to do what SDL's software renderer does in one.
bool gpuRenderNode() {
#ifdef __linux__
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

struct WindowFigures {
  unsigned long long ticks = 0, lateTicks = 0, lateAfterChange = 0, wakeups = 0, frames = 0, screenChanges = 0;
  unsigned long long presents = 0;
  long long repaintedPixels = 0;
  double worstIterationMs = 0, cpuSeconds = 0;
  std::chrono::steady_clock::time_point since;
};

double peakResidentMiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024.0;
}

double cpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int runDesktop(const Library& library, const RunOptions& options, const DesktopOptions& desktop) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "sunken-temple: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Sunken Temple", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        desktop.width, desktop.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::cerr << "sunken-temple: cannot open a window: " << SDL_GetError() << "\n";
    SDL_Quit();
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);
  setWindowIcon(window, library.contentDir + "/art/icon.svg");
  // SDL_RENDER_DRIVER=software (the choice when there is no GPU) composites with SDL's own blitters into the window's shared-memory image, with no
  // GL driver loaded: where the only GL is a software one (a virtual X server), that is the lighter way.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool software = driver ? std::string(driver) == "software" : !gpuRenderNode();
  if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Renderer* sdlr = software ? nullptr
                                : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdlr) sdlr = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlr) {
    std::cerr << "sunken-temple: cannot draw in the window: " << SDL_GetError() << "\n";
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  const Uint32 rasterDone = SDL_RegisterEvents(1);

  int exitCode = 0;
  {
    // A press on a picture whose mask the workers have not made yet is answered here, on the spot; counted,
    // since the workers make the masks of every screen within reach first.
    std::atomic<unsigned long long> masksOnTheSpot{0};
    HitMasks hits([&](const Symbol& s) {
      ++masksOnTheSpot;
      return rasterHitMask(s);
    });
    int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
    RasterWorkers workers(threads, hits);
    workers.onFinished([rasterDone] {
      SDL_Event e{};
      e.type = rasterDone;
      SDL_PushEvent(&e);
    });
    SdlCompositor compositor(library, sdlr);
    SavingNotice savingNotice(library);
    // The automation's `screenshot` draws with cairo, as headless, so a script's pictures are the same anywhere.
    RasterCache shotRasters;
    CairoCompositor shots(library, shotRasters);
    WindowSession session(library, hits, &shots, options, desktop);
    std::unique_ptr<ScriptRecorder> recorder;
    if (!desktop.record.empty()) {
      recorder = std::make_unique<ScriptRecorder>(desktop.record);
      if (!recorder->ok()) std::cerr << "sunken-temple: cannot write " << desktop.record << "\n";
    }

    int outW = 0, outH = 0;
    Fullscreen fullscreen(window);
    auto readOutputSize = [&] {
      SDL_GetRendererOutputSize(sdlr, &outW, &outH);
      compositor.resize(outW, outH);
    };
    readOutputSize();

    std::vector<FinishedRaster> arrived;  // made by the workers, not uploaded yet
    PlanPictures screens(library);
    RasterPlan plan;
    const Scene* plannedScene = nullptr;
    int plannedFrame = -1;
    double plannedScale = 0;
    auto planAround = [&] {
      GameRun& run = session.run();
      std::vector<int> frames = plannedScreens(run.game(), library);
      plan = planRasters(screens, frames, likelyViews(run.game()), compositor.stageScale(), library.stageWidth,
                         library.stageHeight);
      std::vector<RasterKey> wanted;
      for (auto& k : plan.rasters)
        if (!compositor.pictures().has(k) &&
            std::none_of(arrived.begin(), arrived.end(), [&](const FinishedRaster& r) { return r.key == k; }))
          wanted.push_back(k);
      workers.want(wanted, plan.masks);
      compositor.pictures().setBudget(plan.budget);
      plannedScene = &run.scene();
      plannedFrame = run.scene().root().currentFrame();
      plannedScale = compositor.stageScale();
    };

    auto toStage = [&](double wx, double wy) {
      // Window coordinates to stage coordinates (the drawable may be larger than the window on HiDPI screens).
      int ww, wh;
      SDL_GetWindowSize(window, &ww, &wh);
      return compositor.letterbox().toStage(wx * outW / std::max(ww, 1), wy * outH / std::max(wh, 1));
    };
    auto touchToStage = [&](float x, float y) { return compositor.letterbox().toStage(x * outW, y * outH); };
    // The player's input, unless a script plays.
    auto press = [&](Point p) {
      if (session.scripted()) return;
      if (recorder) recorder->down(p);
      session.run().scene().pointerDown(p);
    };
    auto drag = [&](Point p) {
      if (session.scripted()) return;
      if (recorder) recorder->move(p);
      session.run().scene().pointerMove(p);
    };
    auto release = [&](Point p) {
      if (session.scripted()) return;
      if (recorder) recorder->up(p);
      session.run().scene().pointerUp(p);
    };
    auto deactivate = [&] {
      if (session.scripted()) return;
      if (recorder) recorder->deactivate();
      session.run().game().deactivate();
      session.run().scene().afterAction();
    };

    double uploadMsPerMiB = 0.5;  // what uploading a raster took lately
    std::vector<RasterKey> missing;  // hurried for the frame shown
    StandIns standInRule;
    constexpr long long kHoldTicks = 8;  // a quarter of a second
    WindowFigures figures, atStart;
    long long lastChangeTick = -1000;
    SDL_FingerID finger = 0;
    bool fingerDown = false, pressed = false;
    using clock = std::chrono::steady_clock;
    const auto tickLength = std::chrono::microseconds(1000000 / library.fps);
    figures.since = atStart.since = clock::now();
    auto nextTick = figures.since + tickLength;
    bool running = !session.status().has_value();
    if (session.status()) exitCode = *session.status();
    while (running) {
      SDL_Event ev;
      // Rasters still to upload and a frame half painted are taken in slices, without sleeping in between.
      int wait = arrived.empty() && !compositor.painting() ? millisecondsUntil(nextTick) : 0;
      bool any = wait == 0 ? SDL_PollEvent(&ev) : SDL_WaitEventTimeout(&ev, wait);
      ++figures.wakeups;
      auto busyFrom = clock::now();
      if (any) {
        do {
          if (ev.type == rasterDone) continue;
          switch (ev.type) {
            case SDL_QUIT:
              running = false;
              if (session.scripted() && !session.status()) {
                std::cerr << "sunken-temple: the window was closed before the script ended\n";
                exitCode = 1;
              }
              break;
            case SDL_KEYDOWN:
              if (ev.key.keysym.sym == SDLK_F11) fullscreen.toggle();
              break;
            case SDL_MOUSEBUTTONDOWN:
              if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                pressed = true;
                press(toStage(ev.button.x, ev.button.y));
              }
              break;
            case SDL_MOUSEMOTION:
              if (ev.motion.which != SDL_TOUCH_MOUSEID) {
                Point p = toStage(ev.motion.x, ev.motion.y);
                if (pressed) drag(p);
                else if (!session.scripted()) session.run().scene().pointerMove(p);
              }
              break;
            case SDL_MOUSEBUTTONUP:
              if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                pressed = false;
                release(toStage(ev.button.x, ev.button.y));
              }
              break;
            case SDL_FINGERDOWN:
              if (!fingerDown) {
                fingerDown = true;
                finger = ev.tfinger.fingerId;
                press(touchToStage(ev.tfinger.x, ev.tfinger.y));
              }
              break;
            case SDL_FINGERMOTION:
              if (fingerDown && ev.tfinger.fingerId == finger) drag(touchToStage(ev.tfinger.x, ev.tfinger.y));
              break;
            case SDL_FINGERUP:
              if (fingerDown && ev.tfinger.fingerId == finger) {
                fingerDown = false;
                release(touchToStage(ev.tfinger.x, ev.tfinger.y));
              }
              break;
            case SDL_APP_WILLENTERBACKGROUND: deactivate(); break;
            case SDL_RENDER_TARGETS_RESET: compositor.invalidate(); break;
            case SDL_RENDER_DEVICE_RESET:
              compositor.reset();
              plannedScale = 0;  // every raster is wanted again
              break;
            case SDL_WINDOWEVENT:
              if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                deactivate();
              if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) readOutputSize();
              if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) compositor.invalidate();
              break;
            default: break;
          }
        } while (running && SDL_PollEvent(&ev));
      }
      if (fullscreen.pending() && fullscreen.settle()) readOutputSize();
      // Fixed ticks; after a long stall (a dragged window) skip ahead rather than race.
      auto now = clock::now();
      int ticks = 0;
      while (running && now >= nextTick && ticks < 4) {
        if (now - nextTick > tickLength) {
          ++figures.lateTicks;
          // Late within half a second of a screen change: the change itself made it late.
          if (static_cast<long long>(figures.ticks) - lastChangeTick <= library.fps / 2) ++figures.lateAfterChange;
        }
        session.tick();
        if (recorder) recorder->tick();
        nextTick += tickLength;
        ++ticks;
        ++figures.ticks;
        if (desktop.statsFrom && figures.ticks == static_cast<unsigned long long>(desktop.statsFrom)) {
          figures.presents = compositor.presents();
          figures.cpuSeconds = cpuSeconds();
          atStart = figures;
          atStart.since = clock::now();
        }
        if (desktop.quitAfterTicks && figures.ticks >= static_cast<unsigned long long>(desktop.quitAfterTicks))
          running = false;
        if (session.status()) {
          exitCode = *session.status();
          running = false;
        }
      }
      if (now >= nextTick) nextTick = now + tickLength;

      Scene& scene = session.run().scene();
      if (&scene != plannedScene || scene.root().currentFrame() != plannedFrame ||
          compositor.stageScale() != plannedScale) {
        if (&scene == plannedScene && scene.root().currentFrame() != plannedFrame) {
          ++figures.screenChanges;
          lastChangeTick = static_cast<long long>(figures.ticks);
        }
        planAround();
      }
      // Upload what the workers made: what the screen lacks first, until the next tick is due (a large window's
      // backgrounds take milliseconds each), the rest within a few milliseconds.
      for (auto& r : workers.collect()) arrived.push_back(r);
      if (!arrived.empty()) {
        std::stable_partition(arrived.begin(), arrived.end(), [&](const FinishedRaster& r) {
          return std::find(missing.begin(), missing.end(), r.key) != missing.end();
        });
        auto until = std::min<clock::time_point>(nextTick, clock::now() + std::chrono::milliseconds(4));
        size_t n = 0;
        for (; n < arrived.size(); ++n) {
          bool needed = std::find(missing.begin(), missing.end(), arrived[n].key) != missing.end();
          // Not begun unless it would end in time, at the rate the latest uploads went; right after a tick the
          // first one always is (a large window's background can take most of a tick).
          double mib = arrived[n].surface ? cairo_image_surface_get_stride(arrived[n].surface) *
                                                double(cairo_image_surface_get_height(arrived[n].surface)) / 1048576.0
                                          : 0;
          auto end = clock::now() + std::chrono::duration_cast<clock::duration>(
                                        std::chrono::duration<double, std::milli>(uploadMsPerMiB * mib));
          if (!(n == 0 && ticks > 0) && end > (needed ? nextTick : until)) break;
          auto t0 = clock::now();
          compositor.pictures().add(arrived[n]);
          if (mib > 1) {
            double rate = std::chrono::duration<double, std::milli>(clock::now() - t0).count() / mib;
            uploadMsPerMiB = std::max(rate, uploadMsPerMiB * 0.9);  // quick to learn it is slow, slow to forget
          }
        }
        arrived.erase(arrived.begin(), arrived.begin() + static_cast<long>(n));
      }
      // Right after a screen change, the new screen is shown once its pictures are there (they are being made,
      // the screen within reach usually made already), for at most a few ticks.
      bool hold = static_cast<long long>(figures.ticks) - lastChangeTick < kHoldTicks;
      // A frame that takes longer than what is left of the tick is painted on after the tick has run.
      bool resuming = compositor.painting();
      auto shown = [&] {  // the game's list, and the window's word when progress is not being saved
        DisplayList list = buildDisplayList(scene);
        savingNotice.addTo(list, session.run().store().notSaving(), outW, outH, static_cast<long long>(figures.ticks));
        return list;
      };
      FrameStats fs = resuming ? compositor.resume(nextTick) : compositor.frame(shown(), hold, nextTick);
      figures.repaintedPixels += fs.repaintedPixels;
      if (!resuming) {
        ++figures.frames;
        // A picture left out is hurried at once; one drawn from another scale once it keeps to its scale.
        missing.clear();
        std::vector<RasterKey> standIns;
        for (auto& m : fs.missing) {
          if (m.standIn) {
            standIns.push_back(m.key);
            continue;
          }
          workers.hurry(m.key);
          missing.push_back(m.key);
        }
        for (const StandIns::Wish& w : standInRule.drawn(compositor.frameNumber(), standIns)) {
          workers.hurry(w.key);
          missing.push_back(w.key);
          if (w.recurring) compositor.pictures().keepBetweenUses(w.key);
        }
      }
      // Textures go only between frames: the one being painted draws from them.
      if (!compositor.painting()) compositor.pictures().trim(plan.keep, compositor.frameNumber());
      compositor.pictures().release(nextTick);
      double busy = std::chrono::duration<double, std::milli>(clock::now() - busyFrom).count();
      figures.worstIterationMs = std::max(figures.worstIterationMs, busy);
    }
    if (!desktop.windowShot.empty() && !compositor.writePng(desktop.windowShot)) {
      std::cerr << "sunken-temple: could not write " << desktop.windowShot << "\n";
      exitCode = 1;
    }
    if (desktop.stats) {
      // Counted since the start, or since tick --stats-from; the peak memory is of the whole run.
      double secs = std::max(1e-9, std::chrono::duration<double>(clock::now() - atStart.since).count());
      auto d = [&](unsigned long long WindowFigures::*f) { return figures.*f - atStart.*f; };
      std::cerr << "window: " << outW << "x" << outH << " seconds " << secs << " ticks " << d(&WindowFigures::ticks)
                << " late-ticks " << d(&WindowFigures::lateTicks) << " late-after-change "
                << d(&WindowFigures::lateAfterChange) << " screen-changes " << d(&WindowFigures::screenChanges)
                << " wakeups/s " << d(&WindowFigures::wakeups) / secs << " presents "
                << compositor.presents() - atStart.presents << " repainted-mpx "
                << (figures.repaintedPixels - atStart.repaintedPixels) / 1e6 << " cpu% "
                << 100 * (cpuSeconds() - atStart.cpuSeconds) / secs << " worst-iteration-ms "
                << figures.worstIterationMs << " masks-on-the-spot " << masksOnTheSpot.load() << " textures-mib "
                << compositor.pictures().bytes() / 1048576.0 << " budget-mib " << plan.budget / 1048576.0
                << " evicted " << compositor.pictures().evicted() << " peak-rss-mib " << peakResidentMiB() << "\n";
    }
    for (auto& r : arrived) cairo_surface_destroy(r.surface);
  }
  SDL_DestroyRenderer(sdlr);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}

}  // namespace st
