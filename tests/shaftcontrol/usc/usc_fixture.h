// Test support for the upper shaft control: a control thread ("SWC") on
// which the control is made, a tester thread that plays the foot control,
// the main drive, condition checking and the parameter owners, and one log of
// everything the control sends, in the order it sent it; all on virtual time.
//
// Log lines: "MSS <State>", "move <window or -> <SoftStop> <Direction>
// <Rotations> <Speed>", "inhibit <Set>", "check <set>", "assert <set>",
// "ignore <set>", "led <LEDID> <Activate>", "usc <Started> <SoftStop>",
// "change <id> <value>", "item <number> <FulFilled> <NeedsUserConfirmation>",
// "sew <Command>".
//
// The stitch regulator is a double that notes its commands and answers only
// when a test says so. Condition checking is a double: it answers every
// check (and every check and assert) at once with the result set for the
// name (passed unless the test says otherwise), or not at all while the name
// is held.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "regulator/asli/asl_sew_msgs.h"
#include "sensors/mssi/mss_msgs.h"
#include "shaftcontrol/usc/upper_shaft_control.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usc/usc_trace.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "scripts/script_fixture.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "support/zip_archive.h"
#include "system/sym/manager_slot.h"

namespace usctest {

using oxf::VirtualClock;
using Lines = std::vector<std::string>;

// The lamp patterns as the log shows them.
inline const Lines kInhibitLeds{"led 3 1", "led 4 0", "led 5 0"};
inline const Lines kReadyLeds{"led 3 0", "led 5 0", "led 4 1"};
inline const Lines kRunningLeds{"led 3 0", "led 4 0", "led 5 0"};
inline const Lines kLed5{"led 3 0", "led 4 0", "led 5 1"};

// The parts one after the other.
inline Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The action scripts' archive "startupscripts.zip" in a data root of its
// own: a control made after `write` loads the members written.
class CActionScripts {
 public:
  void write(const std::vector<vyxtest::CZipMember>& members) {
    root_.write("startupscripts.zip", vyxtest::makeZip(members));
  }
  // A script that waits 100 ms and succeeds, and one that fails at once.
  static std::string waiting() { return vyxtest::script({vyxtest::wait("100")}); }
  static std::string failing() { return vyxtest::script({{"CCmdFail", ""}}); }

