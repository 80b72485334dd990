// Test support for the presser-foot pressure: its sensor "aiPfpAdjustment"
// (a reading and a range the test sets), a store that hands out the
// configuration and the calibration set and answers stores as told, the
// manager on a "PFP" thread taken through its phases with the framework's
// main thread running, the bus with a service application that sends the
// service-test commands and notes the answers, and an observer of the
// published pressure and bounds, all on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "axes/pfpom2/pfp_service.h"
#include "axes/pfpom2/pfpom2_statics.h"
#include "axes/pfpom2/presser_foot_pressure.h"
#include "axes/pfpom2/presser_foot_pressure_mgr.h"
#include "core/msbi/msg.h"
#include "core/msbi/msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/oxf.h"
#include "storage/plai/storage_handler.h"
#include "support/msg_bus_runtime.h"
#include "support/persistence_double.h"
#include "support/phase_recorder.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/test_io_points.h"
#include "system/sym/manager_slot.h"

namespace vyxtest {

// The pressure sensor: a reading and a range the test sets.
class CPfpSensor final : public TTestPoint<IOPI::IAnalogInput> {
 public:
  bool getValue(std::uint32_t& v, std::uint16_t) override {
    v = value.load();
    return true;
  }
  std::int32_t getRangeMax() override { return maximum.load(); }
  std::int32_t getRangeMin() override { return minimum.load(); }
  std::atomic<std::uint32_t> value{0};
  std::atomic<std::int32_t> minimum{0};
  std::atomic<std::int32_t> maximum{255};
};

// Objects from their stored texts by class name (a class without one does
// not load); stores are noted ("<class> <lower> <upper>" for the
// calibration set) and answered as told.
class CPfpStore final : public CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override {
    std::lock_guard lk(m_);
    const auto found = objects_.find(object.getClassName());
    return found != objects_.end() && readInForm(EStreamForm::eXmlenv, found->second, object) == SERI::eStateOk;
  }
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override {
    std::string entry = object->getClassName();
    if (auto* set = dynamic_cast<PARI::CParamSetPacker*>(object)) {
      for (std::int32_t id : {PARI::SRC_CALIBRATION_PFP_LOWER_BOUND, PARI::SRC_CALIBRATION_PFP_UPPER_BOUND}) {
        const PARI::TParameterPtr member = set->getParameterById(id);
        entry += " " + (member.isNull() ? std::string("-") : std::to_string(member->getValue(PARI::TEMP, true)->getLong()));
      }
    }
    stored.add(entry);
    if (callback != nullptr) callback->onRequestDone(storeFails.load() ? PLAI::eRequestFailed : PLAI::eRequestDone);
  }
  void set(const std::string& className, std::string text) {
    std::lock_guard lk(m_);
    objects_[className] = std::move(text);
  }
  void erase(const std::string& className) {
    std::lock_guard lk(m_);
    objects_.erase(className);
  }

  CStringLog stored;
  std::atomic<bool> storeFails{false};

 private:
  std::mutex m_;
  std::map<std::string, std::string> objects_;
};

inline std::string pfpConfigurationText(std::uint32_t pollingRate, std::uint16_t filterCount,
                                        std::uint32_t discriminator) {
  return "<root>\r\n<PFPOM2::CPresserFootPressure ID=\"1\">\r\n<AnalogPoller v=\"UHD::CAnalogInputPoller\">\r\n"
         "<PollingRate>" + std::to_string(pollingRate) + " </PollingRate>\r\n<FilterCount>" +
         std::to_string(filterCount) + " </FilterCount>\r\n<Discriminator>" + std::to_string(discriminator) +
         " </Discriminator>\r\n</AnalogPoller>\r\n</PFPOM2::CPresserFootPressure>\r\n</root>\r\n";
}

