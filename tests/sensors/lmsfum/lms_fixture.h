// Test support for the length measurement: its counter and outputs, a store
// that hands out its configuration and calibration set, the manager on an
// "LMS" thread taken through its phases, a double of the main drive (windows,
// drive state, the before-start vote) and a double of stitch execution's
// sensor callback that switches the measurement and takes its deltas, all
// on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "sensors/lmsfum/length_measurement_system.h"
#include "sensors/lmsfum/length_measurement_system_mgr.h"
#include "sensors/lmsfum/lms_fum_configuration.h"
#include "sensors/lmsfum/lmsfum_trace.h"
#include "sensors/lmsfum/sensitivity_adjust.h"
#include "sensors/lmsi/lms_msgs.h"
#include "storage/plai/storage_handler.h"
#include "sensors/phase_counter.h"
#include "support/persistence_double.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/test_io_points.h"
#include "system/sym/manager_slot.h"

namespace vyxtest {

// The fabric counter: a value and a range the test sets.
class CLmsCounter final : public TTestPoint<IOPI::IDigitalInput> {
 public:
  // Reading always succeeds; the tests vary the value and the range, not the result.
  bool getValue(std::int32_t& v) override {
    v = value.load();
    return true;
  }
  // Refuses the callback, so a counter change raises no interrupt and is seen only when somebody
  // reads the value.
  bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
  std::int32_t getRangeMax() override { return maximum.load(); }
  std::int32_t getRangeMin() override { return minimum.load(); }
  // Atomic because the test's thread sets these while the manager's thread reads them.
  std::atomic<std::int32_t> value{0};
  std::atomic<std::int32_t> minimum{0};
  std::atomic<std::int32_t> maximum{65535};
};

// An output that notes every value set ("<name> <value>") in a shared log.
template <class Kind>
class TLmsOutput final : public TTestPoint<Kind> {
 public:
  // The log is held by reference and shared by several outputs, so the order of settings across
  // outputs can be checked. It has to outlive the output.
  TLmsOutput(std::string name, CStringLog& log, std::int32_t maximum) : name_(std::move(name)), log_(log), maximum_(maximum) {}
  // Notes the value before answering, so a refused setting appears in the log as well.
  bool setValue(std::uint32_t v) override {
    value = v;
    // The cast shows a negative number passed through the unsigned parameter as such, for example
    // "A -20" instead of a value above four thousand million.
    log_.add(name_ + " " + std::to_string(static_cast<std::int32_t>(v)));
    return !refuse.load();
  }
  std::int32_t getRangeMax() override { return maximum_.load(); }
  std::int32_t getRangeMin() override { return 0; }
  std::atomic<std::uint32_t> value{0};
  std::atomic<bool> refuse{false};

 private:
  std::string name_;
  CStringLog& log_;
  std::atomic<std::int32_t> maximum_;
};

// The configuration and the calibration set from their stored texts; a
// class without a text does not load. Stores are noted and answered.
class CLmsStore final : public CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  // Looks the text up by the object's class name and parses it into the object. A missing text and
  // one that cannot be parsed both answer false. The lock is held while parsing, so the text
  // cannot be replaced meanwhile.
  bool loadObject(SERI::IComplexType& object) override {
    std::lock_guard lk(m_);
    const auto found = objects.find(object.getClassName());
    return found != objects.end() && readInForm(EStreamForm::eXmlenv, found->second, object) == SERI::eStateOk;
  }
  // Notes just the class name and leaves the texts alone, so a later load still gives what set()
  // put in. The callback is answered before this returns, on the caller's thread.
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override {
    stored.add(object->getClassName());
    if (callback != nullptr) callback->onRequestDone(storeFails.load() ? PLAI::eRequestFailed : PLAI::eRequestDone);
  }
  // Replaces a text already kept for the class; objects loaded earlier are not touched.
  void set(const std::string& className, std::string text) {
    std::lock_guard lk(m_);
    objects[className] = std::move(text);
  }
  // Makes later loads of the class fail, which stands for a missing object.
  void erase(const std::string& className) {
    std::lock_guard lk(m_);
    objects.erase(className);
  }

