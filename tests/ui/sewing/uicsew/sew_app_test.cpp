#include <gtest/gtest.h>

#include <memory>

#include "core/msgi/channel_fixture.h"
#include "support/msg_bus_runtime.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "system/thm/thread_mgr.h"
#include "ui/framework/uif/model.h"
#include "ui/sewing/uicsew/sew_app.h"

namespace vyxtest {
namespace {

class CChanges final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

class CDoneWatch final : public UICI::IUIConfirmationCB {
 public:
  void onUIConfirmDone() override { ++done; }
  void onUIConfirmFailed() override {}
  UICI::CUIConfirmationTokenPtr token() {
    return UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(SYMI::TConfirmationTokenPtr(), this));
  }
  int done = 0;
};

// The sub-application made on the screen thread "UI".
class SewApp : public ChannelRuntime {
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
      if (app_->getModelSYMRunMode() != nullptr) app_->getModelSYMRunMode()->removeCallback(&runModeChanges_);
      if (app_->getModelScreenHidden() != nullptr) app_->getModelScreenHidden()->removeCallback(&hiddenChanges_);
      app_->getContainer().terminate();
    });
    oxf::VirtualClock::drain();
    ui_->run([this] {
      delete app_->getSewControl();
      app_.reset();
    });
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  void create() {
    ui_->run([this] {
      ASSERT_TRUE(app_->create());
      ASSERT_TRUE(app_->getContainer().startBehavior(
          THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId())));
      app_->getModelSYMRunMode()->addCallback(&runModeChanges_);
      app_->getModelScreenHidden()->addCallback(&hiddenChanges_);
    });
  }
  float hidden() { return app_->getModelScreenHidden()->getValue(); }

  CMsgBusRuntime bus_;
  CRunner* ui_ = nullptr;
  std::unique_ptr<UICSew::CUICSewApp> app_;
  CChanges runModeChanges_;
  CChanges hiddenChanges_;
};

TEST_F(SewApp, AccessorsAreNullBeforeCreate) {
  EXPECT_EQ(app_->getSewControl(), nullptr);
  EXPECT_EQ(app_->getModelSYMRunMode(), nullptr);
  EXPECT_EQ(app_->getModelScreenHidden(), nullptr);
  EXPECT_STREQ(app_->getHandlerName(), "UISubAppSewing");
  create();
  ASSERT_NE(app_->getSewControl(), nullptr);
  EXPECT_STREQ(app_->getSewControl()->getHandlerName(), "CUICSewControl");
  // The control comes first in the container, so it is initialized first.
  const auto& things = app_->getContainer().getThings();
  ASSERT_EQ(things.size(), 3U);
  EXPECT_EQ(things.front(), app_->getSewControl());
  // Its five catalogs are its own children.
  EXPECT_EQ(app_->getSewControl()->getContainer().getThings().size(), 5U);
}

TEST_F(SewApp, TheScreenHiddenFlagFollowsTheHooks) {
  create();
  EXPECT_EQ(app_->getModelScreenHidden()->getMin(), 0.0F);
  EXPECT_EQ(app_->getModelScreenHidden()->getMax(), 1.0F);
  struct SStep {
    const char* hook;
    float hidden;
  };
  const SStep steps[] = {{"showMode", 0.0F}, {"enterSetup", 1.0F}, {"exitSetup", 0.0F},
                         {"deactivate", 1.0F}, {"showMode", 0.0F},  {"activate", 1.0F}};
  CDoneWatch phases;
  for (const SStep& step : steps) {
    const std::string hook = step.hook;
    ui_->run([&] {
      if (hook == "showMode") app_->showMode(0, 3);
      if (hook == "enterSetup") app_->onEnterSetup();
      if (hook == "exitSetup") app_->onExitSetup();
      if (hook == "deactivate") app_->deactivate(phases.token());
      if (hook == "activate") app_->activate(phases.token());
    });
    EXPECT_EQ(hidden(), step.hidden) << hook;
  }
  ui_->run([&] { app_->deactivate(phases.token()); });
  // Each phase is done once the members have taken part in it.
  EXPECT_EQ(phases.done, 3);
}

TEST_F(SewApp, ShowingTheSameModeAgainDoesNotNotify) {
  create();
  ui_->run([this] { app_->showMode(2, 0); });
  EXPECT_EQ(app_->getModelSYMRunMode()->getValue(), 2.0F);
  EXPECT_EQ(runModeChanges_.count, 1);
  ui_->run([this] { app_->showMode(2, 0); });
  EXPECT_EQ(runModeChanges_.count, 1);
  ui_->run([this] { app_->showMode(0, 0); });
  EXPECT_EQ(runModeChanges_.count, 2);
}

TEST_F(SewApp, PhasesWithoutMembersAreConfirmedAtOnce) {
  CDoneWatch phases;
  ui_->run([&] { app_->prepareModeChange(phases.token()); });
  EXPECT_EQ(phases.done, 1);
  ui_->run([&] { app_->deactivate(phases.token()); });
  EXPECT_EQ(phases.done, 2);
  ui_->run([&] { app_->activate(phases.token()); });
  EXPECT_EQ(phases.done, 3);
  EXPECT_TRUE(UICSew::CUICSewApp::isThumbnailSizeSet());
}

}  // namespace
}  // namespace vyxtest
