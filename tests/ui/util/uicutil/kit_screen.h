// Test support for windows: the GUI kit on a screen of 480 x 272 (a counting
// one unless the test asks for a recording one), with its message queue and
// the presentation manager as the screen's root, installed while it lives.
#pragma once

#include <memory>

#include "platform/peg/peg_fixture.h"
#include "platform/peg/peg_presentation_manager.h"

namespace uicutiltest {

template <class Screen>
class TKitScreen {
 public:
  TKitScreen()
      : screen_(std::make_unique<Screen>(peg::PegRect(0, 0, 479, 271))),
        queue_(std::make_unique<peg::PegMessageQueue>()) {
    peg::PegThing::setScreen(screen_.get());
    peg::PegThing::setMessageQueue(queue_.get());
    pm_ = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, 479, 271));
    peg::PegThing::setPresentation(pm_.get());
  }
  ~TKitScreen() {
    pm_.reset();
    peg::PegThing::setPresentation(nullptr);
    peg::PegThing::setMessageQueue(nullptr);
    peg::PegThing::setScreen(nullptr);
  }
  TKitScreen(const TKitScreen&) = delete;
  TKitScreen& operator=(const TKitScreen&) = delete;

  Screen& screen() { return *screen_; }
  peg::PegPresentationManager& root() { return *pm_; }
  peg::PegMessageQueue& queue() { return *queue_; }

 private:
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<peg::PegMessageQueue> queue_;
  std::unique_ptr<peg::PegPresentationManager> pm_;
};

using CKitScreen = TKitScreen<pegtest::CountingScreen>;

}  // namespace uicutiltest
