/*
 * Steps the foot controller's back kick from idle through a fixed series of waits and back to
 * idle. A start first looks up the securing mode: if one is set, it is handed to the sewing
 * controller and the chain enters `working`, otherwise the chain finishes on the spot. Inside
 * `working` the chain waits for its own part-finished event, then the stop position, then the
 * machine stop, each counting only in its own step. The receive methods post the events, the
 * states choose the transitions, and the action methods at the end do the work through the sewing
 * controller and the shared chain helpers. The after-action mode is requested when the chain
 * finishes, not when it is cancelled or a start is refused.
 */
#include "sewing/execution/swc/swc_function_chain_foot_controller_back_kick.h"

#include <optional>
#include <string>

#include "parameters/pari/param_ids.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_function_chain_support.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcFunctionChainFootControllerBackKickSource = "swc/defaultconfig/cswcfunctionchainfootcontrollerbackkick";
constexpr const char* kName = "CSwcFunctionChainFootControllerBackKick";
// Traced for both outcomes of a start taken in idle, including the one that returns to idle
// without entering `working`.
constexpr const char* kIdleToWorking = "CSwcFunctionChainFootControllerBackKick: transition 1  idle --> working";

// Lists what `main` may swallow. An event of this chain left out here would be reported as not
// consumed when it arrives in the wrong state.
bool isOwnEvent(const oxf::OMEvent& ev) {
  return ev.isTypeOf(evSwcStartFunctionChainFootControllerBackKick_id) ||
         ev.isTypeOf(evSwcCancelFunctionChainFootControllerBackKick_id) ||
         ev.isTypeOf(evSwcFunctionChainFootControllerBackKickSWCPartFinished_id) ||
         ev.isTypeOf(evSwcFunctionChainFootControllerBackKickStopPositionReached_id) ||
         ev.isTypeOf(evSwcFunctionChainFootControllerBackKickMachineStopped_id);
}

}  // namespace

// ---- states ----

class CSwcFunctionChainFootControllerBackKick::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CSwcFunctionChainFootControllerBackKick& owner) : OMComponentState(owner, kName) {}
};

// Refuses a start while working and swallows every other event.
class CSwcFunctionChainFootControllerBackKick::CMain final : public oxf::OMOrState {
 public:
  CMain(CSwcFunctionChainFootControllerBackKick& owner, oxf::OMOrState& parent)
      : OMOrState("main", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcFunctionChainFootControllerBackKick& owner_;
};

// The resting state, and the only one that takes a start. Its entry and exit keep the owner's
// isIdle flag in step with the statechart, so no transition has to set the flag itself.
class CSwcFunctionChainFootControllerBackKick::CIdle final : public oxf::OMLeafState {
 public:
  CIdle(CSwcFunctionChainFootControllerBackKick& owner, oxf::OMOrState& parent)
      : OMLeafState("idle", parent), owner_(owner) {}

 protected:
  void entry() override { owner_.isIdle = true; }
  void exit() override { owner_.isIdle = false; }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcFunctionChainFootControllerBackKick& owner_;
};

// Encloses the three steps so that a cancel is handled once for whichever is active. A cancel that
// arrives in idle does not come here; `main` swallows it.
class CSwcFunctionChainFootControllerBackKick::CWorking final : public oxf::OMOrState {
 public:
  CWorking(CSwcFunctionChainFootControllerBackKick& owner, oxf::OMOrState& parent)
      : OMOrState("working", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    if (!ev.isTypeOf(evSwcCancelFunctionChainFootControllerBackKick_id)) return oxf::eEventNotConsumed;
    return owner_.transition(*owner_.itsIdle, [this] {
      traceLine(TCSI::eTraceInfo, TCSI::eKindSlave,
                "CSwcFunctionChainFootControllerBackKick: transition 3  working --> idle");
      // A cancelled chain only closes. Unlike the regular end in CStopPending, it does not request
      // the after-action mode.
      owner_.closeFunctionChain();
    });
  }

