/*
 * Runs the life cycle of a UI component as a statechart. Public calls such as initialize and start
 * only post events; the state classes react to them with transitions and call back into the owner
 * to activate, run or deactivate. Initializing and uninitializing wait until a confirmation,
 * itself turned into an event, lets them move on. The message handler variant adds a bus
 * subscription to this and passes bus messages through the same event path, so that they are
 * dispatched in the ready state.
 */
#include "ui/framework/uici/ui_reactive.h"

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"
#include "ui/framework/uici/uici_trace.h"

namespace UICI {

namespace {
constexpr const char* kReactiveSource = "uici/iuireactive";
constexpr const char* kHandlerSource = "uici/iuireactiveandmsghandler";
constexpr std::int32_t kBusPriority = 1;

using oxf::OMEvent;
using oxf::TakeEventStatus;
using oxf::eEventConsumed;
using oxf::eEventNotConsumed;
}  // namespace

evUICIDispatchMsg::~evUICIDispatchMsg() {
  // Gives back the reference taken in handleMsg, whether the message was dispatched, ignored in
  // another state or could not be sent.
  if (msg != nullptr) msg->release();
}

// One small class per state; each reacts only to the events of its row.
class IUIReactive::CStates {
 public:
  class CLeaf : public oxf::OMLeafState {
   public:
    CLeaf(const char* name, oxf::OMOrState& parent, IUIReactive& owner, CStates& states)
        : OMLeafState(name, parent), owner_(owner), states_(states) {}

   protected:
    IUIReactive& owner_;
    CStates& states_;
  };

  class CUninitialized final : public CLeaf {
   public:
    using CLeaf::CLeaf;
    TakeEventStatus handle(OMEvent& ev) override {
      switch (ev.getId()) {
        case evUICIInitializeId: {
          auto& init = static_cast<evUICIInitialize&>(ev);
          return owner_.transition(states_.initializing, [&] { owner_.activate(init.token); });
        }
        case evUICITerminateId:
          // Children are told before this statechart reports its own end. Of the states here only
          // this one takes the event, so a component that is ready has to be deinitialized first.
          owner_.terminateChildren();
          return oxf::eEventReachedTerminate;
        default:
          return eEventNotConsumed;
      }
    }
  };

  class CInitializing final : public CLeaf {
   public:
    using CLeaf::CLeaf;
    TakeEventStatus handle(OMEvent& ev) override {
      switch (ev.getId()) {
        case evUICIConfirmDoneId:
          return owner_.transition(states_.ready);
        case evUICIConfirmFailedId:
          // A failed activation returns to the start, from where initialize can be requested
          // again.
          return owner_.transition(states_.uninitialized);
        default:
          return eEventNotConsumed;
      }
    }
  };

  class CLife final : public oxf::OMOrState {
   public:
    CLife(const char* name, oxf::OMOrState& parent, IUIReactive& owner) : OMOrState(name, parent), owner_(owner) {}
    TakeEventStatus handle(OMEvent& ev) override { return owner_.handleInLife(ev); }

   private:
    IUIReactive& owner_;
  };

  class CReady final : public oxf::OMOrState {
   public:
    CReady(oxf::OMOrState& parent, IUIReactive& owner, CStates& states)
        : OMOrState("ready", parent), owner_(owner), states_(states) {}
    TakeEventStatus handle(OMEvent& ev) override {
      // Handled in the enclosing state, so deinitializing works from both initialized and started.
      // Other events go to the handleInReady hook.
      if (ev.getId() == evUICIDeInitializeId) {
        auto& deinit = static_cast<evUICIDeInitialize&>(ev);
        return owner_.transition(states_.uninitializing, [&] { owner_.deactivate(deinit.token); });
      }
      return owner_.handleInReady(ev);
    }

   private:
    IUIReactive& owner_;
    CStates& states_;
  };

  class CInitialized final : public CLeaf {
   public:
    using CLeaf::CLeaf;
    TakeEventStatus handle(OMEvent& ev) override {
      if (ev.getId() != evUICIStartId) return eEventNotConsumed;
      return owner_.transition(states_.started, [&] { owner_.startRunMode(); });
    }
  };

  class CStarted final : public CLeaf {
   public:
    using CLeaf::CLeaf;

   protected:
    void entry() override { owner_.enterStarted(); }
    void exit() override { owner_.exitStarted(); }
  };

  class CUninitializing final : public CLeaf {
   public:
    using CLeaf::CLeaf;
    TakeEventStatus handle(OMEvent& ev) override {
      if (ev.getId() != evUICIConfirmDoneId) return eEventNotConsumed;
      return owner_.transition(states_.uninitialized);
    }
  };

  CStates(IUIReactive& owner, const char* className, const char* orStateName)
      : root(owner, className),
        orState(orStateName, root, owner),
        uninitialized("uninitialized", orState, owner, *this),
        initializing("initializing", orState, owner, *this),
        ready(orState, owner, *this),
        initialized("initialized", ready, owner, *this),
        started("started", ready, owner, *this),
        uninitializing("uninitializing", orState, owner, *this) {}

