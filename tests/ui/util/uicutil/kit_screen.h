// Test support for windows: the GUI kit on a screen of 480 x 272 (a counting
// one unless the test asks for a recording one), with its message queue and
// the presentation manager as the screen's root, installed while it lives.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/peg/peg_fixture.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/widget_fixture.h"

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

// The dialogs that are children of the thing (the screen's root).
inline int dialogsOn(peg::PegThing& root) {
  int count = 0;
  for (peg::PegThing* child = root.first(); child != nullptr; child = child->next()) {
    if (dynamic_cast<UIF::CUIFDialog*>(child) != nullptr) ++count;
  }
  return count;
}

// What a generated window adds to a window base: its tree, here one widget
// that says when it is gone.
template <class TBase>
class TTestWindow final : public TBase {
 public:
  using TBase::TBase;
  UIF::CUIFWidget* createWidgets() override {
    trees.push_back(std::make_shared<bool>(false));
    return new uiftest::CTestWidget(0, 0, 100, 50, nullptr, trees.back().get());
  }
  int built() const { return static_cast<int>(trees.size()); }
  // Whether the newest tree is still there.
  bool treeAlive() const { return !trees.empty() && !*trees.back(); }
  // Shared with the fixture: a tree may go after its window.
  std::vector<std::shared_ptr<bool>> trees;
};

// Runs its function when its kit message comes through the queue, for
// instance inside a window's modal run.
class CLater final : public peg::PegThing {
 public:
  int message(const peg::PegMessage&) override {
    if (then) then();
    return 0;
  }
  std::function<void()> then;
};

}  // namespace uicutiltest
