/*
 * Carries out run-mode changes and the end of the system as a statechart. Requests are tested
 * against range and lock and then posted as events; the reactions turn them into transitions,
 * which wait for the drive to restrict its start and for the system manager to finish, and report
 * the outcome as a changed or a not-set message. During a change current_ already holds the
 * target, while beforeChange_ and the stack of previous modes hold the way back. A stop by the
 * user sets stopRequested_, which lets the termination go on in spite of a running motor once a
 * limited number of tries is used up.
 */
#include "machine/mac/mode_controller.h"

#include <optional>
#include <string>

#include "machine/mac/mac_events.h"
#include "machine/mac/mac_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/plai/persistence_mgr.h"
#include "system/sym/system_events.h"
#include "system/sym/system_mgr.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/assertion.h"

namespace MAC {
namespace {

constexpr const char* kSource = "mac/defaultconfig/cmodecontroller";
constexpr const char* kStackSource = "mac/defaultconfig/cpreviousmodestack";
constexpr std::int32_t kLastEnterableRunMode = SYMI::eStitchRegulator;
// The user's stop request stops a running motor with the needle up, at the
// shaft control's positioning speed.
constexpr const char* kStopWindow = "USC_NeedleStopTop";
constexpr std::uint32_t kStopSpeed = 25;
// How long the user's stop waits for an answer of the drive: to a stop move
// before it counts as not reached (a drive in its exception stop, or one that
// replaced the move, never answers it), and to the question whether the motor
// stands (the answer lost, or nobody to give it) before it is asked again.
constexpr std::uint32_t kStopMoveTimeoutMs = 3000;
constexpr const char* kPendingLock = " is not allowed - pending CMsgAllowChangeRunMode(false)";

// The access used when the constructor is given none: it forwards to the system manager's single
// instance.
class CSystemManagerAccess final : public ISystemManagerAccess {
 public:
  void registerModeMaster(SYMI::IChangeRunModeCB* callback) override {
    SYM::CSystemMGR::instance().registerModeMaster(callback);
  }
  void receiveEvChangeRunMode(std::int32_t runMode, std::int32_t subMode,
                              SYMI::IChangeRunModeCB* callback) override {
    SYM::CSystemMGR::instance().receiveEvChangeRunMode(static_cast<SYMI::ERunModes>(runMode), subMode, callback);
  }
  void terminate() override { SYM::CSystemMGR::instance().terminate(); }
};

std::string text(const CModePair& pair) { return SYMI::getRunModeName(pair.runMode, pair.subMode); }

// The cast is unchecked, so the caller must have tested the event's id for evMACEnterRunMode
// first.
CModePair modesOf(const oxf::OMEvent& ev) {
  const auto& request = static_cast<const evMACEnterRunMode&>(ev);
  return {request.getRunMode(), request.getSubMode()};
}

// Valid for evMACEnterInitialRunMode only; the cast does not test it.
CModePair initialModesOf(const oxf::OMEvent& ev) {
  const auto& request = static_cast<const evMACEnterInitialRunMode&>(ev);
  return {request.getRunMode(), request.getSubMode()};
}

void warning(const std::string& line) { traceLine(TCSI::eTraceWarning, line); }

}  // namespace

// ---------------------------------------------------------------- stack

void CPreviousModeStack::push(const CModePair& pair) {
  // A pair already kept moves to the top instead of standing there twice: pushing A onto A, B, C
  // gives B, C, A. Since each push removes the earlier copy there is at most one, and the loop has
  // to end after the erase because the iterator is no longer valid.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (*it == pair) {
      entries_.erase(it);
      break;
    }
  }
  entries_.push_back(pair);
  // The test comes after the insertion and uses >=, so at most kLimit - 1 pairs remain: a limit of
  // 10 would keep nine.
  if (entries_.size() >= kLimit) entries_.pop_front();
}

CModePair CPreviousModeStack::pop() {
  // An empty stack is the caller's mistake; the reactions in InMode ask isEmpty before they start
  // a pop.
  TCSI::assertThat(!entries_.empty(), kStackSource);
  const CModePair newest = entries_.back();
  entries_.pop_back();
  return newest;
}

// ---------------------------------------------------------------- controller

