/*
 * Turns the edges of a position window into notifications that tell the coordinate distributor
 * when to handle absolute and when relative coordinates. The window receiver records the new
 * region and then fires a trigger, which the statechart handles inside the same call. If
 * configured to, the chart holds back the relative notification until an LMS value arrives or a
 * timeout expires. Silent mode suspends the notifications, while the region is still tracked so
 * that leaving it resumes in the matching state. The window must be registered separately with
 * registerTriggerWindow, which needs a configuration.
 */
#include "sewing/execution/swc/swc_clock_generator.h"

#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_coord_distributor_interface.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kSwcClockGeneratorSource = "swc/defaultconfig/cswcclockgenerator";

// The internal events: triggered operations, taken inside the caller's
// call and never queued.
enum EClockEvent : oxf::OMEventId {
  toEnterAbsoluteCoordsWindow_CSwcClockGenerator_Event = 31000,
  toEnterRelativeCoordsWindow_CSwcClockGenerator_Event = 31001,
  toEnterSilentMode_CSwcClockGenerator_Event = 31002,
  toExitSilentMode_CSwcClockGenerator_Event = 31003,
  toValueFromLMSReceived_CSwcClockGenerator_Event = 31004,
};

// Lives on the stack of take(), so deletion after consumption is switched off; the framework would
// otherwise delete an object that was not allocated with new.
class CClockEvent final : public oxf::OMEvent {
 public:
  explicit CClockEvent(oxf::OMEventId id) noexcept : OMEvent(id) { setDeleteAfterConsume(false); }
};

void info(const char* text) { traceLine(TCSI::eTraceInfo, text); }

}  // namespace

// ---------------------------------------------------------------- window receiver

CSwcClockGenerator::CSwcEnterRelativeCoordsWindow::CSwcEnterRelativeCoordsWindow(
    CSwcClockGenerator* clockGenerator)
    : itsCSwcClockGenerator((TCSI::assertThat(clockGenerator != nullptr, kSwcClockGeneratorSource), *clockGenerator)) {
  // The callback runs the statechart synchronously, so the receiver is bound to the same thread as
  // the generator's other events.
  setThread(clockGenerator->getReactiveThread());
}

void CSwcClockGenerator::CSwcEnterRelativeCoordsWindow::onCMsgUMSPositionWindowReached(
    UMSI::CMsgUMSPositionWindowReached& message) {
  // Edges in any other direction only keep the region right.
  if (message.isInWindow()) {
    // The region is updated before the trigger fires, so the distributor already knows the new
    // region when the transition notifies it.
    itsCSwcClockGenerator.setInWindow(true);
    if (message.getDirection() == 1) itsCSwcClockGenerator.enterRelativeCoordsWindow();
  } else {
    itsCSwcClockGenerator.setInWindow(false);
    if (message.getDirection() == 1) itsCSwcClockGenerator.enterAbsoluteCoordsWindow();
  }
}

// ---------------------------------------------------------------- construction

CSwcClockGenerator::CSwcClockGenerator(ISewingController* controller,
                                       ISwcCoordDistributor* distributor, oxf::OMThread* thread)
    : OMReactive(thread), itsISewingController(controller), itsISwcCoordDistributor(distributor) {
  TCSI::assertThat(distributor != nullptr, kSwcClockGeneratorSource);
  TCSI::assertThat(controller != nullptr, kSwcClockGeneratorSource);
  // Owned by the generator and deleted in its destructor; it keeps a reference back, so it must
  // not outlive the generator.
  itsCSwcEnterRelativeCoordsWindow = new CSwcEnterRelativeCoordsWindow(this);
}

CSwcClockGenerator::~CSwcClockGenerator() { delete itsCSwcEnterRelativeCoordsWindow; }

bool CSwcClockGenerator::startBehavior() {
  if (OMReactive::startBehavior()) return true;
  traceLine(TCSI::eTraceWarning, " CSwcClockGenerator::startBehavior() failed !!!");
  return false;
}

void CSwcClockGenerator::registerTriggerWindow() {
  const CSwcConfiguration* configuration = itsISewingController->getItsCSwcConfiguration();
  if (configuration == nullptr) return;
  itsCSwcEnterRelativeCoordsWindow->registerWindow(
      configuration->getTriggerPointForRelativeCoordsProcessing(), 0);
}

