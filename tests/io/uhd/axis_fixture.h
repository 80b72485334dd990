// Test support for the stepper command package: the runtime on virtual time
// with an axis thread (where runners, triggers and executors live), a
// stepper thread (where the stepper reports the end of its motions), the
// point manager with a test stepper "stFabricFeedY", and a double of the
// main drive on a thread of its own that reports position windows and the
// drive state and notes the minimum window times it is asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/stepper_double.h"
#include "io/uhd/uhd_trace.h"
#include "io/uhdi/stepper_cmd.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "support/string_log.h"
#include "support/system_runtime.h"

namespace vyxtest {

// The main drive as the stepper commands see it: the window messages and
// the drive state it sends, and the minimum window times it is asked for
// ("<window> <µs>").
class CMainDriveDouble final
    : public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver {
 public:
  void onCMsgUMSPositionSetMinWindowTime(UMSI::CMsgUMSPositionSetMinWindowTime& message) override {
    minTimes.add(message.WindowName + " " + std::to_string(message.MinTimeUs) +
                 (message.UseBrake ? "" : " without brake"));
  }

  UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
  UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender driveState;
  CStringLog minTimes;
};

// One command's reports as whoever runs it hears them.
class CCmdReports final : public UHDI::IStepperCmd::IStepperCmdCB {
 public:
  void onCmdDone() override { log.add("done"); }
  void onCmdFailed() override { log.add("failed"); }
  void onCmdPrepared() override { log.add("prepared"); }
  void onCmdTriggered() override { log.add("triggered"); }
  CStringLog log;
};

class AxisRuntime : public ChannelRuntime {
 protected:
  static constexpr const char* kStepperName = "stFabricFeedY";

  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<CLineCapture>();
    MSGI::startMessageDelivery();
    axis_ = &thread("FFY", 10);
    stepperThread_ = &thread("PFE", 5);
    driveThread_ = &thread("UMS", 13);
    drive_ = makeOn<CMainDriveDouble>(*driveThread_);
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint(kStepperName, &stepper);
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    if (UMSI::CMsgUMSDriveState::getLastState() != 0) setDriveState(0);
    driveThread_->run([this] { drive_.reset(); });
    IOPI::deleteIOPointMGR();
    UHD::getTraceSource().resetLevel();
    ChannelRuntime::TearDown();
    lines_.reset();
  }

  CRunner& axis() { return *axis_; }
  oxf::OMThread* axisThread() { return axis_->getReactiveThread(); }
  CMainDriveDouble& drive() { return *drive_; }
  CLineCapture& lines() { return *lines_; }
  // Forgets the lines captured so far.
  void clearLines() {
    lines_.reset();
    lines_ = std::make_unique<CLineCapture>();
  }

  // Runs the job on the axis thread and lets the process come to rest.
  void onAxis(std::function<void()> job) { axis_->run(std::move(job)); }
  // The stepper reports the end of its motion on its own thread.
  void endMotion(std::int32_t stepsAfterEndCondition = 0) {
    stepperThread_->run(
        [this, stepsAfterEndCondition] { EXPECT_TRUE(stepper.reportEnd(stepsAfterEndCondition)); });
  }
  // The main drive reports the window (a negative time: none known).
  void enterWindow(const std::string& name, std::int32_t windowTimeUs) {
    driveThread_->run([&] { drive_->windows.send(name, true, 1, windowTimeUs); });
  }
  void leaveWindow(const std::string& name, std::int32_t windowTimeUs = -1) {
    driveThread_->run([&] { drive_->windows.send(name, false, 1, windowTimeUs); });
  }
  void setDriveState(std::int32_t state) {
    driveThread_->run([&] { drive_->driveState.send(state); });
  }
  // The captured lines of the source "UHD", without their head.
  std::vector<std::string> uhdLines() {
    std::vector<std::string> out;
    for (const std::string& line : lines_->lines()) {
      if (line.rfind("UHD/", 0) == 0) out.push_back(line.substr(line.find("> ") + 2));
    }
    return out;
  }

  CTestStepper stepper;

 private:
  std::unique_ptr<CLineCapture> lines_;
  CRunner* axis_ = nullptr;
  CRunner* stepperThread_ = nullptr;
  CRunner* driveThread_ = nullptr;
  std::unique_ptr<CMainDriveDouble> drive_;
};

}  // namespace vyxtest
