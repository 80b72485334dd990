// How each production test stands, for a window that shows one button per
// test: whether the test is offered and whether it passed or failed.
//
// A production test is named by the sub mode in which the machine runs it
// (any integer is a key). `CUICSrcModelPTStatusFactory` takes the bus
// message `CMsgPTStatus` (test, enabled, status 0 not yet done, 1 passed,
// 2 failed) and keeps one `CUICSrcModelPTStatus` per test, made by the
// first message or the first `getModel` for it. A button bound to a model
// is visible while its test is offered, selected after a pass and pressed
// after a failure; its value is the status.
//
// References: every model starts at 0; the factory holds one on each in its
// map and `getModel` hands out none (a caller that keeps the model adds its
// own). `deactivate` lets the map go: a window still holding a model keeps
// it, but the next message or `getModel` for that test makes a new one.
//
// Messages are taken only while the factory is subscribed, from its
// confirmed initialization to its confirmed deinitialization, and applied
// only while it is ready. Nothing in the machine sends `CMsgPTStatus` yet:
// the factory is what a production-test window and a sender will meet.
//
// Threads: the screen window thread; messages come from the bus as queued
// events. The map has no lock.
#pragma once

#include <cstdint>
#include <map>

#include "core/msbi/sew_msg_types.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/framework/uif/value_model.h"

namespace UICSrc {

class CUICSrcModelPTStatusFactory : public UICI::IUIReactiveAndMsgHandler {
 public:
  class CUICSrcModelPTStatus : public UIF::CUIFValueModel {
   public:
    // Status codes.
    static constexpr std::int32_t kNotYetDone = 0;
    static constexpr std::int32_t kPassed = 1;
    static constexpr std::int32_t kFailed = 2;

    CUICSrcModelPTStatus(std::int32_t test, bool enabled, std::int32_t status);

    bool isPressed() override { return status_ == kFailed; }
    bool isSelected() override { return status_ == kPassed; }
    bool isVisible() override { return enabled_; }
    float getValue() override { return static_cast<float>(status_); }

    // Stores both and notifies once, unless both are the stored ones.
    void update(bool enabled, std::int32_t status);

    std::int32_t getTest() const noexcept { return test_; }
    bool isTestEnabled() const noexcept { return enabled_; }
    std::int32_t getStatus() const noexcept { return status_; }

   private:
    bool enabled_;
    std::int32_t status_;
    std::int32_t test_;
  };

  CUICSrcModelPTStatusFactory();
  ~CUICSrcModelPTStatusFactory() override;

  // The model of the test, made (not offered, not yet done) when there is
  // none. The caller gets no reference of its own.
  CUICSrcModelPTStatus* getModel(std::int32_t test);
  // The models in the map, for whoever lists them.
  const std::map<std::int32_t, CUICSrcModelPTStatus*>& getModels() const noexcept { return models_; }

  const char* getHandlerName() const override { return "CUICSrcModelPTStatusFactory"; }
  // Updates the test's model, or makes it with the message's values.
  void onMsgPTStatus(MSBI::CMsgPTStatus& msg) override;

  // Enables the status messages, then lets the token go.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  // Lets every model of the map go and empties it, then the token; the
  // message type stays enabled.
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  // Queues the end of the statechart, after which the framework deletes the
  // factory (made with `new`); one whose behaviour never started is deleted
  // at once.
  void terminate() override;

 private:
  // Enters a new model with the factory's reference.
  CUICSrcModelPTStatus* enter(std::int32_t test, bool enabled, std::int32_t status);
  void dropModels();

  std::map<std::int32_t, CUICSrcModelPTStatus*> models_;
};

}  // namespace UICSrc
