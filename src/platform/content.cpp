/*
 * Turns a folder of JSON into a linked Library of symbols, and answers point and bounds questions
 * about hit shapes. loadLibrary wraps loadLibraryChecked, which reads library.json, feeds the
 * listed symbol files through one Loader and finally calls its resolve. Parsing stores references
 * between symbols as ids; resolve turns them into pointers once all files are in, then refuses
 * cycles and excessive nesting, so it must come after the last parseSymbol. Problems in the
 * content surface as a ContentError naming a file and a place in it, and no half-built Library is
 * returned.
 */
#include "platform/content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/drawing_rules.h"

namespace st {
namespace fs = std::filesystem;
using nlohmann::json;

// The meaning of v depends on kind: x, y, w, h for a rectangle; centre and radius for a circle;
// centre and two radii for an ellipse; x, y pairs for a polygon. Nothing here checks the count, so
// it relies on Loader::shapes having done so. Points exactly on the edge of a rectangle or circle
// are inside.
bool HitShape::contains(Point p) const {
  switch (kind) {
    case Kind::Rect: return p.x >= v[0] && p.x <= v[0] + v[2] && p.y >= v[1] && p.y <= v[1] + v[3];
    case Kind::Circle: return (p.x - v[0]) * (p.x - v[0]) + (p.y - v[1]) * (p.y - v[1]) <= v[2] * v[2];
    case Kind::Ellipse: {
      double dx = (p.x - v[0]) / v[2], dy = (p.y - v[1]) / v[3];
      return dx * dx + dy * dy <= 1.0;
    }
    case Kind::Poly: {
      bool in = false;
      size_t n = v.size() / 2;
      // j trails i by one point and starts at the last, so the closing edge from last to first is
      // tested as well.
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        double xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        // Even-odd rule: each edge crossed to the right of the point flips the answer. In the
        // square (0,0) (10,0) (10,10) (0,10), the point (5,5) has only the edge at x = 10 to its
        // right, so one flip leaves it inside. A horizontal edge fails the first test, which also
        // keeps yj - yi from being zero in the division.
        if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) in = !in;
      }
      return in;
    }
  }
  return false;
}

Rect HitShape::bounds() const {
  switch (kind) {
    case Kind::Rect: return {v[0], v[1], v[2], v[3]};
    case Kind::Circle: return {v[0] - v[2], v[1] - v[2], 2 * v[2], 2 * v[2]};
    case Kind::Ellipse: return {v[0] - v[2], v[1] - v[3], 2 * v[2], 2 * v[3]};
    case Kind::Poly: {
      Rect r{v[0], v[1], 0, 0};
      // Each point joins as a tiny box instead of one without size, so the bounds may reach 0.0001
      // past the outermost points.
      for (size_t i = 0; i + 1 < v.size(); i += 2) r = r.united({v[i], v[i + 1], 0.0001, 0.0001});
      return r;
    }
  }
  return {};
}

// Walks all symbols on each call. The pointers are borrowed: the Library goes on owning the
// symbols.
std::vector<const Symbol*> Library::byClass(const std::string& artClass) const {
  std::vector<const Symbol*> out;
  for (auto& [id, s] : symbols)
    if (s->artClass == artClass) out.push_back(s.get());
  return out;
}

// Returns an empty string on success, otherwise the reason, in which case `bytes` is left empty
// too.
std::string readContentFile(const std::string& path, std::uintmax_t most, std::string& bytes) {
  bytes.clear();
  // Not blocking, and checked on the open file itself: what was a regular file when the path was checked may have
  // been swapped for a FIFO since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) why = "not a regular file";
  char buf[1 << 16];
  while (why.empty()) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt a read before any data arrives; that is no failure, so the read is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    // Counted as the bytes arrive and not taken from fstat, so a file that grows while it is read
    // still stops here, at most one 64 KiB buffer past the limit. The shift gives whole MiB for
    // the message: 16777216 >> 20 is 16.
    if (bytes.size() > most) why = "larger than " + std::to_string(most >> 20) + " MiB";
  }
  ::close(fd);
  // A caller must not see the part that was read before the failure.
  if (!why.empty()) bytes.clear();
  return why;
}

