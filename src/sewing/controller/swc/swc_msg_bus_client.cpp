/*
 * Turns bus messages into calls on the stitch manager and the sewing controller, and paces
 * snapshots and parameter notifications with a time-out that each snapshot state renews when it is
 * entered. Handlers that restructure the combination refuse while the main drive runs and make the
 * change between a suspend and a resume of the notifications. The flag behind that pair is shared
 * with the statechart: while it is false, time-outs, forced steps and hot snapshots publish
 * nothing. Changed parameters gather in one set until a snapshot state sends them. The controller
 * and the stitch manager must be set before the first message is handled, because the handlers
 * call them directly; the operations object may be absent.
 */
#include "sewing/controller/swc/swc_msg_bus_client.h"

#include <string>

#include "core/msbi/msg.h"
#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kSwcMsgBusClientSource = "swc/defaultconfig/cswcmsgbusclient";

// The sewing message types the client takes, in the order it enables them.
constexpr std::int32_t kMsgTypes[] = {
    MSBI::eMsgSewRewindToStart,          MSBI::eMsgSewLoadAndInsertCombination,
    MSBI::eMsgSewLoadCombinationAndReplacePattern, MSBI::eMsgSewLoadNewCombination,
    MSBI::eMsgSewRemovePatternFromCombination,     MSBI::eMsgSewSaveCombination,
    MSBI::eMsgSewSaveStitchSettings,               MSBI::eMsgSewResetStitchSettings,
};

// A scope timer of the package at level Info.
class CScopeTimer final {
 public:
  explicit CScopeTimer(const char* text)
      : timer_(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault, text) {}

 private:
  TCSI::CTraceTimer timer_;
};

}  // namespace

// The triggered operation of a forced notification: taken at once, in the
// caller's call. It never goes through the queue, so its id only has to
// differ from those the states take.
class CSwcMsgBusClient::CForceNotificationEvent final : public oxf::OMEvent {
 public:
  static constexpr oxf::OMEventId kId = 3300;
  // The event lives on the stack of `forceNotification`, so the framework must not delete it after
  // it is consumed.
  CForceNotificationEvent() noexcept : OMEvent(kId) { setDeleteAfterConsume(false); }
};

// Going through `resumeNotifications` also restarts the controller's parameter queue, so a
// controller that is to take part from the start has to be set before the statechart starts.
oxf::OMState& CSwcMsgBusClient::CRoot::defaultTransition() {
  owner_.resumeNotifications();
  return owner_.myListening;
}

CSwcMsgBusClient::CSwcMsgBusClient(oxf::OMThread* thread) : CMsgBusClient(thread) {}

CSwcMsgBusClient::~CSwcMsgBusClient() { TCSI::assertThat(!mySubscribed, kSwcMsgBusClientSource); }

// ---------------------------------------------------------------- set-up

bool CSwcMsgBusClient::startBehavior() {
  if (CMsgBusClient::startBehavior()) return true;
  traceLine(TCSI::eTraceWarning, "  confirm failed ----> itsCSwcMsgBusClient::startBehavior()");
  return false;
}

// The held messages come last: their handlers then run with the periods, the hot flag and the
// parameter observation already in place. New periods count from the next entry of a snapshot
// state.
void CSwcMsgBusClient::subscribe(std::uint16_t enabledPeriod, std::uint16_t disabledPeriod,
                                 bool hot) {
  enabledTimeout = enabledPeriod;
  disabledTimeout = disabledPeriod;
  hotSnapshotEnabled = hot;
  subscribeWithTypesEnabled();
  if (itsCSwcOperations != nullptr) itsCSwcOperations->enableParameterObservation(true);
  mySubscribed = true;
  takeHeldMsgs();
}