 private:
  CSwcFunctionChainFootControllerBackKick& owner_;
};

// A state of `working`: traces its entry and exit, and moves on to the next
// state on its one event.
class CSwcFunctionChainFootControllerBackKick::CWorkingChild : public oxf::OMLeafState {
 public:
  // The name is kept as a pointer and read again on each entry and exit, so it must outlive the
  // state; the subclasses pass string literals.
  CWorkingChild(const char* name, CSwcFunctionChainFootControllerBackKick& owner, oxf::OMOrState& parent,
                oxf::OMEventId trigger)
      : OMLeafState(name, parent), owner_(owner), name_(name), trigger_(trigger) {}

 protected:
  void entry() override {
    traceLine(TCSI::eTraceWarning, TCSI::eKindProcessing, std::string(" enter   ") + name_);
  }
  void exit() override { traceLine(TCSI::eTraceWarning, TCSI::eKindProcessing, std::string(" exit    ") + name_); }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    // Anything but the trigger goes outward: a cancel to `working`, a start or an event meant for
    // another step to `main`.
    if (!ev.isTypeOf(trigger_)) return oxf::eEventNotConsumed;
    return next();
  }
  // Supplies the transition for the trigger, so a subclass decides only where to go and what to do
  // on the way, while the event test stays in one place.
  virtual oxf::TakeEventStatus next() = 0;

  CSwcFunctionChainFootControllerBackKick& owner_;

 private:
  const char* const name_;
  const oxf::OMEventId trigger_;
};

// A step that triggers its own end: entering it requests the very event it waits for.
class CSwcFunctionChainFootControllerBackKick::CRunningSWCPart final : public CWorkingChild {
 public:
  CRunningSWCPart(CSwcFunctionChainFootControllerBackKick& owner, oxf::OMOrState& parent)
      : CWorkingChild("runningSWCPart", owner, parent, evSwcFunctionChainFootControllerBackKickSWCPartFinished_id) {}

 protected:
  void entry() override {
    CWorkingChild::entry();
    // The event goes through the queue, so the step is left only when the chain takes it, not
    // during this entry. If the request is not admitted, the step stays active until such an event
    // or a cancel arrives.
    owner_.receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished();
  }
  oxf::TakeEventStatus next() override;
};

// Waits for the stop position before the machine stop can count. A machine-stopped event that
// arrives in this step is swallowed by `main` and not remembered, so stopPending then needs a
// further one.
class CSwcFunctionChainFootControllerBackKick::CFinishPending final : public CWorkingChild {
 public:
  CFinishPending(CSwcFunctionChainFootControllerBackKick& owner, oxf::OMOrState& parent)
      : CWorkingChild("finishPending", owner, parent,
                      evSwcFunctionChainFootControllerBackKickStopPositionReached_id) {}

 protected:
  oxf::TakeEventStatus next() override;
};

class CSwcFunctionChainFootControllerBackKick::CStopPending final : public CWorkingChild {
 public:
  CStopPending(CSwcFunctionChainFootControllerBackKick& owner, oxf::OMOrState& parent)
      : CWorkingChild("stopPending", owner, parent, evSwcFunctionChainFootControllerBackKickMachineStopped_id) {}

 protected:
  // The regular end of the chain, with the same two actions in the same order as a start that had
  // nothing to secure.
  oxf::TakeEventStatus next() override {
    return owner_.transition(*owner_.itsIdle, [this] {
      traceLine(TCSI::eTraceInfo, TCSI::eKindSlave,
                "CSwcFunctionChainFootControllerBackKick: transition 2  working --> idle");
      owner_.requestAfterActionMode();
      owner_.closeFunctionChain();
    });
  }
};

