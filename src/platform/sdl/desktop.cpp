// The desktop backend: an SDL window with the stage letterboxed into it, mouse and touch input, focus notices.
#include "platform/sdl/desktop.h"

#include <SDL.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <iostream>

#include "game/next_screens.h"
#include "platform/cairo/cairo_compositor.h"
#include "platform/sdl/sdl_sound.h"

namespace st {

namespace {

struct Frame {
  SDL_Texture* texture = nullptr;
  cairo_surface_t* surface = nullptr;
  int w = 0, h = 0;
  void resize(SDL_Renderer* r, int width, int height) {
    if (width == w && height == h && texture) return;
    if (texture) SDL_DestroyTexture(texture);
    if (surface) cairo_surface_destroy(surface);
    w = width;
    h = height;
    texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  }
  ~Frame() {
    if (texture) SDL_DestroyTexture(texture);
    if (surface) cairo_surface_destroy(surface);
  }
};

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

}  // namespace

int runDesktop(const Library& library, const RunOptions& options, const DesktopOptions& desktop) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "sunken-temple: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Sunken Temple", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::cerr << "sunken-temple: cannot open a window: " << SDL_GetError() << "\n";
    SDL_Quit();
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);
  setWindowIcon(window, library.contentDir + "/art/icon.svg");
  SDL_Renderer* sdlr = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdlr) sdlr = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

  int exitCode = 0;
  {
    // Rasterizing runs on worker threads, ahead of the screens that need it.
    int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
    RasterCache rasters(workers);
    HitMasks hits(rasterHitMask);
    CairoCompositor renderer(library, rasters);
    auto sound = std::make_unique<SdlSound>(library.sounds);
    GameRun run(library, hits, std::move(sound), std::make_unique<SystemBrowser>(true), options);
    Frame frame;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdlr, &outW, &outH);
    auto stageScale = [&] { return std::min(double(outW) / library.stageWidth, double(outH) / library.stageHeight); };
    // Keep about twenty screens' worth of rasters; what the player can reach next is rasterized ahead.
    auto budget = [&] { return std::max<size_t>(size_t{256} << 20, size_t(20) * outW * outH * 4); };
    rasters.setBudget(budget());
    int prefetchedFor = -1;
    auto prefetchAround = [&] {
      std::vector<int> frames;
      for (const std::string& label : likelyScreens(run.game())) {
        auto f = library.root->frameOfLabel(label);
        frames.push_back(f ? *f : std::atoi(label.c_str()));
      }
      renderer.prefetchScreens(frames, stageScale());
      prefetchedFor = run.scene().root().currentFrame();
    };
    prefetchAround();

    // Window coordinates to stage coordinates (the drawable may be larger than the window on HiDPI screens).
    auto toStage = [&](double wx, double wy) {
      int ww, wh;
      SDL_GetWindowSize(window, &ww, &wh);
      return Letterbox::fit(library, outW, outH).toStage(wx * outW / std::max(ww, 1), wy * outH / std::max(wh, 1));
    };
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    unsigned long long shown = 0;
    bool forceRedraw = true;
    unsigned long long deliveredAtDraw = 0;
    using clock = std::chrono::steady_clock;
    const auto tickLength = std::chrono::microseconds(1000000 / library.fps);
    auto nextTick = clock::now() + tickLength;
    bool running = true;
    while (running) {
      SDL_Event ev;
      if (SDL_WaitEventTimeout(&ev, millisecondsUntil(nextTick))) {
        do {
          switch (ev.type) {
            case SDL_QUIT: running = false; break;
            case SDL_KEYDOWN:
              if (ev.key.keysym.sym == SDLK_F11) {
                bool fs = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window, fs ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
              }
              break;
            case SDL_MOUSEBUTTONDOWN:
              if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                run.scene().pointerDown(toStage(ev.button.x, ev.button.y));
              break;
            case SDL_MOUSEMOTION:
              if (ev.motion.which != SDL_TOUCH_MOUSEID) run.scene().pointerMove(toStage(ev.motion.x, ev.motion.y));
              break;
            case SDL_MOUSEBUTTONUP:
              if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                run.scene().pointerUp(toStage(ev.button.x, ev.button.y));
              break;
            case SDL_FINGERDOWN:
              if (!fingerDown) {
                fingerDown = true;
                finger = ev.tfinger.fingerId;
                run.scene().pointerDown(Letterbox::fit(library, outW, outH).toStage(ev.tfinger.x * outW, ev.tfinger.y * outH));
              }
              break;
            case SDL_FINGERMOTION:
              if (fingerDown && ev.tfinger.fingerId == finger)
                run.scene().pointerMove(Letterbox::fit(library, outW, outH).toStage(ev.tfinger.x * outW, ev.tfinger.y * outH));
              break;
            case SDL_FINGERUP:
              if (fingerDown && ev.tfinger.fingerId == finger) {
                fingerDown = false;
                run.scene().pointerUp(Letterbox::fit(library, outW, outH).toStage(ev.tfinger.x * outW, ev.tfinger.y * outH));
              }
              break;
            case SDL_APP_WILLENTERBACKGROUND:
              run.game().deactivate();
              run.scene().afterAction();
              break;
            case SDL_WINDOWEVENT:
              if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                run.game().deactivate();
                run.scene().afterAction();
              }
              if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                SDL_GetRendererOutputSize(sdlr, &outW, &outH);
                rasters.setBudget(budget());
                prefetchAround();
                forceRedraw = true;
              }
              break;
            default: break;
          }
        } while (SDL_PollEvent(&ev));
      }
      // Fixed ticks; after a long stall (a dragged window) skip ahead rather than race.
      auto now = clock::now();
      int ticks = 0;
      while (now >= nextTick && ticks < 4) {
        run.scene().tick();
        nextTick += tickLength;
        ++ticks;
        if (desktop.quitAfterTicks && run.scene().ticks() >= desktop.quitAfterTicks) running = false;
      }
      if (now >= nextTick) nextTick = now + tickLength;

      if (run.scene().root().currentFrame() != prefetchedFor) prefetchAround();
      DisplayList list = buildDisplayList(run.scene());
      unsigned long long sig = list.signature();
      // A frame drawn with stand-in rasters (right after a resize) is drawn again once the exact ones arrive.
      bool sharper = rasters.usedStandIns() && rasters.delivered() != deliveredAtDraw;
      if (sig != shown || forceRedraw || sharper) {
        frame.resize(sdlr, outW, outH);
        cairo_t* cr = cairo_create(frame.surface);
        renderer.draw(cr, list, outW, outH);
        cairo_destroy(cr);
        cairo_surface_flush(frame.surface);
        SDL_UpdateTexture(frame.texture, nullptr, cairo_image_surface_get_data(frame.surface),
                          cairo_image_surface_get_stride(frame.surface));
        SDL_RenderClear(sdlr);
        SDL_RenderCopy(sdlr, frame.texture, nullptr, nullptr);
        SDL_RenderPresent(sdlr);
        shown = sig;
        forceRedraw = false;
        deliveredAtDraw = rasters.delivered();
      }
    }
    if (!desktop.windowShot.empty() && frame.surface &&
        cairo_surface_write_to_png(frame.surface, desktop.windowShot.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::cerr << "sunken-temple: could not write " << desktop.windowShot << "\n";
      exitCode = 1;
    }
  }
  SDL_DestroyRenderer(sdlr);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}

}  // namespace st
