// The subsystem managers of the start-up order, run through the whole life
// cycle on virtual time over a data root holding the factory data and the
// sewing processor's services as the entry makes them: the machine control
// asks for Sewing and ends the run on the user's stop request.
#include "app/application_main.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "machine/mac/machine_controller_mgr.h"
#include "platform/oxf/om_os_thread.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "support/data_root.h"
#include "support/system_runtime.h"
#include "system/sym/sub_system_runner.h"
#include "system/sym/sym_trace.h"
#include "system/sym/system_mgr.h"
#include "system/tcs/trace_control_mgr.h"
#include "system/tcsi/trace_control_mgr.h"
#include "support/entry_run.h"

namespace {

using oxf::VirtualClock;

std::atomic<int> gStartedNotices{0};
void noteStarted() { ++gStartedNotices; }

class StartUpOrder : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    std::filesystem::copy(VYX_FACTORY_DIR, root_->path(), std::filesystem::copy_options::recursive);
    USPI::IUniversalSewingProcessorMGR::setInstance(new REZ::CUniversalSewingProcessorMGR());
    (void)REZ::CRezManager::instance();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    SYM::symTrace().setLevel(TCSI::eTraceInfo);
    gStartedNotices = 0;
    MAC::CMachineControllerMGR::setStartedNotice(&noteStarted);
    SYM::CSystemMGR::create();
    traceControl_ = VYX::createSubsystemManagers();
    oxf::OXF::start();
    VirtualClock::drain();
  }
  void TearDown() override {
    if (entry_) entry_->join();
    delete traceControl_;
    USPI::IUniversalSewingProcessorMGR::destroyInstance();
    REZ::CRezManager::destroyInstance();
    root_.reset();
    MAC::CMachineControllerMGR::setStartedNotice(nullptr);
    SystemRuntime::TearDown();
    SYM::symTrace().resetLevel();
    capture_.reset();
  }

  void runEntry() {
    // No host answers: the trace control settles after its 2000 ms wait and
    // puts every source back to its default level, so the system manager's
    // Info lines are switched on again after that.
    (void)TCSI::ITraceControlMgr::instance();
    VirtualClock::advance(2000);
    SYM::symTrace().setLevel(TCSI::eTraceInfo);
    entry_ = std::make_unique<vyxtest::CEntryRun>();
  }
  // Asks the machine control to end the run and lets virtual time pass until
  // the entry woke up (each of the 34 managers takes its 5 ms to terminate).
  void stopRun() {
    MAC::CMachineControllerMGR::onTerminationRequest();
    for (int i = 0; i < 50 && !entry_->ended(); ++i) VirtualClock::advance(100);
    entry_->join();
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<vyxtest::CLineCapture> capture_;
  TCS::CTraceControlMGR* traceControl_ = nullptr;
  std::unique_ptr<vyxtest::CEntryRun> entry_;
};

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
  EXPECT_EQ(gStartedNotices.load(), 1);
  EXPECT_TRUE(traceControl_->isCreated()) << "the start announcement brought the trace control up";

  stopRun();
  EXPECT_TRUE(entry_->ended());
  EXPECT_EQ(SYM::CSystemMGR::peekInstance(), nullptr);
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
}

}  // namespace