// Idle takes each start it sees, so a start gets this far only while a step of `working` is
// active. The refusal is itself a transition to idle: it also ends the chain that was running, and
// the refused start is not kept for later.
oxf::TakeEventStatus CSwcFunctionChainFootControllerBackKick::CMain::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSwcStartFunctionChainFootControllerBackKick_id)) {
    return owner_.transition(*owner_.itsIdle, [this] { owner_.refuseStart(); });
  }
  return isOwnEvent(ev) ? oxf::eEventConsumed : oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSwcFunctionChainFootControllerBackKick::CIdle::handle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSwcStartFunctionChainFootControllerBackKick_id)) return oxf::eEventNotConsumed;
  // Called before any transition because its result selects the target. It is more than a test:
  // when it answers true, the securing stitch mode has already been passed to the sewing
  // controller.
  if (owner_.insertBackKickSecuring()) {
    return owner_.transition(*owner_.itsWorking, [this] {
      traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, kIdleToWorking);
      // Fading is requested while moving into `working`, ahead of the waits for the stop position
      // and the machine stop.
      owner_.itsISewingController->startFadingImmediately();
    });
  }
  // Nothing to secure, so the chain completes within this one event: idle is left and entered
  // again, with the closing actions in between, and no step of `working` is entered.
  return owner_.transition(*owner_.itsIdle, [this] {
    traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, kIdleToWorking);
    owner_.requestAfterActionMode();
    owner_.closeFunctionChain();
  });
}

// Defined outside its class because the target state, CFinishPending, is only declared at that
// point and the conversion to a base state needs its full definition.
oxf::TakeEventStatus CSwcFunctionChainFootControllerBackKick::CRunningSWCPart::next() { return owner_.transition(*owner_.itsFinishPending); }

oxf::TakeEventStatus CSwcFunctionChainFootControllerBackKick::CFinishPending::next() { return owner_.transition(*owner_.itsStopPending); }

// ---- life cycle ----

CSwcFunctionChainFootControllerBackKick::CSwcFunctionChainFootControllerBackKick(ISewingController* controller,
                                                                                 oxf::OMThread* thread)
    : OMReactive(thread),
      itsISewingController(controller),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsMain(std::make_unique<CMain>(*this, *itsRoot)),
      itsIdle(std::make_unique<CIdle>(*this, *itsMain)),
      itsWorking(std::make_unique<CWorking>(*this, *itsMain)),
      itsRunningSWCPart(std::make_unique<CRunningSWCPart>(*this, *itsWorking)),
      itsFinishPending(std::make_unique<CFinishPending>(*this, *itsWorking)),
      itsStopPending(std::make_unique<CStopPending>(*this, *itsWorking)) {
  // The actions use the controller without testing it, so it must be set here and outlive the
  // chain.
  TCSI::assertThat(controller != nullptr, kSwcFunctionChainFootControllerBackKickSource);
}

// Placed where the state classes are complete, as the unique_ptr members require.
CSwcFunctionChainFootControllerBackKick::~CSwcFunctionChainFootControllerBackKick() = default;

bool CSwcFunctionChainFootControllerBackKick::startBehavior() {
  // The qualified call selects the base version; an unqualified one would call this method again.
  if (CObservableReactive::startBehavior()) return true;
  traceLine(TCSI::eTraceFatalError, " CSwcFunctionChainFootControllerBackKick::startBehavior() failed !!!");
  return false;
}

bool CSwcFunctionChainFootControllerBackKick::isInIdle() const { return isIn(*itsIdle); }
bool CSwcFunctionChainFootControllerBackKick::isInRunningSWCPart() const { return isIn(*itsRunningSWCPart); }
bool CSwcFunctionChainFootControllerBackKick::isInFinishPending() const { return isIn(*itsFinishPending); }
bool CSwcFunctionChainFootControllerBackKick::isInStopPending() const { return isIn(*itsStopPending); }

// ---- requests ----