  CStringLog stored;
  std::atomic<bool> storeFails{false};

 private:
  // Guards the texts, which the test changes from its own thread while the manager loads on
  // another.
  std::mutex m_;
  std::map<std::string, std::string> objects;
};

// The configuration values a test may vary; lmsConfigurationText() fills in the others with fixed
// numbers.
struct SLmsConfigurationText {
  bool filter = false;
  std::int32_t correction = 0;
  std::int32_t offset = 0;
  std::int32_t stopDelayMs = 0;
};

// Builds the stored form by hand, with a blank before each closing tag. A stop delay of 200
// becomes "<StopDelayMs>200 </StopDelayMs>" and a line end.
inline std::string lmsConfigurationText(const SLmsConfigurationText& c) {
  const auto line = [](const char* key, std::int32_t v) {
    return std::string("<") + key + ">" + std::to_string(v) + " </" + key + ">\r\n";
  };
  return "<root>\r\n<LMSFum_CLMSFumConfiguration ID=\"1\">\r\n" + line("SignalAdjustDelay", 100) +
         line("FilterCircuitEnable", c.filter ? 1 : 0) + line("CalibrateStepperSinglePeriod", 1500000) +
         line("CalibrateStepperMoveRepeater", 8) + line("CalibratePreDetectMinCount", 1) +
         line("CalibrateFineDetectMinCount", 10) + line("CalibrationCorrection", c.correction) +
         line("Offset9mmCorrection", c.offset) + line("StopDelayMs", c.stopDelayMs) +
         "</LMSFum_CLMSFumConfiguration>\r\n</root>\r\n";
}

// The calibration set with both sensitivities and the done flag (a negative
// sensitivity leaves that parameter out).
inline std::string lmsCalibrationSetText(std::int32_t a, std::int32_t b) {
  std::string elements;
  const auto element = [&](std::int32_t id, std::int32_t def) {
    elements += "<Element v=\"Parameter\">\r\n<ID>" + std::to_string(id) + " </ID>\r\n<Def>" + std::to_string(def) +
                " </Def>\r\n</Element>\r\n";
  };
  // The done flag is written in every set, always as 0, so a set without sensitivities still has
  // one element.
  element(PARI::SRC_CALIBRATION_LMS_DONE, 0);
  // Zero is a valid sensitivity and is written; only negative numbers drop the element. With a =
  // 100 and b = -1 the set holds the flag and A.
  if (a >= 0) element(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, a);
  if (b >= 0) element(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, b);
  return "<root>\r\n<SRC_CALIBRATION_LMS ID=\"1\">\r\n<Content>\r\n" + elements +
         "</Content>\r\n</SRC_CALIBRATION_LMS>\r\n</root>\r\n";
}

// The main drive as the measurement sees it.
class CLmsDriveDouble final {
 public:
  // These senders are created, used and destroyed on the "UMS" thread, which is why the fixture
  // reaches them through its runner.
  UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
  UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender driveState;
  UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender beforeStart;
};

