// The browser's entry point (beside main.cpp, the desktop's: it makes the game run and the script runner, which
// src/platform/ may not know): the game on the page's canvas, driven by animation frames at a fixed tick, with the page's
// pointer, visibility, storage and sound (see js/ for the page's half). The page fetches the content into the
// in-memory file system at /content before main runs. Built twice: the player's module, and with ST_WEB_SCRIPTS
// the script runner's (the automation interface), which the page loads only when a script is to be run.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "game/automation.h"
#include "platform/hit_masks.h"
#include "platform/memory_medium.h"
#include "platform/store.h"
#include "platform/web/medium_ref.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_medium.h"
#include "platform/web/web_sound.h"

namespace st {
namespace {

EM_JS(void, st_store_said, (const char* line), { StWeb.storage.said(UTF8ToString(line)); });
EM_JS(void, st_booted, (int ok, const char* message), { StWeb.booted(ok, UTF8ToString(message)); });

char* toC(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything the page's game is made of; one instance for the page's life.
struct WebGame {
  std::unique_ptr<Library> library;
  HitMasks hits;  // no maker: the masks come from the build, and a picture without one takes its rectangle
  std::unique_ptr<WebCanvas> canvas;
  WebMedium medium;
  std::unique_ptr<PicturesInReach> screens;
  std::unique_ptr<GameRun> run;
  std::map<std::string, std::string> soundFiles;

  int width = 1, height = 1;  // the canvas in device pixels
  unsigned long long shown = 0;
  unsigned long long revisionSeen = ~0ULL;  // the scene's revision the last display list was built at
  bool forceRedraw = true;
  int prefetchedFor = -1;
  double lastTime = -1, owed = 0;
  bool held = false;  // the page's own panel covers the game (st_hold)
  DisplayList list;   // the latest frame's, refilled for the next

  void start() {
    RunOptions options;
    options.makeStore = [this] {
      return std::make_unique<Store>(std::make_unique<MediumRef>(medium), [](const std::string& line) {
        st_store_said(line.c_str());
      });
    };
    options.makeHaptics = [] { return std::make_unique<WebHaptics>(); };
    run.reset();
    run = std::make_unique<GameRun>(*library, hits, std::make_unique<WebSound>(soundFiles),
                                    std::make_unique<WebBrowser>(), options);
    forceRedraw = true;
    prefetchedFor = -1;
  }

  double pixelScale() const { return Letterbox::fit(*library, width, height).scale; }

  // The pictures in reach, as the desktop plans them (the screen shown, its views, the screens within reach).
  void prefetchAround() {
    canvas->prefetch(screens->plan(run->scene().screensInReach()), pixelScale());
    prefetchedFor = run->scene().root().currentFrame();
  }

  // One animation frame: the window's phases (platform/sdl/window_loop.cpp), as far as a page has them. The page
  // sleeps between animation frames and its events (input, resize, visibility) call in at once, so `sleep` and
  // `events` are the browser's; uploading is the page's own (js/pictures.js). What is left, in the same order:
  //   ticks   the ticks owed since the last frame, at a fixed rate; at most four after a stall (the game skips
  //           ahead rather than races);
  //   plan    on a screen change: the pictures in reach (`PicturesInReach`, the desktop's plan) made ahead;
  //   paint   a redraw if the scene changed (its revision and the list's signature), a bitmap arrived or the
  //           canvas was resized.
  void frame(double nowMs) {
    runTicks(nowMs);
    planAhead();
    paint();
  }

  void runTicks(double nowMs) {
    const double tickMs = 1000.0 / library->fps;
    if (lastTime < 0 || held) lastTime = nowMs;  // held: no time passes for the game, as while the page is hidden
    owed += nowMs - lastTime;
    lastTime = nowMs;
    for (int n = 0; owed >= tickMs && n < 4; ++n) {
      run->scene().tick();
      owed -= tickMs;
    }
    if (owed >= tickMs) owed = 0;
  }

  void planAhead() {
    if (run->scene().root().currentFrame() != prefetchedFor) prefetchAround();
  }

  void paint() {
    bool arrived = WebCanvas::pageWantsRedraw();
    // Screens refresh faster than the game ticks: a frame in which nothing ran and nothing arrived has nothing new.
    if (run->scene().revision() == revisionSeen && !arrived && !forceRedraw) return;
    revisionSeen = run->scene().revision();
    buildDisplayList(run->scene(), list);  // into the list kept between frames: a redraw allocates nothing of its own
    unsigned long long sig = list.signature();
    if (sig != shown || forceRedraw || arrived) {
      canvas->draw(list, width, height);
      shown = sig;
      forceRedraw = false;
    }
  }

  Point toStage(double px, double py) const { return Letterbox::fit(*library, width, height).toStage(px, py); }
};

WebGame* game = nullptr;

EM_BOOL onAnimationFrame(double time, void*) {
  game->frame(time);
  return EM_TRUE;
}

}  // namespace
}  // namespace st

using st::game;

extern "C" {

// Pointer input in canvas device pixels: kind 0 press, 1 move, 2 release.
EMSCRIPTEN_KEEPALIVE void st_pointer(int kind, double px, double py) {
  if (!game || !game->run) return;
  st::Point p = game->toStage(px, py);
  if (kind == 0) game->run->scene().pointerDown(p);
  else if (kind == 1) game->run->scene().pointerMove(p);
  else game->run->scene().pointerUp(p);
}

EMSCRIPTEN_KEEPALIVE void st_resize(int width, int height) {
  if (!game) return;
  game->width = std::max(width, 1);
  game->height = std::max(height, 1);
  game->forceRedraw = true;
  if (game->run) game->prefetchAround();
}

// The page lost the foreground (hidden, or being left): as the desktop's focus loss.
EMSCRIPTEN_KEEPALIVE void st_deactivate() {
  if (!game || !game->run) return;
  game->run->game().deactivate();
  game->run->scene().afterAction();
}

// The page's own panel opened (1) or closed (0) over the game: the game waits meanwhile.
EMSCRIPTEN_KEEPALIVE void st_hold(int on) {
  if (!game) return;
  game->held = on != 0;
  game->owed = 0;
}

EMSCRIPTEN_KEEPALIVE void st_sound_ended(double id) { st::WebSound::ended(static_cast<std::uint64_t>(id)); }

// {"screen", "sounds", "saving"} of the game on the page, as JSON (the caller frees it).
EMSCRIPTEN_KEEPALIVE char* st_status() {
  nlohmann::json j = nlohmann::json::object();
  if (game && game->run) {
    st::Clip& root = game->run->scene().root();
    std::string label = root.currentLabel();
    j["screen"] = label.empty() ? std::to_string(root.currentFrame()) : label;
    j["sounds"] = game->run->sound().playing();
    j["saving"] = game->run->store().healthy();
  }
  return st::toC(j.dump());
}

// The player's record as the bytes a saved file holds.
EMSCRIPTEN_KEEPALIVE char* st_export() {
  if (!game || !game->run) return st::toC("");
  return st::toC(st::serializeRecord(game->run->game().record().entries()));
}

// Replaces the player's record with an imported one and restarts the game on it; "" or why it was refused.
EMSCRIPTEN_KEEPALIVE char* st_import(const char* bytes) {
  if (!game || !game->run) return st::toC("the game has not started");
  st::ParsedRecord parsed = st::parseRecord(bytes);
  if (!parsed.ok) return st::toC(parsed.problem);
  st::GameFields& f = game->run->game().fields;
  std::string name = f.so.empty() ? "saveData" : f.so;
  game->run.reset();  // the old run commits what it still holds first, so the import is the last word
  std::string failure;
  game->medium.replace(name, bytes, failure);  // a storage failure is reported by the store when it next writes
  game->start();
  return st::toC("");
}

#ifdef ST_WEB_SCRIPTS
// Plays an automation script on a fresh game whose store lives in memory (kept across the script's restarts), in
// slices, so that the page stays responsive between them: begin, slices until one gives the status, then the
// result. Screenshots go to the page's collector.
namespace {
struct ScriptSession {
  st::MemoryMedium memory;
  std::ostringstream out, err;
  st::RunOptions options;
  st::WebScreenshots shots;
  st::Automation automation;
  std::optional<int> status;
  ScriptSession(st::WebGame& g, const std::string& text)
      : options(storeIn(memory, err)), shots(*g.canvas), automation(*g.library, g.hits, &shots, options, out, err) {
    std::istringstream script(text);
    automation.begin(script);
  }
  static st::RunOptions storeIn(st::MemoryMedium& memory, std::ostringstream& err) {
    st::RunOptions o;
    o.makeStore = [&memory, &err] {
      return std::make_unique<st::Store>(std::make_unique<st::MediumRef>(memory),
                                         [&err](const std::string& line) { err << line << "\n"; });
    };
    return o;
  }
};
std::unique_ptr<ScriptSession> script;
}  // namespace

// The script's bytes, all `length` of them: a NUL among them is the script's error, not its end.
EMSCRIPTEN_KEEPALIVE void st_script_begin(const char* text, int length) {
  script.reset();
  if (game) script = std::make_unique<ScriptSession>(*game, std::string(text, static_cast<size_t>(length)));
}

// Runs the script for about `ms` milliseconds; its exit status once it has ended, -1 while it goes on.
EMSCRIPTEN_KEEPALIVE int st_script_slice(double ms) {
  if (!script) return 2;
  double until = emscripten_get_now() + ms;
  while (!script->status) {
    script->status = script->automation.step();
    if (emscripten_get_now() >= until) break;
  }
  return script->status ? *script->status : -1;
}

// The page's wall-clock budget is spent: the script ends with a script error at the line it is on.
EMSCRIPTEN_KEEPALIVE void st_script_stop(double seconds) {
  if (!script || script->status) return;
  std::ostringstream why;
  why << "the script ran longer than its " << seconds << " s";
  script->status = script->automation.stop(why.str());
}

// {"status", "output", "errors"} as JSON; the session ends.
EMSCRIPTEN_KEEPALIVE char* st_script_result() {
  nlohmann::json j;
  if (!script) j = {{"status", 2}, {"output", ""}, {"errors", "the game has not started\n"}};
  else j = {{"status", script->status.value_or(2)}, {"output", script->out.str()}, {"errors", script->err.str()}};
  script.reset();
  return st::toC(j.dump());
}

#endif

}  // extern "C"

int main() {
  using namespace st;
  game = new WebGame;
  try {
    game->library = loadLibrary("/content");
  } catch (const ContentError& e) {
    st_booted(0, (std::string("the game's content is broken: ") + e.what()).c_str());
    return 0;
  }
  std::string masks = readFile("/content/masks.bin");
  if (!masks.empty()) {
    try {
      for (auto& [id, mask] : decodeHitMasks(masks)) {
        auto s = game->library->symbols.find(id);
        if (s != game->library->symbols.end()) game->hits.put(*s->second, std::move(mask));
      }
    } catch (const std::runtime_error& e) {
      emscripten_log(EM_LOG_WARN, "sunken-temple: hit masks unreadable (%s); pictures take presses on their rectangles",
                     e.what());
    }
  }
  for (const auto& [name, path] : game->library->sounds) {
    std::string rel = path.rfind(game->library->contentDir, 0) == 0 ? path.substr(game->library->contentDir.size()) : path;
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    game->soundFiles[name] = "content/" + rel;
  }
  game->canvas = std::make_unique<WebCanvas>(*game->library);
  game->screens = std::make_unique<PicturesInReach>(*game->library);
#ifdef ST_WEB_SCRIPTS
  return 0;  // the script runner's module: each script makes a game of its own
#endif
  game->width = EM_ASM_INT({ return StWeb.canvasWidth(); });
  game->height = EM_ASM_INT({ return StWeb.canvasHeight(); });
  game->start();
  emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
  st_booted(1, "");
  return 0;
}
