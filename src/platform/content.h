#pragma once
// The symbol library: the game's content as data (see docs/content-format.md).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace st {

// A fault in the content, reported with the file and the place inside it.
class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& where, const std::string& what)
      : std::runtime_error(file + ": " + where + ": " + what) {}
};

struct HitShape {
  enum class Kind { Rect, Circle, Ellipse, Poly } kind = Kind::Rect;
  std::vector<double> v;
  bool contains(Point p) const;
  Rect bounds() const;
};

enum class HitMode { Alpha, Bounds, None, Shapes };

struct Symbol;

struct Tween {
  std::optional<std::pair<double, double>> x, y, rotation, scaleX, scaleY, alpha;
};

struct Placement {
  const Symbol* symbol = nullptr;
  std::string symbolId;
  std::string name;
  int from = 1, to = 1;  // inclusive span of the parent's frames
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
  bool visible = true;
  std::optional<Tween> tween;
  bool onFrame(int f) const { return f >= from && f <= to; }
};

struct Symbol {
  enum class Kind { Clip, Image, Text, Button } kind = Kind::Clip;
  std::string id;
  std::string artClass;  // the class controllers are bound to
  std::string file;      // where it was defined, for messages

  // clip
  int frames = 1;
  std::map<std::string, int> labels;
  std::vector<bool> stops;  // index = frame
  std::vector<Placement> children;

  // image
  std::string svgPath;  // absolute
  Rect rect;
  HitMode hit = HitMode::Alpha;
  std::vector<HitShape> shapes;

  // text
  double fontSize = 20;
  std::string color = "#ffffff", shadow, align = "left", valign = "top", font = "Lato", weight = "normal";
  std::uint32_t colorRgb = 0xffffff, shadowRgb = 0;  // color and shadow as 0xRRGGBB, read once at load
  std::string initialText;

  // button
  const Symbol* up = nullptr;
  const Symbol* down = nullptr;
  std::string upId, downId;

  std::optional<int> frameOfLabel(const std::string& label) const {
    auto it = labels.find(label);
    if (it == labels.end()) return std::nullopt;
    return it->second;
  }
  std::string labelOfFrame(int f) const {
    for (auto& [k, v] : labels)
      if (v == f) return k;
    return {};
  }
};

struct Library {
  std::string contentDir;
  int stageWidth = 1280, stageHeight = 720, fps = 32;
  std::vector<std::string> fonts;                 // absolute paths
  std::map<std::string, std::string> sounds;      // library name -> absolute path
  std::map<std::string, std::unique_ptr<Symbol>> symbols;
  std::vector<const Symbol*> inFileOrder;  // as the symbol files list them: shell first, then HUD, items, rooms
  const Symbol* root = nullptr;

  const Symbol* find(const std::string& id) const {
    auto it = symbols.find(id);
    return it == symbols.end() ? nullptr : it->second.get();
  }
  std::vector<const Symbol*> byClass(const std::string& artClass) const;
};

// Loads content/library.json and every symbol file it lists; throws ContentError on any fault. Every path it names
// must stay inside contentDir (no absolute path, no "..", no link out) and name a regular file of a bounded size.
std::unique_ptr<Library> loadLibrary(const std::string& contentDir);

// A content file's bytes, at most `most` of them, read without blocking on anything but a regular file; "" or why not.
std::string readContentFile(const std::string& path, std::uintmax_t most, std::string& bytes);

}  // namespace st
