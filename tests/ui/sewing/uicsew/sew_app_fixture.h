// The sewing sub-application made on the screen thread "UI" with the
// message bus running; `create` creates it and starts its behaviours there.
// A fixture hooks in after the creation and before the termination.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/msgi/channel_fixture.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"
#include "system/thm/thread_mgr.h"
#include "ui/sewing/uicsew/sew_app.h"

namespace vyxtest {

class SewAppRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    ui_ = &thread("UI", 10);
    ui_->run([this] { app_ = std::make_unique<UICSew::CUICSewApp>(); });
  }
  void TearDown() override {
    ui_->run([this] {
      // A test may have let the sub-application go itself.
      if (app_ == nullptr) return;
      beforeTerminate();
      app_->getContainer().terminate();
    });
    oxf::VirtualClock::drain();
    ui_->run([this] { app_.reset(); });
    afterTerminate();
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  void create() {
    ui_->run([this] {
      ASSERT_TRUE(app_->create());
      ASSERT_TRUE(app_->getContainer().startBehavior(
          THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId())));
      afterCreate();
    });
  }
  // On the screen thread.
  virtual void afterCreate() {}
  virtual void beforeTerminate() {}
  // Once the sub-application is gone, before the threads end.
  virtual void afterTerminate() {}

  CMsgBusRuntime bus_;
  CRunner* ui_ = nullptr;
  std::unique_ptr<UICSew::CUICSewApp> app_;
};

}  // namespace vyxtest
