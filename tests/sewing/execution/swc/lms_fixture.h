// Test support for the length-measurement parts: the sewing controller's
// thread and the length measurement's thread on virtual time, a stand-in of
// the length measurement on its thread (it notes the switching messages it
// receives and sends count deltas), mocks of the controller and the
// processor, and the trace lines at the info level. A test builds its own
// parts on the controller's thread and takes them down there before
// `TearDown`.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "sensors/lmsi/lms_msgs.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/universal_sewing_processor_mock.h"

namespace swclmstest {

// The length measurement as the sensor callback sees it.
class CMeasurement final : public LMSI::CMsgLMSActivate::CMsgLMSActivateReceiver,
                           public LMSI::CMsgLMSValueChanged::CMsgLMSValueChangedSender {
 public:
  explicit CMeasurement(vyxtest::CStringLog* log) : log_(log) {}
  void onMessage(LMSI::CMsgLMSActivate& m) override {
    log_->add(m.getLenghtMeasurementSystemIsActive() ? "lms on" : "lms off");
  }

 private:
  vyxtest::CStringLog* log_;
};

class LmsRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    swc_ = &thread("SWC", 13);
    lms_ = &thread("LMS", 12);
    MSGI::startMessageDelivery();
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    SWC::setUniversalSewingProcessor(&processor);
    measurement_ = makeOn<CMeasurement>(*lms_, &messages);
  }
  void TearDown() override {
    measurement_.reset();
    SWC::setUniversalSewingProcessor(nullptr);
    SWC::traceSource().resetLevel();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  // Runs the job on the controller's thread, then everything it queued or
  // sent.
  void onSwc(const std::function<void()>& job) { swc_->run(job); }
  oxf::OMThread* swcThread() const { return swc_->getReactiveThread(); }
  // The measurement reports the counts.
  void sendDelta(std::int32_t counts) {
    lms_->run([&] { (void)measurement_->CMsgLMSValueChangedSender::send(counts); });
  }

  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  vyxtest::CStringLog messages;  // the switching the measurement received
  vyxtest::CLineCapture lines;

 private:
  vyxtest::CRunner* swc_ = nullptr;
  vyxtest::CRunner* lms_ = nullptr;
  std::unique_ptr<CMeasurement> measurement_;
};

}  // namespace swclmstest
