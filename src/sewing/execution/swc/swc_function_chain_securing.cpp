/*
 * Works through a chain of queued events. A request method drops a duplicate, keeps its argument
 * if it has one, and posts an event to the chain itself; the states take these events one at a
 * time and run the actions further down as transition steps. The order is fixed: prime, start,
 * part finished, stop position reached, machine stopped; an event that comes too early is consumed
 * and not remembered. Opening saves the pattern's securing link before setting it, and the saved
 * value, its pattern index and myLinkChanged carry that knowledge to whichever path closes the
 * chain: normal end, cancel or refused start.
 */
#include "sewing/execution/swc/swc_function_chain_securing.h"

#include <algorithm>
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

constexpr const char* kSwcFunctionChainSecuringSource = "swc/defaultconfig/cswcfunctionchainsecuring";
constexpr const char* kName = "CSwcFunctionChainSecuring";
constexpr const char* kWorkingToIdle = "CSwcFunctionChainSecuring: transition   working --> idle";

// Lists the event types that `main` consumes even when no inner state wants them. A type missing
// here is reported as not consumed whenever the active states ignore it, so a new event of this
// chain has to be added.
bool isOwnEvent(const oxf::OMEvent& ev) {
  return ev.isTypeOf(evSwcStartFunctionChainSecuring_id) || ev.isTypeOf(evSwcCancelFunctionChainSecuring_id) ||
         ev.isTypeOf(evSwcFunctionChainSecuringSWCPartFinished_id) ||
         ev.isTypeOf(evSwcFunctionChainStopPositionReached_id) ||
         ev.isTypeOf(evSwcFunctionChainMachineStopped_id) || ev.isTypeOf(evSWCPrimeFunctionChain_id);
}

}  // namespace

// ---- states ----

class CSwcFunctionChainSecuring::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CSwcFunctionChainSecuring& owner) : OMComponentState(owner, kName) {}
};

// Refuses a start that no inner state took and swallows every other event.
class CSwcFunctionChainSecuring::CMain final : public oxf::OMOrState {
 public:
  CMain(CSwcFunctionChainSecuring& owner, oxf::OMOrState& parent) : OMOrState("main", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    if (ev.isTypeOf(evSwcStartFunctionChainSecuring_id)) {
      // The target is `main` itself, so the active substate is left as well. A second start during
      // `working` therefore ends the securing under way and does not queue up behind it.
      return owner_.transition(*this, [this] { owner_.refuseStart(); });
    }
    return isOwnEvent(ev) ? oxf::eEventConsumed : oxf::eEventNotConsumed;
  }

 private:
  CSwcFunctionChainSecuring& owner_;
};

class CSwcFunctionChainSecuring::CIdle final : public oxf::OMLeafState {
 public:
  CIdle(CSwcFunctionChainSecuring& owner, oxf::OMOrState& parent) : OMLeafState("idle", parent), owner_(owner) {}

 protected:
  void entry() override {
    // The LED is the one of the latest admitted prime request; before the first one the id is its
    // initial 0.
    owner_.switchLed(false);
    owner_.isIdle = true;
  }
  void exit() override {
    // Only this state switches the LED, so it stays lit from priming through `triggerPending` and
    // `working` until the chain is back in `idle`.
    owner_.switchLed(true);
    owner_.isIdle = false;
  }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcFunctionChainSecuring& owner_;
};

class CSwcFunctionChainSecuring::CTriggerPending final : public oxf::OMLeafState {
 public:
  CTriggerPending(CSwcFunctionChainSecuring& owner, oxf::OMOrState& parent)
      : OMLeafState("triggerPending", parent), owner_(owner) {}

 protected:
  void entry() override { owner_.isTriggerPending = true; }
  void exit() override { owner_.isTriggerPending = false; }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcFunctionChainSecuring& owner_;
};

class CSwcFunctionChainSecuring::CWorking final : public oxf::OMOrState {
 public:
  CWorking(CSwcFunctionChainSecuring& owner, oxf::OMOrState& parent) : OMOrState("working", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    // Taken in the parent state, so one handler ends the chain from each of the three substates.
    if (!ev.isTypeOf(evSwcCancelFunctionChainSecuring_id)) return oxf::eEventNotConsumed;
    // A cancel restores the link but asks for no sub mode and does not restart the processor; only
    // the end through `stopPending` does these two.
    return owner_.transition(*owner_.itsIdle, [this] {
      traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, kWorkingToIdle);
      owner_.closeFunctionChain();
    });
  }

 private:
  CSwcFunctionChainSecuring& owner_;
};

