#include "regulator/asl/klv_activity.h"

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/command_runner.h"
#include "system/tcsi/assertion.h"

namespace ASL {

CKlvActivity::CKlvActivity(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread, const char* source)
    : OMReactive(thread), CKlvCommand(reader, writer), source_(source) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), source_);
}

void CKlvActivity::start(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CKlvActivity::prepareTerminate(SYMI::TConfirmationTokenPtr token) {
  postSelf(new evASLDoPrepareTerminate(token));
}

void CKlvActivity::commandDone() { postSelf(new evASLCommandDone()); }
void CKlvActivity::commandFailed() { postSelf(new evASLCommandFailed()); }
void CKlvActivity::commandTimeout() { postSelf(new evASLCommandTimeout()); }

void CKlvActivity::postSelf(oxf::OMEvent* event) { ASL::post(*this, event, source_); }

void CKlvActivity::queue(CKlvCommand* command) {
  TCSI::assertThat(runner_ != nullptr && command != nullptr, source_);
  runner_->addToCmdList(command, this);
}

void CKlvActivity::takeCaller(IKLVFootCB* footCB, IKlvCommandExecutor* executor) noexcept {
  setFootCB(footCB);
  setExecutor(executor);
}

void CKlvActivity::finish(void (IKLVFootCB::*report)()) {
  (getFootCB()->*report)();
  notifyExecuted();
}

void CKlvActivity::sendOnBus(MSBI::IMsg* message) {
  MSBI::IMsgBusMGR* const manager = MSBI::IMsgBusMGR::instance();
  MSBI::IMsgBus* const bus = manager != nullptr ? manager->getBus() : nullptr;
  if (bus == nullptr) {
    traceLine(TCSI::eTraceError, std::string("no message bus for ") + message->getName());
    message->deleteThis();
    return;
  }
  (void)bus->send(message);
}

void CKlvActivity::refuse() const { TCSI::assertionFailed(source_, __LINE__); }

}  // namespace ASL
