/*
 * Plays text scripts against a GameRun: each line is split into words and carried out as pointer
 * input, ticks, jumps, screenshots, printed values or checks. run plays a whole script at once,
 * while begin and step play the same lines one tick per call, with execute setting the ticks aside
 * in pendingTicks_. Failures travel as exceptions up to runLine, which reports the line and
 * returns a status: 1 for an expectation not met, 2 for anything else. A restart replaces the
 * GameRun, so references into the old scene or game must not be kept across it.
 */
#include "game/automation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace st {

using nlohmann::json;

namespace {

// Not derived from std::exception, so the handlers for library errors further down cannot swallow
// it; runLine catches it by its own type.
struct ScriptError {
  int status;
  std::string message;
};

std::string jsonText(const std::string& s) { return json(s).dump(); }

// Whole numbers print without a point or an exponent, 3.0 as "3"; the 1e15 bound keeps the cast to
// long long in range. Others get the fewest digits that read back equal, so 0.1 prints as "0.1"
// and not with 17 digits.
std::string numberText(double v) {
  if (std::isfinite(v) && std::floor(v) == v && std::abs(v) < 1e15) {
    std::ostringstream o;
    o << static_cast<long long>(v);
    return o.str();
  }
  std::ostringstream o;
  o << std::setprecision(17) << v;
  // shortest text that reads back the same
  for (int p = 1; p <= 17; ++p) {
    std::ostringstream t;
    t << std::setprecision(p) << v;
    // strtod, not stod: a number near the smallest double reads back with ERANGE, which stod throws for.
    if (std::strtod(t.str().c_str(), nullptr) == v) return t.str();
  }
  // Only NaN gets here, since it never compares equal to itself; any finite double reads back the
  // same at 17 digits at the latest.
  return o.str();
}

// The last line assumes a bool, and std::get throws for anything else, so a further type in Value
// would need a branch of its own.
std::string valueJson(const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return jsonText(*s);
  if (auto* d = std::get_if<double>(&v)) return numberText(*d);
  return std::get<bool>(v) ? "true" : "false";
}

std::string recordJson(const SaveRecord& r) {
  std::string out = "{";
  bool first = true;
  for (auto& [k, v] : r.entries()) {
    out += (first ? "" : ",") + jsonText(k) + ":" + valueJson(v);
    first = false;
  }
  return out + "}";
}

// Visits a parent before its children and the children in their order, and target relies on that
// order to find the topmost match. The root has no parent and is never collected.
void collectByClass(DisplayObject& obj, const std::string& cls, std::vector<DisplayObject*>& out) {
  if (obj.artClass() == cls && obj.parent()) out.push_back(&obj);
  if (auto* c = dynamic_cast<Clip*>(&obj))
    for (auto& ch : c->children()) collectByClass(*ch, cls, out);
}

}  // namespace

// Splits at white space and stops at a word that begins with '#'; a '#' inside a word is kept. A
// word in quotes is read as a JSON string. quoted runs parallel to the words, so that execute can
// tell the text "unset" from the bare word.
std::vector<std::string> splitScriptLine(const std::string& line, std::vector<bool>* quoted) {
  std::vector<std::string> words;
  if (quoted) quoted->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      size_t j = i + 1;
      while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
      // A backslash skips the character after it, so an escaped quote does not end the text. That
      // skip can carry j past the end of the line, hence >= rather than ==.
      if (j >= line.size()) throw ScriptError{2, "unterminated text"};
      try {
        words.push_back(json::parse(line.substr(i, j - i + 1)).get<std::string>());
        if (quoted) quoted->push_back(true);
      } catch (const json::exception&) {
        throw ScriptError{2, "malformed text " + line.substr(i, j - i + 1)};
      }
      i = j + 1;
    } else {
      size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      words.push_back(line.substr(i, j - i));
      if (quoted) quoted->push_back(false);
      i = j;
    }
  }
  return words;
}

Automation::Automation(const Library& library, AlphaTester& hits, Screenshots* shots, const RunOptions& options,
                       std::ostream& out, std::ostream& err)
    : library_(library), hits_(hits), shots_(shots), options_(options), out_(out), err_(err) {
  restart();
}

Automation::~Automation() = default;

void Automation::restart() {
  run_.reset();  // everything in memory goes, as when the application is closed; the store stays on disk
  // The old run is already destroyed at this point; assigning without the reset would keep it
  // alive while the new one is being built.
  run_ = std::make_unique<GameRun>(library_, hits_, std::make_unique<RecordingSound>(),
                                   std::make_unique<SystemBrowser>(false), options_);
}

void Automation::fail(int status, const std::string& message) { throw ScriptError{status, message}; }

