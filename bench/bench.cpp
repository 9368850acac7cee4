// Prints the figures we watch: start-up to the first drawn menu frame, headless ticks per second on a busy
// room, full-redraw time at 1920x1080, store commit latency, peak memory.
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include "game/game_run.h"
#include "hud/hint_table.h"
#include "platform/cairo/cairo_compositor.h"

using namespace st;
using clk = std::chrono::steady_clock;

static double ms(clk::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int main(int argc, char** argv) {
  std::string content = argc > 1 ? argv[1] : ST_CONTENT_DIR;
  auto data = std::filesystem::temp_directory_path() / "sunken-temple-bench";
  std::filesystem::remove_all(data);
  RunOptions opt;
  opt.dataDir = data;

  auto t0 = clk::now();
  auto lib = loadLibrary(content);
  RasterCache rasters(0);
  HitMasks hits(rasterHitMask);
  CairoCompositor renderer(*lib, rasters);
  auto run = std::make_unique<GameRun>(*lib, hits, std::make_unique<RecordingSound>(),
                                       std::make_unique<SystemBrowser>(false), opt);
  while (run->scene().root().currentLabel() != "menuz" && run->scene().ticks() < 400) run->scene().tick();
  auto t1 = clk::now();
  {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720);
    cairo_t* cr = cairo_create(s);
    renderer.draw(cr, buildDisplayList(run->scene()), 1280, 720);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  auto t2 = clk::now();
  std::cout << "start-up: library + boot " << ms(t1 - t0) << " ms (" << run->scene().ticks()
            << " ticks through the splash), first menu frame drawn after " << ms(t2 - t0) << " ms\n";

  // The menu's animated rain: every tick redraws the whole window.
  {
    for (int i = 0; i < 40; ++i) run->scene().tick();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720);
    cairo_t* cr = cairo_create(s);
    renderer.draw(cr, buildDisplayList(run->scene()), 1280, 720);
    auto a = clk::now();
    for (int i = 0; i < 64; ++i) {
      run->scene().tick();
      renderer.draw(cr, buildDisplayList(run->scene()), 1280, 720);
    }
    auto b = clk::now();
    std::cout << "menu: " << ms(b - a) / 64 << " ms per animated frame at 1280x720 (tick + full redraw)\n";
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }

  // A busy room: the courtyard with its bones test running, the HUD, the counter.
  run->scene().root().gotoAndStop("run");
  run->scene().root().gotoAndStop("f");
  const int kTicks = 20000;
  auto t3 = clk::now();
  for (int i = 0; i < kTicks; ++i) run->scene().tick();
  auto t4 = clk::now();
  std::cout << "ticks: " << kTicks / (ms(t4 - t3) / 1000.0) << " ticks/s headless in room f ("
            << ms(t4 - t3) * 1000.0 / kTicks << " us per tick, 32 needed per second)\n";

  // Full redraws at 1920x1080, rasters warm.
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
  cairo_t* cr = cairo_create(surf);
  auto tw = clk::now();
  renderer.draw(cr, buildDisplayList(run->scene()), 1920, 1080);  // rasterizes at this scale
  auto tw2 = clk::now();
  const int kFrames = 60;
  for (int i = 0; i < kFrames; ++i) renderer.draw(cr, buildDisplayList(run->scene()), 1920, 1080);
  auto t5 = clk::now();
  std::cout << "redraw: " << ms(t5 - tw2) / kFrames << " ms per full frame at 1920x1080 (first, rasterizing: "
            << ms(tw2 - tw) << " ms)\n";
  cairo_destroy(cr);
  cairo_surface_destroy(surf);

  // The hint button: reading the table at the first press, then choosing the step for the record as it stands.
  {
    auto a = clk::now();
    auto table = hints::forContent(lib->contentDir);
    auto b = clk::now();
    const int kChoices = 20000;
    size_t found = 0;
    SaveRecord& r = run->game().record();
    for (int i = 0; i < kChoices; ++i) found += hints::next(*table, r) != nullptr;
    auto c = clk::now();
    std::cout << "hints: table of " << (table ? table->entries.size() : 0) << " steps read in " << ms(b - a)
              << " ms; the step for a record chosen in " << ms(c - b) * 1000.0 / kChoices << " us (" << found
              << " found)\n";
  }

  // Store commits, with fsync.
  SaveRecord& rec = run->game().record();
  const int kCommits = 200;
  auto t6 = clk::now();
  for (int i = 0; i < kCommits; ++i) {
    rec.write("secs", static_cast<double>(i));
    run->store().commit();
  }
  auto t7 = clk::now();
  std::cout << "store: " << ms(t7 - t6) / kCommits << " ms per durable commit (" << rec.entries().size()
            << " keys)\n";

  // Every picture of the game rasterized ahead for a 1920x1080 window, on three workers, as the desktop does.
  {
    RasterCache ahead(3);
    CairoCompositor r2(*lib, ahead);
    auto t8 = clk::now();
    r2.prefetchAll(1.5);
    size_t images = 0;
    for (auto* s : lib->inFileOrder) images += s->kind == Symbol::Kind::Image;
    // wait until the queue is drained: every picture then answers at once
    for (auto* s : lib->inFileOrder)
      if (s->kind == Symbol::Kind::Image) {
        double actual;
        while (true) {
          ahead.get(*s, 1.5, &actual);
          if (RasterCache::bucket(actual) == RasterCache::bucket(1.5)) break;
        }
      }
    auto t9 = clk::now();
    std::cout << "rasterize ahead: " << images << " pictures for 1920x1080 in " << ms(t9 - t8) << " ms on 3 workers, "
              << ahead.bytes() / 1048576.0 << " MiB of rasters\n";
  }

  // What the desktop keeps: the room shown and the ones reachable from it, rasterized for 1920x1080.
  {
    RasterCache near(3);
    CairoCompositor r3(*lib, near);
    std::vector<int> frames;
    for (const char* l : {"f", "d", "e", "l", "c", "j", "menuz"}) frames.push_back(*lib->root->frameOfLabel(l));
    auto a = clk::now();
    r3.prefetchScreens(frames, 1.5);
    std::set<const Symbol*> all;
    for (int f : frames)
      for (auto& p : lib->root->children)
        if (p.onFrame(f)) all.insert(p.symbol);
    (void)all;
    // drain: wait until the workers are idle
    size_t last = 0;
    for (int i = 0; i < 400; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      size_t now = near.bytes();
      if (now == last && i > 20) break;
      last = now;
    }
    auto b = clk::now();
    std::cout << "rasterize around room f: " << ms(b - a) << " ms on 3 workers, " << near.bytes() / 1048576.0
              << " MiB of rasters (room, its neighbours, the views, the HUD, the menu)\n";
  }

  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::cout << "memory: peak " << ru.ru_maxrss / 1024.0 << " MiB resident, rasters " << rasters.bytes() / 1048576.0
            << " MiB\n";
  run.reset();
  std::filesystem::remove_all(data);
  return 0;
}
