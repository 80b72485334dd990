// Test support for the main application's tests: the main application made
// on a "WinThread" runner over a running message bus, its behaviour started;
// `token` gives a phase token whose end the recorder counts, `onUI` runs a
// job on the window thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/msgi/channel_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"
#include "ui/sewing/uicsew/stitch_view.h"

namespace uicmirel1test {

using UICMirel1::CUIMainApp;

class MirelMainApp : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    ui_ = &thread("WinThread", 10);
    ui_->run([this] {
      app_ = std::make_unique<CUIMainApp>();
      ASSERT_TRUE(app_->create());
    });
    ASSERT_TRUE(app_->startBehavior(ui_->getReactiveThread()));
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    // As the UI manager does: the drawing the sewing window's views share
    // goes right after the main application, on the window thread.
    ui_->run([this] {
      app_.reset();
      UICSew::releaseSharedDrawing();
    });
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  UICI::CUIConfirmationTokenPtr token() {
    return UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase_.token(), nullptr));
  }
  void onUI(std::function<void()> job) { ui_->run(std::move(job)); }

  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<CUIMainApp> app_;
  vyxtest::CPhaseRecorder phase_;

 private:
  vyxtest::CMsgBusRuntime bus_;
};

}  // namespace uicmirel1test