void CSwcMsgBusClient::subscribeHeld() {
  // Without this return a second call would start holding messages again on a client that is
  // already taking them.
  if (mySubscribed) return;
  // Holding starts before the bus knows the handler, so a message that arrives at once is held
  // too. `mySubscribed` becomes true here as well, so the client needs `unsubscribe` before its
  // destruction even if `subscribe` never follows.
  holdMsgs();
  subscribeWithTypesEnabled();
  mySubscribed = true;
}

void CSwcMsgBusClient::subscribeWithTypesEnabled() {
  for (const std::int32_t type : kMsgTypes) enableMsgType(type, true);
  CMsgHandler::subscribe(kBusPriority);
}

void CSwcMsgBusClient::unsubscribe() {
  // Leaving the bus first means that no new message can join the held ones after they have been
  // dropped.
  CMsgHandler::unsubscribe();
  dropHeldMsgs();
  if (itsCSwcOperations != nullptr) itsCSwcOperations->enableParameterObservation(false);
  mySubscribed = false;
}

// ---------------------------------------------------------------- notification control

void CSwcMsgBusClient::suspendNotifications() {
  // This is a flag and not a counter: after two suspends a single resume allows notifications
  // again, so nested pairs would end at the inner resume.
  notificationsAllowed = false;
  if (itsISewingController != nullptr) itsISewingController->stopParameterQueue();
}

void CSwcMsgBusClient::resumeNotifications() {
  notificationsAllowed = true;
  if (itsISewingController != nullptr) itsISewingController->restartParameterQueue();
}

void CSwcMsgBusClient::forceNotification() {
  // A request made while notifications are suspended is dropped, not remembered; the parameters
  // collected so far stay in the set for a later notification.
  if (!notificationsAllowed) return;
  CForceNotificationEvent ev;
  takeTrigger(ev);
}

// Takes effect when the event is taken from the queue, not on return. In a state that already
// matches the request the event is not consumed, so the running time-out is not restarted.
void CSwcMsgBusClient::disableSnapshot() { post(new evSWCDisableSnapshot); }
void CSwcMsgBusClient::enableSnapshot() { post(new evSWCEnableSnapshot); }
void CSwcMsgBusClient::notifyEnterAbsoluteCoordsActive() {
  post(new evSwcEnterAbsoluteCoordsActive);
}

void CSwcMsgBusClient::requestMaxDifferenceRecalculation(bool flag) {
  // Example: requests with false, true and false before the event is taken leave the flag false,
  // true and true, and the single event then reports true.
  pendingMaxDifferenceFlags = pendingMaxDifferenceFlags || flag;
  // One outstanding event carries every flag requested before it is taken.
  if (evSwcReCalculateMaxDifferenceCoords::getUsedCount() == 0) {
    post(new evSwcReCalculateMaxDifferenceCoords);
  }
}

void CSwcMsgBusClient::addParameterToPublish(const PARI::CParameter* parameter) {
  myParameterSet.addSharedParameter(parameter);
}

void CSwcMsgBusClient::post(oxf::OMEvent* ev) {
  if (OMReactive::send(ev)) return;
  // A refused event still belongs to the caller, so it is deleted here, before the assertion,
  // which might not return.
  delete ev;
  TCSI::assertThat(false, kSwcMsgBusClientSource);
}

// ---------------------------------------------------------------- statechart

bool CSwcMsgBusClient::onTimeoutCancelled(oxf::OMTimeoutHandle handle) {
  // The null check keeps a null handle from matching an empty `myCurrentTimeout` and being claimed
  // as this client's own.
  if (myCurrentTimeout.isNull() || handle != myCurrentTimeout) return false;
  myCurrentTimeout.reset();
  return true;
}

bool CSwcMsgBusClient::isCurrentTimeoutTaken(const oxf::OMEvent& ev) const {
  // The id is shared by all time-outs, so the handle decides: one left over from an earlier state
  // entry does not match and is ignored.
  return ev.getId() == oxf::OMTimeoutEventId && isTimeout(ev, myCurrentTimeout) &&
         notificationsAllowed;
}