class CSwcFunctionChainSecuring::CRunningSWCPart final : public oxf::OMLeafState {
 public:
  CRunningSWCPart(CSwcFunctionChainSecuring& owner, oxf::OMOrState& parent)
      : OMLeafState("runningSWCPart", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcFunctionChainSecuring& owner_;
};

class CSwcFunctionChainSecuring::CFinishPending final : public oxf::OMLeafState {
 public:
  CFinishPending(CSwcFunctionChainSecuring& owner, oxf::OMOrState& parent)
      : OMLeafState("finishPending", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CSwcFunctionChainSecuring& owner_;
};

class CSwcFunctionChainSecuring::CStopPending final : public oxf::OMLeafState {
 public:
  CStopPending(CSwcFunctionChainSecuring& owner, oxf::OMOrState& parent)
      : OMLeafState("stopPending", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    if (!ev.isTypeOf(evSwcFunctionChainMachineStopped_id)) return oxf::eEventNotConsumed;
    return owner_.transition(*owner_.itsIdle, [this] {
      traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, kWorkingToIdle);
      // The order matters. The sub mode depends on parameters of the current element, so it is
      // asked for before the restart can rewind the processor to another one. The link is restored
      // before the restart too, or the processor would carry on with the securing link still set.
      owner_.requestAfterActionMode();
      owner_.closeFunctionChain();
      owner_.restartAfterFunctionChain();
    });
  }

 private:
  CSwcFunctionChainSecuring& owner_;
};

// This handler and the three after it stand behind all state classes because each names a target
// state that is declared later than its own class; the compiler must know the complete target type
// to pass it on as a state.
oxf::TakeEventStatus CSwcFunctionChainSecuring::CIdle::handle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSWCPrimeFunctionChain_id)) return oxf::eEventNotConsumed;
  return owner_.transition(*owner_.itsTriggerPending);
}

oxf::TakeEventStatus CSwcFunctionChainSecuring::CTriggerPending::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSwcStartFunctionChainSecuring_id)) {
    // The index is copied out of the event and captured by value, so the action does not depend on
    // the event object.
    const std::int32_t patternIndex = static_cast<evSwcStartFunctionChainSecuring&>(ev).getValue();
    return owner_.transition(*owner_.itsWorking, [this, patternIndex] {
      traceLine(TCSI::eTraceInfo, TCSI::eKindSlave, "CSwcFunctionChainSecuring: transition   idle --> working");
      owner_.openFunctionChain(patternIndex);
    });
  }
  if (ev.isTypeOf(evSwcCancelFunctionChainSecuring_id)) {
    // Nothing has been opened yet, so no link is written back, but the controller's clean-up and
    // the publishing of the current link value still run.
    return owner_.transition(*owner_.itsIdle, [this] { owner_.closeFunctionChain(); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSwcFunctionChainSecuring::CRunningSWCPart::handle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evSwcFunctionChainSecuringSWCPartFinished_id)) return oxf::eEventNotConsumed;
  return owner_.transition(*owner_.itsFinishPending);
}

oxf::TakeEventStatus CSwcFunctionChainSecuring::CFinishPending::handle(oxf::OMEvent& ev) {
  // Reaching the stop position is not yet standstill; the link stays set until the separate
  // stopped event arrives in `stopPending`.
  if (!ev.isTypeOf(evSwcFunctionChainStopPositionReached_id)) return oxf::eEventNotConsumed;
  return owner_.transition(*owner_.itsStopPending);
}

// ---- life cycle ----

CSwcFunctionChainSecuring::CSwcFunctionChainSecuring(ISewingController* controller, oxf::OMThread* thread)
    : OMReactive(thread),
      itsISewingController(controller),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsMain(std::make_unique<CMain>(*this, *itsRoot)),
      itsIdle(std::make_unique<CIdle>(*this, *itsMain)),
      itsTriggerPending(std::make_unique<CTriggerPending>(*this, *itsMain)),
      itsWorking(std::make_unique<CWorking>(*this, *itsMain)),
      itsRunningSWCPart(std::make_unique<CRunningSWCPart>(*this, *itsWorking)),
      itsFinishPending(std::make_unique<CFinishPending>(*this, *itsWorking)),
      itsStopPending(std::make_unique<CStopPending>(*this, *itsWorking)) {
  // The actions use the controller without testing it, so a null pointer has to be caught here. By
  // now the states exist: they are built in the order in which the header declares them, parent
  // before child, because each child takes a reference to its parent. Keep that order when adding
  // a state.
  TCSI::assertThat(controller != nullptr, kSwcFunctionChainSecuringSource);
}