// Follows names separated by dots down from the root; "@Name.child" starts at an instance of that
// art class instead. It returns an existing object or throws, but the reference holds only as long
// as the clip tree keeps that object.
DisplayObject& Automation::target(const std::string& spec) {
  std::vector<std::string> parts;
  std::stringstream ss(spec);
  // getline yields nothing after a final dot, so "a." means "a", while "a..b" yields an empty
  // middle part that is refused below.
  for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
  if (parts.empty() || parts[0].empty()) fail(2, "empty target");
  DisplayObject* cur = &run_->scene().root();
  size_t i = 0;
  std::string walked;
  if (parts[0][0] == '@') {
    std::vector<DisplayObject*> found;
    collectByClass(*cur, parts[0].substr(1), found);
    DisplayObject* best = nullptr;
    for (auto* f : found)
      if (f->onStageVisible()) best = f;  // the last in drawing order is the topmost
    // Falls back to an instance that is not visible, so a script can still check that something is
    // hidden.
    if (!best && !found.empty()) best = found.back();
    if (!best) fail(2, "target " + spec + ": no instance of " + parts[0].substr(1) + " on screen");
    cur = best;
    walked = parts[0];
    i = 1;
  }
  for (; i < parts.size(); ++i) {
    if (parts[i].empty()) fail(2, "target " + spec + ": an empty step after " + (walked.empty() ? "the GameRoot" : walked));
    auto* clip = dynamic_cast<Clip*>(cur);
    DisplayObject* next = clip ? clip->child(parts[i]) : nullptr;
    if (!next) fail(2, "target " + spec + ": no '" + parts[i] + "' in " + (walked.empty() ? "the GameRoot" : walked));
    walked += (walked.empty() ? "" : ".") + parts[i];
    cur = next;
  }
  return *cur;
}

Point Automation::centreOf(const std::string& spec) {
  DisplayObject& t = target(spec);
  Rect b = t.stageBounds();
  if (b.empty()) fail(2, "target " + spec + " has nothing drawn");
  return b.centre();
}

namespace {
// Climbs from inner to the root. A null inner gives false, so a tap that hits nothing is reported
// as a miss.
bool within(const DisplayObject* inner, const DisplayObject* outer) {
  for (; inner; inner = inner->parent())
    if (inner == outer) return true;
  return false;
}
}  // namespace

// Taps the middle of the target's bounds, where something else may lie on top or the shape may
// have a hole. Such a miss is only written to the output: the press is sent all the same and the
// script goes on.
void Automation::tap(const std::string& spec, int line) {
  DisplayObject& t = target(spec);
  Point p = centreOf(spec);
  DisplayObject* hit = run_->scene().hitTest(p);
  if (!within(hit, &t))
    out_ << "line " << line << ": tap " << spec << " landed on "
         << (hit ? hit->path() + " (" + hit->artClass() + ")" : std::string("nothing")) << "\n";
  run_->scene().pointerDown(p);
  run_->scene().pointerUp(p);
}

