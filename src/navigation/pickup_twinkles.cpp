// Pickups that catch the light: every few seconds a glint flares on each item lying where a tap would take it.
// The layer twinkles the pickups of the clip it stands in (the rooms on the GameRoot, or the open close-up view),
// leaving out clips that hold a twinkle layer of their own. A pickup twinkles only while its `itm` shows and
// nothing lies over it (a shut door, a lid, an open view over the room), so a glint never gives away what the
// player cannot see.
#include <algorithm>
#include <memory>
#include <vector>

#include "inventory/inventory.h"
#include "navigation/ambient.h"

namespace st {
namespace {

constexpr const char* kLayerClass = "lifeTwinkles";
constexpr int kFlare = 4;  // steps a glint lasts

bool holdsLayer(const Clip& clip) {
  for (const auto& c : clip.children())
    if (c->artClass() == kLayerClass) return true;
  return false;
}

bool within(const DisplayObject* o, const DisplayObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

class PickupTwinkles : public ambient::StepController {
 public:
  using StepController::StepController;

 private:
  void onTick(long long s, bool newStep) override {
    // Between steps only what goes at once is looked at (a pickup taken, a view opened over the room); what lies
    // over a pickup is asked once per step, which spares a walk of the tree on every tick.
    bool inSight = clip_.parent() != &game_.root() || ambient::roomInSight(game_);
    if (!newStep && inSight == inSight_ && std::all_of(items_.begin(), items_.end(), [](const auto& w) {
          auto o = w.lock();
          return o && !o->removed() && o->onStageVisible();
        }))
      return;
    inSight_ = inSight;
    std::vector<DisplayObject*> items;
    if (Clip* scope = clip_.parent(); scope && inSight) collect(*scope, items);
    items_.clear();
    for (DisplayObject* o : items) items_.push_back(o->weak_from_this());
    int k = 0;
    for (const auto& child : clip_.children()) {
      auto* spark = dynamic_cast<Clip*>(child.get());
      if (!spark || spark->name().rfind("spark", 0) != 0) continue;
      bool shown = k < static_cast<int>(items.size()) && place(*spark, *items[static_cast<size_t>(k)], s);
      if (spark->visible() != shown) spark->setVisible(shown);
      ++k;
    }
  }

  // The visible `itm` of every pickup under `clip` that nothing covers at its centre.
  void collect(const Clip& clip, std::vector<DisplayObject*>& items) const {
    for (const auto& child : clip.children()) {
      auto* c = dynamic_cast<Clip*>(child.get());
      if (!c || c == &clip_ || !c->visible() || c->removed()) continue;
      if (inventory::isPickup(c->artClass())) {
        DisplayObject* itm = c->child("itm");
        if (itm && itm->onStageVisible() && uncovered(*itm)) items.push_back(itm);
      } else if (!holdsLayer(*c)) {
        collect(*c, items);
      }
    }
  }

  bool uncovered(const DisplayObject& itm) const {
    Rect b = itm.stageBounds();
    if (b.empty()) return false;
    // Alpha pictures count by their rectangles: asking for their masks here would make them on the spot.
    DisplayObject* top = game_.scene.hitTest({b.x + b.w / 2, b.y + b.h / 2}, false);
    return within(top, &itm);
  }

  // Puts `spark` on `itm` for this step; false while the item's glint rests.
  bool place(Clip& spark, const DisplayObject& itm, long long s) {
    std::uint64_t seed = ambient::hash(ambient::seedOf(clip_), ambient::hashText(itm.parent()->artClass()));
    // Each item its own rhythm: a glint every 3 to 5 seconds, out of step with the others.
    long long period = 24 + static_cast<long long>(seed % 17);
    long long at = s + static_cast<long long>((seed >> 8) % static_cast<std::uint64_t>(period));
    long long phase = at % period, cycle = at / period;
    if (phase >= kFlare) return false;
    static constexpr bool kLarge[kFlare] = {false, true, true, false};
    static constexpr double kAlpha[kFlare] = {0.6, 1.0, 0.55, 0.35};
    if (DisplayObject* small = spark.child("small"); small && small->visible() == kLarge[phase]) small->setVisible(!kLarge[phase]);
    if (DisplayObject* large = spark.child("large"); large && large->visible() != kLarge[phase]) large->setVisible(kLarge[phase]);
    setAlpha(spark, kAlpha[phase]);
    // A new place on the item for every glint, in its upper part where light catches (set on every step: the
    // spark may have been another item's a step ago).
    Rect b = itm.stageBounds();
    auto c = static_cast<std::uint64_t>(cycle);
    Point p{b.x + b.w * (0.2 + 0.6 * ambient::unit(ambient::hash(seed, c, 1))),
            b.y + b.h * (0.1 + 0.5 * ambient::unit(ambient::hash(seed, c, 2)))};
    Point local = clip_.worldTransform().inverse().apply(p);
    if (spark.x() != local.x || spark.y() != local.y) spark.setPosition(local.x, local.y);
    return true;
  }

  std::vector<std::weak_ptr<DisplayObject>> items_;  // the pickups that may glint, as of the last look
  bool inSight_ = true;
};

const ControllerBinding binding({kLayerClass}, [](Clip& c, Game& g) { return std::make_unique<PickupTwinkles>(c, g); });

}  // namespace
}  // namespace st
