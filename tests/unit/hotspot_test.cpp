// Item-use hotspots: the held item at the right place, the stick and the fire, the statue and the river.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "fixture.h"
#include "inventory/inventory.h"

namespace st {
namespace {

using nlohmann::json;

// Runs fifteen item-use hotspots through real presses in a small made-up world and checks the
// message, the save record and the frames that follow. One table both builds the clips of that
// world and supplies the first test's expectations, so the two cannot drift apart. A helper owns
// the world, enters room "e", puts an item into the record and the picture of a free place, and
// presses that place to take it in hand; a tap on a hotspot then uses it. The later tests follow
// effects that span several hotspots: the stick's flame, the three disks, the two wall torches and
// the book's animation.
enum Needs { kAny, kBurning, kUnlit };

struct Row {
  // Serves as both symbol name and instance name, which is why a hotspot can be looked up on the
  // root by this string alone.
  const char* cls;
  const char* accepts;
  // The state the "torch" key must have for the item to work: 1 for kBurning, 0 for kUnlit. With
  // kAny the test skips the wrong-state step.
  Needs needs;
  const char* doneKey;  // null: the fire
  // True when success empties both the hand and the item's place; false when the item stays held
  // and highlighted.
  bool usesUp;
  // Both messages are compared exactly, so their trailing spaces count.
  const char* success;
  const char* other;
};
const Row kRows[] = {
    {"bookMc66768_133", "itm3", kAny, "itm3", true, "You used the crayon on the book!  ", "There is something on the page.  "},
    {"darkness1_252", "itm10", kBurning, "dark1", false, "You lit the torches.  ", "It's too dark to see anything in here."},
    {"diskSet__249", "itm8", kAny, "itm8", true, "You set the large disk into the statue. ", "There's a round indention.  "},
    {"diskSet_copy_250", "itm7", kAny, "itm7", true, "You set the medium disk into the statue. ", "There's a round indention.  "},
    {"diskSet_copy2_251", "itm6", kAny, "itm6", true, "You set the small disk into the statue. ", "There's a round indention.  "},
    {"fireMcd_216", "itm10", kUnlit, nullptr, false, "You lit the stick on fire!", "A burning torch.  "},
    {"fridgeLockcopy_142", "itm4", kAny, "itm4", true, "You pried open the locker.  ", "The locker is jammed. "},
    {"gearsMc_291", "itm2", kAny, "itm2", true, "You set the cog.  ", "There's something missing."},
    {"gemRelease_311", "itm1", kAny, "gemPick1", false, "You used the pick to remove the gem.  ", "The gem is stuck in the statue."},
    {"gumScrape_115", "itm14", kAny, "itm14", true, "You removed the gum with the scraper. ", "The key is stuck in the gum!  "},
    {"snakeScare_236", "itm10", kBurning, "snake1", false, "You scared the snake.  ", "Get rid of the snake.  "},
    {"torchLight1_285", "itm10", kBurning, "torch1", false, "You lit the torch.  ", "The torch isn't lit.  "},
    {"torchLight1copy_287", "itm10", kBurning, "torch2", false, "You lit the torch.  ", "The torch isn't lit.  "},
    {"vine2cut_235", "itm9", kAny, "vines1", false, "You used the dagger to cut the vines.  ", "There's something behind the vines. "},
    {"vine2cutcopy_310", "itm9", kAny, "vines2", false, "You used the dagger to cut the vines.  ", "There's something behind the vines. "},
};
constexpr int kBookEnd = 72;  // 71 frames of animation, then the finished look

// All fifteen hotspots stand in room "e", the river in room "e" too (so that the torches can open it there);
// the ten places run along the bottom, the stick icon on their "itm10" frame.
json hotspotWorld() {
  json labels = {{"menuz", 3}, {"intro", 4}, {"run", 5}, {"end", 39}};
  // Rooms "a" to "u" take frames 7 to 27, for example "d" 10, "e" 11 and "j" 16.
  for (int i = 0; i < 21; ++i) labels[std::string(1, char('a' + i))] = 7 + i;
  json placeLabels = {{"empty", 1}};
  // Frame 1 is the empty place, so item i sits on frame i + 1; "itm25" lands on 26, the clip's
  // last frame.
  for (int i = 1; i <= 25; ++i) placeLabels["itm" + std::to_string(i)] = i + 1;
  json syms = {
      {"look", test::image(80, 80, "bounds")},
      {"btn", test::button("look")},
      {"box", test::image(84, 84, "bounds")},
      {"glow", test::image(84, 84, "none")},
      {"i10_122", {{"kind", "clip"}, {"frames", 2}}},
      {"place",
       {{"kind", "clip"},
        {"frames", 26},
        {"labels", placeLabels},
        {"children",
         {{{"symbol", "box"}, {"name", "box"}},
          {{"symbol", "glow"}, {"name", "hilight"}},
          {{"symbol", "i10_122"}, {"name", "stick"}, {"frames", {"itm10", "itm10"}}}}}}},
      {"river", {{"kind", "clip"}, {"frames", 2}, {"stops", {1, 2}}}},
  };
  json kids = json::array();
  int i = 0;
  for (const Row& r : kRows) {
    // Frame 1 is the untouched look and frame 2 the done look. The button named "hit" is what the
    // tests aim at.
    json hotspot = {{"kind", "clip"}, {"frames", 2}, {"children", {{{"symbol", "btn"}, {"name", "hit"}}}}};
    // The conversion to std::string makes this compare text; two plain const char pointers would
    // be compared by address.
    if (std::string(r.cls) == "bookMc66768_133") {
      hotspot["frames"] = kBookEnd;
      hotspot["labels"] = {{"end", kBookEnd}};
    }
    syms[r.cls] = hotspot;
    // Eight columns, 150 apart, keep the 80-wide buttons from covering each other: row 9 goes to x
    // 40 + 1 * 150 = 190, y 190. Being on frame "e" only, a hotspot goes away when another room is
    // shown, so returning tests how its look is restored.
    kids.push_back({{"symbol", r.cls}, {"name", r.cls}, {"frames", {"e", "e"}}, {"x", 40 + (i % 8) * 150}, {"y", 40 + (i / 8) * 150}});
    ++i;
  }
  kids.push_back({{"symbol", "river"}, {"name", "riverPuzzle"}, {"frames", {"e", "e"}}});
  // The places span frames 5 to 27, from "run" to room "u", so they stay while the tests walk
  // between rooms. A step of 92 leaves 8 between boxes 84 wide.
  for (int n = 1; n <= 10; ++n)
    kids.push_back({{"symbol", "place"}, {"name", "slot" + std::to_string(n)}, {"frames", {5, 27}}, {"x", 184 + (n - 1) * 92}, {"y", 628}});
  syms["GameRoot"] = {{"kind", "clip"}, {"frames", 39}, {"labels", labels}, {"children", kids}};
  return syms;
}

// A game in room "e" with helpers to put items into the hand.
struct Play {
  // The world has a default member initialiser, so it already exists when this body runs, although
  // it is declared last.
  Play() { resume(); }
  void resume() {
    w.tick();
    w.game().show("run");
    w.game().show("e");
  }
  // The record outlives this, but clips and the sound log start anew. Clip references taken
  // earlier must be fetched again.
  void restart() {
    w.restart();
    resume();
  }
  SaveRecord& s() { return w.record(); }
  // Dereferences without a check, so it may be called only while room "e" is shown.
  Clip& hotspot(const std::string& cls) { return *w.root().childClip(cls); }
  Clip& place(int n) { return *inventory::place(w.game(), n); }
  void tap(const std::string& cls) { w.tap(*hotspot(cls).child("hit")); }
  // Puts the item into the first free place and presses that place to hold it.
  int hold(const std::string& id, const std::string& description = "an item") {
    // Takes for granted that one of the ten places is still free. An item that is held keeps its
    // place, so successive calls fill 1, 2, 3.
    int n = 1;
    while (!s().is(inventory::placeKey(n), "empty")) ++n;
    s().write(inventory::placeKey(n), id);
    s().write(inventory::descriptionKey(n), description);
    // The record and the picture are set separately; the press on the next line needs both to
    // agree on the item.
    inventory::showInPlace(w.game(), n, id);
    w.tap(place(n));
    EXPECT_EQ(s().text("hand"), id);
    return n;
  }
  std::string info() { return w.game().fields.info; }
  // Counts since the world last started, because a restart brings an empty log.
  int grinds() {
    auto& log = w.sound().log();
    return int(std::count_if(log.begin(), log.end(), [](auto& e) { return e.what == "play" && e.sound == "grindSound"; }));
  }
  void setDisk(const std::string& cls, const std::string& id) {
    hold(id);
    tap(cls);
  }
  test::World w{hotspotWorld()};
};

TEST(Hotspots, EachAcceptsOnlyItsItemUnderItsConditionAndStaysDone) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.cls);
    // A new world for each row keeps one hotspot's done key from influencing the next.
    Play p;
    auto before = p.s().entries();
    p.tap(r.cls);
    EXPECT_EQ(p.info(), r.other) << "empty hand";
    // No row accepts "itm15", so it is a wrong item everywhere.
    p.hold("itm15");
    // Taken after the item is in hand, since holding it writes to the record too. Equality
    // afterwards proves that the refused use wrote nothing.
    before = p.s().entries();
    p.tap(r.cls);
    EXPECT_EQ(p.info(), r.other) << "another item";
    EXPECT_EQ(p.s().entries(), before);

