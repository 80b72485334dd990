// Test support for the thread tension handler, beside the fabric feed Y
// axis's runtime: a "TTA" thread for the handler, the test stepper
// "stThreadTension", which reports the end of its motions from a thread of
// its own, a thread that sends the axis's requests and parameters and notes
// what the handler publishes, and the handler's configuration made in code.
//
// The standard model has 10 steps per model value (a tension of 0.3 is step
// 30) on the range 0 to 100.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "axes/ffyom2/ffy_fixture.h"
#include "axes/ttang1/tta_handler.h"
#include "axes/ttang1/ttang1_statics.h"

namespace vyxtest {

// What the handler publishes: its states ("<position or -> <min> <max>
// <tension state>"), the tension and the other parameters it publishes
// ("<id>=<value>"), the curves ("<id>:<count>"), the change requests of the
// calibrated range ("change <id>=<value>") and the save requests.
class CTTAObserver final : public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                           public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  CTTAObserver() {
    for (std::int32_t id : {PARI::VYX_THREAD_TENSION, PARI::VYX_TTA_CURRENT_THREAD,
                            PARI::VYX_TTA_THREAD_CORRECTION_LOW, PARI::TR_TTA_FACTORY, PARI::TR_TTA_SERVICE}) {
      CMsgPARParameterChangedReceiver::setParamFilter(id, true);
    }
    CMsgPARChangeParameterReceiver::setParamFilter(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, true);
    CMsgPARChangeParameterReceiver::setParamFilter(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, true);
  }
  void onMessage(TTAI::CMsgTTAStepperStateChanged& m) override {
    states.add((m.PositionSteps ? std::to_string(*m.PositionSteps) : "-") + " " + std::to_string(m.getMinSteps()) +
               " " + std::to_string(m.getMaxSteps()) + " " + std::to_string(m.getTensionState()));
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
    if (v != nullptr && v->isDoubleVector()) {
      curves.add(std::to_string(p->getId()) + ":" + std::to_string(v->getDoubleVector().size()));
      curveValues[p->getId()] = v->getDoubleVector();
      return;
    }
    published.add(std::to_string(p->getId()) + "=" + text(v));
  }
  void onMessage(PARI::CMsgPARChangeParameter& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    requests.add("change " + std::to_string(p->getId()) + "=" + text(p->getValue(PARI::TEMP, true)));
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings& /*m*/) override { requests.add("save"); }

  static std::string text(const PARI::CVariant* v) {
    if (v == nullptr || v->isNull()) return "-";
    if (v->isString()) return v->getString();
    if (v->isFloat()) return std::to_string(v->getFloat());
    return std::to_string(v->getLong());
  }

  CStringLog states;
  CStringLog published;
  CStringLog curves;
  CStringLog requests;
  std::map<std::int32_t, std::vector<double>> curveValues;
};

// The service screen's thread-tension calibration view, as far as the axis
// serves it: a state receiver of its own (it counts the states), the last
// state's position, and the two curves as tracks.
class CUICSrcModelTTACalibration final
    : public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver {
 public:
  void onMessage(TTAI::CMsgTTAStepperStateChanged& /*m*/) override { ++updates; }
  // None before the first state, or while the position is unknown.
  static std::optional<std::int32_t> position() {
    const MSGI::TMessageRef<TTAI::CMsgTTAStepperStateChanged> last =
        TTAI::CMsgTTAStepperStateChanged::getLastMessage();
    if (last.isNull()) return std::nullopt;
    return TTAI::CMsgTTAStepperStateChanged::getPositionSteps(*last);
  }
  // The last published curve of `TR_TTA_FACTORY` or `TR_TTA_SERVICE`; empty
  // before the first.
  static std::vector<double> track(std::int32_t id) {
    const PARI::TParameterConstPtr curve = PARI::getLastParameterChanged(id);
    if (curve.isNull() || curve->isValueNull(PARI::TEMP, true)) return {};
    return curve->getValue(PARI::TEMP, true)->getDoubleVector();
  }
  std::atomic<int> updates{0};
};

class TtaHandlerRuntime : public FfyHandlerRuntime {
 protected:
  // What the tests send the tension axis, from the observer's thread.
  struct CTtaRequests {
    TTAI::CMsgTTASetTension::CMsgTTASetTensionSender setTension;
    TTAI::CMsgTTASetNoTension::CMsgTTASetNoTensionSender setNoTension;
    TTAI::CMsgTTAResetNoTension::CMsgTTAResetNoTensionSender resetNoTension;
    TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender moveToPosition;
    TTAI::CMsgTTAStepperMoveToRegulatorPosition::CMsgTTAStepperMoveToRegulatorPositionSender moveToRegulator;
    TTAI::CMsgTTAStepperMoveToTension::CMsgTTAStepperMoveToTensionSender moveToTension;
    TTAI::CMsgTTAStepperCalibrate::CMsgTTAStepperCalibrateSender calibrate;
    MSGI::CMsgValue::CMsgValueSender value;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed;
  };

