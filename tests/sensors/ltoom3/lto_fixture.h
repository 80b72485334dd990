// Test support for the lower thread observer and its thread-break
// detection, on virtual time: the bobbin's two inputs ("diLtoAbCounter"
// with a range the test sets, "diLtoAbSignal"), a working thread of its own, a
// main drive double that reports the window "LTO_ObservingTrigger" and its
// state, a tester thread that plays the axes, the hoop, the regulator and
// the parameter owners and notes the published signals, and an exception
// manager that notes the exceptions it is given.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "axes/ffyi/ffy_messages.h"
#include "axes/nbci/nbc_messages.h"
#include "axes/npxi/npx_messages.h"
#include "core/msgi/channel_fixture.h"
#include "core/msgi/last_message.h"
#include "embroidery/ebyi/eby_messages.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/window_manager.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "regulator/asli/asl_messages.h"
#include "sensors/ltoom3/lower_thread_observer.h"
#include "sensors/ltoom3/ltoom3_trace.h"
#include "sensors/ltoom3/thread_break_detection.h"
#include "support/exm_mgr_double.h"
#include "support/phase_recorder.h"
#include "support/string_log.h"
#include "system/sym/manager_slot.h"

namespace vyxtest {

// A digital input whose value and range the test sets while the LTO thread
// reads it; it counts how often it is taken into and out of service and
// refuses what the test says.
class CBobbinInput final : public IOPI::IDigitalInput {
 public:
  bool getValue(std::int32_t& v) override {
    if (refuseRead) return false;
    v = value.load();
    return true;
  }
  bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
  bool removeInterruptCB(IOPI::IInterruptCB*) override { return true; }
  std::int32_t getRangeMax() override { return rangeMax; }
  std::int32_t getRangeMin() override { return 0; }
  bool initialize() override { return !refuseInitialize; }
  bool activate() override {
    ++activations;
    return !refuseActivate;
  }
  bool deactivate() override {
    ++deactivations;
    return true;
  }

