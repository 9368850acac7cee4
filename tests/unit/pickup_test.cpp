// Item pickups filling the inventory places, and the presses on the places themselves.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;

// kPress takes the item as soon as the finger goes down, kClick not before it is lifted over the
// item.
enum Trigger { kPress, kClick };
// Whether the pickup's "itm" child is a button or a plain clip. Both must react to the finger in
// the same way.
enum Look { kButtonLook, kClipLook };

// One pickup: its class, the record key it sets, the description stored with its place, the info
// line it shows, and how it is taken and built.
struct Row {
  const char* cls;
  const char* id;
  const char* description;
  const char* message;
  Trigger trigger;
  Look look;
};
// Texts are compared exactly, so uneven wording, the full stop in "gold egg." and the space that
// ends the large disk's message all count. The 26 rows have 25 keys, as the first two share
// "itm1".
const Row kRows[] = {
    {"Item_1_185", "itm1", "Pick axe", "You took the pick axe.", kClick, kClipLook},
    {"Item_1copy_18", "itm1", "coconut", "You picked up a coconut", kPress, kButtonLook},
    {"Item_2_183", "itm2", "Cog", "You found a metal cog.", kPress, kButtonLook},
    {"Item_3_82", "itm3", "blue gem", "You picked up a blue gem", kPress, kButtonLook},
    {"Item_4_75", "itm4", "green gem", "You picked up a green gem", kPress, kButtonLook},
    {"Item_5_71", "itm5", "purple gem", "You picked up a purple gem", kPress, kClipLook},
    {"Item_6_175", "itm6", "Small stone disk", "You found a small stone disk.", kPress, kButtonLook},
    {"Item_7_69", "itm7", "Medium stone disk", "You picked up a medium stone disk.", kPress, kButtonLook},
    {"Item_8_66", "itm8", "Large stone disk", "You found a large stone disk ", kPress, kButtonLook},
    {"Item_9_85", "itm9", "Dagger", "You took the dagger.", kPress, kClipLook},
    {"Item_10_121", "itm10", "stick", "You picked up a stick", kPress, kClipLook},
    {"Item_11_64", "itm11", "gold egg", "You found a gold egg", kPress, kButtonLook},
    {"Item_12_62", "itm12", "gold egg.", "You found a gold egg.", kClick, kButtonLook},
    {"Item_13_60", "itm13", "gold egg", "You found a gold egg", kPress, kButtonLook},
    {"Item_14_78", "itm14", "seeds", "You took the seeds", kPress, kButtonLook},
    {"Item_15_87", "itm15", "poppy flower", "You picked the poppy flower", kPress, kClipLook},
    {"Item_16_202", "itm16", "Pick axe", "You took the pick axe.", kClick, kClipLook},
    {"Item_17_198", "itm17", "water handle", "You found a water handle", kPress, kButtonLook},
    {"Item_18_194", "itm18", "Scarab", "You took the Scarab", kClick, kClipLook},
    {"Item_19_192", "itm19", "Scarab", "You found a scarab.", kPress, kButtonLook},
    {"Item_20_190", "itm20", "Scarab", "You found a scarab.", kPress, kButtonLook},
    {"Item21_196", "itm21", "Scarab", "You found a scarab.", kPress, kButtonLook},
    {"Item_22_188", "itm22", "Scarab", "You found a scarab.", kPress, kButtonLook},
    {"Item23_186", "itm23", "Scarab", "You found a scarab.", kPress, kButtonLook},
    {"Item_24_195", "itm24", "Scarab", "You found a scarab.", kPress, kClipLook},
    {"Item_25_200", "itm25", "Scarab", "You found a scarab.", kPress, kButtonLook},
};

// The coconut lies in room "a", every other pickup in room "f"; the ten places run along the bottom.
std::string roomOf(const Row& r) { return std::string(r.cls) == "Item_1copy_18" ? "a" : "f"; }

