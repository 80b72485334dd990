// Test support for the needle position X handler, beside the fabric feed Y
// axis's runtime (so that both axes can run together): an "NPX" thread for
// the handler, the test stepper "stNeedlePositionX", which reports the end
// of its motions from a thread of its own, a thread that sends the axis's
// requests and parameter changes and notes its published states, and the
// handler's configuration made in code.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axes/ffyom2/ffy_fixture.h"
#include "axes/npxom2/npx_handler.h"
#include "axes/npxom2/npxom2_statics.h"

namespace vyxtest {

// Notes the position of every state ("-" for unknown).
class CNPXObserver final : public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedReceiver {
 public:
  void onMessage(NPXI::CMsgNPXStateChanged& m) override {
    states.add(m.PositionSteps ? std::to_string(*m.PositionSteps) : "-");
  }
  CStringLog states;
};

class NpxHandlerRuntime : public FfyHandlerRuntime {
 protected:
  // What the tests send the needle axis, from the observer's thread.
  struct CNpxRequests {
    NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender mm;
    NPXI::CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsSender steps;
    NPXI::CMsgNPXSetCurrent::CMsgNPXSetCurrentSender current;
    NPXI::CMsgNPXCalibrate::CMsgNPXCalibrateSender calibrate;
    NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmSender range;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
  };

  // 10 steps per mm: -5 to 5 mm on -50 to 50 steps; a calibration of -120
  // steps ending at step -50; three thickness entries, stored out of order;
  // strategies of different fixed step times (their names tell which ran).
  static void standardNpxConfiguration(NPXOM2::CNPXHandler& h) {
    h.LogicalUnitRangeMin = -5.0F;
    h.LogicalUnitRangeMax = 5.0F;
    h.DeviceUnitRangeMin = -50;
    h.DeviceUnitRangeMax = 50;
    h.CalibrationSteps = -120;
    h.StepPositionAfterCalibration = -50;
    h.thicknessEntries = {new NPXOM2::CStepperCmdTriggerThickness("NPX_Thick", 4.0F, 8.0F),
                          new NPXOM2::CStepperCmdTriggerThickness("NPX_Enable", 0.0F, 2.0F),
                          new NPXOM2::CStepperCmdTriggerThickness("NPX_Medium", 2.0F, 4.0F)};
    for (const auto& [name, us] : std::vector<std::pair<const char*, std::uint16_t>>{
             {"Default", 100}, {"Calibrate", 500}, {"CurrentOff", 50}, {"ReduceSwing", 200}, {"Slow", 400}}) {
      h.getStrategies().addChild(ramp(name, us));
    }
  }

  void SetUp() override {
    FfyHandlerRuntime::SetUp();
    NPXOM2::registerTypes();
    IOPI::getIOPointMGR()->registerIOPoint(NPXOM2::CNPXHandler::kStepperName, &needle);
    npx_ = &thread("NPX", 10);
    needleThread_ = &thread("PFE2", 5);
    npxSide_ = &thread("NPXOBS", 12);
    npxSide_->run([this] {
      npxObserver = std::make_unique<CNPXObserver>();
      npxRequests = std::make_unique<CNpxRequests>();
    });
    setNpxConfiguration(&standardNpxConfiguration);
  }
  void TearDown() override {
    npx_->run([this] { npxHandler.reset(); });
    npxSide_->run([this] {
      npxObserver.reset();
      npxRequests.reset();
    });
    NPXOM2::getTraceSource().resetLevel();
    FfyHandlerRuntime::TearDown();
  }

  // The stored configuration; none fails the load.
  void setNpxConfiguration(std::function<void(NPXOM2::CNPXHandler&)> configure) {
    if (!configure) {
      store.made[NPXOM2::CNPXHandler::kClassName] = nullptr;
      return;
    }
    store.made[NPXOM2::CNPXHandler::kClassName] = [configure](SERI::IComplexType& object) {
      configure(static_cast<NPXOM2::CNPXHandler&>(object));
    };
  }
  // Makes the handler on the NPX thread and reads its configuration.
  bool makeNpxHandler() {
    bool read = false;
    onNpx([&] {
      npxHandler = std::make_unique<NPXOM2::CNPXHandler>(npx_->getReactiveThread());
      read = npxHandler->readConfiguration();
    });
    return read;
  }
  // The handler calibrated behind "NPX_Enable", the window passed and both
  // motions ended: the needle stands at its target 0.
  void makeCalibratedNpxHandler() {
    ASSERT_TRUE(makeNpxHandler());
    onNpx([this] { npxHandler->calibrate(0); });
    enterWindow("NPX_Enable", 50000);
    endSwing();
    oxf::VirtualClock::advance(10);
    endSwing();
    oxf::VirtualClock::advance(NPXOM2::CNPXHandler::kSettleMs);
    leaveWindow("NPX_Enable");
    npxObserver->states.take();
    drive().minTimes.take();
  }
  void onNpx(const std::function<void()>& job) { npx_->run(job); }
  // From the observer's thread.
  void onNpxSide(const std::function<void(CNpxRequests&)>& job) {
    npxSide_->run([&] { job(*npxRequests); });
  }
  // The parameter with the value (owned from now on), or without one.
  void publishNpxParameter(std::int32_t id, PARI::CVariant* value) {
    onNpxSide([&](CNpxRequests& r) {
      (void)r.parameters.send(PARI::TParameterConstPtr(value == nullptr ? new PARI::CParameter(id)
                                                                        : new PARI::CParameter(id, value)));
    });
  }
  // The needle's stepper reports the end of its motion.
  void endSwing() {
    needleThread_->run([this] { EXPECT_TRUE(needle.reportEnd()); });
  }
  // The strategy the needle's stepper was given last.
  std::string needleStrategy() {
    const IOPI::TStepperRampStrategyPtr s = needle.strategy();
    return s.isNull() ? "" : s->getStrategyName();
  }
  std::string selectedWindow() {
    std::string name;
    onNpx([&] {
      const NPXOM2::CStepperCmdTriggerThickness* entry = npxHandler->getSelectedEntry();
      name = entry == nullptr ? "" : entry->getUMSWindow();
    });
    return name;
  }

  CTestStepper needle;
  std::unique_ptr<NPXOM2::CNPXHandler> npxHandler;
  std::unique_ptr<CNPXObserver> npxObserver;
  std::unique_ptr<CNpxRequests> npxRequests;

 private:
  CRunner* npx_ = nullptr;
  CRunner* needleThread_ = nullptr;
  CRunner* npxSide_ = nullptr;
};

}  // namespace vyxtest
