// The statechart of every UI object with a life of its own (the main
// application, the sub-applications, stateful components and windows).
//
// The life-cycle calls only queue events; the statechart takes them on the
// thread given to `startBehavior` (for the whole UI the screen window
// thread). `initialize` and `deinitialize` wrap the caller's token in a new
// UI token whose callback is this object: `activate` and `deactivate` hand
// copies of it to whatever must finish first, and the caller's phase is done
// only after this object's. The answer comes back as an event, so the
// transition to `ready` (or back to `uninitialized`) happens on the object's
// thread.
//
//   uninitialized --evUICIInitialize / activate--> initializing
//   uninitialized --evUICITerminate / terminateChildren--> ended
//   initializing  --evUICIConfirmDone--> ready (initialized)
//   initializing  --evUICIConfirmFailed--> uninitialized
//   ready         --evUICIDeInitialize / deactivate--> uninitializing
//   initialized   --evUICIStart / startRunMode--> started
//   uninitializing --evUICIConfirmDone--> uninitialized
//
// Everything else is discarded; an event that carries a token lets its
// reference go with the event, so a discarded phase is confirmed at once
// when nobody else holds the token.
//
// Threads: the life-cycle calls and the token callbacks may come from any
// thread; the pending confirmation they write is atomic. A refused post is
// an assertion failure.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <source_location>

#include "core/msbi/msg_handler.h"
#include "platform/oxf/om_reactive.h"
#include "ui/framework/uici/ui_events.h"
#include "ui/framework/uici/ui_thing.h"

namespace UICI {

class IUIReactive : public oxf::OMReactive, public IUIBehavior, public IUIConfirmationCB {
 public:
  enum EPendingConfirmation : std::int32_t {
    ePendingNone = 0,
    ePendingInitialize = 1,
    ePendingDeinitialize = 2,
  };

  IUIReactive();
  ~IUIReactive() override;

  bool create() override;
  void initialize(CUIConfirmationTokenPtr token) override;
  void deinitialize(CUIConfirmationTokenPtr token) override;
  using oxf::OMReactive::startBehavior;
  // Moves the statechart to the thread and starts it; then starts the
  // children's behaviours on the same thread.
  bool startBehavior(oxf::OMThread* thread) override;
  void start() override;
  void terminate() override;

  void onUIConfirmDone() override;
  void onUIConfirmFailed() override;

  std::int32_t getPendingConfirmation() const noexcept { return pending_.load(); }
  // The full name of the active innermost state ("IUIReactive_initialized"),
  // "" before the start and after the end; any thread.
  const char* getLifeStateName() const noexcept;

  // The work of deinitialization and initialization, given a copy of the
  // phase's token.
  virtual void deactivate(CUIConfirmationTokenPtr token) = 0;
  virtual void activate(CUIConfirmationTokenPtr token) = 0;
  // Starts the children.
  virtual void startRunMode();
  // Terminates the children.
  virtual void terminateChildren();

 protected:
  // The names of the class and of the or-state under the root.
  IUIReactive(const char* className, const char* orStateName);

  // Posts the event to the object's thread; a refused post asserts.
  void post(oxf::OMEvent* ev, const char* sourcePath,
            std::source_location where = std::source_location::current());
  // What `ready` does with an event it has no transition for; by default
  // nothing (the event goes on to the enclosing states).
  virtual oxf::TakeEventStatus handleInReady(oxf::OMEvent& ev);
  // What the or-state under the root does with an event no inner state
  // took, in every state; by default nothing.
  virtual oxf::TakeEventStatus handleInLife(oxf::OMEvent& ev);
  // For an object with states of its own inside `started`: they take their
  // events in `handleInReady` while `isStarted`, begin in `enterStarted`
  // and end in `exitStarted` (the object's thread).
  bool isStarted() const noexcept;
  virtual void enterStarted() {}
  virtual void exitStarted() {}

 private:
  class CStates;

  void confirmed(oxf::OMEvent* ev, const char* line);

  std::atomic<std::int32_t> pending_{ePendingNone};
  std::unique_ptr<CStates> states_;
};

// A UI object that also takes bus messages: subscribed while it is
// initialized (from the confirmed initialization to the confirmed
// deinitialization), it receives every bus message as an event and handles
// it on its own thread while `ready`. The derived class fills the type set
// and names the handler.
class IUIReactiveAndMsgHandler : public IUIReactive, public MSBI::CMsgHandler {
 public:
  IUIReactiveAndMsgHandler();

  // False without a message bus manager or its bus.
  bool resolveRelations() override;
  // Subscribes on a confirmed initialization, unsubscribes on a confirmed
  // deinitialization; then as every UI object.
  void onUIConfirmDone() override;
  // Takes one reference to the message and posts it to the object's thread.
  void handleMsg(MSBI::IMsg& msg) override;

 protected:
  // The name of the derived class, for its state names.
  explicit IUIReactiveAndMsgHandler(const char* className);
  oxf::TakeEventStatus handleInReady(oxf::OMEvent& ev) override;
};

}  // namespace UICI
