// Run-mode and sub-mode names, and the script command that turns a sub-mode
// name into its number.
#include "system/symi/run_modes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/script_fixture.h"
#include "support/system_runtime.h"
#include "system/symi/cmd_sym_get_sub_mode_string_to_id.h"

namespace {

TEST(RunModeName, IsTheRunModeAndTheSubModeWhenNotDefault) {
  struct Case {
    std::int32_t run;
    std::int32_t sub;
    const char* name;
  };
  constexpr std::array<Case, 6> kCases{{{2, 0, "Service"},
                                        {0, 1, "Sewing::Idle"},
                                        {2, 14, "Service::InfoVersions"},
                                        {7, 0, "QuiltMotion"},
                                        {1, 130, "Embroidery::UserEmbroidery"},
                                        {6, 160, "StitchRegulator::OilHook"}}};
  for (const Case& c : kCases) EXPECT_EQ(SYMI::getRunModeName(c.run, c.sub), c.name);
}

TEST(RunModeName, TablesEndWithTheirMarkers) {
  EXPECT_STREQ(SYMI::getRunModeText(8), "LAST_RUNMODE");
  EXPECT_STREQ(SYMI::getSubModeText(161), "LAST_SUBMODE");
  EXPECT_STREQ(SYMI::getSubModeText(79), "CalibrateMainMotor");
  EXPECT_EQ(SYMI::getSubModeText(162), nullptr);
}

class SubModeStringToId : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    SYMI::registerCmdSYMGetSubModeStringToId();
    ScriptRuntime::SetUp();
    capture_.emplace();
  }
  void TearDown() override {
    ScriptRuntime::TearDown();
    capture_.reset();
  }

  // Runs a command made by the factory; answers its only outcome and leaves
  // the variable in `value`.
  vyxtest::ECmdOutcome run(const std::string& name, double& value) {
    auto* lookup = dynamic_cast<SYMI::CCmdSYMGetSubModeStringToId*>(
        CMDI::getCmdFactory().createCommand(SYMI::CCmdSYMGetSubModeStringToId::kClassName));
    EXPECT_NE(lookup, nullptr);
    if (lookup == nullptr) return vyxtest::eCmdRunning;
    keep(lookup);
    lookup->subMode = name;
    lookup->id = "SubModeId";
    vyxtest::CCmdRecorder recorder(sessionThread());
    sessionRunner().run([&] {
      lookup->prepare(&session());
      lookup->execute(&recorder);
    });
    EXPECT_EQ(recorder.outcomes().size(), 1u);
    value = variable("SubModeId");
    return recorder.last();
  }

  std::optional<vyxtest::CLineCapture> capture_;
};

TEST_F(SubModeStringToId, KnownNameSetsItsNumberAndSucceeds) {
  double value = -2;
  EXPECT_EQ(run("Default", value), vyxtest::eCmdSucceeded);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(run("OilHook", value), vyxtest::eCmdSucceeded);
  EXPECT_EQ(value, 160);
}

TEST_F(SubModeStringToId, UnknownNameSetsMinusOneWritesTheErrorAndFails) {
  for (const char* name : {"LAST_SUBMODE", "idle"}) {
    double value = 0;
    EXPECT_EQ(run(name, value), vyxtest::eCmdFailed) << name;
    EXPECT_EQ(value, -1) << name;
    EXPECT_TRUE(capture_->has(std::string("CCmdSYMGetSubModeStringToId: SubMode: ") + name +
                              " is not valid SubMode!"))
        << name;
  }
}

}  // namespace
