// The script commands of the needle position X axis: put the position in mm
// into a variable; move to a step position given by a variable in steps or
// in mm, or to a position in mm, each waiting until the axis reports its
// target; remember and return to positions in mm (first in, first out, in the
// session's `CCmdNPXPushPositionMm::CNPXPositionContext`). Failures are
// traced at level Error on the session's trace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "axes/feed/axis_cmds.h"
#include "axes/npxi/npx_messages.h"

namespace NPXI {

// "Variable": gets the position in mm.
class CCmdNPXPositionMmToVariable final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdNPXPositionMmToVariable"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "Variable", Variable); }
  void doExecute() override;

  std::string Variable;
};

// The moves that wait for the axis's report of their target.
class ACmdNPXMove : public AXES::TCmdWaitForTarget<CMsgNPXStateChanged> {
 private:
  std::optional<std::int32_t> reported(const CMsgNPXStateChanged& state) const override {
    return state.PositionSteps;
  }
};

// Sends the target as `CMsgNPXMoveToPositionSteps` with its Behavior.
class ACmdNPXMoveToSteps : public ACmdNPXMove {
 public:
  void describe(SERI::ISerContext& context) override {
    describeValue(context, "Variable", Variable);
    describeValue(context, "Behavior", Behavior);
  }

  std::string Variable;
  std::int32_t Behavior = 0;

 private:
  void sendMove() override;

  std::unique_ptr<CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsSender> sender_;
};

// "Variable" (mm), "Behavior": the variable's value converted to steps.
class CCmdNPXMoveToVariableMm final : public ACmdNPXMoveToSteps {
 public:
  using CStateReceiver = TCmdWaitForTarget::CStateReceiver;
  const char* getClassName() const override { return "CCmdNPXMoveToVariableMm"; }
  void doExecute() override;
};

// "Variable" (steps), "Behavior": the variable's value truncated toward zero.
class CCmdNPXMoveToVariableSteps final : public ACmdNPXMoveToSteps {
 public:
  using CStateReceiver = TCmdWaitForTarget::CStateReceiver;
  const char* getClassName() const override { return "CCmdNPXMoveToVariableSteps"; }
  void doExecute() override;
};

// "Mm", "Behavior": sends `CMsgNPXMoveToPositionMm` and waits for the
// converted target.
class CCmdNPXMoveToPositionMm final : public ACmdNPXMove {
 public:
  using CStateReceiver = TCmdWaitForTarget::CStateReceiver;
  const char* getClassName() const override { return "CCmdNPXMoveToPositionMm"; }
  void describe(SERI::ISerContext& context) override {
    describeValue(context, "Mm", Mm);
    describeValue(context, "Behavior", Behavior);
  }
  void doExecute() override;

  float Mm = 0.0F;
  std::int32_t Behavior = 0;

 private:
  void sendMove() override;

  std::unique_ptr<CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender> sender_;
};

// Remembers the current position in mm; fails without a text when the axis
// has no known position.
class CCmdNPXPushPositionMm final : public CMDI::ICmd {
 public:
  // The session's remembered positions of the axis, in mm.
  class CNPXPositionContext final : public AXES::TPositionContext<CNPXPositionContext, float> {};

  const char* getClassName() const override { return "CCmdNPXPushPositionMm"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

// "Behavior": moves to the oldest remembered position with a
// `CCmdNPXMoveToPositionMm`.
class CCmdNPXPopPositionMm final
    : public AXES::TCmdPopToChild<CCmdNPXPushPositionMm::CNPXPositionContext, CCmdNPXMoveToPositionMm> {
 public:
  const char* getClassName() const override { return "CCmdNPXPopPositionMm"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "Behavior", Behavior); }

  std::int32_t Behavior = 0;

 private:
  CCmdNPXMoveToPositionMm* makeChild(float position) override;
  const char* noContextText() const override {
    return "No Position-Context available. Missing CCmdNPXPushPositionMm";
  }
  const char* emptyText() const override { return "No Position on Stack"; }
};

// Enters the six commands in the command factory.
void registerCommands();

}  // namespace NPXI