 private:
  vyxtest::CDataRoot root_;
  PLA::CZIPFileHandler zip_;
};

using CStore = vyxtest::CStoreByClassName;

// What the control sends, and the doubles of its partners.
class CPartners final : public MSSI::CMsgMSSResult::CMsgMSSResultReceiver,
                        public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                        public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
                        public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
                        public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver,
                        public CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetReceiver,
                        public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver,
                        public USCI::CMsgUSCState::CMsgUSCStateReceiver,
                        public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
                        public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                        public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender,
                        public MSSI::CMsgMSSSet::CMsgMSSSetSender,
                        public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionSender,
                        public UMSI::CMsgUMSResult::CMsgUMSResultSender,
                        public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                        public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
                        public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender,
                        public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender,
                        public ASLI::CMsgASLSew::CMsgASLSewReceiver,
                        public ASLI::CMsgASLSewResult::CMsgASLSewResultSender {
 public:
  CPartners() {
    setParamFilter(39, true);
    setParamFilter(260, true);
  }

  using CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver::onMessage;
  using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::onMessage;

  void onCMsgMSSResult(MSSI::CMsgMSSResult& m) override {
    lastResultId = m.getId();
    log.add("MSS " + std::to_string(m.getState()));
  }
  void onCMsgUMSMoveToWindow(UMSI::CMsgUMSMoveToWindow& m) override {
    lastMoveId = static_cast<std::int32_t>(m.getSequenceNumber());
    log.add("move " + (m.getWindowName().empty() ? std::string("-") : m.getWindowName()) + " " +
            std::to_string(m.isSoftStop()) + " " + std::to_string(m.getDirection()) + " " +
            std::to_string(m.getRotations()) + " " + std::to_string(m.getSpeed()));
  }
  // The stitch regulator's double notes each sewing command.
  void onCMsgASLSew(ASLI::CMsgASLSew& m) override {
    lastSewId = static_cast<std::int32_t>(m.getSequenceNumber());
    log.add("sew " + std::to_string(m.getCommand()));
  }
  void onCMsgUMSDisableStart(UMSI::CMsgUMSDisableStart& m) override {
    log.add("inhibit " + std::to_string(m.isSet()));
  }
  void onCMsgCCVCheckConditionSet(CCVI::CMsgCCVCheckConditionSet& m) override {
    log.add("check " + m.getConditionName());
    answer(m.getConditionName());
  }
  void onCMsgCCVCheckAndAssertConditionSet(CCVI::CMsgCCVCheckAndAssertConditionSet& m) override {
    log.add("assert " + m.getConditionName());
    answer(m.getConditionName());
  }
  void onCMsgCCVIgnoreConditionSet(CCVI::CMsgCCVIgnoreConditionSet& m) override {
    log.add("ignore " + m.getConditionName());
  }
  void onCMsgKICActivateLED(KICI::CMsgKICActivateLED& m) override {
    log.add("led " + std::to_string(m.getLEDID()) + " " + std::to_string(m.getActivate()));
  }
  void onCMsgUSCState(USCI::CMsgUSCState& m) override {
    log.add("usc " + std::to_string(m.isStarted()) + " " + std::to_string(m.isSoftStop()));
  }
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& m) override {
    log.add("item " + std::to_string(m.getConditionItem()) + " " + std::to_string(m.FulFilled) + " " +
            std::to_string(m.NeedsUserConfirmation));
  }
  void onMessage(PARI::CMsgPARChangeParameter& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    log.add("change " + std::to_string(p->getId()) + " " +
            std::to_string(p->getValue(PARI::TEMP, true)->getLong()));
  }

  void answer(const std::string& name) {
    if (held.count(name) != 0) return;
    const auto found = results.find(name);
    (void)CMsgCCVConditionSetResultSender::send(name, found == results.end() || found->second);
  }
  void publish(std::int32_t id, PARI::CVariant* value) {
    (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
  }

  vyxtest::CStringLog log;
  // Condition sets that fail, and those that get no answer.
  std::map<std::string, bool> results;
  std::set<std::string> held;
  std::int32_t lastMoveId = 0;
  std::int32_t lastSewId = 0;
  // The Id of the last answer to the foot control.
  std::int32_t lastResultId = -1;
};

// The values the control's partners delivered last, forgotten.
inline void resetLastValues() {
  PARI::detail::forgetLastParameterValues();
  MSSI::detail::resetLastRequest();
  UMSI::detail::forgetStartDisables();
  USCI::detail::resetLastState();
}
// What a test of the control sets up beside its threads, and takes down
// once the control is gone: no last values, messages delivered, the store
// as persistence manager.
inline void beginControlTest(CStore& store) {
  resetLastValues();
  MSGI::startMessageDelivery();
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
}
inline void endControlTest(CStore& store) {
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
  resetLastValues();
}

// The partners' side of a test of the control: the doubles on the tester
// thread and what a test has them send.
class CPartnerSide {
 public:
  // Makes the doubles on the tester thread; `endPartners` deletes them there.
  void startPartners(vyxtest::CRunner& tester) {
    tester_ = &tester;
    tester_->run([this] { partners_ = std::make_unique<CPartners>(); });
  }
  void endPartners() {
    tester_->run([this] { partners_.reset(); });
  }
  void onTester(std::function<void()> job) { tester_->run(std::move(job)); }

