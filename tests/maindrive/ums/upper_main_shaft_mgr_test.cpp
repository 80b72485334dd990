// The main drive's manager through its phases on its own thread: it wires
// its six objects, every object reads its configuration whatever the others
// answered, a missing required point is a fatal error that still starts the
// behaviours; and with the factory data on the factory network the drive
// starts, changes speed, reverses and stops the simulated shaft without an
// over-current, and a calibration script finds the calibration it runs with.
#include "maindrive/ums/upper_main_shaft_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "emulator/pfe/emulator_fixture.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "maindrive/ums/current_observer.h"
#include "maindrive/ums/drive.h"
#include "maindrive/ums/min_time_manager.h"
#include "maindrive/ums/position_controller.h"
#include "maindrive/ums/speed_msg_handler.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "maindrive/umsi/window_manager.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/ums_cmds.h"
#include "scripts/cmdi/cmd_executer.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "system/thm/thread_mgr.h"
#include "ums_fixture.h"
#include "support/factory_dir.h"

namespace upper_main_shaft_mgr_test {
namespace {

using umstest::VirtualClock;
using UMS::CUpperMainShaftMGR;

// The manager, kept as a thread owner, with a runner on its thread.
class CManagerRun {
 public:
  CManagerRun() {
    THM::CThreadMgr::instance().registerThreadOwner(&manager);
    runner = std::make_unique<vyxtest::CRunner>(manager.getThread());
  }
  ~CManagerRun() {
    runner->run([this] { manager.doTerminate(); });
    runner.reset();
    THM::CThreadMgr::instance().unregisterThreadOwner(&manager);
  }
  // Creation, relations, configuration; answers the reading.
  bool prepare() {
    bool read = false;
    runner->run([&] {
      manager.doCreateSubSystem();
      EXPECT_TRUE(manager.doResolveRelations());
      read = manager.doReadConfiguration();
    });
    return read;
  }
  std::string initialize() {
    umstest::CPhaseAnswer answer;
    runner->run([&] { manager.doInitialize(answer.token()); });
    return answer.answer;
  }
  void setSpeed(std::int32_t rpm, std::uint32_t ramp = 0) {
    runner->run([&] { manager.getDrive()->setSpeed(rpm, ramp); });
  }

