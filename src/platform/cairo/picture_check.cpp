/*
 * Tests each image file of a library in two steps, reading its bytes and then parsing them with
 * librsvg without drawing, and collects a message for each file that fails either step.
 */
#include "platform/cairo/picture_check.h"

#include <librsvg/rsvg.h>

#include <set>

namespace st {

std::vector<std::string> unreadablePictures(const Library& library) {
  constexpr std::uintmax_t kMostSvgBytes = 16u << 20;  // as the loader allows
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const Symbol* s : library.inFileOrder) {
    // Symbols may share a file; the first one to name it is the one a parse message mentions.
    if (s->kind != Symbol::Kind::Image || !seen.insert(s->svgPath).second) continue;
    std::string bytes;
    if (std::string why = readContentFile(s->svgPath, kMostSvgBytes, bytes); !why.empty()) {
      out.push_back(s->svgPath + ": cannot read it (" + why + ")");
      continue;
    }
    GError* err = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &err);
    if (handle) {
      g_object_unref(handle);
      continue;
    }
    // Trailing newlines and spaces are cut so that the message continues on the same line.
    std::string why = err ? err->message : "unknown fault";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    out.push_back(s->svgPath + ": malformed SVG (" + why + "), drawn by symbol '" + s->id + "' of " + s->file);
    if (err) g_error_free(err);
  }
  return out;
}

}  // namespace st