// Builds one root clip with all pickups and places. Class names double as symbol and instance
// names, so a Row's cls is enough to find its pickup.
json pickupWorld() {
  json labels = {{"menuz", 3}, {"intro", 4}, {"run", 5}, {"end", 39}};
  for (int i = 0; i < 21; ++i) labels[std::string(1, char('a' + i))] = 7 + i;
  // Frame 1 is the empty look and item n has frame n + 1, so "itm25" is on 26, the clip's last
  // frame.
  json placeLabels = {{"empty", 1}};
  for (int i = 1; i <= 25; ++i) placeLabels["itm" + std::to_string(i)] = i + 1;
  json kids = json::array();
  json syms = {
      {"look", test::image(60, 60, "bounds")},
      {"btnLook", test::button("look")},
      {"clipLook", {{"kind", "clip"}, {"children", {{{"symbol", "look"}}}}}},
      {"box", test::image(84, 84, "bounds")},
      {"glow", test::image(84, 84, "none")},
      {"place",
       {{"kind", "clip"},
        {"frames", 26},
        {"labels", placeLabels},
        {"children", {{{"symbol", "box"}, {"name", "box"}}, {{"symbol", "glow"}, {"name", "hilight"}}}}}},
  };
  // Counts the rows to lay the pickups out in a grid, 13 to a line and 90 apart. Index 12 goes to
  // x = 20 + 12 * 90 = 1100, y = 20; index 13 starts the second line at x = 20, y = 110. The looks
  // are 60 wide, so none overlap.
  int i = 0;
  for (const Row& r : kRows) {
    std::string room = roomOf(r);
    syms[r.cls] = {{"kind", "clip"},
                   {"children", {{{"symbol", r.look == kButtonLook ? "btnLook" : "clipLook"}, {"name", "itm"}}}}};
    kids.push_back({{"symbol", r.cls}, {"name", r.cls}, {"frames", {room, room}}, {"x", 20 + (i % 13) * 90}, {"y", 20 + (i / 13) * 90}});
    ++i;
  }
  // The places stay from "run" on frame 5 to the last room on frame 27. They start at x = 184 and
  // end at 1012 + 84 = 1096, inside the stage.
  for (int n = 1; n <= 10; ++n)
    kids.push_back({{"symbol", "place"}, {"name", "slot" + std::to_string(n)}, {"frames", {5, 27}}, {"x", 184 + (n - 1) * 92}, {"y", 628}});
  syms["GameRoot"] = {{"kind", "clip"}, {"frames", 39}, {"labels", labels}, {"children", kids}};
  return syms;
}

// Tests act through taps and check three things that must agree: the record's keys, the labels the
// place clips show, and the info line.
class Pickups : public ::testing::Test {
 protected:
  Pickups() : w(pickupWorld()) { startGame(); }
  // Used again after restart(), where the same two steps resume the saved game instead of
  // beginning one.
  void startGame() {
    w.tick();
    w.game().show("run");  // a new game: ten empty places, room "f"
  }
  // Dereferenced unchecked: the pickup must stand in the room now shown, so call show() first
  // where it lies elsewhere.
  Clip& pickup(const char* cls) { return *w.root().childClip(cls); }
  DisplayObject& itm(const char* cls) { return *pickup(cls).child("itm"); }
  Clip& place(int n) { return *w.root().childClip("slot" + std::to_string(n)); }
  bool highlighted(int n) { return place(n).child("hilight")->visible(); }
  // Turns a value of any kind into text for comparing. Numbers lose their fraction and their kind,
  // so the number 1 and the text "1" both read as "1".
  std::string key(const std::string& k) {
    auto v = w.record().read(k);
    if (!v) return "(unset)";
    if (auto* t = std::get_if<std::string>(&*v)) return *t;
    if (auto* d = std::get_if<double>(&*v)) return std::to_string(int(*d));
    return std::get<bool>(*v) ? "true" : "false";
  }
  void take(const char* cls) { w.tap(itm(cls)); }
  // Writes the record alone, which is enough to make a pickup find no free place. The descriptions
  // and the place clips are not touched.
  void fillAllPlaces() {
    for (int n = 1; n <= 10; ++n) w.record().write("slot" + std::to_string(n), "itm19");
  }
  World w;
};

