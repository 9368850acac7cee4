// The info line shows `info` as it stands each time its loop passes frame 1; the score texts show the counts.
#include <climits>

#include "game/registry.h"
#include "state/record_keys.h"

namespace st {
namespace {

// Seconds of play; a count past this is not one a game reaches, so it reads as unset like any invalid number.
constexpr int kMostSeconds = INT_MAX - 1;

std::string secondsText(std::optional<double> secs) {
  return std::to_string(wholeIn(secs, 0, kMostSeconds).value_or(0)) + " seconds!";
}

class InfoLine : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame != 1) return;
    if (auto* t = named("infoTxt")) t->setText(game_.fields.info);
  }
};

// Counts the seconds of play into the record: frame 1 shows the count, frame 32 adds one. A count it cannot hold
// (only a damaged record has one) reads as unset, and unset as none yet, so the counter always counts on.
class ElapsedCounter : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame == 1) {
      SaveRecord& s = record();
      if (auto* t = named("scoreMc")) t->setText(secondsText(s.number(keys::kSecs)));
    } else if (frame == 32) {
      SaveRecord& s = record();
      s.write(keys::kSecs, s.whole(keys::kSecs, 0, kMostSeconds).value_or(0) + 1);
    }
  }
};

// The end screen's count, copied from the record before it was cleared.
class ScoreText : public GameController {
 public:
  using GameController::GameController;
  void frameAction(int frame) override {
    if (frame != 1) return;
    if (auto* t = named("scoreMc")) t->setText(secondsText(game_.fields.secs));
  }
};

const ControllerBinding info({"infoTextMc_174"}, [](Clip& c, Game& g) { return std::make_unique<InfoLine>(c, g); });
const ControllerBinding counter({"scoreMccopy_178"},
                                [](Clip& c, Game& g) { return std::make_unique<ElapsedCounter>(c, g); });
const ControllerBinding score({"scoreMc_319"}, [](Clip& c, Game& g) { return std::make_unique<ScoreText>(c, g); });

}  // namespace
}  // namespace st
