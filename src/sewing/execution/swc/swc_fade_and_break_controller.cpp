/*
 * Feeds queued events into a nested state machine whose transitions drive the upper shaft control.
 * An event goes to the active leaf state first and, if not taken there, outward through `running`,
 * when that is active, to `main`, which ends the search. The state objects hold only a reference
 * to the controller and reach each other through its pointers, so they live and die with it. Calls
 * to the shaft go through control(), which may answer null. `toggleNeedle` and `startFadingNow`
 * bypass both queue and states.
 */
#include "sewing/execution/swc/swc_fade_and_break_controller.h"

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_trace.h"
#include "shaftcontrol/usci/upper_shaft_control.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {
namespace {

constexpr const char* kSwcFadeAndBreakControllerSource = "swc/defaultconfig/cswcfadeandbreakcontroller";

// Used twice: CRunning gates its stop handling with it, and isOwnEvent builds on it. A new kind of
// stop event added here also needs its own branch in CRunning::handle, or it is treated as a
// preselected stop.
bool isStopRequest(const oxf::OMEvent& ev) {
  return ev.isTypeOf(evSWCStopBottom_id) || ev.isTypeOf(evSWCStopTop_id) ||
         ev.isTypeOf(evSWCStopPreselected_id);
}

bool isOwnEvent(const oxf::OMEvent& ev) {
  return isStopRequest(ev) || ev.isTypeOf(evSWCStartFading_id) || ev.isTypeOf(evSWCCancelFading_id) ||
         ev.isTypeOf(evSWCStopPositionReached_id);
}

}  // namespace

// ---- states ----

class CSwcFadeAndBreakController::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CSwcFadeAndBreakController& owner) : OMComponentState(owner, "CSwcFadeAndBreakController") {}
};

// Takes whatever no inner state took, without effect.
class CSwcFadeAndBreakController::CMain final : public oxf::OMOrState {
 public:
  explicit CMain(oxf::OMOrState& parent) : OMOrState("main", parent) {}

 protected:
  // Ends the search for events that arrive in the wrong state. Example: evSWCStartFading during
  // waitingForStopped is declined by that state, comes here and is consumed without a transition,
  // so no fading starts. Foreign events are still reported as not consumed.
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    return isOwnEvent(ev) ? oxf::eEventConsumed : oxf::eEventNotConsumed;
  }
};

// Encloses regularRunning and fading so that one handler serves stop requests from both.
// waitingForStopped is its sibling, not its child, which is why a second stop request there does
// not reach this handler.
class CSwcFadeAndBreakController::CRunning final : public oxf::OMOrState {
 public:
  CRunning(CSwcFadeAndBreakController& owner, oxf::OMOrState& parent)
      : OMOrState("running", parent), owner_(owner) {}

 protected:
  oxf::OMState& defaultTransition() override;
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcFadeAndBreakController& owner_;
};

class CSwcFadeAndBreakController::CRegularRunning final : public oxf::OMLeafState {
 public:
  CRegularRunning(CSwcFadeAndBreakController& owner, oxf::OMOrState& parent)
      : OMLeafState("regularRunning", parent), owner_(owner) {}

 protected:
  void entry() override { traceLine(TCSI::eTraceInfo, " -----> regularSewing entered "); }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcFadeAndBreakController& owner_;
};

class CSwcFadeAndBreakController::CFading final : public oxf::OMLeafState {
 public:
  CFading(CSwcFadeAndBreakController& owner, oxf::OMOrState& parent)
      : OMLeafState("fading", parent), owner_(owner) {}

 protected:
  void entry() override { traceLine(TCSI::eTraceInfo, " -----> fading entered "); }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    // A repeated evSWCStartFading is declined here and swallowed by `main`, so activateFading is
    // not sent again while fading. Stop requests are declined too and are then taken by `running`.
    if (!ev.isTypeOf(evSWCCancelFading_id)) return oxf::eEventNotConsumed;
    // The target is named directly, so the default transition of `running` is not involved and the
    // speed has to be restored by this action.
    return owner_.transition(*owner_.itsRegularRunning, [this] { owner_.restoreNormalSpeed(); });
  }

 private:
  CSwcFadeAndBreakController& owner_;
};

class CSwcFadeAndBreakController::CWaitingForStopped final : public oxf::OMLeafState {
 public:
  CWaitingForStopped(CSwcFadeAndBreakController& owner, oxf::OMOrState& parent)
      : OMLeafState("waitingForStopped", parent), owner_(owner) {}

 protected:
  void entry() override { traceLine(TCSI::eTraceInfo, " -----> WaitingForStop entered "); }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    // The only event that leaves this state. Reported while the shaft is running, it is swallowed
    // by `main` and not remembered for a later stop.
    if (!ev.isTypeOf(evSWCStopPositionReached_id)) return oxf::eEventNotConsumed;
    // Into `running`, whose default transition restores the speed again.
    return owner_.transition(*owner_.itsRunning, [this] { owner_.restoreNormalSpeed(); });
  }

 private:
  CSwcFadeAndBreakController& owner_;
};

// Defined after all state classes because binding itsWaitingForStopped to an OMState needs the
// complete class.
oxf::TakeEventStatus CSwcFadeAndBreakController::CRunning::handle(oxf::OMEvent& ev) {
  if (!isStopRequest(ev)) return oxf::eEventNotConsumed;
  oxf::OMState& target = *owner_.itsWaitingForStopped;
  if (ev.isTypeOf(evSWCStopBottom_id)) return owner_.transition(target, [this] { owner_.stopAtBottom(); });
  if (ev.isTypeOf(evSWCStopTop_id)) return owner_.transition(target, [this] { owner_.stopAtTop(); });
  // Only the preselected stop is left: the guard admits three kinds and the two others have
  // returned above.
  return owner_.transition(target, [this] { owner_.stopAtPreselected(); });
}

