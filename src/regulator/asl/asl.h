// The stitch regulator's main statechart. So far only its request to start
// the sensor self-test, which the bus client makes on a service command; the
// requests are counted, as no state takes them yet.
#pragma once

#include <cstdint>

#include "platform/oxf/om_reactive.h"
#include "system/symi/sub_system_mgr.h"

namespace ASL {

class CASL final : public oxf::OMReactive {
 public:
  // On the regulator's thread (the framework's main thread is an assertion
  // failure).
  explicit CASL(oxf::OMThread* thread);

  // Starts the behaviour; a refusal is a fatal error on the token.
  void start(SYMI::TConfirmationTokenPtr token);
  // Posts `evASLStartKLVTest` to itself.
  void startKlvTest();
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

  std::uint32_t getKlvTestRequests() const noexcept { return klvTestRequests_; }

 private:
  std::uint32_t klvTestRequests_ = 0;
};

}  // namespace ASL
