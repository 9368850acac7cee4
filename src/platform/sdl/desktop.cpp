// The desktop backend: an SDL window with the stage letterboxed into it, mouse and touch input, focus notices.
// Here the window is opened and its renderer chosen; the loop that plays in it is window_loop.cpp.
#include "platform/sdl/desktop.h"

#include <SDL.h>
#include <librsvg/rsvg.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "platform/sdl/window_loop.h"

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

}  // namespace

int runDesktop(const Library& library, const PlayedGameMaker& play, const DesktopOptions& desktop) {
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
    WindowLoop loop(library, window, sdlr, rasterDone, play, desktop);
    exitCode = loop.run();
  }
  SDL_DestroyRenderer(sdlr);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}

}  // namespace st