TEST_F(Pickups, EachPickupTakesItsItemOnItsOwnTrigger) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.cls);
    SaveRecord& s = w.record();
    // Every row starts from a bare record. Otherwise the ten places would be full after ten rows,
    // and the shared "itm1" would already hide the second pickup.
    s.clear();
    for (int n = 1; n <= 10; ++n) s.write("slot" + std::to_string(n), "empty");
    s.write("hand", "empty");
    // The other room is shown first so that the pickup's room is entered afresh, now that the
    // record no longer says the item was taken.
    w.game().show(roomOf(r) == "a" ? "f" : "a");
    w.game().show(roomOf(r));
    ASSERT_TRUE(itm(r.cls).visible());
    // Kept for the release as well, since a pickup taken on the press is already hidden by then.
    Point p = itm(r.cls).stageBounds().centre();
    w.scene().pointerDown(p);
    EXPECT_EQ(key(r.id), r.trigger == kPress ? "1" : "(unset)") << "taken when the finger goes down?";
    w.scene().pointerUp(p);
    EXPECT_EQ(key(r.id), "1");
    EXPECT_EQ(key("slot1"), r.id);
    EXPECT_EQ(key("slot1Item"), r.description);
    EXPECT_EQ(place(1).currentLabel(), r.id);
    EXPECT_EQ(w.game().fields.info, r.message);
    EXPECT_FALSE(itm(r.cls).visible());
    // Press and release together must take the item once, not fill a second place.
    EXPECT_EQ(key("slot2"), "empty");
  }
}

TEST_F(Pickups, AClickNeedsTheFingerLiftedOverTheItem) {
  Point on = itm("Item_12_62").stageBounds().centre();
  w.scene().pointerDown(on);
  // Well outside the 60 by 60 item, so the release does not complete the click.
  w.scene().pointerUp({on.x + 300, on.y + 300});
  EXPECT_EQ(key("itm12"), "(unset)");
  EXPECT_TRUE(itm("Item_12_62").visible());
}

TEST_F(Pickups, TakingFillsTheFirstFreePlaceAndLeavesTheHandAlone) {
  take("Item_3_82");
  take("Item_4_75");
  take("Item_5_71");
  w.tap(place(1));  // hold the blue gem ...
  w.tap(place(7));  // ... and move it to place 7: place 1 is free again
  ASSERT_EQ(key("slot1"), "empty");
  ASSERT_EQ(key("slot7"), "itm3");
  take("Item_6_175");
  EXPECT_EQ(key("slot1"), "itm6") << "an emptied place is filled before later free ones";
  EXPECT_EQ(place(1).currentLabel(), "itm6");
  w.tap(place(2));  // hold the green gem
  take("Item_7_69");
  // Places 1 to 3 hold the disk, the green gem and the purple gem, so 4 is the first free one.
  EXPECT_EQ(key("slot4"), "itm7");
  EXPECT_EQ(key("hand"), "itm4");
  EXPECT_EQ(key("slotU"), "2");
  // The highlight marks the place the held item lies in, not the one just filled.
  EXPECT_TRUE(highlighted(2));
  EXPECT_FALSE(highlighted(4));
}

