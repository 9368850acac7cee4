/*
 * Shows the disk only while each bone's stage bounds touch the platform's, tested afresh on every
 * tick. startTest attaches the test to the scene under a name and stopTest detaches it by the same
 * name, so the two strings must stay equal.
 */
#include "puzzles/bone_test.h"

namespace st::bones {

namespace {
const char* const kBoneNames[7] = {"bone1", "bone2", "bone3", "bone4", "bone5", "bone6", "bone7"};
}

void startTest(Game& game) {
  game.scene.attachTick("handleCollision", [&game] { handleCollision(game); });
}

void stopTest(Game& game) { game.scene.detachTick("handleCollision"); }

void handleCollision(Game& game) {
  Clip& root = game.root();
  Clip* group = root.childClip("bones");
  DisplayObject* platform = root.child("platform1");
  Clip* stones = root.childClip("stoneSet1");
  DisplayObject* disk = stones ? stones->child("disk") : nullptr;
  if (!group || !platform || !disk) return;  // not on screen: nothing to test
  Rect target = platform->stageBounds();
  bool all = true;
  for (const char* name : kBoneNames) {
    DisplayObject* bone = group->child(name);
    // A bone missing from the group counts as not touching, so the disk stays hidden.
    if (!bone || !bone->stageBounds().touches(target)) {
      all = false;
      break;
    }
  }
  disk->setVisible(all);
}

}  // namespace st::bones
