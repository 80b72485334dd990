// The power-down observer through its manager's phases on the "PDO"
// thread, on virtual time: every change of the input calls the registered
// callbacks by priority on the observer's thread, each after its own thread
// was raised; the list changes by queued events; a removed callback is not
// called any more once its removal returned; after prepare-terminate
// nothing happens; and the script command that runs its commands at a
// power-down.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "platform/oxf/om_thread.h"
#include "scripts/script_fixture.h"
#include "sensors/pdoi/power_down_cmd.h"
#include "sensors/pdoom2/power_down_observer.h"
#include "sensors/pdoom2/power_down_observer_mgr.h"
#include "sensors/utoi/uto_messages.h"
#include "support/phase_recorder.h"
#include "support/string_log.h"
#include "support/test_io_points.h"
#include "system/sym/manager_slot.h"

namespace power_down_observer_test {
namespace {

using PDOOM2::CPowerDownObserverMGR;

// A callback of the test: notes "<name> <priority of its thread at the
// call> <whether it ran on the observer's thread>".
class CCallback final : public PDOI::IPowerDownCB {
 public:
  CCallback(vyxtest::CStringLog& log, std::string name, std::uint32_t priority, oxf::OMThread* thread)
      : log_(log), name_(std::move(name)), priority_(priority), thread_(thread) {}
  std::uint32_t getPriority() override { return priority_; }
  oxf::OMThread* getThread() override { return thread_; }
  void onPowerDown() override {
    log_.add(name_ + " " + std::to_string(thread_ != nullptr ? thread_->getPriority() : -1) + " " +
             (oxf::OMThread::getCurrentOsThreadId() == observerThread->getOsThreadId() ? "observer" : "other"));
  }
  oxf::OMThread* observerThread = nullptr;

 private:
  vyxtest::CStringLog& log_;
  std::string name_;
  std::uint32_t priority_;
  oxf::OMThread* thread_;
};

class PowerDownObserver : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    ScriptRuntime::SetUp();
    MSGI::startMessageDelivery();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint("diPowerDownDetection", &input);
    IOPI::getIOPointMGR()->registerIOPoint("IO_WatchDog", &watchDog);
    other_ = &thread("OTHER", 20);
    manager = std::make_unique<CPowerDownObserverMGR>();
    manager->registerWithThreadManager();
    runner_ = std::make_unique<vyxtest::CRunner>(manager->getThread());
    SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::keep(manager.get(), "test");
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    callbacks_.clear();
    if (manager->getObserver() != nullptr) {
      if (manager->getObserver()->isBehaviorStarted() && !manager->getObserver()->isDeinitialized()) {
        onManager([this] { manager->doPrepareTerminate(token(endPhase)); });
      }
      onManager([this] { manager->doTerminate(); });
    }
    SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::clear(manager.get());
    runner_.reset();
    manager.reset();
    IOPI::deleteIOPointMGR();
    ScriptRuntime::TearDown();
  }

  using CPhase = vyxtest::CPhaseRecorder;
  static SYMI::TConfirmationTokenPtr token(CPhase& phase) { return phase.token(); }

  void startObserver() {
    onManager([this] {
      manager->doCreateSubSystem();
      manager->doInitialize(token(initPhase));
    });
  }
  void onManager(std::function<void()> job) { runner_->run(std::move(job)); }
  PDOOM2::CPowerDownObserver& observer() { return *manager->getObserver(); }
  oxf::OMThread* observerThread() { return manager->getThread(); }

