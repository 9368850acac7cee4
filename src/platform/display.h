#pragma once
// The display tree: clips (timelines with children), pictures, text fields and buttons.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/geometry.h"

namespace st {

class Clip;
class Scene;

enum class PointerEvent { Press, Release, Click };

// Every element on the stage. Elements are shared_ptr-owned by their parent so that a pass over the tree can
// keep an element alive (and ignore it: `removed`) after an action has taken it off the stage.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  using Handler = std::function<void(DisplayObject& target)>;

  DisplayObject(Scene& scene, const Symbol& symbol, Clip* parent, const Placement* placement);
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  const Symbol& symbol() const { return *symbol_; }
  Symbol::Kind kind() const { return symbol_->kind; }
  const std::string& name() const { return name_; }
  const std::string& artClass() const { return symbol_->artClass; }
  Clip* parent() const { return parent_; }
  Scene& scene() const { return scene_; }
  const Placement* placement() const { return placement_; }
  bool removed() const { return removed_; }
  bool& removedFlag() { return removed_; }  // for the frame lifecycle only

  // Position, rotation (degrees, clockwise) and scale, in the parent's space, about the registration point.
  double x() const { return x_; }
  double y() const { return y_; }
  double rotation() const { return rotation_; }
  void setPosition(double x, double y);
  void setRotation(double degrees);
  void setScale(double sx, double sy);
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double alpha() const { return alpha_; }
  void setAlpha(double a);

  bool visible() const { return visible_; }
  void setVisible(bool v);
  void setVisibleRaw(bool v) { visible_ = v; }  // no redraw implied (hit testing only)
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool e) { mouseEnabled_ = e; }
  bool onStageVisible() const;  // this and every ancestor visible

  Affine localTransform() const { return Affine::place(x_, y_, rotation_, scaleX_, scaleY_); }
  // What is drawn: the local transform with the pressed look on top. Hit testing and bounds leave the look out,
  // so a held control does not slip from under the finger as it shrinks.
  Affine drawTransform() const;
  Affine worldTransform() const;
  // Axis-aligned bounds in stage coordinates of everything drawn inside (hidden parts excluded).
  Rect stageBounds() const;
  virtual Rect localBounds() const;  // in own space

  // Handlers are attached under an id; attaching an id the element already has adds nothing.
  void on(PointerEvent e, const std::string& id, Handler h);
  void off(PointerEvent e, const std::string& id);
  bool hasHandlers(PointerEvent e) const { return !handlers_[static_cast<int>(e)].empty(); }
  void dispatch(PointerEvent e, DisplayObject& target);

  // Text fields
  const std::string& text() const { return text_; }
  void setText(const std::string& t);

  // Buttons show their down look while held.
  bool pressed() const { return pressed_; }
  void setPressed(bool p);
  // Every control shows the pressed look while the finger is down on it (set by the scene's input): drawn at
  // kPressedScale about the centre of its own bounds.
  static constexpr double kPressedScale = 0.94;
  bool pressLook() const { return pressLook_; }
  void setPressLook(bool on);

  std::string path() const;  // dotted instance-name path from the root, for messages

 protected:
  friend class Clip;
  friend class Scene;
  Scene& scene_;
  const Symbol* symbol_;
  Clip* parent_;
  const Placement* placement_;
  std::string name_;
  double x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
  bool visible_ = true, mouseEnabled_ = true;
  bool removed_ = false;
  bool movedByCode_ = false;  // a tween no longer drives it
  std::string text_;
  bool pressed_ = false;
  bool pressLook_ = false;
  Point pressPivot_;
  struct Entry {
    std::string id;
    Handler fn;
  };
  std::vector<Entry> handlers_[3];
};

class Controller;

// A TimelineClip. Also used for buttons (their looks are children) so that one tree walk covers everything.
class Clip : public DisplayObject {
 public:
  Clip(Scene& scene, const Symbol& symbol, Clip* parent, const Placement* placement);
  ~Clip() override;

  int currentFrame() const { return frame_; }
  int totalFrames() const { return symbol_->frames; }
  std::string currentLabel() const { return symbol_->labelOfFrame(frame_); }
  bool playing() const { return playing_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  // Show a frame by number or label and stop or play there. Runs the frame's action and the first-frame
  // actions of the children that come on screen before returning (see frame_lifecycle.cpp).
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(const std::string& label);
  void nextFrame();  // one frame forward and stop; nothing on the last frame
  void prevFrame();  // one frame back and stop; nothing on frame 1

  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  DisplayObject* child(const std::string& name) const;
  Clip* childClip(const std::string& name) const;
  void moveChildToTop(DisplayObject& child);

  Controller* controller() const { return controller_.get(); }
  Rect localBounds() const override;

 private:
  friend class Scene;
  void showFrame(int frame, bool play);
  void rebuildChildren();
  void applyTweens();
  std::shared_ptr<DisplayObject> create(const Placement& p);

  int frame_ = 1;
  bool playing_ = false;
  bool started_ = false;  // its first-frame action has run (or a goto has taken its place)
  std::vector<std::shared_ptr<DisplayObject>> children_;
  std::unique_ptr<Controller> controller_;
};

// Game logic bound to a clip by its art class.
class Controller {
 public:
  explicit Controller(Clip& clip) : clip_(clip) {}
  virtual ~Controller() = default;
  // Runs each time the clip arrives at `frame` (by playing, wrapping, or being shown there).
  virtual void frameAction(int frame) { (void)frame; }

 protected:
  Clip& clip_;
};

}  // namespace st
