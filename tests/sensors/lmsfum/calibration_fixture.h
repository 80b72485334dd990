// Test support for the buttonhole calibration: the length measurement's
// runtime with the bus, a service application that sends the service-test
// commands and notes the answers, condition checking that answers the
// calibration's condition set, and a fabric feed Y axis whose strokes end
// after 100 ms and move the fabric counter by a sensor model of the two
// channel sensitivities.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "axes/ffyi/ffy_messages.h"
#include "core/msbi/msg.h"
#include "core/msbi/msg_types.h"
#include "core/msgi/last_message.h"
#include "core/msgi/timer_cb_mgr.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "sensors/lmsfum/button_hole_calibration.h"
#include "sensors/lmsfum/lms_fixture.h"
#include "support/msg_bus_runtime.h"

namespace vyxtest {

// The service application: notes every answer ("<response> @<ms>").
class CServiceApplication final : public MSBI::CMsgHandler {
 public:
  CServiceApplication() { enableMsgType(MSBI::eMsgSrcResponse, true); }
  ~CServiceApplication() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "service application"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) override {
    answers.add(std::to_string(msg.getResponse()) + " @" + std::to_string(oxf::VirtualClock::nowMs()));
  }
  CStringLog answers;
};

// Condition checking: notes each check and answers it as told (or not).
class CConditionCheckingDouble final
    : public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
      public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender {
 public:
  void onCMsgCCVCheckConditionSet(CCVI::CMsgCCVCheckConditionSet& m) override {
    checks.add(m.getConditionName() + (m.isQuery() ? " query" : " check"));
    if (answer.load()) (void)send(m.getConditionName(), ok.load());
  }
  CStringLog checks;
  std::atomic<bool> answer{true};
  std::atomic<bool> ok{true};
};

// The fabric feed Y axis: notes each request ("calibrate <behaviour>",
// "move <steps> <behaviour>"); a move ends 100 ms after it came unless a
// newer one replaced it, and then the counter has moved by what the sensor
// model gives for the channel outputs of that moment, and the axis
// publishes its state.
class CFeedAxisDouble final : public FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateReceiver,
                              public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver,
                              public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender,
                              public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kMoveMs = 100;

  CFeedAxisDouble(CLmsCounter& counter, TLmsOutput<IOPI::IAnalogOutput>& a, TLmsOutput<IOPI::IAnalogOutput>& b)
      : counter_(counter), a_(a), b_(b) {
    publish(0);
  }
  ~CFeedAxisDouble() override { stop(); }
  void onMessage(FFYI::CMsgFFYCalibrate& m) override { requests.add("calibrate " + std::to_string(m.getBehavior())); }
  void onMessage(FFYI::CMsgFFYMoveToPositionSteps& m) override {
    requests.add("move " + std::to_string(m.PositionSteps) + " " + std::to_string(m.Behavior));
    target_ = m.PositionSteps;
    if (!ends.load()) return;
    stop();
    startOnce(kMoveMs);
  }
  void onTimeout(MSGI::CMsgTimer&) override {
    const auto a = static_cast<std::int32_t>(a_.value.load());
    const auto b = static_cast<std::int32_t>(b_.value.load());
    if (a >= thresholdA.load() && b >= thresholdB.load()) counter_.value = counter_.value + strokeCounts.load();
    publish(target_);
  }
  void publish(std::int32_t steps) { (void)send(steps, std::nullopt, -500, 500, -5.0F, 5.0F, 0, 0.0F); }

  CStringLog requests;
  // The sensor sees the fabric while both channels are at least this
  // sensitive; each stroke then counts this much.
  std::atomic<std::int32_t> thresholdA{57};
  std::atomic<std::int32_t> thresholdB{43};
  std::atomic<std::int32_t> strokeCounts{20};
  // Moves end.
  std::atomic<bool> ends{true};

 private:
  CLmsCounter& counter_;
  TLmsOutput<IOPI::IAnalogOutput>& a_;
  TLmsOutput<IOPI::IAnalogOutput>& b_;
  std::int32_t target_ = 0;
};

class CalibrationRuntime : public LmsRuntime {
 protected:
  void SetUp() override {
    LmsRuntime::SetUp();
    MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
    bus_.start();
    service_ = std::make_unique<CServiceApplication>();
    service_->subscribe(5);
    ccv_ = &thread("CCV", 12);
    ffy_ = &thread("FFY", 10);
    ccv_->run([this] { conditions = std::make_unique<CConditionCheckingDouble>(); });
    ffy_->run([this] { feed = std::make_unique<CFeedAxisDouble>(counter, channelA, channelB); });
  }
  void TearDown() override {
    onLms([this] { manager().doTerminate(); });
    ffy_->run([this] { feed.reset(); });
    ccv_->run([this] { conditions.reset(); });
    service_.reset();
    oxf::VirtualClock::drain();
    bus_.stop();
    MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
    LmsRuntime::TearDown();
  }

  // The manager started and in the calibration's sub mode; what start-up
  // set is forgotten.
  void enterCalibrationSubMode() {
    ASSERT_TRUE(startManager());
    onLms([this] { manager().doEnterAnyRunMode(SYMI::eService, 93, token()); });
    ASSERT_NE(manager().getCalibration(), nullptr);
    outputs.take();
    callback->parameters.take();
  }
  void leaveSubMode() {
    onLms([this] { manager().doPrepareModeChange(token()); });
  }
  void command(std::int32_t c) {
    bus_.bus().send(new MSBI::CMsgSrcCommand(c));
    oxf::VirtualClock::drain();
  }
  LMSFum::CButtonHoleCalibration& calibration() { return *manager().getCalibration(); }
  std::string calibrationState() { return calibration().getActiveLeafName(); }
  std::vector<std::string> answers() { return service_->answers.take(); }
  // The answers without their times.
  std::vector<std::string> answerCodes() {
    std::vector<std::string> out;
    for (const std::string& a : service_->answers.take()) out.push_back(a.substr(0, a.find(" @")));
    return out;
  }
  // Runs virtual time until the calibration is back in idle (at most the
  // given time).
  void runUntilIdle(std::uint32_t limitMs = 200000) {
    for (std::uint32_t t = 0; t < limitMs; t += 50) {
      oxf::VirtualClock::advance(50);
      if (manager().getCalibration() == nullptr || calibrationState() == "CButtonHoleCalibration_idle") return;
    }
  }
  // The moves to either end, in order ("-500", "500", ...).
  std::vector<std::string> strokes() {
    std::vector<std::string> out;
    for (const std::string& r : feed->requests.entries()) {
      if (r == "move -500 1" || r == "move 500 1") out.push_back(r.substr(5, r.size() - 7));
    }
    return out;
  }

  std::unique_ptr<CConditionCheckingDouble> conditions;
  std::unique_ptr<CFeedAxisDouble> feed;

 private:
  CMsgBusRuntime bus_;
  std::unique_ptr<CServiceApplication> service_;
  CRunner* ccv_ = nullptr;
  CRunner* ffy_ = nullptr;
};

}  // namespace vyxtest