CModeController::CModeController(oxf::OMThread* thread, std::unique_ptr<ISystemManagerAccess> access)
    : OMReactive(thread),
      access_(access != nullptr ? std::move(access) : std::make_unique<CSystemManagerAccess>()) {
  // The destructor takes this filter back, so the two calls have to name the same parameter.
  setParamFilter(PARI::KLV_PRESSER_FOOT_INSTALLED, true);
}

CModeController::~CModeController() { setParamFilter(PARI::KLV_PRESSER_FOOT_INSTALLED, false); }

// Takes over the event: a queued one belongs to the framework, a refused one is deleted here,
// before the assertion, so that it does not leak whatever the assertion does.
void CModeController::post(oxf::OMEvent* ev) {
  const bool queued = OMReactive::send(ev);
  if (!queued) delete ev;
  TCSI::assertThat(queued, kSource);
}

void CModeController::notSet(const CModePair& pair) {
  (void)CMsgMACRequestedSystemModeNotSetSender::send(pair.runMode, pair.subMode);
}

// The answer to a refused request for a previous mode, where no target pair can be named.
void CModeController::notSetNone() {
  notSet({MACI::CMsgMACSystemModeChanged::kNoRunMode, MACI::CMsgMACSystemModeChanged::kNoSubMode});
}

void CModeController::published(const CModePair& pair) {
  (void)CMsgMACSystemModeChangedSender::send(pair.runMode, pair.subMode);
}

// ---------------------------------------------------------------- requests

void CModeController::allowChangeRunMode(bool allowed) {
  // Locks are counted, not just noted: after two locks one unlock leaves the count at 1, and
  // changes stay blocked until the second.
  if (!allowed) {
    ++lockCount_;
    return;
  }
  if (lockCount_ == 0) {
    // An unlock without a lock: a sender unlocks twice. The count must not
    // fall below 0, or the next lock would not block.
    warning("Unlock of run-mode changes without a lock ignored");
    return;
  }
  --lockCount_;
}

void CModeController::enterEmbroideryMode() { changeMode(SYMI::eEmbroidery, SYMI::eSubModeDefault); }
void CModeController::enterProductionTestMode(std::int32_t subMode) { changeMode(SYMI::eProductionTest, subMode); }
void CModeController::enterServiceMode(std::int32_t subMode) { changeMode(SYMI::eService, subMode); }
void CModeController::enterSetupMode(std::int32_t subMode) { changeMode(SYMI::eSetup, subMode); }
void CModeController::enterSewingMode() { changeMode(SYMI::eSewing, SYMI::eSubModeDefault); }
void CModeController::enterStitchRegulatorMode(std::int32_t subMode) { changeMode(SYMI::eStitchRegulator, subMode); }
void CModeController::enterUICalibrationMode() { changeMode(SYMI::eUICalibration, SYMI::eSubModeDefault); }

void CModeController::enterPreviousMode() {
  if (isLocked()) {
    warning(std::string("Changing Runmode to previous Mode") + kPendingLock);
    notSetNone();
    return;
  }
  post(new evMACEnterPreviousMode());
}

void CModeController::enterPreviousRunMode() {
  if (isLocked()) {
    warning(std::string("Changing Runmode to previous RunMode") + kPendingLock);
    notSetNone();
    return;
  }
  post(new evMACEnterPreviousRunMode());
}

// Posts the same event as requestStop but leaves stopRequested_ alone, so a running motor makes
// the controller return to InMode instead of being stopped.
void CModeController::terminateSystem() { post(new SYM::evSYMTerminate()); }

void CModeController::changeMode(std::int32_t runMode, std::int32_t subMode) {
  // Only modes the system manager can enter go further: outside them no
  // name exists, and the life cycle refuses them.
  if (runMode < 0 || runMode > kLastEnterableRunMode || subMode < 0 || subMode >= SYMI::eLastSubMode) {
    traceLine(TCSI::eTraceError, "Mode change to " + std::to_string(runMode) + "/" + std::to_string(subMode) +
                                     " is not possible");
    notSet({runMode, subMode});
    return;
  }
  // Has to follow the range test, because the warning asks for the name of the pair. Like a pair
  // out of range, a locked one is answered with the not-set message, so the requester hears of it.
  if (isLocked()) {
    warning("Changing Runmode to " + SYMI::getRunModeName(runMode, subMode) + kPendingLock);
    notSet({runMode, subMode});
    return;
  }
  post(new evMACEnterRunMode(runMode, subMode));
}

