#include "regulator/asl/stop_measurement.h"

#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_writer.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kStopMeasurementSource = "asl/defaultconfig/cstopmeasurement";
constexpr std::uint8_t kStop = 'J';

}  // namespace

CStopMeasurement::CStopMeasurement(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread)
    : OMReactive(thread), CKlvCommand(reader, writer) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kStopMeasurementSource);
}

void CStopMeasurement::start(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CStopMeasurement::prepareTerminate(SYMI::TConfirmationTokenPtr token) {
  post(*this, new evASLDoPrepareTerminate(token), kStopMeasurementSource);
}

void CStopMeasurement::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  setFootCB(footCB);
  setExecutor(executor);
  getReader()->resetUartDevice();
  getWriter()->write(&kStop, 1, this);
  getReader()->read(answer_.data(), 1, this);
}

void CStopMeasurement::onStreamRead() { post(*this, new evASLCheckResult(), kStopMeasurementSource); }

void CStopMeasurement::evaluateAnswer() {
  const std::uint8_t answer = answer_[0];
  if (answer != kAck && answer != 'a' && answer != 'p') {
    onWrongAnswer("CStopMeasurement", answer);
    return;
  }
  getFootCB()->commandDone();
  notifyExecuted();
  if (answer == 'p') traceLine(TCSI::eTraceError, "KLV-FOOT reset.");
}

oxf::TakeEventStatus CStopMeasurement::onWorking(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLCheckResult::kId)) {
    evaluateAnswer();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evASLDoPrepareTerminate::kId)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

}  // namespace ASL
