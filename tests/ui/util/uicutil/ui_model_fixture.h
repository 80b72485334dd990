// Test support for the UI models that live on the screen thread and take
// bus messages: the channel runtime with message delivery, the bus, a
// screen thread, and one model made, initialized and started there. Bus
// messages are sent as the bus delivers them; drain the virtual clock before
// reading what the model did.
#pragma once

#include <memory>

#include "core/msgi/channel_fixture.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "ui/framework/uici/ui_confirmation_token.h"

namespace uicutiltest {

template <class TModel>
class ScreenModelRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    ui_ = &thread("WinThread", 10);
    ui_->run([&] {
      model_ = std::make_unique<TModel>();
      makeOnScreen();
    });
    ASSERT_TRUE(model_->create());
    ASSERT_TRUE(model_->resolveRelations());
    ASSERT_TRUE(model_->startBehavior(ui_->getReactiveThread()));
    vyxtest::CPhaseRecorder init;
    model_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(init.token(), nullptr)));
    oxf::VirtualClock::drain();
    ASSERT_EQ(init.done, 1);
    model_->start();
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    // The UI's end: deinitialized, then terminated.
    vyxtest::CPhaseRecorder down;
    model_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(down.token(), nullptr)));
    oxf::VirtualClock::drain();
    ui_->run([&] { model_->terminate(); });
    oxf::VirtualClock::drain();
    ui_->run([&] {
      if (model_->isSubscribed()) model_->unsubscribe();
      model_.reset();
      dropOnScreen();
    });
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  // What the test keeps on the screen thread besides the model.
  virtual void makeOnScreen() {}
  virtual void dropOnScreen() {}

  void send(MSBI::IMsg* msg) {
    (void)bus_.bus().send(msg);
    oxf::VirtualClock::drain();
  }
  template <class F>
  void onScreen(F&& f) {
    ui_->run(std::forward<F>(f));
    oxf::VirtualClock::drain();
  }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<TModel> model_;
};

}  // namespace uicutiltest