  // The foot control's request.
  // Answers the request's sequence number.
  std::uint32_t mss(std::int32_t state, std::uint32_t value = 0) {
    std::uint32_t sent = 0;
    onTester([&] { sent = partners_->CMsgMSSSetSender::send(state, value); });
    return sent;
  }
  // The drive's answer to the last move (or to the move of the id).
  void drive(std::int32_t state, std::int32_t reason = 0, std::int32_t id = -1) {
    onTester([&] {
      (void)partners_->CMsgUMSResultSender::send(id < 0 ? partners_->lastMoveId : id, state, 0, reason);
    });
  }
  void condition(const std::string& name, bool ok) {
    onTester([&] { (void)partners_->CMsgCCVConditionSetResultSender::send(name, ok); });
  }
  void publish(std::int32_t id, std::int32_t value) {
    onTester([&] { partners_->publish(id, new PARI::CVariant(value)); });
  }
  void publishBool(std::int32_t id, bool value) {
    onTester([&] { partners_->publish(id, new PARI::CVariant(value)); });
  }
  // The regulator's answer to the last sewing command (or to the one of the
  // id).
  void sewResult(std::int32_t result = 1, std::int32_t id = -1) {
    onTester([&] {
      (void)partners_->CMsgASLSewResultSender::send(result, id < 0 ? partners_->lastSewId : id);
    });
  }
  // Another party holds (or releases) the start inhibit.
  void inhibit(bool set) {
    onTester([&] { (void)partners_->CMsgUMSDisableStartSender::send(set); });
  }
  // The system's mode changes to the sub mode (0: none).
  void subMode(std::int32_t mode) {
    onTester([&] { (void)partners_->CMsgMACSystemModeChangedSender::send(0, mode); });
  }
  void window(bool inWindow) {
    onTester([&] { (void)partners_->CMsgUMSPositionWindowReachedSender::send(kKickbackWindowName, inWindow, 1, 0); });
  }
  // The two limits that let the shaft start.
  void publishLimits(std::int32_t sewLimit = 1000, std::int32_t vyxLimit = 1300) {
    publish(307, sewLimit);
    publish(49, vyxLimit);
  }
  Lines log() { return partners_->log.take(); }
  Lines log(const std::string& prefix) {
    Lines out;
    for (const std::string& line : partners_->log.take()) {
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
  }
  CPartners& partners() { return *partners_; }
  oxf::OMThread* testerThread() { return tester_->getReactiveThread(); }

  static inline const std::string kKickbackWindowName = "USC_Kickback";

 private:
  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CPartners> partners_;
};

class UpperShaftControlRuntime : public vyxtest::ChannelRuntime, public CPartnerSide {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    CCVI::detail::forgetItemStates();
    beginControlTest(store);
    control_ = &thread("SWC", 12);
    startPartners(thread("TESTER", 14));
  }
  void TearDown() override {
    control_->run([this] {
      (void)manager.releaseControl(control_->getReactiveThread());
      USC::detail::releaseParameterSet();
    });
    endPartners();
    VirtualClock::drain();
    USC::getTraceSource().resetLevel();
    endControlTest(store);
    ChannelRuntime::TearDown();
  }

  // Makes the control of the type (the sewing control by default) on the
  // control thread; the log starts empty unless `keepLog`.
  USCI::IUpperShaftControl* create(std::int32_t type = 0, bool keepLog = false) {
    USCI::IUpperShaftControl* made = nullptr;
    control_->run([&] { made = manager.createControl(type, control_->getReactiveThread()); });
    if (!keepLog) (void)log();
    return made;
  }
  USC::CUpperShaftControl& control() {
    auto* made = dynamic_cast<USC::CUpperShaftControl*>(manager.getControl(control_->getReactiveThread()));
    EXPECT_NE(made, nullptr);
    return *made;
  }
  // Runs on the control's thread.
  void onControl(std::function<void()> job) { control_->run(std::move(job)); }
  oxf::OMThread* controlThread() { return control_->getReactiveThread(); }

  CStore store;
  USC::CUpperShaftControlMGR manager;
  vyxtest::CLineCapture lines;

 private:
  vyxtest::CRunner* control_ = nullptr;
};

}  // namespace usctest
