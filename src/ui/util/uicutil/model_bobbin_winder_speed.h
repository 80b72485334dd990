// Whether the bobbin winder runs, for the window that shows its speed: the
// last known value of `VYX_BOBBIN_WINDER_IS_ACTIVATED` as a value model (0
// off, 1 on), and the parameter models through which that window reads and
// changes the winder speed.
//
// Every change request for the parameter notifies with the value last
// published, and every publication notifies with the new value, whether or
// not it changed: the window rebuilds itself on each. While disabled the
// model keeps its value and notifies nobody.
//
// Life: the value face is held once from create to terminate; its last
// release drops the parameter models and queues the model's termination.
// The parameter models are made with the model, on its thread, since they
// receive parameter messages there (the create phase may run elsewhere).
//
// Threads: the screen window thread; both receivers share the model's
// receiver thread, bound where the model is made.
#pragma once

#include <memory>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

class CUIModelBobbinWinderSpeed : public UICI::IUIReactiveAndMsgHandler,
                                  public UIF::CUIFValueModel,
                                  public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                  public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CUIModelBobbinWinderSpeed();
  ~CUIModelBobbinWinderSpeed() override;

  float getMin() override { return 0.0f; }
  float getMax() override { return 1.0f; }
  float getValue() override { return activated_ ? 1.0f : 0.0f; }

  bool isActivated() const noexcept { return activated_; }
  // Updates and notifications happen only while enabled.
  void enable(bool enabled) noexcept { enabled_ = enabled; }
  // None after the last release of the value face.
  UICI::CUIParameters* getParameterModels() const noexcept { return parameters_.get(); }

  // The value face as the window holds it.
  UIF::CUIFValueModel& getValueModel() noexcept { return *this; }

  const char* getHandlerName() const override { return "CUIModelBobbinWinderSpeed"; }
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onMessage(PARI::CMsgPARChangeParameter& message) override;

  bool create() override;
  void terminate() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override {}
  void terminateChildren() override {}

 protected:
  void onLastRelease() override;

 private:
  // Takes the value in effect of the parameter, when it has one, and
  // notifies.
  void take(const PARI::TParameterConstPtr& parameter);

  bool enabled_ = false;
  bool activated_ = false;
  std::unique_ptr<UICI::CUIParameters> parameters_;
};

}  // namespace UICUtil
