// Run-mode and sub-mode names, and the script command that turns a sub-mode
// name into its number.
#include "system/symi/run_modes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/script_fixture.h"
#include "support/system_runtime.h"
#include "system/symi/cmd_sym_get_sub_mode_string_to_id.h"

namespace run_modes_test {
namespace {

// The sub-mode is appended after "::" only when it is not 0, so {2, 0} gives "Service" while {2,
// 14} gives "Service::InfoVersions".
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

// The end markers sit one past the last real entry: 160 is OilHook, 161 the marker, and 162
// already answers null. The check at 79 probes the middle of the table, where a row added or lost
// further up would show as a shifted name.
TEST(RunModeName, TablesEndWithTheirMarkers) {
  EXPECT_STREQ(SYMI::getRunModeText(8), "LAST_RUNMODE");
  EXPECT_STREQ(SYMI::getSubModeText(161), "LAST_SUBMODE");
  EXPECT_STREQ(SYMI::getSubModeText(79), "CalibrateMainMotor");
  EXPECT_EQ(SYMI::getSubModeText(162), nullptr);
}

// Ties the enum constants to the rows of the text table. The two are kept separately, so moving a
// row without its constant makes a constant point at a neighbour's name.
TEST(RunModeName, TheNamedSubModesAreTheTablesOwn) {
  struct SCase {
    SYMI::ESYMISubModes id;
    const char* name;
  };
  for (const SCase& c : {SCase{SYMI::eSubModeStitchRegulatorFreeHand, "StitchRegulatorFreeHand"},
                         SCase{SYMI::eSubModeStitchRegulatorKLVSewing, "StitchRegulatorKLVSewing"},
                         SCase{SYMI::eSubModeUserSewing, "UserSewing"},
                         SCase{SYMI::eSubModeUserEbyTestPattern, "UserEbyTestPattern"},
                         SCase{SYMI::eSubModeUserEmbroidery, "UserEmbroidery"}, SCase{SYMI::eSubModeHome, "Home"}}) {
    EXPECT_STREQ(SYMI::getSubModeText(c.id), c.name) << c.id;
  }
}

class SubModeStringToId : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    SYMI::registerCmdSYMGetSubModeStringToId();
    ScriptRuntime::SetUp();
    // The capture begins after the base set-up and is dropped after the base tear-down, so it
    // holds no set-up lines but is still there while the runtime shuts down.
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
    // EXPECT_NE does not leave the function, so the null pointer needs its own way out. No caller
    // expects eCmdRunning, and `value` keeps what the caller put in.
    if (lookup == nullptr) return vyxtest::eCmdRunning;
    keep(lookup);
    lookup->subMode = name;
    lookup->id = "SubModeId";
    vyxtest::CCmdRecorder recorder(sessionThread());
    // The command is prepared and executed inside the session runner, with prepare first because
    // it hands over the session. The outcome is read right after run() returns, so the command has
    // to finish within that call and report exactly once.
    sessionRunner().run([&] {
      lookup->prepare(&session());
      lookup->execute(&recorder);
    });
    EXPECT_EQ(recorder.outcomes().size(), 1u);
    // Read after a failure as well, because a failed lookup still writes -1 to the variable.
    value = variable("SubModeId");
    return recorder.last();
  }

  std::optional<vyxtest::CLineCapture> capture_;
};

TEST_F(SubModeStringToId, KnownNameSetsItsNumberAndSucceeds) {
  // Starts at a value that no lookup here yields, so a run that never reached the variable cannot
  // pass for the expected 0.
  double value = -2;
  EXPECT_EQ(run("Default", value), vyxtest::eCmdSucceeded);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(run("OilHook", value), vyxtest::eCmdSucceeded);
  EXPECT_EQ(value, 160);
}

// "LAST_SUBMODE" has a text in the table but is refused as a name, and "idle" fails because the
// comparison minds the case of "Idle".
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

TEST(RunModeName, LeavesTheDefaultSubModeOutAndNamesTheEndMarkers) {
  EXPECT_EQ(SYMI::getRunModeName(0, 0), "Sewing");
  EXPECT_EQ(SYMI::getRunModeName(0, 1), "Sewing::Idle");
  EXPECT_EQ(SYMI::getRunModeName(2, 38), "Service::SensorKnobs");
  EXPECT_EQ(SYMI::getRunModeName(8, 161), "LAST_RUNMODE::LAST_SUBMODE");
}

