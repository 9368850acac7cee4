// The hint button and its table: which step a record calls for, how a press climbs from a nudge to the exact
// action, what the record keeps of it, the end screen's count, and the shipped table against the content.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <regex>
#include <string>

#include "fixture.h"
#include "platform/cairo/text_layout.h"
#include "hud/hint_button.h"
#include "hud/hint_choice.h"
#include "hud/hint_table.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;

// Two ways out sharing step "a": h by "b" and its exit "H" (open when b=1 too); s by "c" and its exit "S" (open
// when gate=2 too). "b" also counts as done once "late" is set; "c" can be done only while "key" is set.
json smallTable() {
  // A null done turns the step into a way out. The texts are the id and a number, so a shown text
  // such as "a 2" tells both the step and the level reached.
  auto step = [](const char* id, const char* where, json done, json after = json::array(), json needs = nullptr) {
    json s = {{"id", id}, {"where", where}, {"texts", {std::string(id) + " 1", std::string(id) + " 2", std::string(id) + " 3"}}};
    if (done.is_null()) s["exit"] = true;
    else s["done"] = done;
    // after and needs are left out when not given, so the small table also shows that parse takes
    // steps without them.
    if (!after.empty()) s["after"] = after;
    if (!needs.is_null()) s["needs"] = needs;
    return s;
  };
  // h is listed before s, and that order settles ties. With only a=1 set, h still lacks b and H, s
  // still lacks c and S: two steps each, so h wins unless the room or an earlier choice speaks for
  // s.
  return {{"routes", {{{"name", "h"}, {"exit", "H"}}, {{"name", "s"}, {"exit", "S"}}}},
          {"steps",
           {step("a", "f", json{{"a=1"}}), step("b", "g", json{{"b=1"}, {"late"}}, json{"a"}),
            step("c", "s", json{{"c"}}, json{"a"}, json{"key"}), step("H", "h", nullptr, json{"b"}, json{"b=1"}),
            step("S", "s", nullptr, json{"c"}, json{"gate=2"})}}};
}

SaveRecord recordOf(const json& entries) {
  SaveRecord r;
  for (auto& [k, v] : entries.items()) {
    // The JSON type is kept, because choose tells the text "1" from the number 1. Numbers go in as
    // double, so a 1 written here matches a=1; a null or an array would make get<double> throw.
    if (v.is_string()) r.write(k, v.get<std::string>());
    else if (v.is_boolean()) r.write(k, v.get<bool>());
    else r.write(k, v.get<double>());
  }
  return r;
}

std::string chosen(const hints::Table& t, const SaveRecord& r, const std::string& stick = "", const std::string& last = "") {
  // Facts gets the record alone, so nothing of the run can be read here. stick is the route hinted
  // at before and last the step hinted at before; empty means none.
  auto c = hints::choose(t, hints::Facts{r}, stick, last);
  return c ? t.entries[c->entry].id : "(none)";
}

