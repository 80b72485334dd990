// The script commands of the thread tension axis: set a tension state and
// wait until the axis reports it; move to a step position given by a number
// or a variable, or given directly, each waiting for the axis's state;
// remember the current position and go back to it (first in, first out, in
// the session's `CCmdTTAStepperPushPosition::CTTAPositionContext`). Failures
// are traced at level Error on the session's trace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "axes/feed/axis_cmds.h"
#include "axes/ttai/tta_messages.h"

namespace TTAI {

// Forwards each state message to its command, on the session's thread.
template <class TCommand>
using TStateForwarder = AXES::TStateForwarder<CMsgTTAStepperStateChanged, TCommand, "ttai/defaultconfig/cstatereceiver">;

// "ThreadTension", "TimeOut" (ms; 0 fails at once, below 0 waits without
// limit): sends the tension state and succeeds when a state reports it.
class CCmdTTASetThreadTension final : public CMDI::ICmd {
 public:
  using CSetThreadTensionReceiver = TStateForwarder<CCmdTTASetThreadTension>;

  const char* getClassName() const override { return "CCmdTTASetThreadTension"; }
  void describe(SERI::ISerContext& context) override {
    describeValue(context, "ThreadTension", ThreadTension);
    describeValue(context, "TimeOut", TimeOut);
  }
  void onInitialize() override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override;
  void onState(const CMsgTTAStepperStateChanged& state);

  std::int32_t ThreadTension = 0;
  std::int32_t TimeOut = 0;

 private:
  void stopListening();

  std::unique_ptr<CMsgTTASetTension::CMsgTTASetTensionSender> sender_;
  std::unique_ptr<CSetThreadTensionReceiver> receiver_;
};

// "PositionSteps" (steps): sends the move once a state was published and
// succeeds when a state reports that position.
class CCmdTTAStepperMoveToPosition final : public CMDI::ICmd {
 public:
  using CStateReceiver = TStateForwarder<CCmdTTAStepperMoveToPosition>;

  const char* getClassName() const override { return "CCmdTTAStepperMoveToPosition"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "PositionSteps", PositionSteps); }
  void doExecute() override;
  void onAbort() override;
  void onState(const CMsgTTAStepperStateChanged& state);

  std::int32_t PositionSteps = 0;

 private:
  std::unique_ptr<CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender> sender_;
  std::unique_ptr<CStateReceiver> receiver_;
};

// "PositionSteps" (a variable name or a number): moves to the value,
// truncated toward zero, and succeeds on the first state with a position,
// which it writes into the variable when there is one.
class CCmdTTAStepperMoveToVariable final : public CMDI::ICmd {
 public:
  using CStateReceiver = TStateForwarder<CCmdTTAStepperMoveToVariable>;

  const char* getClassName() const override { return "CCmdTTAStepperMoveToVariable"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "PositionSteps", PositionSteps); }
  void doExecute() override;
  void onAbort() override;
  void onState(const CMsgTTAStepperStateChanged& state);

  std::string PositionSteps;

 private:
  std::unique_ptr<CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender> sender_;
  std::unique_ptr<CStateReceiver> receiver_;
};

// Remembers the position of the last state.
class CCmdTTAStepperPushPosition final : public CMDI::ICmd {
 public:
  // The session's remembered positions of the axis, in steps.
  class CTTAPositionContext final : public AXES::TPositionContext<CTTAPositionContext, std::int32_t> {};

  const char* getClassName() const override { return "CCmdTTAStepperPushPosition"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
  // The session's context, made and added when missing.
  CTTAPositionContext& getContext();
};

// Moves to the oldest remembered position with a
// `CCmdTTAStepperMoveToPosition`; succeeds however that ends.
class CCmdTTAStepperPopPosition final
    : public AXES::TCmdPopToChild<CCmdTTAStepperPushPosition::CTTAPositionContext, CCmdTTAStepperMoveToPosition> {
 public:
  const char* getClassName() const override { return "CCmdTTAStepperPopPosition"; }
  void describe(SERI::ISerContext& /*context*/) override {}

 private:
  CCmdTTAStepperMoveToPosition* makeChild(std::int32_t position) override;
  const char* noContextText() const override {
    return "No Position-Context available. Missing CCmdTTAStepperPushPosition";
  }
  const char* emptyText() const override { return "No Position on Stack"; }
};

// Enters the five commands in the command factory.
void registerCommands();

}  // namespace TTAI
