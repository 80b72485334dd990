/*
 * Creates the encoders and drives them through their life by walking one list. Creation has to
 * come first, because the later steps and the lookup find nothing to do in an empty list.
 * Termination works by posted events, and prepare must be posted before terminate, since an
 * encoder ends only from the state that prepare leads to.
 */
#include "machine/mies/manual_increment_encoder_mgr.h"

#include "core/msbi/msg_bus_mgr.h"
#include "machine/mies/manual_increment_encoder.h"
#include "system/tcsi/assertion.h"

namespace MIES {
namespace {
constexpr const char* kSource = "mies/defaultconfig/cmanualincrementencodermgr";
// The panel's two knobs, in the order the manager keeps them.
constexpr std::uint16_t kEncoderCodes[] = {1, 2};
}  // namespace

CManualIncrementEncoderMGR::CManualIncrementEncoderMGR() : TPassiveSubSystemMGR({"MIE", 11}) {}

CManualIncrementEncoderMGR::~CManualIncrementEncoderMGR() = default;

void CManualIncrementEncoderMGR::doCreateSubSystem() {
  for (const std::uint16_t code : kEncoderCodes) {
    encoders_.push_back(std::make_unique<CManualIncrementEncoder>(getThread(), code));
  }
}

bool CManualIncrementEncoderMGR::doResolveRelations() {
  MSBI::IMsgBusMGR* const bus = MSBI::IMsgBusMGR::instance();
  return bus != nullptr && bus->getBus() != nullptr;
}

// Reports failures only: a successful start confirms nothing here, and two failed starts report
// the fatal error twice.
void CManualIncrementEncoderMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  for (const auto& encoder : encoders_) {
    if (!encoder->startBehavior()) token->confirmFatalError();
  }
}

void CManualIncrementEncoderMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr) {
  postToEach<evMIESPrepareTerminate>();
}

void CManualIncrementEncoderMGR::doTerminate() { postToEach<evMIESTerminate>(); }

// The manager keeps ownership, so the pointer must not be deleted or used after the manager is
// gone. Code 3, for example, gives null.
MIEI::IManualIncrementEncoder* CManualIncrementEncoderMGR::getEncoder(std::uint16_t encoderCode) {
  for (const auto& encoder : encoders_) {
    if (encoder->getEncoderCode() == encoderCode) return encoder.get();
  }
  return nullptr;
}

template <class Event>
void CManualIncrementEncoderMGR::postToEach() {
  for (const auto& encoder : encoders_) {
    // Each encoder gets an event of its own, which is given up once the post is accepted.
    auto* event = new Event();
    // The cast selects the statechart's send, because the encoder also inherits a send from its
    // message sender base.
    if (static_cast<oxf::OMReactive&>(*encoder).send(event)) continue;
    // A refused event still belongs to this function, so it is freed before the assertion is
    // raised.
    delete event;
    TCSI::assertThat(false, kSource);
  }
}

}  // namespace MIES
