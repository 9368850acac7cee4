#include "platform/sdl/saving_notice.h"

#include <algorithm>

#include "platform/drawing_rules.h"

namespace st {
namespace {

// The page's colours (src/platform/web/page/app.css): temple stone, bronze, the ink of its texts.
constexpr unsigned kStone = 0x24170d, kBronze = 0xb98a4e;
constexpr const char* kInk = "#f3e4c4";
constexpr const char* kShadow = "#000000";
constexpr double kBandHeight = 22, kRule = 1.5;

Symbol lettering(double size) {
  Symbol s;
  s.kind = Symbol::Kind::Text;
  s.id = s.artClass = "(saving notice)";
  s.fontSize = size;
  s.color = kInk;
  s.shadow = kShadow;
  // What the compositors draw by: the loader reads a text's colours once (as drawing_rules has it); a symbol made
  // here is read here.
  s.colorRgb = drawing::parseColour(kInk);
  s.shadowRgb = drawing::parseColour(kShadow, 0);
  s.align = "center";
  s.valign = "middle";
  s.font = "Lato";
  s.weight = "bold";
  s.hit = HitMode::None;
  return s;
}

}  // namespace

SavingNotice::SavingNotice(const Library& library)
    : lib_(library), reason_(lettering(15)), mark_(lettering(13)), markText_("Not saving") {}

bool SavingNotice::changes(const std::string& why, long long tick) const {
  if (why != shownWhy_) return true;
  return !why.empty() && reasonShown_ && tick - since_ >= kReasonTicks;
}

void SavingNotice::addTo(DisplayList& list, const std::string& why, int width, int height, long long tick) {
  if (why != shownWhy_) {
    shownWhy_ = why;
    since_ = tick;
    reasonText_ = "Your progress is not being saved: " + why + ".";
  }
  if (why.empty()) return;
  const bool reason = tick - since_ < kReasonTicks;
  reasonShown_ = reason;
  const double w = reason ? 660 : 120;
  const Letterbox box = Letterbox::fit(lib_, width, height);
  const double margin = box.oy / box.scale;  // stage units above the stage the window shows
  // In the margin just above the stage where there is room for it, else on the stage's top edge.
  const double top = margin >= kBandHeight + 6 ? -kBandHeight - 4 : 0;
  const Rect band{(lib_.stageWidth - w) / 2, top, w, kBandHeight};

  list.items.push_back(DrawItem::of({Shape::Kind::Fill, band, kStone, 0}, 0.92));
  list.items.push_back(DrawItem::of({Shape::Kind::Fill, {band.x, band.y + band.h - kRule, band.w, kRule}, kBronze, 0}, 1));
  Symbol& s = reason ? reason_ : mark_;
  s.rect = {band.x + 8, band.y, band.w - 16, band.h - kRule};
  const std::string& text = reason ? reasonText_ : markText_;
  list.items.push_back({nullptr, &s, Affine{}, 1.0, &text, 1.0});
}

}  // namespace st
