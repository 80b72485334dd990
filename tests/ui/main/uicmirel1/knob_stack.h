// Test support for windows that bind the knobs: a knob action map that
// keeps, per knob, the stack of bindings its actions push and pop, and a
// main application that offers it to the windows.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/value_model.h"

namespace mirel1test {

// One binding: the value model (none for other kinds), angle and step.
struct SKnobBinding {
  UIF::CUIFValueModel* model = nullptr;
  float angle = 0.0f;
  float step = 0.0f;
  bool operator==(const SKnobBinding&) const = default;
};

class CKnobStacks final : public UICI::IMIEMapAction {
 public:
  UICI::IUIAction* createPopAction(std::int32_t knob) override {
    return makeRun([this, knob] {
      log.emplace_back(knob, '-');
      if (!stacks[knob].empty()) stacks[knob].pop_back();
    });
  }
  UICI::IUIAction* createPushAction(std::int32_t knob, UICI::IUIAction*, float) override { return pushOf(knob, {}); }
  UICI::IUIAction* createPushNULLAction(std::int32_t knob) override { return pushOf(knob, {}); }
  // The parameter's adapter is the binding's model.
  UICI::IUIAction* createPushParamAction(std::int32_t knob, UICI::CUIParamAdapter* adapter, float angle,
                                         float step) override {
    return pushOf(knob, {adapter, angle, step});
  }
  UICI::IUIAction* createPushValueAction(std::int32_t knob, UIF::CUIFValueModel* model, float angle,
                                         float step) override {
    return pushOf(knob, {model, angle, step});
  }

  std::map<std::int32_t, std::vector<SKnobBinding>> stacks;
  // Every push ('+') and pop ('-') in the order they ran, with the knob.
  std::vector<std::pair<std::int32_t, char>> log;

 private:
  template <class F>
  class CRunT final : public UICI::IUIAction {
   public:
    explicit CRunT(F f) : f_(f) {}
    using UICI::IUIAction::execute;
    void execute(float) override { f_(); }

   private:
    F f_;
  };
  template <class F>
  static UICI::IUIAction* makeRun(F f) {
    return new CRunT<F>(f);
  }
  UICI::IUIAction* pushOf(std::int32_t knob, SKnobBinding binding) {
    return makeRun([this, knob, binding] {
      log.emplace_back(knob, '+');
      stacks[knob].push_back(binding);
    });
  }
};

// The main application whose knob map the windows find.
class CKnobMainApp final : public UICI::IUIMainApp {
 public:
  explicit CKnobMainApp(UICI::IMIEMapAction* knobs) : knobs_(knobs) {}
  const char* getHandlerName() const override { return "main"; }
  void activate(UICI::CUIConfirmationTokenPtr) override {}
  void deactivate(UICI::CUIConfirmationTokenPtr) override {}
  UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
  UICI::IMIEMapAction* getEncoderMapModel() override { return knobs_; }

 private:
  UICI::IMIEMapAction* knobs_;
};

}  // namespace mirel1test
