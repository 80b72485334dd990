#include "regulator/asl/command_runner.h"

#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_command.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kCommandRunnerSource = "asl/defaultconfig/ccommandrunner";

std::uint16_t nextPosition(std::uint16_t position) {
  return static_cast<std::uint16_t>((position + 1) % CCommandRunner::kListSize);
}

}  // namespace

CCommandRunner::CCommandRunner(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kCommandRunnerSource);
}

void CCommandRunner::post(oxf::OMEvent* event) { ASL::post(*this, event, kCommandRunnerSource); }

void CCommandRunner::start(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CCommandRunner::prepareTerminate(SYMI::TConfirmationTokenPtr token) {
  post(new evASLDoPrepareTerminate(token));
}

void CCommandRunner::addToCmdList(CKlvCommand* command, IKLVFootCB* footCB) {
  post(new evASLAddToCmdList(command, footCB));
}

void CCommandRunner::deleteLastCommands() {
  traceLine(TCSI::eTraceInfo, "deleteLastCommands");
  post(new evASLOnCommandCancelled());
}

void CCommandRunner::onCommandExecuted(CKlvCommand* command) {
  if (command == current_) post(new evASLOnCommandExecuted());
}

void CCommandRunner::onCommandFailed(CKlvCommand* command, IKLVFootCB* footCB) {
  if (command == current_) post(new evASLOnCommandFailed(command, footCB));
}

void CCommandRunner::onCommandTimeout(CKlvCommand* command, IKLVFootCB* footCB) {
  if (command == current_) post(new evASLOnCommandTimeout(command, footCB));
}

void CCommandRunner::insertCommand(CKlvCommand* command, IKLVFootCB* footCB) {
  // Sixteen commands wait already.
  TCSI::assertThat(commands_[writePosition_] == nullptr, kCommandRunnerSource);
  commands_[writePosition_] = command;
  footCBs_[writePosition_] = footCB;
  writePosition_ = nextPosition(writePosition_);
}

void CCommandRunner::executeNext() {
  if (executionPosted_ || commands_[readPosition_] == nullptr) return;
  post(new evASLExecuteCommand(commands_[readPosition_], footCBs_[readPosition_]));
  commands_[readPosition_] = nullptr;
  footCBs_[readPosition_] = nullptr;
  readPosition_ = nextPosition(readPosition_);
  executionPosted_ = true;
}

void CCommandRunner::clearList() {
  commands_.fill(nullptr);
  footCBs_.fill(nullptr);
  writePosition_ = 0;
  readPosition_ = 0;
  executionPosted_ = false;
}

oxf::OMState& CCommandRunner::enterWorking() {
  clearList();
  return idle_;
}

oxf::TakeEventStatus CCommandRunner::onWorking(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLDoPrepareTerminate::kId)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CCommandRunner::onIdle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLAddToCmdList::kId)) {
    const auto& added = static_cast<const evASLAddToCmdList&>(ev);
    insertCommand(added.command, added.footCB);
    executeNext();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evASLExecuteCommand::kId)) {
    const auto& taken = static_cast<const evASLExecuteCommand&>(ev);
    return transition(executing_, [this, &taken] {
      executionPosted_ = false;
      current_ = taken.command;
      taken.command->resetCounters();
      taken.command->execute(taken.footCB, this);
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CCommandRunner::repeat(oxf::OMEvent& ev) {
  const SCommandFields& request = ev.isTypeOf(evASLOnCommandFailed::kId)
                                      ? static_cast<const SCommandFields&>(static_cast<evASLOnCommandFailed&>(ev))
                                      : static_cast<const SCommandFields&>(static_cast<evASLOnCommandTimeout&>(ev));
  // A command cancelled while its request was queued is no longer current.
  if (request.command != current_) return oxf::eEventConsumed;
  return transition(executing_, [this, &request] {
    current_ = request.command;
    request.command->execute(request.footCB, this);
  });
}

oxf::TakeEventStatus CCommandRunner::onExecuting(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLAddToCmdList::kId)) {
    const auto& added = static_cast<const evASLAddToCmdList&>(ev);
    insertCommand(added.command, added.footCB);
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evASLOnCommandExecuted::kId)) return transition(idle_);
  if (ev.isTypeOf(evASLOnCommandFailed::kId) || ev.isTypeOf(evASLOnCommandTimeout::kId)) return repeat(ev);
  if (ev.isTypeOf(evASLOnCommandCancelled::kId)) return transition(idle_, [this] { clearList(); });
  return oxf::eEventNotConsumed;
}

}  // namespace ASL
