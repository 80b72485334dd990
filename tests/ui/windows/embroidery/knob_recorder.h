// A knob map for the embroidery window's tests: it runs nothing on the
// machine's knobs but writes down every push ("1+") and pop ("1-") the
// window's pages run, and keeps each pushed action with its factor, so a
// test can turn a knob by running the action itself; and the window's test
// bed with it as the main application's knob map, the window built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/main/uicmirel1/knob_stack.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace ebywindowtest {

// Every knob push and pop, the pushed action and its factor kept.
class CKnobRecorder final : public UICI::IMIEMapAction {
 public:
  struct SPush {
    std::int32_t knob;
    MMU::CRcPtr<UICI::IUIAction> action;
    float factor;
  };
  UICI::IUIAction* createPopAction(std::int32_t knob) override {
    return run([this, knob] { log.push_back(std::to_string(knob) + "-"); });
  }
  UICI::IUIAction* createPushAction(std::int32_t knob, UICI::IUIAction* action, float factor) override {
    MMU::CRcPtr<UICI::IUIAction> kept(action);
    return run([this, knob, kept, factor] {
      log.push_back(std::to_string(knob) + "+");
      pushed.push_back({knob, kept, factor});
    });
  }
  // The other pages' bindings, held as the machine's map holds them.
  UICI::IUIAction* createPushNULLAction(std::int32_t) override {
    return run([] {});
  }
  UICI::IUIAction* createPushParamAction(std::int32_t, UICI::CUIParamAdapter* adapter, float, float) override {
    return run([kept = MMU::CRcPtr<UIF::CUIFValueModel>(adapter)] {});
  }
  UICI::IUIAction* createPushValueAction(std::int32_t, UIF::CUIFValueModel* model, float, float) override {
    return run([kept = MMU::CRcPtr<UIF::CUIFValueModel>(model)] {});
  }

  std::vector<std::string> log;
  std::vector<SPush> pushed;

 private:
  template <class F>
  class CRunT final : public UICI::IUIAction {
   public:
    explicit CRunT(F f) : f_(std::move(f)) {}
    using UICI::IUIAction::execute;
    void execute(float) override { f_(); }

   private:
    F f_;
  };
  template <class F>
  static UICI::IUIAction* run(F f) {
    return new CRunT<F>(std::move(f));
  }
};

class EbyKnobWindow : public EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    onWindow([&] { main_ = std::make_unique<mirel1test::CKnobMainApp>(&knobs_); });
    build();
  }
  void TearDown() override {
    // The window's knob actions go with its tree, before the map they use.
    onWindow([&] {
      if (win_ != nullptr) win_->deleteWidgetsNow();
    });
    EbyWindow::TearDown();
    main_.reset();
  }
  // The pushes and pops since the last call.
  std::vector<std::string> knobLog() {
    std::vector<std::string> taken;
    onWindow([&] { taken.swap(knobs_.log); });
    return taken;
  }

  CKnobRecorder knobs_;
  std::unique_ptr<mirel1test::CKnobMainApp> main_;
};

}  // namespace ebywindowtest
