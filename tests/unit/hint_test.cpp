// The hint button and its table: which step a record calls for, how a press climbs from a nudge to the exact
// action, what the record keeps of it, the end screen's count, and the shipped table against the content.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>

#include "fixture.h"
#include "platform/cairo/text_layout.h"
#include "hud/hint_button.h"
#include "hud/hint_table.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;

// Two ways out sharing step "a": h by "b" and its exit "H" (open when b=1); s by "c" and its exit "S" (open
// when gate=2 and c set). "b" also counts as done once "late" is set; "c" is shown only while "key" is set.
json smallTable() {
  // An entry's three texts are its id plus 1, 2 and 3, so a shown text such as "b 2" tells both
  // the step and the level reached. Passing null for `done` makes the entry a way out, and `needs`
  // is left out of the JSON altogether when not given.
  auto step = [](const char* id, const char* where, json done, json needs = nullptr) {
    json s = {{"id", id}, {"where", where}, {"texts", {std::string(id) + " 1", std::string(id) + " 2", std::string(id) + " 3"}}};
    if (done.is_null()) s["exit"] = true;
    else s["done"] = done;
    if (!needs.is_null()) s["needs"] = needs;
    return s;
  };
  // Route h stands before s, and the cases on ties rely on that order.
  return {{"routes", {{{"name", "h"}, {"steps", {"a", "b", "H"}}}, {{"name", "s"}, {"steps", {"a", "c", "S"}}}}},
          {"steps",
           {step("a", "f", json{{"a=1"}}), step("b", "g", json{{"b=1"}, {"late"}}), step("c", "s", json{{"c"}}, json{"key"}),
            step("H", "h", nullptr, json{"b=1"}), step("S", "s", nullptr, json{"gate=2", "c"})}}};
}

// Keeps each JSON value's type: text stays text and every number is written as a double, so {"a",
// "1"} and {"a", 1} give different records. A value that is neither text, boolean nor number makes
// the last get throw.
SaveRecord recordOf(const json& entries) {
  SaveRecord r;
  for (auto& [k, v] : entries.items()) {
    if (v.is_string()) r.write(k, v.get<std::string>());
    else if (v.is_boolean()) r.write(k, v.get<bool>());
    else r.write(k, v.get<double>());
  }
  return r;
}

TEST(Hints, TheRecordCallsForTheFirstStepLeftOnTheNearerWayOut) {
  hints::Table t = hints::parse(smallTable().dump());
  struct Case {
    json record;
    const char* shown;
    const char* why;
  };
  const Case cases[] = {
      {json::object(), "a", "a new game: the first step"},
      {{{"a", 2}}, "a", "a=2 is not a=1: the value must match"},
      {{{"a", 1}}, "b", "both ways equally near: the earlier route"},
      {{{"a", 1}, {"po", "s"}}, "b", "c waits for its needs: s offers nothing"},
      {{{"a", 1}, {"key", true}, {"po", "s"}}, "c", "a tie, and c lies in the room the player stands in"},
      {{{"a", 1}, {"key", true}, {"po", "f"}}, "b", "a tie elsewhere: the earlier route"},
      {{{"a", 1}, {"late", "x"}, {"key", true}}, "c", "b done another way, yet h's exit stays shut: s's step"},
      {{{"a", 1}, {"b", 1}}, "H", "h's exit is open: one step left"},
      {{{"a", 1}, {"b", 1}, {"c", 1}, {"gate", 2}, {"po", "s"}}, "S", "both exits open: the one in this room"},
      {{{"a", 1}, {"b", 1}, {"c", 1}, {"gate", 2}, {"po", "b"}}, "H", "both exits open elsewhere: the earlier"},
      {{{"a", 1}, {"c", 1}, {"po", "s"}}, "b", "s is shut with nothing left to hint at: h's step"},
      {{{"a", "1"}}, "a", "the text \"1\" is not the number 1"},
  };
  // b counts as done through "late", but H needs b=1 and c needs "key", so neither route has a
  // step to offer.
  SaveRecord stuck = recordOf({{"a", 1}, {"late", "x"}});
  EXPECT_EQ(hints::next(t, stuck), nullptr) << "nothing can be done on either way: no hint rather than a false one";
  for (const Case& c : cases) {
    SaveRecord r = recordOf(c.record);
    const hints::Entry* e = hints::next(t, r);
    // Stops the test at the first case without a hint, since the next line dereferences the entry.
    ASSERT_TRUE(e) << c.why;
    EXPECT_EQ(e->id, c.shown) << c.why;
  }
}

