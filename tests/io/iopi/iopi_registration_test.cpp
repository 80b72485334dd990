// The package's script commands and messages as the program entry registers
// them: made by their class names, and a stepper command run from a script.
#include "io/iopi/iopi_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/msgi/msg_channel.h"
#include "core/msgi/msg_factory.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/stepper_double.h"
#include "io/uart_peer.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/test_io_points.h"

namespace iopi_registration_test {
namespace {

TEST(IOPIRegistration, TheCommandsAndTheMessageAreMadeByTheirClassNames) {
  IOPI::registerCommands();
  IOPI::registerMessages();
  // These commands can be made on the test's own thread. The ones that own a timer are left out
  // and have their own test below, where they are made on the session's thread.
  for (const char* name :
       {"CCmdIOPStepperMove", "CCmdIOPStepperMoveToSensor", "CCmdIOPStepperExecuteMotion",
        "CCmdIOPStepperSetMotionStrategy", "CCmdIOPDigitalOutputSetValue", "CCmdIOPAnalogOutputSetValue",
        "CCmdIOPVariableToDigitalOutput", "CCmdIOPVariableToAnalogOutput", "CCmdIOPDigitalInputToVariable",
        "CCmdIOPDigitalInputToVariableEx", "CCmdIOPAnalogInputToVariable", "CCmdIOPMachinePositionToVariable",
        "CCmdIOPRangesToVariables", "CCmdIOPDigitalInputCheckValue", "CCmdIOPUartReadAndAnalyseThreadTension",
        "CCmdIOPUartDeviceSetBaudrate", "CCmdIOPTestUART", "CCmdIOPTestCommunicationChannel"}) {
    SCOPED_TRACE(name);
    // The caller owns what the factory creates. The class name is checked as well, since a creator
    // registered under the wrong name would still give a command that is not null.
    std::unique_ptr<CMDI::ICmd> cmd(CMDI::getCmdFactory().createCommand(name));
    ASSERT_NE(cmd, nullptr);
    EXPECT_STREQ(cmd->getClassName(), name);
  }
  // For the messages only the registration is checked: a creator must be found under each name,
  // but no message is made.
  EXPECT_NE(MSGI::IMsgFactory::instance().findCreator("CMsgIOPStepperTiming"), nullptr);
  EXPECT_NE(MSGI::IMsgFactory::instance().findCreator("CMsgIOPBobbinRecognition"), nullptr);
}

class StepperScript : public vyxtest::ScriptRuntime {
 protected:
  // The scripts mix commands of two packages, so both have to be registered before a script is
  // loaded. The extra thread plays the stepper's side and later reports the end of a motion from
  // outside the session.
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
  // The runtime is taken down before the manager, so the point stays registered for as long as the
  // session exists.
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
  // Steps names a variable and MaxTimeUs holds a number, both as quoted text. The stepper must
  // therefore be asked for -25 steps, the value of "Distance", within 20000.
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
  // The motion has been prepared but has not ended, so the script is still waiting. The outcome
  // comes only with the report below, and at time 0 because the virtual clock is never advanced.
  EXPECT_TRUE(outcome.outcomes().empty());
  stepperThread_->run([this] { stepper.reportEnd(); });
  EXPECT_EQ(outcome.outcomes(), std::vector<std::string>{"successful@0"});
  // The executer was loaded by the test and is ended here, while the stepper and its thread still
  // exist.
  terminate(*executer);
}

class IOScript : public vyxtest::ScriptRuntime {
 protected:
  // The three points have the names that the scripts below use. Message delivery is started before
  // the extra thread is made, which stands for the other end of the serial line.
  void SetUp() override {
    ScriptRuntime::SetUp();
    CMDI::registerCommands();
    IOPI::registerCommands();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint("diPowerDownDetection", &input);
    IOPI::getIOPointMGR()->registerIOPoint("doMainMotorBrake", &output);
    IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
    MSGI::startMessageDelivery();
    peer_ = &thread("PFE", 5);
  }
  void TearDown() override {
    ScriptRuntime::TearDown();
    IOPI::deleteIOPointMGR();
  }

