// Test support for the fabric feed Y handler: the axis runtime on virtual
// time (the FFY thread, the test stepper "stFabricFeedY", the main drive's
// double), a store that hands the handler its configuration and the set
// "FFY", an observer thread that notes the published states and speed
// limits, and the handler made and configured on the FFY thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "axes/axis_script_fixture.h"
#include "axes/ffyom2/ffy_handler.h"
#include "io/iopi/ramp_strategies.h"
#include "io/pdu/pdu_registration.h"
#include "io/uhd/axis_fixture.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"

namespace vyxtest {

// The handler's configuration comes from the test's function, other
// objects made in code from theirs; the rest from their texts (the compact
// XML form) by class name.
class CAxisStore final : public CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override {
    if (std::string(object.getClassName()) == FFYOM2::CFFYHandler::kClassName) {
      if (!configure) return false;
      configure(static_cast<FFYOM2::CFFYHandler&>(object));
      return true;
    }
    if (const auto maker = made.find(object.getClassName()); maker != made.end()) {
      if (!maker->second) return false;
      maker->second(object);
      return true;
    }
    const auto found = objects.find(object.getClassName());
    return found != objects.end() && readInForm(EStreamForm::eXmlenv, found->second, object) == SERI::eStateOk;
  }
  bool isClassInCatalog(const char* className) override { return objects.count(className) != 0; }

  std::function<void(FFYOM2::CFFYHandler&)> configure;
  // By class name; an empty function fails the load.
  std::map<std::string, std::function<void(SERI::IComplexType&)>> made;
  std::map<std::string, std::string> objects;
};

// A set of one parameter with its default.
inline std::string parameterSet(const std::string& name, std::int32_t id, std::int32_t value) {
  return "<root>\r\n<" + name + " ID=\"1\">\r\n<Content>\r\n<Element v=\"Parameter\">\r\n<ID>" + std::to_string(id) +
         " </ID>\r\n<Def>" + std::to_string(value) + " </Def>\r\n</Element>\r\n</Content>\r\n</" + name +
         ">\r\n</root>\r\n";
}

// A ramp of a fixed time per step, named.
inline IOPI::TStepperRampStrategyPtr ramp(const char* name, std::uint16_t stepUs) {
  return IOPI::TStepperRampStrategyPtr(new IOPI::CStepperRampStrategyCalculatedRamp(name, stepUs, stepUs));
}

// Notes every state ("<steps> <mm> org <stepOrg>", "-" for unknown) and
// every speed limit.
class CFFYObserver final : public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver,
                           public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver {
 public:
  void onMessage(FFYI::CMsgFFYWorkFeedStateChanged& m) override {
    states.add((m.WorkFeedSteps ? std::to_string(*m.WorkFeedSteps) : "-") + " " +
               (m.WorkFeedMm ? std::to_string(*m.WorkFeedMm) : "-") + " org " +
               std::to_string(m.WorkFeedMappingStepOrg));
  }
  void onCMsgUMSPositionSetMaxSpeed(UMSI::CMsgUMSPositionSetMaxSpeed& m) override {
    limits.add(m.getWindowName() + " " + std::to_string(m.getSpeedRpm()) + (m.isUseBrake() ? "" : " without brake"));
  }
  CStringLog states;
  CStringLog limits;
};

class FfyHandlerRuntime : public AxisRuntime {
 protected:
  // What the tests send the axis, from the observer's thread.
  struct CRequests {
    FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender feed;
    FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender move;
    FFYI::CMsgFFYSetCurrent::CMsgFFYSetCurrentSender current;
    FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender calibrate;
    FFYI::CMsgFFYStepperStrategy::CMsgFFYStepperStrategySender strategy;
    FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmSender range;
  };

  // k = 2 steps per mm, calibration of -30 steps ending at step -12, five
  // strategies of different step times (their names tell which ran).
  static void standardConfiguration(FFYOM2::CFFYHandler& h) {
    h.LogicalUnitRangeMin = -5.0F;
    h.LogicalUnitRangeMax = 5.0F;
    h.DeviceUnitRangeMin = -10;
    h.DeviceUnitRangeMax = 10;
    h.CalibrationSteps = -30;
    h.StepPositionAfterCalibration = -12;
    h.MaxSpeed = 1000.0;
    h.MaxSpeedSlope = 100.0;
    h.MaxSpeedStitchLength = 4.0;
    for (const auto& [name, us] : std::vector<std::pair<const char*, std::uint16_t>>{
             {"Default", 1000}, {"Calibrate", 500}, {"CurrentOff", 100}, {"Forward", 700}, {"Back", 900},
             {"LMSCalibration", 1500}}) {
      h.getStrategies().addChild(ramp(name, us));
    }
  }

  void SetUp() override {
    AxisRuntime::SetUp();
    PDU::registerTypes();
    forgetKeptAxisMessages();
    PARI::detail::forgetLastParameterValues();
    MACI::detail::resetLastSystemMode();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    store.configure = &standardConfiguration;
    store.objects["FFY"] = parameterSet("FFY", PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, 0);
    observerThread_ = &thread("OBSERVER", 12);
    observerThread_->run([this] {
      observer = std::make_unique<CFFYObserver>();
      parameters = std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
      modes = std::make_unique<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender>();
      requests = std::make_unique<CRequests>();
    });
  }
  void TearDown() override {
    onAxis([this] { handler.reset(); });
    observerThread_->run([this] {
      observer.reset();
      parameters.reset();
      modes.reset();
      requests.reset();
    });
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    forgetKeptAxisMessages();
    PARI::detail::forgetLastParameterValues();
    MACI::detail::resetLastSystemMode();
    AxisRuntime::TearDown();
  }

  // Makes the handler on the FFY thread and reads its configuration.
  bool makeHandler() {
    bool read = false;
    onAxis([&] {
      handler = std::make_unique<FFYOM2::CFFYHandler>(axisThread());
      read = handler->readConfiguration();
    });
    return read;
  }
  // The handler calibrated behind the window, the window passed and both
  // motions ended: the axis stands at its target 0.
  void makeCalibratedHandler() {
    ASSERT_TRUE(makeHandler());
    onAxis([this] { handler->calibrate(false); });
    enterWindow("FFY_Enable", 50000);
    endMotion();
    oxf::VirtualClock::advance(10);
    endMotion();
    oxf::VirtualClock::advance(10);
    leaveWindow("FFY_Enable");
    observer->states.take();
    drive().minTimes.take();
  }
  // On the observer's thread (a sender of its own there).
  void onObserver(const std::function<void(CRequests&)>& job) {
    observerThread_->run([&] { job(*requests); });
  }
  void publishBalance(std::int32_t value) {
    observerThread_->run([&] {
      (void)parameters->send(PARI::TParameterConstPtr(
          new PARI::CParameter(PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, new PARI::CVariant(value))));
    });
  }
  std::string stepperStrategy() {
    const IOPI::TStepperRampStrategyPtr s = stepper.strategy();
    return s.isNull() ? "" : s->getStrategyName();
  }


  CAxisStore store;
  std::unique_ptr<FFYOM2::CFFYHandler> handler;
  std::unique_ptr<CFFYObserver> observer;
  std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> parameters;
  std::unique_ptr<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender> modes;
  std::unique_ptr<CRequests> requests;

 private:
  CRunner* observerThread_ = nullptr;
};

}  // namespace vyxtest