void CSwcMsgBusClient::enterSnapshotEnabled() {
  myCurrentTimeout = scheduleTimeout(enabledTimeout, &mySnapshotEnabled);
}

void CSwcMsgBusClient::enterSnapshotDisabled() {
  myCurrentTimeout = scheduleTimeout(disabledTimeout, &mySnapshotDisabled);
}

// A forced step or a disable event can leave the state before its period has run out. Without the
// cancel, the old time-out would go on beside the one scheduled by the next entry.
void CSwcMsgBusClient::exitSnapshotState() { cancelTimeout(myCurrentTimeout); }

oxf::TakeEventStatus CSwcMsgBusClient::onListening(oxf::OMEvent& ev) {
  if (ev.getId() == evSwcReCalculateMaxDifferenceCoords_id) {
    // The snapshot states do not consume this event, so it arrives here. The target is Listening
    // itself, whose history brings back the snapshot state that was active, with a new time-out.
    return transition(myListening, [this] { notifyPendingMaxDifference(); });
  }
  return CMsgBusClient::onListening(ev);
}

oxf::TakeEventStatus CSwcMsgBusClient::onSnapshotEnabled(oxf::OMEvent& ev) {
  if (isCurrentTimeoutTaken(ev) || ev.getId() == CForceNotificationEvent::kId) {
    // The transition back to the same state is what makes the snapshot periodic: the exit cancels
    // the old time-out and the entry schedules the next one.
    return transition(mySnapshotEnabled, [this] { publishSnapshot(); });
  }
  if (ev.getId() == evSWCDisableSnapshot_id) {
    return transition(mySnapshotDisabled,
                      [] { traceLine(TCSI::eTraceInfo, "evSWCDisableSnapshot"); });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSwcMsgBusClient::onSnapshotDisabled(oxf::OMEvent& ev) {
  if (isCurrentTimeoutTaken(ev) || ev.getId() == CForceNotificationEvent::kId) {
    return transition(mySnapshotDisabled, [this] {
      if (notificationsAllowed) publishParameters();
    });
  }
  if (ev.getId() == evSWCEnableSnapshot_id) {
    return transition(mySnapshotEnabled,
                      [] { traceLine(TCSI::eTraceInfo, "evSWCEnableSnapshot"); });
  }
  if (ev.getId() == evSwcEnterAbsoluteCoordsActive_id && hotSnapshotEnabled) {
    // Publishes one snapshot without leaving SnapshotDisabled. The state is entered again even
    // when the snapshot turns out not to be possible, so the disabled period starts afresh either
    // way.
    return transition(mySnapshotDisabled, [this] { publishHotSnapshot(); });
  }
  return oxf::eEventNotConsumed;
}

// ---------------------------------------------------------------- publishing

void CSwcMsgBusClient::publishParameters() {
  if (myParameterSet.size() == 0) return;
  // The count is taken now because `detachAll` empties the set before the trace line is written.
  // Emptying it keeps the same changes from being sent again with the next notification.
  const std::int32_t count = myParameterSet.size();
  sendSetChanged(myParameterSet);
  myParameterSet.detachAll();
  traceLine(TCSI::eTraceInfo,
            "Parameters published with " + std::to_string(count) + " elements");
}

void CSwcMsgBusClient::publishSnapshot() {
  // The time-out and forced paths have tested this flag already, but the hot snapshot arrives here
  // without such a test.
  if (!notificationsAllowed) return;
  if (itsISewingController != nullptr) itsISewingController->snapShotSetValue(-1, 1.0);
  publishParameters();
}

bool CSwcMsgBusClient::isHotSnapshotPossible() {
  if (itsISewingController == nullptr) return false;
  // One true answer is enough to refuse: in combination mode, for instance, the event publishes
  // neither a snapshot nor the collected parameters, which then wait for the next time-out.
  return !itsISewingController->isCombinationMode() &&
         !itsISewingController->isProcessingActive() &&
         !itsISewingController->isTaperingSupported() &&
         !itsISewingController->isLengthMeasurementSupported();
}

void CSwcMsgBusClient::publishHotSnapshot() {
  if (isHotSnapshotPossible()) publishSnapshot();
}

void CSwcMsgBusClient::notifyPendingMaxDifference() {
  if (itsISewingController != nullptr) {
    itsISewingController->notifyMaxDifferenceCoords(pendingMaxDifferenceFlags);
  }
  // Cleared even when no controller is set, so an old request does not colour the next
  // recalculation.
  pendingMaxDifferenceFlags = false;
}

// ---------------------------------------------------------------- bus messages

bool CSwcMsgBusClient::refuseWhileRunning(const char* warning) {
  // True means that the caller has to return before it touches the combination or the start
  // permission.
  if (!itsISewingController->isMainDriveRunning()) return false;
  traceLine(TCSI::eTraceWarning, warning);
  return true;
}

void CSwcMsgBusClient::onMsgSewLoadAndInsertCombination(
    MSBI::CMsgSewLoadAndInsertCombination& msg) {
  const CScopeTimer timer("SWC::CSwcMsgBusClient::onMsgSewLoadAndInsertCombination()");
  if (refuseWhileRunning(
          " << LoadAndInsertCombination >>  NOT allowed in running mode --> ignored!!!")) {
    return;
  }
  // Start is withdrawn before the combination changes and offered again as the last step, so that
  // sewing does not begin on a half-changed combination.
  itsISewingController->doDisableStart();
  suspendNotifications();
  {
    // The inner block ends this timer right after the load, so its time leaves out the suspend and
    // resume work that the outer timer includes.
    const CScopeTimer inner(
        "SWC::CSwcMsgBusClient::onMsgSewLoadAndInsertCombination()   "
        "itsCStitchManager->loadAndInsertPattern() selber");
    itsCStitchManager->loadAndInsertPattern(msg.getReader(), msg.getInsertAfterIndex(),
                                            itsISewingController);
  }
  itsISewingController->setCombinationModified(true);
  // Of the handlers that change the combination, this is the one that also sets the pending change
  // flag.
  itsISewingController->setPendingChangeFlag(true);
  resumeNotifications();
  itsISewingController->enableStartIfAllowed();
}

void CSwcMsgBusClient::onMsgSewLoadCombinationAndReplacePattern(
    MSBI::CMsgSewLoadCombinationAndReplacePattern& msg) {
  const CScopeTimer timer("SWC::CSwcMsgBusClient::onMsgSewLoadCombinationAndReplacePattern()");
  if (refuseWhileRunning(
          " << LoadAndReplacePattern >>  NOT allowed in running mode --> ignored!!!")) {
    return;
  }
  itsISewingController->doDisableStart();
  suspendNotifications();
  itsCStitchManager->loadCombinationAndReplacePattern(msg.getReader(), msg.getReplaceIndex(),
                                                      itsISewingController);
  itsISewingController->setCombinationModified(true);
  resumeNotifications();
  itsISewingController->enableStartIfAllowed();
}

void CSwcMsgBusClient::onMsgSewLoadNewCombination(MSBI::CMsgSewLoadNewCombination& msg) {
  traceLine(TCSI::eTraceInfo, " Combination changed due to \"MsgSewLoadNewCombination\"");
  const CScopeTimer timer("SWC::CSwcMsgBusClient::onMsgSewLoadNewCombination()");
  if (refuseWhileRunning(
          " << LoadNewCombination >>  NOT allowed in running mode --> ignored!!!")) {
    return;
  }
  suspendNotifications();
  const bool loaded = itsCStitchManager->loadNewCombination(msg.getReader());
  itsISewingController->snapShotUpdateAll();
  itsISewingController->setCombinationModified(true);
  resumeNotifications();
  // The snapshot update and the modified flag follow even a failed load; only the offer to start
  // depends on the result.
  if (loaded) itsISewingController->enableStartIfAllowed();
}

void CSwcMsgBusClient::onMsgSewRemovePatternFromCombination(
    MSBI::CMsgSewRemovePatternFromCombination& msg) {
  const CScopeTimer timer("SWC::CSwcMsgBusClient::onMsgSewRemovePatternFromCombination()");
  if (refuseWhileRunning(
          " << RemovePatternFromCombination >>  NOT allowed in running mode --> ignored!!!")) {
    return;
  }
  itsISewingController->doDisableStart();
  suspendNotifications();
  itsCStitchManager->removePatternFromCombination(msg.getPatternIndex(), itsISewingController);
  itsISewingController->setCombinationModified(true);
  resumeNotifications();
  itsISewingController->enableStartIfAllowed();
}

void CSwcMsgBusClient::onMsgSewResetStitchSettings(MSBI::CMsgSewResetStitchSettings& msg) {
  if (itsISewingController->isMainDriveRunning()) return;
  // The length control mode is read before the reset and written back after it, so that it
  // survives. A value of 1, for example, ends in `setLengthControlMode(1)`; with no processor, no
  // such parameter or a value that is not numeric, -1 remains and nothing is written back.
  std::int32_t lengthControlMode = -1;
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor != nullptr && processor->patternHasSewingModeParameter(getCurrentPatternIndex())) {
    const PARI::TParameterConstPtr mode =
        processor->getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false);
    if (hasValue(mode)) {
      const PARI::CVariant* value = mode->getValue(PARI::TEMP, true);
      if (value != nullptr && value->isNumeric()) lengthControlMode = value->getLong();
    }
  }
  switch (msg.getLayer()) {
    case MSBI::CMsgSewResetStitchSettings::eUser:
      itsCStitchManager->resetStitchSettings(PARI::USER, msg.getSecondValue());
      // A reset of the user layer clears the temporary layer too, so no temporary value outlives
      // it.
      itsCStitchManager->resetStitchSettings(PARI::TEMP, msg.getSecondValue());
      break;
    case MSBI::CMsgSewResetStitchSettings::eTemp:
      itsCStitchManager->resetStitchSettings(PARI::TEMP, msg.getSecondValue());
      break;
    // An unknown layer resets nothing, yet the write-back and the refresh below still run.
    default:
      break;
  }
  // This has to follow the switch, since a reset after it could discard the restored mode.
  if (lengthControlMode >= 0 && itsCSwcOperations != nullptr) {
    itsCSwcOperations->setLengthControlMode(lengthControlMode);
  }
  itsISewingController->doUpdateCurrentStitch(-1, false);
  itsISewingController->snapShotUpdateAll();
}