void Automation::execute(const std::vector<std::string>& w, int line) {
  const std::string& cmd = w[0];
  // n counts the command word too, so need(2) asks for one argument.
  auto need = [&](size_t n) {
    if (w.size() < n) fail(2, "'" + cmd + "' needs " + std::to_string(n - 1) + " argument(s)");
  };
  auto num = [&](const std::string& s) {
    try {
      size_t used;
      double v = std::stod(s, &used);
      // stod stops quietly at the first character it cannot use: "12px" gives 12 with used at 2,
      // and comparing with the length refuses it.
      if (used != s.size()) throw std::invalid_argument(s);
      return v;
    } catch (const std::exception&) {
      fail(2, "'" + s + "' is not a number");
    }
  };
  // Counts are whole numbers written in digits, within a sane range.
  auto count = [&](const std::string& s, unsigned long long max) -> unsigned long long {
    if (s.empty() || s.size() > 20 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      fail(2, "'" + s + "' is not a whole number");
    // A number of 20 digits can still exceed 64 bits; stoull then throws, and runLine turns that
    // into status 2.
    unsigned long long v = std::stoull(s);
    if (v > max) fail(2, "'" + s + "' is too large (at most " + std::to_string(max) + ")");
    return v;
  };
  // This reference dies with the run, so the restart branch must not touch scene after its call.
  Scene& scene = run_->scene();
  if (cmd == "tick") {
    int n = w.size() > 1 ? static_cast<int>(count(w[1], 10'000'000)) : 1;
    if (stepping_) pendingTicks_ += n;  // each step runs one of them
    else
      for (int i = 0; i < n; ++i) scene.tick();
  } else if (cmd == "tap") {
    need(2);
    tap(w[1], line);
  } else if (cmd == "down") {
    need(2);
    Point p = w.size() >= 3 ? Point{num(w[1]), num(w[2])} : centreOf(w[1]);
    scene.pointerDown(p);
  } else if (cmd == "move") {
    need(3);
    scene.pointerMove({num(w[1]), num(w[2])});
  } else if (cmd == "up") {
    Point p = w.size() >= 3 ? Point{num(w[1]), num(w[2])} : scene.pointer();
    scene.pointerUp(p);
  } else if (cmd == "drag") {
    need(3);
    // Both ends are worked out before the press, because a press can change or move what is on the
    // screen.
    Point from = centreOf(w[1]);
    Point to;
    if (w[2] == "onto") {
      need(4);
      to = centreOf(w[3]);
    } else {
      need(4);
      to = {num(w[2]), num(w[3])};
    }
    scene.pointerDown(from);
    // The pointer travels in eight equal moves: from x = 100 to 180 it passes 110, 120 and so on,
    // and the last move lands exactly on the end point.
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
      scene.pointerMove({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
    scene.pointerUp(to);
  } else if (cmd == "deactivate") {
    run_->game().deactivate();
    scene.afterAction();
  } else if (cmd == "restart") {
    restart();
  } else if (cmd == "seed") {
    need(2);
    run_->random().seed(count(w[1], ~0ULL));
  } else if (cmd == "show") {
    need(2);
    // The label is checked before the jump, so a misspelt name stops the script instead of leaving
    // it on the wrong screen.
    if (!scene.root().symbol().frameOfLabel(w[1])) fail(2, "no GameRoot frame labelled '" + w[1] + "'");
    scene.root().gotoAndStop(w[1]);
    scene.afterAction();
  } else if (cmd == "view") {
    need(2);
    Clip* zooms = scene.root().childClip("zooms");
    if (!zooms) fail(2, "no close-up view on this screen");
    if (!zooms->symbol().frameOfLabel(w[1])) fail(2, "no view labelled '" + w[1] + "'");
    zooms->gotoAndStop(w[1]);
    scene.afterAction();
  } else if (cmd == "screenshot") {
    need(2);
    int width = library_.stageWidth, height = library_.stageHeight;
    if (w.size() >= 3 && std::sscanf(w[2].c_str(), "%dx%d", &width, &height) != 2) fail(2, "size is WIDTHxHEIGHT");
    if (!shots_) fail(2, "screenshots cannot be taken here");
    if (!shots_->write(scene, w[1], width, height)) fail(2, "could not write " + w[1]);
  } else if (cmd == "print" || cmd == "expect") {
    need(2);
    const std::string& what = w[1];
    bool expect = cmd == "expect";
    std::string found, wanted;
    bool match = false;
    Game& g = run_->game();
    if (what == "info") {
      found = jsonText(g.fields.info);
      if (expect) { need(3); wanted = jsonText(w[2]); match = g.fields.info == w[2]; }
    } else if (what == "screen") {
      std::string label = scene.root().currentLabel();
      found = label.empty() ? std::to_string(scene.root().currentFrame()) : label;
      if (expect) { need(3); wanted = w[2]; match = found == w[2]; }
    } else if (what == "record") {
      SaveRecord& r = g.record();
      // Only print may leave out the key and get the whole record; expect needs a key and a value.
      if (w.size() == 2 && !expect) {
        found = recordJson(r);
      } else {
        need(3);
        auto v = r.read(w[2]);
        found = v ? valueJson(*v) : "unset";
        if (expect) {
          need(4);
          wanted = w[3];
          if (w[3] == "unset" && !quoted_[3]) match = !v;
          else {
            // The literal's type decides the comparison: 3 is checked as a number, "3" in quotes
            // as a text, and a bare word such as abc is refused because it is no JSON.
            json lit;
            if (quoted_[3]) lit = w[3];
            else try { lit = json::parse(w[3]); } catch (const json::exception&) { fail(2, "'" + w[3] + "' is no JSON literal"); }
            if (!v) match = false;
            else if (lit.is_string()) match = r.is(w[2], lit.get<std::string>());
            else if (lit.is_boolean()) match = r.is(w[2], lit.get<bool>());
            else if (lit.is_number()) match = r.is(w[2], lit.get<double>());
            else fail(2, "a record value is a text, a number, true or false");
            wanted = lit.dump();
          }
        }
      }
    } else if (what == "frame" || what == "visible" || what == "onstage" || what == "text") {
      need(3);
      DisplayObject& t = target(w[2]);
      if (what == "frame") {
        auto* c = dynamic_cast<Clip*>(&t);
        if (!c) fail(2, w[2] + " is not a clip");
        found = std::to_string(c->currentFrame());
        if (expect) {
          need(4);
          wanted = w[3];
          // Accepts the frame's number or its label; the label matches if it names the current
          // frame.
          auto byLabel = c->symbol().frameOfLabel(w[3]);
          match = found == w[3] || (byLabel && *byLabel == c->currentFrame());
        }
      } else if (what == "visible" || what == "onstage") {
        if (what == "visible") {
          found = t.onStageVisible() ? "true" : "false";
        } else {
          Rect b = t.stageBounds();
          constexpr double kSlack = 1e-6;  // a turned element's corners come back from a round trip of transforms
          bool inside = !b.empty() && b.x >= -kSlack && b.y >= -kSlack && b.right() <= library_.stageWidth + kSlack &&
                        b.bottom() <= library_.stageHeight + kSlack;
          found = inside ? "true" : "false";
        }
        if (expect) {
          need(4);
          if (w[3] != "true" && w[3] != "false") fail(2, what + " is true or false, not '" + w[3] + "'");
          wanted = w[3];
          match = found == w[3];
        }
      } else {
        if (t.kind() != Symbol::Kind::Text) fail(2, w[2] + " is not a text field");
        found = jsonText(t.text());
        if (expect) { need(4); wanted = jsonText(w[3]); match = t.text() == w[3]; }
      }
    } else if (what == "sounds") {
      json arr = run_->sound().playing();
      found = arr.dump();
      if (expect) {
        need(3);
        json lit;
        try { lit = json::parse(w[2]); } catch (const json::exception&) { fail(2, "sounds are a JSON list"); }
        wanted = lit.dump();
        match = lit == arr;
      }
    } else if (what == "links") {
      json arr = json::array();
      for (auto& o : run_->browser().opened()) arr.push_back(json{{"url", o.url}, {"window", o.window}});
      found = arr.dump();
      if (expect) {
        need(3);
        wanted = w[2];
        // Only the number of opened links is compared; the list is added to found so that a
        // failure shows which they were.
        match = std::to_string(arr.size()) == w[2];
        found = std::to_string(arr.size()) + " " + arr.dump();
      }
    } else if (what == "tick-actions") {
      found = json(scene.tickActionIds()).dump();
      if (expect) { need(3); wanted = w[2]; match = found == w[2]; }
    } else {
      fail(2, "cannot " + cmd + " '" + what + "'");
    }
    if (!expect) out_ << found << "\n";
    else if (!match) fail(1, "expected " + what + (w.size() > 3 && what != "info" && what != "screen" && what != "sounds" && what != "links" ? " " + w[2] : "") +
                                 " " + wanted + ", found " + found);
  } else {
    fail(2, "unknown command '" + cmd + "'");
  }
}

// An empty result means carry on; any value is the status to stop with. Blank lines and comments
// yield no words and pass.
std::optional<int> Automation::runLine(const std::string& text) {
  try {
    auto words = splitScriptLine(text, &quoted_);
    if (!words.empty()) execute(words, line_);
  } catch (const ScriptError& e) {
    err_ << "line " << line_ << ": " << e.message << "\n";
    return e.status;
  } catch (const std::exception& e) {
    err_ << "line " << line_ << ": " << e.what() << "\n";
    return 2;
  }
  return std::nullopt;
}

// Reads the whole script at once, so the stream need not outlive this call.
void Automation::begin(std::istream& script) {
  stepping_ = true;
  lines_.clear();
  for (std::string text; std::getline(script, text);) lines_.push_back(text);
  next_ = 0;
  line_ = 0;
  pendingTicks_ = 0;
}

// Carries out lines until one leaves ticks waiting, then runs exactly one: "tick 3" keeps three
// calls busy before the next line is read. Lines without ticks run within the same call, and 0 is
// returned once both ticks and lines are used up.
std::optional<int> Automation::step() {
  while (pendingTicks_ == 0) {
    if (next_ >= lines_.size()) return 0;
    line_ = static_cast<int>(++next_);
    if (auto status = runLine(lines_[next_ - 1])) return status;
  }
  // line_ still names the line that asked for the ticks, so an error in any of them is reported
  // there.
  --pendingTicks_;
  try {
    run_->scene().tick();
  } catch (const std::exception& e) {
    err_ << "line " << line_ << ": " << e.what() << "\n";
    return 2;
  }
  return std::nullopt;
}

// Stops at the first line that yields a status; 0 means that every line went through.
int Automation::run(std::istream& script) {
  stepping_ = false;  // a whole script runs its ticks at once, even after one played step by step
  pendingTicks_ = 0;
  std::string text;
  line_ = 0;
  while (std::getline(script, text)) {
    ++line_;
    if (auto status = runLine(text)) return *status;
  }
  return 0;
}

}  // namespace st
