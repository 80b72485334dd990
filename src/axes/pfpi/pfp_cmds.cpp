/*
 * Runs the presser-foot stepper moves: doExecute settles the target, attaches the state receiver
 * and sends the move message, and the command then stays executing until onState sees a state that
 * ends it. Listening comes before sending so that a state published in answer to the move is not
 * missed. A target given as text is looked up as a session variable first and parsed as a number
 * only when that yields nothing.
 */
#include "axes/pfpi/pfp_cmds.h"

#include <limits>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "scripts/cmdi/cmd_factory.h"

namespace PFPI {

namespace {
constexpr std::int32_t kError = 2;
using TState = CMsgPFPStepperStateChanged;

// The leading integer of the text (blanks before it skipped, whatever
// follows ignored); none when it begins with no number.
std::optional<std::int32_t> leadingInteger(const std::string& text) {
  std::int64_t value = 0;
  // Zero means that no number was read: "abc" or an empty text gives none, "12abc" gives 12.
  if (helpers::scanSigned(text.data(), text.data() + text.size(), std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), value) == 0) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// The leading single-precision number of the text; none when it begins with
// no number.
std::optional<double> leadingFloat(const std::string& text) {
  float value = 0.0F;
  if (helpers::scanFloat(text.data(), text.data() + text.size(), value) == 0) return std::nullopt;
  // The text was read in single precision, so "0.1" goes out as about 0.1000000015; a variable's
  // value keeps its double precision.
  return static_cast<double>(value);
}
}  // namespace

// ---------------------------------------------------------------- shared

void ACmdPFPStepperMove::listen() {
  if (receiver_ == nullptr) {
    receiver_ = std::make_unique<CStateReceiver>(this);
  } else {
    receiver_->attachToChannel();
  }
}

void ACmdPFPStepperMove::stopListening() {
  if (receiver_ != nullptr) receiver_->detachFromChannel();
}

void ACmdPFPStepperMove::sendSteps(std::int32_t positionSteps) {
  if (stepsSender_ == nullptr) {
    stepsSender_ = std::make_unique<CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionSender>();
  }
  (void)stepsSender_->send(positionSteps);
}

void ACmdPFPStepperMove::sendMm(double positionMm) {
  if (mmSender_ == nullptr) {
    mmSender_ = std::make_unique<CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmSender>();
  }
  (void)mmSender_->send(positionMm);
}

void ACmdPFPStepperMove::failUndefined(const std::string& text) {
  traceMessage("Position-Variable: " + text + " not defined!", kError);
  notifyFailed();
}

void ACmdPFPStepperMoveToAny::onState(const CMsgPFPStepperStateChanged& state) {
  // Tests for the presence of a position, so step 0 counts too, while the null of a moving axis is
  // passed over. Since the receiver stays attached, isExecuting drops states that arrive after the
  // command ended.
  if (isExecuting() && state.getPositionSteps()) notifySuccessful();
}

// ---------------------------------------------------------------- to a position

void CCmdPFPStepperMoveToPosition::doExecute() {
  const MSGI::TMessageRef<TState> last = TState::getLastMessage();
  // A null position equals no number, so an axis that is still moving gets the message. With the
  // last state at 120 and a target of 120, nothing is sent.
  if (!last.isNull() && last->getPositionSteps() == PositionSteps) {
    notifySuccessful();
    return;
  }
  listen();
  sendSteps(PositionSteps);
}

void CCmdPFPStepperMoveToPosition::onState(const CMsgPFPStepperStateChanged& state) {
  // States of other positions, or with none, leave the command waiting and the receiver attached.
  if (!isExecuting() || state.getPositionSteps() != PositionSteps) return;
  stopListening();
  notifySuccessful();
}

// ---------------------------------------------------------------- to a variable or number

void CCmdPFPStepperMoveToVariablePosition::doExecute() {
  std::optional<std::int32_t> target;
  if (const std::optional<double> held = AXES::sessionVariable(*this, Position)) {
    // A variable holding -12.9 moves the axis to -12.
    target = helpers::truncateToInt32(*held);
  } else {
    target = leadingInteger(Position);
  }
  if (!target) {
    // Fails before listen, so no move goes out.
    failUndefined(Position);
    return;
  }
  listen();
  sendSteps(*target);
}

void CCmdPFPStepperMoveToPositionMm::doExecute() {
  // States carry steps, not mm, so no comparison with the last one is made: the move goes out even
  // when the axis already stands there.
  listen();
  sendMm(PositionMm);
}

void CCmdPFPStepperMoveToVariableMm::doExecute() {
  std::optional<double> target = AXES::sessionVariable(*this, PositionMm);
  if (!target) target = leadingFloat(PositionMm);
  if (!target) {
    failUndefined(PositionMm);
    return;
  }
  listen();
  sendMm(*target);
}

// Each name must equal the getClassName of the class its creator makes.
void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdPFPStepperMoveToPosition",
                          []() -> CMDI::ICmd* { return new CCmdPFPStepperMoveToPosition(); });
  factory.registerCreator("CCmdPFPStepperMoveToVariablePosition",
                          []() -> CMDI::ICmd* { return new CCmdPFPStepperMoveToVariablePosition(); });
  factory.registerCreator("CCmdPFPStepperMoveToPositionMm",
                          []() -> CMDI::ICmd* { return new CCmdPFPStepperMoveToPositionMm(); });
  factory.registerCreator("CCmdPFPStepperMoveToVariableMm",
                          []() -> CMDI::ICmd* { return new CCmdPFPStepperMoveToVariableMm(); });
}

}  // namespace PFPI
