#pragma once
// The game's moments that the presentation answers with motion and a buzz. Controllers announce them where they
// happen; what is shown or felt is the presentation's business, and nothing it does comes back into the game.
namespace st {

class DisplayObject;

class Cues {
 public:
  virtual ~Cues() = default;
  // An item is taken from `item` (still drawn where it lay) into inventory place 1..10.
  virtual void pickedUp(const DisplayObject& item, int place) = 0;
  // A lock was tried and did not open; `lock` is the lock's own clip.
  virtual void wrongCode(const DisplayObject& lock) = 0;
  // A lock opened.
  virtual void codeAccepted(const DisplayObject& lock) = 0;
};

}  // namespace st