namespace {

// Bounds no real content comes near; past them a number would not fit the int it becomes, or a clip would take
// more memory than the device has.
constexpr long long kMostFrames = 100000;
constexpr int kDeepestNesting = 256;  // symbols inside symbols; building and drawing go down this far by recursion

// Content names its files by paths relative to the content folder. A path that leaves it (absolute, "..", a link out)
// or names something other than a regular file (a FIFO would block the loader for ever, /dev/zero fill its memory)
// is refused, and every file has a size past which it cannot be ours.
constexpr std::uintmax_t kMostDataBytes = 16u << 20;   // a symbol file, an include, a picture
constexpr std::uintmax_t kMostMediaBytes = 64u << 20;  // a font, a sound

// Empty when rel names a regular file inside dir of at most most bytes; otherwise why not ("missing" when there is
// nothing there).
std::string whyNotContent(const std::string& dir, const std::string& rel, std::uintmax_t most) {
  if (rel.empty()) return "an empty path";
  const fs::path path(rel);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return "an absolute path";
  // Normalizing folds inner \"..\" steps, so the first component alone tells: \"a/../b.svg\"
  // becomes \"b.svg\" and passes, \"a/../../b.svg\" becomes \"../b.svg\" and is refused.
  const fs::path normal = path.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..") return "a path outside the content folder";
  std::error_code ec;
  // canonical follows symbolic links and needs the target to exist, which is where the answer
  // \"missing\" comes from. Callers compare against that exact word, so it must not be reworded
  // here alone.
  const fs::path real = fs::canonical(fs::path(dir) / normal, ec);
  if (ec) return ec == std::errc::no_such_file_or_directory ? "missing" : ec.message();
  const fs::path home = fs::canonical(dir, ec);
  if (ec) return "the content folder: " + ec.message();
  // Both paths are canonical by now, so a link that leads elsewhere shows as a leading \"..\". The
  // comparison goes by components: a sibling folder \"content2\" does not pass as being inside
  // \"content\", as a plain prefix test would let it.
  const fs::path inside = real.lexically_relative(home);
  if (inside.empty() || *inside.begin() == "..") return "a link out of the content folder";
  if (!fs::is_regular_file(real, ec)) return "not a regular file";
  const std::uintmax_t size = fs::file_size(real, ec);
  if (ec) return ec.message();
  if (size > most) return "larger than " + std::to_string(most >> 20) + " MiB";
  return "";
}

// A whole number from lo to hi, else a ContentError that says so.
long long wholeIn(const json& v, long long lo, long long hi, const std::string& file, const std::string& where,
                  const std::string& what) {
  std::string range = " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (v.is_number_integer()) {
    // Compared in the JSON's own type, so a huge value cannot wrap into the range.
    bool in = v.is_number_unsigned() ? v.get<unsigned long long>() <= static_cast<unsigned long long>(hi) &&
                                           v.get<unsigned long long>() >= static_cast<unsigned long long>(std::max(lo, 0LL))
                                     : v.get<long long>() >= lo && v.get<long long>() <= hi;
    if (in) return v.get<long long>();
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    // A float is accepted when it has no fraction: 30.0 gives 30, 30.5 is refused. The range is
    // tested before the cast, because casting a double that does not fit is undefined.
    if (d >= static_cast<double>(lo) && d <= static_cast<double>(hi) && d == std::floor(d)) return static_cast<long long>(d);
  }
  throw ContentError(file, where, what + range);
}

// Holds what is needed only while loading. Call parseSymbol for every symbol, then resolve once;
// afterwards the caller must take over placeholder_, since placements may point at it. The Library
// is held by reference and must outlive the Loader.
struct Loader {
  Loader(Library& l, std::string d) : lib(l), dir(std::move(d)) {}
  Library& lib;
  std::string dir;
  // includes are resolved after all symbols are known: placements keep their symbol id until then
  std::map<std::string, json> includeCache;