void CModeController::enterInitialRunMode(std::int32_t runMode, std::int32_t subMode) {
  // A start-up script or a host can lock changes before the first mode is
  // chosen; the machine must still come up in a mode.
  if (isLocked()) {
    traceLine(TCSI::eTraceError, "Run-mode changes are locked at the initial mode " +
                                     SYMI::getRunModeName(runMode, subMode) + "; entered all the same");
  }
  post(new evMACEnterInitialRunMode(runMode, subMode));
}

void CModeController::requestStop() {
  // Set before the event is posted, so that the reactions already see the flag when they handle
  // it; otherwise a termination outside InMode would not be taken.
  stopRequested_.store(true);
  post(new SYM::evSYMTerminate());
}

// Only posts: the end of the system manager's work is handled as an event, in its turn with the
// others, by the state that waits for it.
void CModeController::onSystemManagerDone() { post(new evMACSystemManagerDone()); }

// ---------------------------------------------------------------- phases

void CModeController::initialize(SYMI::TConfirmationTokenPtr token) {
  access_->registerModeMaster(changeRunModeCB_);
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

bool CModeController::readConfiguration() { return restrictor_.load(); }

bool CModeController::resolveRelations() { return PLAI::IPersistenceMGR::getInstance() != nullptr; }

// ---------------------------------------------------------------- receivers

void CModeController::onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) {
  changeMode(message.getRunMode(), message.getSubMode());
}

void CModeController::onCMsgMACChangeToPreviousSystemMode(MACI::CMsgMACChangeToPreviousSystemMode&) {
  enterPreviousMode();
}

void CModeController::onCMsgUMSDisableStartResult(UMSI::CMsgUMSDisableStartResult& message) {
  const std::int32_t state = message.getState();
  // State 0 says that the start is disabled and lets the waiting change or termination go on; 1
  // says that it could not be disabled. The events carry no reference to the question, so the
  // state that is active when they arrive decides what they mean.
  if (state == 0) {
    post(new evMACRestrictionSet());
    return;
  }
  if (state != 1) {
    // A host can inject any State: taken as "could not disable", the safe
    // reading, after saying so.
    traceLine(TCSI::eTraceError, "Unexpected State " + std::to_string(state) + " of CMsgUMSDisableStartResult");
  }
  post(new evMACRestrictionNotSet());
}

void CModeController::onCMsgMACLockSystemMode(MACI::CMsgMACLockSystemMode& message) {
  allowChangeRunMode(!message.getLock());
}

void CModeController::onCMsgMACUnlockAndChangeToPreviousSystemMode(
    MACI::CMsgMACUnlockAndChangeToPreviousSystemMode&) {
  // The unlock must come first, because enterPreviousMode refuses while a lock is held. If two
  // locks were set, one remains and the request is still refused.
  allowChangeRunMode(true);
  enterPreviousMode();
}

// A stopMoveId_ of 0 means that no stop move is outstanding, and results of other moves are told
// apart by their id.
void CModeController::onCMsgUMSResult(UMSI::CMsgUMSResult& message) {
  // Only the end of the stop move counts (State 1 is its start).
  if (stopMoveId_ == 0 || message.getId() != stopMoveId_ || message.getState() == 1) return;
  endStopMove();
}

void CModeController::endStopMove() {
  // Whether the motor now stands is asked again; a late answer to this move
  // no longer matches.
  stopMoveId_ = 0;
  askWhetherTheMotorStands();
}

// The request to disable the start serves as the question: its result comes back through
// onCMsgUMSDisableStartResult as evMACRestrictionSet or evMACRestrictionNotSet.
void CModeController::askWhetherTheMotorStands() {
  (void)CMsgUMSDisableStartSender::send(true);
  awaitTheDrive();
}

