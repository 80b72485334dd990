// Test support of the regulator's main statechart: the statechart and its
// run-mode tracker on virtual time against a foot double on the point
// "uartKlv", a drive double, a fresh data root for firmware files, and a
// machine double that writes down what the regulator says (sewing answers,
// the range, parameter 248, mode requests, message boxes) and answers as the
// case says.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activity_fixture.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "regulator/asl/asl.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/download.h"
#include "regulator/asl/mode.h"
#include "regulator/asl/update_table.h"
#include "sewing_fixture.h"
#include "support/data_root.h"
#include "support/msg_bus_runtime.h"
#include "ui/framework/uici/msg_uic_message_box.h"

namespace vyxtest::asl {

// The rest of the machine as the regulator meets it.
class CMachineDouble final : public ASLI::CMsgASLSewResult::CMsgASLSewResultReceiver,
                             public ASLI::CMsgASLRange::CMsgASLRangeReceiver,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                             public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver,
                             public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
                             public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
                                 CMsgMACUnlockAndChangeToPreviousSystemModeReceiver,
                             public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                             public ASLI::CMsgASLSew::CMsgASLSewSender,
                             public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
                             public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender,
                             public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender {
 public:
  // The filter lets through only the parameter that tells whether the foot is installed, so its
  // handler can write the fixed text 248.
  CMachineDouble() { setParamFilter(PARI::KLV_PRESSER_FOOT_INSTALLED, true); }

  void onCMsgASLSewResult(ASLI::CMsgASLSewResult& m) override {
    // An answer carries the number of the request it belongs to. Comparing it with the last
    // request sent exposes a late answer to an earlier one.
    seen.add("result " + std::to_string(m.getResult()) + (m.getId() == lastSew ? " of the request" : " of another"));
  }
  void onMessage(ASLI::CMsgASLRange& m) override {
    char text[64];
    // The %g format keeps the resolution short, so a range is logged as "range 1000 4000 0.03"
    // without trailing zeros.
    std::snprintf(text, sizeof text, "range %u %u %g", m.StitchLengthMin, m.StitchLengthMax,
                  static_cast<double>(m.StitchLengthResolution));
    seen.add(text);
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::CVariant* v = m.getParameter()->getValue(PARI::TEMP, true);
    // A missing value is logged as false, the same as a value that is false.
    seen.add(std::string("248 ") + (v != nullptr && v->getBool() ? "true" : "false"));
  }
  void onCMsgMACLockSystemMode(MACI::CMsgMACLockSystemMode& m) override {
    seen.add(m.getLock() ? "lock" : "unlock");
  }
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& m) override {
    seen.add("change " + std::to_string(m.getRunMode()) + " " + std::to_string(m.getSubMode()));
  }
  void onCMsgMACUnlockAndChangeToPreviousSystemMode(MACI::CMsgMACUnlockAndChangeToPreviousSystemMode&) override {
    seen.add("unlock to previous");
  }
  void onCMsgUICMessageBoxShow(UICI::CMsgUICMessageBoxShow& m) override {
    // The sequence number of the latest box is kept because the answer sent later has to name the
    // box it is for.
    lastBox = static_cast<std::int32_t>(m.getSequenceNumber());
    seen.add("box " + std::to_string(m.BoxType) + " " + m.Text);
  }

  // The number that send returns is kept for matching the result. Until the first request it is
  // -1.
  void sew(std::int32_t command) { lastSew = static_cast<std::int32_t>(CMsgASLSewSender::send(command)); }

  vyxtest::CStringLog seen;
  std::int32_t lastSew = -1;
  std::int32_t lastBox = -1;
};