// Each name goes through both lookups, and -1 means not found, so "OilHook" gives -1 as a run mode
// and 160 as a sub-mode. The lookups do not trim: " Idle" with its leading blank is unknown.
TEST(RunModeLookup, FindsExactNamesButNeitherEndMarker) {
  struct Case {
    const char* name;
    std::int32_t run;
    std::int32_t sub;
  };
  constexpr std::array<Case, 7> kCases{{{"Sewing", 0, -1},
                                        {"QuiltMotion", 7, -1},
                                        {"LAST_RUNMODE", -1, -1},
                                        {"LAST_SUBMODE", -1, -1},
                                        {"sewing", -1, -1},
                                        {" Idle", -1, -1},
                                        {"OilHook", -1, 160}}};
  for (const Case& c : kCases) {
    EXPECT_EQ(SYMI::findRunModeId(c.name), c.run) << c.name;
    EXPECT_EQ(SYMI::findSubModeId(c.name), c.sub) << c.name;
  }
}

// A command that only reports for the pattern test.
class CReporter final : public CMDI::ICmd {
 public:
  // The name is the prefix by which ModePattern::matches picks this command's reports out of the
  // captured lines.
  const char* getClassName() const override { return "CReporter"; }
  void describe(SERI::ISerContext&) override {}
  void doExecute() override {}
};

class ModePattern : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    ScriptRuntime::SetUp();
    reporter_ = &keep(new CReporter());
    sessionRunner().run([this] { reporter_->prepare(&session()); });
  }
  // The answer, and the reports as their texts after the class name.
  bool matches(const std::string& run, const std::string& sub, std::int32_t runMode, std::int32_t subMode,
               std::vector<std::string>& reports) {
    // A new capture for each call keeps the reports of earlier calls out of the result.
    vyxtest::CLineCapture capture;
    bool result = false;
    sessionRunner().run([&] { result = SYMI::matchesModePattern(run, sub, runMode, subMode, *reporter_); });
    for (const std::string& line : capture.lines()) {
      const std::size_t at = line.find("CReporter: ");
      // 11 is the length of "CReporter: ", so only the text after the prefix is kept. It has to
      // change together with the class name.
      if (at != std::string::npos) reports.push_back(line.substr(at + 11));
    }
    return result;
  }

  CReporter* reporter_ = nullptr;
};

// A list that is exactly "*" or empty matches every mode. Otherwise it is split at commas, the
// entries are trimmed and tried from left to right, and the first match ends the search. An entry
// is reported only if it was reached, did not match and is no known name. For "Sewing,,Setup",
// mode 3 passes the empty entry and reports it, while mode 0 stops at "Sewing" and reports
// nothing.
TEST_F(ModePattern, MatchesAndReportsAsTheTableSays) {
  struct Case {
    const char* run;
    const char* sub;
    std::int32_t runMode;
    std::int32_t subMode;
    bool matches;
    std::vector<std::string> reports;
  };
  // " * " is not the wildcard, because the whole list is compared untrimmed, and "*" inside a list
  // is just an unknown name. The sub-mode list is examined even when the run mode has missed:
  // "Setup" with "NoSuchMode" against 0/0 still reports the sub-mode. The end markers match their
  // own numbers, although the lookups refuse them.
  const std::vector<Case> cases{
      {"Sewing, Embroidery", "*", 0, 5, true, {}},
      {"Sewing, Embroidery", "*", 1, 0, true, {}},
      {"Sewing, Embroidery", "*", 2, 0, false, {}},
      {" * ", "*", 0, 0, false, {"RunMode: * is not a valid RunMode!"}},
      {"*,Sewing", "", 0, 3, true, {"RunMode: * is not a valid RunMode!"}},
      {"*,Sewing", "", 1, 3, false, {"RunMode: * is not a valid RunMode!"}},
      {"sewing", "*", 0, 0, false, {"RunMode: sewing is not a valid RunMode!"}},
      {"Setup", "NoSuchMode", 0, 0, false, {"SubMode: NoSuchMode is not a valid SubMode!"}},
      {"LAST_RUNMODE", "LAST_SUBMODE", 8, 161, true, {}},
      {"LAST_RUNMODE", "LAST_SUBMODE", 0, 0, false, {}},
      {"Sewing,,Setup", "*", 3, 0, true, {"RunMode:  is not a valid RunMode!"}},
      {"Sewing,,Setup", "*", 0, 0, true, {}},
      {"Sewing, Bogus", "*", 0, 0, true, {}},
      {"Sewing,", "Idle , Default", 0, 0, true, {}},
      {",Sewing", "*", 0, 0, true, {"RunMode:  is not a valid RunMode!"}},
      {"", "", 6, 160, true, {}},
      {"Service", "Idle,SensorKnobs", 2, 38, true, {}},
      {"Service", "Idle,SensorKnobs", 2, 37, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.run + "\" / \"" + c.sub + "\" against " + std::to_string(c.runMode) + "/" +
                 std::to_string(c.subMode));
    // Made anew for each row, since matches() appends to the vector without clearing it.
    std::vector<std::string> reports;
    EXPECT_EQ(matches(c.run, c.sub, c.runMode, c.subMode, reports), c.matches);
    EXPECT_EQ(reports, c.reports);
  }
}

}  // namespace
}  // namespace run_modes_test