// Stitch execution's sensor callback: switches the measurement and notes
// each delta ("delta <n> @<ms>"); with it the votes' outcomes ("start ok",
// "start failed") and the published parameters asked for ("param <id>
// <value>").
class CLmsSensorCallbackDouble final : public LMSI::CMsgLMSActivate::CMsgLMSActivateSender,
                                       public LMSI::CMsgLMSValueChanged::CMsgLMSValueChangedReceiver,
                                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                       public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
                                       public UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver {
 public:
  // The virtual time goes into the text, so a test can check when a delta came as well as how
  // large it is.
  void onMessage(LMSI::CMsgLMSValueChanged& m) override {
    deltas.add("delta " + std::to_string(m.getDelta()) + " @" + std::to_string(oxf::VirtualClock::nowMs()));
  }
  // Turns the temporary value of the parameter into text. A parameter without a value, or with one
  // that is neither bool nor long, is noted as "-" and not dropped.
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
    std::string text = "-";
    if (v != nullptr && v->isBool()) text = v->getBool() ? "true" : "false";
    if (v != nullptr && v->isLong()) text = std::to_string(v->getLong());
    parameters.add("param " + std::to_string(p->getId()) + " " + text);
  }
  void onCMsgUMSImmediatelyBeforeStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { votes.add("start ok"); }
  void onCMsgUMSImmediatelyBeforeStartFailed(UMSI::CMsgUMSImmediatelyBeforeStartFailed&) override {
    votes.add("start failed");
  }
  // The class has two sender bases, so the call names the one it means; a plain send() would be
  // ambiguous.
  void activate(bool active) { (void)CMsgLMSActivateSender::send(active); }
  // Publishes `SEW_LENGTH_CONTROL_MODE` with the value, or without one.
  void publishLengthControlMode(const std::int32_t* value) {
    (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(new PARI::CParameter(
        PARI::SEW_LENGTH_CONTROL_MODE, value != nullptr ? new PARI::CVariant(*value) : nullptr)));
  }

  // Filled on the "SWC" thread and taken by the test on its own.
  CStringLog deltas;
  CStringLog parameters;
  CStringLog votes;
};

