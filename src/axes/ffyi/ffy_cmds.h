// The script commands of the fabric feed Y axis: send a feed in mm (a number
// or a session variable), test for a reverse feed, put the position in mm
// into a variable, and remember and return to step positions (first in,
// first out, in the session's `CFFYPositionContext`). None of them waits for
// the axis; failures are traced at level Error on the session's trace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "axes/feed/axis_cmds.h"
#include "axes/ffyi/ffy_messages.h"
#include "scripts/cmdi/cmd.h"

namespace FFYI {

// The session's remembered step positions of the axis.
class CFFYPositionContext final : public AXES::TPositionContext<CFFYPositionContext, std::int32_t> {};

// "PositionMm": a variable name or a number; sends it as the feed.
class CCmdFFYMoveToVariableMm final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdFFYMoveToVariableMm"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "PositionMm", PositionMm); }
  void doExecute() override;

  std::string PositionMm;

 private:
  std::unique_ptr<CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender> sender_;
};

// Succeeds while the axis stands at a negative absolute step position.
class CCmdFFYIsReverseFeed final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdFFYIsReverseFeed"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

// "WorkFeedMm": the variable that gets the position in mm.
class CCmdFFYWorkFeedMmToVariable final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdFFYWorkFeedMmToVariable"; }
  void describe(SERI::ISerContext& context) override { describeValue(context, "WorkFeedMm", WorkFeedMm); }
  void doExecute() override;

  std::string WorkFeedMm;
};

// Remembers the current step position.
class CCmdFFYPushPosition final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdFFYPushPosition"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

// "Behavior" (0 by default): moves to the oldest remembered position.
class CCmdFFYPopPosition final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdFFYPopPosition"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleOptionalAttribute<std::int32_t> behavior("Behavior", &Behavior, 0);
    context.addSimple(behavior);
  }
  void doExecute() override;

  std::int32_t Behavior = 0;

 private:
  std::unique_ptr<CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender> sender_;
};

// Enters the five commands in the command factory.
void registerCommands();

}  // namespace FFYI