  CUpperMainShaftMGR manager;
  std::unique_ptr<vyxtest::CRunner> runner;
};

class UpperMainShaftMGR : public umstest::MainDriveRuntime {
 protected:
  void SetUp() override {
    MainDriveRuntime::SetUp();
    store.objects["UMS_CDrive"] = umstest::driveConfig();
    store.objects["UMS_CCurrentObserverConfig"] =
        "<root>\n<UMS_CCurrentObserverConfig ID=\"1\">\n<OverCurrentFastMA>5000 </OverCurrentFastMA>\n"
        "<OverCurrentSlowMA>3500 </OverCurrentSlowMA>\n<WarmUpTimeMs>3000 </WarmUpTimeMs>\n"
        "<FactorM>-3746 </FactorM>\n<OffsetFastMA>8802 </OffsetFastMA>\n<OffsetSlowMA>8802 </OffsetSlowMA>\n"
        "<ReferenceVoltageMV>3300 </ReferenceVoltageMV>\n<CoolDownTimeMs>6000 </CoolDownTimeMs>\n"
        "<PowerEvaluator v=\"UMS_CPowerEvaluator\">\n<IdleCurrent>5.300000e-001 </IdleCurrent>\n"
        "<ConstantTorque>3.920000e+001 </ConstantTorque>\n<GearRatio>8.330000e+000 </GearRatio>\n"
        "</PowerEvaluator>\n</UMS_CCurrentObserverConfig>\n</root>\n";
  }
};

TEST_F(UpperMainShaftMGR, RunsOnItsThreadWithItsDefaultsAndWiresItsObjects) {
  registerPoints();
  CManagerRun run;
  EXPECT_STREQ(run.manager.getName(), "UMS");
  EXPECT_EQ(run.manager.getDefaultPriority(), 13u);
  EXPECT_TRUE(run.prepare());
  CUpperMainShaftMGR& m = run.manager;
  EXPECT_EQ(m.getPositionController()->getDrive(), m.getDrive());
  EXPECT_EQ(m.getPositionController()->getMinTimeManager(), m.getMinTimeManager());
  EXPECT_EQ(m.getPositionController()->getWindowCB().getManager(), m.getWindowEncoderManager());
  EXPECT_EQ(m.getMinTimeManager()->getClient(), m.getPositionController());
  EXPECT_EQ(m.getWindowEncoderManager()->getMinTimeCB(), m.getMinTimeManager()->getMinTimeCB());
  EXPECT_NE(m.getDrive()->getRamp(), nullptr);
  EXPECT_NE(m.getCurrentObserver()->getPowerEvaluator(), nullptr);
  EXPECT_EQ(m.getDrive()->getReactiveThread(), m.getThread());
  EXPECT_EQ(run.initialize(), "done");
  EXPECT_EQ(m.getDrive()->getActiveLeafName(), "CDrive_stopped");
  EXPECT_TRUE(m.getPositionController()->isBehaviorStarted());
  EXPECT_TRUE(m.getMinTimeManager()->isBehaviorStarted());
  EXPECT_TRUE(m.getSpeedMsgHandler()->isStarted());
  EXPECT_EQ(m.getCurrentObserver()->getConfiguration().OverCurrentFastMA, 5000);
  run.runner->run([&] { m.doTerminate(); });
  EXPECT_EQ(m.getDrive(), nullptr);
  EXPECT_EQ(m.getCurrentObserver(), nullptr);
  EXPECT_EQ(m.getWindowEncoderManager(), nullptr);
}

TEST_F(UpperMainShaftMGR, WithoutTheDrivesConfigurationTheReadingFailsButTheOthersStillRead) {
  store.objects.erase("UMS_CDrive");
  CManagerRun run;
  EXPECT_FALSE(run.prepare());
  EXPECT_EQ(run.manager.getCurrentObserver()->getConfiguration().OverCurrentFastMA, 5000);
}

TEST_F(UpperMainShaftMGR, AMissingRequiredPointIsAFatalErrorButTheBehavioursStillStart) {
  for (const char* missing : {"aoMainMotor", "IO_MachinePosition", "diUmsAbDirection"}) {
    registerPoints({missing});
    CManagerRun run;
    EXPECT_TRUE(run.prepare());
    EXPECT_EQ(run.initialize(), "fatal") << missing;
    EXPECT_TRUE(run.manager.getDrive()->isBehaviorStarted());
    EXPECT_TRUE(run.manager.getPositionController()->isBehaviorStarted());
    EXPECT_TRUE(run.manager.getMinTimeManager()->isBehaviorStarted());
    run.runner->run([&] { run.manager.doTerminate(); });
  }
}

TEST_F(UpperMainShaftMGR, TerminationWithoutCreationDeletesNothing) {
  CManagerRun run;
  run.runner->run([&] {
    run.manager.doTerminate();
    run.manager.onFatalError();
  });
  EXPECT_EQ(run.manager.getDrive(), nullptr);
}

// ---- on the factory network ----

class FactoryDrive : public vyxtest::pfe::EmulatorRuntime {
 protected:
  void SetUp() override {
    EmulatorRuntime::SetUp();
    MSGI::startMessageDelivery();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exceptions, "test");
    std::filesystem::copy(vyxtest::factoryDir(), root_.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    store.objects["UMS_CDrive"] = umstest::factoryFile("UMS_CDrive1.xml");
    store.objects["SRC_CALIBRATION_SPEED"] = umstest::factoryFile("SRC_CALIBRATION_SPEED1.xml");
    store.objects["UMS_CCurrentObserverConfig"] = umstest::factoryFile("UMS_CCurrentObserverConfig1.xml");
    store.objects["UMS_WindowEncoderManager"] = umstest::factoryFile("UMS_WindowEncoderManager1.xml");
    store.objects["UMS_CMinTimeManager"] = umstest::factoryFile("UMS_CMinTimeManager1.xml");
    store.objects["UMS_CPositionController"] = umstest::factoryFile("UMS_CPositionController1.xml");
    store.objects["UMS"] = umstest::factoryFile("UMS1.xml");
    PFE::CPlatformEmulatorMGR::create();
    PFE::CPlatformEmulatorMGR::instance()->initialize(SYMI::TConfirmationTokenPtr());
  }
  void TearDown() override {
    VirtualClock::drain();
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exceptions);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    EmulatorRuntime::TearDown();
    // The point manager goes with the emulator's points.
    IOPI::deleteIOPointMGR();
  }
  std::int32_t measured() {
    std::int32_t value = -1;
    auto* input = dynamic_cast<IOPI::IDigitalInput*>(IOPI::findRegisteredIOPoint("diSpeed2"));
    EXPECT_TRUE(input != nullptr && input->getValue(value));
    return value;
  }
  std::int32_t position() {
    std::int32_t value = -1;
    auto* shaft = dynamic_cast<IOPI::IMachinePosition*>(IOPI::findRegisteredIOPoint("IO_MachinePosition"));
    EXPECT_TRUE(shaft != nullptr && shaft->getPosition(value));
    return value;
  }
  // The positions the shaft passes in the time, as steps of -1, 0 or 1.
  std::int32_t stepWhile(std::uint32_t ms) {
    const std::int32_t before = position();
    VirtualClock::advance(ms);
    const std::int32_t after = position();
    if (after == before) return 0;
    return (after - before + 144) % 144 < 72 ? 1 : -1;
  }