    // Wrong state of the stick first, then the right one.
    if (r.needs == kUnlit) p.s().write("torch", 1.0);
    // The place is number 2 here, because "itm15" still occupies place 1.
    int u = p.hold(r.accepts, "the item");
    if (r.needs != kAny) {
      before = p.s().entries();
      p.tap(r.cls);
      EXPECT_EQ(p.info(), r.other) << "the stick burns or not as it should not";
      EXPECT_EQ(p.s().entries(), before);
      // Flips the key to the state the row wants: 1 for the darkness, the snake and the wall
      // torches, 0 for the fire.
      p.s().write("torch", r.needs == kBurning ? 1.0 : 0.0);
    }
    // Down and up are sent separately at one fixed point, to show that the use happens on the
    // release.
    Point hit = p.hotspot(r.cls).child("hit")->stageBounds().centre();
    before = p.s().entries();
    p.w.scene().pointerDown(hit);
    EXPECT_EQ(p.s().entries(), before) << "nothing happens before the finger is lifted";
    p.w.scene().pointerUp(hit);
    EXPECT_EQ(p.info(), r.success);
    bool book = std::string(r.cls) == "bookMc66768_133";
    EXPECT_EQ(p.hotspot(r.cls).currentFrame(), book ? 1 : 2) << "the book plays from frame 1 instead";
    if (r.doneKey) {
      EXPECT_EQ(p.s().number(r.doneKey), 2.0);
    }
    // Using up an item has to clear four things together: the hand, the place's key, its picture
    // and its highlight.
    if (r.usesUp) {
      EXPECT_EQ(p.s().text("hand"), "empty");
      EXPECT_EQ(p.s().text(inventory::placeKey(u)), "empty");
      EXPECT_EQ(p.place(u).currentFrame(), 1);
      EXPECT_FALSE(p.place(u).child("hilight")->visible());
    } else {
      EXPECT_EQ(p.s().text("hand"), r.accepts);
      EXPECT_EQ(p.s().text(inventory::placeKey(u)), r.accepts);
      EXPECT_TRUE(p.place(u).child("hilight")->visible());
    }

