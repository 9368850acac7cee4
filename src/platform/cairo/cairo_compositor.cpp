/*
 * Paints a display list onto a cairo context in list order, so later items cover earlier ones, and
 * can write the result to a PNG. draw fits the stage into the output, clips to the visible part
 * and keeps the resulting stage matrix. It returns to that matrix for each item, then sends shapes
 * to drawShape, text to drawText and pictures through the raster cache. The cache is told when the
 * frame begins and is trimmed only after the last item.
 */
#include "platform/cairo/cairo_compositor.h"


#include <cmath>
#include <cstdint>

#include "platform/cairo/text_layout.h"
#include "platform/drawing_rules.h"
#include "platform/scene.h"

namespace st {

namespace {
// Splits the packed colour into channels from 0 to 1: 0xFF8000 gives 1, about 0.502 and 0.
void setColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}
// cairo orders its fields xx, yx, xy, yy, x0, y0, which is the order a, b, c, d, tx, ty.
cairo_matrix_t toCairo(const Affine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
}  // namespace

CairoCompositor::CairoCompositor(const Library& lib, RasterCache& cache) : lib_(lib), cache_(cache) {
  registerFonts(lib.fonts);
}

void CairoCompositor::drawShape(cairo_t* cr, const DrawItem& item, double pixelScale, const Rect& visible) {
  const Shape& sh = item.shape;
  double r = ((sh.rgb >> 16) & 255) / 255.0, g = ((sh.rgb >> 8) & 255) / 255.0, b = (sh.rgb & 255) / 255.0;
  const Rect& box = sh.box;
  switch (sh.kind) {
    case Shape::Kind::None: return;
    case Shape::Kind::Fill:
      cairo_rectangle(cr, box.x, box.y, box.w, box.h);
      cairo_set_source_rgba(cr, r, g, b, item.alpha);
      cairo_fill(cr);
      return;
    case Shape::Kind::Ring: {
      // A stroke lies half on each side of its path, so the radius shrinks by half the line width.
      // A 100 x 60 box with width 10 gives 25, and the outer edge at 30 just touches the box.
      double radius = std::min(box.w, box.h) / 2 - sh.width / 2;
      if (radius <= 0) return;
      // cairo_arc joins the current point to the arc with a line, so any point left by earlier
      // drawing is dropped first.
      cairo_new_path(cr);
      cairo_arc(cr, box.centre().x, box.centre().y, radius, 0, 2 * M_PI);
      cairo_set_line_width(cr, sh.width);
      cairo_set_source_rgba(cr, r, g, b, item.alpha);
      cairo_stroke(cr);
      return;
    }
    case Shape::Kind::Glow: {
      // A zero width or height would make the scale below impossible to invert, which puts the
      // context in an error state and stops all later drawing.
      if (box.empty()) return;
      cairo_save(cr);
      cairo_translate(cr, box.centre().x, box.centre().y);
      // The unit circle is stretched to the box, gradient included: a 200 x 100 box gives an
      // ellipse with radii 100 and 50 that fades to nothing at its rim.
      cairo_scale(cr, box.w / 2, box.h / 2);
      cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
      cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, item.alpha);
      cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
      cairo_set_source(cr, p);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_restore(cr);
      return;
    }
    case Shape::Kind::ScreenEdge: {
      // In output pixels: the edges of what the output shows, whatever its shape.
      cairo_save(cr);
      cairo_identity_matrix(cr);
      // The depth is scaled from stage units to pixels and held to half the visible size, so
      // opposite bands never cross. Width 40 at scale 2 asks for 80, but a visible height of 120
      // allows 60.
      double d = std::min({sh.width * pixelScale, visible.w / 2, visible.h / 2});
      struct Side {
        double x0, y0, x1, y1;  // the gradient, from the edge inwards
        Rect band;
      } sides[4] = {
          {visible.x, 0, visible.x + d, 0, {visible.x, visible.y, d, visible.h}},
          {visible.right(), 0, visible.right() - d, 0, {visible.right() - d, visible.y, d, visible.h}},
          {0, visible.y, 0, visible.y + d, {visible.x, visible.y, visible.w, d}},
          {0, visible.bottom(), 0, visible.bottom() - d, {visible.x, visible.bottom() - d, visible.w, d}},
      };
      // The bands overlap in the corners, where the colour is blended twice: with alpha 0.5 the
      // very corner reaches about 0.75.
      for (const Side& side : sides) {
        cairo_pattern_t* p = cairo_pattern_create_linear(side.x0, side.y0, side.x1, side.y1);
        cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, item.alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, side.band.x, side.band.y, side.band.w, side.band.h);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
      }
      cairo_restore(cr);
      return;
    }
  }
}

