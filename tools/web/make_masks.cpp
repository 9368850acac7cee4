// st-masks: the hit masks of every alpha-hit picture, made once with librsvg (the desktop's own rule) and written
// as one file, so the browser answers presses exactly as the desktop does without rasterizing at start-up.
//   st-masks CONTENT_DIR OUT_FILE
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "platform/cairo/raster_cache.h"
#include "platform/content.h"
#include "platform/hit_masks.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: st-masks CONTENT_DIR OUT_FILE\n";
    return 2;
  }
  std::unique_ptr<st::Library> library;
  try {
    library = st::loadLibrary(argv[1]);
  } catch (const st::ContentError& e) {
    std::cerr << "st-masks: the content is broken: " << e.what() << "\n";
    return 3;
  }
  // Lettering inside a picture counts for its hit area, so the fonts must be known before rasterizing.
  st::registerFonts(library->fonts);

  std::map<std::string, st::HitMask> masks;
  for (auto& [id, symbol] : library->symbols)
    if (symbol->kind == st::Symbol::Kind::Image && symbol->hit == st::HitMode::Alpha)
      masks.emplace(id, st::rasterHitMask(*symbol));
  std::string bytes = st::encodeHitMasks(masks);

  // Written beside the target and renamed over it, so a failed run never leaves half a file behind.
  std::filesystem::path out = argv[2], tmp = out;
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
      std::cerr << "st-masks: cannot write " << tmp << "\n";
      std::remove(tmp.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, out, ec);
  if (ec) {
    std::cerr << "st-masks: cannot write " << out << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << "st-masks: " << masks.size() << " masks, " << bytes.size() << " bytes -> " << out.string() << "\n";
  return 0;
}
