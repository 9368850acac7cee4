#pragma once
// A text field's words laid out by pango in the field's font, weight and size: the one layout the cairo
// screenshots, the desktop's text textures and the tests that measure texts all use.
#include <pango/pangocairo.h>

#include <string>

#include "platform/content.h"

namespace st {

// A new layout (g_object_unref it) of `text` for the text symbol `s`, sized in stage units.
inline PangoLayout* textLayout(cairo_t* cr, const Symbol& s, const std::string& text) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  std::string desc = s.font + (s.weight == "bold" ? " Bold" : s.weight == "black" ? " Black" : "");
  PangoFontDescription* fd = pango_font_description_from_string(desc.c_str());
  pango_font_description_set_absolute_size(fd, s.fontSize * PANGO_SCALE);
  pango_layout_set_font_description(layout, fd);
  pango_font_description_free(fd);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

}  // namespace st
