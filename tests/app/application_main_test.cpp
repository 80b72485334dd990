// The subsystem managers of the start-up order, run through the whole life
// cycle on virtual time over a data root holding the factory data and the
// sewing processor's services as the entry makes them: the machine control
// goes through its phases in the life cycle's order, asks for Sewing and
// ends the run on the user's stop request.
#include "app/application_main.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/mac/machine_controller_mgr.h"
#include "machine/maci/machine_controller_mgr.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "machine/pdci/pointing_device_control_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "start_up_run.h"
#include "support/entry_run.h"
#include "support/system_runtime.h"
#include "system/sym/sub_system_runner.h"
#include "system/sym/system_mgr.h"

namespace application_main_test {
namespace {

using StartUpOrder = apptest::StartUpRun;

TEST_F(StartUpOrder, SystemManagerHoldsThirtyFiveManagersInTableOrder) {
  const std::vector<std::string> expected{
      "CSI", "EXM", "MGC", "MSB",       "PAC", "PFE",           "SPD", "ADX", "AUC",
      "CCV", "EBY", "ESP", "MAC",       "SWC", "PLA",           "ASL", "EMM", "UMS",
      "LMS", "UTO", "TTA", "FFY",       "MSS", "NPX",           "PDO", "PFP", "USS",
      "LTO", "KIC", "PDC", "MIE",       "PFRSorel2",     "UIC", "CUICSimNG1MGR", "UUI"};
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
  ASSERT_NE(PDCI::IPointingDeviceControlMGR::getInstance(), nullptr) << "the emulator's touch screen";
  EXPECT_NE(PDCI::IPointingDeviceControlMGR::getInstance()->getTouchControl(), nullptr);

  stopRun();
  EXPECT_TRUE(entry_->ended());
  EXPECT_EQ(SYM::CSystemMGR::peekInstance(), nullptr);
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
}

// The user's stop while the start still waits (up to two seconds) for a host
// monitor to answer the trace control: the machine control has taken stop
// requests over by then, and the wait ends at the request all the same, so
// that the run ends well within two seconds of it.
TEST_F(StartUpOrder, AStopWhileTheStartWaitsForAHostMonitorEndsTheRunWellWithinTwoSeconds) {
  vyxtest::CSlowToSettleTraceControl trace(capture_->controller());
  entry_ = std::make_unique<vyxtest::CEntryRun>();
  for (int i = 0; i < 100 && !capture_->controller().settling; ++i) oxf::VirtualClock::advance(10);
  ASSERT_TRUE(capture_->controller().settling) << "the start waits for the trace control";
  MAC::CMachineControllerMGR::onTerminationRequest();
  std::uint32_t waitedMs = 0;
  for (; waitedMs < 3000 && !entry_->ended(); waitedMs += 50) oxf::VirtualClock::advance(50);
  entry_->join();
  EXPECT_LE(waitedMs, 1500U) << "from the stop request to the end";
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
}

// The machine controller's calls from the system manager, in order.
std::vector<std::string> machineControllerPhases(const std::vector<std::string>& lines) {
  std::vector<std::string> phases;
  for (const std::string& line : lines) {
    const std::size_t at = line.find("MAC->");
    if (at != std::string::npos) phases.push_back(line.substr(at + 5));
  }
  return phases;
}

// The machine controller in the whole start-up series: the first run mode
// is entered before the start, so the investigation is over and the
// investigator gone once the system has started; the figures are out; the
// end prepares, then deletes.
TEST_F(StartUpOrder, TheMachineControllerGoesThroughItsPhasesInTheLifeCyclesOrder) {
  runEntry();
  auto* const machine = dynamic_cast<MAC::CMachineControllerMGR*>(MACI::IMachineControllerMGR::instance());
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->getInvestigator(), nullptr) << "deleted at the start";
  ASSERT_NE(machine->getMaintenanceWatchDog(), nullptr);
  EXPECT_TRUE(machine->getMaintenanceWatchDog()->isChecked());
  EXPECT_FALSE(PARI::getLastParameterChanged(PARI::VYX_SW_VERSION).isNull()) << "the system's start published it";
  stopRun();
  EXPECT_TRUE(entry_->ended());
  EXPECT_EQ(machineControllerPhases(capture_->lines()),
            (std::vector<std::string>{"doCreateSubSystem()", "doResolveRelations()", "doReadConfiguration()",
                                      "doInitialize()", "doCalibrate()", "doPostCalibrate()",
                                      "doEnterRunMode(Sewing)", "doStart()", "doPrepareTerminate()",
                                      "doTerminate()"}));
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
}  // namespace application_main_test
