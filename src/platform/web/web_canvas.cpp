/*
 * Turns display lists into rows of ten numbers and passes them to the page's JavaScript, which
 * does the drawing. The constructor must run first: it sends the drawing rules and registers the
 * library's pictures and text styles, filling the map from symbol to number that rows() and
 * prefetch() look up. Drawing and capturing then take the same path: fit the letterbox, flatten
 * the list, hand over a pointer and a row count. The pointers lead into C++ memory that is only
 * borrowed for the call, so the page has to copy whatever it keeps.
 */
#include "platform/web/web_canvas.h"

#include <emscripten.h>

#include "platform/drawing_rules.h"

namespace st {

namespace {

EM_JS(void, st_register_picture, (int id, const char* url, double x, double y, double w, double h), {
  StWeb.pictures.registerPicture(id, UTF8ToString(url), x, y, w, h);
});
EM_JS(void, st_register_text, (int id, const char* font, const char* weight, double size, const char* color,
                               const char* shadow, const char* align, const char* valign, double x, double y,
                               double w, double h), {
  StWeb.pictures.registerText(id, {
    font: UTF8ToString(font), weight: UTF8ToString(weight), size: size, color: UTF8ToString(color),
    shadow: UTF8ToString(shadow), align: UTF8ToString(align), valign: UTF8ToString(valign),
    x: x, y: y, w: w, h: h
  });
});
EM_JS(void, st_draw_rows, (const double* rows, int count, int width, int height, double scale, double ox, double oy,
                           double vx, double vy, double vw, double vh), {
  StWeb.pictures.drawMain(StWeb.readRows(HEAPF64, rows, count, UTF8ToString), width, height, {scale: scale, ox: ox, oy: oy},
                          {x: vx, y: vy, w: vw, h: vh});
});
EM_JS(void, st_capture_rows, (const char* name, const double* rows, int count, int width, int height, double scale,
                              double ox, double oy, double vx, double vy, double vw, double vh), {
  StWeb.pictures.capture(UTF8ToString(name), StWeb.readRows(HEAPF64, rows, count, UTF8ToString), width, height,
                         {scale: scale, ox: ox, oy: oy}, {x: vx, y: vy, w: vw, h: vh});
});
// HEAP32 is indexed by 4-byte elements, so the byte address is shifted: address 4096 becomes index
// 1024. Array.from makes a copy, because the subarray is only a view of memory the caller's vector
// frees afterwards.
EM_JS(void, st_prefetch, (const int* ids, int count, double scale), {
  StWeb.pictures.prefetch(Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count)), scale);
});
EM_JS(void, st_drawing_rules, (int steps, double minScale, double maxScale, int maxSide, double snap, double shadowX,
                               double shadowY, double shadowAlpha), {
  StWeb.pictures.rules({steps: steps, minScale: minScale, maxScale: maxScale, maxSide: maxSide, snap: snap,
                        shadowX: shadowX, shadowY: shadowY, shadowAlpha: shadowAlpha});
});
EM_JS(int, st_page_wants_redraw, (), { return StWeb.pictures.takeRedraw() ? 1 : 0; });

// The page's address of a picture: its path under the content folder.
std::string urlOf(const Library& lib, const std::string& svgPath) {
  // rfind with position 0 tests only for a prefix. With content folder "/data/content",
  // "/data/content/pics/a.svg" leaves "/pics/a.svg", and the result is "content/pics/a.svg"; a
  // path without the prefix is kept whole.
  std::string rel = svgPath.rfind(lib.contentDir, 0) == 0 ? svgPath.substr(lib.contentDir.size()) : svgPath;
  while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
  return "content/" + rel;
}

}  // namespace

