// Run-mode and sub-mode names, and the script command that turns a sub-mode
// name into its number.
#include "system/symi/run_modes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "scripts/cmdi/cmd.h"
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

class SubModeStringToId : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The factory takes each class name once per process.
    static const bool registered = (SYMI::registerCmdSYMGetSubModeStringToId(), true);
    (void)registered;
  }
  void SetUp() override { capture_.emplace(); }
  void TearDown() override { capture_.reset(); }

  // Runs the command made by the factory; answers the result and leaves the
  // variable in `value`.
  CMDI::ECmdResult run(const std::string& name, double& value) {
    std::unique_ptr<SERI::IComplexType> made(
        CMDI::getCmdFactory().create(SYMI::CCmdSYMGetSubModeStringToId::kClassName));
    auto* lookup = dynamic_cast<SYMI::CCmdSYMGetSubModeStringToId*>(made.get());
    EXPECT_NE(lookup, nullptr);
    if (lookup == nullptr) return CMDI::eCmdRunning;
    lookup->subMode = name;
    lookup->id = "SubModeId";
    int ends = 0;
    lookup->start(&session_, [&](CMDI::ICmd&, CMDI::ECmdResult) { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(session_.getVariableContext(false)->getValue("SubModeId", value));
    return lookup->getResult();
  }

  CMDI::CCmdSession session_{"CSI"};
  std::optional<vyxtest::CLineCapture> capture_;
};

TEST_F(SubModeStringToId, KnownNameSetsItsNumberAndSucceeds) {
  double value = -2;
  EXPECT_EQ(run("Default", value), CMDI::eCmdSucceeded);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(run("OilHook", value), CMDI::eCmdSucceeded);
  EXPECT_EQ(value, 160);
}

TEST_F(SubModeStringToId, UnknownNameSetsMinusOneWritesTheErrorAndFails) {
  for (const char* name : {"LAST_SUBMODE", "idle"}) {
    double value = 0;
    EXPECT_EQ(run(name, value), CMDI::eCmdFailed) << name;
    EXPECT_EQ(value, -1) << name;
    EXPECT_TRUE(capture_->has(std::string("CCmdSYMGetSubModeStringToId: SubMode: ") + name +
                              " is not valid SubMode!"))
        << name;
  }
}

}  // namespace
