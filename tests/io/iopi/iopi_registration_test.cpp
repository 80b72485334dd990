// The package's script commands and messages as the program entry registers
// them: made by their class names, and a stepper command run from a script.
#include "io/iopi/iopi_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/msgi/msg_factory.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/stepper_double.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"

namespace {

TEST(IOPIRegistration, TheCommandsAndTheMessageAreMadeByTheirClassNames) {
  IOPI::registerCommands();
  IOPI::registerMessages();
  for (const char* name : {"CCmdIOPStepperMove", "CCmdIOPStepperMoveToSensor", "CCmdIOPStepperExecuteMotion",
                           "CCmdIOPStepperSetMotionStrategy"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<CMDI::ICmd> cmd(CMDI::getCmdFactory().createCommand(name));
    ASSERT_NE(cmd, nullptr);
    EXPECT_STREQ(cmd->getClassName(), name);
  }
  EXPECT_NE(MSGI::IMsgFactory::instance().findCreator("CMsgIOPStepperTiming"), nullptr);
}

class StepperScript : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    ScriptRuntime::SetUp();
    CMDI::registerCommands();
    IOPI::registerCommands();
    MSGI::startMessageDelivery();
    stepperThread_ = &thread("PFE", 5);
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint("stNeedlePositionX", &stepper);
    stepper.setMotionStrategy(vyxtest::calculatedRamp());
  }
  void TearDown() override {
    ScriptRuntime::TearDown();
    IOPI::deleteIOPointMGR();
  }

  vyxtest::CTestStepper stepper;
  vyxtest::CRunner* stepperThread_ = nullptr;
};

TEST_F(StepperScript, AScriptMovesTheStepperByAVariablesSteps) {
  using vyxtest::quoted;
  using vyxtest::value;
  const std::string text =
      vyxtest::script({vyxtest::setVariable("Distance", "-25"),
                       {"CCmdIOPStepperExecuteMotion", value("StepperName", quoted("stNeedlePositionX")) +
                                                           value("Steps", quoted("Distance")) +
                                                           value("MaxTimeUs", quoted("20000"))}});
  CMDI::CCmdExecuter* executer = loadExecuter(text);
  ASSERT_NE(executer, nullptr);
  vyxtest::CExecuterRecorder outcome;
  execute(*executer, &outcome);
  EXPECT_EQ(stepper.prepared(), (std::vector<vyxtest::CTestStepper::SPrepared>{{-25, 20000}}));
  EXPECT_TRUE(outcome.outcomes().empty());
  stepperThread_->run([this] { stepper.reportEnd(); });
  EXPECT_EQ(outcome.outcomes(), std::vector<std::string>{"successful@0"});
  terminate(*executer);
}

}  // namespace