TEST(Hints, AMalformedTableIsRefusedWithItsFault) {
  json good = smallTable();
  struct Case {
    std::function<void(json&)> spoil;
    const char* fault;
  };
  // The indexes follow the order in smallTable: steps 0, 1 and 3 are a, b and H, and routes 0 and
  // 1 are h and s. Reordering that table changes what each case spoils.
  const Case cases[] = {
      {[](json& j) { j["steps"][0]["texts"].erase(2); }, "three texts"},
      {[](json& j) { j["steps"][0]["texts"][1] = ""; }, "empty text"},
      {[](json& j) { j["steps"][0].erase("done"); }, "never done"},
      {[](json& j) { j["steps"][3]["done"] = json{{"x"}}; }, "a way out is never done"},
      {[](json& j) { j["steps"][1]["id"] = "a"; }, "two steps a"},
      {[](json& j) { j["routes"][0]["steps"][1] = "zz"; }, "unknown step"},
      {[](json& j) { j["routes"][1]["steps"] = {"a", "c"}; }, "does not end at a way out"},
      {[](json& j) { j["steps"][0]["done"] = json{{"=1"}}; }, "names no key"},
      {[](json& j) { j["steps"][0]["done"] = json{{"a=[1]"}}; }, "does not compare"},
      {[](json& j) { j.erase("routes"); }, "no routes"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that a table carries just the one fault being looked for.
    json j = good;
    c.spoil(j);
    try {
      hints::parse(j.dump());
      ADD_FAILURE() << "accepted: " << c.fault;
    } catch (const std::runtime_error& e) {
      // Any runtime_error would pass the catch; matching part of the message shows that the table
      // was refused for the intended fault and not for another.
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
  // The JSON library's own exceptions do not derive from std::runtime_error, so a syntax error has
  // to reach the caller as one.
  EXPECT_THROW(hints::parse("{not json"), std::runtime_error);
}

TEST(Hints, CountUnderTheScore) {
  const std::pair<double, const char*> cases[] = {{0, ""}, {1, "1 hint"}, {2, "2 hints"}, {35, "35 hints"}, {-3, ""}};
  for (auto& [n, text] : cases) EXPECT_EQ(hints::countText(n), text) << n;
}

// The root: frame 1 the menu, 2 room "f", 3 room "g", 4 the end. The hint button stands on all four, so that the
// test can press it where the game's own art does not place it.
json hintWorld() {
  // Every frame is a stop, so the root stays on the screen a test chose. The button spans frames 1
  // to 4, while the count field exists on frame 4 alone.
  return {{"GameRoot",
           {{"kind", "clip"}, {"class", "fixtureRoot"}, {"frames", 4}, {"stops", {1, 2, 3, 4}},
            {"labels", {{"menuz", 1}, {"f", 2}, {"g", 3}, {"end", 4}}},
            {"children",
             {test::placed("hintButton", "hintBtn", 1100, 600, json{1, 4}), test::placed("hintCount", "hintsText", 400, 300, json{4, 4})}}}},
          {"hintLook", test::image(84, 84)},
          {"hintButton", {{"kind", "button"}, {"class", "HintButton"}, {"up", "hintLook"}}},
          {"hintCount", test::text()}};
}

class HintButtonPresses : public ::testing::Test {
 protected:
  // World's constructor has already started the game when the table is written, so these tests
  // depend on it being read no earlier than this.
  HintButtonPresses() : w(hintWorld()) {
    w.addContentFile("hints.json", smallTable().dump());
    w.root().gotoAndStop("f");
  }
  // Blanks the info line first, so an empty result means that the press wrote nothing, not that an
  // old hint was still there. The button is looked up on every press because a restart builds a
  // new root.
  std::string press() {
    w.game().setInfo("");
    w.tap(*w.root().child("hintBtn"));
    return w.game().fields.info;
  }
  World w;
};

TEST_F(HintButtonPresses, EachPressOnAStepIsPlainerUntilTheExactActionAndOnlyNewTextsCount) {
  struct Step {
    const char* text;
    double used;
  };
  // The fourth press repeats the third text and leaves the count at 3, as it shows nothing new.
  const Step presses[] = {{"a 1", 1}, {"a 2", 2}, {"a 3", 3}, {"a 3", 3}};
  for (const Step& p : presses) {
    EXPECT_EQ(press(), p.text);
    EXPECT_TRUE(w.record().is("hintStep", "a"));
    EXPECT_TRUE(w.record().is("hintsUsed", p.used)) << p.text;
  }
  EXPECT_TRUE(w.record().is("hintLevel", 3.0));
  w.record().write("a", 1.0);
  EXPECT_EQ(press(), "b 1") << "the step is done: the next one, from its nudge";
  EXPECT_TRUE(w.record().is("hintLevel", 1.0));
  // Three texts of step a and one of step b: the count runs on across steps while the level starts
  // again at 1.
  EXPECT_TRUE(w.record().is("hintsUsed", 4.0));
}

TEST_F(HintButtonPresses, TheLevelOutlivesARestartAndGoesWithTheRecord) {
  press();
  press();
  // The new run shares only the data directory and options with the old one, so the level of 2 has
  // to come back from what was saved for the third text to follow.
  w.restart();
  w.root().gotoAndStop("g");
  EXPECT_EQ(press(), "a 3") << "kept by the record across a restart";
  w.record().clear();  // New Game
  w.root().gotoAndStop("f");
  EXPECT_EQ(press(), "a 1");
  EXPECT_TRUE(w.record().is("hintsUsed", 1.0));
}

TEST_F(HintButtonPresses, OffTheRoomScreensItDoesNothing) {
  // Gives the level and count a value of 1, so that a press wrongly counted on the other screens
  // would show.
  EXPECT_EQ(press(), "a 1");
  for (const char* screen : {"menuz", "end"}) {
    w.root().gotoAndStop(screen);
    EXPECT_EQ(press(), "") << screen;
    EXPECT_TRUE(w.record().is("hintLevel", 1.0)) << screen;
    EXPECT_TRUE(w.record().is("hintsUsed", 1.0)) << screen;
  }
}

TEST_F(HintButtonPresses, TheEndScreenShowsTheCountOfTheGameJustFinished) {
  press();
  press();
  w.root().gotoAndStop("end");
  hints::showCount(w.game());
  EXPECT_EQ(w.root().child("hintsText")->text(), "2 hints");
  w.record().clear();
  // The field still reads "2 hints" here, so a count of none must overwrite it with empty text.
  hints::showCount(w.game());
  EXPECT_EQ(w.root().child("hintsText")->text(), "") << "none used: nothing under the score";
}

// The shipped table: it reads, every step it names exists in the walkthrough's rooms and views, and every text
// fits on the info line as the content draws it, on one line.
TEST(Hints, TheShippedTableReadsAndEveryTextFitsTheInfoLine) {
  static std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  auto table = hints::forContent(lib->contentDir);
  ASSERT_TRUE(table) << "content/hints.json is missing or malformed";
  auto info = lib->byClass("infoTextMc_174");
  ASSERT_FALSE(info.empty());
  const Symbol* field = nullptr;
  for (auto& p : info.front()->children)
    if (p.name == "infoTxt") field = p.symbol;
  ASSERT_TRUE(field);
  // Fonts come before any measuring; with a substitute font the widths would not be those of the
  // game.
  registerFonts(lib->fonts);
  // Nothing is drawn: the one-pixel surface only provides the cairo context that the layout needs.
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surf);
  PangoLayout* layout = textLayout(cr, *field, "");
  for (const hints::Entry& e : table->entries) {
    // A place is either a single room letter from a to u or a name starting with "view:".
    EXPECT_TRUE(e.where.size() == 1 ? e.where >= "a" && e.where <= "u" : e.where.rfind("view:", 0) == 0) << e.id;
    for (const std::string& t : e.texts) {
      pango_layout_set_text(layout, t.c_str(), -1);
      int tw = 0, th = 0;
      pango_layout_get_pixel_size(layout, &tw, &th);
      // Checks in this loop do not end the test, so all overlong texts are reported in one run and
      // the releases below are still reached.
      EXPECT_LE(tw, field->rect.w) << "hint " << e.id << " overflows the info line: " << t;
    }
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surf);
}

}  // namespace
}  // namespace st