    // Shown again, and after a restart: done ones keep their done look, the fire starts afresh, no other moved.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass ? "resumed" : "shown again");
      if (pass) p.restart();
      else {
        p.w.game().show("d");
        p.w.game().show("e");
      }
      for (const Row& o : kRows) {
        // Both references point into the table, so comparing addresses identifies the row just
        // used. For the snake's row that gives 2 for the snake and 1 for the other fourteen; the
        // fire has no key, so its row gives 1 throughout.
        int expected = &o == &r && r.doneKey ? 2 : 1;
        if (expected == 2 && std::string(o.cls) == "bookMc66768_133") expected = kBookEnd;
        EXPECT_EQ(p.hotspot(o.cls).currentFrame(), expected) << o.cls;
        EXPECT_FALSE(p.hotspot(o.cls).playing()) << o.cls;
      }
    }
    // A single row sets at most one disk and lights at most one wall torch, too few for the statue
    // or the river.
    EXPECT_EQ(p.grinds(), 0);
    EXPECT_EQ(p.w.root().childClip("riverPuzzle")->currentFrame(), 1);
  }
}

TEST(Hotspots, TheFireLightsTheHeldStickWhichRoomJPutsOut) {
  Play p;
  p.hold("itm15");
  p.hold("itm9");
  int u = p.hold("itm10", "stick");  // held from place 3
  // The checks below spell out "slot3Item", so the test must stop if the stick lands in another
  // place.
  ASSERT_EQ(u, 3);
  // This child exists only on the place's "itm10" frame, hence the null check before its frame is
  // read.
  Clip* stick = p.place(u).childClip("stick");
  ASSERT_TRUE(stick);
  p.tap("snakeScare_236");
  EXPECT_EQ(p.info(), "Get rid of the snake.  ");

  p.tap("fireMcd_216");
  EXPECT_EQ(p.info(), "You lit the stick on fire!");
  EXPECT_EQ(p.s().number("torch"), 1.0);
  EXPECT_EQ(stick->currentFrame(), 2);
  // Lighting rewrites the description in two places, the hand and the slot, which must stay in
  // step.
  EXPECT_EQ(p.s().text("handN"), "Torch.");
  EXPECT_EQ(p.s().text("slot3Item"), "Torch.");
  EXPECT_EQ(p.hotspot("fireMcd_216").currentFrame(), 2);
  p.tap("fireMcd_216");
  EXPECT_EQ(p.info(), "A burning torch.  ");

  // One burning stick does it all, and stays in the hand.
  for (const char* cls : {"darkness1_252", "snakeScare_236", "torchLight1_285"}) {
    // The second wall torch is left out on purpose: it must still be unlit when the put-out stick
    // is tried on it below.
    p.tap(cls);
    EXPECT_EQ(p.hotspot(cls).currentFrame(), 2) << cls;
  }
  EXPECT_EQ(p.s().text("hand"), "itm10");

  p.w.game().show("j");
  EXPECT_EQ(p.s().number("torch"), 0.0);
  EXPECT_EQ(p.s().text("slot3Item"), "Unlit torch.");
  EXPECT_EQ(p.s().text("hand"), "itm10") << "still held";
  EXPECT_EQ(p.s().text("handN"), "Unlit torch.") << "so putting it back keeps the right description";
  p.w.game().show("e");
  ASSERT_EQ(p.place(u).childClip("stick")->currentFrame(), 1);
  p.tap("torchLight1copy_287");
  EXPECT_EQ(p.info(), "The torch isn't lit.  ");
  EXPECT_EQ(p.hotspot("torchLight1copy_287").currentFrame(), 1);
  // The fire is back on its first frame after the change of room, so the stick can be lit again.
  p.tap("fireMcd_216");
  EXPECT_EQ(p.place(u).childClip("stick")->currentFrame(), 2);
  p.tap("torchLight1copy_287");
  EXPECT_EQ(p.info(), "You lit the torch.  ");
}

