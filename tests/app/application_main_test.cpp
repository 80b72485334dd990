// The subsystem managers of the start-up order, run through the whole life
// cycle on virtual time over a data root holding the factory data and the
// sewing processor's services as the entry makes them: the machine control
// asks for Sewing and ends the run on the user's stop request.
#include "app/application_main.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "machine/pdci/pointing_device_control_mgr.h"
#include "start_up_run.h"
#include "system/sym/sub_system_runner.h"
#include "system/sym/system_mgr.h"

namespace {

using StartUpOrder = apptest::StartUpRun;

TEST_F(StartUpOrder, SystemManagerHoldsThirtyFourManagersInTableOrder) {
  const std::vector<std::string> expected{
      "CSI", "EXM", "MGC", "MSB",       "PAC", "PFE",           "SPD", "ADX", "AUC",
      "CCV", "EBY", "ESP", "MAC",       "SWC", "PLA",           "ASL", "EMM", "UMS",
      "LMS", "UTO", "TTA", "FFY",       "MSS", "NPX",           "PDO", "PFP", "USS",
      "LTO", "KIC", "MIE", "PFRSorel2", "UIC", "CUICSimNG1MGR", "UUI"};
  std::vector<std::string> names;
  for (SYM::CSubSystemRunner* runner :
       SYM::CSystemMGR::instance().getSubSystemList().getRunners()) {
    names.emplace_back(runner->getName());
  }
  EXPECT_EQ(names, expected);
  EXPECT_FALSE(SYM::CSystemMGR::instance().isSubSystemRegistered("TCS"));
  EXPECT_EQ(std::string(traceControl_->getThread()->getName()), "TCS")
      << "the trace control has its own thread all the same";

  // Let the run end so that every manager goes with its runner.
  runEntry();
  stopRun();
  EXPECT_TRUE(entry_->ended());
}

TEST_F(StartUpOrder, MachineControlEntersSewingAndEndsTheRunOnRequest) {
  runEntry();
  EXPECT_TRUE(capture_->has("Modemaster in this session is: MAC"));
  EXPECT_TRUE(capture_->has("******** Entering Sewing *********"));
  EXPECT_TRUE(capture_->has("********** Start ***********"));
  EXPECT_EQ(startedNotices().load(), 1);
  EXPECT_TRUE(traceControl_->isCreated()) << "the start announcement brought the trace control up";
  EXPECT_EQ(PDCI::IPointingDeviceControlMGR::getInstance(), nullptr)
      << "no manager of the start-up order is a touch screen's";

  stopRun();
  EXPECT_TRUE(entry_->ended());
  EXPECT_EQ(SYM::CSystemMGR::peekInstance(), nullptr);
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
}

// A request as a host or a script sends it: made like the message factory
// makes it and put on the channel without a sender.
void requestMode(std::int32_t runMode, std::int32_t subMode) {
  auto* message = new MACI::CMsgMACChangeSystemMode(runMode, subMode);
  MACI::CMsgMACChangeSystemMode::channel().send(*message, nullptr);
}

std::pair<std::int32_t, std::int32_t> lastMode() {
  std::pair<std::int32_t, std::int32_t> mode;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(mode.first, mode.second);
  return mode;
}

TEST_F(StartUpOrder, TheModeControllerPublishesSewingAndCarriesOutLaterRequests) {
  MACI::detail::resetLastSystemMode();
  runEntry();
  EXPECT_EQ(lastMode(), std::make_pair(0, 0));
  requestMode(2, 1);
  oxf::VirtualClock::advance(100);
  EXPECT_TRUE(capture_->has("******** Entering Service::Idle *********"));
  EXPECT_EQ(lastMode(), std::make_pair(2, 1));
  requestMode(0, 0);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(lastMode(), std::make_pair(0, 0));
  stopRun();
  EXPECT_TRUE(entry_->ended());
  MACI::detail::resetLastSystemMode();
}

}  // namespace
