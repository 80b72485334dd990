/*
 * Turns reports of virtual functions into runs of UI actions. A report enters through an adapter,
 * which drops it while the machine is locked unless its code is 41, and goes on to the adapter's
 * binding, which runs its action or starts or stops a repeat. Listed bindings get the cyclic tick
 * as well; stacked ones do not. Both kinds register with one key-code handler, so `create` has to
 * make it before the first binding, and it has to outlive the last.
 */
#include "ui/util/uicutil/vfm_action_delegator.h"

#include <algorithm>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"

namespace UICUtil {

namespace {
using Delegator = CUIVFMActionDelegator;
constexpr const char* kSource = Delegator::kAssertSource;
}  // namespace

// ---- adapter ----

Delegator::CVirtualFunctionAdapter::CVirtualFunctionAdapter(std::int32_t code, CActionDelegator* binding,
                                                            VFM::CKeyCodeHandler* handler)
    : code_(code), binding_(binding), handler_(handler) {
  TCSI::assertThat(binding != nullptr && handler != nullptr, kSource);
  handler_->addVirtualFunctionCB(static_cast<std::uint16_t>(code), this);
}

// Unregisters through the raw handler pointer, so the handler must still exist.
Delegator::CVirtualFunctionAdapter::~CVirtualFunctionAdapter() { handler_->removeVirtualFunctionCB(this); }

// Returns true even for a function the lock swallows. After `onFunction` no member is read,
// because the action may have popped or removed the binding that owns this adapter.
bool Delegator::CVirtualFunctionAdapter::onVirtualFunction() {
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
  if (subMode == kMachineLockedSubMode && code_ != kUnlockFunction) return true;
  binding_->onFunction(code_);
  return true;
}

// ---- binding ----

Delegator::CActionDelegator::CActionDelegator(VFM::CKeyCodeHandler* handler, std::int32_t code,
                                              UICI::IUIAction* action)
    : interval_(0), code_(code), releaseCode_(code), action_(action) {
  // With interval 0 the release test in `onFunction` is skipped, so the release code, set equal to
  // the function code here, cannot swallow the press.
  TCSI::assertThat(handler != nullptr && action != nullptr, kSource);
  adapters_.push_back(std::make_unique<CVirtualFunctionAdapter>(code, this, handler));
}

Delegator::CActionDelegator::CActionDelegator(VFM::CKeyCodeHandler* handler, std::int32_t code,
                                              std::int32_t releaseCode, std::uint32_t intervalMs,
                                              UICI::IUIAction* action)
    : interval_(intervalMs), code_(code), releaseCode_(releaseCode), action_(action) {
  // The release code has to differ from `code`: `onFunction` tests for the release first, so with
  // equal codes each press would count as a release and the action would not run.
  TCSI::assertThat(handler != nullptr && action != nullptr && intervalMs > 0, kSource);
  adapters_.push_back(std::make_unique<CVirtualFunctionAdapter>(code, this, handler));
  adapters_.push_back(std::make_unique<CVirtualFunctionAdapter>(releaseCode, this, handler));
}

Delegator::CActionDelegator::~CActionDelegator() = default;

void Delegator::CActionDelegator::run() { action_->execute(0.0f); }

void Delegator::CActionDelegator::onFunction(std::int32_t code) {
  if (interval_ > 0 && code == releaseCode_) {
    // Stops a running repeat even while disabled.
    countdown_ = 0;
    return;
  }
  if (!enabled_) return;
  TCSI::assertThat(code == code_, kSource);
  // One tick is added because the next tick may come at any moment within 100 ms of the press.
  // Interval 300 gives 400: ticks leave 300, 200 and 100, and the fourth runs the action, 300 to
  // 400 ms after the press.
  if (interval_ > 0) {
    // A press while the repeat runs (its release missed) starts it afresh.
    countdown_ = interval_ + kTickMs;
  }
  run();
}

// Counts down in whole ticks: with 300 left, the third tick runs the action; 250 goes to 150, 50,
// run, so it also takes three.
void Delegator::CActionDelegator::tick(std::uint32_t elapsedMs) {
  // A disabled binding keeps its countdown, so a repeat goes on from there once enabled again,
  // unless the release has come meanwhile.
  if (!enabled_ || interval_ == 0 || countdown_ == 0) return;
  if (countdown_ > elapsedMs) {
    countdown_ -= elapsedMs;
    return;
  }
  // Before the run: the action may take its own binding away.
  countdown_ = interval_;
  run();
}

// ---- stack ----

Delegator::CActionDelegatorStack::CActionDelegatorStack(std::int32_t code, VFM::CKeyCodeHandler* handler)
    : code_(code), handler_(handler) {
  TCSI::assertThat(handler != nullptr, kSource);
}

// The new binding registered itself when it was constructed; the former top stays registered below
// it, disabled until `pop` uncovers it.
void Delegator::CActionDelegatorStack::pushBinding(std::unique_ptr<CActionDelegator> binding) {
  if (CActionDelegator* top = getTop()) top->setEnabled(false);
  bindings_.push_back(std::move(binding));
}

void Delegator::CActionDelegatorStack::push(UICI::IUIAction* action) {
  pushBinding(std::make_unique<CActionDelegator>(handler_, code_, action));
}

void Delegator::CActionDelegatorStack::pushRepeatable(std::int32_t releaseCode, std::uint32_t intervalMs,
                                                      UICI::IUIAction* action) {
  pushBinding(std::make_unique<CActionDelegator>(handler_, code_, releaseCode, intervalMs, action));
}

void Delegator::CActionDelegatorStack::pop() {
  if (bindings_.empty()) return;
  bindings_.pop_back();
  if (CActionDelegator* top = getTop()) top->setEnabled(true);
}

void Delegator::CActionDelegatorStack::setEnabled(bool enabled) {
  if (CActionDelegator* top = getTop()) top->setEnabled(enabled);
}

// ---- actions ----

Delegator::CActionPushAction::CActionPushAction(std::int32_t code, Delegator* delegator, UICI::IUIAction* action)
    : code_(code), delegator_(delegator), action_(action) {
  TCSI::assertThat(delegator != nullptr && action != nullptr, kSource);
}

void Delegator::CActionPushAction::execute(float) { delegator_->pushAction(code_, action_.get()); }

Delegator::CActionPushRepeatableAction::CActionPushRepeatableAction(std::int32_t code, std::int32_t releaseCode,
                                                                    std::uint32_t intervalMs, Delegator* delegator,
                                                                    UICI::IUIAction* action)
    : code_(code), releaseCode_(releaseCode), interval_(intervalMs), delegator_(delegator), action_(action) {
  TCSI::assertThat(delegator != nullptr && action != nullptr, kSource);
}

void Delegator::CActionPushRepeatableAction::execute(float) {
  delegator_->pushRepeatableAction(code_, releaseCode_, interval_, action_.get());
}

Delegator::CActionPopAction::CActionPopAction(std::int32_t code, Delegator* delegator)
    : code_(code), delegator_(delegator) {
  TCSI::assertThat(delegator != nullptr, kSource);
}

void Delegator::CActionPopAction::execute(float) { delegator_->popAction(code_); }

// ---- the delegator ----

Delegator::CUIVFMActionDelegator() : IUIReactive("CUIVFMActionDelegator", "UIReactive") {}

// The bindings go explicitly: `keyCodeHandler_` is the last declared member and so the first
// destroyed, and the adapters would otherwise unregister from a deleted handler.
Delegator::~CUIVFMActionDelegator() {
  stop();
  dropBindings();
}

// Needs `create` to have run, since a binding asserts that its handler is not null.
void Delegator::delegateFunction(std::int32_t code, UICI::IUIAction* action) {
  delegators_.push_back(std::make_unique<CActionDelegator>(keyCodeHandler_.get(), code, action));
}

void Delegator::delegateRepeatedFunction(std::int32_t code, std::int32_t releaseCode, std::uint32_t intervalMs,
                                         UICI::IUIAction* action) {
  delegators_.push_back(
      std::make_unique<CActionDelegator>(keyCodeHandler_.get(), code, releaseCode, intervalMs, action));
}

void Delegator::removeDelegator(std::int32_t code) {
  std::erase_if(delegators_, [code](const auto& binding) { return binding->getFunctionCode() == code; });
}

void Delegator::enableDelegators(bool enabled) {
  for (const auto& binding : delegators_) binding->setEnabled(enabled);
  for (const auto& [code, stack] : stacks_) stack->setEnabled(enabled);
}

// The created action keeps a plain pointer to this delegator and must not run after it is gone.
Delegator::CActionPushAction* Delegator::createPushAction(std::int32_t code, UICI::IUIAction* action) {
  return new CActionPushAction(code, this, action);
}

Delegator::CActionPushRepeatableAction* Delegator::createPushRepeatableAction(std::int32_t code,
                                                                              std::int32_t releaseCode,
                                                                              std::uint32_t intervalMs,
                                                                              UICI::IUIAction* action) {
  return new CActionPushRepeatableAction(code, releaseCode, intervalMs, this, action);
}

Delegator::CActionPopAction* Delegator::createPopAction(std::int32_t code) { return new CActionPopAction(code, this); }

// For a new code `operator[]` adds a null entry, which the reference lets the next line fill. A
// stack popped down to nothing stays in the map for reuse.
Delegator::CActionDelegatorStack& Delegator::stackOf(std::int32_t code) {
  std::unique_ptr<CActionDelegatorStack>& stack = stacks_[code];
  if (stack == nullptr) stack = std::make_unique<CActionDelegatorStack>(code, keyCodeHandler_.get());
  return *stack;
}

void Delegator::pushAction(std::int32_t code, UICI::IUIAction* action) { stackOf(code).push(action); }

void Delegator::pushRepeatableAction(std::int32_t code, std::int32_t releaseCode, std::uint32_t intervalMs,
                                     UICI::IUIAction* action) {
  stackOf(code).pushRepeatable(releaseCode, intervalMs, action);
}

void Delegator::popAction(std::int32_t code) {
  if (CActionDelegatorStack* stack = findStack(code)) stack->pop();
}

// Uses `find`, so that asking for an unknown code adds no entry.
Delegator::CActionDelegatorStack* Delegator::findStack(std::int32_t code) const {
  const auto found = stacks_.find(code);
  return found == stacks_.end() ? nullptr : found->second.get();
}

void Delegator::dropBindings() {
  delegators_.clear();
  stacks_.clear();
}

bool Delegator::create() {
  if (keyCodeHandler_ == nullptr) {
    keyCodeHandler_ = std::make_unique<VFM::CKeyCodeHandler>(oxf::OMThread::getCurrentThread());
  }
  return IUIReactive::create();
}

// Fails when `create` has not made the handler. The handler gets its final thread here, replacing
// the one that was current in `create`, before its behaviour starts.
bool Delegator::startBehavior(oxf::OMThread* thread) {
  if (!IUIReactive::startBehavior(thread)) return false;
  if (keyCodeHandler_ == nullptr) return false;
  keyCodeHandler_->setThread(thread);
  keyCodeHandler_->setReactiveThread(thread);
  return keyCodeHandler_->startBehavior();
}

void Delegator::activate(UICI::CUIConfirmationTokenPtr) { startCyclic(kTickMs); }

void Delegator::deactivate(UICI::CUIConfirmationTokenPtr) {
  stop();
  dropBindings();
}

// Bindings first: their adapters unregister from the handler that the next line deletes.
void Delegator::terminateChildren() {
  dropBindings();
  keyCodeHandler_.reset();
  IUIReactive::terminateChildren();
}

// Elapsed time is counted in fixed steps of 100 ms, not measured. The size is read afresh on each
// pass, so an action that shortens the list ends the loop in time.
void Delegator::onTimeout(MSGI::CMsgTimer&) {
  // By position: an action may change the list.
  for (std::size_t i = 0; i < delegators_.size(); ++i) delegators_[i]->tick(kTickMs);
}

}  // namespace UICUtil
