#pragma once
// F11: the window fills its display, and back. The window manager is asked first; where there is none (a bare
// X server) the request is not carried out, yet SDL would report the display's size and the game would draw an
// enlarged, cropped corner. So the window's real size is checked, and when the request was not carried out the
// window is made borderless and display-sized by hand.
#include <SDL.h>

#include <chrono>

namespace st {

class Fullscreen {
 public:
  explicit Fullscreen(SDL_Window* window) : window_(window) {}
  void toggle();
  // Call now and then: settles a request the window manager has not carried out. True when it changed the window.
  bool settle();
  bool pending() const { return pending_; }

 private:
  SDL_Window* window_;
  bool pending_ = false, byHand_ = false;
  std::chrono::steady_clock::time_point asked_;
  SDL_Rect before_{};
};

// The window's size as the windowing system has it (X11), or else as SDL reports it.
void realWindowSize(SDL_Window* window, int* w, int* h);

}  // namespace st