// The calibration set with its two bounds (a negative bound is left out).
inline std::string pfpCalibrationSetText(std::int32_t lower, std::int32_t upper) {
  std::string elements;
  const auto element = [&](std::int32_t id, std::int32_t def) {
    elements += "<Element v=\"Parameter\">\r\n<ID>" + std::to_string(id) + " </ID>\r\n<Def>" + std::to_string(def) +
                " </Def>\r\n</Element>\r\n";
  };
  element(PARI::SRC_CALIBRATION_PFP_DONE, 0);
  if (lower >= 0) element(PARI::SRC_CALIBRATION_PFP_LOWER_BOUND, lower);
  if (upper >= 0) element(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, upper);
  return "<root>\r\n<SRC_CALIBRATION_PFP ID=\"1\">\r\n<Content>\r\n" + elements +
         "</Content>\r\n</SRC_CALIBRATION_PFP>\r\n</root>\r\n";
}

// The service application on the bus: sends the service-test commands and
// notes every answer.
class CPfpServiceApplication final : public MSBI::CMsgHandler {
 public:
  CPfpServiceApplication() { enableMsgType(MSBI::eMsgSrcResponse, true); }
  ~CPfpServiceApplication() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "service application"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) override { answers.add(std::to_string(msg.getResponse())); }
  CStringLog answers;
};

// What is published of the pressure and the bounds ("<id>=<value>"), and
// the answers to `getActualPressure` ("<value> on main" or "... elsewhere").
class CPfpObserver final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public PFPI::IActualPressureCB {
 public:
  CPfpObserver() {
    for (std::int32_t id : {PARI::VYX_PRESSER_FOOT_PRESSURE, PARI::SRC_CALIBRATION_PFP_LOWER_BOUND,
                            PARI::SRC_CALIBRATION_PFP_UPPER_BOUND}) {
      setParamFilter(id, true);
    }
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
    published.add(std::to_string(p->getId()) + "=" + (v == nullptr ? "-" : std::to_string(v->getLong())));
  }
  void onActualPressure(std::int32_t value) override {
    const bool onMain = oxf::OMThread::getCurrentThread() == &oxf::OMThread::getMainThread();
    answers.add(std::to_string(value) + (onMain ? " on main" : " elsewhere"));
  }
  CStringLog published;
  CStringLog answers;
};

class PfpRuntime : public ChannelRuntime {
 protected:
  static constexpr SYMI::ESYMISubModes kCalibration = PFPOM2::CPresserFootPressureMGR::kCalibrationPresserFootPressure;

  void SetUp() override {
    ChannelRuntime::SetUp();
    oxf::OXF::start();
    initialized_ = false;
    entered_ = false;
    lines_ = std::make_unique<CLineCapture>();
    MSGI::startMessageDelivery();
    PARI::detail::forgetLastParameterValues();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    store.set(PFPOM2::CPresserFootPressure::kClassName, pfpConfigurationText(100, 1, 0));
    store.set(PFPOM2::CPresserFootPressure::kCalibrationSet, pfpCalibrationSetText(100, 200));
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint(PFPOM2::CPresserFootPressure::kInputName, &sensor);
    bus_.start();
    service = std::make_unique<CPfpServiceApplication>();
    service->subscribe(5);
    observerThread_ = &thread("OBSERVER", 12);
    observerThread_->run([this] { observer = std::make_unique<CPfpObserver>(); });
    manager_ = std::make_unique<PFPOM2::CPresserFootPressureMGR>();
    manager_->registerWithThreadManager();
    pfp_ = std::make_unique<CRunner>(manager_->getThread());
  }
  void TearDown() override {
    // A reading that was initialised is deinitialised before it goes.
    if (initialized_ && manager_->getPressure() != nullptr && !manager_->getPressure()->isDeinitialized()) {
      onPfp([this] { manager_->doPrepareTerminate(phase.token()); });
    }
    onPfp([this] { manager_->doTerminate(); });
    observerThread_->run([this] { observer.reset(); });
    service.reset();
    oxf::VirtualClock::drain();
    pfp_.reset();
    manager_.reset();
    bus_.stop();
    IOPI::deleteIOPointMGR();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    PARI::detail::forgetLastParameterValues();
    PFPOM2::getTraceSource().resetLevel();
    ChannelRuntime::TearDown();
    lines_.reset();
  }

