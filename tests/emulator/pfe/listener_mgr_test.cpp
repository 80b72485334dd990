// The emulator's subsystem manager in the life cycle: the initialisation
// phase lets the items announce themselves and reports a network file at
// fault as a fatal error; every other phase is done at once.
#include "emulator/pfe/listener_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "support/data_root.h"
#include "support/settings_file.h"

namespace {

class CAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { answers.push_back("done"); }
  void confirmFatalError() override { answers.push_back("fatal"); }
  std::vector<std::string> answers;
};

using Answers = std::vector<std::string>;

class ListenerManager : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    if (IOPI::getIOPointMGR() == nullptr) IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  }
  void TearDown() override {
    if (PFE::CPlatformEmulatorMGR::instance() != nullptr) PFE::CPlatformEmulatorMGR::destroy();
    ChannelRuntime::TearDown();
  }
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers_)); }

  vyxtest::CDataRoot root_;
  vyxtest::CSettingsFile settings_;
  vyxtest::CLineCapture lines_;
  CAnswers answers_;
  PFE::CListenerMGR manager_;
};

TEST_F(ListenerManager, IsTheSubsystemPfe) {
  EXPECT_STREQ(manager_.getName(), "PFE");
  EXPECT_EQ(manager_.getDefaultPriority(), 13u);
  EXPECT_TRUE(manager_.doReadConfiguration());
  EXPECT_TRUE(manager_.doResolveRelations());
}

TEST_F(ListenerManager, EveryPhaseButInitialisationIsDoneAtOnce) {
  manager_.doPrepareModeChange(token());
  manager_.doPrepareTerminate(token());
  manager_.doEnterSewingMode(token());
  manager_.doCalibrate(token());
  EXPECT_EQ(answers_.answers, (Answers{"done", "done", "done", "done"}));
}

TEST_F(ListenerManager, InitialisationWithAGoodNetworkIsDone) {
  PFE::CPlatformEmulatorMGR::create();
  manager_.doInitialize(token());
  EXPECT_EQ(answers_.answers, Answers{"done"});
}

TEST_F(ListenerManager, InitialisationWithoutAnEmulatorIsDone) {
  manager_.doInitialize(token());
  EXPECT_EQ(answers_.answers, Answers{"done"});
}

}  // namespace