  // `from` and `where` describe whoever named the file, so an unreadable file is blamed on the
  // reference to it, while malformed JSON is blamed on the file itself with the byte position.
  json readJson(const std::string& rel, const std::string& from, const std::string& where) {
    if (std::string why = whyNotContent(dir, rel, kMostDataBytes); !why.empty())
      throw ContentError(from, where, "cannot open '" + rel + "': " + why);
    std::string bytes;
    if (std::string why = readContentFile((fs::path(dir) / rel).string(), kMostDataBytes, bytes); !why.empty())
      throw ContentError(from, where, "cannot open '" + rel + "': " + why);
    try {
      return json::parse(bytes);
    } catch (const json::parse_error& e) {
      throw ContentError(rel, "byte " + std::to_string(e.byte), std::string("malformed JSON: ") + e.what());
    }
  }

  // The default stands in only for an absent key. A key that is present with another type, null
  // included, is an error; str follows the same rule.
  static double num(const json& j, const char* key, double dflt, const std::string& file, const std::string& where) {
    if (!j.contains(key)) return dflt;
    if (!j[key].is_number()) throw ContentError(file, where, std::string("'") + key + "' must be a number");
    return j[key].get<double>();
  }
  static std::string str(const json& j, const char* key, const std::string& dflt, const std::string& file,
                         const std::string& where) {
    if (!j.contains(key)) return dflt;
    if (!j[key].is_string()) throw ContentError(file, where, std::string("'") + key + "' must be a text");
    return j[key].get<std::string>();
  }

  // Reads a list of shapes in order and guarantees the value counts that HitShape::contains and
  // bounds index without checking.
  std::vector<HitShape> shapes(const json& arr, const std::string& file, const std::string& where) {
    std::vector<HitShape> out;
    if (!arr.is_array()) throw ContentError(file, where, "'hit' must be alpha, bounds, none or a list of shapes");
    for (size_t i = 0; i < arr.size(); ++i) {
      const json& s = arr[i];
      std::string w = where + ".hit[" + std::to_string(i) + "]";
      HitShape h;
      // Stays 0 for a polygon, whose number of values is free.
      size_t need = 0;
      if (s.contains("rect")) { h.kind = HitShape::Kind::Rect; h.v = s["rect"].get<std::vector<double>>(); need = 4; }
      else if (s.contains("circle")) { h.kind = HitShape::Kind::Circle; h.v = s["circle"].get<std::vector<double>>(); need = 3; }
      else if (s.contains("ellipse")) { h.kind = HitShape::Kind::Ellipse; h.v = s["ellipse"].get<std::vector<double>>(); need = 4; }
      else if (s.contains("poly")) { h.kind = HitShape::Kind::Poly; h.v = s["poly"].get<std::vector<double>>(); need = 0; }
      else throw ContentError(file, w, "unknown shape (rect, circle, ellipse or poly)");
      // A polygon needs at least three points, so six numbers, and an even count: 7 values are
      // refused, 8 make four points.
      if ((need && h.v.size() != need) || (!need && (h.v.size() < 6 || h.v.size() % 2)))
        throw ContentError(file, w, "wrong number of values");
      out.push_back(std::move(h));
    }
    return out;
  }

  // Without a 'hit' key the symbol keeps the mode it was constructed with. A string picks a mode;
  // anything else must be a list of shapes.
  void parseHit(Symbol& s, const json& j, const std::string& where) {
    if (!j.contains("hit")) return;
    const json& h = j["hit"];
    if (h.is_string()) {
      std::string m = h.get<std::string>();
      if (m == "alpha") s.hit = HitMode::Alpha;
      else if (m == "bounds") s.hit = HitMode::Bounds;
      else if (m == "none") s.hit = HitMode::None;
      else throw ContentError(s.file, where, "unknown hit mode '" + m + "'");
    } else {
      s.hit = HitMode::Shapes;
      s.shapes = shapes(h, s.file, where);
    }
  }

  // The typed getters used further down throw json::exception on a value of the wrong kind. It is
  // caught here because the symbol's id is still known; loadLibrary's own catch could only say
  // \"top level\".
  void parseSymbol(const std::string& file, const std::string& id, const json& j) {
    try {
      parseSymbolChecked(file, id, j);
    } catch (const json::exception& e) {
      throw ContentError(file, "symbol '" + id + "'", std::string("a value of the wrong kind (") + e.what() + ")");
    }
  }