TEST(Hints, TheStateCallsForAStepThatCanBeDoneOnTheNearerWayOut) {
  hints::Table t = hints::parse(smallTable().dump());
  struct Case {
    json record;
    const char* stick;
    const char* shown;
    const char* why;
  };
  // Being done and being open are separate. In the "late" case b counts as done by its second
  // alternative, but H needs b=1 itself, so h offers nothing although only H is left on it, and s
  // gives c.
  const Case cases[] = {
      {json::object(), "", "a", "a new game: the first step"},
      {{{"a", 2}}, "", "a", "a=2 is not a=1: the value must match"},
      {{{"a", "1"}}, "", "a", "the text \"1\" is not the number 1"},
      {{{"a", 1}}, "", "b", "both ways equally near: the earlier route"},
      {{{"a", 1}, {"key", true}, {"po", "s"}}, "", "c", "a tie, and c lies in the room the player stands in"},
      {{{"a", 1}, {"key", true}, {"po", "f"}}, "", "b", "a tie elsewhere: the earlier route"},
      {{{"a", 1}, {"key", true}}, "s", "c", "a tie, but the hints keep to the way out chosen before"},
      {{{"a", 1}}, "s", "b", "the way out chosen before offers nothing now: the other one"},
      {{{"a", 1}, {"late", "x"}, {"key", true}}, "", "c", "b done another way, yet h's exit stays shut: s's step"},
      {{{"a", 1}, {"b", 1}}, "", "H", "h's exit is open: one step left"},
      {{{"a", 1}, {"b", 1}, {"c", 1}, {"gate", 2}, {"po", "s"}}, "", "S", "both exits open: the one in this room"},
      {{{"a", 1}, {"b", 1}, {"c", 1}, {"gate", 2}, {"po", "b"}}, "", "H", "both exits open elsewhere: the earlier"},
      {{{"a", 1}, {"b", 1}, {"c", 1}, {"gate", 2}, {"po", "s"}}, "h", "H", "the one hinted at before, not the one here"},
      {{{"a", 1}, {"b", 1}, {"c", 1}, {"gate", 2}}, "s", "S", "both exits open: the one hinted at before"},
      {{{"a", 1}, {"c", 1}, {"gate", 2}, {"key", true}}, "h", "b", "s is nearer (1 step) but h was chosen: h's b"},
      {{{"a", 1}, {"c", 1}, {"po", "s"}}, "", "b", "s is shut with nothing left to hint at: h's step"},
  };
  // b is done through "late", H stays shut without b=1, c waits for "key" and S waits for c, so
  // neither route has a step to offer.
  EXPECT_EQ(chosen(t, recordOf({{"a", 1}, {"late", "x"}})), "(none)")
      << "nothing can be done on either way: no hint rather than a false one";
  for (const Case& c : cases) EXPECT_EQ(chosen(t, recordOf(c.record), c.stick), c.shown) << c.why;
}