  // A callback of that priority whose thread is a working thread of its own.
  CCallback& callback(const std::string& name, std::uint32_t priority) {
    oxf::OMThread* const own = thread("CB_" + name, 10).getReactiveThread();
    callbacks_.push_back(std::make_unique<CCallback>(calls, name, priority, own));
    callbacks_.back()->observerThread = observerThread();
    return *callbacks_.back();
  }
  // Registered from another thread than the observer's.
  void registerCallback(PDOI::IPowerDownCB& cb) {
    other_->run([&] { EXPECT_TRUE(observer().registerPowerDown(&cb)); });
  }
  void unregisterCallback(PDOI::IPowerDownCB& cb) {
    other_->run([&] { EXPECT_TRUE(observer().unregisterPowerDown(&cb)); });
  }
  // The input changes, on a thread of its own.
  void change(std::int32_t value) {
    other_->run([&] {
      input.value = value;
      ASSERT_NE(input.callback, nullptr);
      input.callback->onInterrupt();
    });
  }
  std::vector<std::string> priorities() {
    std::vector<std::string> out;
    onManager([&] {
      for (const auto& entry : observer().getCallbacks()) out.push_back(std::to_string(entry.priority));
    });
    return out;
  }

  vyxtest::CTestDigitalInput input;
  vyxtest::CTestWatchDog watchDog;
  std::unique_ptr<CPowerDownObserverMGR> manager;
  vyxtest::CStringLog calls;
  CPhase initPhase;
  CPhase endPhase;
  vyxtest::CRunner* other_ = nullptr;

 private:
  std::unique_ptr<vyxtest::CRunner> runner_;
  std::vector<std::unique_ptr<CCallback>> callbacks_;
};

TEST_F(PowerDownObserver, InitialisingConnectsAndStartsTheInput) {
  startObserver();
  EXPECT_EQ(initPhase.done.load(), 1);
  EXPECT_EQ(initPhase.fatal.load(), 0);
  EXPECT_EQ(input.callback, static_cast<IOPI::IInterruptCB*>(&observer()));
  EXPECT_EQ(manager->getPowerDownObserver(), static_cast<PDOI::IPowerDownObserver*>(&observer()));
}

TEST_F(PowerDownObserver, CallbacksAreCalledByPriorityEqualOnesInTheOrderRegistered) {
  startObserver();
  registerCallback(callback("five", 5));
  registerCallback(callback("one", 1));
  registerCallback(callback("four", 4));
  registerCallback(callback("four-too", 4));
  EXPECT_EQ(priorities(), (std::vector<std::string>{"1", "4", "4", "5"}));
  oxf::VirtualClock::advance(5);
  OSSI::TTimeStamp before = 0;
  (void)OSSI::ossGetTimeStamp(before);
  change(0);
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"one 1 observer", "four 4 observer", "four-too 4 observer",
                                                    "five 5 observer"}));
  // Its own thread above all of them, the watchdog told.
  EXPECT_EQ(observerThread()->getPriority(), 6);
  EXPECT_EQ(watchDog.powerDowns, 1);
  // The change was stamped when it came.
  EXPECT_GE(observer().getInterruptTime(), before);
  EXPECT_NE(observer().getInterruptTime(), 0);
}

// Subsystems initialised before the observer register in their own
// initialisation: made but not yet initialised, it keeps them.
TEST_F(PowerDownObserver, ACallbackRegisteredBeforeTheObserverIsInitialisedIsCalled) {
  onManager([this] { manager->doCreateSubSystem(); });
  registerCallback(callback("early", 2));
  onManager([this] { manager->doInitialize(token(initPhase)); });
  EXPECT_EQ(initPhase.done.load(), 1);
  EXPECT_EQ(initPhase.fatal.load(), 0);
  EXPECT_EQ(priorities(), (std::vector<std::string>{"2"}));
  change(1);
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"early 2 observer"}));
}

TEST_F(PowerDownObserver, WithoutCallbacksAPowerDownTracesRaisesItsThreadToOneAndTellsTheWatchDog) {
  startObserver();
  vyxtest::CLineCapture lines;
  PDOOM2::getTraceSource().setLevel(TCSI::eTraceInfo);
  change(1);
  PDOOM2::getTraceSource().resetLevel();
  EXPECT_TRUE(lines.has("Power Down detected"));
  EXPECT_EQ(observerThread()->getPriority(), 1);
  EXPECT_EQ(watchDog.powerDowns, 1);
}

