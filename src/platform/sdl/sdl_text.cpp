#include "platform/sdl/sdl_text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/cairo/text_layout.h"
#include "platform/drawing_rules.h"

namespace st {

namespace {
unsigned long long nextTextureId() {
  static unsigned long long id = 1ULL << 62;  // apart from the pictures' ids
  return ++id;
}

}  // namespace

const TextTexture& TextTextures::get(const Symbol& s, const std::string& text, double pixelScale,
                                     unsigned long long frame) {
  int bucket = drawing::rasterBucket(pixelScale);
  double scale = drawing::bucketScale(bucket);
  // Built in a buffer kept between calls: a text drawn again (every frame) is found without allocating.
  std::string& key = key_;
  key.assign(text);
  for (const std::string* part : {&s.font, &s.weight}) {
    key += '\0';
    key += *part;
  }
  key += '\0';
  key += std::to_string(s.fontSize);
  for (const std::string* part : {&s.align, &s.valign}) {
    key += '\0';
    key += *part;
  }
  key += '\0';
  for (double v : {s.rect.x, s.rect.y, s.rect.w}) {
    key += std::to_string(v);
    key += ',';
  }
  key += std::to_string(s.rect.h);
  key += '\0';
  key += std::to_string(bucket);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUse = frame;
    return it->second;
  }
  // Measure in stage units on a context scaled as the text will be drawn, so hinting matches the drawing. The
  // probe is made once: only its matrix is ever changed, and it is set afresh here.
  if (!probe_) {
    probeSurface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    probe_ = cairo_create(probeSurface_);
  }
  cairo_identity_matrix(probe_);
  cairo_scale(probe_, scale, scale);
  PangoLayout* measure = textLayout(probe_, s, text);
  int tw = 0, th = 0;
  pango_layout_get_pixel_size(measure, &tw, &th);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(measure, &ink, &logical);
  g_object_unref(measure);

  auto [x, y] = drawing::textOrigin(s, tw, th);
  // The texture holds the ink and the layout box, with a pixel to spare for antialiasing.
  double l = std::min(0, ink.x), t = std::min(0, ink.y);
  double r = std::max(tw, ink.x + ink.width), b = std::max(th, ink.y + ink.height);
  double pad = 1.0 / scale;
  // Whole pixels from the layout's origin, so the glyphs land where the cairo compositor puts them.
  double ox = std::floor((l - pad) * scale), oy = std::floor((t - pad) * scale);
  int w = std::max(1, static_cast<int>(std::ceil((r + pad) * scale) - ox));
  int h = std::max(1, static_cast<int>(std::ceil((b + pad) * scale) - oy));
  w = std::min(w, drawing::kMaxRasterSide);
  h = std::min(h, drawing::kMaxRasterSide);

  // Drawn into pixels kept between texts (cleared, as a new image surface is), not a new buffer each time.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  pixels_.assign(static_cast<size_t>(stride) * h, 0);
  cairo_surface_t* surf = cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, w, h, stride);
  cairo_t* cr = cairo_create(surf);
  cairo_translate(cr, -ox, -oy);
  cairo_scale(cr, scale, scale);
  PangoLayout* layout = textLayout(cr, s, text);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_flush(surf);
  // White in straight alpha: the colour is the texture's colour modulation.
  unsigned char* data = pixels_.data();
  for (int yy = 0; yy < h; ++yy) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(yy) * stride);
    for (int xx = 0; xx < w; ++xx) row[xx] = (row[xx] & 0xff000000u) | 0x00ffffffu;
  }
  TextTexture tex;
  // The texture of the text dropped last, when it has this size (the counter's next value, as a rule).
  SDL_Texture* kept = spare_.empty() ? nullptr : std::exchange(spare_.mapped().texture, nullptr);
  if (kept && spare_.mapped().w == w && spare_.mapped().h == h) {
    tex.texture = kept;
  } else {
    if (kept) SDL_DestroyTexture(kept);
    tex.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  }
  if (tex.texture) {
    SDL_UpdateTexture(tex.texture, nullptr, data, stride);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  }
  cairo_surface_destroy(surf);
  tex.id = nextTextureId();
  tex.w = w;
  tex.h = h;
  tex.box = {x + ox / scale, y + oy / scale, w / scale, h / scale};
  tex.lastUse = frame;
  if (spare_.empty()) return cache_.emplace(key, tex).first->second;
  // In the node of a text dropped before, its key's room reused: the counter's new value every second allocates
  // nothing of ours (pango, cairo and SDL allocate their own).
  spare_.key().assign(key);
  spare_.mapped() = tex;
  return cache_.insert(std::move(spare_)).position->second;
}

void TextTextures::trim(unsigned long long frame) {
  constexpr size_t kKeep = 48;  // texts come back often (the info line's usual lines, the HUD's labels)
  if (cache_.size() <= kKeep) return;
  std::vector<std::pair<unsigned long long, const std::string*>>& old = old_;
  old.clear();
  for (auto& [k, t] : cache_)
    if (t.lastUse < frame) old.emplace_back(t.lastUse, &k);
  std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : *a.second < *b.second; });
  for (size_t i = 0; i < old.size() && cache_.size() > kKeep; ++i) {
    auto it = cache_.find(*old[i].second);
    if (spare_.empty()) {
      spare_ = cache_.extract(it);  // its texture too, for a new text of its size
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    cache_.erase(it);
  }
}

void TextTextures::clear() {
  for (auto& [k, t] : cache_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  cache_.clear();
  if (!spare_.empty() && spare_.mapped().texture) SDL_DestroyTexture(std::exchange(spare_.mapped().texture, nullptr));
}

TextTextures::~TextTextures() {
  clear();
  if (probe_) cairo_destroy(probe_);
  if (probeSurface_) cairo_surface_destroy(probeSurface_);
}

size_t TextTextures::bytes() const {
  size_t n = 0;
  for (auto& [k, t] : cache_) n += static_cast<size_t>(t.w) * t.h * 4;
  return n;
}

}  // namespace st
