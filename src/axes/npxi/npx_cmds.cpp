/*
 * Carries out the script commands that read, move, remember and restore the axis's position. A
 * move command first works out its target in steps, fails if there is none, and hands it to moveTo
 * of its base class; sendMove supplies the message that goes to the axis. Conversions between mm
 * and steps rest on the last published state, so they yield nothing until one was delivered.
 */
#include "axes/npxi/npx_cmds.h"

#include <cmath>

#include "scripts/cmdi/cmd_factory.h"

namespace NPXI {

namespace {
constexpr std::int32_t kError = 2;
constexpr const char* kNotInitialized = "NPX not yet initialized. Missing CMsgNPXStateChanged";
using TState = CMsgNPXStateChanged;

// The last state's position in mm; none without a state, a position or a
// mapping.
std::optional<float> positionMm() {
  const MSGI::TMessageRef<TState> last = TState::getLastMessage();
  if (last.isNull() || !last->PositionSteps) return std::nullopt;
  return TState::convertStepsToMm(*last->PositionSteps);
}
}  // namespace

void CCmdNPXPositionMmToVariable::doExecute() {
  // An empty variable name counts as a missing position and fails with the same text.
  const std::optional<float> mm = Variable.empty() ? std::nullopt : positionMm();
  if (!mm) {
    traceMessage(kNotInitialized, kError);
    notifyFailed();
    return;
  }
  getVariableContext(true)->setValue(Variable, *mm);
  notifySuccessful();
}

void ACmdNPXMoveToSteps::sendMove() {
  if (sender_ == nullptr) sender_ = std::make_unique<CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsSender>();
  (void)sender_->send(getTarget(), Behavior);
}

void CCmdNPXMoveToVariableMm::doExecute() {
  const std::optional<double> value = AXES::sessionVariable(*this, Variable);
  if (!value) {
    traceMessage("CCmdNPXMoveToVariableMm: Variable not found in Context", kError);
    notifyFailed();
    return;
  }
  // Without a published mapping there is no target in steps: as its
  // siblings, the command fails then.
  const std::optional<std::int32_t> target = TState::convertMmToSteps(static_cast<float>(*value));
  if (!target) {
    traceMessage(kNotInitialized, kError);
    notifyFailed();
    return;
  }
  moveTo(*target);
}

void CCmdNPXMoveToVariableSteps::doExecute() {
  const std::optional<double> value = AXES::sessionVariable(*this, Variable);
  // The tests come before the cast below, because converting a double outside the int32 range is
  // undefined. The bound is symmetrical, so -2147483648 is refused as well.
  if (!value || !std::isfinite(*value) || std::fabs(*value) >= 2147483648.0) {
    traceMessage("CCmdNPXMoveToVariableSteps: Variable not found in Context", kError);
    notifyFailed();
    return;
  }
  // 2.9 becomes 2 and -2.9 becomes -2.
  moveTo(static_cast<std::int32_t>(std::trunc(*value)));
}

// The steps worked out here serve the wait alone: sendMove sends Mm itself, and the receiving side
// converts it again.
void CCmdNPXMoveToPositionMm::doExecute() {
  const std::optional<std::int32_t> target = TState::convertMmToSteps(Mm);
  if (!target) {
    traceMessage(kNotInitialized, kError);
    notifyFailed();
    return;
  }
  moveTo(*target);
}

void CCmdNPXMoveToPositionMm::sendMove() {
  if (sender_ == nullptr) sender_ = std::make_unique<CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender>();
  (void)sender_->send(Mm, Behavior);
}

void CCmdNPXPushPositionMm::doExecute() {
  const std::optional<float> mm = positionMm();
  if (!mm) {
    notifyFailed();
    return;
  }
  CNPXPositionContext::findOrAdd(*getSession()).push(*mm);
  notifySuccessful();
}

// The child gets the remembered mm, not steps, and converts them when it executes, so it follows
// the mapping published by then.
CCmdNPXMoveToPositionMm* CCmdNPXPopPositionMm::makeChild(float position) {
  auto* child = new CCmdNPXMoveToPositionMm();
  child->Mm = position;
  child->Behavior = Behavior;
  return child;
}

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdNPXPositionMmToVariable",
                          []() -> CMDI::ICmd* { return new CCmdNPXPositionMmToVariable(); });
  factory.registerCreator("CCmdNPXMoveToVariableMm", []() -> CMDI::ICmd* { return new CCmdNPXMoveToVariableMm(); });
  factory.registerCreator("CCmdNPXMoveToVariableSteps",
                          []() -> CMDI::ICmd* { return new CCmdNPXMoveToVariableSteps(); });
  factory.registerCreator("CCmdNPXMoveToPositionMm", []() -> CMDI::ICmd* { return new CCmdNPXMoveToPositionMm(); });
  factory.registerCreator("CCmdNPXPushPositionMm", []() -> CMDI::ICmd* { return new CCmdNPXPushPositionMm(); });
  factory.registerCreator("CCmdNPXPopPositionMm", []() -> CMDI::ICmd* { return new CCmdNPXPopPositionMm(); });
}

}  // namespace NPXI
