#pragma once
// What a backend makes ahead: the game says which screens a player can reach from the one shown (the scene hands
// it on, `Scene::screensInReach`), and `PicturesInReach` turns that into the pictures to have ready, in the order
// they are wanted. The desktop rasterizes them into textures, the browser into bitmaps: both plan the same ones.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/content.h"

namespace st {

struct ScreensInReach {
  std::vector<int> rootFrames;  // the screen shown first, then those a player can reach next
  // A clip on the root whose frames are opened one at a time (close-up views): only those the screen shown can
  // open are wanted, and on every other screen it shows `closedFrame`.
  std::string viewsClip;        // its placement's name on the root; empty for none
  int closedFrame = 1;
  std::vector<int> views;       // the frames of it the screen shown can open (the one open now among them)
};

// The pictures that cover the whole drawn area at the stage's own coordinates on every path from the root (every
// placement on the way at the origin, unscaled, unturned, untweened), outside the views clip: room backgrounds.
// Nothing moves them, so a window needs only the part of them it shows; a picture also placed any other way, or
// inside the views clip (views grow from small), is left out.
std::set<const Symbol*> fixedBackdrops(const Library& library, const std::string& viewsClip);

class PicturesInReach {
 public:
  explicit PicturesInReach(const Library& library) : lib_(library) {}
  // The screen shown, then its views, then the other screens; each picture once. `shownCount` (if given) gets how
  // many of them the screen shown and its views take.
  std::vector<const Symbol*> plan(const ScreensInReach& reach, size_t* shownCount = nullptr);

 private:
  // Cached per root frame and per view, keyed by the views clip's name too.
  const std::vector<const Symbol*>& screen(int rootFrame, const ScreensInReach& reach);
  const std::vector<const Symbol*>& view(int viewFrame, const ScreensInReach& reach);
  const Library& lib_;
  std::map<std::pair<std::string, int>, std::vector<const Symbol*>> screens_, views_;
};

}  // namespace st