TEST_F(Pickups, AFullInventoryRefusesAndTheItemStaysTakeable) {
  struct Case {
    const char* cls;
    const char* id;
    const char* refusal;
  };
  // The refusal belongs to the pickup: the third has its own text, in another language.
  const Case cases[] = {{"Item_3_82", "itm3", "You can't hold any more items."},
                        {"Item_18_194", "itm18", "You can't hold any more items."},
                        {"Item_12_62", "itm12", "No se puede celebrar cualquier más artículos"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    // Filled again for each case, because the one before left its item in place 6.
    fillAllPlaces();
    w.game().setInfo("");
    take(c.cls);
    EXPECT_EQ(w.game().fields.info, c.refusal);
    EXPECT_EQ(key(c.id), "(unset)");
    EXPECT_TRUE(itm(c.cls).visible());
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(key("slot" + std::to_string(n)), "itm19");
    // With one place freed, the same item can be taken without entering the room again: a refusal
    // leaves no trace on it.
    w.record().write("slot6", "empty");
    take(c.cls);
    EXPECT_EQ(key("slot6"), c.id);
    EXPECT_FALSE(itm(c.cls).visible());
  }
}

TEST_F(Pickups, TakenItemsStayGoneAndBothItm1PickupsShareTheirKey) {
  // Any later stage of use must hide the pickup too, not just the 1 that taking writes. It shows
  // when "f" is next entered, below.
  w.record().write("itm5", 2.0);  // taken and used up at a hotspot
  take("Item_1_185");             // the pick axe, in room "f"
  EXPECT_EQ(key("slot1Item"), "Pick axe");
  w.game().show("a");
  EXPECT_FALSE(itm("Item_1copy_18").visible()) << "the coconut shares the key itm1";
  w.game().show("f");
  EXPECT_FALSE(itm("Item_1_185").visible());
  EXPECT_FALSE(itm("Item_5_71").visible());
  EXPECT_TRUE(itm("Item_6_175").visible());
  // The restart keeps the record, so what was taken and where it lies must be rebuilt from it.
  w.restart();
  startGame();  // resumes the saved game
  EXPECT_FALSE(itm("Item_1_185").visible());
  EXPECT_FALSE(itm("Item_5_71").visible());
  EXPECT_EQ(place(1).currentLabel(), "itm1");

  // The other way round, in a new game: the coconut hides the pick axe and fills a place with the same look.
  w.record().clear();
  // With the record emptied, the same call that resumed a game above begins a new one.
  w.game().show("run");
  w.game().show("a");
  take("Item_1copy_18");
  EXPECT_EQ(key("slot1Item"), "coconut");
  EXPECT_EQ(place(1).currentLabel(), "itm1");
  w.game().show("f");
  // Hidden although the pick axe was never taken in this game, because the coconut set the key.
  EXPECT_FALSE(itm("Item_1_185").visible());
}

// The five cases of a press on a place.
TEST_F(Pickups, PlacePressesSelectPutBackSwitchAndMove) {
  take("Item_3_82");  // place 1
  take("Item_4_75");  // place 2
  w.game().setInfo("");
  // The first case: with an empty hand, pressing an empty place changes nothing.
  w.tap(place(3));  // nothing held, nothing there
  EXPECT_EQ(w.game().fields.info, "");
  EXPECT_EQ(key("hand"), "empty");

  w.tap(place(1));  // select
  EXPECT_EQ(w.game().fields.info, "blue gem");
  EXPECT_EQ(key("hand"), "itm3");
  EXPECT_EQ(key("handN"), "blue gem");
  EXPECT_EQ(key("slotU"), "1");
  EXPECT_TRUE(highlighted(1));

  w.tap(place(1));  // put back
  EXPECT_EQ(key("hand"), "empty");
  EXPECT_FALSE(highlighted(1));
  // The item never left its place: selecting copies its name into "hand" and leaves the place
  // filled.
  EXPECT_EQ(key("slot1"), "itm3");

  w.tap(place(1));
  w.tap(place(2));  // switch
  EXPECT_EQ(w.game().fields.info, "green gem");
  EXPECT_EQ(key("hand"), "itm4");
  // "slotU" follows the hand to place 2. The two gems do not trade places; the selection just
  // passes from one to the other.
  EXPECT_EQ(key("slotU"), "2");
  EXPECT_FALSE(highlighted(1));
  EXPECT_TRUE(highlighted(2));

  // Restarted with the green gem still held, so the highlight has to come from the record.
  w.restart();
  startGame();
  EXPECT_TRUE(highlighted(2)) << "a resumed game highlights the held item again";
  EXPECT_FALSE(highlighted(1));

  w.tap(place(5));  // move
  EXPECT_EQ(key("slot2"), "empty");
  // Frame 1 is the "empty" label, so the clip shows what the record says.
  EXPECT_EQ(place(2).currentFrame(), 1);
  EXPECT_EQ(key("slot5"), "itm4");
  EXPECT_EQ(place(5).currentLabel(), "itm4");
  // The description moves with the item, so a later press on place 5 can name it.
  EXPECT_EQ(key("slot5Item"), "green gem");
  EXPECT_EQ(key("hand"), "empty");
  EXPECT_FALSE(highlighted(2));
  EXPECT_FALSE(highlighted(5));
  EXPECT_EQ(w.game().fields.info, "") << "a move to an empty place says nothing";
}

}  // namespace
}  // namespace st