// Puts the manager between a double on the "UMS" thread and one on the "SWC" thread. The helpers
// below run each action on the thread it belongs to, so messages cross threads between the manager
// and its partners. SetUp() only prepares; a test has to call startManager() or the single phases
// itself.
class LmsRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<CLineCapture>();
    MSGI::startMessageDelivery();
    // Done before and after each test, so that a length control mode published by one test cannot
    // register the read window in the next.
    PARI::detail::forgetLastParameterValues();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    // Default texts, so that a test which calls the phases singly finds a complete configuration
    // too.
    store.set(LMSFum::CLMSFumConfiguration::kClassName, lmsConfigurationText(configuration));
    store.set(LMSFum::CLMSFumConfiguration::kCalibrationSet, lmsCalibrationSetText(100, 120));
    // A point manager left over from earlier is removed first; the new one is deleted in
    // TearDown().
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::IIOPointMGR& points = *IOPI::getIOPointMGR();
    // The points are members of the fixture. The manager looks them up in its later phases, so a
    // test can still unregister or replace one before starting.
    points.registerIOPoint("diLmsAbCounter", &counter);
    points.registerIOPoint("aoLmsChannelA", &channelA);
    points.registerIOPoint("aoLmsChannelB", &channelB);
    points.registerIOPoint("doLmsFilter", &filter);
    manager_ = std::make_unique<LMSFum::CLengthMeasurementSystemMGR>();
    // Registration comes before getThread(), whose thread the runner then uses for all the
    // manager's work.
    manager_->registerWithThreadManager();
    lms_ = std::make_unique<CRunner>(manager_->getThread());
    drive_ = &thread("UMS", 13);
    sewing_ = &thread("SWC", 11);
    // Each double is made on its own thread, and TearDown() destroys it there as well.
    drive_->run([this] { driveDouble_ = std::make_unique<CLmsDriveDouble>(); });
    sewing_->run([this] {
      callback = std::make_unique<CLmsSensorCallbackDouble>();
      // Of all parameters only this one is noted by default, which keeps the published length
      // control mode out of the log. watchParameter() adds others.
      callback->setParamFilter(PARI::VYX_LMS_REQUIRED, true);
    });
  }
  // Takes things down from the users to what they use: the manager terminates on its thread, the
  // doubles go on theirs, and what is still queued is drained. Then the runner goes before the
  // manager whose thread it drives, and the point manager and store follow once the manager is
  // gone.
  void TearDown() override {
    lms_->run([this] { manager_->doTerminate(); });
    sewing_->run([this] { callback.reset(); });
    drive_->run([this] { driveDouble_.reset(); });
    oxf::VirtualClock::drain();
    lms_.reset();
    manager_.reset();
    IOPI::deleteIOPointMGR();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    PARI::detail::forgetLastParameterValues();
    LMSFum::getTraceSource().resetLevel();
    ChannelRuntime::TearDown();
    lines_.reset();
  }

  // Every call makes a new token, but all report to the same counter, so repeated initialisations
  // add up in it.
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase)); }
  // Creation, configuration, relations, initialisation; answers whether the
  // two synchronous phases passed.
  bool startManager() {
    // Written again because a test changes the configuration after SetUp() has stored the
    // defaults.
    store.set(LMSFum::CLMSFumConfiguration::kClassName, lmsConfigurationText(configuration));
    bool passed = false;
    lms_->run([&] {
      manager_->doCreateSubSystem();
      const bool read = manager_->doReadConfiguration();
      // Relations are resolved even if the reading failed; only the initialisation depends on
      // both.
      const bool resolved = manager_->doResolveRelations();
      passed = read && resolved;
      // Its outcome is not part of the answer. Failures there are found in phase.fatal, successes
      // in phase.done.
      if (passed) manager_->doInitialize(token());
    });
    return passed;
  }
  void onLms(std::function<void()> job) { lms_->run(std::move(job)); }
  // Valid only after doCreateSubSystem(), and thus after startManager(), because the pointer is
  // not checked.
  LMSFum::CLengthMeasurementSystem& system() { return *manager_->getSystem(); }
  LMSFum::CLengthMeasurementSystemMGR& manager() { return *manager_; }
  std::string state() { return system().getActiveLeafName(); }

  // The main drive's part.
  void beforeStart() {
    // The vote's outcome is not returned here but arrives as a message at the callback double,
    // which notes it in its votes.
    drive_->run([this] { (void)driveDouble_->beforeStart.send(); });
  }
  // The tests send 0 for the stop that takes Measuring into the stop delay.
  void driveState(std::int32_t s) {
    drive_->run([&] { (void)driveDouble_->driveState.send(s); });
  }
  // True stands for entering the read window, false for leaving it. The name must be the one the
  // system registers under, so it is taken from the system's constant.
  void window(bool in) {
    static const std::string kWindow = LMSFum::CLengthMeasurementSystem::kWindowName;
    drive_->run([&] { (void)driveDouble_->windows.send(kWindow, in, 1, 1000); });
  }
  // The callback double notes the parameter's publications too.
  void watchParameter(std::int32_t id) {
    sewing_->run([&] { callback->setParamFilter(id, true); });
  }
  // Stitch execution's part.
  void activate(bool active) {
    sewing_->run([&] { callback->activate(active); });
  }
  // A null pointer publishes the parameter without a value, which makes the measurement leave its
  // read window.
  void lengthControlMode(const std::int32_t* value) {
    sewing_->run([&] { callback->publishLengthControlMode(value); });
  }
  bool traced(const std::string& text) { return lines_->has(text); }
  int tracedCount(const std::string& text) { return countLinesEnding(*lines_, text); }
  void clearLines() { lines_->clear(); }

  CPhaseCounter phase;

  // Changes take effect at the next startManager(), which turns this into the stored text.
  SLmsConfigurationText configuration;
  CLmsStore store;
  // Declared before the three outputs that refer to it, so it is built before them and destroyed
  // after them.
  CStringLog outputs;
  CLmsCounter counter;
  TLmsOutput<IOPI::IAnalogOutput> channelA{"A", outputs, 255};
  TLmsOutput<IOPI::IAnalogOutput> channelB{"B", outputs, 255};
  TLmsOutput<IOPI::IDigitalOutput> filter{"filter", outputs, 1};
  // Used on the "SWC" thread; the tests take only its logs directly.
  std::unique_ptr<CLmsSensorCallbackDouble> callback;

 private:
  std::unique_ptr<CLineCapture> lines_;
  std::unique_ptr<LMSFum::CLengthMeasurementSystemMGR> manager_;
  std::unique_ptr<CRunner> lms_;
  // Not owned: these point to runners obtained from thread(), so TearDown() does not release them.
  CRunner* drive_ = nullptr;
  CRunner* sewing_ = nullptr;
  std::unique_ptr<CLmsDriveDouble> driveDouble_;
};

}  // namespace vyxtest
