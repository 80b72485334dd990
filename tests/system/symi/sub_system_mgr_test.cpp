// Confirmation tokens and the default run-mode chains of a manager.
#include "system/symi/sub_system_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/osswin32/os_service_mgr.h"
#include "support/assertion_catcher.h"

namespace sub_system_mgr_test {
namespace {

using SYMI::TConfirmationTokenPtr;

// Counts the two answers separately, so a test can tell a token that confirmed twice from one that
// confirmed the wrong way.
class CCountingCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  int done = 0;
  int fatal = 0;
};

class ConfirmationToken : public ::testing::Test {
 protected:
  void SetUp() override { OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR()); }
  void TearDown() override { OSSI::IOSServiceMGR::uninstall(); }
  // Tokens hold only a pointer to this callback, so it has to outlive them. As a fixture member it
  // does, and its counts start at zero in each test.
  CCountingCB cb;
};

// The copies share one answer, which is due when the last of them lets go. Two releases leave the
// count at 0, and the end of the block drops `third` and brings it to 1.
TEST_F(ConfirmationToken, LastOfSeveralCopiesConfirmsDoneOnce) {
  {
    TConfirmationTokenPtr first(new SYMI::CConfirmationToken(&cb));
    TConfirmationTokenPtr second = first;
    TConfirmationTokenPtr third = second;
    first.release();
    second.release();
    EXPECT_EQ(cb.done, 0);
  }
  EXPECT_EQ(cb.done, 1);
  EXPECT_EQ(cb.fatal, 0);
}

// The fatal error is passed on at once, while the token is still held. Dropping the token
// afterwards must not add a done, which is why the counts are checked again outside the block.
TEST_F(ConfirmationToken, FatalErrorReplacesTheDone) {
  {
    TConfirmationTokenPtr token(new SYMI::CConfirmationToken(&cb));
    token->confirmFatalError();
    EXPECT_EQ(cb.fatal, 1);
  }
  EXPECT_EQ(cb.done, 0);
  EXPECT_EQ(cb.fatal, 1);
}

// The constructor itself raises the assertion, so a token without a callback is caught where it is
// made and not when it is answered.
TEST_F(ConfirmationToken, NullCallbackIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)new SYMI::CConfirmationToken(nullptr); }),
            "symi/defaultconfig/cconfirmationtoken");
}

// A manager that overrides only the most general entry and records it.
class CModeRecorder final : public SYMI::ISubSystemMGR {
 public:
  const char* getName() const override { return "REC"; }
  unsigned getDefaultPriority() const override { return 20; }
  void doCreateSubSystem() override {}
  void doInitialize(TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  void doTerminate() override {}
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         TConfirmationTokenPtr token) override {
    entered.push_back(SYMI::getRunModeName(runMode, subMode));
    // Keeping the token leaves the entry unanswered after doEnterAnyRunMode returns, until the
    // test releases it.
    kept = std::move(token);
  }
  std::vector<std::string> entered;
  TConfirmationTokenPtr kept;
};

// The mode-specific entries are not overridden here, so their defaults have to pass the mode,
// sub-mode and token on to the general entry. getRunMode() must also have taken over the new mode
// by then.
TEST_F(ConfirmationToken, RunModeEntryReachesTheGeneralEntryWithTheModeOfEachChain) {
  struct Case {
    SYMI::ERunModes mode;
    SYMI::ESYMISubModes sub;
    const char* entered;
  };
  // Production test arrives through the service entry with its own number;
  // service after it is service again.
  constexpr std::array<Case, 7> kCases{
      {{SYMI::eProductionTest, 3, "ProductionTest::IdleCover"},
       {SYMI::eService, 14, "Service::InfoVersions"},
       {SYMI::eSewing, 1, "Sewing::Idle"},
       {SYMI::eEmbroidery, 0, "Embroidery"},
       {SYMI::eSetup, 0, "Setup"},
       {SYMI::eUICalibration, 0, "UICalibration"},
       {SYMI::eStitchRegulator, 5, "StitchRegulator::StitchRegulatorFreeHand"}}};
  CModeRecorder manager;
  for (const Case& c : kCases) {
    manager.doEnterRunMode(c.mode, c.sub, TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb)));
    ASSERT_FALSE(manager.entered.empty());
    EXPECT_EQ(manager.entered.back(), c.entered);
    EXPECT_EQ(manager.getRunMode(), c.mode);
    // Answers this entry before the next one. Without it the last token would still be held by
    // `manager` when the count is checked, and the seventh done would be missing.
    manager.kept.release();
  }
  EXPECT_EQ(cb.done, static_cast<int>(kCases.size())) << "every entry answered once";
}

TEST_F(ConfirmationToken, ManagerWithoutOverridesAnswersEveryModeAtOnce) {
  // Overrides just what it needs to be instantiated, so the calls below run the base class
  // defaults.
  struct CPlain final : SYMI::ISubSystemMGR {
    const char* getName() const override { return "PLN"; }
    unsigned getDefaultPriority() const override { return 20; }
    void doCreateSubSystem() override {}
    void doInitialize(TConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
  } plain;
  // Each call gets a token of its own and nobody keeps it. The defaults answer simply by letting
  // it go, so three calls give three dones.
  plain.doEnterRunMode(SYMI::eService, 0, TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb)));
  plain.doPrepareModeChange(SYMI::eSetup, 0,
                            TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb)));
  plain.doCalibrate(TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb)));
  EXPECT_EQ(cb.done, 3);
}

// 7 is refused although it has a name, QuiltMotion; 8 is the end marker and -1 lies below the
// range. The highest mode entered in the chain test above is the stitch regulator, 6.
TEST_F(ConfirmationToken, RunModeOutsideTheEnterableOnesIsAnAssertion) {
  CModeRecorder manager;
  for (std::int32_t mode : {7, 8, -1}) {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] {
                manager.doEnterRunMode(static_cast<SYMI::ERunModes>(mode), 0,
                                       TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb)));
              }),
              "symi/defaultconfig/isubsystemmgr")
        << mode;
  }
}

}  // namespace
}  // namespace sub_system_mgr_test