  umstest::CStore store;
  vyxtest::CStringLog raised;
  vyxtest::CExmMGRDouble exceptions{[this](EXMI::IException& e) { raised.add(e.getText()); }};
};

TEST_F(FactoryDrive, StartSpeedChangeReversalAndStopTurnTheShaftWithoutOverCurrent) {
  CManagerRun run;
  ASSERT_TRUE(run.prepare());
  ASSERT_EQ(run.initialize(), "done");
  run.setSpeed(600);
  VirtualClock::advance(300);
  EXPECT_EQ(measured(), 600);
  EXPECT_EQ(stepWhile(20), 1);
  run.setSpeed(1000, 50);
  VirtualClock::advance(200);
  EXPECT_EQ(measured(), 1000);
  run.setSpeed(-300);
  VirtualClock::advance(300);
  EXPECT_EQ(measured(), 300);
  EXPECT_EQ(stepWhile(20), -1);
  run.setSpeed(0);
  EXPECT_EQ(measured(), 0);
  EXPECT_EQ(stepWhile(100), 0);
  VirtualClock::advance(5000);
  EXPECT_TRUE(raised.entries().empty());
  EXPECT_FALSE(run.manager.getCurrentObserver()->isWarmingUp());
  EXPECT_FALSE(lines_.has("Main Motor Blocked: Current overflow or Overheat"));
}

// A requester of moves that keeps the results and arms the safety circuit.
class CMover final : public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                     public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                     public USSI::CMsgUSSState::CMsgUSSStateSender {
 public:
  void onCMsgUMSResult(UMSI::CMsgUMSResult& m) override {
    if (static_cast<std::uint32_t>(m.getId()) == id) states.push_back(m.getState());
  }
  std::uint32_t id = 0;
  std::vector<std::int32_t> states;
};

class FactoryMove : public FactoryDrive {
 protected:
  void SetUp() override {
    FactoryDrive::SetUp();
    requester_ = &thread("USC", 12);
    mover_ = makeOn<CMover>(*requester_);
    requester_->run([this] { mover_->USSI::CMsgUSSState::CMsgUSSStateSender::send(true); });
    run_ = std::make_unique<CManagerRun>();
    ASSERT_TRUE(run_->prepare());
    ASSERT_EQ(run_->initialize(), "done");
    run_->manager.getPositionController()->getTraceSource().setLevel(TCSI::eTraceInfo);
  }
  void TearDown() override {
    requester_->run([this] { mover_.reset(); });
    run_.reset();
    USSI::detail::resetLastValues();
    FactoryDrive::TearDown();
  }
  // Moves and waits (virtual time) until the move has ended; answers the
  // states of its results.
  std::vector<std::int32_t> move(const char* window, std::int32_t direction, std::uint32_t rotations,
                                 std::uint32_t speed) {
    requester_->run([&] {
      mover_->states.clear();
      mover_->id = mover_->CMsgUMSMoveToWindowSender::send(window, false, direction, rotations, speed);
    });
    for (int i = 0; i < 100 && (mover_->states.empty() || mover_->states.back() == 1); ++i) {
      VirtualClock::advance(50);
    }
    VirtualClock::advance(50);
    return mover_->states;
  }
  bool standsIn(const char* window) {
    return measured() == 0 &&
           run_->manager.getWindowEncoderManager()->findWindow(window).contains(
               static_cast<std::uint32_t>(position()));
  }

