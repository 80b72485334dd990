// The step times of one motion of a stepper as a channel message, for
// diagnosis: the diagnostic stepper (io/iopi/diagnostic_stepper.h) computes
// them from the motion's strategy and publishes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/msgi/msg_class.h"

namespace IOPI {

class CMsgIOPStepperTiming final : public MSGI::TMessage<CMsgIOPStepperTiming, "CMsgIOPStepperTiming"> {
 public:
  using TTimes = std::vector<std::int32_t>;

  CMsgIOPStepperTiming() = default;
  CMsgIOPStepperTiming(const std::string& stepperName, TTimes times)
      : StepperName(stepperName), SteppingTimesUs(std::move(times)) {}

  // "StepperName", then the collection "SteppingTimesUs".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgIOPStepperTimingSender : public MSGI::IMsgSender {
   public:
    CMsgIOPStepperTimingSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& stepperName, TTimes times) {
      return IMsgSender::send(new CMsgIOPStepperTiming(stepperName, std::move(times)));
    }
    using IMsgSender::send;
  };

  class CMsgIOPStepperTimingReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgIOPStepperTimingReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgIOPStepperTiming& message) = 0;
  };

  std::string StepperName;
  TTimes SteppingTimesUs;
};

}  // namespace IOPI
