/*
 * Plays a script of commands against a running game, such as ticks, taps, drags, screenshots and
 * checks of its state. Each line is split into words, its first word is looked up in a table of
 * commands, and the function found there acts on the current GameRun. A script is played either
 * whole with run(), or with begin() and then repeated calls of step(), which spread the ticks one
 * to a call. Trouble in a line is thrown and becomes, in runLine(), a message with the line number
 * and a status that ends the script.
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

// Status 1 is an expectation that did not hold, 2 a line that could not be carried out. It does
// not derive from std::exception, so a handler for that type lets it pass and runLine catches it
// separately.
struct ScriptError {
  int status;
  std::string message;
};

// dump() throws for text that is not valid UTF-8; within a script line runLine reports that with
// status 2.
std::string jsonText(const std::string& s) { return json(s).dump(); }

// Whole numbers below 1e15 are written without point or exponent, so 3.0 becomes 3. For others the
// precision grows from 1 until the text reads back as the same double: 0.25 fails at one digit and
// stops at two.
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
  // Reached when no text compares equal to v, as with NaN, which differs even from itself.
  return o.str();
}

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

// Gathers a parent before its children and the children in their list order; target() relies on
// this to take the last match as the topmost. An object without a parent, such as the root, is not
// gathered itself.
void collectByClass(DisplayObject& obj, const std::string& cls, std::vector<DisplayObject*>& out) {
  if (obj.artClass() == cls && obj.parent()) out.push_back(&obj);
  if (auto* c = dynamic_cast<Clip*>(&obj))
    for (auto& ch : c->children()) collectByClass(*ch, cls, out);
}

}  // namespace

// Words are separated by white space, and a # at the start of a word ends the line, while a#b
// stays one word. `quoted`, when given, gets one entry per word, so that the commands can tell
// "unset" in quotes from the bare word.
std::vector<std::string> splitScriptLine(const std::string& line, std::vector<bool>* quoted) {
  std::vector<std::string> words;
  if (quoted) quoted->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      // A backslash skips the character after it, so an escaped quote does not close the text. One
      // at the very end carries j past the size, which the check below takes as unterminated.
      size_t j = i + 1;
      while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
      if (j >= line.size()) throw ScriptError{2, "unterminated text"};
      try {
        // The slice keeps both quotes, which makes it a JSON string: its escapes are decoded by
        // the parser, and a bad one is reported as malformed.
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
  // Resetting first destroys the old run before the new one is built; assignment alone would have
  // both alive at once.
  run_.reset();  // everything in memory goes, as when the application is closed; the store stays on disk
  run_ = std::make_unique<GameRun>(library_, hits_, std::make_unique<RecordingSound>(),
                                   std::make_unique<SystemBrowser>(false), options_);
}

// Never returns. Callers count on that and use pointers right after a failed check without another
// test.
void Automation::fail(int status, const std::string& message) { throw ScriptError{status, message}; }

// Follows a dotted path of child names from the root. With a leading @ the first step is an art
// class searched for in the whole tree: @Door.knob finds a Door on screen, then its child knob. A
// step that leads nowhere ends the script with status 2, so the reference returned is to an
// existing object.
DisplayObject& Automation::target(const std::string& spec) {
  std::vector<std::string> parts;
  std::stringstream ss(spec);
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
    // With no visible instance the last one found is taken all the same, so that `visible` can
    // answer false for it.
    if (!best && !found.empty()) best = found.back();
    if (!best) fail(2, "target " + spec + ": no instance of " + parts[0].substr(1) + " on screen");
    cur = best;
    walked = parts[0];
    i = 1;
  }
  // i is 1 after a class step, which has used up the first part, and 0 for a plain path.
  for (; i < parts.size(); ++i) {
    if (parts[i].empty()) fail(2, "target " + spec + ": an empty step after " + (walked.empty() ? "the GameRoot" : walked));
    // An object that is not a Clip has no children to search, so a further step fails as a missing
    // child does.
    auto* clip = dynamic_cast<Clip*>(cur);
    DisplayObject* next = clip ? clip->child(parts[i]) : nullptr;
    if (!next) fail(2, "target " + spec + ": no '" + parts[i] + "' in " + (walked.empty() ? "the GameRoot" : walked));
    walked += (walked.empty() ? "" : ".") + parts[i];
    cur = next;
  }
  return *cur;
}

// The centre of the bounding box in stage coordinates. It need not lie on a drawn part of the
// target, which is why tap() checks what is hit there.
Point Automation::centreOf(const std::string& spec) {
  DisplayObject& t = target(spec);
  Rect b = t.stageBounds();
  if (b.empty()) fail(2, "target " + spec + " has nothing drawn");
  return b.centre();
}

namespace {
// An object counts as within itself, and a null `inner`, from a hit test that found nothing, is
// within nothing.
bool within(const DisplayObject* inner, const DisplayObject* outer) {
  for (; inner; inner = inner->parent())
    if (inner == outer) return true;
  return false;
}
}  // namespace

void Automation::tap(const std::string& spec, int line) {
  DisplayObject& t = target(spec);
  Point p = centreOf(spec);
  // Tested before the press, since the press may change what lies under the point. A hit outside
  // the target is noted in the output but does not fail the script.
  DisplayObject* hit = run_->scene().hitTest(p);
  if (!within(hit, &t))
    out_ << "line " << line << ": tap " << spec << " landed on "
         << (hit ? hit->path() + " (" + hit->artClass() + ")" : std::string("nothing")) << "\n";
  // Sent whatever was hit, as a player's press at that point would be.
  run_->scene().pointerDown(p);
  run_->scene().pointerUp(p);
}

// One line being run: its words, whether each was written quoted, and the checks of its arguments.
struct Automation::Line {
  // Both are references, to the words and to the Automation's quoted_, so a Line serves only
  // during the call it is made for. Entry i of one belongs to entry i of the other.
  const std::vector<std::string>& w;
  const std::vector<bool>& quoted;
  int number;

  // n counts the command word too: need(3) asks for two arguments.
  void need(size_t n) const {
    if (w.size() < n) throw ScriptError{2, "'" + w[0] + "' needs " + std::to_string(n - 1) + " argument(s)"};
  }
  double num(const std::string& s) const {
    try {
      size_t used;
      double v = std::stod(s, &used);
      // stod stops at the first character it cannot use, so 12px would pass as 12 without this.
      // The exception thrown here is caught just below and reported like the others.
      if (used != s.size()) throw std::invalid_argument(s);
      return v;
    } catch (const std::exception&) {
      throw ScriptError{2, "'" + s + "' is not a number"};
    }
  }
  // Counts are whole numbers written in digits, within a sane range.
  unsigned long long count(const std::string& s, unsigned long long max) const {
    if (s.empty() || s.size() > 20 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw ScriptError{2, "'" + s + "' is not a whole number"};
    // Twenty digits can still exceed 64 bits; stoull then throws, and runLine turns that into
    // status 2.
    unsigned long long v = std::stoull(s);
    if (v > max) throw ScriptError{2, "'" + s + "' is too large (at most " + std::to_string(max) + ")"};
    return v;
  }
};

// What `print` and `expect` read: `found` is what print shows; for expect, `wanted` and whether it matched.
struct Automation::Reading {
  std::string found, wanted;
  bool match = false;
};

// The commands and the subjects of print and expect, each a row: the name a script writes and what it does.
struct Automation::Commands {
  using Line = Automation::Line;
  using Reading = Automation::Reading;

  static void tick(Automation& a, const Line& l) {
    long long n = l.w.size() > 1 ? static_cast<long long>(l.count(l.w[1], 10'000'000)) : 1;
    // Added up over the whole script and checked before the ticks of this line are run, so a line
    // that passes the budget runs none of them. The `restart` command does not set the sum back.
    a.ticksAsked_ += n;
    if (a.ticksAsked_ > a.tickBudget_)
      a.fail(2, "the script asks for more than " + std::to_string(a.tickBudget_) + " ticks in all");
    // While stepping, the line only leaves its ticks owing: after `tick 5` the current step() runs
    // one and the next four run the others before a further line is read.
    if (a.stepping_) a.pendingTicks_ += n;  // each step runs one of them
    else
      for (long long i = 0; i < n; ++i) a.run_->scene().tick();
  }
  static void tap(Automation& a, const Line& l) {
    l.need(2);
    a.tap(l.w[1], l.number);
  }
  static void down(Automation& a, const Line& l) {
    l.need(2);
    // Two arguments are stage coordinates, a single one is a target whose centre is pressed.
    Point p = l.w.size() >= 3 ? Point{l.num(l.w[1]), l.num(l.w[2])} : a.centreOf(l.w[1]);
    a.run_->scene().pointerDown(p);
  }
  static void move(Automation& a, const Line& l) {
    l.need(3);
    a.run_->scene().pointerMove({l.num(l.w[1]), l.num(l.w[2])});
  }
  static void up(Automation& a, const Line& l) {
    Scene& scene = a.run_->scene();
    // Without coordinates the release happens at the scene's current pointer position, so `down`,
    // `move`, `up` ends where the move did.
    Point p = l.w.size() >= 3 ? Point{l.num(l.w[1]), l.num(l.w[2])} : scene.pointer();
    scene.pointerUp(p);
  }
  static void drag(Automation& a, const Line& l) {
    l.need(3);
    // Both ends are worked out before the press, so the path does not change if the press moves
    // either object.
    Point from = a.centreOf(l.w[1]);
    Point to;
    if (l.w[2] == "onto") {
      l.need(4);
      to = a.centreOf(l.w[3]);
    } else {
      l.need(4);
      to = {l.num(l.w[2]), l.num(l.w[3])};
    }
    Scene& scene = a.run_->scene();
    scene.pointerDown(from);
    // The pointer passes through eight evenly spaced points, the last being the end: from x 0 to
    // 80 it moves to 10, 20 and so on up to 80, and is released there.
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
      scene.pointerMove({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
    scene.pointerUp(to);
  }
  static void deactivate(Automation& a, const Line&) {
    a.run_->game().deactivate();
    a.run_->scene().afterAction();
  }
  static void restart(Automation& a, const Line&) { a.restart(); }
  static void seed(Automation& a, const Line& l) {
    l.need(2);
    a.run_->random().seed(l.count(l.w[1], ~0ULL));
  }
  static void show(Automation& a, const Line& l) {
    l.need(2);
    Scene& scene = a.run_->scene();
    // Checked first, so that a misspelt label ends the script with a message instead of reaching
    // gotoAndStop.
    if (!scene.root().symbol().frameOfLabel(l.w[1])) a.fail(2, "no GameRoot frame labelled '" + l.w[1] + "'");
    scene.root().gotoAndStop(l.w[1]);
    scene.afterAction();
  }
  static void view(Automation& a, const Line& l) {
    l.need(2);
    Scene& scene = a.run_->scene();
    // The close-up clip is looked up by name on the current screen, so `view` works only where the
    // root has a child called zooms.
    Clip* zooms = scene.root().childClip("zooms");
    if (!zooms) a.fail(2, "no close-up view on this screen");
    if (!zooms->symbol().frameOfLabel(l.w[1])) a.fail(2, "no view labelled '" + l.w[1] + "'");
    zooms->gotoAndStop(l.w[1]);
    scene.afterAction();
  }
  static void screenshot(Automation& a, const Line& l) {
    l.need(2);
    // The stage's own size unless a third word such as 1280x720 gives another.
    int width = a.library_.stageWidth, height = a.library_.stageHeight;
    if (l.w.size() >= 3 && std::sscanf(l.w[2].c_str(), "%dx%d", &width, &height) != 2)
      a.fail(2, "size is WIDTHxHEIGHT");
    // shots_ may be null; then a script runs as usual until it asks for a picture.
    if (!a.shots_) a.fail(2, "screenshots cannot be taken here");
    if (!a.shots_->write(a.run_->scene(), l.w[1], width, height)) a.fail(2, "could not write " + l.w[1]);
  }

  // The subjects: w[1] names it, w[2] on are its target or key and, for expect, the value wanted.
  static void info(Automation& a, const Line& l, bool expect, Reading& r) {
    // Compared as plain text but shown as JSON, so quotes and line breaks stay visible in a
    // message.
    const std::string& info = a.run_->game().fields.info;
    r.found = jsonText(info);
    if (expect) { l.need(3); r.wanted = jsonText(l.w[2]); r.match = info == l.w[2]; }
  }
  static void screen(Automation& a, const Line& l, bool expect, Reading& r) {
    Clip& root = a.run_->scene().root();
    std::string label = root.currentLabel();
    // The frame number stands in only where the frame has no label; a labelled screen must be
    // expected by its label.
    r.found = label.empty() ? std::to_string(root.currentFrame()) : label;
    if (expect) { l.need(3); r.wanted = l.w[2]; r.match = r.found == l.w[2]; }
  }
  static void record(Automation& a, const Line& l, bool expect, Reading& r) {
    SaveRecord& s = a.run_->game().record();
    // Only `print record` goes without a key, and shows the whole record; other forms read one
    // entry.
    if (l.w.size() == 2 && !expect) {
      r.found = recordJson(s);
      return;
    }
    l.need(3);
    auto v = s.read(l.w[2]);
    r.found = v ? valueJson(*v) : "unset";
    if (!expect) return;
    l.need(4);
    r.wanted = l.w[3];
    // The bare word unset expects the key to be missing; in quotes it is an ordinary text to
    // compare with.
    if (l.w[3] == "unset" && !l.quoted[3]) {
      r.match = !v;
      return;
    }
    // A quoted value is a text, a bare one is read as JSON, so 5 is a number and "5" a text. A
    // bare word like yes is neither and ends the script with status 2.
    json lit;
    if (l.quoted[3]) lit = l.w[3];
    else try { lit = json::parse(l.w[3]); } catch (const json::exception&) { a.fail(2, "'" + l.w[3] + "' is no JSON literal"); }
    // A missing key is a plain mismatch, status 1, decided before the type of the literal is
    // looked at.
    if (!v) r.match = false;
    else if (lit.is_string()) r.match = s.is(l.w[2], lit.get<std::string>());
    else if (lit.is_boolean()) r.match = s.is(l.w[2], lit.get<bool>());
    else if (lit.is_number()) r.match = s.is(l.w[2], lit.get<double>());
    else a.fail(2, "a record value is a text, a number, true or false");
    r.wanted = lit.dump();
  }
  static void frame(Automation& a, const Line& l, bool expect, Reading& r) {
    l.need(3);
    auto* c = dynamic_cast<Clip*>(&a.target(l.w[2]));
    if (!c) a.fail(2, l.w[2] + " is not a clip");
    r.found = std::to_string(c->currentFrame());
    if (!expect) return;
    l.need(4);
    r.wanted = l.w[3];
    // Either form is accepted: with a clip on frame 3 labelled open, both 3 and open match.
    auto byLabel = c->symbol().frameOfLabel(l.w[3]);
    r.match = r.found == l.w[3] || (byLabel && *byLabel == c->currentFrame());
  }
  // visible and onstage: true or false, and expect takes only those.
  static void truth(Automation& a, const Line& l, bool expect, Reading& r, bool found) {
    r.found = found ? "true" : "false";
    if (!expect) return;
    l.need(4);
    // Another word is an error in the script, status 2, not an expectation that failed.
    if (l.w[3] != "true" && l.w[3] != "false") a.fail(2, l.w[1] + " is true or false, not '" + l.w[3] + "'");
    r.wanted = l.w[3];
    r.match = r.found == l.w[3];
  }
  static void visible(Automation& a, const Line& l, bool expect, Reading& r) {
    l.need(3);
    // The target must exist: one that cannot be found ends the script with status 2 rather than
    // reading as false.
    truth(a, l, expect, r, a.target(l.w[2]).onStageVisible());
  }
  static void onstage(Automation& a, const Line& l, bool expect, Reading& r) {
    l.need(3);
    Rect b = a.target(l.w[2]).stageBounds();
    constexpr double kSlack = 1e-6;  // a turned element's corners come back from a round trip of transforms
    // The whole box must lie on the stage; touching an edge passes, partly outside does not, and
    // nor does an empty box.
    bool inside = !b.empty() && b.x >= -kSlack && b.y >= -kSlack && b.right() <= a.library_.stageWidth + kSlack &&
                  b.bottom() <= a.library_.stageHeight + kSlack;
    truth(a, l, expect, r, inside);
  }
  static void text(Automation& a, const Line& l, bool expect, Reading& r) {
    l.need(3);
    DisplayObject& t = a.target(l.w[2]);
    if (t.kind() != Symbol::Kind::Text) a.fail(2, l.w[2] + " is not a text field");
    r.found = jsonText(t.text());
    if (expect) { l.need(4); r.wanted = jsonText(l.w[3]); r.match = t.text() == l.w[3]; }
  }
  static void sounds(Automation& a, const Line& l, bool expect, Reading& r) {
    json arr = a.run_->sound().playing();
    r.found = arr.dump();
    if (!expect) return;
    l.need(3);
    json lit;
    // Both sides are compared as JSON values, so the order of the list counts. Written bare, the
    // list must hold no spaces, or the line splitter cuts it into several words.
    try { lit = json::parse(l.w[2]); } catch (const json::exception&) { a.fail(2, "sounds are a JSON list"); }
    r.wanted = lit.dump();
    r.match = lit == arr;
  }
  static void links(Automation& a, const Line& l, bool expect, Reading& r) {
    json arr = json::array();
    for (auto& o : a.run_->browser().opened()) arr.push_back(json{{"url", o.url}, {"window", o.window}});
    r.found = arr.dump();
    if (!expect) return;
    l.need(3);
    r.wanted = l.w[2];
    // Only the number of links is expected, as text; the links themselves go into `found` so that
    // a mismatch shows what was opened.
    r.match = std::to_string(arr.size()) == l.w[2];
    r.found = std::to_string(arr.size()) + " " + arr.dump();
  }
  static void tickActions(Automation& a, const Line& l, bool expect, Reading& r) {
    r.found = json(a.run_->scene().tickActionIds()).dump();
    // Compared as text with the compact form dump() writes, so the expected list must have no
    // spaces after its commas.
    if (expect) { l.need(3); r.wanted = l.w[2]; r.match = r.found == l.w[2]; }
  }

  struct Subject {
    const char* name;
    void (*read)(Automation&, const Line&, bool expect, Reading&);
    bool namesWhat;  // a failed expect names w[2] (the target or key) when a value follows it
  };
  static constexpr Subject kSubjects[] = {
      {"info", info, false},       {"screen", screen, false},   {"record", record, true},
      {"frame", frame, true},      {"visible", visible, true},  {"onstage", onstage, true},
      {"text", text, true},        {"sounds", sounds, false},   {"links", links, false},
      {"tick-actions", tickActions, true},
  };

  // Serves both commands: the subject fills in the Reading, then print writes what was found and
  // expect compares. A mismatch is status 1, while an unknown subject or bad argument is status 2.
  static void printOrExpect(Automation& a, const Line& l) {
    l.need(2);
    const std::string& cmd = l.w[0];
    const std::string& what = l.w[1];
    bool expect = cmd == "expect";
    const Subject* subject = nullptr;
    for (const Subject& s : kSubjects)
      if (what == s.name) subject = &s;
    if (!subject) a.fail(2, "cannot " + cmd + " '" + what + "'");
    Reading r;
    subject->read(a, l, expect, r);
    if (!expect) a.out_ << r.found << "\n";
    else if (!r.match)
      a.fail(1, "expected " + what + (l.w.size() > 3 && subject->namesWhat ? " " + l.w[2] : "") + " " + r.wanted +
                    ", found " + r.found);
  }

  struct Command {
    const char* name;
    void (*run)(Automation&, const Line&);
  };
  // A new command needs its function and a row here; execute() has no other list of names.
  static constexpr Command kCommands[] = {
      {"tick", tick},         {"tap", tap},         {"down", down},         {"move", move},
      {"up", up},             {"drag", drag},       {"deactivate", deactivate}, {"restart", restart},
      {"seed", seed},         {"show", show},       {"view", view},         {"screenshot", screenshot},
      {"print", printOrExpect}, {"expect", printOrExpect},
  };
};

// `words` must not be empty and must come from the split that last filled quoted_, since the two
// are paired by position in the Line.
void Automation::execute(const std::vector<std::string>& words, int line) {
  for (const Commands::Command& c : Commands::kCommands)
    if (words[0] == c.name) return c.run(*this, Line{words, quoted_, line});
  fail(2, "unknown command '" + words[0] + "'");
}

// No value means the script goes on; a value is the status it ends with. Blank lines and comments
// give no words and do nothing.
std::optional<int> Automation::runLine(const std::string& text) {
  try {
    // A NUL cannot be typed into a script; read as text it would cut the line short (the page's C strings do).
    if (text.find('\0') != std::string::npos) throw ScriptError{2, "a NUL byte in the script"};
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

// Reads the script in full but runs none of it; the first step() does. The game stays as it is,
// without a restart.
void Automation::begin(std::istream& script) {
  stepping_ = true;
  lines_.clear();
  for (std::string text; std::getline(script, text);) lines_.push_back(text);
  next_ = 0;
  line_ = 0;
  pendingTicks_ = 0;
  ticksAsked_ = 0;
}

// Ends a stepped script from outside. Lines and ticks still waiting are dropped, so a later step()
// returns 0; the 2 returned here is what tells of the failure.
int Automation::stop(const std::string& why) {
  err_ << "line " << line_ << ": " << why << "\n";
  pendingTicks_ = 0;
  next_ = lines_.size();
  return 2;
}

// Runs lines until one leaves ticks owing, then one tick. For `tap a` and `tick 2` the first call
// runs both lines and a tick, the second the other tick, and the third returns 0 as the end.
std::optional<int> Automation::step() {
  while (pendingTicks_ == 0) {
    if (next_ >= lines_.size()) return 0;
    // next_ is raised first, so line_ counts from 1 and the line to run is at next_ - 1.
    line_ = static_cast<int>(++next_);
    if (auto status = runLine(lines_[next_ - 1])) return status;
  }
  --pendingTicks_;
  try {
    run_->scene().tick();
  } catch (const std::exception& e) {
    err_ << "line " << line_ << ": " << e.what() << "\n";
    return 2;
  }
  return std::nullopt;
}

// Stops at the first line that gives a status and returns it, or 0 at the end. Lines are read as
// they are run, and the tick budget starts afresh with each call.
int Automation::run(std::istream& script) {
  stepping_ = false;  // a whole script runs its ticks at once, even after one played step by step
  pendingTicks_ = 0;
  ticksAsked_ = 0;
  std::string text;
  line_ = 0;
  while (std::getline(script, text)) {
    ++line_;
    if (auto status = runLine(text)) return *status;
  }
  return 0;
}

}  // namespace st
