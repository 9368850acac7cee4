// The pure parts the SDL compositor is made of: the runs of tiles a picture is drawn by, the bands a repaint
// goes in across ticks, and where a drawing lands on the output.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/banded_painting.h"
#include "platform/sdl/placed_drawing.h"
#include "platform/sdl/tile_runs.h"

namespace st {
namespace {

// Checks the compositor's geometry with hand-built inputs and exact expected rectangles, so no
// renderer is needed. Tile runs arrive through a callback and are gathered into a list, while
// placements are appended to a vector the caller owns. The band cursor keeps its place between
// calls, so its test follows it step by step with a position of its own. Tests share only the
// constants below, but within a test the order of calls matters where a vector or cursor carries
// over.
constexpr int T = FinishedRaster::kTile;
constexpr unsigned char E = FinishedRaster::Empty, O = FinishedRaster::Opaque, M = FinishedRaster::Mixed;

struct TileRun {
  PixelRect r;
  unsigned char kind;
  bool operator==(const TileRun& o) const { return r == o.r && kind == o.kind; }
};

// Keeps the runs in the order they are reported, so comparing two lists checks the order as well
// as the rectangles.
std::vector<TileRun> runsOf(const PictureTexture& pic, const PixelRect& within) {
  std::vector<TileRun> runs;
  forEachTileRun(pic, within, [&](const PixelRect& r, unsigned char kind) { runs.push_back({r, kind}); });
  return runs;
}

TEST(TileRuns, AlikeTilesInARowAreOneRunEmptyOnesNoneAndTheEdgesCutAtThePicture) {
  // Two rows of four tiles, the last column and row only partly inside the picture.
  PictureTexture pic;
  pic.w = 3 * T + 5;
  pic.h = T + 7;
  pic.tilesX = 4;
  pic.tilesY = 2;
  pic.tiles = {O, O, E, M,  //
               M, M, M, M};
  const int W = pic.w, H = pic.h;
  // A run is made of whole tiles and is not cut to the area asked for: two texels from 2T-1 touch
  // the second and third tiles, the third is empty, and the whole second tile comes back. The
  // area's far edge is exclusive, so one ending at T does not join the equally opaque neighbour.
  struct Case {
    const char* what;
    PixelRect within;
    std::vector<TileRun> runs;
  } cases[] = {
      {"whole picture", {0, 0, W, H},
       {{{0, 0, 2 * T, T}, O}, {{3 * T, 0, 5, T}, M}, {{0, T, W, 7}, M}}},
      {"first tile only", {0, 0, T, T}, {{{0, 0, T, T}, O}}},
      {"the second tile's last texel to the third", {2 * T - 1, 0, 2, T}, {{{T, 0, T, T}, O}}},
      {"only the empty tile", {2 * T, 0, T, T}, {}},
      {"second row from its third tile", {2 * T, T, 100, 100}, {{{2 * T, T, T + 5, 7}, M}}},
      {"reaching out above and left", {-40, -40, T + 40, T + 40}, {{{0, 0, T, T}, O}}},
      {"beyond the picture", {W + 100, 0, 10, 10}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(runsOf(pic, c.within), c.runs) << c.what;
}

TEST(BandCursor, BandsTileEveryRectangleInOrderAtMostSoManyRowsEach) {
  // The fixed seed gives the same 200 rounds on every run, so a failure can be repeated.
  std::mt19937 rng(24);
  for (int round = 0; round < 200; ++round) {
    std::vector<PixelRect> damage;
    int n = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i)
      damage.push_back({int(rng() % 50), int(rng() % 50), 1 + int(rng() % 300), 1 + int(rng() % 400)});
    int rows = 1 + static_cast<int>(rng() % 130);
    BandCursor cursor;
    size_t rect = 0;
    int nextY = damage[0].y;
    while (!cursor.done(damage)) {
      // Stops the test before damage[rect] is read past the end, should the cursor hand out a band
      // too many.
      ASSERT_LT(rect, damage.size());
      PixelRect band = cursor.take(damage, rows);
      const PixelRect& d = damage[rect];
      ASSERT_EQ(band.x, d.x);
      ASSERT_EQ(band.w, d.w);
      ASSERT_EQ(band.y, nextY) << "no row skipped or painted twice";
      // An empty band would make no progress and the loop might never end.
      ASSERT_GT(band.h, 0);
      ASSERT_LE(band.h, rows);
      nextY += band.h;
      ASSERT_LE(nextY, d.y + d.h);
      // The expected position moves to the next rectangle only when a band ends exactly on the
      // current one's last row, so no band may span two rectangles.
      if (nextY == d.y + d.h && ++rect < damage.size()) nextY = damage[rect].y;
    }
    EXPECT_EQ(rect, damage.size()) << "every rectangle painted to its last row";
  }
}

TEST(PlacedDrawing, ABoxCoversAPixelMoreEachSideAndATextureOnlyWhereItShows) {
  // 0.5 to 10.5 widens to whole pixels 0 to 11, then by one on each side: -1 to 12, which is 13.
  EXPECT_EQ(pixelBounds(Affine{}, {0.5, 0.5, 10, 10}), (PixelRect{-1, -1, 13, 13}));
  EXPECT_EQ(pixelBounds(Affine{2, 0, 0, 2, 10, 0}, {0, 0, 5, 5}), (PixelRect{9, -1, 12, 12}));

  auto* tex = reinterpret_cast<SDL_Texture*>(8);  // never drawn: only placed
  PixelRect visible{0, 0, 100, 50};
  std::vector<Placed> out;
  // The box with its extra pixel spans 94 to 106 by 44 to 56; the visible area ends at 100 and 50,
  // leaving 6 by 6.
  placeTexture(tex, 1, 10, 10, false, false, 0, nullptr, Affine{}, {95, 45, 10, 10}, {}, visible, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].drawn.bounds, (PixelRect{94, 44, 6, 6})) << "cut to what the output shows";
  // The vector is not cleared between calls, so a size still at 1 shows that neither call added
  // anything.
  placeTexture(tex, 1, 10, 10, false, false, 0, nullptr, Affine{}, {200, 0, 10, 10}, {}, visible, out);
  placeTexture(nullptr, 2, 10, 10, false, false, 0, nullptr, Affine{}, {0, 0, 10, 10}, {}, visible, out);
  EXPECT_EQ(out.size(), 1u) << "outside the output, or with no texture: nothing";
  placeTexture(tex, 1, 10, 10, false, false, 0, nullptr, Affine{}, {0, 0, 10, 10}, {255, 255, 255, 128}, visible, out);
  placeTexture(tex, 1, 10, 10, false, false, 0, nullptr, Affine{}, {0, 0, 10, 10}, {255, 255, 255, 255}, visible, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NE(out[1].drawn.identity, out[2].drawn.identity) << "a fade is a change to repaint";
}

TEST(PlacedDrawing, ATexturesBoxIsThePartOfTheSymbolItsRasterKeeps) {
  PictureTexture p;
  p.fullW = 100;
  p.fullH = 50;
  p.x = 10;
  p.y = 5;
  p.w = 50;
  p.h = 20;
  // The symbol is 200 by 100 units for a full raster of 100 by 50, so a texel covers 2 units: x is
  // -100 + 10 * 2 = -80, and the width 50 * 2 = 100.
  Rect symbol{-100, 0, 200, 100};
  auto expectBox = [&](const Rect& want, const char* what) {
    Rect got = textureBox(symbol, p);
    EXPECT_TRUE(got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h)
        << what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
  };
  expectBox({-80, 10, 100, 40}, "the margins cut off");
  // The lambda holds the picture by reference, so the next call sees this change; the margins set
  // above no longer count.
  p.uniform = true;
  expectBox(symbol, "one texel stands for the whole raster");
}

TEST(PlacedDrawing, AScreenEdgeIsFourBandsAlongWhatTheOutputShows) {
  PixelRect visible{20, 0, 200, 100};
  auto edge = [&](double width, double alpha) {
    std::vector<Placed> out;
    // The shape's own box is one unit square, yet the bands expected below follow the visible
    // area.
    placeShape(DrawItem::of({Shape::Kind::ScreenEdge, {0, 0, 1, 1}, 0x336699, width}, alpha), Affine{}, 2.0,
               visible, out);
    return out;
  };
  std::vector<Placed> out = edge(6.2, 1);  // 12.4 output pixels: 13 whole ones
  ASSERT_EQ(out.size(), 4u);
  // Left, right, top, bottom: the right band starts at 20 + 200 - 13 = 207 and the lower one at
  // 100 - 13 = 87. They overlap in the corners.
  const PixelRect want[4] = {{20, 0, 13, 100}, {207, 0, 13, 100}, {20, 0, 200, 13}, {20, 87, 200, 13}};
  for (int side = 0; side < 4; ++side) {
    EXPECT_EQ(out[side].side, side);
    EXPECT_EQ(out[side].drawn.bounds, want[side]) << "side " << side;
    for (int other = 0; other < side; ++other) EXPECT_NE(out[side].drawn.identity, out[other].drawn.identity);
  }
  // The shorter side sets the limit: half of the height 100, not of the width 200.
  EXPECT_EQ(edge(1000, 1)[0].drawn.bounds.w, 50) << "no deeper than half the output";
  EXPECT_TRUE(edge(6.2, 0.001).empty()) << "clear: nothing to draw";
}

}  // namespace
}  // namespace st