  // The symbol is built in a local and enters the Library only on the last lines, so a throw on
  // the way leaves nothing half-read behind.
  void parseSymbolChecked(const std::string& file, const std::string& id, const json& j) {
    std::string where = "symbol '" + id + "'";
    if (!j.is_object()) throw ContentError(file, where, "must be an object");
    // Ids are shared by all symbol files, so the message names the file that had it first.
    if (lib.symbols.count(id)) throw ContentError(file, where, "defined twice (also in " + lib.symbols[id]->file + ")");
    auto s = std::make_unique<Symbol>();
    s->id = id;
    s->file = file;
    s->artClass = str(j, "class", id, file, where);
    std::string kind = str(j, "kind", "", file, where);
    if (kind == "clip") {
      s->kind = Symbol::Kind::Clip;
      num(j, "frames", 1, file, where);  // says what a value of another kind must be
      if (j.contains("frames")) s->frames = static_cast<int>(wholeIn(j["frames"], 1, kMostFrames, file, where, "'frames'"));
      // The JSON parser stores non-negative whole numbers as unsigned and negative ones as signed,
      // so the two lambdas split the work by stored type. Both compare with s->frames, which must
      // therefore be set before labels, stops and children are read.
      auto isFrame = [&](const json& v) {
        return v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() >= 1 && v.get<long long>() <= s->frames;
      };
      auto isFrameU = [&](const json& v) {
        return v.is_number_unsigned() && v.get<unsigned long long>() >= 1 &&
               v.get<unsigned long long>() <= static_cast<unsigned long long>(s->frames);
      };
      // Labels come before children, because frameRef looks up a placement's label in this map.
      if (j.contains("labels")) {
        for (auto& [k, v] : j["labels"].items()) {
          if (!isFrame(v) && !isFrameU(v))
            throw ContentError(file, where + ".labels." + k, "must be a frame number from 1 to " + std::to_string(s->frames));
          s->labels[k] = static_cast<int>(v.get<long long>());
        }
      }
      // Frames count from 1 and index this directly, so slot 0 goes unused: a clip of 10 frames
      // gets 11 entries.
      s->stops.assign(s->frames + 1, false);
      if (j.contains("stops")) {
        for (auto& f : j["stops"]) {
          if (!isFrame(f) && !isFrameU(f)) throw ContentError(file, where + ".stops", "must list frame numbers of this clip");
          s->stops[static_cast<std::size_t>(f.get<long long>())] = true;
        }
      }
      if (j.contains("children")) {
        // One set serves the clip and everything it includes, however deep. This also ends an
        // include that leads back to itself, as its second appearance throws. Another clip starts
        // with a fresh set and may include the same file.
        std::set<std::string> seenIncludes;
        parseChildren(*s, j["children"], file, where, seenIncludes);
      }
    } else if (kind == "image") {
      s->kind = Symbol::Kind::Image;
      std::string svg = str(j, "svg", "", file, where);
      if (svg.empty()) throw ContentError(file, where, "an image needs 'svg'");
      // Only the path is kept; the picture itself is not parsed here. The check that follows makes
      // a missing or oversized file fail at load time and not at first drawing.
      s->svgPath = (fs::path(dir) / svg).string();
      if (std::string why = whyNotContent(dir, svg, kMostDataBytes); !why.empty())
        throw ContentError(file, where, why == "missing" ? "missing art file '" + svg + "'" : "art file '" + svg + "': " + why);
      if (!j.contains("w") || !j.contains("h")) throw ContentError(file, where, "an image needs 'w' and 'h'");
      s->rect = {num(j, "x", 0, file, where), num(j, "y", 0, file, where), num(j, "w", 0, file, where), num(j, "h", 0, file, where)};
      parseHit(*s, j, where);
    } else if (kind == "text") {
      s->kind = Symbol::Kind::Text;
      s->rect = {num(j, "x", 0, file, where), num(j, "y", 0, file, where), num(j, "w", 100, file, where), num(j, "h", 30, file, where)};
      s->fontSize = num(j, "size", 20, file, where);
      s->color = str(j, "color", "#ffffff", file, where);
      s->shadow = str(j, "shadow", "", file, where);
      s->align = str(j, "align", "left", file, where);
      s->valign = str(j, "valign", "top", file, where);
      s->font = str(j, "font", "Lato", file, where);
      s->weight = str(j, "weight", "normal", file, where);
      s->initialText = str(j, "text", "", file, where);
      s->hit = HitMode::None;
      auto oneOf = [&](const std::string& v, std::initializer_list<const char*> ok, const char* what) {
        for (const char* o : ok)
          if (v == o) return;
        throw ContentError(file, where, std::string("unknown ") + what + " '" + v + "'");
      };
      oneOf(s->align, {"left", "center", "right"}, "align");
      oneOf(s->valign, {"top", "middle", "bottom"}, "valign");
      oneOf(s->weight, {"normal", "bold", "black"}, "weight");
      auto isColour = [](const std::string& c) {
        return c.size() == 7 && c[0] == '#' &&
               std::all_of(c.begin() + 1, c.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
      };
      if (!isColour(s->color)) throw ContentError(file, where, "a colour is written #rrggbb, not '" + s->color + "'");
      // A shadow is optional, so an empty one skips the check that 'color' has to pass.
      if (!s->shadow.empty() && !isColour(s->shadow))
        throw ContentError(file, where, "a colour is written #rrggbb, not '" + s->shadow + "'");
      s->colorRgb = drawing::parseColour(s->color.c_str());
      s->shadowRgb = drawing::parseColour(s->shadow.c_str(), 0);
    } else if (kind == "button") {
      s->kind = Symbol::Kind::Button;
      s->upId = str(j, "up", "", file, where);
      s->downId = str(j, "down", "", file, where);
      if (s->upId.empty()) throw ContentError(file, where, "a button needs an 'up' look");
      s->hit = HitMode::Alpha;  // means: use the look's own hit
      if (j.contains("hit")) {
        s->hit = HitMode::Shapes;
        s->shapes = shapes(j["hit"], file, where);
      }
    } else {
      throw ContentError(file, where, "unknown kind '" + kind + "' (clip, image, text or button)");
    }
    // The raw pointer is taken before the move. Moving a unique_ptr does not move the Symbol, so
    // the address stays good.
    lib.inFileOrder.push_back(s.get());
    lib.symbols[id] = std::move(s);
  }

  // Gives a frame number from a number or from a label of the parent, whose labels must already be
  // read. Numbers are clamped but not judged: 4294967297 would become 1 in a plain cast to int,
  // while here it becomes 100001, more than any clip's frame count, and parseChildren refuses it.
  int frameRef(const Symbol& parent, const json& v, const std::string& file, const std::string& where) {
    if (v.is_number_integer()) {
      // Out of range is said by the caller; clamped first so that the int it gets is exact enough to say it.
      if (v.is_number_unsigned()) return static_cast<int>(std::min<unsigned long long>(v.get<unsigned long long>(), kMostFrames + 1));
      return static_cast<int>(std::clamp<long long>(v.get<long long>(), -1, kMostFrames + 1));
    }
    if (v.is_string()) {
      auto f = parent.frameOfLabel(v.get<std::string>());
      if (!f) throw ContentError(file, where, "unknown frame label '" + v.get<std::string>() + "'");
      return *f;
    }
    throw ContentError(file, where, "a frame must be a number or a label");
  }

  // Appends placements to the parent in list order. An include is expanded where it stands, as if
  // its children were written there, so they use the parent's frames and labels.
  void parseChildren(Symbol& parent, const json& arr, const std::string& file, const std::string& where,
                     std::set<std::string>& seenIncludes) {
    if (!arr.is_array()) throw ContentError(file, where + ".children", "must be a list");
    for (size_t i = 0; i < arr.size(); ++i) {
      const json& p = arr[i];
      std::string w = where + ".children[" + std::to_string(i) + "]";
      if (!p.is_object()) throw ContentError(file, w, "must be an object");
      if (p.contains("include")) {
        std::string inc = p["include"].get<std::string>();
        if (seenIncludes.count(inc)) throw ContentError(file, w, "'" + inc + "' is included twice");
        seenIncludes.insert(inc);
        // Lenient loading forgives only a file that is not there. For any other reason control
        // goes on to readJson, which throws.
        if (lenient && whyNotContent(dir, inc, kMostDataBytes) == "missing") {
          std::cerr << "sunken-temple: (lenient) skipping missing " << inc << "\n";
          continue;
        }
        json sub = readJson(inc, file, w);
        if (!sub.is_object() || !sub.contains("children"))
          throw ContentError(inc, "top level", "an included file holds {\"children\": [...]}");
        // From here on errors name the included file and the place in it, not the file that
        // includes it.
        parseChildren(parent, sub["children"], inc, "children of '" + parent.id + "'", seenIncludes);
        continue;
      }
      Placement pl;
      pl.symbolId = str(p, "symbol", "", file, w);
      if (pl.symbolId.empty()) throw ContentError(file, w, "a placement needs 'symbol'");
      pl.name = str(p, "name", "", file, w);
      // Both ends are inclusive and count from 1; a placement without 'frames' spans the whole
      // clip.
      pl.from = 1;
      pl.to = parent.frames;
      if (p.contains("frames")) {
        const json& fr = p["frames"];
        if (!fr.is_array() || fr.size() != 2) throw ContentError(file, w, "'frames' is [from, to]");
        pl.from = frameRef(parent, fr[0], file, w);
        pl.to = frameRef(parent, fr[1], file, w);
        if (pl.from < 1 || pl.to > parent.frames || pl.from > pl.to)
          throw ContentError(file, w, "frame span outside 1.." + std::to_string(parent.frames));
      }
      pl.x = num(p, "x", 0, file, w);
      pl.y = num(p, "y", 0, file, w);
      pl.rotation = num(p, "rotation", 0, file, w);
      double sc = num(p, "scale", 1, file, w);
      // 'scale' serves as the default for each axis, and an axis given by itself wins: scale 2
      // with scaleX 3 gives 3 by 2.
      pl.scaleX = num(p, "scaleX", sc, file, w);
      pl.scaleY = num(p, "scaleY", sc, file, w);
      pl.alpha = num(p, "alpha", 1, file, w);
      pl.visible = p.value("visible", true);
      if (p.contains("tween")) {
        // Only the properties named get a [start, end] pair; the others keep Tween's defaults. An
        // unknown name throws, so a misspelling cannot pass silently.
        Tween t;
        for (auto& [k, v] : p["tween"].items()) {
          if (!v.is_array() || v.size() != 2) throw ContentError(file, w + ".tween." + k, "must be [start, end]");
          std::pair<double, double> pr{v[0].get<double>(), v[1].get<double>()};
          if (k == "x") t.x = pr; else if (k == "y") t.y = pr; else if (k == "rotation") t.rotation = pr;
          else if (k == "scaleX") t.scaleX = pr; else if (k == "scaleY") t.scaleY = pr; else if (k == "alpha") t.alpha = pr;
          else throw ContentError(file, w + ".tween", "unknown property '" + k + "'");
        }
        pl.tween = t;
      }
      // Pushed together with the child, so index i here and in parent.children speak of the same
      // placement. resolve depends on that, and on the \": \" between file and place.
      placementWhere[&parent].push_back(file + ": " + w);
      parent.children.push_back(std::move(pl));
    }
  }
  // Where each placement was written, for errors that can only be found in resolve. The keys are
  // heap addresses, which stay the same when a symbol's unique_ptr moves into the Library.
  std::map<const Symbol*, std::vector<std::string>> placementWhere;

  // While the art is being drawn, ST_CONTENT_LENIENT=1 lets a partial library load with warnings.
  bool lenient = std::getenv("ST_CONTENT_LENIENT") != nullptr;
  std::unique_ptr<Symbol> placeholder_;
  // Made on first use and shared by all unknown references of a lenient load. Its stops have two
  // slots, as for a clip of one frame.
  const Symbol* placeholder() {
    if (!placeholder_) {
      placeholder_ = std::make_unique<Symbol>();
      placeholder_->id = placeholder_->artClass = "(missing)";
      placeholder_->stops.assign(2, false);
    }
    return placeholder_.get();
  }

  // Works in two passes: first the ids become pointers, then the nesting is measured. The first
  // pass throws on whatever it cannot link, so the second never meets a null child.
  void resolve() {
    for (auto& [id, s] : lib.symbols) {
      auto& wh = placementWhere[s.get()];
      for (size_t i = 0; i < s->children.size(); ++i) {
        Placement& p = s->children[i];
        p.symbol = lib.find(p.symbolId);
        if (!p.symbol && lenient) {
          std::cerr << "sunken-temple: (lenient) unknown symbol '" << p.symbolId << "' drawn as nothing\n";
          p.symbol = placeholder();
        }
        if (!p.symbol) {
          std::string w = i < wh.size() ? wh[i] : s->file;
          auto colon = w.find(": ");
          // Splits the stored text again: \"a.json: symbol 'x'.children[0]\" gives the file
          // \"a.json\" and the place after the separator.
          throw ContentError(w.substr(0, colon), w.substr(colon + 2), "unknown symbol '" + p.symbolId + "'");
        }
      }
      if (s->kind == Symbol::Kind::Button) {
        s->up = lib.find(s->upId);
        if (!s->up && lenient) s->up = placeholder();
        if (!s->up) throw ContentError(s->file, "symbol '" + id + "'", "unknown up look '" + s->upId + "'");
        if (!s->downId.empty()) {
          s->down = lib.find(s->downId);
          if (!s->down) throw ContentError(s->file, "symbol '" + id + "'", "unknown down look '" + s->downId + "'");
        }
      }
    }
    // A clip that contains itself would never finish building, and one nested too deeply would overflow the stack
    // of whatever builds or draws it. Walked with a stack of its own, so content cannot overflow this one either.
    std::map<const Symbol*, int> depth;  // 0 while being walked; then how many levels it holds, itself included
    // A button's looks count as its contents, so a cycle through a button is found as well.
    auto inside = [](const Symbol* s) {
      std::vector<const Symbol*> out;
      for (auto& p : s->children) out.push_back(p.symbol);
      if (s->up) out.push_back(s->up);
      if (s->down) out.push_back(s->down);
      return out;
    };
    for (auto& [id, top] : lib.symbols) {
      // Already measured as part of an earlier symbol. Each symbol is entered only once, so art
      // shared by many clips costs no repeated walks.
      if (depth.count(top.get())) continue;
      struct Step {
        const Symbol* s;
        std::vector<const Symbol*> next;
        std::size_t i = 0;
        int deepest = 0;
      };
      std::vector<Step> path;
      auto enter = [&](const Symbol* s) {
        // Tested before the push: with 256 symbols on the path, one more would be level 257.
        if (path.size() >= kDeepestNesting)
          throw ContentError(s->file, "symbol '" + path.front().s->id + "'",
                             "symbols nested more than " + std::to_string(kDeepestNesting) + " deep");
        // Zero means \"on the current path\" until the symbol is finished, which is how a cycle is
        // told from a symbol that is merely shared.
        depth[s] = 0;
        path.push_back({s, inside(s)});
      };
      enter(top.get());
      while (!path.empty()) {
        Step& at = path.back();
        // All contents are measured, so this level is one more than the deepest of them. An image
        // without contents gets 1, a clip holding it 2, and a clip around that 3. The result is
        // passed up to the parent on the path.
        if (at.i == at.next.size()) {
          int d = at.deepest + 1;
          depth[at.s] = d;
          path.pop_back();
          if (!path.empty()) path.back().deepest = std::max(path.back().deepest, d);
          continue;
        }
        // The index advances before enter is called, because enter pushes onto path and may move
        // its elements, leaving `at` dangling. Do not use `at` after enter in this round.
        const Symbol* c = at.next[at.i++];
        auto known = depth.find(c);
        if (known == depth.end()) {
          enter(c);
        } else if (known->second == 0) {
          // The child is still being walked, so it is an ancestor of the current symbol or that
          // symbol itself.
          throw ContentError(c->file, "symbol '" + c->id + "'", "contains itself");
        } else if (known->second + static_cast<int>(path.size()) > kDeepestNesting) {
          // A measured child is not walked again, so its levels are added to the path above it:
          // 200 symbols on the path and a child of 57 levels make 257, one too many.
          throw ContentError(path.front().s->file, "symbol '" + path.front().s->id + "'",
                             "symbols nested more than " + std::to_string(kDeepestNesting) + " deep");
        } else {
          at.deepest = std::max(at.deepest, known->second);
        }
      }
    }
  }
};

}  // namespace

