// The info line shows `info` as it stands each time its loop passes frame 1; the score texts show the counts.
#include <cmath>

#include "game/registry.h"

namespace st {
namespace {

std::string wholeNumber(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }

class InfoLine : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame != 1) return;
    if (auto* t = named("infoTxt")) t->setText(game_.fields.info);
  }
};

// Counts the seconds of play into the record: frame 1 shows the count, frame 32 adds one.
class ElapsedCounter : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame == 1) {
      SaveRecord& s = record();
      if (auto* t = named("scoreMc")) t->setText(wholeNumber(s.number("secs").value_or(0)) + " seconds!");
    } else if (frame == 32) {
      SaveRecord& s = record();
      if (auto secs = s.number("secs")) s.write("secs", *secs + 1);
    }
  }
};

// The end screen's count, copied from the record before it was cleared.
class ScoreText : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame != 1) return;
    if (auto* t = named("scoreMc")) t->setText(wholeNumber(game_.fields.secs.value_or(0)) + " seconds!");
  }
};

const ControllerBinding info({"infoTextMc_174"}, [](Clip& c, Game& g) { return std::make_unique<InfoLine>(c, g); });
const ControllerBinding counter({"scoreMccopy_178"},
                                [](Clip& c, Game& g) { return std::make_unique<ElapsedCounter>(c, g); });
const ControllerBinding score({"scoreMc_319"}, [](Clip& c, Game& g) { return std::make_unique<ScoreText>(c, g); });

}  // namespace
}  // namespace st