void CSwcFunctionChainFootControllerBackKick::receiveEvSwcStartFunctionChainFootControllerBackKick(
    std::int32_t patternIndex) {
  // The admission test comes before the event is created. A request that is not admitted leaves no
  // event behind and does not touch startPatternIndex.
  if (!functionchain::admitRequest<evSwcStartFunctionChainFootControllerBackKick>(
          kName, "receiveEvSwcStartFunctionChainFootControllerBackKick")) {
    return;
  }
  // Stored before the event is posted, so the chain cannot take the start while the member still
  // holds an older index. The value is written even if `main` later refuses the start because the
  // chain is working.
  startPatternIndex = patternIndex;
  functionchain::postToChain(*this, new evSwcStartFunctionChainFootControllerBackKick(patternIndex), kSwcFunctionChainFootControllerBackKickSource);
}
void CSwcFunctionChainFootControllerBackKick::receiveEvSwcCancelFunctionChainFootControllerBackKick() {
  if (functionchain::admitRequest<evSwcCancelFunctionChainFootControllerBackKick>(
          kName, "receiveEvSwcCancelFunctionChainFootControllerBackKick")) {
    functionchain::postToChain(*this, new evSwcCancelFunctionChainFootControllerBackKick(), kSwcFunctionChainFootControllerBackKickSource);
  }
}
// Called by CRunningSWCPart on its own entry. Taken in another state, the event is swallowed by
// `main` and does not advance the chain.
void CSwcFunctionChainFootControllerBackKick::receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished() {
  if (functionchain::admitRequest<evSwcFunctionChainFootControllerBackKickSWCPartFinished>(
          kName, "receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished")) {
    functionchain::postToChain(*this, new evSwcFunctionChainFootControllerBackKickSWCPartFinished(), kSwcFunctionChainFootControllerBackKickSource);
  }
}
void CSwcFunctionChainFootControllerBackKick::receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached() {
  if (functionchain::admitRequest<evSwcFunctionChainFootControllerBackKickStopPositionReached>(
          kName, "receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached")) {
    functionchain::postToChain(*this, new evSwcFunctionChainFootControllerBackKickStopPositionReached(), kSwcFunctionChainFootControllerBackKickSource);
  }
}
void CSwcFunctionChainFootControllerBackKick::receivEevSwcFunctionChainMachineStopped() {
  if (functionchain::admitRequest<evSwcFunctionChainFootControllerBackKickMachineStopped>(
          kName, "receivEevSwcFunctionChainMachineStopped")) {
    functionchain::postToChain(*this, new evSwcFunctionChainFootControllerBackKickMachineStopped(), kSwcFunctionChainFootControllerBackKickSource);
  }
}

// ---- actions ----

bool CSwcFunctionChainFootControllerBackKick::insertBackKickSecuring() {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  // Without a processor there is no mode to read, which counts as no securing: the start then
  // finishes at once.
  if (processor == nullptr) return false;
  const PARI::TParameterConstPtr mode =
      processor->getParameter(PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, -1, -1, -1, false);
  // hasValue comes first because the value is read through the pointer. Example: a stored 0
  // answers false and the chain closes right away, while a stored 2 is passed on and the chain
  // enters runningSWCPart.
  if (!hasValue(mode) || mode->getValue(PARI::TEMP, true)->getLong() == 0) return false;
  (void)itsISewingController->changeSecuringStitchMode(mode, true);
  // True says that a mode was set and passed on. The result of changeSecuringStitchMode is
  // dropped, so the chain enters `working` whatever that call answered.
  return true;
}

// Hands the shared helper the two parameters that belong to the back kick, one for the thread
// cutter and one for raising the presser foot.
void CSwcFunctionChainFootControllerBackKick::requestAfterActionMode() {
  functionchain::requestAfterActionMode(*this, PARI::SEW_THREAD_CUTTER_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE,
                                        PARI::SEW_PRESSER_FOOT_RAISING_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE);
}

// Runs on each way back to idle: the regular end, a cancel, a start with nothing to secure and a
// refused start.
void CSwcFunctionChainFootControllerBackKick::closeFunctionChain() {
  // The back kick never changes the securing link of a pattern; its close
  // clears the link of the current element.
  functionchain::closeChain(*itsISewingController, functionchain::SRestore{false, -1});
}

void CSwcFunctionChainFootControllerBackKick::refuseStart() {
  functionchain::traceRefusedStart(*itsISewingController,
                                   "couldn't handle StartFunctionChainFootControllerBackKick  ===> ");
  // Runs as the action of the transition to idle. The cancel is only queued, so if no other start
  // is taken before it, it finds the chain in idle and `main` swallows it; the actual closing is
  // the direct call that follows.
  receiveEvSwcCancelFunctionChainFootControllerBackKick();
  closeFunctionChain();
}

}  // namespace SWC
