// Test support for the mode controller: the controller on a machine thread
// of its own, a system manager double that records the mode requests and
// answers them (at once or when told), a main-drive double that answers
// each delivered start inhibit with a chosen State, and a listener of the
// mode answers. The drive double and the listener share one thread, so
// their lines keep the order in which the controller sent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "scripts/script_fixture.h"
#include "machine/mac/mac_trace.h"
#include "machine/mac/mode_controller.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "system/symi/run_modes.h"

namespace mactest {

using Lines = std::vector<std::string>;

// The system manager as the controller sees it. A request is noted as
// "change <mode>"; answered, the controller's callback hears that the mode
// is set.
class CSystemManagerDouble final : public MAC::ISystemManagerAccess {
 public:
  explicit CSystemManagerDouble(vyxtest::CStringLog& log) : log_(log) {}
  void registerModeMaster(SYMI::IChangeRunModeCB* callback) override {
    master = callback;
    log_.add("master");
  }
  void receiveEvChangeRunMode(std::int32_t runMode, std::int32_t subMode,
                              SYMI::IChangeRunModeCB* callback) override {
    log_.add("change " + SYMI::getRunModeName(runMode, subMode));
    pendingRunMode_ = runMode;
    pendingSubMode_ = subMode;
    pending_ = callback;
    if (answerAtOnce) answer();
  }
  void terminate() override { log_.add("terminate"); }

  // Every manager has entered the pending mode.
  void answer() {
    if (pending_ == nullptr) return;
    SYMI::IChangeRunModeCB* callback = std::exchange(pending_, nullptr);
    callback->onRunModeSet(static_cast<SYMI::ERunModes>(pendingRunMode_), pendingSubMode_);
  }

  bool answerAtOnce = true;
  SYMI::IChangeRunModeCB* master = nullptr;

 private:
  vyxtest::CStringLog& log_;
  SYMI::IChangeRunModeCB* pending_ = nullptr;
  std::int32_t pendingRunMode_ = 0;
  std::int32_t pendingSubMode_ = 0;
};

// The mode master's callback as the machine controller's: the system
// manager's "set" goes to the controller.
class CControllerCB final : public SYMI::IChangeRunModeCB {
 public:
  explicit CControllerCB(MAC::CModeController& controller) : controller_(controller) {}
  void onChangeRunModeBusy() override { ADD_FAILURE() << "a second request while one was under way"; }
  void onReadyForRunMode() override {}
  void onRunModeSet(SYMI::ERunModes, SYMI::ESYMISubModes) override { controller_.onSystemManagerDone(); }

 private:
  MAC::CModeController& controller_;
};

// Answers each delivered inhibit (Set true) with `state`, unless `silent`;
// notes "disable true" / "disable false". A move request is noted as
// "move WINDOW DIRECTION ROTATIONS SPEED" and answered at once: at rest
// (State 0, the motor standing from then on) when `stops`, else not reached
// (State -1, the motor running on); not answered at all unless
// `answersMoves`. A drive `silentAfterMove` answers no inhibit from its
// first move on.
class CDriveDouble final : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
                           public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender,
                           public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                           public UMSI::CMsgUMSResult::CMsgUMSResultSender {
 public:
  explicit CDriveDouble(vyxtest::CStringLog& log) : log_(log) {}
  void onCMsgUMSDisableStart(UMSI::CMsgUMSDisableStart& message) override {
    log_.add(message.isSet() ? "disable true" : "disable false");
    if (message.isSet() && !silent) {
      (void)CMsgUMSDisableStartResultSender::send(state, static_cast<std::int32_t>(message.getSequenceNumber()));
    }
  }
  void onCMsgUMSMoveToWindow(UMSI::CMsgUMSMoveToWindow& message) override {
    log_.add("move " + message.getWindowName() + " " + std::to_string(message.getDirection()) + " " +
             std::to_string(message.getRotations()) + " " + std::to_string(message.getSpeed()));
    if (silentAfterMove) silent = true;
    if (!answersMoves) return;
    const auto id = static_cast<std::int32_t>(message.getSequenceNumber());
    (void)CMsgUMSResultSender::send(id, 1, 0, 0);
    if (stops) state = 0;
    (void)CMsgUMSResultSender::send(id, stops ? 0 : -1, 0, 0);
  }
  std::int32_t state = 0;
  bool silent = false;
  bool silentAfterMove = false;
  bool stops = true;
  bool answersMoves = true;

 private:
  vyxtest::CStringLog& log_;
};

// Notes "changed <mode>" and "notset <run>/<sub>".
class CAnswerListener final : public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                              public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver {
 public:
  explicit CAnswerListener(vyxtest::CStringLog& log) : log_(log) {}
  void onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& m) override {
    log_.add("changed " + SYMI::getRunModeName(m.getRunMode(), m.getSubMode()));
  }
  void onCMsgMACRequestedSystemModeNotSet(MACI::CMsgMACRequestedSystemModeNotSet& m) override {
    log_.add("notset " + std::to_string(m.getRunMode()) + "/" + std::to_string(m.getSubMode()));
  }

 private:
  vyxtest::CStringLog& log_;
};

