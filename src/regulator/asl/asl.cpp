#include "regulator/asl/asl.h"

#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl_events.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kSource = "asl/defaultconfig/casl";

}  // namespace

CASL::CASL(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSource);
}

void CASL::start(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CASL::startKlvTest() { post(*this, new evASLStartKLVTest(), kSource); }

oxf::TakeEventStatus CASL::handleEvent(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLStartKLVTest::kId)) ++klvTestRequests_;
  return oxf::eEventConsumed;
}

}  // namespace ASL