TEST_F(PowerDownObserver, EveryChangeOfTheInputCountsPowerComingBackToo) {
  startObserver();
  registerCallback(callback("cb", 3));
  change(1);
  change(0);
  change(1);
  EXPECT_EQ(calls.take().size(), 3u);
  EXPECT_EQ(watchDog.powerDowns, 3);
}

TEST_F(PowerDownObserver, RegistrationsAndRemovalsAreTraced) {
  startObserver();
  vyxtest::CLineCapture lines;
  PDOOM2::getTraceSource().setLevel(TCSI::eTraceInfo);
  CCallback& cb = callback("cb", 7);
  registerCallback(cb);
  unregisterCallback(cb);
  PDOOM2::getTraceSource().resetLevel();
  EXPECT_TRUE(lines.has("registerPowerDown() with power down priority: 7"));
  EXPECT_TRUE(lines.has("unregisterPowerDown()"));
}

TEST_F(PowerDownObserver, ARemovalTakesTheFirstEntryOfTheCallbackAndLeavesOthersAlone) {
  startObserver();
  CCallback& twice = callback("twice", 2);
  CCallback& stranger = callback("stranger", 9);
  registerCallback(twice);
  registerCallback(callback("other", 3));
  registerCallback(twice);
  unregisterCallback(stranger);
  EXPECT_EQ(priorities(), (std::vector<std::string>{"2", "2", "3"}));
  unregisterCallback(twice);
  EXPECT_EQ(priorities(), (std::vector<std::string>{"2", "3"}));
  change(1);
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"twice 2 observer", "other 3 observer"}));
}

TEST_F(PowerDownObserver, ACallbackRemovedIsNotCalledEvenWithThePowerDownAlreadyQueued) {
  startObserver();
  CCallback& cb = callback("cb", 2);
  registerCallback(cb);
  // One job on the observer's own thread: the power-down is queued before
  // the removal, and the observer takes it only after the job, when the
  // callback is gone. (From another thread the observer could take the
  // power-down before the removal, and then the call is right.)
  onManager([&] {
    input.callback->onInterrupt();
    EXPECT_TRUE(observer().unregisterPowerDown(&cb));
  });
  EXPECT_TRUE(calls.take().empty());
  EXPECT_EQ(watchDog.powerDowns, 1);
}

TEST_F(PowerDownObserver, AfterPrepareTerminateNothingHappensAndTheInputIsReleased) {
  startObserver();
  CCallback& cb = callback("cb", 2);
  registerCallback(cb);
  onManager([this] { manager->doPrepareTerminate(token(endPhase)); });
  EXPECT_EQ(endPhase.done.load(), 1);
  EXPECT_TRUE(observer().isDeinitialized());
  EXPECT_EQ(input.callback, nullptr);
  registerCallback(callback("late", 1));
  unregisterCallback(cb);
  EXPECT_EQ(priorities(), (std::vector<std::string>{"2"}));
  onManager([this] { (void)observer().send(new PDOOM2::evPDODeInit(SYMI::TConfirmationTokenPtr())); });
  EXPECT_TRUE(calls.take().empty());
}

TEST_F(PowerDownObserver, AnInputThatCannotBeConnectedIsAFatalErrorOfTheInitialisation) {
  class CRefusingInput final : public vyxtest::TTestNumericPoint<IOPI::IDigitalInput> {
   public:
    bool getValue(std::int32_t& v) override {
      v = 0;
      return true;
    }
    bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
    bool removeInterruptCB(IOPI::IInterruptCB*) override { return true; }
  } refusing;
  ASSERT_TRUE(IOPI::getIOPointMGR()->unregisterIOPoint("diPowerDownDetection"));
  IOPI::getIOPointMGR()->registerIOPoint("diPowerDownDetection", &refusing);
  startObserver();
  EXPECT_EQ(initPhase.fatal.load(), 1);
  onManager([this] { manager->doPrepareTerminate(token(endPhase)); });
  onManager([this] { manager->doTerminate(); });
}