  std::atomic<std::int32_t> value{0};
  std::int32_t rangeMax = 255;
  std::atomic<int> activations{0};
  std::atomic<int> deactivations{0};
  bool refuseRead = false;
  bool refuseInitialize = false;
  bool refuseActivate = false;
};

// A detector of the test: notes every call ("reset", "<inc> <dX> <dY>
// <0|1>") and answers the results it is given, false when none is left.
class CScriptedDetector final : public LTOOM3::IThreadBreakDetector {
 public:
  CScriptedDetector(CStringLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  void describe(SERI::ISerContext&) override {}
  void reset() override { log_.add(name_ + " reset"); }
  bool detect(std::int32_t increments, float deltaX, float deltaY, bool declutched) override {
    log_.add(name_ + " " + std::to_string(increments) + " " + format(deltaX) + " " + format(deltaY) + " " +
             (declutched ? "1" : "0"));
    if (results.empty()) return false;
    const bool result = results.front();
    results.erase(results.begin());
    return result;
  }
  static std::string format(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
  }
  std::vector<bool> results;

 private:
  CStringLog& log_;
  std::string name_;
};

// What the tester sends: the other subsystems' messages.
struct CObserverSenders {
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
  NBCI::CMsgNBCStateChanged::CMsgNBCStateChangedSender clutch;
  NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender needle;
  FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender feed;
  ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthSender regulator;
  EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender hoop;
};

// Notes the published values of the ids ("143 1"): by default the bobbin
// signals.
class CSignalLog final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  explicit CSignalLog(std::vector<std::int32_t> ids = {PARI::SRC_LOWER_THREAD_SIGNAL_A,
                                                       PARI::SRC_LOWER_THREAD_SIGNAL_B}) {
    for (const std::int32_t id : ids) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    log.add(std::to_string(p->getId()) + " " + (p->getValue(PARI::TEMP, true)->getBool() ? "1" : "0"));
  }
  CStringLog log;
};

class CDriveDouble final {
 public:
  UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
  UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender states;
};

class LtoRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<CLineCapture>();
    forgetKept();
    MSGI::startMessageDelivery();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint("diLtoAbCounter", &counter);
    IOPI::getIOPointMGR()->registerIOPoint("diLtoAbSignal", &signal);
    exm_ = std::make_unique<CExmMGRDouble>([this](EXMI::IException& e) {
      exceptions.add(std::to_string(e.getTypeId()) + " " + std::to_string(e.getSeverity()) + " " + e.getText());
    });
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(exm_.get(), "test");
    lto_ = &thread("LTOTEST", 15);
    tester_ = &thread("TESTER", 12);
    driveThread_ = &thread("UMS", 13);
    tester_->run([this] {
      senders_ = std::make_unique<CObserverSenders>();
      signals = std::make_unique<CSignalLog>();
    });
    drive_ = makeOn<CDriveDouble>(*driveThread_);
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    driveThread_->run([this] { drive_.reset(); });
    tester_->run([this] {
      senders_.reset();
      signals.reset();
    });
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(exm_.get());
    IOPI::deleteIOPointMGR();
    LTOOM3::getTraceSource().resetLevel();
    forgetKept();
    ChannelRuntime::TearDown();
    lines_.reset();
  }
  // Whether a captured line ends with the text.
  bool traced(const std::string& text) { return lines_->has(text); }

  static void forgetKept() {
    PARI::detail::forgetLastParameterValues();
    MSGI::TLastMessage<NBCI::CMsgNBCStateChanged>::forget();
    MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
    MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
    UMSI::CWindowManager::instance().forgetLastStates();
    LTOOM3::detail::forgetLastPositions();
  }

  CRunner& lto() { return *lto_; }
  oxf::OMThread* ltoThread() { return lto_->getReactiveThread(); }
  void onLto(std::function<void()> job) { lto_->run(std::move(job)); }
  void onTesterThread(std::function<void()> job) { tester_->run(std::move(job)); }
  void onTester(const std::function<void(CObserverSenders&)>& job) {
    tester_->run([&] { job(*senders_); });
  }

  // The shaft enters the window (forward unless told otherwise).
  void window(bool inWindow = true, std::int32_t direction = 1) { windowOf(windowName, inWindow, direction); }
  void windowOf(const std::string& name, bool inWindow, std::int32_t direction) {
    driveThread_->run([&] { drive_->windows.send(name, inWindow, direction, 1000); });
  }
  void driveState(std::int32_t state) {
    driveThread_->run([&] { drive_->states.send(state); });
  }
  void publishBool(std::int32_t id, bool value) {
    onTester([&](CObserverSenders& s) {
      (void)s.parameters.send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    });
  }
  void publishFloat(std::int32_t id, float value) {
    onTester([&](CObserverSenders& s) {
      (void)s.parameters.send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    });
  }
  // The needle axis's state at the position, 20 steps per mm around 0.
  void needleAt(std::int32_t steps) {
    onTester([&](CObserverSenders& s) { (void)s.needle.send(steps, -100, 100, -5.0F, 5.0F, 0, 0.0F); });
  }
  void feedState(std::optional<double> mm) {
    onTester([&](CObserverSenders& s) { (void)s.feed.send(std::nullopt, mm, -10, 10, -5.0F, 5.0F, 0, 0.0F); });
  }
  void stitchLength(std::uint32_t length) {
    onTester([&](CObserverSenders& s) { (void)s.regulator.send(length); });
  }
  void hoop(std::int32_t moving, std::int32_t x, std::int32_t y) {
    onTester([&](CObserverSenders& s) { (void)s.hoop.send(1, moving, x, y, true, true); });
  }
  void clutched(bool clutched) {
    onTester([&](CObserverSenders& s) { (void)s.clutch.send(clutched); });
  }

  using CPhase = CPhaseRecorder;
  static SYMI::TConfirmationTokenPtr token(CPhase& phase) { return phase.token(); }

  // The window of `window`.
  std::string windowName = "LTO_ObservingTrigger";
  CBobbinInput counter;
  CBobbinInput signal;
  CStringLog exceptions;
  std::unique_ptr<CSignalLog> signals;

 private:
  CRunner* lto_ = nullptr;
  CRunner* tester_ = nullptr;
  CRunner* driveThread_ = nullptr;
  std::unique_ptr<CObserverSenders> senders_;
  std::unique_ptr<CDriveDouble> drive_;
  std::unique_ptr<CExmMGRDouble> exm_;
  std::unique_ptr<CLineCapture> lines_;
};

}  // namespace vyxtest
