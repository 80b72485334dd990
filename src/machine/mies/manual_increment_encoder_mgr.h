// The knobs' manager ("MIE", default priority 11): owns the two encoders,
// code 1 and then code 2, and takes them through the life cycle on its
// working thread.
//
// create: both encoders, in no state; read configuration: nothing to read;
// resolve relations: true once the message bus exists; initialise: each
// encoder starts listening, in list order (one that does not start is a
// fatal error, and the next is started all the same); prepare terminate:
// the encoders leave the bus; terminate: the encoders end. The manager owns
// the encoders and deletes them with itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/miei/manual_increment_encoder_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace oxf {
class OMEvent;
}

namespace MIES {

class CManualIncrementEncoder;

class CManualIncrementEncoderMGR final : public SYMI::TPassiveSubSystemMGR<MIEI::IManualIncrementEncoderMGR> {
 public:
  CManualIncrementEncoderMGR();
  ~CManualIncrementEncoderMGR() override;

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;
  MIEI::IManualIncrementEncoder* getEncoder(std::uint16_t encoderCode) override;

  // The encoders in creation order; empty before creation.
  const std::vector<std::unique_ptr<CManualIncrementEncoder>>& getEncoders() const noexcept { return encoders_; }

 private:
  // Posts a new event of the type to every encoder; a refused post is an
  // assertion failure.
  template <class Event>
  void postToEach();

  std::vector<std::unique_ptr<CManualIncrementEncoder>> encoders_;
};

}  // namespace MIES
