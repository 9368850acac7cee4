// st-screens: the SVG files of the pictures that given frames of the game's root can show, one a line, relative
// to the content folder, in the order the desktop's loader finds them. The web build's page starts decoding the
// first screen's pictures before the game itself has loaded.
//   st-screens CONTENT_DIR ROOT_FRAME...
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include "platform/content.h"
#include "platform/display_list.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: st-screens CONTENT_DIR ROOT_FRAME...\n";
    return 2;
  }
  std::unique_ptr<st::Library> library;
  try {
    library = st::loadLibrary(argv[1]);
  } catch (const st::ContentError& e) {
    std::cerr << "st-screens: the content is broken: " << e.what() << "\n";
    return 3;
  }
  st::ScreenPictures screens(*library);
  std::set<std::string> printed;
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    long frame = std::strtol(argv[i], &end, 10);
    if (*argv[i] == '\0' || *end != '\0' || frame < 1 || frame > library->root->frames) {
      std::cerr << "st-screens: no root frame " << argv[i] << "\n";
      return 2;
    }
    for (const st::Symbol* s : screens.onFrame(int(frame))) {
      std::string rel = s->svgPath;
      if (rel.rfind(library->contentDir, 0) == 0) rel.erase(0, library->contentDir.size());
      while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
      if (printed.insert(rel).second) std::cout << rel << "\n";
    }
  }
  return 0;
}