// ---- the script command ----

class PowerDownCommand : public PowerDownObserver {
 protected:
  // A power-down command of the priority, with a nested check of the upper
  // thread sensor that succeeds at once (or fails after 50 ms).
  PDOI::CCmdPDOPowerDown& command(std::uint32_t priority, bool withCommands, bool succeeding = true) {
    auto* made = new PDOI::CCmdPDOPowerDown();
    made->Priority = priority;
    if (withCommands) {
      auto* check = new UTOI::CCmdUTOCheckSensorValueChanged();
      check->TimeoutMs = 50;
      check->UTOSensorValueSet = !succeeding;
      made->Commands = check;
    }
    return keep(made);
  }
  void SetUp() override {
    PowerDownObserver::SetUp();
    UTOI::detail::resetLastValue();
    startObserver();
  }
};

TEST_F(PowerDownCommand, ItWaitsRegisteredUnderItsPriorityAndEndsWithItsCommandsAfterThePowerDown) {
  PDOI::CCmdPDOPowerDown& cmd = command(7, true);
  registerCallback(callback("lower", 3));
  start(cmd);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdRunning);
  EXPECT_EQ(priorities(), (std::vector<std::string>{"3", "7"}));
  EXPECT_EQ(cmd.getThread(), sessionThread());
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdRunning);
  change(1);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdSucceeded);
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"lower 3 observer"}));
  // Its session's thread had its priority raised.
  EXPECT_EQ(sessionThread()->getPriority(), 7);
  // It has left the list: a second power-down does not run it again.
  EXPECT_EQ(priorities(), (std::vector<std::string>{"3"}));
}

TEST_F(PowerDownCommand, ItFailsWhenItsCommandsFail) {
  PDOI::CCmdPDOPowerDown& cmd = command(2, true, false);
  start(cmd);
  change(1);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdRunning);
  oxf::VirtualClock::advance(50);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdFailed);
}

TEST_F(PowerDownCommand, WithoutCommandsItSucceedsAtThePowerDown) {
  PDOI::CCmdPDOPowerDown& cmd = command(1, false);
  start(cmd);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdRunning);
  change(0);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdSucceeded);
}

TEST_F(PowerDownCommand, AnAbortedCommandLeavesTheListAndIsNotCalled) {
  PDOI::CCmdPDOPowerDown& cmd = command(1, true);
  start(cmd);
  abortOnSession(cmd);
  EXPECT_TRUE(priorities().empty());
  change(1);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdRunning);
}

TEST_F(PowerDownCommand, ACommandThatGoesWithThePowerDownQueuedIsNotCalled) {
  auto* cmd = new PDOI::CCmdPDOPowerDown();
  sessionRunner().run([&] {
    cmd->prepare(&session());
    cmd->initialize();
    cmd->execute(&recorder());
  });
  ASSERT_EQ(priorities(), (std::vector<std::string>{"1"}));
  // The power-down is queued, then the command ends and goes, as an
  // executer's would: it must not be called.
  sessionRunner().run([&] {
    input.callback->onInterrupt();
    cmd->abort();
    delete cmd;
  });
  EXPECT_TRUE(priorities().empty());
  EXPECT_EQ(watchDog.powerDowns, 1);
}

TEST_F(PowerDownCommand, WithoutAnObserverItOnlyWaits) {
  SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::clear(manager.get());
  PDOI::CCmdPDOPowerDown& cmd = command(1, false);
  start(cmd);
  change(1);
  EXPECT_EQ(recorder().last(), vyxtest::eCmdRunning);
  SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::keep(manager.get(), "test");
}

}  // namespace
}  // namespace power_down_observer_test