// Defaulted here and not in the header because the unique_ptr members can delete the nested states
// only where their classes are complete. Children are destroyed before their parents, in reverse
// order of declaration.
CSwcFunctionChainSecuring::~CSwcFunctionChainSecuring() = default;

bool CSwcFunctionChainSecuring::startBehavior() {
  if (CObservableReactive::startBehavior()) return true;
  traceLine(TCSI::eTraceFatalError, " CSwcFunctionChainSecuring::startBehavior() failed !!!");
  return false;
}

bool CSwcFunctionChainSecuring::isInIdle() const { return isIn(*itsIdle); }
bool CSwcFunctionChainSecuring::isInTriggerPending() const { return isIn(*itsTriggerPending); }
bool CSwcFunctionChainSecuring::isInRunningSWCPart() const { return isIn(*itsRunningSWCPart); }
bool CSwcFunctionChainSecuring::isInFinishPending() const { return isIn(*itsFinishPending); }
bool CSwcFunctionChainSecuring::isInStopPending() const { return isIn(*itsStopPending); }

// ---- requests ----

void CSwcFunctionChainSecuring::receiveEvSWCPrimeFunctionChain(std::int32_t led) {
  if (!functionchain::admitRequest<evSWCPrimeFunctionChain>(kName, "receiveEvSWCPrimeFunctionChain")) return;
  // Stored before the event is queued, because the exit of `idle` lights the LED from this member
  // and not from the event's value. A dropped request leaves the former id in place.
  ledId = led;
  functionchain::postToChain(*this, new evSWCPrimeFunctionChain(led), kSwcFunctionChainSecuringSource);
}
void CSwcFunctionChainSecuring::receiveEvSwcStartFunctionChainSecuring(std::int32_t patternIndex) {
  if (!functionchain::admitRequest<evSwcStartFunctionChainSecuring>(kName, "receiveEvSwcStartFunctionChainSecuring")) {
    return;
  }
  // The index travels twice: the event carries it to the opening, while this member keeps it until
  // the restart, which runs long after the event is gone.
  startPatternIndex = patternIndex;
  functionchain::postToChain(*this, new evSwcStartFunctionChainSecuring(patternIndex), kSwcFunctionChainSecuringSource);
}
void CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring() {
  if (functionchain::admitRequest<evSwcCancelFunctionChainSecuring>(kName, "receiveEvSwcCancelFunctionChainSecuring")) {
    functionchain::postToChain(*this, new evSwcCancelFunctionChainSecuring(), kSwcFunctionChainSecuringSource);
  }
}
void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainSecuringSWCPartFinished() {
  if (functionchain::admitRequest<evSwcFunctionChainSecuringSWCPartFinished>(
          kName, "receiveEvSwcFunctionChainSecuringSWCPartFinished")) {
    functionchain::postToChain(*this, new evSwcFunctionChainSecuringSWCPartFinished(), kSwcFunctionChainSecuringSource);
  }
}
void CSwcFunctionChainSecuring::receiveEvSwcFunctionChainStopPositionReached() {
  if (functionchain::admitRequest<evSwcFunctionChainStopPositionReached>(
          kName, "receiveEvSwcFunctionChainStopPositionReached")) {
    functionchain::postToChain(*this, new evSwcFunctionChainStopPositionReached(), kSwcFunctionChainSecuringSource);
  }
}
void CSwcFunctionChainSecuring::receivEevSwcFunctionChainMachineStopped() {
  if (functionchain::admitRequest<evSwcFunctionChainMachineStopped>(kName,
                                                                     "receivEevSwcFunctionChainMachineStopped")) {
    functionchain::postToChain(*this, new evSwcFunctionChainMachineStopped(), kSwcFunctionChainSecuringSource);
  }
}

// ---- actions ----

void CSwcFunctionChainSecuring::switchLed(bool on) { (void)CMsgKICActivateLEDSender::send(ledId, on); }