void CSwcMsgBusClient::onMsgSewRewindToStart(MSBI::CMsgSewRewindToStart& /*msg*/) {
  itsCStitchManager->rewindToStart();
}

void CSwcMsgBusClient::onMsgSewSaveCombination(MSBI::CMsgSewSaveCombination& msg) {
  // Start stays withdrawn until the writer has the whole combination. Notifications go on
  // meanwhile, unlike in the handlers that change it.
  itsISewingController->doDisableStart();
  itsCStitchManager->saveCombination(msg.getWriter());
  itsISewingController->enableStartIfAllowed();
}

void CSwcMsgBusClient::onMsgSewSaveStitchSettings(MSBI::CMsgSewSaveStitchSettings& /*msg*/) {
  itsISewingController->doDisableStart();
  itsCStitchManager->storeCombinationSettings();
  itsCStitchManager->saveSettings();
  itsISewingController->enableStartIfAllowed();
}

void CSwcMsgBusClient::onMessage(PARI::CMsgPARResetParameterToFactory& message) {
  // Without a processor there are no stored settings to reset here, but the current stitch and the
  // snapshot are refreshed all the same.
  if (USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor()) {
    processor->resetStoredSettings(message.getAppScope());
  }
  itsISewingController->doUpdateCurrentStitch(-1, false);
  itsISewingController->snapShotUpdateAll();
}

}  // namespace SWC