TEST(Hints, AStepIsNeededOnlyWhileWhatComesAfterItIsNotDone) {
  // x -> y -> z -> E, with a pickup p (takes itm1) and a step u spending a held item, both before E.
  auto step = [](const char* id, json done, json after, const char* takes = nullptr) {
    json s = {{"id", id}, {"where", "f"}, {"texts", {"1", "2", "3"}}};
    if (done.is_null()) s["exit"] = true;
    else s["done"] = done;
    if (!after.empty()) s["after"] = after;
    // takes names the item a pickup puts in a slot. Only p has it, so only p can be blocked by
    // full slots.
    if (takes) s["takes"] = takes;
    return s;
  };
  // With a single route no tie between ways out can arise, and the result depends only on what is
  // done, what can be done, the listed order and the last step. x, p and u wait for nothing, so
  // the list order puts x first.
  json j = {{"routes", {{{"name", "h"}, {"exit", "E"}}}},
            {"steps",
             {step("x", json{{"x"}}, json::array()), step("y", json{{"y"}}, json{"x"}), step("z", json{{"z"}}, json{"y"}),
              step("p", json{{"itm1"}}, json::array(), "itm1"), step("u", json{{"u"}}, json::array()),
              step("E", nullptr, json{"z", "p", "u"})}}};
  hints::Table t = hints::parse(j.dump());
  json full = json::object();
  // The ten slots get itm21 to itm210. None of these is a key of the record, so p, done once the
  // key "itm1" is set, still counts as not done.
  for (int n = 1; n <= 10; ++n) full["slot" + std::to_string(n)] = "itm2" + std::to_string(n);
  json oneFree = full;
  // A slot holding the text "empty" is free. Slots missing from the record are free too, as the
  // case with x, y and z done and no slots shows.
  oneFree["slot4"] = "empty";
  struct Case {
    json record;
    const char* shown;
    const char* why;
  };
  // Need runs backwards from E. E waits for z and z for y; once y is done nothing unfinished asks
  // for x, so {y} gives z although x is listed earlier and was never done.
  const Case cases[] = {
      {json::object(), "x", "the earliest step that can be done"},
      {{{"y", true}}, "z", "y done without x (a code known by heart): x is needed no more"},
      {{{"x", true}}, "y", "the last step hinted at is kept while it can be done (see below)"},
      {{{"x", true}, {"y", true}, {"z", true}}, "p", "a pickup, with places free"},
      {full, "x", "all places full: no pickup"},
      {oneFree, "x", "one place free: the pickup can be made, but x comes first"},
  };
  for (const Case& c : cases) EXPECT_EQ(chosen(t, recordOf(c.record)), c.shown) << c.why;
  json fullLate = full;
  // With x, y and z done, p and u are left before E. p finds no free slot, so the later u is
  // chosen.
  fullLate["x"] = fullLate["y"] = fullLate["z"] = true;
  EXPECT_EQ(chosen(t, recordOf(fullLate)), "u") << "full: the step that spends a held item, not the pickup";
  fullLate["u"] = true;
  EXPECT_EQ(chosen(t, recordOf(fullLate)), "(none)") << "only the pickup is left and there is no place for it";
  // With no last step this record gives p. Naming u as the last one turns the choice, so a player
  // who presses again gets a plainer text for the same step.
  EXPECT_EQ(chosen(t, recordOf({{"x", true}, {"y", true}, {"z", true}}), "", "u"), "u")
      << "the step hinted at before stays while it can be done, though p comes first";
  // z waits for y, which is not done, so the last step is ignored and the usual order gives y.
  EXPECT_EQ(chosen(t, recordOf({{"x", true}}), "", "z"), "y") << "a step hinted before that cannot be done yet is dropped";

  auto choice = hints::choose(hints::parse(smallTable().dump()), hints::Facts{recordOf({{"a", 1}})}, "", "");
  // ASSERT ends the test here if nothing was chosen, because the next line reads through choice.
  ASSERT_TRUE(choice);
  EXPECT_TRUE(choice->ownRoute) << "b is h's alone: the hint has chosen a way out";
  choice = hints::choose(hints::parse(smallTable().dump()), hints::Facts{recordOf({})}, "", "");
  ASSERT_TRUE(choice);
  EXPECT_FALSE(choice->ownRoute) << "a is needed by both ways out";
}

TEST(Hints, CountsInATextAreThePressesFromTheSettingsHeldNow) {
  SaveRecord r = recordOf({{"disk", 337.5}, {"btn", 4}, {"word", "x"}});
  GameFields fields;
  fields.ps[3] = 4;
  fields.toolBoxG = 1;
  // Keys that begin with "run:" are read from the fields, the others from the record.
  hints::Facts f{r, &fields};
  struct Case {
    const char* text;
    const char* shown;
  };
  // A count is {key/turn per press/number of positions/wanted value/default}. The result is the
  // wanted value less the current one, divided by the turn and taken round the positions. For
  // unset: (0 - 67.5) / 22.5 = -3, and -3 round 16 positions is 13.
  const Case cases[] = {
      {"{disk/22.5/16/0/67.5}", "1"},           // one press from 337.5 comes round to 0
      {"{unset/22.5/16/0/67.5}", "13"},         // unset: from the default
      {"{btn/1/4/3/1} and {btn/1/4/4/1}", "3 and 0"},  // 4 -> 1 -> 2 -> 3; already there
      {"{word/1/4/3/1}", "2"},                  // not a number: from the default
      {"pipe {run:ps3/1/4/1/2}, {run:ps4/1/2/1/2}", "pipe 1, 1"},  // a run field; one unset: its default
      {"no counts", "no counts"},
  };
  for (const Case& c : cases) EXPECT_EQ(hints::render(c.text, f), c.shown) << c.text;
  EXPECT_TRUE(f.read("run:toolBoxG") == Value(1.0));
  // An index outside the readable range, a ps without a number and an unknown name give no value
  // rather than a zero, which is what lets render fall back to the default.
  for (const char* key : {"run:ps0", "run:ps16", "run:pLock5", "run:psx", "run:other"})
    EXPECT_FALSE(f.read(key)) << key;
  EXPECT_FALSE((hints::Facts{r}.read("run:toolBoxG"))) << "no fields: nothing of the run";
}

