// The operator's OK and Cancel answers to a step of a service or
// production test: for each button a presentation model that decides when
// it is visible and an action that sends the answer.
//
// The models follow the state of the running test that the bus reports as
// `CMsgSrcResponse`:
//
//   state                 OK visible  Cancel visible
//   0 not yet started     no          yes
//   1 running             no          no
//   2 stepping            no          no
//   3 passed              yes         yes
//   4 failed              no          yes
//   any other             no          yes
//
// A response that repeats the stored state notifies nobody; `reset` (the
// service component calls it whenever it shows a mode) brings both back to
// 0. The actions send `CMsgSRCTestUserConfirmed` with 0 (OK) or 1 (Cancel)
// only while the machine's last reported run mode is Service (2) or
// ProductionTest (4); in any other run mode a press sends nothing. The bus
// bridge carries the answer onto the bus as `CMsgPTUserConfirmed`; the
// script runner takes it as an abort request for its script.
//
// Life: `create` makes the two models and the two actions with one
// reference each, `terminateChildren` (the statechart's end) gives them
// back; the getters hand out no reference. Responses are taken only while
// the factory is subscribed, from its confirmed initialization to its
// confirmed deinitialization; before that the models stay at 0. The owner's
// container terminates the factory, which the framework then deletes (it is
// made with `new`).
//
// Threads: the screen window thread; responses come from the bus as queued
// events.
#pragma once

#include <cstdint>

#include "core/msbi/msg_types.h"
#include "scripts/srci/service_test_msgs.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/framework/uif/model.h"

namespace UICSrc {

class CUICSrcPTUserConfirmationFactory : public UICI::IUIReactiveAndMsgHandler {
 public:
  // The last test state; the derived models say what it shows.
  class CUICSrcModelPTUserConfirmation : public UIF::CUIFPresentationModel {
   public:
    // Stores a different state and notifies; an equal one changes nothing.
    void setState(std::int32_t state);
    std::int32_t getState() const noexcept { return state_; }

   private:
    std::int32_t state_ = SRCI::eTestNotYetStarted;
  };

  // Visible after a pass.
  class CUICSrcModelPTUserOKConfirmation : public CUICSrcModelPTUserConfirmation {
   public:
    bool isVisible() override { return getState() == SRCI::eTestPassed; }
  };

  // Visible unless a test runs or steps.
  class CUICSrcModelPTUserCancelConfirmation : public CUICSrcModelPTUserConfirmation {
   public:
    bool isVisible() override;
  };

  // Sends its confirmation in the run modes Service and ProductionTest.
  class CUICSrcActionPTUserConfirmation : public UICI::IUIAction,
                                          public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender {
   public:
    explicit CUICSrcActionPTUserConfirmation(std::int32_t confirmation) : confirmation_(confirmation) {}
    using UICI::IUIAction::execute;
    // The value is not read.
    void execute(float value) override;

   private:
    std::int32_t confirmation_;
  };

  class CUICSrcActionPTUserOKConfirmation : public CUICSrcActionPTUserConfirmation {
   public:
    CUICSrcActionPTUserOKConfirmation() : CUICSrcActionPTUserConfirmation(SRCI::eConfirmedOK) {}
  };

  class CUICSrcActionPTUserCancelConfirmation : public CUICSrcActionPTUserConfirmation {
   public:
    CUICSrcActionPTUserCancelConfirmation() : CUICSrcActionPTUserConfirmation(SRCI::eConfirmationCancelled) {}
  };

  CUICSrcPTUserConfirmationFactory();
  ~CUICSrcPTUserConfirmationFactory() override;

  // The two models, then the two actions, one reference each; true.
  bool create() override;
  // Enables the responses, then lets the token go.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  // Queues the end of the statechart; the framework then deletes the
  // factory (one whose behaviour never started goes at once).
  void terminate() override;
  // Gives back the references of `create`.
  void terminateChildren() override;

  const char* getHandlerName() const override { return "CUICSrcPTUserConfirmationFactory"; }
  // Both models take the state, OK first.
  void onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) override;
  // Both models back to 0, Cancel first.
  void reset();

  // Each null before `create` and after the end; no reference is added.
  UIF::IUIFActionCB* getCancelAction() const noexcept { return cancelAction_; }
  UIF::IUIFActionCB* getOKAction() const noexcept { return okAction_; }
  UIF::CUIFPresentationModel* getCancelModel() const noexcept { return cancelModel_; }
  UIF::CUIFPresentationModel* getOKModel() const noexcept { return okModel_; }

 private:
  void releaseChildren();

  CUICSrcActionPTUserCancelConfirmation* cancelAction_ = nullptr;
  CUICSrcActionPTUserOKConfirmation* okAction_ = nullptr;
  CUICSrcModelPTUserCancelConfirmation* cancelModel_ = nullptr;
  CUICSrcModelPTUserOKConfirmation* okModel_ = nullptr;
};

}  // namespace UICSrc
