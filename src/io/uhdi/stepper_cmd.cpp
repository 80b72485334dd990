/*
 * Forwards a command's phases to its executor and trigger and relays their reports to the command
 * callback. A report without a callback is dropped, and a missing trigger counts as ready, but
 * prepare and execute assert that there is an executor.
 */
#include "io/uhdi/stepper_cmd.h"

#include "system/tcsi/assertion.h"

namespace UHDI {
namespace {
constexpr const char* kCmdSource = "uhdi/defaultconfig/isteppercmd";
constexpr const char* kExecutorSource = "uhdi/defaultconfig/isteppercmdexecutor";
}  // namespace

void IStepperCmdExecutor::setStrategy(const IOPI::TStepperRampStrategyPtr&) {
  TCSI::assertionFailed(kExecutorSource, __LINE__);
}

void IStepperCmdExecutor::dropCallback(const IStepperCmdExecutorCB* cb) noexcept {
  // Clears only a match, so a command that goes cannot wipe the callback of another command using
  // the same executor.
  if (pendingCallback_ == cb) pendingCallback_ = nullptr;
}

void IStepperCmdTrigger::dropCallback(const IStepperCmdTriggerCB* cb) noexcept {
  if (pendingCallback_ == cb) pendingCallback_ = nullptr;
}

// Dereferences both helpers, so they must still be alive here.
IStepperCmd::~IStepperCmd() {
  if (executor_ != nullptr) executor_->dropCallback(this);
  if (trigger_ != nullptr) trigger_->dropCallback(this);
}

void IStepperCmd::onTriggered() {
  if (cmdCB_ != nullptr) cmdCB_->onCmdTriggered();
}

void IStepperCmd::execute() {
  TCSI::assertThat(executor_ != nullptr, kCmdSource);
  // The same object fills both parameters, each time as a different base class.
  executor_->execute(this, this);
}

void IStepperCmd::finish() {
  if (trigger_ != nullptr) trigger_->onCmdFinished(this);
}

std::int32_t IStepperCmd::getAvailableTimeUs() {
  return trigger_ != nullptr ? trigger_->getAvailableTimeUs() : 0;
}

void IStepperCmd::prepare() {
  TCSI::assertThat(executor_ != nullptr, kCmdSource);
  executor_->prepare(this, this);
}

void IStepperCmd::activateTrigger(bool active) {
  if (trigger_ != nullptr) {
    if (active) {
      trigger_->arm(this, this);
    } else {
      trigger_->disarm();
    }
    return;
  }
  // Without a trigger, onCmdTriggered runs before this call returns; deactivating then does
  // nothing.
  if (active && cmdCB_ != nullptr) cmdCB_->onCmdTriggered();
}

void IStepperCmd::onExecuted() {
  if (cmdCB_ != nullptr) cmdCB_->onCmdDone();
}

void IStepperCmd::onFailed() {
  if (cmdCB_ != nullptr) cmdCB_->onCmdFailed();
}

void IStepperCmd::onPrepared() {
  if (cmdCB_ != nullptr) cmdCB_->onCmdPrepared();
}

bool IStepperCmd::isTriggerReady() { return trigger_ == nullptr || trigger_->isReady(); }

}  // namespace UHDI