TEST(Hints, AMalformedTableIsRefusedWithItsFault) {
  json good = smallTable();
  struct Case {
    std::function<void(json&)> spoil;
    const char* fault;
  };
  // The steps are numbered as smallTable lists them: 0 is a, 1 is b, 2 is c, 3 is H, 4 is S. A
  // step may wait only for steps listed before it, which also rules out circles. A count with 0
  // positions is refused since nothing can be taken round zero.
  const Case cases[] = {
      {[](json& j) { j["steps"][0]["texts"].erase(2); }, "three texts"},
      {[](json& j) { j["steps"][0]["texts"][1] = ""; }, "empty text"},
      {[](json& j) { j["steps"][0].erase("done"); }, "never done"},
      {[](json& j) { j["steps"][3]["done"] = json{{"x"}}; }, "a way out is never done"},
      {[](json& j) { j["steps"][1]["id"] = "a"; }, "two steps a"},
      {[](json& j) { j["routes"][0]["exit"] = "zz"; }, "unknown step"},
      {[](json& j) { j["routes"][1]["exit"] = "c"; }, "does not end at a way out"},
      {[](json& j) { j["steps"][1]["after"] = {"zz"}; }, "after an unknown step"},
      {[](json& j) { j["steps"][0]["after"] = {"b"}; }, "after a later step"},
      {[](json& j) { j["steps"][2]["texts"][2] = "press {k/1/0/1/1}"; }, "malformed count"},
      {[](json& j) { j["steps"][2]["texts"][2] = "press {k/1/4/1"; }, "malformed count"},
      {[](json& j) { j["steps"][0]["done"] = json{{"=1"}}; }, "names no key"},
      {[](json& j) { j["steps"][0]["done"] = json{{"a=[1]"}}; }, "does not compare"},
      {[](json& j) { j.erase("routes"); }, "no routes"},
  };
  for (const Case& c : cases) {
    // Each case spoils its own copy, so one fault cannot hide the next.
    json j = good;
    c.spoil(j);
    try {
      hints::parse(j.dump());
      ADD_FAILURE() << "accepted: " << c.fault;
    } catch (const std::runtime_error& e) {
      // The message must name the right fault; a table refused for some other reason fails the
      // case.
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
  // The JSON library's own parse error does not derive from std::runtime_error, so parse has to
  // turn it into one for this to hold.
  EXPECT_THROW(hints::parse("{not json"), std::runtime_error);
}

TEST(Hints, CountUnderTheScore) {
  // The count is a double because the record keeps numbers that way. Only 1 takes the singular,
  // and zero or less gives an empty text.
  const std::pair<double, const char*> cases[] = {{0, ""}, {1, "1 hint"}, {2, "2 hints"}, {35, "35 hints"}, {-3, ""}};
  for (auto& [n, text] : cases) EXPECT_EQ(hints::countText(n), text) << n;
}

// The root: frame 1 the menu, 2 room "f", 3 room "g", 4 the end. The hint button stands on all four, so that the
// test can press it where the game's own art does not place it.
json hintWorld() {
  // Each frame is a stop, so gotoAndStop stays where a test puts it. The button spans frames 1 to
  // 4, while hintsText exists on frame 4 only. No test attaches a handler: the class name
  // HintButton is what gives the button its behaviour.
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
  HintButtonPresses() : w(hintWorld()) {
    // The table must be in place before the first press, and the root must show a room, since
    // presses elsewhere do nothing.
    w.addContentFile("hints.json", smallTable().dump());
    w.root().gotoAndStop("f");
  }
  std::string press() {
    // Clearing the line first makes a press that shows nothing return "" and not the text of the
    // press before. The button is looked up anew each time because tests change frames and restart
    // in between.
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
  // The fourth press stays at the third text, and as that text was already shown, hintsUsed stays
  // at 3.
  const Step presses[] = {{"a 1", 1}, {"a 2", 2}, {"a 3", 3}, {"a 3", 3}};
  for (const Step& p : presses) {
    EXPECT_EQ(press(), p.text);
    EXPECT_TRUE(w.record().is("hintStep", "a"));
    EXPECT_TRUE(w.record().is("hintsUsed", p.used)) << p.text;
  }
  EXPECT_TRUE(w.record().is("hintLevel", 3.0));
  // Setting a=1 finishes the step. b and c are equally near, but c lacks "key", so b follows; its
  // level starts at 1 and its new text brings hintsUsed to 4.
  w.record().write("a", 1.0);
  EXPECT_EQ(press(), "b 1") << "the step is done: the next one, from its nudge";
  EXPECT_TRUE(w.record().is("hintLevel", 1.0));
  EXPECT_TRUE(w.record().is("hintsUsed", 4.0));
}

TEST_F(HintButtonPresses, BetweenTwoOpenExitsThePressesKeepToOneAndATextCountsOnce) {
  for (auto [k, v] : {std::pair{"a", 1.0}, {"b", 1.0}, {"c", 1.0}, {"gate", 2.0}}) w.record().write(k, v);
  w.root().gotoAndStop("g");
  EXPECT_EQ(press(), "H 1");
  EXPECT_TRUE(w.record().is("hintRoute", "h"));
  for (const char* screen : {"f", "g", "f"}) {
    w.root().gotoAndStop(screen);
    // po is "s" on two of the three screens, the room where S lies. Without the kept hintRoute the
    // choice there would switch to S. The std::string makes this a comparison of text, not of
    // pointers.
    w.record().write("po", screen == std::string("f") ? "s" : "h");
    press();
  }
  EXPECT_EQ(w.game().fields.info, "H 3") << "the same exit, plainer each time, wherever the player stands";
  EXPECT_TRUE(w.record().is("hintsUsed", 3.0)) << "four presses, three texts";
  // Back to a step hinted at before: its texts count no more.
  w.record().write("hintStep", "S");
  // The record now names S as the last step, and S can be done, yet hintRoute still says h and
  // outranks it. H differs from the last step, so its level starts again at 1.
  EXPECT_EQ(press(), "H 1");
  EXPECT_EQ(press(), "H 2");
  EXPECT_TRUE(w.record().is("hintsUsed", 3.0));
  // hintsSeen holds one step:level entry for each text shown. A text adds to hintsUsed only when
  // its entry is new, so the repeated H 1 and H 2 leave the count at 3.
  EXPECT_TRUE(w.record().is("hintsSeen", "H:1 H:2 H:3"));
}

TEST_F(HintButtonPresses, TheLevelOutlivesARestartAndGoesWithTheRecord) {
  press();
  press();
  w.restart();
  w.root().gotoAndStop("g");
  EXPECT_EQ(press(), "a 3") << "kept by the record across a restart";
  // Clearing drops the step, the level and the list of seen texts together, so "a 1" counts as new
  // again.
  w.record().clear();  // New Game
  w.root().gotoAndStop("f");
  EXPECT_EQ(press(), "a 1");
  EXPECT_TRUE(w.record().is("hintsUsed", 1.0));
}

TEST_F(HintButtonPresses, OffTheRoomScreensItDoesNothing) {
  EXPECT_EQ(press(), "a 1");
  for (const char* screen : {"menuz", "end"}) {
    w.root().gotoAndStop(screen);
    // The button stands on these frames too, so the tap does reach it; the empty line shows that
    // the button itself declines, and level and count stay as they were.
    EXPECT_EQ(press(), "") << screen;
    EXPECT_TRUE(w.record().is("hintLevel", 1.0)) << screen;
    EXPECT_TRUE(w.record().is("hintsUsed", 1.0)) << screen;
  }
}

TEST_F(HintButtonPresses, TheEndScreenShowsTheCountOfTheGameJustFinished) {
  press();
  press();
  w.root().gotoAndStop("end");
  // The end frame must be showing first, because hintsText does not exist on the others. The text
  // is set only by this call, so it is repeated after the record is cleared.
  hints::showCount(w.game());
  EXPECT_EQ(w.root().child("hintsText")->text(), "2 hints");
  w.record().clear();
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
  // The fonts go in before the layout is made, so that widths are measured in the content's own
  // fonts and not in a substitute.
  registerFonts(lib->fonts);
  // One pixel is enough: the surface only serves to measure text, and nothing is drawn on it.
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surf);
  PangoLayout* layout = textLayout(cr, *field, "");
  for (const hints::Entry& e : table->entries) {
    // where is either a single letter from a to u or a name that begins with "view:".
    EXPECT_TRUE(e.where.size() == 1 ? e.where >= "a" && e.where <= "u" : e.where.rfind("view:", 0) == 0) << e.id;
    for (const std::string& text : e.texts) {
      // A count at its widest: the most presses it can ask for.
      static const std::regex count(R"(\{[^/}]*/[^/}]*/([0-9]+)/[^/}]*/[^/}]*\})");
      std::string t;
      auto last = text.cbegin();
      for (std::sregex_iterator m(text.begin(), text.end(), count), end; m != end; ++m) {
        // The regex captures the third part, the number of positions; one press less than that is
        // the longest way round. {btn/1/4/3/1} is thus measured as "3" and a count with 16
        // positions as "15". The text between counts is copied unchanged.
        t.append(last, text.cbegin() + m->position()) += std::to_string(std::stoi((*m)[1]) - 1);
        last = text.cbegin() + m->position() + m->length();
      }
      t.append(last, text.cend());
      pango_layout_set_text(layout, t.c_str(), -1);
      int tw = 0, th = 0;
      pango_layout_get_pixel_size(layout, &tw, &th);
      EXPECT_LE(tw, field->rect.w) << "hint " << e.id << " overflows the info line: " << t;
    }
  }
  // One layout serves for the whole loop and is released before the context and surface it was
  // made from. The checks inside the loop are EXPECT, which does not return, so a text that is too
  // wide still leads here.
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surf);
}

// Places are named as the game shows them: the level's working names of rooms appear nowhere on screen. And the
// plainer hint leaves the code to the clue: no digit, no word of a letter lock.
TEST(Hints, TheShippedTextsNameNoUnseenRoomAndTheSecondGivesNoCode) {
  static std::unique_ptr<Library> lib = loadLibrary(ST_CONTENT_DIR);
  auto table = hints::forContent(lib->contentDir);
  ASSERT_TRUE(table);
  // Names must be written in lower case, because they are searched for in a lowered copy of each
  // text.
  const char* unseen[] = {"scribes' room", "idol hall", "guard room", "gatehouse", "river stair", "antechamber",
                          "lever gallery", "sealed gate", "mosaic hall", "stairwell", "pillar pool", "crossing",
                          "relief hall", "sea cave", "upper vault", "treasury", "store yard"};
  for (const hints::Entry& e : table->entries) {
    for (const std::string& t : e.texts) {
      std::string lower = t;
      // The cast matters for bytes outside ASCII: std::tolower is undefined for a negative char.
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      for (const char* name : unseen) EXPECT_EQ(lower.find(name), std::string::npos) << e.id << ": " << t;
    }
    const std::string& plainer = e.texts[1];
    // The raw text is searched, before counts are filled in, so a second text holding a count such
    // as {btn/1/4/3/1} fails as well.
    EXPECT_EQ(plainer.find_first_of("0123456789"), std::string::npos) << e.id << ": " << plainer;
    // These are sought in the text as written, so the ordinary word "waves" is allowed; the spaced
    // forms catch a code spelled out letter by letter.
    for (const char* word : {"WAVES", "OTTER", "W A V", "O T T"})
      EXPECT_EQ(plainer.find(word), std::string::npos) << e.id << ": " << plainer;
  }
}

}  // namespace
}  // namespace st