TEST(Hotspots, TheThirdDiskInAnyOrderGrindsTheStatueOnce) {
  std::array<std::pair<std::string, std::string>, 3> disks{{{"diskSet__249", "itm8"},
                                                            {"diskSet_copy_250", "itm7"},
                                                            {"diskSet_copy2_251", "itm6"}}};
  // next_permutation stops after the last order, so the loop must begin at the first to see all
  // six. As written above, "copy_250" stands before "copy2_251", which is the second order;
  // without sorting the first would be skipped.
  std::sort(disks.begin(), disks.end());
  do {
    SCOPED_TRACE(disks[0].first + " " + disks[1].first + " " + disks[2].first);
    Play p;
    p.setDisk(disks[0].first, disks[0].second);
    p.setDisk(disks[1].first, disks[1].second);
    EXPECT_EQ(p.grinds(), 0);
    p.setDisk(disks[2].first, disks[2].second);
    EXPECT_EQ(p.grinds(), 1);
    EXPECT_EQ(p.s().number("grindPlay"), 1.0);
    p.w.game().show("d");
    p.w.game().show("e");
    // Still 1 because the log runs on across rooms; after the restart below the log is new, so
    // silence reads as 0.
    EXPECT_EQ(p.grinds(), 1) << "showing the filled sockets again plays nothing";
    p.restart();
    EXPECT_EQ(p.grinds(), 0) << "nor does resuming";
    for (auto& d : disks) EXPECT_EQ(p.hotspot(d.first).currentFrame(), 2);
  } while (std::next_permutation(disks.begin(), disks.end()));
}

