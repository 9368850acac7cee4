// Combination locks: letter wheels and their clue, symbol buttons, digit dials and the rotating disks.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"

namespace st {
namespace {

using nlohmann::json;
using test::World;
using test::framedClip;
using test::placed;

// A letter-wheel lock: windows with arrows above and below, and the lever; `frames` says on which of the lock's
// frames this set of controls stands.
json letterControls(json frames) {
  // Every column k stands at x = 100 * k, so the 40-wide art of neighbouring columns never
  // overlaps and a tap on one control's centre cannot land on the next. Within a column the
  // heights 100, 200 and 300 keep up arrow, window and down arrow apart.
  json kids = json::array();
  for (int k = 1; k <= 5; ++k) {
    std::string n = std::to_string(k);
    double x = 100.0 * k;
    kids.push_back(placed("arrow", "upA" + n, x, 100, frames));
    kids.push_back(placed("wheelWin", "letter" + n, x, 200, frames));
    kids.push_back(placed("arrow", "downA" + n, x, 300, frames));
  }
  kids.push_back(placed("arrow", "lever", 800, 200, frames));
  return kids;
}

// Buttons and lever are placed without a frame range, so they stand on both frames: an opened lock
// still has working buttons, which the little box's test relies on. The prefix becomes the record
// key too, as abtn1 or btnFlip4 is both the child's name and the key.
json cycleLock(const std::string& buttonPrefix, int count, const std::string& buttonSymbol) {
  json kids = json::array();
  for (int k = 1; k <= count; ++k) kids.push_back(placed(buttonSymbol, buttonPrefix + std::to_string(k), 100.0 * k, 200));
  kids.push_back(placed("arrow", "lever", 900, 200));
  return {{"kind", "clip"}, {"frames", 2}, {"children", kids}};
}

// Dials and try button on frame 1 only, like the art of the locker and the toolbox.
json dialLock(int dials) {
  json kids = json::array();
  for (int k = 1; k <= dials; ++k) kids.push_back(placed("dial", "n" + std::to_string(k), 100.0 * k, 200, json{1, 1}));
  kids.push_back(placed("arrow", "btn", 900, 200, json{1, 1}));
  // Frame 2 holds only this plain look, so an opened dial lock has neither dials nor try button
  // left to tap.
  kids.push_back(placed("look40", "openLook", 0, 0, json{2, 2}));
  return {{"kind", "clip"}, {"frames", 2}, {"children", kids}};
}

// The order matters: lockWorld() pairs these names by index with its list of classes. Each name
// serves as the view's frame label and as the lock's child name, which lets show() use one string
// for both.
const char* const kViews[] = {"lock1", "lock2", "chest1Lock", "shedLock", "littleBox", "locker", "toolbox", "disks"};

// Every lock on a frame of its own of a view clip `zooms` (frame 1 closed), and the scenery the locks open.
json lockWorld() {
  json labels = json::object();
  json view = json::array();
  // Entry i is the symbol placed as kViews[i]; swapping two entries in only one of the lists would
  // put a lock's controls under another lock's name.
  const char* classes[] = {"crateLock24_137",   "metalBox12copy2_144", "cupboareDoorscopy2_101", "cupboareDoorscopy_143",
                           "littleBox2copy_118", "fridgeLock_129",      "toolboxMc_125",          "cupboareDoorscopy3_111"};
  for (int i = 0; i < 8; ++i) {
    // Frame 1 is the closed view, so the first lock gets frame 2: lock1 is on 2, littleBox (index
    // 4) on 6 and disks (index 7) on 9, the view's last frame.
    labels[kViews[i]] = i + 2;
    // The same label as first and last frame keeps a lock on that one frame, so at most one lock
    // is on show at a time.
    view.push_back(placed(classes[i], kViews[i], 0, 0, json{kViews[i], kViews[i]}));
  }
  view.push_back(placed("text1copy26_135", "clue", 1000, 500, json{"lock1", "lock1"}));
  json twoFrames = framedClip(2, "look40");
  // A stop on both frames makes the crate, chests and door hold whichever look they are sent to,
  // so a test can read the frame later.
  twoFrames["stops"] = {1, 2};
  json lock1Kids = letterControls(json{1, 1});
  lock1Kids.push_back(placed("look40", "slate", 0, 0, json{2, 2}));
  // Lock 2 keeps wheels, arrows and lever on its open look: other objects under the same names.
  json lock2Kids = letterControls(json{1, 1});
  for (auto& p : letterControls(json{2, 2})) lock2Kids.push_back(p);
  json disks = json::array();
  // The disk art runs from -30 to 30 around its origin, so turning a disk leaves the centre of its
  // bounds where it was and repeated taps keep hitting it.
  for (int k = 1; k <= 3; ++k) disks.push_back(placed("disk", "diskmc" + std::to_string(k), 200.0 * k, 200));
  disks.push_back(placed("arrow", "lever", 400, 500));
  // The keys are the symbol names that placed() takes as its first argument. The scenery in the
  // root stands at y = 600, below the locks' controls, so a tap meant for a lock does not land on
  // a crate or chest.
  return {
      {"GameRoot",
       {{"kind", "clip"},
        {"class", "fixtureRoot"},
        {"children",
         {placed("view", "zooms", 0, 0), placed("twoFrames", "crate1", 0, 600), placed("twoFrames", "chest1", 100, 600),
          placed("twoFrames", "chest2", 200, 600), placed("shed", "shed", 300, 600)}}}},
      {"view", {{"kind", "clip"}, {"frames", 9}, {"labels", labels}, {"stops", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"children", view}}},
      {"look40", test::image(40, 40, "bounds")},
      {"arrow", test::button("look40")},
      {"twoFrames", twoFrames},
      {"shed", {{"kind", "clip"}, {"children", {placed("twoFrames", "door", 0, 0)}}}},
      {"wheelWin", {{"kind", "clip"}, {"children", {placed("look40", "", 0, 0), placed("field", "letter", 0, 0)}}}},
      {"field", test::text(40, 40)},
      {"crateLock24_137", {{"kind", "clip"}, {"frames", 2}, {"children", lock1Kids}}},
      {"metalBox12copy2_144", {{"kind", "clip"}, {"frames", 2}, {"children", lock2Kids}}},
      {"text1copy26_135", {{"kind", "clip"}, {"children", {placed("arrow", "btn1", 0, 0)}}}},
      {"symbols5", framedClip(5, "look40")},
      {"symbols4", framedClip(4, "look40")},
      // The shed's buttons have a fifth look for the chest lock's fifth symbol.
      {"cupboareDoorscopy2_101", cycleLock("abtn", 6, "symbols5")},
      {"cupboareDoorscopy_143", cycleLock("abtn", 4, "symbols5")},
      {"littleBox2copy_118", cycleLock("btnFlip", 4, "symbols4")},
      {"dial", {{"kind", "clip"}, {"children", {placed("look40", "", 0, 0), placed("field", "numb", 0, 0)}}}},
      {"fridgeLock_129", dialLock(3)},
      {"toolboxMc_125", dialLock(4)},
      {"diskLook", {{"kind", "image"}, {"svg", "sq.svg"}, {"x", -30}, {"y", -30}, {"w", 60}, {"h", 60}, {"hit", "bounds"}}},
      {"disk", {{"kind", "clip"}, {"children", {placed("diskLook", "", 0, 0)}}}},
      {"cupboareDoorscopy3_111", {{"kind", "clip"}, {"children", disks}}},
  };
}

// GoogleTest builds a new fixture for each test, so every test starts with its own World. Within a
// test the record and the game's fields last from one show() to the next, and the tests use this
// to check what locks share and remember.
class Locks : public ::testing::Test {
 protected:
  Locks() : w(lockWorld()) {}