// The trigger point is read from the configuration again, not remembered, so it must not change
// between registering and unregistering.
void CSwcClockGenerator::unregisterTriggerWindow() {
  const CSwcConfiguration* configuration = itsISewingController->getItsCSwcConfiguration();
  if (configuration == nullptr) return;
  itsCSwcEnterRelativeCoordsWindow->unregisterWindow(
      configuration->getTriggerPointForRelativeCoordsProcessing());
}

// ---------------------------------------------------------------- operations

void CSwcClockGenerator::take(oxf::OMEventId id) {
  // Because the trigger is taken synchronously, the transition and its notifications are finished
  // when the public operation returns.
  CClockEvent ev(id);
  takeTrigger(ev);
}

void CSwcClockGenerator::enterSilentMode() { take(toEnterSilentMode_CSwcClockGenerator_Event); }
void CSwcClockGenerator::exitSilentMode() { take(toExitSilentMode_CSwcClockGenerator_Event); }
void CSwcClockGenerator::valueFromLMSReceived() { take(toValueFromLMSReceived_CSwcClockGenerator_Event); }
void CSwcClockGenerator::enterAbsoluteCoordsWindow() {
  take(toEnterAbsoluteCoordsWindow_CSwcClockGenerator_Event);
}
void CSwcClockGenerator::enterRelativeCoordsWindow() {
  take(toEnterRelativeCoordsWindow_CSwcClockGenerator_Event);
}

// Keeps a copy for onSilent, which needs the region to choose its target, and passes the region on
// to the distributor.
void CSwcClockGenerator::setInWindow(bool inWindow) {
  myInWindow = inWindow;
  itsISwcCoordDistributor->setInWindow(inWindow);
}

void CSwcClockGenerator::startStopWatch() { OSSI::ossGetTimeStamp(myStopWatchStart); }

void CSwcClockGenerator::stopStopWatch() {
  OSSI::TTimeStamp now = 0;
  // The time is taken before the trace check, so the cost of that check and of the output stays
  // out of the measured span.
  OSSI::ossGetTimeStamp(now);
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString("CSwcClockGenerator --> TimeStampDifference ")
      .writeLong(OSSI::ossGetTimeStampDiff(myStopWatchStart, now));
}

bool CSwcClockGenerator::onTimeoutCancelled(oxf::OMTimeoutHandle handle) {
  // The null test comes first so that a null handle passed in cannot match when no wait is
  // pending. True is answered only for the generator's own timeout, whose handle is then cleared.
  if (myWaitTimeout.isNull() || handle != myWaitTimeout) return false;
  myWaitTimeout.reset();
  return true;
}

// ---------------------------------------------------------------- statechart

oxf::TakeEventStatus CSwcClockGenerator::proceedToRelative() {
  // Shared by the paths that reach the relative state with nothing left to wait for; the timeout
  // path has its own transition because it also traces a warning.
  return transition(myRelativeCoordsActive,
                    [this] { itsISwcCoordDistributor->notifyEnterRelativeCoordsWindow(); });
}

// The handlers of the four coordinate states leave the silent-mode event unconsumed, so a single
// transition here serves them all. Tie-up stitches are switched off on the way in and on again by
// onSilent.
oxf::TakeEventStatus CSwcClockGenerator::onWorking(oxf::OMEvent& ev) {
  if (ev.getId() != toEnterSilentMode_CSwcClockGenerator_Event) return oxf::eEventNotConsumed;
  return transition(mySilent, [this] { itsISewingController->enableTieUpStitches(false); });
}

