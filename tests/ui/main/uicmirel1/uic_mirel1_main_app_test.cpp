// The stand-in main application makes the keys, knobs and sounds of the UI
// as its children, binds the favourite key and the two knobs while it is
// initialized, and lets them go again.
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"

namespace {

using UICMirel1::CUICMirel1MainApp;

class MirelMainApp : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    ui_ = &thread("WinThread", 10);
    ui_->run([this] {
      app_ = std::make_unique<CUICMirel1MainApp>();
      ASSERT_TRUE(app_->create());
    });
    ASSERT_TRUE(app_->startBehavior(ui_->getReactiveThread()));
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    ui_->run([this] { app_.reset(); });
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  UICI::CUIConfirmationTokenPtr token() {
    return UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase_.token(), nullptr));
  }
  void onUI(std::function<void()> job) { ui_->run(std::move(job)); }

  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<CUICMirel1MainApp> app_;
  vyxtest::CPhaseRecorder phase_;

 private:
  vyxtest::CMsgBusRuntime bus_;
};

TEST_F(MirelMainApp, WhileInitializedTheFavouriteKeyAndBothKnobsAreBound) {
  auto* map = dynamic_cast<UICUtil::CUIManualIncrementEncoder::CMIEMapAction*>(app_->getEncoderMapModel());
  ASSERT_NE(map, nullptr);
  EXPECT_NE(UICUtil::CUIAudioOutputDevice::getInstance(), nullptr);
  EXPECT_NE(UICUtil::CUIFavoriteFunction::getInvokeAction(), nullptr);
  app_->initialize(token());
  oxf::VirtualClock::drain();
  EXPECT_EQ(phase_.done, 1);
  onUI([&] {
    for (std::size_t code : {1u, 2u}) {
      EXPECT_EQ(map->findEncoder(static_cast<std::uint16_t>(code)), app_->getEncoder(code));
      EXPECT_EQ(app_->getEncoder(code)->getStackSize(), 1u);
    }
    const auto& bindings = app_->getVFMActionDelegator()->getDelegators();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings.front()->getFunctionCode(), CUICMirel1MainApp::kFavoriteFunction);
    EXPECT_EQ(bindings.front()->getAction(), UICUtil::CUIFavoriteFunction::getInvokeAction());
  });
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  EXPECT_EQ(phase_.done, 2);
  onUI([&] {
    for (std::size_t code : {1u, 2u}) {
      EXPECT_EQ(map->findEncoder(static_cast<std::uint16_t>(code)), nullptr);
      EXPECT_EQ(app_->getEncoder(code)->getStackSize(), 0u);
    }
    EXPECT_TRUE(app_->getVFMActionDelegator()->getDelegators().empty());
  });
}

TEST_F(MirelMainApp, TerminateLetsTheKnobMapGo) {
  app_->terminate();
  oxf::VirtualClock::drain();
  EXPECT_EQ(app_->getEncoderMapModel(), nullptr);
}

}  // namespace