  // Creation, configuration, relations; answers whether they passed.
  bool createManager() {
    bool passed = false;
    onPfp([&] {
      manager_->doCreateSubSystem();
      const bool read = manager_->doReadConfiguration();
      const bool resolved = manager_->doResolveRelations();
      passed = read && resolved;
    });
    return passed;
  }
  // Up to the initialisation, which answers done.
  void initializeManager() {
    ASSERT_TRUE(createManager());
    onPfp([this] { manager_->doInitialize(phase.token()); });
    initialized_ = true;
    ASSERT_EQ(phase.fatal, 0);
  }
  // A mode change into the run mode and sub mode, with the start after it;
  // the first entry has no preparation before it.
  void enterRunMode(SYMI::ERunModes mode, SYMI::ESYMISubModes subMode = SYMI::eSubModeDefault) {
    if (entered_) prepareModeChange();
    entered_ = true;
    onPfp([&] {
      manager_->doEnterRunMode(mode, subMode, phase.token());
      manager_->doStart();
    });
  }
  void prepareModeChange() {
    onPfp([this] { manager_->doPrepareModeChange(phase.token()); });
  }
  // Initialised and in Sewing, with what the start published forgotten.
  void runInSewing() {
    initializeManager();
    enterRunMode(SYMI::eSewing);
    oxf::VirtualClock::advance(10);
    observer->published.take();
  }
  // The sensor reads the value from now on; the next poll (every 100 ms)
  // takes it.
  void read(std::uint32_t value) {
    sensor.value = value;
    oxf::VirtualClock::advance(150);
  }
  // A service-test command on the bus (0 start, 1 step, 2 stop).
  void command(std::int32_t code) {
    bus_.bus().send(new MSBI::CMsgSrcCommand(code));
    oxf::VirtualClock::drain();
  }
  // In the calibration's sub mode of Service, the start's calibration entry
  // taken; what the start published forgotten.
  void enterCalibration() {
    initializeManager();
    enterRunMode(SYMI::eService, kCalibration);
    ASSERT_NE(manager_->getServiceHandler(), nullptr);
    ASSERT_NE(manager_->getServiceListener(), nullptr);
    oxf::VirtualClock::advance(10);
    observer->published.take();
  }
  void onPfp(std::function<void()> job) { pfp_->run(std::move(job)); }
  void setReadingTrace(std::int32_t level) { PFPOM2::getTraceSource().setLevel(level); }
  PFPOM2::CPresserFootPressureMGR& manager() { return *manager_; }
  PFPOM2::CPresserFootPressure& pressure() { return *manager_->getPressure(); }
  // The lines of "PFPOM2" without their head.
  std::vector<std::string> pfpLines() {
    std::vector<std::string> out;
    for (const std::string& line : lines_->lines()) {
      if (line.rfind("PFPOM2/", 0) == 0) out.push_back(line.substr(line.find("> ") + 2));
    }
    return out;
  }
  std::vector<std::string> allLines() { return lines_->lines(); }
  void clearLines() { lines_->clear(); }

  CPhaseRecorder phase;
  CPfpStore store;
  CPfpSensor sensor;
  std::unique_ptr<CPfpServiceApplication> service;
  std::unique_ptr<CPfpObserver> observer;

 private:
  CMsgBusRuntime bus_;
  std::unique_ptr<CLineCapture> lines_;
  std::unique_ptr<PFPOM2::CPresserFootPressureMGR> manager_;
  std::unique_ptr<CRunner> pfp_;
  CRunner* observerThread_ = nullptr;
  bool initialized_ = false;
  bool entered_ = false;
};

}  // namespace vyxtest