// Three threads take part: ASL runs the statechart and the mode tracker, MACHINE the machine
// double and DRIVE the drive double. The helpers below send each job to the thread that owns the
// object concerned.
class MainStatechart : public vyxtest::asl::KlvLink {
 public:
  void SetUp() override {
    KlvLink::SetUp();
    root_ = std::make_unique<CDataRoot>();
    // The activation is kept by the class and not by an instance, so it is cleared here to make
    // each case independent of those that ran before it.
    ASL::CASL::resetUartActivation();
    // The bus runs before the doubles are created, and TearDown stops it only after they are gone.
    bus_.start();
    machineThread_ = &thread("MACHINE", 12);
    machine_ = makeOn<CMachineDouble>(*machineThread_);
    driveThread_ = &thread("DRIVE", 14);
    drive_ = makeOn<vyxtest::asl::CDriveDouble>(*driveThread_);
    // The flag is looked at for every request, so a case can silence the foot in the middle of an
    // exchange. An empty text means that no answer comes.
    uart.respondWith([this](const std::string& request) { return silent ? std::string() : foot.respond(request); });
    onAsl([this] {
      // The tracker is created before the statechart, which gets a plain pointer to it. TearDown
      // therefore releases the statechart first.
      mode = std::make_unique<ASL::CMode>(aslThread());
      asl = std::make_unique<ASL::CASL>(mode.get(), aslThread());
      // The configuration is read and its relations are resolved before anything starts. A failed
      // assertion leaves only this lambda, and then neither start call is made.
      ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, vyxtest::asl::factoryConfigurationText(),
                                    asl->getConfigurations()),
                SERI::eStateOk);
      ASSERT_TRUE(asl->resolveRelations());
      mode->start(phase.token());
      asl->start(phase.token());
    });
  }
  void TearDown() override {
    onAsl([this] {
      asl.reset();
      mode.reset();
    });
    driveThread_->run([this] { drive_.reset(); });
    machineThread_->run([this] { machine_.reset(); });
    bus_.stop();
    root_.reset();
    KlvLink::TearDown();
  }

  using KlvLink::onAsl;
  using KlvLink::phase;
  void calibrate() {
    onAsl([this] { asl->calibrate(phase.token()); });
    // Calibrating talks to the foot over several exchanges, so 3000 ms of virtual time pass before
    // the case looks at the outcome.
    oxf::VirtualClock::advance(3000);
  }
  std::string state() {
    std::string name;
    onAsl([&] { name = asl->getInnermostStateName(); });
    return name;
  }
  Texts seen() {
    // Messages still on their way are delivered first, then the log is emptied. Each check thus
    // compares everything since the previous one, and an unexpected message makes it fail.
    oxf::VirtualClock::drain();
    return machine_->seen.take();
  }
  void sew(std::int32_t command) {
    machineThread_->run([this, command] { machine_->sew(command); });
    // Only pending events are handled here. A case that waits for a time-out or an answer of the
    // foot has to advance the clock itself.
    oxf::VirtualClock::drain();
  }
  // With thatBox false the answer carries a number 1000 above the latest box, which lets a case
  // check what an answer to a different box does.
  void answerBox(std::int32_t result, bool thatBox = true) {
    machineThread_->run([this, result, thatBox] {
      (void)machine_->sendMsgUICMessageBoxResult(thatBox ? machine_->lastBox : machine_->lastBox + 1000, result);
    });
    oxf::VirtualClock::advance(3000);
  }
  void systemModeChanged(std::int32_t runMode, std::int32_t subMode, std::uint32_t thenMs = 5000) {
    // The double inherits several senders that each have a send, so the call has to name the base
    // class it means.
    machineThread_->run([=, this] { (void)machine_->CMsgMACSystemModeChangedSender::send(runMode, subMode); });
    oxf::VirtualClock::advance(thenMs);
  }
  // An event handed to the statechart as its own callbacks post it; handled
  // before this returns.
  void post(oxf::OMEvent* event) {
    // The event is posted through the base class OMReactive, named explicitly, and the drain then
    // lets the statechart handle it.
    onAsl([this, event] { (void)asl->oxf::OMReactive::send(event); });
    oxf::VirtualClock::drain();
  }
  // The foot answers nothing from now on (the line stays open).
  void hush() { silent = true; }
  CDataRoot& root() { return *root_; }
  void modeNotSet() {
    machineThread_->run([this] { (void)machine_->CMsgMACRequestedSystemModeNotSetSender::send(2, 104); });
    oxf::VirtualClock::advance(1000);
  }
  // A newer application in the update table: the foot needs an update.
  void needUpdate() {
    // This only adds an entry to the table and starts nothing; the statechart acts on it when it
    // next compares the foot's versions with the table.
    onAsl([this] {
      auto* entry = new ASL::CKlvVersionElement();
      entry->KLVApplicationrevision = "01.07";
      entry->KLVBootloaderrevision = "01.00";
      entry->KLVHardwarerevision = "02.00";
      asl->getDownload().getUpdateTable().Versions.push_back(entry);
    });
  }
  // A found foot, working, seen as the machine sees it.
  void detect() {
    calibrate();
    // A failed assertion leaves this helper but not the case that called it. On success the log
    // has been emptied by seen(), so the case starts with nothing recorded.
    ASSERT_EQ(state(), "CASL_applicationIsStarted_idle");
    ASSERT_EQ(seen(), (Texts{"248 true", "range 1000 4000 0.03"}));
  }

  vyxtest::asl::CFootDouble foot;
 public:
  bool silent = false;

 public:
  // Declared in this order, the statechart is destroyed before the tracker it points to, even
  // without the explicit release in TearDown.
  std::unique_ptr<ASL::CMode> mode;
  std::unique_ptr<ASL::CASL> asl;

 private:
  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRunner* machineThread_ = nullptr;
  vyxtest::CRunner* driveThread_ = nullptr;
  std::unique_ptr<CMachineDouble> machine_;
  std::unique_ptr<vyxtest::asl::CDriveDouble> drive_;
  std::unique_ptr<CDataRoot> root_;
};


}  // namespace vyxtest::asl
