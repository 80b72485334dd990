/*
 * Runs the axis's script commands without blocking: doExecute() attaches a receiver, sends the
 * request and returns, and a later state message, timeout or abort detaches the receiver again.
 * Receivers and senders are made on first need and kept, so a command that runs again only
 * reattaches. Push is the exception, as it reads the last state and ends at once, while pop hands
 * its move to a child command.
 */
#include "axes/ttai/tta_cmds.h"

#include <cmath>
#include <optional>

#include "core/helpers/helpers.h"
#include "scripts/cmdi/cmd_factory.h"

namespace TTAI {

namespace {
constexpr std::int32_t kError = 2;
using TState = CMsgTTAStepperStateChanged;

// Making a receiver already attaches it to the channel, so only one kept from an earlier run has
// to be attached again.
template <class TReceiver, class TCommand>
void listen(std::unique_ptr<TReceiver>& receiver, TCommand* command) {
  if (receiver == nullptr) {
    receiver = std::make_unique<TReceiver>(command);
  } else {
    receiver->attachToChannel();
  }
}

// Accepts a missing receiver, so an abort before the first run does nothing here.
template <class TReceiver>
void stopListening(const std::unique_ptr<TReceiver>& receiver) {
  if (receiver != nullptr) receiver->detachFromChannel();
}

template <class TSender>
TSender& senderOf(std::unique_ptr<TSender>& sender) {
  if (sender == nullptr) sender = std::make_unique<TSender>();
  return *sender;
}
}  // namespace

// ---------------------------------------------------------------- set tension

void CCmdTTASetThreadTension::onInitialize() {
  // Made here, it hears nothing before it runs.
  if (receiver_ == nullptr) receiver_ = std::make_unique<CSetThreadTensionReceiver>(this);
  stopListening();
}

void CCmdTTASetThreadTension::doExecute() {
  if (TimeOut == 0) {
    notifyFailed();
    return;
  }
  // Listening starts before the request goes out, so that a quick answer is not missed.
  listen(receiver_, this);
  (void)senderOf(sender_).send(ThreadTension);
  // With 500 the timer starts; with -1 none does, and only a matching state or an abort ends the
  // wait.
  if (TimeOut > 0) startTimeout(TimeOut);
}

void CCmdTTASetThreadTension::onState(const CMsgTTAStepperStateChanged& state) {
  // A state with another tension, such as 0 when 10 was asked for, leaves the command waiting.
  if (!isExecuting() || state.getTensionState() != ThreadTension) return;
  stopListening();
  notifySuccessful();
}

void CCmdTTASetThreadTension::onTimeout() {
  if (!isExecuting()) return;
  stopListening();
  notifyFailed();
}

void CCmdTTASetThreadTension::onAbort() { stopListening(); }

// Qualified because this method's own name hides the template of the namespace.
void CCmdTTASetThreadTension::stopListening() { TTAI::stopListening(receiver_); }

// ---------------------------------------------------------------- move to position

void CCmdTTAStepperMoveToPosition::doExecute() {
  // This command starts no timer, so it fails here rather than wait on an axis that has not
  // reported yet.
  if (TState::getLastMessage().isNull()) {
    notifyFailed();
    return;
  }
  listen(receiver_, this);
  (void)senderOf(sender_).send(PositionSteps);
}

void CCmdTTAStepperMoveToPosition::onState(const CMsgTTAStepperStateChanged& state) {
  // An empty position differs from every number, so a state without one does not end even a move
  // to 0.
  if (!isExecuting() || TState::getPositionSteps(state) != PositionSteps) return;
  stopListening(receiver_);
  notifySuccessful();
}

void CCmdTTAStepperMoveToPosition::onAbort() { stopListening(receiver_); }

// ---------------------------------------------------------------- move to variable

void CCmdTTAStepperMoveToVariable::doExecute() {
  const std::optional<double> target = AXES::variableOrNumber(*this, PositionSteps);
  // NaN has no step count to send, so it is treated like an undefined variable.
  if (!target || std::isnan(*target)) {
    traceMessage("Position-Variable: " + PositionSteps + " not defined!", kError);
    notifyFailed();
    return;
  }
  listen(receiver_, this);
  (void)senderOf(sender_).send(helpers::truncateToInt32(*target));
}

void CCmdTTAStepperMoveToVariable::onState(const CMsgTTAStepperStateChanged& state) {
  const std::optional<std::int32_t> position = TState::getPositionSteps(state);
  if (!isExecuting() || !position) return;
  // A plain number such as "1200" names no variable, so nothing is written back. With 120.7 in a
  // variable, 120 is sent; if the next state reports 118, the variable then holds 118.
  if (AXES::sessionVariable(*this, PositionSteps)) {
    getVariableContext(false)->setValue(PositionSteps, static_cast<double>(*position));
  }
  stopListening(receiver_);
  notifySuccessful();
}

void CCmdTTAStepperMoveToVariable::onAbort() { stopListening(receiver_); }

// ---------------------------------------------------------------- push and pop

CCmdTTAStepperPushPosition::CTTAPositionContext& CCmdTTAStepperPushPosition::getContext() {
  return CTTAPositionContext::findOrAdd(*getSession());
}

void CCmdTTAStepperPushPosition::doExecute() {
  const MSGI::TMessageRef<TState> last = TState::getLastMessage();
  if (last.isNull()) {
    traceMessage("TTA Stepper not yet initialized", kError);
    notifyFailed();
    return;
  }
  const std::optional<std::int32_t> position = TState::getPositionSteps(*last);
  // A state can exist without a position, so this case is checked and traced apart from having no
  // state at all.
  if (!position) {
    traceMessage("Current Position is not available", kError);
    notifyFailed();
    return;
  }
  getContext().push(*position);
  notifySuccessful();
}

// The new command is returned bare and not kept here. It follows its own rules, so it fails at
// once if no state was published.
CCmdTTAStepperMoveToPosition* CCmdTTAStepperPopPosition::makeChild(std::int32_t position) {
  auto* child = new CCmdTTAStepperMoveToPosition();
  child->PositionSteps = position;
  return child;
}

// The names must equal what each command's getClassName() returns.
void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdTTASetThreadTension", []() -> CMDI::ICmd* { return new CCmdTTASetThreadTension(); });
  factory.registerCreator("CCmdTTAStepperMoveToVariable",
                          []() -> CMDI::ICmd* { return new CCmdTTAStepperMoveToVariable(); });
  factory.registerCreator("CCmdTTAStepperPushPosition",
                          []() -> CMDI::ICmd* { return new CCmdTTAStepperPushPosition(); });
  factory.registerCreator("CCmdTTAStepperPopPosition", []() -> CMDI::ICmd* { return new CCmdTTAStepperPopPosition(); });
  factory.registerCreator("CCmdTTAStepperMoveToPosition",
                          []() -> CMDI::ICmd* { return new CCmdTTAStepperMoveToPosition(); });
}

}  // namespace TTAI