oxf::TakeEventStatus CSwcFadeAndBreakController::CRegularRunning::handle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSWCStartFading_id)) return oxf::eEventNotConsumed;
  return owner_.transition(*owner_.itsFading, [this] { owner_.applyFadingSpeed(); });
}

// Chooses the leaf whenever `running` itself is the target, as after a reported stop position.
// Fading is therefore not resumed after a stop, even if the stop request came during fading.
oxf::OMState& CSwcFadeAndBreakController::CRunning::defaultTransition() {
  owner_.restoreNormalSpeed();
  return *owner_.itsRegularRunning;
}

// ---- life cycle ----

CSwcFadeAndBreakController::CSwcFadeAndBreakController(oxf::OMThread* thread)
    : OMReactive(thread),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsMain(std::make_unique<CMain>(*itsRoot)),
      itsRunning(std::make_unique<CRunning>(*this, *itsMain)),
      itsRegularRunning(std::make_unique<CRegularRunning>(*this, *itsRunning)),
      itsFading(std::make_unique<CFading>(*this, *itsRunning)),
      itsWaitingForStopped(std::make_unique<CWaitingForStopped>(*this, *itsMain)) {}

// Defaulted here and not in the header because the unique_ptr members need the complete state
// classes to delete them. Members are destroyed in reverse order of declaration, so inner states
// go before the parents they were built with.
CSwcFadeAndBreakController::~CSwcFadeAndBreakController() = default;

bool CSwcFadeAndBreakController::startBehavior() {
  if (CObservableReactive::startBehavior()) return true;
  traceLine(TCSI::eTraceWarning, " CSwcFadeAndBreakController::startBehavior() failed !!!");
  return false;
}

bool CSwcFadeAndBreakController::isInRegularRunning() const { return isIn(*itsRegularRunning); }
bool CSwcFadeAndBreakController::isInFading() const { return isIn(*itsFading); }
bool CSwcFadeAndBreakController::isInWaitingForStopped() const { return isIn(*itsWaitingForStopped); }

// ---- requests ----

void CSwcFadeAndBreakController::postStopBottom() {
  // Each event class is counted separately, so different stops can wait together. With a bottom
  // stop queued before a top stop, the first leads to waitingForStopped and the second is
  // swallowed by `main`.
  if (evSWCStopBottom::getUsedCount() == 0) post(new evSWCStopBottom());
}
void CSwcFadeAndBreakController::postStopPreselected() {
  if (evSWCStopPreselected::getUsedCount() == 0) post(new evSWCStopPreselected());
}
void CSwcFadeAndBreakController::postStopTop() {
  if (evSWCStopTop::getUsedCount() == 0) post(new evSWCStopTop());
}
void CSwcFadeAndBreakController::postCancelFading() {
  if (evSWCCancelFading::getUsedCount() == 0) post(new evSWCCancelFading());
}
void CSwcFadeAndBreakController::postStartFading() {
  if (evSWCStartFading::getUsedCount() == 0) post(new evSWCStartFading());
}
void CSwcFadeAndBreakController::postStopPositionReached() {
  if (evSWCStopPositionReached::getUsedCount() == 0) post(new evSWCStopPositionReached());
}

void CSwcFadeAndBreakController::toggleNeedle() {
  if (USCI::IUpperShaftControl* shaft = control()) shaft->startKickback();
}

// The statechart stays where it is, so a later evSWCCancelFading in regularRunning is swallowed by
// `main` and sends no cancelFading.
void CSwcFadeAndBreakController::startFadingNow() {
  if (USCI::IUpperShaftControl* shaft = control()) shaft->startFading();
}

// An accepted event belongs to the queue; a refused one still belongs to this method and must be
// deleted. Left alive, it would keep the used count above zero and block later posts of its class.
void CSwcFadeAndBreakController::post(oxf::OMEvent* event) {
  if (send(event)) return;
  delete event;
  TCSI::assertionFailed(kSwcFadeAndBreakControllerSource, __LINE__);
}

// ---- shaft-control actions ----

USCI::IUpperShaftControl* CSwcFadeAndBreakController::control() const {
  if (itsIUpperShaftControl == nullptr) traceLine(TCSI::eTraceInfo, " --> itsIUpperShaftControl  not available");
  return itsIUpperShaftControl;
}

void CSwcFadeAndBreakController::applyFadingSpeed() const {
  if (USCI::IUpperShaftControl* shaft = control()) shaft->activateFading();
}
// May run when nothing is fading. A stop out of regularRunning followed by the stop position calls
// cancelFading twice: once from the transition action and once from the default transition of
// `running`.
void CSwcFadeAndBreakController::restoreNormalSpeed() const {
  if (USCI::IUpperShaftControl* shaft = control()) shaft->cancelFading();
}
void CSwcFadeAndBreakController::stopAtBottom() const {
  if (USCI::IUpperShaftControl* shaft = control()) shaft->stopBottom(false);
}
void CSwcFadeAndBreakController::stopAtPreselected() const {
  if (USCI::IUpperShaftControl* shaft = control()) shaft->stopPreselected(false);
}
void CSwcFadeAndBreakController::stopAtTop() const {
  if (USCI::IUpperShaftControl* shaft = control()) shaft->stopTop(false);
}

}  // namespace SWC
