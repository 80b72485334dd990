// The external medium's loop-back check and the manager's registry: without
// a manager, without a medium or with a failing check the command fails at
// once; a second or a null manager is an assertion.
#include "embroidery/emfi/emf_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

#include "embroidery/emfi/emf_mgr.h"
#include "scripts/script_fixture.h"
#include "support/assertion_catcher.h"

namespace emf_cmds_test {
namespace {

using EMFI::IEmfMGR;

// Answers the loop-back check with the fixed value it was made with, so a test case decides the
// result without a device.
class CMedium final : public EMFI::IEmfMedium {
 public:
  explicit CMedium(bool ok) : ok_(ok) {}
  bool isLoopBackOk() override { return ok_; }

 private:
  bool ok_;
};

// A manager with a medium whose check answers as given, or without one.
class CManager final : public IEmfMGR {
 public:
  // Three cases in one argument: nullopt leaves the medium null, while false and true make one
  // whose check fails or passes.
  explicit CManager(std::optional<bool> loopBack) {
    if (loopBack) medium_ = std::make_unique<CMedium>(*loopBack);
  }
  // Borrowed: the medium lives as long as this manager.
  EMFI::IEmfMedium* getMedium() override { return medium_.get(); }
  void registerMediumNotification(EMFI::IMediumNotificationCB*) override {}
  void unregisterMediumNotification(EMFI::IMediumNotificationCB*) override {}

 private:
  std::unique_ptr<CMedium> medium_;
};

class EmfCommands : public vyxtest::ScriptRuntime {
 protected:
  // The managers are locals of the tests and gone by now, so the registry must let go of its
  // pointer before the base tears down.
  void TearDown() override {
    IEmfMGR::resetInstance();
    ScriptRuntime::TearDown();
  }
};

TEST_F(EmfCommands, TheLoopBackCheckSucceedsOnlyWithAManagerAMediumAndAPassingCheck) {
  struct SCase {
    bool manager;
    std::optional<bool> loopBack;
    vyxtest::ECmdOutcome outcome;
  };
  // Each row supplies one more of the three conditions than the row before, and only the last,
  // with all of them, succeeds.
  constexpr auto kCases = std::to_array<SCase>({
      {false, std::nullopt, vyxtest::eCmdFailed},
      {true, std::nullopt, vyxtest::eCmdFailed},
      {true, false, vyxtest::eCmdFailed},
      {true, true, vyxtest::eCmdSucceeded},
  });
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.manager) + " " + (c.loopBack ? std::to_string(*c.loopBack) : "no medium"));
    // The registry refuses a second manager, so it has to be empty before a row installs its own.
    IEmfMGR::resetInstance();
    CManager manager(c.loopBack);
    if (c.manager) IEmfMGR::setInstance(&manager);
    auto& command = keep(new EMFI::CCmdEMFCheckLoopBack());
    const std::size_t before = recorder().outcomes().size();
    EXPECT_EQ(run(command), c.outcome);
    // One outcome more, so the command reported its end exactly once, also when it failed at once.
    EXPECT_EQ(recorder().outcomes().size(), before + 1);
    // Cleared before the manager goes out of scope at the end of this round.
    IEmfMGR::resetInstance();
  }
}

// The order matters: the refused null leaves the place free for the first manager, and the refused
// second leaves the first in place.
TEST_F(EmfCommands, NoManagerIsInstalledAtFirstAndASecondOrNullOneIsAnAssertion) {
  EXPECT_EQ(IEmfMGR::getInstance(), nullptr);
  CManager first(true);
  CManager second(true);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { IEmfMGR::setInstance(nullptr); }), "emfi/defaultconfig/iemfmgr");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { IEmfMGR::setInstance(&first); }), "");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { IEmfMGR::setInstance(&second); }), "emfi/defaultconfig/iemfmgr");
  EXPECT_EQ(IEmfMGR::getInstance(), &first);
}

TEST_F(EmfCommands, TheCommandIsMadeByName) {
  // Has to come before the factory is asked for the name.
  EMFI::registerCommands();
  std::unique_ptr<CMDI::ICmd> made(CMDI::getCmdFactory().createCommand("CCmdEMFCheckLoopBack"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->getClassName(), "CCmdEMFCheckLoopBack");
}

}  // namespace
}  // namespace emf_cmds_test
