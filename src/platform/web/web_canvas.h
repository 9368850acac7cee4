#pragma once
// The bridge to the page's compositor (js/pictures.js): every picture and text style is registered with the page
// once, by a small number; a display list crosses as rows of numbers, and the page draws it on its canvas with
// bitmaps the browser rasterized from the SVGs. Also the `screenshot` of scripts run in the page: the lists are
// kept and drawn once the script has run, when their bitmaps are ready.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display_list.h"
#include "platform/screenshots.h"

namespace st {

class WebCanvas {
 public:
  explicit WebCanvas(const Library& library);
  // Draws the list on the page's canvas of width x height device pixels.
  void draw(const DisplayList& list, int width, int height);
  // Asks the page to rasterize these pictures ahead (the first screen listed first), at this pixel scale.
  void prefetch(const std::vector<const Symbol*>& pictures, double pixelScale);
  // Hands a list to the page's screenshot collector under a file name.
  void capture(const DisplayList& list, const std::string& name, int width, int height);
  // Whether the page has new bitmaps (or a new canvas size) since the last draw.
  static bool pageWantsRedraw();

 private:
  std::vector<double> rows(const DisplayList& list);
  const Library& lib_;
  std::unordered_map<const Symbol*, int> ids_;
};

class WebScreenshots : public Screenshots {
 public:
  explicit WebScreenshots(WebCanvas& canvas) : canvas_(canvas) {}
  bool write(const Scene& scene, const std::string& file, int width, int height) override;

 private:
  WebCanvas& canvas_;
};

}  // namespace st