  vyxtest::CRunner* requester_ = nullptr;
  std::unique_ptr<CMover> mover_;
  std::unique_ptr<CManagerRun> run_;
};

TEST_F(FactoryMove, AMoveFromRestToTheNeedleStopTopAtPositioningSpeedStopsInsideIt) {
  EXPECT_EQ(move("USC_NeedleStopBottom", 0, 0, 100), (std::vector<std::int32_t>{1, 0}));
  EXPECT_TRUE(standsIn("USC_NeedleStopBottom")) << position();
  EXPECT_EQ(move("USC_NeedleStopTop", 0, 0, 100), (std::vector<std::int32_t>{1, 0}));
  EXPECT_TRUE(standsIn("USC_NeedleStopTop")) << position();
  EXPECT_FALSE(lines_.has("stop because rotations-1")) << "stopped at the first entry";
  EXPECT_TRUE(raised.entries().empty());
}

TEST_F(FactoryMove, AFastApproachTurnsOnceMoreAndStopsAtTheNextEntry) {
  EXPECT_EQ(move("USC_NeedleStopBottom", 0, 0, 100), (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(move("USC_NeedleStopTop", 1, 1, 1000), (std::vector<std::int32_t>{1, 0}));
  EXPECT_TRUE(lines_.has(" ret=0")) << "the speed test failed at the first entry";
  EXPECT_TRUE(lines_.has("UMS_CPositionControl/Info/Default> stop because rotations-1"));
  EXPECT_TRUE(standsIn("USC_NeedleStopTop")) << position();
  EXPECT_FALSE(lines_.has("distance calculation wrong!!!")) << "the last turn is slow enough not to pass 0";
}

}  // namespace

namespace {

std::int32_t lastPublished(std::int32_t id) { return PARI::getLastPublishedLong(id).value_or(-1); }

// The speed measuring on the simulated shaft: what the calibration reads at
// its reference speeds is the speed the shaft turns at. The emulator moves
// the shaft on its own thread, so a measurement may see one tick of the
// shaft more or less at either end (2.5 % at most).
TEST_F(FactoryDrive, SteadySpeedsOfTheShaftArePublishedAsThemselves) {
  CManagerRun run;
  ASSERT_TRUE(run.prepare());
  ASSERT_EQ(run.initialize(), "done");
  VirtualClock::advance(100);
  EXPECT_TRUE(run.manager.getWindowEncoderManager()->isSynchronized());
  EXPECT_EQ(lastPublished(PARI::VYX_CURRENT_SPEED), 0);
  for (const std::int32_t rpm : {500, 1000, 1300, -300}) {
    run.setSpeed(rpm);
    VirtualClock::advance(3000);
    const std::int32_t expected = rpm < 0 ? -rpm : rpm;
    EXPECT_NEAR(lastPublished(PARI::VYX_CURRENT_SPEED), expected, expected / 40) << rpm;
  }
  run.setSpeed(0);
  VirtualClock::advance(3000);
  EXPECT_EQ(lastPublished(PARI::VYX_CURRENT_SPEED), 0);
  EXPECT_TRUE(raised.entries().empty());
}

}  // namespace

namespace {

// Window messages as a subscriber gets them, in a log it may share:
// "<window> <in|out> <direction>".
class CWindowSubscriber final
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  explicit CWindowSubscriber(vyxtest::CStringLog* log) : log_(log) {}
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    log_->add(message.getWindowName() + (message.isInWindow() ? " in " : " out ") +
              std::to_string(message.getDirection()));
  }

 private:
  vyxtest::CStringLog* log_;
};

// At 1300 rpm the shaft passes about 31 positions per tick: every edge of
// windows spread round the circle still reaches its subscriber in travel
// order, entries and exits paired, 100 revolutions each way. The
// subscribers, one per window as the axes subscribe, share one thread, so
// that their log shows the order of all edges; no more messages are alive
// than receivers are attached.
TEST_F(FactoryDrive, AtFullSpeedEveryWindowEdgeArrivesInTravelOrder) {
  struct SWindow {
    const char* name;
    std::uint32_t start;
    std::uint32_t stop;
  };
  const std::vector<SWindow> spread = {
      {"USC_NeedleStopTop", 140, 4}, {"USC_Kickback", 20, 40}, {"CCV_NeedleBottom", 66, 78}, {"NPX_Enable", 105, 35}};
  UMSI::CWindowManager::instance().forgetLastStates();
  CManagerRun run;
  ASSERT_TRUE(run.prepare());
  ASSERT_EQ(run.initialize(), "done");
  vyxtest::CRunner& axis = thread("AXIS", 10);
  vyxtest::CStringLog log;
  std::vector<std::unique_ptr<CWindowSubscriber>> subscribers;
  axis.run([&] {
    for (const SWindow& w : spread) {
      subscribers.push_back(std::make_unique<CWindowSubscriber>(&log));
      subscribers.back()->registerWindow(w.name, 0);
    }
  });
  VirtualClock::advance(100);
  for (const std::int32_t rpm : {1300, -1300}) {
    const bool forward = rpm > 0;
    run.setSpeed(rpm);
    VirtualClock::advance(500);
    std::map<std::string, bool> inside;
    for (const SWindow& w : spread) {
      inside[w.name] = run.manager.getWindowEncoderManager()->findWindow(w.name).isInWindow();
    }
    log.take();
    const std::uint32_t turns = 100;
    VirtualClock::advance(turns * 60000 / 1300);
    // Each edge where the shaft stands after it; the steps between them
    // add up to the way travelled.
    std::map<std::string, std::uint32_t> entries;
    std::uint32_t travelled = 0;
    std::int64_t last = -1;
    for (const std::string& line : log.take()) {
      const std::string name = line.substr(0, line.find(' '));
      const bool in = line.find(" in ") != std::string::npos;
      EXPECT_EQ(line.substr(line.rfind(' ')), forward ? " 1" : " -1") << line;
      EXPECT_NE(in, inside[name]) << line << ": entries and exits alternate";
      inside[name] = in;
      if (in) ++entries[name];
      const SWindow& w = *std::find_if(spread.begin(), spread.end(), [&](const SWindow& s) { return s.name == name; });
      const std::uint32_t at = forward ? (in ? w.start : (w.stop + 1) % 144) : (in ? w.stop : (w.start + 143) % 144);
      if (last >= 0) {
        travelled += forward ? (at + 144 - static_cast<std::uint32_t>(last)) % 144
                             : (static_cast<std::uint32_t>(last) + 144 - at) % 144;
      }
      last = at;
    }
    for (const SWindow& w : spread) {
      EXPECT_GE(entries[w.name], turns - 1) << w.name << (forward ? " forward" : " backward");
      EXPECT_LE(entries[w.name], turns + 1) << w.name << (forward ? " forward" : " backward");
    }
    EXPECT_LE(travelled, (turns + 1) * 144) << "an edge out of travel order adds most of a turn";
    EXPECT_GE(travelled, (turns - 1) * 144);
  }
  axis.run([&] { subscribers.clear(); });
  run.setSpeed(0);
  VirtualClock::advance(500);
  EXPECT_TRUE(raised.entries().empty());
  UMSI::CWindowManager::instance().forgetLastStates();
}

}  // namespace

