/*
 * Runs the fabric feed Y commands, which report success or failure before doExecute returns. Moves
 * go out as messages whose send result is dropped, so success does not mean that the axis has
 * arrived. The other commands read the last state delivered, where a missing state and an unknown
 * position fail with separate traces. Push and pop share the session's position context, which
 * holds steps and so needs no mapping.
 */
#include "axes/ffyi/ffy_cmds.h"

#include "scripts/cmdi/cmd_factory.h"

namespace FFYI {

namespace {
constexpr std::int32_t kError = 2;
using TState = CMsgFFYWorkFeedStateChanged;
}  // namespace

void CCmdFFYMoveToVariableMm::doExecute() {
  const std::optional<double> feed = AXES::variableOrNumber(*this, PositionMm);
  if (!feed) {
    traceMessage("Position-Variable: " + PositionMm + " not defined!", kError);
    notifyFailed();
    return;
  }
  // The sender is made on the first run and kept for later runs of this command object.
  if (sender_ == nullptr) sender_ = std::make_unique<CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender>();
  (void)sender_->send(static_cast<float>(*feed));
  notifySuccessful();
}

void CCmdFFYIsReverseFeed::doExecute() {
  const MSGI::TMessageRef<TState> last = TState::getLastMessage();
  if (last.isNull()) {
    traceMessage("CCmdFFYIsReverseFeed: current position is unknown", kError);
    notifyFailed();
  } else if (!last->WorkFeedSteps) {
    traceMessage("CCmdFFYIsReverseFeed: no valid current position", kError);
    notifyFailed();
  } else if (*last->WorkFeedSteps < 0) {
    notifySuccessful();
  } else {
    // Zero or more steps is the plain answer no, so nothing is traced: -1 succeeds, 0 fails.
    notifyFailed();
  }
}

void CCmdFFYWorkFeedMmToVariable::doExecute() {
  const MSGI::TMessageRef<TState> last = TState::getLastMessage();
  if (last.isNull()) {
    traceMessage("current position is unknown", kError);
    notifyFailed();
    return;
  }
  // The mm value is an optional of its own, so it can be null while the steps are known.
  if (!last->WorkFeedMm) {
    traceMessage(" no valid current position", kError);
    notifyFailed();
    return;
  }
  getVariableContext(true)->setValue(WorkFeedMm, *last->WorkFeedMm);
  notifySuccessful();
}

void CCmdFFYPushPosition::doExecute() {
  const MSGI::TMessageRef<TState> last = TState::getLastMessage();
  if (last.isNull()) {
    traceMessage("CCmdFFYPushPosition: current position is unknown", kError);
    notifyFailed();
    return;
  }
  if (!last->WorkFeedSteps) {
    traceMessage("CCmdFFYPushPosition: no valid current position", kError);
    notifyFailed();
    return;
  }
  // Reached only with a known position, so a failed push neither creates the context nor adds to
  // it.
  CFFYPositionContext::findOrAdd(*getSession()).push(*last->WorkFeedSteps);
  notifySuccessful();
}

void CCmdFFYPopPosition::doExecute() {
  // Looks the context up without adding one, which keeps a pop before the first push apart from a
  // pop after the last position is used up.
  CFFYPositionContext* context = CFFYPositionContext::find(*getSession());
  std::int32_t position = 0;
  if (context == nullptr) {
    traceMessage("No Position-Context available. Missing CCmdFFYPushPositionMm", kError);
    notifyFailed();
    return;
  }
  if (!context->pop(position)) {
    traceMessage("FFYPopPosition: No Position on Stack", kError);
    notifyFailed();
    return;
  }
  const MSGI::TMessageRef<TState> last = TState::getLastMessage();
  // An empty optional is unequal to any number, so unknown steps send the move too. With 120
  // popped, a last state at 120 sends nothing and the command still succeeds.
  if (last.isNull() || last->WorkFeedSteps != position) {
    if (sender_ == nullptr) {
      sender_ = std::make_unique<CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender>();
    }
    (void)sender_->send(position, Behavior);
  }
  notifySuccessful();
}

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdFFYMoveToVariableMm", []() -> CMDI::ICmd* { return new CCmdFFYMoveToVariableMm(); });
  factory.registerCreator("CCmdFFYIsReverseFeed", []() -> CMDI::ICmd* { return new CCmdFFYIsReverseFeed(); });
  factory.registerCreator("CCmdFFYWorkFeedMmToVariable",
                          []() -> CMDI::ICmd* { return new CCmdFFYWorkFeedMmToVariable(); });
  factory.registerCreator("CCmdFFYPushPosition", []() -> CMDI::ICmd* { return new CCmdFFYPushPosition(); });
  factory.registerCreator("CCmdFFYPopPosition", []() -> CMDI::ICmd* { return new CCmdFFYPopPosition(); });
}

}  // namespace FFYI
