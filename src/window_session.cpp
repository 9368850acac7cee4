/*
 * Plays either a live game or a script: the constructor sets one of run_ and script_, or neither
 * if the script cannot be opened.
 */
#include "window_session.h"

#include <fstream>
#include <iostream>

#include "platform/sdl/installed_pages.h"
#include "platform/sdl/sdl_sound.h"

namespace st {

WindowSession::WindowSession(const Library& lib, HitMasks& hits, Screenshots* shots, const RunOptions& options,
                             const DesktopOptions& desktop) {
  if (!desktop.script.empty()) {
    std::ifstream in(desktop.script);
    if (!in) {
      std::cerr << "sunken-temple: cannot read script " << desktop.script << "\n";
      status_ = 2;
      // Neither pointer is set here, so callers must check status() before tick() or anything
      // using run().
      return;
    }
    // Sounds and opened pages are recorded, as headless, so the script prints what it prints there.
    script_ = std::make_unique<Automation>(lib, hits, shots, options, std::cout, std::cerr);
    // The stream dies with this block, so later steps cannot read from it.
    script_->begin(in);
  } else {
    run_ = std::make_unique<GameRun>(lib, hits, std::make_unique<SdlSound>(lib.sounds),
                                     std::make_unique<SystemBrowser>(true, installedPagesDir()), options);
  }
}

void WindowSession::tick() {
  if (!script_) {
    run_->scene().tick();
    return;
  }
  // Tests presence, not value: a finishing status of 0 also stops further steps.
  if (!status_) status_ = script_->step();
}

void WindowSession::deactivate() {
  run().game().deactivate();
  run().scene().afterAction();
}

}  // namespace st