namespace {

// Service scripts on the factory network: the script's session runs on the
// requester's thread and moves the simulated shaft through the position
// controller.
class FactoryScript : public FactoryMove {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    UMSI::registerCommands();
  }
  void TearDown() override {
    if (executer_ != nullptr) executer_->terminate();
    VirtualClock::drain();
    FactoryMove::TearDown();
  }
  // Starts the script on the requester's thread.
  void startScript(const std::vector<vyxtest::CXmlCommand>& commands) {
    requester_->run([&] {
      executer_ = new CMDI::CCmdExecuter();
      ASSERT_TRUE(executer_->loadScriptString(vyxtest::script(commands)));
      executer_->execute(&outcome_, false);
    });
  }
  double variable(const std::string& name) { return vyxtest::variableOf(*executer_, name); }

  CMDI::CCmdExecuter* executer_ = nullptr;
  vyxtest::CExecuterRecorder outcome_;
};

vyxtest::CXmlCommand scriptCommand(const char* type,
                                   std::initializer_list<std::pair<const char*, std::string>> attributes) {
  std::string body;
  for (const auto& [name, text] : attributes) body += vyxtest::value(name, text);
  return {type, body};
}
// Runs on without a target window at the speed.
vyxtest::CXmlCommand runAt(std::int32_t rpm) {
  return scriptCommand("CCmdUMSStartMoveToWindow", {{"WindowName", "\"\""},
                                                    {"SoftStop", "0"},
                                                    {"Direction", "1"},
                                                    {"Rotations", "0"},
                                                    {"Speed", std::to_string(rpm)},
                                                    {"TimeoutMs", "1000"}});
}
vyxtest::CXmlCommand pointAt(const char* name, std::int32_t rpm) {
  return scriptCommand("CCmdUMSCalibrationGetSpeed",
                       {{"Name", vyxtest::quoted(name)}, {"RefSpeed", std::to_string(rpm)}});
}

