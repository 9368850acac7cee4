/*
 * Switching takes two steps: toggle() sends the request and stamps the time, and settle(), polled
 * afterwards, either sees the real size match SDL's or, after 400 ms, sizes the window itself.
 * before_ holds the windowed geometry, and byHand_ tells the next toggle() which way back to take.
 */
#include "platform/sdl/fullscreen.h"

#include <SDL_syswm.h>

#if defined(ST_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace st {

void realWindowSize(SDL_Window* window, int* w, int* h) {
  // Where X11 gives no answer both sizes come from SDL, so settle() finds them equal and stops
  // waiting.
  SDL_GetWindowSize(window, w, h);
#if defined(ST_HAVE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes a;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
      *w = a.width;
      *h = a.height;
    }
  }
#endif
}

void Fullscreen::toggle() {
  // SDL does not count a window enlarged by hand as fullscreen, so the flag test below would
  // enlarge it again.
  if (byHand_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, before_.w, before_.h);
    SDL_SetWindowPosition(window_, before_.x, before_.y);
    byHand_ = false;
    return;
  }
  bool fs = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!fs) {
    SDL_GetWindowPosition(window_, &before_.x, &before_.y);
    SDL_GetWindowSize(window_, &before_.w, &before_.h);
  }
  SDL_SetWindowFullscreen(window_, fs ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Only entering is waited for; leaving needs no settling.
  pending_ = !fs;
  asked_ = std::chrono::steady_clock::now();
}

bool Fullscreen::settle() {
  if (!pending_) return false;
  int sw, sh, rw, rh;
  SDL_GetWindowSize(window_, &sw, &sh);
  realWindowSize(window_, &rw, &rh);
  if (rw == sw && rh == sh) {
    pending_ = false;  // the window manager did it
    return false;
  }
  // Window managers take a moment; a bare X server never does it.
  if (std::chrono::steady_clock::now() - asked_ < std::chrono::milliseconds(400)) return false;
  pending_ = false;
  SDL_SetWindowFullscreen(window_, 0);  // SDL's idea of the size goes back to what the window has
  SDL_Rect display;
  // The fullscreen request is already withdrawn here, so this still counts as a change, with
  // byHand_ left false.
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return true;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  byHand_ = true;
  return true;
}

}  // namespace st