// Does nothing for an ordinary termination or in another state. The timeout comes back as an
// event, which onOkForTermination recognizes by isTimeout.
void CModeController::awaitTheDrive() {
  // The user's stop ends the run whatever the drive does: no wait of it is
  // without an end.
  if (stopRequested_.load() && OkForTermination_.isActive()) OkForTermination_.scheduleTimeout(kStopMoveTimeoutMs);
}

void CModeController::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::KLV_PRESSER_FOOT_INSTALLED) return;
  if (parameter->isValueNull(PARI::TEMP, true)) return;
  // The value is not passed on: onKlvPresserFootChanged reads the last published one, so it can
  // also be called without a message.
  onKlvPresserFootChanged();
}

// ---------------------------------------------------------------- actions

void CModeController::switchToMode() {
  // The target is taken from current_, so the transition that leads here must have written it
  // before.
  traceLine(TCSI::eTraceInfo, "Switching to mode '" + text(current_) + "'");
  access_->receiveEvChangeRunMode(current_.runMode, current_.subMode, changeRunModeCB_);
}

void CModeController::requestStartRestriction() {
  if (UMSI::CMsgUMSDisableStart::getReceiverCount() > 0) {
    (void)CMsgUMSDisableStartSender::send(true);
  } else {
    // With no receiver nobody would answer, and the change would wait without end; the consent is
    // therefore posted here.
    post(new evMACRestrictionSet());
  }
  // This must happen before the target is written to current_: beforeChange_ is the mode that
  // refuseAndRestore brings back. Saved later, it would be the requested mode, and a refusal would
  // leave the controller in a mode the machine never entered.
  beforeChange_ = current_;
}

void CModeController::releaseStartRestriction() { (void)CMsgUMSDisableStartSender::send(false); }

bool CModeController::isModeChangeAllowed(const CModePair& requested) const {
  // changeMode has tested the lock already, but the event waited in the queue since then and a
  // lock may have come in between. The current pair is no change either; onInMode answers it
  // separately.
  return lockCount_ == 0 && !(requested == current_) &&
         restrictor_.isModeChangeAllowed(current_.runMode, requested.runMode);
}

CModePair CModeController::popPreviousRunMode() {
  // Passes over entries that differ from the current mode in the submode only: in Service/2 with
  // Sewing/0, Service/1 on the stack, Service/1 is dropped and Sewing/0 returned. If nothing else
  // is left, the oldest entry is returned even with the same run mode. The caller makes sure that
  // the stack is not empty.
  CModePair popped = stack_.pop();
  while (!stack_.isEmpty() && popped.runMode == current_.runMode) popped = stack_.pop();
  popped_ = true;
  return popped;
}

void CModeController::refuseAndRestore() {
  warning("Can't switch mode (main motor is running)");
  // current_ is still the refused target here, and both the message and the push need it, so it is
  // overwritten last. After a refused return from Service to Sewing, Sewing is back on the stack
  // and current_ is Service again.
  notSet(current_);
  if (popped_) stack_.push(current_);
  current_ = beforeChange_;
}

void CModeController::onKlvPresserFootChanged() {
  // Nothing is remembered for a locked change: the foot is looked at again at its next message or
  // the next time enterInMode runs.
  if (isLocked()) return;
  const std::optional<bool> published = PARI::getLastPublishedBool(PARI::KLV_PRESSER_FOOT_INSTALLED);
  if (!published) return;
  const bool installed = *published;
  // Only sewing and embroidery give way to the stitch regulator, so putting on the foot does not
  // pull the user out of a setup or service mode. Once the regulator mode is current, neither
  // branch applies to an installed foot.
  if (installed && (current_.runMode == SYMI::eSewing || current_.runMode == SYMI::eEmbroidery)) {
    changeMode(SYMI::eStitchRegulator, kStitchRegulatorKLVSewing);
  } else if (!installed && current_.runMode == SYMI::eStitchRegulator) {
    enterSewingMode();
  }
}

void CModeController::enterInMode() {
  releaseStartRestriction();
  // popped_ must last until the change has ended, because refuseAndRestore uses it to decide
  // whether the target goes back onto the stack.
  popped_ = false;
  // A foot changed during a mode change had its request refused by refuseWhileChanging, so its
  // state is compared with the new mode here.
  onKlvPresserFootChanged();
}

void CModeController::enterTerminate() {
  releaseStartRestriction();
  access_->terminate();
}