  // Members are built in this order, and a state needs its parent already built: root, then
  // orState, then ready before its two leaves. Moving a declaration would hand a constructor an
  // unbuilt parent.
  oxf::OMComponentState root;
  CLife orState;
  CUninitialized uninitialized;
  CInitializing initializing;
  CReady ready;
  CInitialized initialized;
  CStarted started;
  CUninitializing uninitializing;
};

IUIReactive::IUIReactive() : IUIReactive("IUIReactive", "UIReactive") {}

IUIReactive::IUIReactive(const char* className, const char* orStateName)
    : states_(std::make_unique<CStates>(*this, className, orStateName)) {}

IUIReactive::~IUIReactive() {
  // The statechart goes with this object: no event may be in it meanwhile.
  stopDeliveries();
}

bool IUIReactive::create() { return true; }

// Looks at the leaves only, as the enclosing states are active along with them. The answer is
// empty while no leaf is active.
const char* IUIReactive::getLifeStateName() const noexcept {
  const oxf::OMState* const leaves[] = {&states_->uninitialized, &states_->initializing, &states_->initialized,
                                        &states_->started, &states_->uninitializing};
  for (const oxf::OMState* leaf : leaves) {
    if (leaf->isActive()) return leaf->getName();
  }
  return "";
}

// An event that send refuses still belongs to this object and is deleted here. The assertion then
// names the source and line passed in, which points at the place of the post.
void IUIReactive::post(OMEvent* ev, const char* sourcePath, std::source_location where) {
  if (send(ev)) return;
  delete ev;
  TCSI::assertionFailed(sourcePath, static_cast<std::int32_t>(where.line()));
}

void IUIReactive::initialize(CUIConfirmationTokenPtr token) {
  // Stored before the event is posted: the confirmation may arrive on another thread before post
  // returns, and a later store would then overwrite its reset.
  pending_.store(ePendingInitialize);
  post(new evUICIInitialize(CUIConfirmationTokenPtr(new CUIConfirmationToken(token, this))),
       kReactiveSource);
}

void IUIReactive::deinitialize(CUIConfirmationTokenPtr token) {
  pending_.store(ePendingDeinitialize);
  post(new evUICIDeInitialize(CUIConfirmationTokenPtr(new CUIConfirmationToken(token, this))),
       kReactiveSource);
}

bool IUIReactive::startBehavior(oxf::OMThread* thread) {
  setReactiveThread(thread);
  // The children in the container start only after this object's own statechart has started, and
  // on the same thread; a failure here leaves them untouched.
  if (!OMReactive::startBehavior()) return false;
  return getContainer().startBehavior(thread);
}

void IUIReactive::start() { post(new evUICIStart, kReactiveSource); }
void IUIReactive::terminate() { post(new evUICITerminate, kReactiveSource); }

void IUIReactive::confirmed(OMEvent* ev, const char* line) {
  TCSI::CTraceSource& source = getTraceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)->writeCString(line);
  }
  post(ev, kReactiveSource);
  // Cleared as the last step, so an override that needs to know what was confirmed has to read the
  // pending kind before it calls the base method.
  pending_.store(ePendingNone);
}

void IUIReactive::onUIConfirmDone() { confirmed(new evUICIConfirmDone, "IUIReactive::onUIConfirmDone"); }
void IUIReactive::onUIConfirmFailed() {
  confirmed(new evUICIConfirmFailed, "IUIReactive::onUIConfirmFailed");
}

void IUIReactive::startRunMode() { getContainer().start(); }
void IUIReactive::terminateChildren() { getContainer().terminate(); }

TakeEventStatus IUIReactive::handleInReady(OMEvent&) { return eEventNotConsumed; }
bool IUIReactive::isStarted() const noexcept { return states_->started.isActive(); }
TakeEventStatus IUIReactive::handleInLife(OMEvent&) { return eEventNotConsumed; }

IUIReactiveAndMsgHandler::IUIReactiveAndMsgHandler() : IUIReactiveAndMsgHandler("IUIReactiveAndMsgHandler") {}
IUIReactiveAndMsgHandler::IUIReactiveAndMsgHandler(const char* className) : IUIReactive(className, "UIApp") {}

bool IUIReactiveAndMsgHandler::resolveRelations() {
  MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::instance();
  // Without a bus the later subscription has nothing to attach to, so the missing bus is reported
  // here as a failure.
  if (manager == nullptr || manager->getBus() == nullptr) return false;
  return IUIReactive::resolveRelations();
}

void IUIReactiveAndMsgHandler::onUIConfirmDone() {
  // One callback serves both confirmations, and the pending kind tells them apart. It is read
  // before the base call, which resets it.
  if (getPendingConfirmation() == ePendingInitialize) {
    subscribe(kBusPriority);
  } else {
    unsubscribe();
  }
  IUIReactive::onUIConfirmDone();
}

void IUIReactiveAndMsgHandler::handleMsg(MSBI::IMsg& msg) {
  // The event is handled later, when the sender may already have let the message go, so it takes a
  // reference of its own.
  msg.addRef();
  post(new evUICIDispatchMsg(&msg), kHandlerSource);
}

TakeEventStatus IUIReactiveAndMsgHandler::handleInReady(OMEvent& ev) {
  // Messages are dispatched in the ready state only; an event that arrives in another state does
  // not get here, and its destructor still releases the message.
  if (ev.getId() != evUICIDispatchMsgId) return eEventNotConsumed;
  static_cast<evUICIDispatchMsg&>(ev).msg->dispatchTo(*this);
  return eEventConsumed;
}

}  // namespace UICI