// Chooses a pattern, searches backwards from it for one with a securing link, saves that link's
// value and sets it to true. The start argument serves only to tell a negative index from others;
// the search begins at the current pattern or, for a negative argument in combination mode, at the
// second value of the group bounds.
void CSwcFunctionChainSecuring::openFunctionChain(std::int32_t startArgument) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  (void)itsISewingController->prepareFunctionChainProcessing();
  std::int32_t patternIndex = getCurrentPatternIndex();
  if (startArgument < 0) {
    if (itsISewingController->isCombinationMode()) {
      // All three are preset to the current index, so `second` holds a usable index even if the
      // call leaves it untouched.
      std::int32_t first = patternIndex;
      std::int32_t second = patternIndex;
      std::int32_t third = patternIndex;
      (void)processor->getPatternGroupBounds(first, second, third);
      patternIndex = second;
    } else {
      patternIndex = getCurrentPatternIndex();
    }
  }
  // The nearest pattern at or before the index that carries the link.
  while (processor->getParameter(PARI::SEW_INSERT_SECURING_STITCHES, patternIndex, -1, -1, false).isNull()) {
    // With the search at 3 and links missing on 3 and 2 but present on 1, the loop ends at 1. If
    // pattern 0 has none either, the index drops below 0 and becomes -1, which addresses the
    // current element in the reads and writes below.
    --patternIndex;
    if (patternIndex < 0) {
      traceLine(TCSI::eTraceWarning,
                "CSwcFunctionChainSecuring::openFunctionChain()  --->  could not securing stitches - no "
                "controlLink available on this pattern");
      patternIndex = -1;
      break;
    }
  }
  const PARI::TParameterConstPtr link =
      processor->getParameter(PARI::SEW_INSERT_SECURING_STITCHES, patternIndex, -1, -1, false);
  if (hasValue(link)) {
    // Read before the write below, which would otherwise overwrite the value that closing has to
    // bring back. The index is saved with it because the current pattern may be another one by
    // then.
    savedInsertSecuringStitches = link->getValue(PARI::TEMP, true)->getBool();
    securedPatternIndex = patternIndex;
    myLinkChanged = true;
    functionchain::writePatternLink(PARI::SEW_INSERT_SECURING_STITCHES, true, patternIndex);
  }
  // Written whether or not a securing link was found, so the chain counts as active for the
  // processor in both cases.
  functionchain::writePatternLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, true, patternIndex);
}

void CSwcFunctionChainSecuring::closeFunctionChain() {
  std::optional<functionchain::SRestore> restore;
  // Without a changed link `restore` stays empty and closing leaves the pattern's link alone.
  if (myLinkChanged) restore = functionchain::SRestore{savedInsertSecuringStitches, securedPatternIndex};
  // Cleared at once so that a second close, such as the one after a refused start's own cancel,
  // cannot write the old value again.
  myLinkChanged = false;
  functionchain::closeChain(*itsISewingController, restore);
}

void CSwcFunctionChainSecuring::requestAfterActionMode() {
  functionchain::requestAfterActionMode(*this, PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE,
                                        PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE);
}

void CSwcFunctionChainSecuring::restartAfterFunctionChain() {
  // Outside combination mode the processor is rewound to the start index, or to the current
  // pattern when the start index is negative, but never below 0: start 2 gives 2, start -1 with
  // current 4 gives 4, and -1 with -1 gives 0. Combination mode does no rewind. Both modes end
  // with the forced process trigger.
  const std::int32_t current = getCurrentPatternIndex();
  if (itsISewingController->isCombinationMode()) {
    if (USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor()) {
      std::int32_t first = current;
      std::int32_t second = current;
      std::int32_t third = current;
      (void)processor->getPatternGroupBounds(first, second, third);
    }
  } else {
    (void)itsISewingController->rewindProcessor(startPatternIndex >= 0 ? startPatternIndex : std::max(current, 0),
                                                -1, -1);
  }
  (void)itsISewingController->doForceProcessTrigger();
}

void CSwcFunctionChainSecuring::refuseStart() {
  functionchain::traceRefusedStart(*itsISewingController, "couldn't handle StartFunctionChainSecuring  ===> ");
  // The cancel is only queued and is taken after this transition, while the close below acts at
  // once. If a cancel is already outstanding, no second one is posted.
  receiveEvSwcCancelFunctionChainSecuring();
  closeFunctionChain();
}

}  // namespace SWC
