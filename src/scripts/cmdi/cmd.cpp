#include "scripts/cmdi/cmd.h"

#include <mutex>

#include "platform/oxf/om_thread.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_tracer.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "scripts/cmdi/internal/cmd_runner.h"
#include "scripts/cmdi/variable_streamers.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "system/tcsi/assertion.h"

namespace CMDI {
namespace {
constexpr const char* kCmdSource = "cmdi/defaultconfig/icmd";
constexpr const char* kRunnerSource = "cmdi/defaultconfig/casyncrunner";
constexpr const char* kNotifierSource = "cmdi/defaultconfig/casyncnotifier";
}  // namespace

// --- notifier ---

ICmdCB::CAsyncNotifier::CAsyncNotifier(ICmdCB& callback) : ACmdReactive(nullptr), callback_(callback) {
  TCSI::assertThat(startBehavior(), kNotifierSource);
}

ICmdCB::CAsyncNotifier::~CAsyncNotifier() {
  // A queued event is deleted by the runtime when it comes out (its
  // notifier is gone by then); any other goes now.
  for (COutcome* outcome : {&successful_, &failed_}) oxf::OMEvent::releaseKept(outcome->event);
}

void ICmdCB::CAsyncNotifier::notify(bool successful) {
  COutcome& outcome = successful ? successful_ : failed_;
  outcome.count.fetch_add(1);
  if (outcome.queued.exchange(true)) return;  // the queued event takes this one along
  setReactiveThread(callback_.getCallbackThread());
  post(outcome.event);
}

void ICmdCB::CAsyncNotifier::discardPending() noexcept {
  successful_.count.store(0);
  failed_.count.store(0);
}

void ICmdCB::CAsyncNotifier::deliver(COutcome& outcome, bool successful) {
  outcome.queued.store(false);
  for (std::int32_t n = outcome.count.exchange(0); n > 0; --n) {
    if (successful) {
      callback_.onCmdSuccessful();
    } else {
      callback_.onCmdFailed();
    }
  }
}

ICmdCB::CAsyncNotifier::CRunning::CRunning(CAsyncNotifier& notifier, oxf::OMOrState& parent)
    : OMLeafState("running", parent), notifier_(notifier) {}

oxf::TakeEventStatus ICmdCB::CAsyncNotifier::CRunning::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evCMDINotifySuccessful_id)) {
    notifier_.deliver(notifier_.successful_, true);
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evCMDINotifyFailed_id)) {
    notifier_.deliver(notifier_.failed_, false);
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

ICmdCB::ICmdCB() : notifier_(std::make_unique<CAsyncNotifier>(*this)) {}

ICmdCB::~ICmdCB() = default;

void ICmdCB::postCmdFailed() { notifier_->notify(false); }

void ICmdCB::postCmdSuccessful() { notifier_->notify(true); }

void ICmdCB::discardPendingNotifications() noexcept { notifier_->discardPending(); }

// --- runner ---

void ICmd::CAsyncRunner::CTimeout::startOnce(std::uint32_t milliseconds, std::uint32_t execution) {
  stop();
  execution_ = execution;
  handle_ = runner_.scheduleTimeout(milliseconds);
}

void ICmd::CAsyncRunner::CTimeout::stop() { runner_.OMReactive::cancelTimeout(handle_); }

bool ICmd::CAsyncRunner::CTimeout::isExpiry(const oxf::OMEvent& ev) const noexcept {
  return !handle_.isNull() && oxf::OMReactive::isTimeout(ev, handle_);
}

ICmd::CAsyncRunner::CAsyncRunner(ICmd& command, oxf::OMThread* thread)
    : ACmdReactive(thread), command_(command) {
  TCSI::assertThat(startBehavior(), kRunnerSource);
}

void ICmd::CAsyncRunner::postStart() {
  if (start_.claimSend()) post(start_.get());
}

void ICmd::CAsyncRunner::postTimeoutRequest(std::int32_t milliseconds, std::uint32_t execution) {
  if (timeoutRequest_.claimSend()) {
    timeoutRequest_->set(milliseconds, execution);
    post(timeoutRequest_.get());
  } else if (timeoutRequest_->getExecution() != execution) {
    timeoutRequest_->set(milliseconds, execution);
  }
}

void ICmd::CAsyncRunner::cancelTimeout() {
  if (isIn(checkTimeout_) && cancel_.claimSend()) post(cancel_.get());
}

oxf::TakeEventStatus ICmd::CAsyncRunner::handleEvent(oxf::OMEvent& ev) {
  if (&ev == start_.get()) {
    start_.taken();
  } else if (&ev == timeoutRequest_.get()) {
    timeoutRequest_.taken();
  } else if (&ev == cancel_.get()) {
    cancel_.taken();
  }
  return ACmdReactive::handleEvent(ev);
}

ICmd::CAsyncRunner::CRunning::CRunning(CAsyncRunner& runner, oxf::OMOrState& parent)
    : OMLeafState("running", parent), runner_(runner) {}

oxf::TakeEventStatus ICmd::CAsyncRunner::CRunning::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evCMDIDoExecute_id)) {
    runner_.command_.runExecution();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evCMDIWaitForTimeout_id)) {
    const auto& request = static_cast<evCMDIWaitForTimeout&>(ev);
    // A request of an execution that has ended is dropped.
    if (!runner_.command_.isExecution(request.getExecution())) return oxf::eEventNotConsumed;
    CAsyncRunner& runner = runner_;
    return runner.transition(runner.checkTimeout_, [&runner, &request] {
      if (runner.timeout_ == nullptr) runner.timeout_ = std::make_unique<CTimeout>(runner);
      runner.timeout_->startOnce(static_cast<std::uint32_t>(request.getTimeoutMs()),
                                 request.getExecution());
    });
  }
  return oxf::eEventNotConsumed;
}

