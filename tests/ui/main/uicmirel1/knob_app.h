// Test support for windows that bind the knobs: a main application whose
// knob action map drives the two knobs' encoders, each with a binding of its
// own below what a window pushes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/manual_increment_encoder.h"

namespace mirel1test {

class CKnobApp final : public UICI::IUIMainApp {
 public:
  CKnobApp() : map_(new UICUtil::CUIManualIncrementEncoder::CMIEMapAction) {
    for (const std::uint16_t code : {1, 2}) {
      encoders.push_back(std::make_unique<UICUtil::CUIManualIncrementEncoder>(code));
      map_->registerEncoder(encoders.back().get());
      encoders.back()->pushNullAction();
    }
  }
  ~CKnobApp() override {
    delete map_;
    if (isSubscribed()) unsubscribe();
  }
  void activate(UICI::CUIConfirmationTokenPtr) override {}
  UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
  UICI::IMIEMapAction* getEncoderMapModel() override { return map_; }

  std::vector<std::unique_ptr<UICUtil::CUIManualIncrementEncoder>> encoders;

 private:
  UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map_;
};

}  // namespace mirel1test