WebCanvas::WebCanvas(const Library& library) : lib_(library) {
  // The page composites by the same rules as the other backends: their numbers, from the one place they are kept.
  st_drawing_rules(drawing::kBucketSteps, drawing::kMinScale, drawing::kMaxScale, drawing::kMaxRasterSide,
                   drawing::kSnapPixels, drawing::kShadowOffset.x, drawing::kShadowOffset.y, drawing::kShadowAlpha);
  // Pictures and texts share one run of numbers from 0, which moves on only when a symbol is
  // registered.
  int next = 0;
  for (const auto& [name, sym] : library.symbols) {
    const Symbol& s = *sym;
    if (s.kind == Symbol::Kind::Image) {
      // The key is the symbol's address, so the library must outlive this canvas and its symbols
      // must stay where they are.
      ids_[&s] = next;
      st_register_picture(next, urlOf(library, s.svgPath).c_str(), s.rect.x, s.rect.y, s.rect.w, s.rect.h);
      ++next;
    } else if (s.kind == Symbol::Kind::Text) {
      ids_[&s] = next;
      st_register_text(next, s.font.c_str(), s.weight.c_str(), s.fontSize, s.color.c_str(), s.shadow.c_str(),
                       s.align.c_str(), s.valign.c_str(), s.rect.x, s.rect.y, s.rect.w, s.rect.h);
      ++next;
    }
  }
}

// One row of 10 numbers an item: id, world a b c d tx ty, alpha, raster scale, text address (0 for pictures).
// A shape's row: minus its kind, its box x y w h, its width, 0, alpha, colour 0xRRGGBB, 0.
std::vector<double> WebCanvas::rows(const DisplayList& list) {
  std::vector<double> out;
  out.reserve(list.items.size() * 10);
  for (const DrawItem& item : list.items) {
    if (item.isShape()) {
      const Shape& sh = item.shape;
      // The zeros pad the row to ten numbers, the fixed stride that the row count relies on.
      out.insert(out.end(), {-double(static_cast<int>(sh.kind)), sh.box.x, sh.box.y, sh.box.w, sh.box.h, sh.width, 0,
                             item.alpha, double(sh.rgb), 0});
      continue;
    }
    auto id = ids_.find(item.symbol);
    // A symbol that is neither picture nor text was never given a number, so its item is left out.
    if (id == ids_.end()) continue;
    const Affine& m = item.world;
    // The address points into the list's own string, so the list must stay alive and unchanged
    // until the page has read the rows.
    double text = item.text ? static_cast<double>(reinterpret_cast<std::uintptr_t>(item.text->c_str())) : 0;
    out.insert(out.end(), {double(id->second), m.a, m.b, m.c, m.d, m.tx, m.ty, item.alpha, item.rasterScale, text});
  }
  return out;
}

void WebCanvas::draw(const DisplayList& list, int width, int height) {
  Letterbox lb = Letterbox::fit(lib_, width, height);
  Rect v = lb.visiblePixels(lib_, width, height);
  std::vector<double> r = rows(list);
  // The count comes from the numbers written, not from the list's length, since items may be
  // skipped: 30 numbers are 3 rows.
  st_draw_rows(r.data(), int(r.size() / 10), width, height, lb.scale, lb.ox, lb.oy, v.x, v.y, v.w, v.h);
}

void WebCanvas::capture(const DisplayList& list, const std::string& name, int width, int height) {
  Letterbox lb = Letterbox::fit(lib_, width, height);
  Rect v = lb.visiblePixels(lib_, width, height);
  std::vector<double> r = rows(list);
  st_capture_rows(name.c_str(), r.data(), int(r.size() / 10), width, height, lb.scale, lb.ox, lb.oy, v.x, v.y, v.w,
                  v.h);
}

void WebCanvas::prefetch(const std::vector<const Symbol*>& pictures, double pixelScale) {
  std::vector<int> ids;
  for (const Symbol* s : pictures) {
    auto id = ids_.find(s);
    // Unregistered symbols are passed over, and the rest keep the caller's order.
    if (id != ids_.end()) ids.push_back(id->second);
  }
  if (!ids.empty()) st_prefetch(ids.data(), int(ids.size()), pixelScale);
}

bool WebCanvas::pageWantsRedraw() { return st_page_wants_redraw() != 0; }

bool WebScreenshots::write(const Scene& scene, const std::string& file, int width, int height) {
  // Each side may be 1 to 8192 pixels: 8192 passes, 0 and 8193 are refused before the display list
  // is built.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
  // capture() reports nothing back, so true means the list was handed to the page, not that an
  // image exists yet.
  canvas_.capture(buildDisplayList(scene), file, width, height);
  return true;
}

}  // namespace st