  Clip& zooms() { return *w.root().childClip("zooms"); }
  // Shows a view afresh, as opening it from the room does.
  Clip& show(const std::string& view) {
    // Going through the closed frame takes the lock off the stage, so the next line places it anew
    // and it has to restore its look from the stored state. Take the returned reference after
    // every show() and don't go on using one from an earlier show.
    zooms().gotoAndStop(1);
    zooms().gotoAndStop(view);
    w.tick(3);  // a lock that forgot to stop would move on
    return *zooms().childClip(view);
  }
  DisplayObject& in(Clip& lock, const std::string& name) {
    DisplayObject* d = lock.child(name);
    // A wrong name is reported here, and the lock itself is returned so that the test can run on
    // without dereferencing null.
    EXPECT_TRUE(d) << name;
    return d ? *d : lock;
  }
  void tap(Clip& lock, const std::string& name, int times = 1) {
    // The name is looked up again before each tap, so a press that changes the lock's frame does
    // not leave the next one with an old object.
    for (int i = 0; i < times; ++i) w.tap(in(lock, name));
  }
  // Only the finger going down: the pointer is lifted far away from everything.
  void pressOnly(DisplayObject& obj) {
    // The release lands away from the object, so a control that acts on the press changes while
    // one that waits for a click does not. This is how the tests tell the two kinds apart.
    w.scene().pointerDown(obj.stageBounds().centre());
    w.scene().pointerUp({1279, 1});
  }
  // Reads the text drawn in the five windows, whereas keys("letter", 5) reads the record;
  // comparing both shows that the picture follows the stored state.
  std::string letters(Clip& lock) {
    std::string out;
    for (int k = 1; k <= 5; ++k) out += lock.childClip("letter" + std::to_string(k))->child("letter")->text();
    return out;
  }
  // Joins the values of prefix1 to prefix<count> into one string: an unset key gives '-', a string
  // is added as it is and a number is cut to an int. Settings 5, 1, 1, 1, 3, 1 read as "511131". A
  // bool adds nothing, so the result comes out shorter.
  std::string keys(const std::string& prefix, int count) {
    std::string out;
    for (int k = 1; k <= count; ++k) {
      auto v = w.record().read(prefix + std::to_string(k));
      if (!v) out += '-';
      else if (auto* t = std::get_if<std::string>(&*v)) out += *t;
      else if (auto* n = std::get_if<double>(&*v)) out += std::to_string(static_cast<int>(*n));
    }
    return out;
  }
  const std::string& info() { return w.game().fields.info; }