// What a test asks of the machine, as the other parts of the system ask it.
class CRequester final : public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
                         public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender,
                         public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender,
                         public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
                             CMsgMACUnlockAndChangeToPreviousSystemModeSender,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
                         public MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeSender,
                         public MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender {};

// The answers of a phase, "done@<ms>" or "fatal@<ms>" (any thread).
class CPhaseAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { log.add("done@" + std::to_string(oxf::VirtualClock::nowMs() - since)); }
  void confirmFatalError() override { log.add("fatal@" + std::to_string(oxf::VirtualClock::nowMs() - since)); }
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(this)); }
  std::uint64_t since = 0;
  vyxtest::CStringLog log;
};

// On the script runtime, so that the commands' tests drive the same
// controller from scripts.
class ModeControllerRuntime : public vyxtest::ScriptRuns {
 protected:
  void SetUp() override {
    ScriptRuns::SetUp();
    MACI::detail::resetLastSystemMode();
    UMSI::detail::forgetStartDisables();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    MAC::traceSource().setLevel(TCSI::eTraceInfo);
    mac_ = &thread("MAC", 25);
    tester_ = &thread("TESTER", 15);
    tester_->run([this] {
      drive_ = std::make_unique<CDriveDouble>(log);
      listener_ = std::make_unique<CAnswerListener>(log);
      requester_ = std::make_unique<CRequester>();
    });
    makeController();
  }
  // A new controller in a process as at start: no mode published, no
  // inhibit held, no parameter value, the doubles as made.
  void restart() {
    mac_->run([this] {
      controller_.reset();
      callback_.reset();
    });
    MACI::detail::resetLastSystemMode();
    UMSI::detail::forgetStartDisables();
    PARI::detail::forgetLastParameterValues();
    drive_->state = 0;
    drive_->silent = false;
    drive_->silentAfterMove = false;
    drive_->stops = true;
    drive_->answersMoves = true;
    (void)log.take();
    lines_->clear();
    makeController();
  }
  void makeController() {
    mac_->run([this] {
      auto access = std::make_unique<CSystemManagerDouble>(log);
      system_ = access.get();
      controller_ = std::make_unique<MAC::CModeController>(mac_->getReactiveThread(), std::move(access));
      callback_ = std::make_unique<CControllerCB>(*controller_);
      controller_->setChangeRunModeCB(callback_.get());
      controller_->initialize(SYMI::TConfirmationTokenPtr());
    });
  }
  void TearDown() override {
    mac_->run([this] {
      controller_.reset();
      callback_.reset();
    });
    tester_->run([this] {
      drive_.reset();
      listener_.reset();
      requester_.reset();
    });
    MAC::traceSource().resetLevel();
    MACI::detail::resetLastSystemMode();
    UMSI::detail::forgetStartDisables();
    PARI::detail::forgetLastParameterValues();
    ScriptRuns::TearDown();
  }

  // The first mode, entered as the start-up enters it; the log is then
  // cleared.
  void startIn(std::int32_t runMode, std::int32_t subMode = 0) {
    onMac([&] { controller_->enterInitialRunMode(runMode, subMode); });
    ASSERT_EQ(log.take(), (Lines{"master", "change " + SYMI::getRunModeName(runMode, subMode),
                                 "changed " + SYMI::getRunModeName(runMode, subMode)}));
    lines_->clear();
  }
  void onMac(std::function<void()> job) { mac_->run(std::move(job)); }
  void onTester(std::function<void()> job) { tester_->run(std::move(job)); }
  void request(std::int32_t runMode, std::int32_t subMode) {
    onTester([&] { (void)requester_->CMsgMACChangeSystemModeSender::send(runMode, subMode); });
  }
  void previous() {
    onTester([&] { (void)requester_->CMsgMACChangeToPreviousSystemModeSender::send(); });
  }
  void lock(bool on) {
    onTester([&] { (void)requester_->CMsgMACLockSystemModeSender::send(on); });
  }
  void publishKlvFoot(bool installed) {
    onTester([&] {
      (void)requester_->CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(
          new PARI::CParameter(PARI::KLV_PRESSER_FOOT_INSTALLED, new PARI::CVariant(installed))));
    });
  }
  MAC::CModePair current() {
    MAC::CModePair mode;
    onMac([&] { mode = controller_->getCurrentMode(); });
    return mode;
  }
  std::int32_t lockCount() {
    std::int32_t count = -1;
    onMac([&] { count = controller_->getLockCount(); });
    return count;
  }
  std::string state() {
    std::string name;
    onMac([&] { name = controller_->getActiveLeafName(); });
    return name;
  }
  // The lines noted so far in sorted order, for lines of several threads
  // whose order between the threads is not fixed.
  Lines takeSorted() {
    Lines taken = log.take();
    std::sort(taken.begin(), taken.end());
    return taken;
  }

  vyxtest::CStringLog log;
  vyxtest::CRunner* mac_ = nullptr;
  vyxtest::CRunner* tester_ = nullptr;
  CSystemManagerDouble* system_ = nullptr;
  std::unique_ptr<MAC::CModeController> controller_;
  std::unique_ptr<CControllerCB> callback_;
  std::unique_ptr<CDriveDouble> drive_;
  std::unique_ptr<CAnswerListener> listener_;
  std::unique_ptr<CRequester> requester_;
};

}  // namespace mactest