oxf::TakeEventStatus CSwcClockGenerator::onAbsoluteCoordsActive(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toEnterRelativeCoordsWindow_CSwcClockGenerator_Event:
      // With waiting enabled the distributor is not notified yet; onWaitingForLmsValue does that
      // once the value or the timeout comes.
      if (myWaitForLMS) return transition(myWaitingForLmsValue);
      return proceedToRelative();
    case toValueFromLMSReceived_CSwcClockGenerator_Event:
      // A value that arrives before the window edge is remembered as a state, so the next relative
      // edge goes ahead without waiting.
      return transition(myLmsValueReceivedAndWaiting);
    case toEnterAbsoluteCoordsWindow_CSwcClockGenerator_Event:
      // A repeated edge is consumed without a transition, so the state is not entered again and
      // the distributor is not notified twice.
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

// An LMS value is not consumed in this state: the relative notification has already gone out, so
// there is nothing left to release.
oxf::TakeEventStatus CSwcClockGenerator::onRelativeCoordsActive(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toEnterAbsoluteCoordsWindow_CSwcClockGenerator_Event:
      return transition(myAbsoluteCoordsActive,
                        [this] { itsISwcCoordDistributor->notifyEnterAbsoluteCoordsWindow(); });
    case toEnterRelativeCoordsWindow_CSwcClockGenerator_Event:
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CSwcClockGenerator::onWaitingForLmsValue(oxf::OMEvent& ev) {
  if (ev.getId() == toValueFromLMSReceived_CSwcClockGenerator_Event) return proceedToRelative();
  // The handle is compared as well as the event id, so a timeout other than the pending one does
  // not end the wait. On expiry the distributor gets the same notification as with a value, so a
  // missing LMS value delays the relative coordinates but does not block them.
  if (ev.getId() == oxf::OMTimeoutEventId && isTimeout(ev, myWaitTimeout)) {
    return transition(myRelativeCoordsActive, [this] {
      traceLine(TCSI::eTraceWarning,
                "Waiting for LMS-Value failed --> CSwcClockGenerator  State: "
                "EnterRelativeCoordsWindowAndWaitingForLmsValue");
      itsISwcCoordDistributor->notifyEnterRelativeCoordsWindow();
    });
  }
  return oxf::eEventNotConsumed;
}

// Of the window and LMS events only the relative edge leads on from here. The value is already in,
// so no timeout is started.
oxf::TakeEventStatus CSwcClockGenerator::onLmsValueReceivedAndWaiting(oxf::OMEvent& ev) {
  if (ev.getId() == toEnterRelativeCoordsWindow_CSwcClockGenerator_Event) return proceedToRelative();
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSwcClockGenerator::onSilent(oxf::OMEvent& ev) {
  // Window edges that arrive during silent mode cause no transition, but the receiver has already
  // stored their region, which is why the choice below is up to date.
  if (ev.getId() != toExitSilentMode_CSwcClockGenerator_Event) return oxf::eEventNotConsumed;
  // The region tells where the shaft stands now: inside the window the
  // feeds of the current stitch are still due.
  oxf::OMState& target = myInWindow ? static_cast<oxf::OMState&>(myRelativeCoordsActive)
                                    : static_cast<oxf::OMState&>(myAbsoluteCoordsActive);
  return transition(target, [this] {
    // The current stitch is updated before tie-up stitches are enabled again, since the edges
    // passed in silent mode sent the distributor no window notifications.
    itsISwcCoordDistributor->doUpdateCurrentStitch(-1);
    itsISewingController->enableTieUpStitches(true);
  });
}

void CSwcClockGenerator::workingEnter() { itsISwcCoordDistributor->publishTieUpStitches(); }

void CSwcClockGenerator::absoluteCoordsActiveEnter() {
  info("CSwcClockGenerator::absoluteCoordsActiveEnter() -----> absolute >>>>>>>>>>>>>>>>");
  itsISewingController->setTestPin2(true);
  itsISewingController->refreshMsgBusClient();
}

void CSwcClockGenerator::absoluteCoordsActiveExit() {
  info("CSwcClockGenerator::absoluteCoordsActiveExit() -----> absolute <<<<<<<<<<<<<<<<<");
}

void CSwcClockGenerator::relativeCoordsActiveEnter() {
  info("CSwcClockGenerator::relativeCoordsActiveEnter() -----> relative >>>>>>>>>>>>>>");
  itsISewingController->setTestPin2(true);
}

void CSwcClockGenerator::relativeCoordsActiveExit() {
  info("CSwcClockGenerator::relativeCoordsActiveExit() -----> relative <<<<<<<<<<<<<<");
}

void CSwcClockGenerator::waitingForLmsValueEnter() {
  info("CSwcClockGenerator -----> EnterRelativeCoordsWindowAndWaitingForLmsValue entered");
  // The handle is kept for two uses: onWaitingForLmsValue recognizes its own timeout by it, and
  // the exit action cancels by it.
  myWaitTimeout = scheduleTimeout(kLmsWaitMs, &myWaitingForLmsValue);
}

// Cancelling on exit covers each way out, including a value that arrives in time or a change to
// silent mode, so no old timeout is left to fire in a later state.
void CSwcClockGenerator::waitingForLmsValueExit() { cancelTimeout(myWaitTimeout); }

void CSwcClockGenerator::lmsValueReceivedAndWaitingEnter() {
  info("CSwcClockGenerator -----> LmsValueReceivedAndWaiting entered");
}

void CSwcClockGenerator::silentEnter() { info(" =========> CSwcClockGenerator::silent entered"); }
void CSwcClockGenerator::silentExit() { info(" =========> CSwcClockGenerator::silent exited"); }

}  // namespace SWC