  World w;
};

TEST_F(Locks, WheelsStartAtAWrapAndAreSharedByBothLocks) {
  Clip& lock1 = show("lock1");
  // Nothing has been written before this point, so showing the lock is what puts the default A in
  // the five keys.
  EXPECT_EQ(keys("letter", 5), "AAAAA");
  EXPECT_EQ(letters(lock1), "AAAAA");
  tap(lock1, "downA1");
  EXPECT_EQ(keys("letter", 5), "ZAAAA") << "down on A gives Z";
  tap(lock1, "upA1");
  EXPECT_EQ(keys("letter", 5), "AAAAA") << "up on Z gives A";
  tap(lock1, "upA2", 25);
  EXPECT_EQ(keys("letter", 5), "AZAAA");
  tap(lock1, "upA2");
  EXPECT_EQ(keys("letter", 5), "AAAAA") << "26 presses come round";
  tap(lock1, "downA3");
  tap(lock1, "upA5", 2);
  // Wheel 3 went one down from A to Z and wheel 5 two up from A to C; wheels 1 and 2 are back at
  // A.
  EXPECT_EQ(letters(lock1), "AAZAC");

  Clip& lock2 = show("lock2");
  EXPECT_EQ(letters(lock2), "AAZAC") << "the other lock shows the same wheels";
  tap(lock2, "upA3");
  EXPECT_EQ(letters(show("lock1")), "AAAAC");
}

// Only a damaged record holds anything but a capital in a wheel's key: it reads as unset, so the lock writes its
// default there (the other wheels keep theirs) and the wheel turns; a number is never drawn across the room.
TEST_F(Locks, AWheelKeyHoldingAnythingButACapitalReadsAsUnset) {
  // The strings cover a small letter, two letters, none, and the characters just outside the
  // capitals: '@' comes right before 'A' in ASCII and '[' right after 'Z'. Of the numbers, 1e308
  // is far too large for an int.
  const Value values[] = {std::string("a"), std::string("AB"), std::string(""), std::string("?"), std::string("["),
                          std::string("@"), 3.0, 1e308, -1.0, true};
  for (const Value& value : values) {
    SCOPED_TRACE(std::visit([](auto v) { std::ostringstream o; o << v; return o.str(); }, value));
    // The five keys are set again on each round because the round before turned wheel 2. Wheel 1
    // must hold a capital here, since an unreadable letter1 resets the whole row and would hide
    // whether wheel 2 is mended alone.
    w.record().write("letter1", "A");
    w.record().write("letter2", value);
    w.record().write("letter3", "C");
    w.record().write("letter4", "D");
    w.record().write("letter5", "E");
    Clip& lock = show("lock2");
    EXPECT_TRUE(w.record().is("letter2", "A"));
    EXPECT_EQ(letters(lock), "AACDE");
    tap(lock, "upA2");
    EXPECT_TRUE(w.record().is("letter2", "B"));
    EXPECT_EQ(lock.childClip("letter2")->child("letter")->text(), "B");
  }
  // letter1 unreadable: the five are written together, as on a first show.
  w.record().write("letter1", 1e308);
  // Wheels 2 to 5 held B, C, D and E after the last round, so five A's show that readable wheels
  // are overwritten too in this case.
  EXPECT_EQ(letters(show("lock2")), "AAAAA");
}

TEST_F(Locks, LockOneWantsTheClueThenWavesAndOpensInPlace) {
  Clip& lock = show("lock1");
  // The taps of the walkthrough from A A A A A.
  tap(lock, "downA1", 4);
  // Counting from A: four down is W, five down is V, four up is E and eight down, past Z, is S.
  // Wheel 2 stays at A.
  tap(lock, "downA3", 5);
  tap(lock, "upA4", 4);
  tap(lock, "downA5", 8);
  EXPECT_EQ(letters(lock), "WAVES");
  tap(lock, "lever");
  EXPECT_EQ(info(), "You need to find a clue for this first!");
  EXPECT_FALSE(w.record().has("abox"));
  EXPECT_EQ(lock.currentFrame(), 1);

  // With this key at 2 the lock stops asking for the clue and judges the word instead.
  w.record().write("itm3", 2.0);
  // One wheel off, WBVES, checks that the clue alone does not open the lock.
  tap(lock, "upA2");
  tap(lock, "lever");
  EXPECT_EQ(info(), "That wasn't right.");
  EXPECT_EQ(lock.currentFrame(), 1);
  tap(lock, "downA2");
  tap(lock, "lever");
  EXPECT_EQ(info(), "That worked!!");
  EXPECT_TRUE(w.record().is("abox", 1.0));
  EXPECT_EQ(lock.currentFrame(), 2);
  w.tick(3);
  EXPECT_EQ(lock.currentFrame(), 2) << "holds its open look";
  // Placed anew, the lock finds abox in the record and goes straight to its open look.
  EXPECT_EQ(show("lock1").currentFrame(), 2);

  // Lock 2 follows its own key: shut, and WAVES is not its word.
  Clip& lock2 = show("lock2");
  EXPECT_EQ(lock2.currentFrame(), 1);
  EXPECT_EQ(letters(lock2), "WAVES");
  tap(lock2, "lever");
  EXPECT_EQ(info(), "That wasn't right.");
}

TEST_F(Locks, LockTwoOpensTheCrateAndClosesTheViewWithoutAnyClue) {
  // The wheels start at lock 1's word, as a player who has just opened that lock would leave them.
  // The keys are written before the first show, so the lock takes them over instead of its
  // defaults.
  w.record().write("letter1", "W");
  w.record().write("letter2", "A");
  w.record().write("letter3", "V");
  w.record().write("letter4", "E");
  w.record().write("letter5", "S");
  Clip& lock = show("lock2");
  // W eight down is O, A seven down past Z is T, V two down is T and S one down is R; wheel 4
  // already shows E.
  tap(lock, "downA1", 8);
  tap(lock, "downA2", 7);
  tap(lock, "downA3", 2);
  tap(lock, "downA5", 1);
  EXPECT_EQ(letters(lock), "OTTER");
  tap(lock, "lever");
  EXPECT_EQ(info(), "That worked!!");
  EXPECT_TRUE(w.record().is("crateLock1", 1.0));
  EXPECT_FALSE(w.record().has("abox"));
  EXPECT_EQ(w.root().childClip("crate1")->currentFrame(), 2);
  EXPECT_EQ(zooms().currentFrame(), 1) << "the view closes";

  // Shown again: the open look, whose own windows and arrows are restored and work.
  w.root().childClip("crate1")->gotoAndStop(1);
  Clip& open = show("lock2");
  EXPECT_EQ(open.currentFrame(), 2);
  EXPECT_EQ(letters(open), "OTTER");
  tap(open, "upA1");
  EXPECT_EQ(letters(open), "PTTER");
  tap(open, "downA1");
  tap(open, "lever");
  // The crate was put back to frame 1 by hand before this show, so frame 2 can only come from the
  // second pull.
  EXPECT_EQ(w.root().childClip("crate1")->currentFrame(), 2) << "a second pull opens the crate again";
  EXPECT_EQ(zooms().currentFrame(), 1);
}

TEST_F(Locks, ClueNoteGivesLockOnesLettersOnRelease) {
  // A known text beforehand makes it visible that the press alone leaves the message untouched.
  w.game().setInfo("before");
  Clip& lock = show("lock1");
  DisplayObject& note = *zooms().childClip("clue")->child("btn1");
  w.scene().pointerDown(note.stageBounds().centre());
  EXPECT_EQ(info(), "before") << "nothing while the finger is down";
  w.scene().pointerUp(note.stageBounds().centre());
  std::string clue = info();
  // An ASSERT, because the permutation check below reads five characters from the start of the
  // clue and must not run past a shorter one.
  ASSERT_EQ(clue.size(), 8u);
  EXPECT_EQ(clue, "VESAW???");
  // The note's letters, put in order on the wheels, are lock 1's word.
  EXPECT_TRUE(std::is_permutation(clue.begin(), clue.begin() + 5, std::string("WAVES").begin()));
  pressOnly(in(lock, "upA1"));
  EXPECT_EQ(keys("letter", 5), "BAAAA") << "the arrows act on the press itself";
}

TEST_F(Locks, CycleButtonsStepThroughTheirSymbols) {
  struct Case {
    const char* view;
    const char* button;
    std::vector<int> after;  // settings after each press, from the first symbol
  };
  // The chest steps through five symbols, the shed and the little box through four. Each list ends
  // at 1, so a round leaves its key as it found it, which matters for abtn1 to abtn4 as chest and
  // shed share them.
  const Case cases[] = {{"chest1Lock", "abtn6", {2, 3, 4, 5, 1}},
                        {"shedLock", "abtn1", {2, 3, 4, 1}},
                        {"littleBox", "btnFlip4", {2, 3, 4, 1}}};
  for (const Case& c : cases) {
    Clip& lock = show(c.view);
    Clip& button = *lock.childClip(c.button);
    EXPECT_EQ(button.currentFrame(), 1) << c.view;
    EXPECT_TRUE(w.record().is(c.button, 1.0)) << c.view;
    for (int expected : c.after) {
      // Pressing without a click on the button shows that these buttons act when the finger goes
      // down.
      pressOnly(button);
      EXPECT_TRUE(w.record().is(c.button, static_cast<double>(expected))) << c.view << " " << expected;
      EXPECT_EQ(button.currentFrame(), expected) << c.view;
    }
  }
  EXPECT_EQ(keys("btnFlip", 4), "1111");
  EXPECT_EQ(keys("abtn", 6), "111111");
}

TEST_F(Locks, ShedAndChestShareTheirFirstFourButtonsAndAFiveSticksOnTheShed) {
  Clip& chest = show("chest1Lock");
  tap(chest, "abtn1", 4);
  tap(chest, "abtn5", 2);
  // Four presses take abtn1 from 1 to 5 and two take abtn5 from 1 to 3.
  EXPECT_EQ(keys("abtn", 6), "511131");
  Clip& shed = show("shedLock");
  EXPECT_EQ(shed.childClip("abtn1")->currentFrame(), 5);
  tap(shed, "abtn1", 3);
  EXPECT_EQ(keys("abtn", 4), "5111") << "the shed's four symbols never move a 5";
  EXPECT_EQ(shed.childClip("abtn1")->currentFrame(), 5);
  tap(shed, "abtn2");
  EXPECT_EQ(show("chest1Lock").childClip("abtn2")->currentFrame(), 2);
  // The chest knows the fifth symbol, so there the same button moves on from 5 and wraps to 1,
  // which frees it on the shed as well.
  tap(*zooms().childClip("chest1Lock"), "abtn1");
  EXPECT_EQ(show("shedLock").childClip("abtn1")->currentFrame(), 1);
}

TEST_F(Locks, CycleLocksOpenWithTheWalkthroughTaps) {
  // The shed from 1 1 1 1; then the chest from the 3 1 4 2 that the shed leaves.
  Clip& shed = show("shedLock");
  // From 1 1 1 1 this gives 3 1 4 1, one press short on the last button, so the first pull must
  // fail; the later tap on abtn4 completes 3 1 4 2.
  tap(shed, "abtn1", 2);
  tap(shed, "abtn3", 3);
  tap(shed, "lever");
  EXPECT_EQ(info(), "That wasn't right.");
  EXPECT_FALSE(w.record().has("shedLock"));
  tap(shed, "abtn4");
  tap(shed, "lever");
  EXPECT_EQ(info(), "That worked!!");
  EXPECT_TRUE(w.record().is("shedLock", 1.0));
  EXPECT_EQ(w.root().childClip("shed")->childClip("door")->currentFrame(), 2);
  EXPECT_EQ(zooms().currentFrame(), 1);
  EXPECT_EQ(show("shedLock").currentFrame(), 2);
  EXPECT_EQ(show("chest1Lock").currentFrame(), 1) << "each lock follows its own key";

  Clip& chest = *zooms().childClip("chest1Lock");
  // The chest wraps after 5, so 3 goes through 4, 5 and 1 to 2 in four presses, and 4 goes through
  // 5 to 1 in two. Buttons 5 and 6 start at 1, since the shed has none of these: 3 1 4 2 1 1
  // becomes 2 4 1 3 5 1.
  const int presses[] = {4, 3, 2, 1, 4, 0};
  for (int k = 0; k < 6; ++k) tap(chest, "abtn" + std::to_string(k + 1), presses[k]);
  EXPECT_EQ(keys("abtn", 6), "241351");
  tap(chest, "lever");
  EXPECT_TRUE(w.record().is("chest1", 1.0));
  EXPECT_EQ(w.root().childClip("chest1")->currentFrame(), 2);
  EXPECT_EQ(zooms().currentFrame(), 1);

  Clip& box = show("littleBox");
  // From 1 1 1 1 these presses set 4 2 1 3.
  const int boxPresses[] = {3, 1, 0, 2};
  for (int k = 0; k < 4; ++k) tap(box, "btnFlip" + std::to_string(k + 1), boxPresses[k]);
  tap(box, "lever");
  EXPECT_TRUE(w.record().is("lockbox1", 1.0));
  EXPECT_EQ(box.currentFrame(), 2) << "the little box opens in place";
  EXPECT_EQ(zooms().currentFrame(), zooms().symbol().labels.at("littleBox"));
  tap(box, "btnFlip1");
  // The tap wrapped the first button from 4 to 1, and the other three keep the opening setting.
  EXPECT_EQ(keys("btnFlip", 4), "1213") << "its buttons stay on the open look";
}

TEST_F(Locks, DialsCountUpAndWrapTheLockerOnPressTheToolboxOnClick) {
  struct Case {
    const char* view;
    bool onPress;
  };
  for (Case c : {Case{"locker", true}, Case{"toolbox", false}}) {
    Clip& lock = show(c.view);
    DisplayObject& numb = *lock.childClip("n2")->child("numb");
    EXPECT_EQ(numb.text(), "0") << c.view;
    pressOnly(in(lock, "n2"));
    EXPECT_EQ(numb.text(), c.onPress ? "1" : "0") << c.view;
    // The locker's dial already stands at 1 from the press above, so it needs one tap fewer to
    // reach 9.
    tap(lock, "n2", c.onPress ? 8 : 9);
    EXPECT_EQ(numb.text(), "9") << c.view;
    tap(lock, "n2");
    EXPECT_EQ(numb.text(), "0") << c.view;
  }
  EXPECT_EQ(keys("pplock", 3), "000");
  // The index is the dial's number, so entry 2 belongs to n2; the toolbox keeps its dials in the
  // game's fields.
  EXPECT_EQ(w.game().fields.pLock[2], 0);
  EXPECT_FALSE(w.record().has("pLock2")) << "the toolbox writes nothing to the record";
}

TEST_F(Locks, DialLocksOpenInPlaceAndAreIndependent) {
  Clip& locker = show("locker");
  // 7 3 1 is one short on the last dial; a further tap makes it 7 3 2, which opens the locker.
  tap(locker, "n1", 7);
  tap(locker, "n2", 3);
  tap(locker, "n3", 1);
  tap(locker, "btn");
  EXPECT_EQ(info(), "That wasn't right.");
  tap(locker, "n3");
  tap(locker, "btn");
  EXPECT_EQ(info(), "That worked!!");
  EXPECT_TRUE(w.record().is("LOKER3", 1.0));
  EXPECT_EQ(locker.currentFrame(), 2);

  Clip& toolbox = show("toolbox");
  EXPECT_EQ(toolbox.childClip("n1")->child("numb")->text(), "0") << "not the locker's dials";
  const int presses[] = {2, 5, 0, 3};
  for (int k = 0; k < 4; ++k) tap(toolbox, "n" + std::to_string(k + 1), presses[k]);
  // The dials already stand right at 2 5 0 3, so only the release away from the button can be why
  // the toolbox stays shut here.
  pressOnly(in(toolbox, "btn"));
  EXPECT_FALSE(w.game().fields.toolBoxG) << "the toolbox acts on release";
  tap(toolbox, "btn");
  EXPECT_EQ(w.game().fields.toolBoxG, 1);
  EXPECT_EQ(toolbox.currentFrame(), 2);
  EXPECT_FALSE(w.record().has("toolBoxG"));
}

TEST_F(Locks, ToolboxSurvivesANewGameButNotARestart) {
  Clip& toolbox = show("toolbox");
  const int presses[] = {2, 5, 0, 3};
  for (int k = 0; k < 4; ++k) tap(toolbox, "n" + std::to_string(k + 1), presses[k]);
  tap(toolbox, "btn");
  // The locker is opened as the counterpart: its state is in the record, the toolbox's in the
  // game's fields, so clearing the record shuts the one and not the other.
  Clip& locker = show("locker");
  tap(locker, "n1", 7);
  tap(locker, "n2", 3);
  tap(locker, "n3", 2);
  tap(locker, "btn");

  w.record().clear();  // what New Game does to the record
  EXPECT_EQ(show("toolbox").currentFrame(), 2);
  EXPECT_EQ(w.game().fields.pLock[2], 5);
  EXPECT_EQ(show("locker").currentFrame(), 1);
  // Clearing the record reset the dials to 0 as well, so the full 7 3 2 is dialled again. This
  // puts the open state back in the record for the restart to keep.
  tap(*zooms().childClip("locker"), "n1", 7);
  tap(*zooms().childClip("locker"), "n2", 3);
  tap(*zooms().childClip("locker"), "n3", 2);
  tap(*zooms().childClip("locker"), "btn");

  w.restart();
  // After the restart the fields are back at their defaults, so the toolbox is shut with its dials
  // at 0. Objects from before the restart are not used again.
  Clip& again = show("toolbox");
  EXPECT_EQ(again.currentFrame(), 1);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(again.childClip("n" + std::to_string(k))->child("numb")->text(), "0");
  EXPECT_EQ(show("locker").currentFrame(), 2) << "the locker's state is in the record";
}

TEST_F(Locks, DisksTurnBySixteenthsAndOpenChestTwoOnlyAtZero) {
  Clip& lock = show("disks");
  auto angle = [&](int k) { return lock.child("diskmc" + std::to_string(k))->rotation(); };
  // One press is 360 / 16 = 22.5 degrees, so the disks start 3, 9 and 2 steps from 0 and need 13,
  // 7 and 14 presses. Multiples of 22.5 in this range are exact in a double, so the angles can be
  // compared with EXPECT_EQ.
  EXPECT_EQ(angle(1), 67.5);
  EXPECT_EQ(angle(2), 202.5);
  EXPECT_EQ(angle(3), 45);
  EXPECT_TRUE(w.record().is("diskPo2", 202.5));
  tap(lock, "diskmc1", 12);
  EXPECT_EQ(angle(1), 337.5);
  tap(lock, "diskmc1");
  EXPECT_TRUE(w.record().is("diskPo1", 0.0)) << "a full turn is 0, never 360";
  EXPECT_EQ(angle(1), 0);
  tap(lock, "diskmc2", 7);
  tap(lock, "diskmc3", 14);
  EXPECT_EQ(angle(2), 0);
  EXPECT_EQ(angle(3), 0);
  // One press past 0 spoils a single disk while the other two stand right, and the lever must
  // refuse it. The 15 presses further down finish that turn: 22.5 + 15 * 22.5 = 360, which is
  // stored as 0.
  tap(lock, "diskmc3");
  EXPECT_TRUE(w.record().is("diskPo3", 22.5));
  tap(lock, "lever");
  EXPECT_EQ(info(), "That wasn't right.");
  EXPECT_FALSE(w.record().has("chest2"));
  tap(lock, "diskmc3", 15);
  EXPECT_EQ(angle(3), 0);
  tap(lock, "lever");
  EXPECT_EQ(info(), "That worked!!");
  EXPECT_TRUE(w.record().is("chest2", 1.0));
  EXPECT_EQ(w.root().childClip("chest2")->currentFrame(), 2);
  EXPECT_EQ(zooms().currentFrame(), 1);

  // Shown again, the disks still stand at 0 and the lever does it all again.
  w.game().setInfo("");
  Clip& again = show("disks");
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(again.child("diskmc" + std::to_string(k))->rotation(), 0);
  tap(again, "lever");
  // The message was emptied before this show, so the text must come from the second pull.
  EXPECT_EQ(info(), "That worked!!");
  EXPECT_TRUE(w.record().is("chest2", 1.0));
  EXPECT_EQ(zooms().currentFrame(), 1);
  Clip& third = show("disks");
  tap(third, "diskmc2", 16);
  EXPECT_EQ(third.child("diskmc2")->rotation(), 0) << "16 presses come round";
}

}  // namespace
}  // namespace st