ICmd::CAsyncRunner::CCheckTimeout::CCheckTimeout(CAsyncRunner& runner, oxf::OMOrState& parent)
    : OMLeafState("checkTimeout", parent), runner_(runner) {}

void ICmd::CAsyncRunner::CCheckTimeout::exit() {
  if (runner_.timeout_ != nullptr) runner_.timeout_->stop();
}

oxf::TakeEventStatus ICmd::CAsyncRunner::CCheckTimeout::handle(oxf::OMEvent& ev) {
  CAsyncRunner& runner = runner_;
  if (ev.isTypeOf(evCMDICancelTimeout_id)) return runner.transition(runner.running_);
  if (ev.isTypeOf(evCMDIWaitForTimeout_id)) return oxf::eEventConsumed;  // one is armed
  if (runner.timeout_ != nullptr && runner.timeout_->isExpiry(ev)) {
    const std::uint32_t execution = runner.timeout_->getExecution();
    runner.transition(runner.running_);
    if (runner.command_.isExecution(execution)) runner.command_.expire();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

// --- command ---

ICmd::ICmd() = default;

ICmd::~ICmd() = default;

SERI::IInputStreamer& ICmd::read(SERI::IInputStreamer& streamer) {
  const std::size_t mark = streamer.getAliasedAttributes().size();
  IComplexType::read(streamer);
  const SERI::TAliasedAttributes& met = streamer.getAliasedAttributes();
  bindings_.assign(met.begin() + static_cast<std::ptrdiff_t>(mark), met.end());
  return streamer;
}

void ICmd::describeCommand(SERI::ISerContext& context, const char* name, ICmd*& member) {
  SERI::IComplexType* slot = member;
  SERI::CComplexAttribute attribute(name, &slot, &getCmdFactory());
  context.addComplex(attribute);
  if (slot == member) return;
  // The factory makes commands only, so a new object is one.
  member = dynamic_cast<ICmd*>(slot);
  TCSI::assertThat(slot == nullptr || member != nullptr, kCmdSource);
}

CVariableContext* ICmd::getVariableContext(bool create) const {
  return session_ != nullptr ? session_->getVariableContext(create) : nullptr;
}

bool ICmd::resolveVariables() {
  if (bindings_.empty()) return true;
  // The current command's text may be read meanwhile from another thread.
  std::unique_lock<std::recursive_mutex> guard;
  if (session_ != nullptr) guard = std::unique_lock(session_->getCommandLock());
  CVariableToAttributeStreamer streamer(getVariableContext(false));
  for (const auto& binding : bindings_) {
    std::string error;
    if (!streamer.bind(*binding, error)) {
      traceMessage(error, TCSI::eTraceError);
      return false;
    }
  }
  return true;
}

void ICmd::prepare(CCmdSession* session) {
  TCSI::assertThat(session != nullptr, kCmdSource);
  session_ = session;
  if (runner_ == nullptr) runner_ = std::make_unique<CAsyncRunner>(*this, session->getThread());
  onPrepare();
}

void ICmd::execute(ICmdCB* callback) {
  TCSI::assertThat(runner_ != nullptr, kCmdSource);
  callback_ = callback;
  ++execution_;
  session_->setCurrentCommand(this);
  CTracer().traceExecuting(*this);
  if (!counted_) session_->changeRunningCount(+1);
  counted_ = true;
  runner_->postStart();
}

void ICmd::runExecution() {
  // A start left in the queue by an execution that was aborted is dropped.
  if (!isExecuting()) return;
  if (resolveVariables()) {
    doExecute();
  } else {
    notifyFailed();
  }
}

void ICmd::expire() { onTimeout(); }

void ICmd::end(bool successful) {
  TCSI::assertThat(runner_ != nullptr, kCmdSource);
  session_->clearCurrentCommand(this);
  if (counted_) session_->changeRunningCount(-1);
  counted_ = false;
  cancelTimeout();
  if (successful) {
    CTracer().traceSuccessful(*this);
  } else {
    CTracer().traceFailed(*this);
  }
  ICmdCB* const callback = callback_;
  callback_ = nullptr;
  if (callback == nullptr) return;
  if (successful) {
    callback->postCmdSuccessful();
  } else {
    callback->postCmdFailed();
  }
}

void ICmd::notifySuccessful() { end(true); }

void ICmd::notifyFailed() { end(false); }

void ICmd::abort() {
  if (session_ != nullptr) {
    session_->clearCurrentCommand(this);
    if (counted_) session_->changeRunningCount(-1);
  }
  counted_ = false;
  callback_ = nullptr;
  cancelTimeout();
  onAbort();
}

void ICmd::startTimeout(std::int32_t milliseconds) {
  TCSI::assertThat(runner_ != nullptr && milliseconds > 0, kCmdSource);
  runner_->postTimeoutRequest(milliseconds, execution_);
}

void ICmd::cancelTimeout() {
  if (runner_ != nullptr) runner_->cancelTimeout();
}

void ICmd::traceMessage(const std::string& text, std::int32_t level) {
  if (session_ == nullptr) return;
  TCSI::CTraceSource* source = session_->getTraceSource();
  TCSI::CTraceSource& target = source != nullptr ? *source : getTraceSource();
  if (!TCSI::isTraceEnabled(target, level)) return;
  TCSI::openTraceLine(target, level, TCSI::eKindDefault)
      ->writeCString(getClassName())
      .writeCString(": ")
      .writeString(text);
}

}  // namespace CMDI
