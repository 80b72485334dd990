// The value models through which a window starts, steps and stops the
// service test of the current sub mode and shows how it stands.
//
// The test itself runs elsewhere: whoever owns the test of the mode (the
// service component's script runner, other subsystems' tests) takes the bus
// message `CMsgSrcCommand` (0 start, 1 step, 2 stop) and reports with
// `CMsgSrcResponse` (0 not yet started, 1 running, 2 stepping, 3 passed,
// 4 failed). A test is active while its state is 1 or 2.
//
// `CUICSrcModelState` holds the last state a response brought; the three
// others derive from it and send a command when a widget sets their value:
//
//   model                  min max  value                          setValue(x) sends
//   CUICSrcModelState      0   4    the state                      nothing
//   CUICSrcModelStartStep  0   2    1 running, 2 stepping, else 0  step while active, else start
//   CUICSrcModelStartStop  0   1    1 while active, else 0         start for x != 0, stop for 0
//   CUICSrcModelStep       0   1    1 while active, else 0         step
//
// Each is selected while the test is active. Setting a value never changes
// the state: only a response does, and every response notifies, also one
// that repeats the state. `reset` brings the state back to 0 and notifies.
// A command without a message bus is dropped with an error line on
// "UICSrc".
//
// Life: a model is made with `new` (no thread; `startBehavior` gives it the
// owner's) and added to its owner's children. `create` takes the first
// reference on the value face, `terminate` gives it back; windows add and
// drop their own meanwhile. Responses are taken only while the model is
// subscribed, from its confirmed initialization to its confirmed
// deinitialization. The last release queues `evUICITerminate`, which the
// statechart takes in `uninitialized` only: it ends there and the framework
// deletes the model on its thread. So the last reference must go after the
// deinitialization (the owner's container terminates its children only
// then); a model released for the last time while still initialized is
// never deleted. One that never started its behaviour is deleted at once.
//
// Threads: the screen window thread; responses come from the bus as queued
// events.
#pragma once

#include <cstdint>

#include "core/msbi/msg_types.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/framework/uif/value_model.h"

namespace UICSrc {

class CUICSrcModelState : public UICI::IUIReactiveAndMsgHandler, public UIF::CUIFValueModel {
 public:
  CUICSrcModelState();
  ~CUICSrcModelState() override;

  float getMin() override { return 0.0f; }
  float getMax() override { return 4.0f; }
  float getValue() override { return static_cast<float>(testState_); }
  bool isSelected() override { return isTestActive(); }
  // Only a response changes the state.
  void setValue(float /*value*/) override {}

  std::int32_t getTestState() const noexcept { return testState_; }
  // Running (1) or stepping (2).
  bool isTestActive() const noexcept;
  // State 0, observers notified.
  void reset();

  // The value face as windows hold it.
  UIF::CUIFValueModel& getValueModel() noexcept { return *this; }

  const char* getHandlerName() const override { return "CUICSrcModelState"; }
  // Stores the response and notifies, whether or not it changed.
  void onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) override;

  // The first reference on the value face; true.
  bool create() override;
  // Gives that reference back.
  void terminate() override;
  // Enables the responses, then lets the token go.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  // No children.
  void startRunMode() override {}
  void terminateChildren() override {}

 protected:
  // The name of the derived class, for its state names.
  explicit CUICSrcModelState(const char* className);
  // Queues the end of the statechart, after which the framework deletes the
  // model (see the header comment).
  void onLastRelease() override;
  // Hands a new `CMsgSrcCommand` with the command to the bus.
  static void sendCommand(std::int32_t command);

 private:
  std::int32_t testState_ = MSBI::CMsgSrcResponse::eTestNotYetStarted;
};

class CUICSrcModelStartStep : public CUICSrcModelState {
 public:
  CUICSrcModelStartStep();
  float getMin() override { return 0.0f; }
  float getMax() override { return 2.0f; }
  float getValue() override;
  // Step while a test is active, else start; the value is not read.
  void setValue(float value) override;
  const char* getHandlerName() const override { return "CUICSrcModelStartStep"; }
};

class CUICSrcModelStartStop : public CUICSrcModelState {
 public:
  CUICSrcModelStartStop();
  float getMin() override { return 0.0f; }
  float getMax() override { return 1.0f; }
  float getValue() override { return isTestActive() ? 1.0f : 0.0f; }
  // Start for any value but 0, stop for 0, whatever the state.
  void setValue(float value) override;
  const char* getHandlerName() const override { return "CUICSrcModelStartStop"; }
};

class CUICSrcModelStep : public CUICSrcModelState {
 public:
  CUICSrcModelStep();
  float getMin() override { return 0.0f; }
  float getMax() override { return 1.0f; }
  float getValue() override { return isTestActive() ? 1.0f : 0.0f; }
  // Step in any state; the value is not read.
  void setValue(float value) override;
  const char* getHandlerName() const override { return "CUICSrcModelStep"; }
};

}  // namespace UICSrc