TEST(Hotspots, TheSecondWallTorchOpensTheRiverAtOnce) {
  for (bool firstFirst : {true, false}) {
    SCOPED_TRACE(firstFirst ? "torch 1 first" : "torch 2 first");
    Play p;
    p.s().write("torch", 1.0);
    p.hold("itm10");
    p.tap(firstFirst ? "torchLight1_285" : "torchLight1copy_287");
    EXPECT_EQ(p.w.root().childClip("riverPuzzle")->currentFrame(), 1);
    p.tap(firstFirst ? "torchLight1copy_287" : "torchLight1_285");
    EXPECT_EQ(p.w.root().childClip("riverPuzzle")->currentFrame(), 2);
    // The river clip lives on room "e" only, so its frame after coming back has to be worked out
    // from the saved torches.
    p.w.game().show("d");
    p.w.game().show("e");
    EXPECT_EQ(p.w.root().childClip("riverPuzzle")->currentFrame(), 2) << "the lit torches open it again when shown";
    EXPECT_EQ(p.hotspot("torchLight1_285").currentFrame(), 2);
    EXPECT_EQ(p.hotspot("torchLight1copy_287").currentFrame(), 2);
  }
}

TEST(Hotspots, TheBookPlaysItsRubbingOnceAndIsRestoredFinished) {
  Play p;
  p.hold("itm3", "blue gem");
  Clip& book = p.hotspot("bookMc66768_133");
  p.tap("bookMc66768_133");
  EXPECT_TRUE(book.playing());
  // The tap leaves the book on frame 1 and each tick moves it one frame: 1 + 69 = 70. One more
  // reaches 71, where the animation stops, one short of the "end" frame 72.
  p.w.tick(69);
  EXPECT_EQ(book.currentFrame(), 70);
  p.w.tick();
  EXPECT_EQ(book.currentFrame(), 71);
  EXPECT_FALSE(book.playing());
  p.w.tick(5);
  EXPECT_EQ(book.currentFrame(), 71);
  p.restart();
  // Fetched anew because the restart replaced the clip. A restored book goes straight to "end" and
  // must not play again.
  Clip& again = p.hotspot("bookMc66768_133");
  EXPECT_EQ(again.currentLabel(), "end");
  p.w.tick(3);
  EXPECT_EQ(again.currentLabel(), "end");
}

}  // namespace
}  // namespace st