std::unique_ptr<Library> loadLibraryChecked(const std::string& contentDir);

// Catches the type errors that parseSymbol has not already turned into a ContentError, such as a
// font entry that is not a string, so callers need not know the JSON library.
std::unique_ptr<Library> loadLibrary(const std::string& contentDir) {
  try {
    return loadLibraryChecked(contentDir);
  } catch (const json::exception& e) {
    throw ContentError("library.json", "top level", std::string("a value of the wrong kind (") + e.what() + ")");
  }
}

// The unique_ptr frees the partly filled Library if any step throws.
std::unique_ptr<Library> loadLibraryChecked(const std::string& contentDir) {
  auto lib = std::make_unique<Library>();
  lib->contentDir = contentDir;
  Loader L(*lib, contentDir);
  json top = L.readJson("library.json", contentDir, "top level");
  const std::string f = "library.json";
  if (top.contains("stage")) {
    const json& stage = top["stage"];
    // A key that is absent takes the default given here; with no 'stage' at all, the Library keeps
    // its own initial values.
    auto dimension = [&](const char* key, int dflt, int most) {
      if (!stage.contains(key)) return dflt;
      return static_cast<int>(wholeIn(stage[key], 1, most, f, std::string("stage.") + key, std::string("'") + key + "'"));
    };
    lib->stageWidth = dimension("width", 1280, 16384);
    lib->stageHeight = dimension("height", 720, 16384);
    lib->fps = dimension("fps", 32, 1000);
  }
  // Checks the file and records its full path without reading it; fonts and sounds get the larger
  // media limit.
  auto file = [&](const std::string& rel, const std::string& where, const char* what) {
    std::string p = (fs::path(contentDir) / rel).string();
    if (std::string why = whyNotContent(contentDir, rel, kMostMediaBytes); !why.empty())
      throw ContentError(f, where, why == "missing" ? "missing " + std::string(what) + " file '" + rel + "'"
                                                    : std::string(what) + " file '" + rel + "': " + why);
    return p;
  };
  for (auto& font : top.value("fonts", json::array())) lib->fonts.push_back(file(font.get<std::string>(), "fonts", "font"));
  // Kept in a named variable on purpose: items() only refers to its object, and a temporary from
  // value() could be gone before the loop runs. The fonts loop iterates the temporary itself,
  // whose life the loop extends.
  const json sounds = top.value("sounds", json::object());
  for (auto& [name, path] : sounds.items()) lib->sounds[name] = file(path.get<std::string>(), "sounds." + name, "sound");
  if (!top.contains("symbolFiles") || !top["symbolFiles"].is_array())
    throw ContentError(f, "top level", "'symbolFiles' must list the symbol files");
  for (auto& sf : top["symbolFiles"]) {
    std::string rel = sf.get<std::string>();
    // Symbols of a file skipped here turn up in resolve as unknown and are handled there.
    if (L.lenient && whyNotContent(contentDir, rel, kMostDataBytes) == "missing") continue;
    json doc = L.readJson(rel, f, "symbolFiles");
    if (!doc.is_object() || !doc.contains("symbols") || !doc["symbols"].is_object())
      throw ContentError(rel, "top level", "a symbol file holds {\"symbols\": {...}}");
    for (auto& [id, s] : doc["symbols"].items()) L.parseSymbol(rel, id, s);
  }
  // Has to wait for the last file, since a symbol may refer to one defined in a later file.
  L.resolve();
  // Placements linked by resolve point at the placeholder, which would die with L at the end of
  // this function. Moving its owner into the Library keeps the address and lets it live as long as
  // they do.
  if (L.placeholder_) lib->symbols["(missing)"] = std::move(L.placeholder_);
  std::string rootId = top.value("root", "GameRoot");
  // Looked up last, when all symbols are in. A root of another kind, such as an image, is refused
  // like a missing one.
  lib->root = lib->find(rootId);
  if (!lib->root || lib->root->kind != Symbol::Kind::Clip)
    throw ContentError(f, "root", "the root symbol '" + rootId + "' is missing or not a clip");
  return lib;
}

}  // namespace st
