/*
 * Runs the fabric feed X commands over the mapping of the last state delivered, which turns mm
 * into steps for a move and steps into mm for a push. A pop makes a set-feed child, so its
 * position goes through the same conversion. Since mm are remembered, a mapping that changes
 * between push and pop changes the step target.
 */
#include "axes/ffxi/ffx_cmds.h"

#include "scripts/cmdi/cmd_factory.h"

namespace FFXI {

namespace {
using TState = CMsgFFXWorkFeedStateChanged;
}  // namespace

void CCmdFFXSetWorkFeedMm::doExecute() {
  const std::optional<std::int32_t> target = TState::mmToSteps(Mm);
  // An empty mm range ends here too, with the same trace text as a missing state.
  if (!target) {
    traceMessage("FFX not yet initialized. Missing CMsgFFXWorkFeedStateChanged", 2);
    notifyFailed();
    return;
  }
  moveTo(*target);
}

void CCmdFFXSetWorkFeedMm::sendMove() {
  if (sender_ == nullptr) sender_ = std::make_unique<CMsgFFXMoveToPositionSteps::CMsgFFXMoveToPositionStepsSender>();
  (void)sender_->send(getTarget(), 0);
}

void CCmdFFXPushPositionMm::doExecute() {
  const MSGI::TMessageRef<TState> last = TState::getLastMessage();
  // The steps are tested before they are dereferenced, since an unknown position leaves the
  // optional empty.
  const std::optional<float> mm =
      last.isNull() || !last->WorkFeedSteps ? std::nullopt : TState::stepsToMm(*last->WorkFeedSteps);
  if (!mm) {
    notifyFailed();
    return;
  }
  CFFXPositionContext::findOrAdd(*getSession()).push(*mm);
  notifySuccessful();
}

CCmdFFXSetWorkFeedMm* CCmdFFXPopPositionMm::makeChild(float position) {
  auto* child = new CCmdFFXSetWorkFeedMm();
  child->Mm = position;
  return child;
}

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdFFXPushPositionMm", []() -> CMDI::ICmd* { return new CCmdFFXPushPositionMm(); });
  factory.registerCreator("CCmdFFXPopPositionMm", []() -> CMDI::ICmd* { return new CCmdFFXPopPositionMm(); });
  factory.registerCreator("CCmdFFXSetWorkFeedMm", []() -> CMDI::ICmd* { return new CCmdFFXSetWorkFeedMm(); });
}

}  // namespace FFXI
