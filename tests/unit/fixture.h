#pragma once
// A small world for tests: a symbol library written from JSON text into a temporary content directory, and a
// game run on it with recording sound and browser. Art files are tiny SVGs made on the fly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "game/game_run.h"
#include "platform/content.h"
#include "platform/hit_masks.h"
#include "platform/cairo/raster_cache.h"

namespace st::test {

inline std::filesystem::path tempDir(const std::string& tag) {
  static std::mt19937_64 rng{std::random_device{}()};
  auto p = std::filesystem::temp_directory_path() / ("st-" + tag + "-" + std::to_string(rng()));
  std::filesystem::create_directories(p);
  return p;
}

// Writes content: `symbols` is the JSON object of symbols (ids -> definitions). Images may name any svg file:
// a plain opaque square is written for each one that does not exist.
class World {
 public:
  explicit World(const nlohmann::json& symbols, std::uint64_t seed = 1) : dir_(tempDir("content")), data_(tempDir("data")) {
    nlohmann::json lib = {{"stage", {{"width", 1280}, {"height", 720}, {"fps", 32}}},
                          {"symbolFiles", {"symbols.json"}},
                          {"root", "GameRoot"}};
    write("library.json", lib.dump());
    write("symbols.json", nlohmann::json{{"symbols", symbols}}.dump());
    for (auto& [id, s] : symbols.items())
      if (s.value("kind", "") == "image") {
        std::string svg = s.value("svg", "");
        if (s.contains("svgText")) write(svg, s["svgText"].get<std::string>());
        else if (!std::filesystem::exists(dir_ / svg))
          write(svg, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='#888'/></svg>");
      }
    library_ = loadLibrary(dir_.string());
    options_.dataDir = data_;
    options_.seed = seed;
    start();
  }
  ~World() {
    run_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    std::filesystem::remove_all(data_, ec);
  }
  void start() {
    run_.reset();
    run_ = std::make_unique<GameRun>(*library_, hits_, std::make_unique<RecordingSound>(),
                                     std::make_unique<SystemBrowser>(false), options_);
  }
  void restart() { start(); }
  GameRun& run() { return *run_; }
  Scene& scene() { return run_->scene(); }
  Game& game() { return run_->game(); }
  Clip& root() { return run_->scene().root(); }
  SaveRecord& record() { return run_->game().record(); }
  RecordingSound& sound() { return static_cast<RecordingSound&>(run_->sound()); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) scene().tick();
  }
  // Press and release at the centre of an element, through hit testing.
  void tap(DisplayObject& obj) {
    Point p = obj.stageBounds().centre();
    scene().pointerDown(p);
    scene().pointerUp(p);
  }
  const std::filesystem::path& dataDir() const { return data_; }
  // A further file of the content (read by the game when it needs it, such as hints.json).
  void addContentFile(const std::string& rel, const std::string& text) { write(rel, text); }

 private:
  void write(const std::string& rel, const std::string& text) {
    auto p = dir_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  std::filesystem::path dir_, data_;
  std::unique_ptr<Library> library_;
  HitMasks hits_{rasterHitMask};
  RunOptions options_;
  std::unique_ptr<GameRun> run_;
};

// Common pieces for fixtures.
inline nlohmann::json image(double w, double h, const std::string& hit = "bounds") {
  return {{"kind", "image"}, {"svg", "sq.svg"}, {"w", w}, {"h", h}, {"hit", hit}};
}
inline nlohmann::json button(const std::string& look) { return {{"kind", "button"}, {"up", look}}; }
inline nlohmann::json text(double w = 200, double h = 30) { return {{"kind", "text"}, {"w", w}, {"h", h}}; }
inline nlohmann::json placed(const std::string& symbol, const std::string& name, double x, double y,
                             nlohmann::json frames = nullptr) {
  nlohmann::json p = {{"symbol", symbol}, {"name", name}, {"x", x}, {"y", y}};
  if (!frames.is_null()) p["frames"] = frames;
  return p;
}
// A clip of `frames` frames whose frame n shows its own picture, so the frame shows on screen.
inline nlohmann::json framedClip(int frames, const std::string& look = "look20") {
  nlohmann::json kids = nlohmann::json::array();
  for (int f = 1; f <= frames; ++f) kids.push_back({{"symbol", look}, {"frames", {f, f}}});
  return {{"kind", "clip"}, {"frames", frames}, {"children", kids}};
}

}  // namespace st::test
