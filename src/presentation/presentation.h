#pragma once
// What the player sees move besides the game itself, decided in one place: which moment of the game starts which
// effect, and how each is laid over the display list. It reads the scene and is told of the game's moments
// (Cues); it writes nothing the game reads, and its only randomness comes from the tick and a fixed seed. Every
// effect is a function of the scene's tick, so a script's screenshot at a chosen tick shows it.
//
//   room change       the last frame fades out over the new room (the room changed on its own tick)
//   view opened       the view grows from the control that opened it; closed, it shrinks back to it
//   pickup            the item flies from where it lay to its place, which swells once; a short buzz
//   tap on nothing    a ripple where the finger landed
//   bone dragged      lifted above the finger, larger, its shadow on the floor beneath
//   wrong code        the lock shakes; a double buzz (a right one: a longer buzz)
//   air running out   see air_alarm.h; end screen: see end_motes.h
#include <memory>
#include <optional>
#include <vector>

#include "game/cues.h"
#include "platform/effects.h"
#include "platform/presenter.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace st {

class Presentation : public Presenter, public Cues {
 public:
  Presentation(Scene& scene, Haptics& haptics);
  ~Presentation() override;

  void pressing(Point p, const DisplayObject* control) override;
  void settled() override;
  void decorate(DisplayList& list) const override;

  void pickedUp(const DisplayObject& item, int place) override;
  void wrongCode(const DisplayObject& lock) override;
  void codeAccepted(const DisplayObject& lock) override;

  // Whether any effect is under way (the window then draws every tick; when none is, a still screen stays still).
  bool moving() const;

 private:
  long long now() const { return scene_.ticks(); }
  const Clip* zooms() const;
  const Clip* airMeter() const;
  void keepFrame();
  void addCrossfade(DisplayList& list) const;
  void addView(DisplayList& list) const;
  void addFlight(DisplayList& list) const;
  void addShake(DisplayList& list) const;
  void addLift(DisplayList& list) const;
  void addRipples(DisplayList& list) const;

  Scene& scene_;
  Haptics& haptics_;

  // The frame last drawn as the scene settled, kept for the effect that outlives its elements.
  std::unique_ptr<KeptFrame> kept_;
  DisplayList keptList_;  // the list kept_ is taken from, built in the same room each time
  unsigned long long keptRevision_ = ~0ULL;
  bool keptBlackout_ = false;  // it was fading out for want of air
  int rootFrame_ = 0, viewFrame_ = 1;

  struct Crossfade {
    long long start;
    int ticks;
    std::unique_ptr<KeptFrame> from;
    bool fromBlack = false;  // out of air: from black, not from the frame kept
  };
  std::optional<Crossfade> crossfade_;

  struct Press {
    long long tick;
    Rect control;
  };
  std::optional<Press> lastPress_;

  struct View {
    long long start;
    Rect control;  // where it grows from and shrinks back to
    bool opening;
    std::unique_ptr<KeptFrame> closed;  // a closing view's last frame
  };
  std::optional<View> view_;
  Rect viewControl_;  // the control that opened the view now open

  struct Flight {
    long long start;
    Rect from;
    int place;
  };
  std::optional<Flight> flight_;
  mutable std::vector<DrawItem> flying_;  // the flying icon's items while decorate moves them to the top

  struct Shake {
    long long start;
    std::weak_ptr<const DisplayObject> lock;
  };
  std::optional<Shake> shake_;

  struct Lift {
    long long start;
    std::weak_ptr<const DisplayObject> bone;
    bool dropping;
  };
  std::optional<Lift> lift_;

  struct Ripple {
    long long start;
    Point at;
  };
  std::vector<Ripple> ripples_;
};

}  // namespace st