// A calibration run at two speeds gives back the calibration the shaft runs
// with, up to what one step of the speed measuring changes in the fit.
TEST_F(FactoryScript, ACalibrationRunAtTwoSpeedsGivesBackTheFactoryCalibration) {
  startScript({runAt(500), vyxtest::wait("3000"), pointAt("slow", 500), runAt(1000), vyxtest::wait("3000"),
               pointAt("fast", 1000),
               scriptCommand("CCmdUMSCalibrationCalculate", {{"Name1", "\"slow\""}, {"Name2", "\"fast\""}}),
               scriptCommand("CCmdUMSMoveToWindow", {{"WindowName", "\"STOP\""},
                                                     {"SoftStop", "0"},
                                                     {"Direction", "0"},
                                                     {"Rotations", "0"},
                                                     {"Speed", "0"},
                                                     {"TimeoutMs", "2000"}})});
  VirtualClock::advance(8000);
  ASSERT_EQ(outcome_.outcomes().size(), 1u);
  EXPECT_EQ(outcome_.outcomes().front().rfind("successful", 0), 0u) << outcome_.outcomes().front();
  // The output values the factory calibration gives the reference speeds.
  EXPECT_EQ(variable("slow_dac"), 26500);
  EXPECT_EQ(variable("fast_dac"), 52750);
  const double slow = variable("slow_realspeed");
  const double fast = variable("fast_realspeed");
  EXPECT_NEAR(slow, 500, 500 / 40) << "the measuring step";
  EXPECT_NEAR(fast, 1000, 1000 / 40) << "the measuring step";
  // The drive's set took the new values and published them.
  const std::int32_t factor = lastPublished(PARI::SRC_CALIBRATION_SPEED_FACTOR);
  const std::int32_t offset = lastPublished(PARI::SRC_CALIBRATION_SPEED_OFFSET);
  // 26250 output steps over the measured span, 10 the divisor.
  const double span = fast - slow;
  EXPECT_NEAR(factor, 525, 525 * (500 / 40 + 1000 / 40) / span + 1) << span;
  // Exact at the faster point: the output value for its measured speed.
  EXPECT_EQ(10 * 52750 - (static_cast<std::int32_t>(fast) - 100) * factor, offset);
  EXPECT_TRUE(raised.entries().empty());
  EXPECT_EQ(measured(), 0);
}

}  // namespace
}  // namespace upper_main_shaft_mgr_test
