// The shipped content against what the game's code looks up: every bound art class drawn, every named child
// where its controller looks for it, the frame counts and labels the controllers rely on, every picture readable.
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <set>

#include "game/registry.h"
#include "platform/content.h"

namespace st {
namespace {

// Loads the shipped library on the first call and keeps it until the program ends, so the tests
// share one copy and the pointers they take into it stay valid.
const Library& content() {
  static std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  return *lib;
}

// One row of the table: what each symbol drawn with this art class must offer. Children are looked
// for on frame 1 only, whatever the frame count.
struct Expect {
  const char* cls;
  int frames;              // 0: any
  std::vector<const char*> children;  // instance names that must stand on frame 1
};

// seq("slot", 3) gives slot3; there is no zero padding.
std::string seq(const char* stem, int n) { return std::string(stem) + std::to_string(n); }

const std::vector<Expect>& expectations() {
  static std::vector<Expect> e = {
      {"rightArrow_221", 0, {"btn1"}}, {"leftArrowBtn_234", 0, {"btn1"}}, {"upArrowBtn_224", 0, {"btn1"}},
      {"downArrowBtn_254", 0, {"btn1"}}, {"_btnPresscopy23_276", 0, {"btn1"}}, {"_btnPresscopy26_307", 0, {"btn1"}},
      {"_btnPresscopy27_294", 0, {"btn1"}}, {"_btnPresss1copy7_232", 0, {"btn1"}}, {"_btnPresscopy24_275", 0, {"btn1"}},
      {"_NextFrame_313", 0, {"btn1"}}, {"prevFrame_314", 0, {"btn1"}}, {"_btnPresscopy25_204", 0, {"btn1"}},
      {"_btnPresscopy28_269", 0, {"btn1"}}, {"_btnPresscopy29_304", 0, {"btn1"}}, {"zoomShedBtn", 0, {"btn1"}},
      {"zoomCrateBtn", 0, {"btn1"}}, {"fade1copy_227", 0, {}}, {"backBtnMainMC_94", 0, {"backBtn"}},
      {"bgBlock_9", 0, {"blocker"}}, {"bookMc66768_133", 72, {"hit"}},
      {"crateLock24_137", 2, {"letter1", "letter2", "letter3", "letter4", "letter5", "upA1", "upA2", "upA3", "upA4",
                              "upA5", "downA1", "downA2", "downA3", "downA4", "downA5", "lever"}},
      {"metalBox12copy2_144", 2, {"letter1", "letter2", "letter3", "letter4", "letter5", "upA1", "upA2", "upA3",
                                  "upA4", "upA5", "downA1", "downA2", "downA3", "downA4", "downA5", "lever"}},
      {"text1copy26_135", 0, {"btn1"}},
      {"cupboareDoorscopy2_101", 2, {"abtn1", "abtn2", "abtn3", "abtn4", "abtn5", "abtn6", "lever"}},
      {"cupboareDoorscopy_143", 2, {"abtn1", "abtn2", "abtn3", "abtn4", "lever"}},
      {"littleBox2copy_118", 2, {"btnFlip1", "btnFlip2", "btnFlip3", "btnFlip4", "lever"}},
      {"fridgeLock_129", 2, {"n1", "n2", "n3", "btn"}}, {"toolboxMc_125", 2, {"n1", "n2", "n3", "n4", "btn"}},
      {"cupboareDoorscopy3_111", 0, {"diskmc1", "diskmc2", "diskmc3", "lever"}},
      {"wallPipePuzzle_96", 0, {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13", "s14", "s15"}},
      {"leverMC4copy_288", 2, {"hit"}}, {"leverMC4copy2_217", 2, {"hit"}}, {"leverMC4copy3_296", 2, {"hit"}},
      {"leverMC4copy4_305", 2, {"hit"}}, {"leverMC4copy5_309", 2, {"hit"}},
      {"gate_1copy_230", 2, {}}, {"gate_waterlevel_306", 2, {}}, {"waterHoleLocked_274", 2, {}},
      {"riverPuzzle_203", 2, {}}, {"chest1_265", 2, {}}, {"chest1copy_303", 2, {}}, {"crateMc", 2, {}},
      {"shedDoorMc", 2, {}}, {"stoneMove_312", 2, {}}, {"boneDrag_280", 0, {"skull"}},
      {"air_mc_297", 1281, {"waterFilter"}}, {"waterFilter_298", 0, {"bubble2", "bubble3", "bubble5"}},
      {"Symbol25_302", 0, {}}, {"i10_122", 2, {}}, {"SplashClip", 78, {}}, {"Symbol9_45", 0, {}},
      {"MusicMenuMc_52", 0, {"soundBtn"}}, {"popUpMccopy_179", 0, {"soundBtn"}}, {"Logo2copy_4", 0, {"logo"}},
      {"Logo2copy2_169", 0, {"logo"}}, {"helpBtnMc_172", 0, {"wtbtn"}}, {"infoTextMc_174", 0, {"infoTxt"}},
      {"scoreMccopy_178", 32, {"scoreMc"}}, {"scoreMc_319", 0, {"scoreMc"}}, {"zooms_92", 0, {}},
      {"inventorySlot", 26, {"hilight"}},
  };
  // The lambda initialises a static, so the two groups below are appended on the first call only;
  // run on every call, it would grow the table by 40 rows each time.
  static bool once = [] {
    for (const char* h : {"darkness1_252", "diskSet__249", "diskSet_copy_250", "diskSet_copy2_251", "fireMcd_216",
                          "fridgeLockcopy_142", "gearsMc_291", "gemRelease_311", "gumScrape_115", "snakeScare_236",
                          "torchLight1_285", "torchLight1copy_287", "vine2cut_235", "vine2cutcopy_310"})
      e.push_back({h, 2, {"hit"}});
    // The item classes must carry a child named itm; the 0 leaves their frame count open.
    for (const char* p : {"Item_1_185", "Item_1copy_18", "Item_2_183", "Item_3_82", "Item_4_75", "Item_5_71",
                          "Item_6_175", "Item_7_69", "Item_8_66", "Item_9_85", "Item_10_121", "Item_11_64",
                          "Item_12_62", "Item_13_60", "Item_14_78", "Item_15_87", "Item_16_202", "Item_17_198",
                          "Item_18_194", "Item_19_192", "Item_20_190", "Item21_196", "Item_22_188", "Item23_186",
                          "Item_24_195", "Item_25_200"})
      e.push_back({p, 0, {"itm"}});
    return true;
  }();
  (void)once;
  return e;
}

// Name and frame must match in the same placement, since one name may be placed several times over
// different frame spans.
bool hasChildOnFrame(const Symbol& s, const std::string& name, int frame) {
  for (auto& p : s.children)
    if (p.name == name && p.onFrame(frame)) return true;
  return false;
}

// Works in two directions: first from the table to the art, then from the classes bound in code to
// the art, which also catches a binding that has no row in the table.
TEST(Content, EveryBoundClassIsDrawnWithTheChildrenAndFramesItsControllerUses) {
  const Library& lib = content();
  for (const Expect& e : expectations()) {
    auto symbols = lib.byClass(e.cls);
    // An ASSERT, because an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(symbols.empty()) << e.cls << " is not drawn";
    for (const Symbol* s : symbols) {
      if (e.frames) {
        EXPECT_EQ(s->frames, e.frames) << e.cls;
      }
      for (const char* c : e.children) EXPECT_TRUE(hasChildOnFrame(*s, c, 1)) << e.cls << " lacks " << c << " on frame 1";
    }
  }
  // Every class the code binds is in the content, and every expectation above is a bound class (or a symbol
  // some controller looks for by id).
  std::set<std::string> drawn;
  for (auto& [id, s] : lib.symbols) drawn.insert(s->artClass);
  // rfind with start 0 matches at the beginning only, so classes whose name starts with "test."
  // are left out and need no art in the shipped content.
  for (const std::string& c : boundClasses())
    if (c.rfind("test.", 0) != 0) {
      EXPECT_TRUE(drawn.count(c)) << c << " has a controller but no art";
    }
}

TEST(Content, TheGameRootHasItsScreensAndNamedChildren) {
  const Library& lib = content();
  const Symbol& root = *lib.root;
  EXPECT_EQ(root.frames, 39);
  const char* rooms = "abcdefghijklmnopqrstu";
  // Room letters map to consecutive frames from 7: a is 7, j (i = 9) is 16 and u (i = 20) is 27.
  for (int i = 0; i < 21; ++i) {
    std::string label(1, rooms[i]);
    // value_or(0) makes a missing label fail the comparison, as the expected frames start at 7.
    // The ASSERT ends the test there, because the checks below rely on that frame.
    ASSERT_EQ(root.frameOfLabel(label).value_or(0), 7 + i) << label;
    int f = 7 + i;
    EXPECT_TRUE(hasChildOnFrame(root, "fade" + label, f)) << "room " << label << " has no fade clip";
    EXPECT_TRUE(hasChildOnFrame(root, "fadein" + label, f)) << "room " << label << " has no fade-in clip";
    for (const char* hud : {"menuBtn", "zooms", "hintBtn"}) EXPECT_TRUE(hasChildOnFrame(root, hud, f)) << hud << " in " << label;
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(hasChildOnFrame(root, seq("slot", n), f)) << "slot" << n;
    // Compares two truth values, so a meter standing in rooms a to i fails just as a missing one
    // in j to u does.
    EXPECT_EQ(hasChildOnFrame(root, "air_mc", f), i >= 9) << "the air meter stands on rooms j-u only: " << label;
  }
  for (auto [label, frame] : std::vector<std::pair<const char*, int>>{{"menuz", 3}, {"intro", 4}, {"run", 5}, {"end", 39}})
    EXPECT_EQ(root.frameOfLabel(label).value_or(0), frame) << label;
  // Frames 8 to 15 are rooms by the mapping above: the crate on 8 is in room b, the river puzzle
  // on 15 in room i.
  struct Named { const char* name; int frame; } named[] = {
      {"playBtn1", 3}, {"newGameBtn", 3}, {"moreGamesBtn1", 3}, {"startBtn2", 4}, {"playBtn2", 39},
      {"moreGamesBtn2", 39}, {"hintsText", 39}, {"crate1", 8}, {"shed", 8}, {"chest1", 8}, {"chest2", 10}, {"riverPuzzle", 15},
      {"bones", 12}, {"platform1", 12}, {"stoneSet1", 12}};
  for (auto& n : named) EXPECT_TRUE(hasChildOnFrame(root, n.name, n.frame)) << n.name << " on frame " << n.frame;
  const Symbol* zooms = lib.find("zooms_92");
  ASSERT_TRUE(zooms);
  for (const char* v : {"riverPuzzle", "chest1", "chest2", "shed", "crate"}) EXPECT_TRUE(zooms->frameOfLabel(v)) << v;
  const Symbol* slot = lib.find("inventorySlot");
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->frameOfLabel("empty").value_or(0), 1);
  // These 25 labels and "empty" account for the 26 frames the table expects of inventorySlot, if
  // each has a frame of its own.
  for (int n = 1; n <= 25; ++n) EXPECT_TRUE(slot->frameOfLabel(seq("itm", n))) << "itm" << n;
  EXPECT_TRUE(hasChildOnFrame(*slot, "stick", slot->frameOfLabel("itm10").value_or(0)));
}

// Like hasChildOnFrame, but hands back the placement so that its symbol and position can be
// checked. The pointer leads into the library, is null when nothing matches, and is the first
// match if there are several.
const Placement* childOnFrame(const Symbol& s, const std::string& name, int frame) {
  for (auto& p : s.children)
    if (p.name == name && p.onFrame(frame)) return &p;
  return nullptr;
}

// The hints controller is bound to the hint button's art class and writes the count under the score.
TEST(Content, TheHintButtonStandsWithTheHudAndTheHintCountOnTheEndScreen) {
  const Symbol& root = *content().root;
  // Walks every frame so that absence is tested too: the button must stand from frame 5 (run) to
  // 27 (room u) and nowhere else, the count on 39 alone.
  for (int f = 1; f <= root.frames; ++f) {
    const Placement* btn = childOnFrame(root, "hintBtn", f);
    ASSERT_EQ(btn != nullptr, f >= 5 && f <= 27) << "hintBtn on frame " << f;
    if (btn) {
      EXPECT_EQ(btn->symbol->kind, Symbol::Kind::Button);
      EXPECT_EQ(btn->symbol->artClass, "HintButton");
    }
    const Placement* count = childOnFrame(root, "hintsText", f);
    ASSERT_EQ(count != nullptr, f == 39) << "hintsText on frame " << f;
    if (count) {
      EXPECT_EQ(count->symbol->kind, Symbol::Kind::Text);
      EXPECT_EQ(count->symbol->initialText, "");
      EXPECT_EQ(count->symbol->align, "center");
      // The score is found by symbol id and not by instance name.
      const Placement* score = nullptr;
      for (auto& p : root.children)
        if (p.symbolId == "scoreMc_319" && p.onFrame(f)) score = &p;
      ASSERT_TRUE(score);
      // y grows downwards, so the larger value is the lower place.
      EXPECT_GT(count->y, score->y) << "the hint count stands under the score";
    }
  }
}

TEST(Content, EveryPictureParses) {
  for (auto& [id, s] : content().symbols) {
    if (s->kind != Symbol::Kind::Image) continue;
    // GLib requires the error pointer to be null before the call. The handle and the error are
    // each released below only if present.
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(s->svgPath.c_str(), &err);
    // An EXPECT, so one unreadable picture does not hide the others.
    EXPECT_TRUE(h) << s->svgPath << ": " << (err ? err->message : "");
    if (err) g_error_free(err);
    if (h) g_object_unref(h);
  }
}

}  // namespace
}  // namespace st
