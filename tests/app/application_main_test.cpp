// The subsystem managers of the start-up order, run through the whole life
// cycle on virtual time over a data root holding the factory data and the
// sewing processor's services as the entry makes them: the machine control
// asks for Sewing and ends the run on the user's stop request.
#include "app/application_main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

  stopRun();
  EXPECT_TRUE(entry_->ended());
  EXPECT_EQ(SYM::CSystemMGR::peekInstance(), nullptr);
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
}

}  // namespace
