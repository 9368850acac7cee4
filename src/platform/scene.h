#pragma once
// The scene: the display tree under the root clip, its tick, per-tick actions and pointer input.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/presenter.h"
#include "platform/screens_in_reach.h"

namespace st {

// Answers whether a picture covers a point (alpha hit areas); the renderer provides it.
class AlphaTester {
 public:
  virtual ~AlphaTester() = default;
  virtual bool covers(const Symbol& image, Point local) = 0;
};

class Scene {
 public:
  using Factory = std::function<std::unique_ptr<Controller>(Clip&)>;

  Scene(const Library& library, Factory controllers, AlphaTester* alpha);
  ~Scene();

  const Library& library() const { return library_; }
  // Builds the root clip and runs its frame 1; the root then plays.
  void boot();
  Clip& root() const { return *root_; }

  // One tick of the timeline (see frame_lifecycle.cpp for the order).
  void tick();
  long long ticks() const { return ticks_; }

  // Per-tick actions, attached and detached by id; attaching an id twice adds nothing.
  void attachTick(const std::string& id, std::function<void()> fn);
  void detachTick(const std::string& id);
  bool tickAttached(const std::string& id) const;
  std::vector<std::string> tickActionIds() const;

  // Pointer input in stage coordinates.
  void pointerDown(Point p);
  void pointerMove(Point p);
  void pointerUp(Point p);
  Point pointer() const { return pointer_; }
  // The element that takes a press at p: the topmost visible, mouse-enabled picture or button under it. Without
  // `alphaMasks` a picture hit by its alpha counts by its rectangle (for looks that ask what lies over a point
  // without having a mask made on the spot).
  DisplayObject* hitTest(Point p, bool alphaMasks = true) const;
  void startDrag(DisplayObject& obj);
  void stopDrag();
  DisplayObject* dragged() const;

  // Called after every handler batch, frame-action batch and tick (the game commits its record there).
  void setAfterEvent(std::function<void()> fn) { afterEvent_ = std::move(fn); }
  // For code that changes the scene outside a press or a tick (automation shortcuts, the deactivation notice).
  void afterAction() { finishEvent(); }

  // The presentation laid over this scene's display list (see presenter.h); null for none.
  void setPresenter(Presenter* p) { presenter_ = p; }
  const Presenter* presenter() const { return presenter_; }

  // The screens a player can reach from the one shown, as the game tells (what backends make ahead); without a
  // teller, the screen shown alone.
  void setReach(std::function<ScreensInReach()> fn) { reach_ = std::move(fn); }
  ScreensInReach screensInReach() const {
    return reach_ ? reach_() : ScreensInReach{{root_ ? root_->currentFrame() : 1}, {}, 1, {}};
  }

  // Every change that can alter the picture bumps this; the renderer compares its draw list anyway.
  void touch() { ++revision_; }
  unsigned long long revision() const { return revision_; }

  // Internal: used by Clip.
  std::unique_ptr<Controller> makeController(Clip& clip) { return factory_ ? factory_(clip) : nullptr; }
  void startNewcomers(Clip& parent);
  void runFirstFrame(Clip& clip);

 private:
  DisplayObject* hitTestIn(DisplayObject& obj, Point stage, const Affine& parentWorld, bool alphaMasks) const;
  void dispatchChain(PointerEvent e, DisplayObject& target);
  bool takesPressLook(const DisplayObject& control) const;
  void finishEvent();

  const Library& library_;
  Factory factory_;
  AlphaTester* alpha_;
  std::shared_ptr<Clip> root_;
  long long ticks_ = 0;
  struct TickAction {
    std::string id;
    std::function<void()> fn;
    bool detached = false;  // detached while a tick ran: erased once it ends (its function may be running)
  };
  // A deque: an action attached while the tick runs the actions moves none of them.
  std::deque<TickAction> tickActions_;
  bool runningActions_ = false;
  // The clips a tick advances, kept between ticks for its room (emptied at the end of each tick).
  std::vector<std::shared_ptr<Clip>> tickOrder_;
  Point pointer_;
  std::weak_ptr<DisplayObject> pressTarget_, pressedButton_, pressLooked_, drag_;
  Point dragOffset_;
  std::function<void()> afterEvent_;
  Presenter* presenter_ = nullptr;
  std::function<ScreensInReach()> reach_;
  unsigned long long revision_ = 0;
};

}  // namespace st
