// The stitch width as the sewing windows show it, and the width scale shown
// beside it.
//
// The width parameter `SEW_SCALE_X` is a factor of the machine's needle
// range. The scale model turns the range into the usable width: the needle
// range (5.5 mm when the machine reports 1 mm or less), limited by the
// presser foot's width range and rounded up to the scale of 5.5, 9 or 11 mm.
// The width model is the factor times the range, never above the scale,
// with a text of one decimal in which the tenth is rounded half up.
//
// Life. The width model is a UI thing of the sewing sub-application:
// `create` takes one reference to the model itself, the width parameter's
// model and a new scale model; `terminate` lets them go (the last reference
// deletes it). The last one made is the current width model.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/sewing/uicsew/model_support.h"

namespace UICSew {

class CUICSewModelStitchWidth : public UICI::IUIThing, public UIF::CUIFModelCB, public UIF::CUIFValueModel {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewmodelstitchwidth";

  // The width scale: 5.5, 9 or 11 mm.
  class CModelScaleX : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
   public:
    // Takes the needle range's and the foot range's parameter models; a
    // null registry is an assertion failure.
    explicit CModelScaleX(UICI::CUIParameters* registry);
    // Lets both parameter models go.
    ~CModelScaleX() override;

    // The needle range in millimetres.
    float getMax() override { return range_; }
    float getMin() override { return 0.0f; }
    float getValue() override;

    // Works the range out again, then notifies.
    void onModelChanged() override;

   private:
    void updateRange();

    float range_ = 5.5f;
    CParamHold machineRange_;
    CParamHold footRange_;
  };

  // A null registry is an assertion failure. It becomes the current width
  // model.
  explicit CUICSewModelStitchWidth(UICI::CUIParameters* registry);
  // Clears the record of the current model when it names this one.
  ~CUICSewModelStitchWidth() override;

  // The last one made, while it lives; none otherwise.
  static CUICSewModelStitchWidth* getInstance() noexcept;

  bool create() override;
  void terminate() override;

  // The width text, made on the first call.
  UIF::IUIFTextProvider* getTextProvider() override;
  float getValue() override;
  float getMax() override;
  float getMin() override { return 0.0f; }
  float getDefault() override;
  // Those of the width parameter; false without it.
  bool isPressed() override;
  bool isSelected() override;
  bool isVisible() override;

  // Writes the text again, then notifies.
  void onModelChanged() override;

  CModelScaleX* getModelScaleX() const noexcept { return scale_.get(); }
  const char* getText() const noexcept { return text_; }

 private:
  float range() const { return scale_.get() != nullptr ? scale_->getMax() : 5.5f; }
  void updateText();

  char text_[20] = {};
  MMU::CRcPtr<CModelScaleX> scale_;
  MMU::CRcPtr<UIF::CUIFSimpleTextProvider> textProvider_;
  CParamHold width_;
  UICI::CUIParameters* const registry_;
};

}  // namespace UICSew
