// The script commands of the fabric feed X axis: move to a position in mm and
// wait until the axis reports it, and remember and return to positions in mm
// (first in, first out, in the session's `CFFXPositionContext`). Failures
// are traced at level Error on the session's trace.
#pragma once

#include <memory>

#include "axes/feed/axis_cmds.h"
#include "axes/ffxi/ffx_messages.h"

namespace FFXI {

// The session's remembered positions of the axis, in mm.
class CFFXPositionContext final : public AXES::TPositionContext<CFFXPositionContext, float> {};

// "Mm": converts it with the last state's mapping, asks the axis for that
// step position (Behavior 0) and ends when the axis reports it.
class CCmdFFXSetWorkFeedMm final : public AXES::TCmdWaitForTarget<CMsgFFXWorkFeedStateChanged> {
 public:
  using CStateReceiver = TCmdWaitForTarget::CStateReceiver;

  const char* getClassName() const override { return "CCmdFFXSetWorkFeedMm"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "Mm", Mm); }
  void doExecute() override;

  float Mm = 0.0F;

 private:
  std::optional<std::int32_t> reported(const CMsgFFXWorkFeedStateChanged& state) const override {
    return state.WorkFeedSteps;
  }
  void sendMove() override;

  std::unique_ptr<CMsgFFXMoveToPositionSteps::CMsgFFXMoveToPositionStepsSender> sender_;
};

// Remembers the current position in mm; fails without a trace when the axis
// has no known position.
class CCmdFFXPushPositionMm final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdFFXPushPositionMm"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

// Moves to the oldest remembered position with a `CCmdFFXSetWorkFeedMm`.
class CCmdFFXPopPositionMm final : public AXES::TCmdPopToChild<CFFXPositionContext, CCmdFFXSetWorkFeedMm> {
 public:
  const char* getClassName() const override { return "CCmdFFXPopPositionMm"; }
  void describe(SERI::ISerContext& /*context*/) override {}

 private:
  CCmdFFXSetWorkFeedMm* makeChild(float position) override;
  const char* noContextText() const override {
    return "No Position-Context available. Missing CCmdFFXPushPositionMm";
  }
  const char* emptyText() const override { return "No Position on Stack"; }
};

// Enters the three commands in the command factory.
void registerCommands();

}  // namespace FFXI