void CairoCompositor::drawText(cairo_t* cr, const DrawItem& item) {
  const Symbol& s = *item.symbol;
  PangoLayout* layout = textLayout(cr, s, *item.text);
  int tw, th;
  pango_layout_get_pixel_size(layout, &tw, &th);
  Point origin = drawing::textOrigin(s, tw, th);
  cairo_matrix_t cm;
  cairo_get_matrix(cr, &cm);
  // The context's matrix already combines stage and item transforms, so rounding under it lands
  // the text on whole output pixels.
  Affine toPixels{cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0};
  // The shadow goes first so that the text covers it, and each is rounded to pixels by itself.
  if (!s.shadow.empty()) {
    Point at = drawing::onWholePixels(toPixels, {origin.x + drawing::kShadowOffset.x, origin.y + drawing::kShadowOffset.y});
    cairo_move_to(cr, at.x, at.y);
    setColor(cr, s.shadowRgb, item.alpha * drawing::kShadowAlpha);
    pango_cairo_show_layout(cr, layout);
  }
  Point at = drawing::onWholePixels(toPixels, origin);
  cairo_move_to(cr, at.x, at.y);
  setColor(cr, s.colorRgb, item.alpha);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

void CairoCompositor::draw(cairo_t* cr, const DisplayList& list, int width, int height) {
  Letterbox lb = Letterbox::fit(lib_, width, height);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Painted before the clip is set, so the bars around the stage turn black too.
  cairo_paint(cr);
  Rect visible = lb.visiblePixels(lib_, width, height);
  cairo_rectangle(cr, visible.x, visible.y, visible.w, visible.h);
  cairo_clip(cr);
  cairo_translate(cr, lb.ox, lb.oy);
  cairo_scale(cr, lb.scale, lb.scale);
  cairo_matrix_t base;
  cairo_get_matrix(cr, &base);
  // Must come before the first get, so that the rasters of this frame carry its clock value and
  // trim spares them.
  cache_.beginFrame();
  for (auto& item : list.items) {
    // Undoes whatever the previous item did to the matrix; the clip is unaffected by this.
    cairo_set_matrix(cr, &base);
    if (item.isShape()) {
      drawShape(cr, item, lb.scale, visible);
      continue;
    }
    cairo_matrix_t m = toCairo(item.world);
    cairo_transform(cr, &m);
    if (item.isText()) {
      drawText(cr, item);
      continue;
    }
    const Symbol& s = *item.symbol;
    double actual = 1;
    // The surface still belongs to the cache and is not destroyed here.
    cairo_surface_t* raster = cache_.get(s, lb.scale * item.rasterScale, &actual);
    int rw = cairo_image_surface_get_width(raster), rh = cairo_image_surface_get_height(raster);
    cairo_matrix_t toPixels;
    cairo_get_matrix(cr, &toPixels);
    Affine px{toPixels.xx, toPixels.yx, toPixels.xy, toPixels.yy, toPixels.x0, toPixels.y0};
    bool unscaled = drawing::texelPerPixel(px, s.rect, rw, rh);
    if (unscaled) {
      // One raster pixel per output pixel: on whole pixels, as every backend places it, so the copy is exact.
      auto [dx, dy] = drawing::copiedAt(px, s.rect, rw, rh);
      cairo_matrix_t snapped;
      cairo_matrix_init_translate(&snapped, dx, dy);
      cairo_set_matrix(cr, &snapped);
    } else {
      // Stretches the raster over the symbol's rectangle: 300 pixels across 200 units scale by
      // 2/3.
      cairo_translate(cr, s.rect.x, s.rect.y);
      cairo_scale(cr, s.rect.w / rw, s.rect.h / rh);
    }
    cairo_set_source_surface(cr, raster, 0, 0);
    // The filter belongs to the source pattern, which the call above has just made anew, so it has
    // to be set after it for each picture.
    cairo_pattern_set_filter(cairo_get_source(cr), unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    if (item.alpha >= 0.999) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, item.alpha);
  }
  cairo_restore(cr);
  cache_.trim();
}

bool CairoCompositor::write(const Scene& scene, const std::string& file, int width, int height) {
  // The limit also bounds memory: at four bytes a pixel, 8192 x 8192 takes 256 MiB.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surf);
  draw(cr, buildDisplayList(scene), width, height);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(surf, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surf);
  return ok;
}

}  // namespace st