  // Range 0 to 100, no-tension position 5, a calibration of -150 steps
  // ending at step -10, a three-point model of 10 steps per model value
  // (points at 2, 5 and 8), the strategies "Default" and "Calibrate".
  static void standardTtaConfiguration(TTANG1::CTTAHandler& h) {
    h.DefaultNoTensionPosition = 5;
    h.DeviceUnitRange.Min = 0;
    h.DeviceUnitRange.Max = 100;
    h.CalibrationSteps = -150;
    h.StepPositionAfterCalibration = -10;
    auto* model = new TTANG1::CTension2Stepper3Point();
    model->CalibrationTensionLow = 2.0;
    model->CalibrationTensionHigh = 5.0;
    model->CalibrationTensionHighest = 8.0;
    model->TensionHighFactorObsolete = 1.0;
    delete h.Tension2StepperPosition;
    h.Tension2StepperPosition = model;
    h.getStrategies().addChild(ramp("Default", 100));
    h.getStrategies().addChild(ramp("Calibrate", 500));
  }

  void SetUp() override {
    FfyHandlerRuntime::SetUp();
    IOPI::getIOPointMGR()->registerIOPoint(TTANG1::CTTAHandler::kStepperName, &tension);
    tta_ = &thread("TTA", 10);
    tensionThread_ = &thread("PFE3", 5);
    ttaSide_ = &thread("TTAOBS", 12);
    ttaSide_->run([this] {
      ttaObserver = std::make_unique<CTTAObserver>();
      ttaRequests = std::make_unique<CTtaRequests>();
    });
    setTtaConfiguration(&standardTtaConfiguration);
    store.objects["TTA"] = parameterSet("TTA", PARI::VYX_THREAD_TENSION_ADJUSTMENT, 0);
    for (const auto& [id, steps] : {std::pair{PARI::SRC_TTA_LOWER_TENSION_STEPS, 20},
                                    std::pair{PARI::SRC_TTA_HIGHER_TENSION_STEPS, 50},
                                    std::pair{PARI::SRC_TTA_HIGHEST_TENSION_STEPS, 80}}) {
      PARI::detail::rememberLastParameterValue(
          PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(steps))));
    }
  }
  void TearDown() override {
    tta_->run([this] { ttaHandler.reset(); });
    ttaSide_->run([this] {
      ttaObserver.reset();
      ttaRequests.reset();
    });
    TTANG1::getTraceSource().resetLevel();
    FfyHandlerRuntime::TearDown();
  }

  // The stored configuration; none fails the load.
  void setTtaConfiguration(std::function<void(TTANG1::CTTAHandler&)> configure) {
    if (!configure) {
      store.made[TTANG1::CTTAHandler::kClassName] = nullptr;
      return;
    }
    store.made[TTANG1::CTTAHandler::kClassName] = [configure](SERI::IComplexType& object) {
      configure(static_cast<TTANG1::CTTAHandler&>(object));
    };
  }
  // Makes the handler on the TTA thread and reads its configuration.
  bool makeTtaHandler() {
    bool read = false;
    onTta([&] {
      ttaHandler = std::make_unique<TTANG1::CTTAHandler>(tta_->getReactiveThread());
      read = ttaHandler->readConfiguration();
    });
    return read;
  }
  // The handler calibrated by command: the run and the move back to the
  // target 0 ended; the logs are emptied.
  void makeCalibratedTtaHandler() {
    ASSERT_TRUE(makeTtaHandler());
    onTta([this] { ttaHandler->startCalibration(); });
    endCalibrationRun();
    endTensionMove();
    takeAll();
    (void)takeMotions();
  }
  // The calibration travel ends, with the pause after it.
  void endCalibrationRun() {
    endTensionMove();
    oxf::VirtualClock::advance(10);
  }
  void takeAll() {
    ttaObserver->states.take();
    ttaObserver->published.take();
    ttaObserver->curves.take();
    ttaObserver->requests.take();
  }
  void onTta(const std::function<void()>& job) { tta_->run(job); }
  void onTtaSide(const std::function<void(CTtaRequests&)>& job) {
    ttaSide_->run([&] { job(*ttaRequests); });
  }
  // A change request of the tension, or one without a value.
  void requestTension(std::optional<float> value) {
    onTtaSide([&](CTtaRequests& r) {
      (void)r.change.send(PARI::TParameterConstPtr(
          value ? new PARI::CParameter(PARI::VYX_THREAD_TENSION, new PARI::CVariant(*value))
                : new PARI::CParameter(PARI::VYX_THREAD_TENSION)));
    });
  }
  // Publishes the parameter with the value (owned from now on).
  void publishTtaParameter(std::int32_t id, PARI::CVariant* value) {
    onTtaSide([&](CTtaRequests& r) {
      (void)r.changed.send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
    });
  }
  // The tension stepper reports the end of its motion.
  void endTensionMove() {
    tensionThread_->run([this] { EXPECT_TRUE(tension.reportEnd()); });
  }
  // The step counts the stepper was asked to prepare since the last call.
  std::vector<std::int32_t> takeMotions() {
    std::vector<std::int32_t> steps;
    const auto all = tension.prepared();
    for (std::size_t i = motionsSeen_; i < all.size(); ++i) steps.push_back(all[i].steps);
    motionsSeen_ = all.size();
    return steps;
  }

  CTestStepper tension;
  std::unique_ptr<TTANG1::CTTAHandler> ttaHandler;
  std::unique_ptr<CTTAObserver> ttaObserver;
  std::unique_ptr<CTtaRequests> ttaRequests;

 private:
  CRunner* tta_ = nullptr;
  CRunner* tensionThread_ = nullptr;
  CRunner* ttaSide_ = nullptr;
  std::size_t motionsSeen_ = 0;
};

}  // namespace vyxtest