  vyxtest::CTestDigitalInput input;
  vyxtest::CTestDigitalOutput output;
  vyxtest::CUartPeer uart;
  vyxtest::CRunner* peer_ = nullptr;
};

TEST_F(IOScript, TheCommandsWithATimerOfTheirOwnAreMadeOnAWorkingThread) {
  for (const char* name : {"CCmdIOPInputToVariablePermanently", "CCmdIOPInputTiesVariablePermanently",
                           "CCmdIOPUartWriteAsciiString", "CCmdIOPUartReadNumericValue"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<CMDI::ICmd> cmd;
    // The command is made and also destroyed on the session's thread, because its timer belongs to
    // a working thread. The explicit reset() below is needed for that: left to the unique_ptr's
    // own destructor, the command would be destroyed on the test's thread.
    sessionRunner().run([&] { cmd.reset(CMDI::getCmdFactory().createCommand(name)); });
    ASSERT_NE(cmd, nullptr);
    EXPECT_STREQ(cmd->getClassName(), name);
    sessionRunner().run([&] { cmd.reset(); });
  }
}

TEST_F(IOScript, AScriptWaitsForAnInputAndCopiesItToAnOutput) {
  using vyxtest::quoted;
  using vyxtest::value;
  // The wait has to come first, since the copy into "PowerDown" takes whatever the input holds at
  // that moment. The last command then finds the variable that the second one has made.
  const std::string text =
      vyxtest::script({{"CCmdIOPDigitalInputCheckValue",
                        value("TimeoutMs", "2000") + value("Name", quoted("diPowerDownDetection")) +
                            value("Value", "1") + value("PollingTimeMs", "100")},
                       {"CCmdIOPDigitalInputToVariable", value("Name", quoted("diPowerDownDetection")) +
                                                             value("Variable", quoted("PowerDown"))},
                       {"CCmdIOPVariableToDigitalOutput",
                        value("Name", quoted("doMainMotorBrake")) + value("Variable", quoted("PowerDown"))}});
  CMDI::CCmdExecuter* executer = loadExecuter(text);
  ASSERT_NE(executer, nullptr);
  vyxtest::CExecuterRecorder outcome;
  execute(*executer, &outcome);
  // The input is checked every 100 ms, so it still reads 0 at 100 and 200. It changes at 250 and
  // is found at 300, well within the limit of 2000. The two copies add no virtual time, which is
  // why the whole script ends at 300.
  oxf::VirtualClock::advance(250);
  input.value = 1;
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(outcome.outcomes(), std::vector<std::string>{"successful@300"});
  EXPECT_EQ(output.value, 1u);
  terminate(*executer);
}

TEST_F(IOScript, AScriptAsksAUartPeerForANumber) {
  using vyxtest::quoted;
  using vyxtest::value;
  // The emulated points let every user in.
  uart.exclusiveLock = false;
  // The rate is set before anything is sent, and the question is sent before the read begins, so
  // the answer meets a command that is already waiting for it.
  const std::string text =
      vyxtest::script({{"CCmdIOPUartDeviceSetBaudrate",
                        value("UartDeviceName", quoted("uartEmbroidery")) + value("Baudrate", "57600")},
                       {"CCmdIOPUartWriteAsciiString", value("UartDeviceName", quoted("uartEmbroidery")) +
                                                           value("AsciiData", quoted("SPEED?"))},
                       {"CCmdIOPUartReadNumericValue", value("UartDeviceName", quoted("uartEmbroidery")) +
                                                           value("VariableName", quoted("Speed"))}});
  CMDI::CCmdExecuter* executer = loadExecuter(text);
  ASSERT_NE(executer, nullptr);
  vyxtest::CExecuterRecorder outcome;
  execute(*executer, &outcome);
  // The first two commands are done as soon as execute() returns. The script is then held up in
  // the read until the peer answers.
  EXPECT_EQ(uart.baudrates(), std::vector<std::uint32_t>{57600});
  EXPECT_EQ(uart.written(), "SPEED?");
  oxf::VirtualClock::advance(200);
  // The answer arrives 200 ms after the start, and the script ends at that same time. The variable
  // gets the number 830 from the text, without the carriage return that follows it.
  peer_->run([this] { uart.send("830\r"); });
  EXPECT_EQ(outcome.outcomes(), std::vector<std::string>{"successful@200"});
  // The variable is asked of the executer that ran the script, so this has to happen before the
  // executer is terminated.
  EXPECT_EQ(vyxtest::variableOf(*executer, "Speed"), 830.0);
  terminate(*executer);
}

}  // namespace
}  // namespace iopi_registration_test