// ---------------------------------------------------------------- reactions

oxf::TakeEventStatus CModeController::onSetInitialMode(oxf::OMEvent& ev) {
  // Before the first mode is chosen there is nothing to change from or return to: such requests
  // are consumed and answered as not set. The initial mode goes straight to ChangingMode without a
  // question to the drive.
  switch (ev.getId()) {
    case evMACEnterInitialRunMode_id:
      return transition(ChangingMode_, [this, &ev] { current_ = initialModesOf(ev); });
    case evMACEnterRunMode_id:
      notSet(modesOf(ev));
      return oxf::eEventConsumed;
    case evMACEnterPreviousRunMode_id:
    case evMACEnterPreviousMode_id:
      notSetNone();
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CModeController::onWait(oxf::OMEvent& ev) {
  // Only an initial mode of UI calibration is taken here; the same event with another run mode
  // stays unconsumed, and onSetInitialMode has the transition for it.
  if (ev.getId() != evMACEnterInitialRunMode_id || initialModesOf(ev).runMode != SYMI::eUICalibration) {
    return oxf::eEventNotConsumed;
  }
  return transition(chageToUICalibration_, [this, &ev] { current_ = initialModesOf(ev); });
}

oxf::TakeEventStatus CModeController::onChageToUICalibration(oxf::OMEvent& ev) {
  if (ev.getId() != evMACSystemManagerDone_id) return oxf::eEventNotConsumed;
  return transition(UICalibrationActive_);
}

// Shared by ChangingMode and OkForModeChange, which differ only in their texts. The requests are
// answered and dropped, not kept for later; other events stay unconsumed, among them the
// termination that onWorking looks at.
oxf::TakeEventStatus CModeController::refuseWhileChanging(oxf::OMEvent& ev, const char* previousRunModeText,
                                                          const char* previousModeText) {
  switch (ev.getId()) {
    case evMACEnterRunMode_id: {
      const CModePair requested = modesOf(ev);
      warning("Mode Change to " + text(requested) + " is not possible while a mode-change is in progress");
      notSet(requested);
      return oxf::eEventConsumed;
    }
    case evMACEnterPreviousRunMode_id:
      warning(previousRunModeText);
      notSetNone();
      return oxf::eEventConsumed;
    case evMACEnterPreviousMode_id:
      warning(previousModeText);
      notSetNone();
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CModeController::onChangingMode(oxf::OMEvent& ev) {
  // The new mode is announced only now, when the system manager has finished, and not when the
  // request is accepted.
  if (ev.getId() == evMACSystemManagerDone_id) return transition(InMode_, [this] { published(current_); });
  return refuseWhileChanging(ev, "Change Mode to previous RunMode is not possible while a mode-change is in progress",
                             "Change Mode to previous Mode is not possible while a mode-change is in progress");
}

oxf::TakeEventStatus CModeController::onInMode(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case SYM::evSYMTerminate_id:
      return transition(OkForTermination_);
    case evMACEnterInitialRunMode_id:
      // The mode being left is not pushed, so a later return does not lead to it.
      return transition(OkForModeChange_, [this, &ev] { current_ = initialModesOf(ev); });
    case evMACEnterPreviousRunMode_id:
      if (stack_.isEmpty()) {
        warning("Can't switch to previous run mode (we are still in the first mode yet)");
        notSetNone();
        return oxf::eEventConsumed;
      }
      return transition(OkForModeChange_, [this] { current_ = popPreviousRunMode(); });
    case evMACEnterRunMode_id: {
      const CModePair requested = modesOf(ev);
      if (isModeChangeAllowed(requested)) {
        // The old mode has to be pushed before current_ is overwritten.
        return transition(OkForModeChange_, [this, requested] {
          stack_.push(current_);
          current_ = requested;
        });
      }
      // The mode asked for is already there, so the requester gets the message of a successful
      // change, even while changes are locked.
      if (requested == current_) {
        published(requested);
      } else {
        traceLine(TCSI::eTraceError,
                  "Mode change from '" + text(current_) + "' to '" + text(requested) + "' is not allowed!");
        notSet(requested);
      }
      return oxf::eEventConsumed;
    }
    case evMACEnterPreviousMode_id:
      if (stack_.isEmpty()) {
        warning("Can't switch to previous mode (we are still in the first mode yet)");
        notSetNone();
        return oxf::eEventConsumed;
      }
      // Going back does not push the mode being left, so repeated requests walk back and do not
      // toggle: after Sewing, Setup, Service they lead to Setup, then to Sewing, and the third
      // finds the stack empty.
      return transition(OkForModeChange_, [this] {
        current_ = stack_.pop();
        popped_ = true;
      });
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CModeController::onOkForModeChange(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evMACRestrictionSet_id:
      return transition(ChangingMode_);
    case evMACRestrictionNotSet_id:
      // current_ was set to the target when InMode was left, so a refusal has to undo that on the
      // way back.
      return transition(InMode_, [this] { refuseAndRestore(); });
    default:
      return refuseWhileChanging(
          ev, "Mode Change to previous run mode is not possible while a mode-change is in progress",
          "Mode Change to previous mode is not possible while a mode-change is in progress");
  }
}

oxf::TakeEventStatus CModeController::onWorking(oxf::OMEvent& ev) {
  // Outside InMode a termination is not taken, except the user's stop
  // request, which always ends the run.
  if (ev.getId() != SYM::evSYMTerminate_id || !stopRequested_.load()) return oxf::eEventNotConsumed;
  // Goes directly to the end: on this path the drive is not asked whether the motor stands.
  return transition(Terminate_);
}

oxf::TakeEventStatus CModeController::onOkForTermination(oxf::OMEvent& ev) {
  if (OkForTermination_.isTimeout(ev)) {
    // The stop move was not answered in time: taken as not reached.
    if (stopMoveId_ != 0) {
      traceLine(TCSI::eTraceInfo, "The stop move of the main motor was not answered in time");
      // No try is counted here, since the move was counted when it was sent; the question that
      // follows starts a new wait.
      endStopMove();
      return oxf::eEventConsumed;
    }
    // Whether the motor stands was not answered: asked again, as a stop is
    // tried again, and as often.
    if (stopTries_ < kStopTries) {
      ++stopTries_;
      traceLine(TCSI::eTraceInfo, "The drive did not say in time whether the main motor stands: asked again");
      askWhetherTheMotorStands();
      return oxf::eEventConsumed;
    }
    return transition(Terminate_, [] {
      warning("The drive never said whether the main motor stands: the run ends all the same");
    });
  }
  switch (ev.getId()) {
    case evMACRestrictionSet_id:
      return transition(Terminate_);
    case evMACRestrictionNotSet_id:
      if (stopRequested_.load()) {
        if (stopTries_ < kStopTries) {
          // Counted before the move is sent, so a motor that keeps running uses up the tries:
          // after the last one the next refusal leads to Terminate.
          ++stopTries_;
          traceLine(TCSI::eTraceInfo, "The main motor is running: stopped before the end");
          // The id is kept so that onCMsgUMSResult can recognize the end of this move; it then
          // asks the drive again, and that answer comes back to this reaction.
          stopMoveId_ = static_cast<std::int32_t>(
              CMsgUMSMoveToWindowSender::send(kStopWindow, false, 1, 0, kStopSpeed));
          awaitTheDrive();
          return oxf::eEventConsumed;
        }
        return transition(Terminate_, [] { warning("Can't stop the main motor: the run ends all the same"); });
      }
      // Without a stop request by the user a running motor has priority: the termination is given
      // up and the controller stays usable in its current mode.
      return transition(InMode_, [] { warning("Can't terminate (main motor is running)"); });
    default:
      return oxf::eEventNotConsumed;
  }
}

const char* CModeController::getActiveLeafName() const noexcept {
  // The first active state in this list gives the name, and the result is empty when none is
  // active; a new leaf state has to be added here to be reported.
  const oxf::OMState* const leaves[] = {&wait_,         &chageToUICalibration_, &UICalibrationActive_,
                                        &ChangingMode_, &InMode_,               &OkForModeChange_,
                                        &OkForTermination_, &Terminate_};
  for (const oxf::OMState* leaf : leaves) {
    if (leaf->isActive()) return leaf->getName();
  }
  return "";
}

}  // namespace MAC
