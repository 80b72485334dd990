// The maintenance reminder: two stitch counters of the machine turned into
// one value, 0 nothing due, 1 lubrication due (`VYX_STITCHES_OVER_LUBRICATION`
// above 0), 2 service due (`VYX_STITCHES_OVER_MAINTENANCE` above 0). The last
// positive counter wins; a lubrication counter at 0 or below clears any
// reminder, a service counter at 0 or below only the service reminder.
//
// Confirming asks the owner of the counters to set the counter of the
// reminder shown back to 0; the reminder itself changes only when the owner
// publishes the counter.
//
// Life: not a statechart; it is a UI thing that holds itself from create to
// terminate. Threads: the screen window thread, where its receiver is made.
#pragma once

#include <cstdint>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/model_action.h"

namespace UICUtil {

class CUIModelMaintenance : public UIF::CUIFValueModel,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public UICI::IUIBehavior {
 public:
  // Requests the reset of the counter behind the reminder shown; nothing
  // when none is due.
  void confirm();

  // A null model is an assertion failure.
  class CActionConfirmMaintenance : public TModelAction<CUIModelMaintenance, &CUIModelMaintenance::confirm> {
   public:
    explicit CActionConfirmMaintenance(CUIModelMaintenance* model);
  };

  CUIModelMaintenance();
  ~CUIModelMaintenance() override;

  float getMin() override { return 0.0f; }
  float getMax() override { return 2.0f; }
  float getValue() override { return static_cast<float>(state_); }

  bool isDue() const noexcept { return state_ != 0; }
  std::int32_t getState() const noexcept { return state_; }
  // Updates and notifications happen only while enabled.
  void enable(bool enabled) noexcept { enabled_ = enabled; }
  // None before create and after terminate.
  CActionConfirmMaintenance* getActionConfirmMaintenance() const noexcept { return confirmAction_; }

  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  bool create() override;
  void initialize(UICI::CUIConfirmationTokenPtr token) override;
  void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
  bool startBehavior(oxf::OMThread* thread) override;
  void start() override;
  void terminate() override;

 private:
  void setState(std::int32_t state);

  bool enabled_ = true;
  std::int32_t state_ = 0;
  CActionConfirmMaintenance* confirmAction_ = nullptr;
};

}  // namespace UICUtil
