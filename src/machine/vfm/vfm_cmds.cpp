/*
 * Script command that succeeds when a chosen virtual function fires and fails when the timeout
 * comes first. Preparation creates a private key-code handler on the session's thread, execution
 * registers the command itself as the callback, and either outcome withdraws it before reporting.
 */
#include "machine/vfm/vfm_cmds.h"

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_session.h"

namespace VFM {

CCmdVFMCheckFunction::CCmdVFMCheckFunction() = default;

// The handler goes first: it takes the command off its stack.
CCmdVFMCheckFunction::~CCmdVFMCheckFunction() { handler_.reset(); }

void CCmdVFMCheckFunction::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "FunctionId", FunctionId);
}

void CCmdVFMCheckFunction::onPrepare() {
  if (handler_ != nullptr) return;
  handler_ = std::make_unique<CKeyCodeHandler>(getSession()->getThread());
  (void)handler_->startBehavior();
}

void CCmdVFMCheckFunction::doExecute() {
  if (handler_ == nullptr) {
    notifyFailed();
    return;
  }
  handler_->addVirtualFunctionCB(static_cast<std::uint16_t>(FunctionId), this);
  // With zero or less no timeout starts, so only the function firing ends the wait.
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdVFMCheckFunction::onTimeout() {
  handler_->removeVirtualFunctionCB(this);
  notifyFailed();
}

bool CCmdVFMCheckFunction::onVirtualFunction() {
  // A call outside execution is refused and leaves the registration untouched.
  if (!isExecuting()) return false;
  handler_->removeVirtualFunctionCB(this);
  notifySuccessful();
  return true;
}

void CCmdVFMCheckFunction::registerCreator() {
  CMDI::getCmdFactory().registerCreator("CCmdVFMCheckFunction", []() -> CMDI::ICmd* { return new CCmdVFMCheckFunction(); });
}

}  // namespace VFM
