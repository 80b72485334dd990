/*
 * Runs the statechart that takes the sewing controller in and out of its sewing modes. Requests
 * arrive as queued events or, for a mode change, as a synchronous trigger; the reaction of the
 * active state picks a transition, whose action selects or stops a mode, and the entry and exit
 * functions then drive the controller through the current mode. The usual path is standby, sewing
 * mode initialized, working, perhaps silent and back, ready for mode change, and at the end ready
 * to terminate. The last requested run mode and sub mode are kept, because later transitions
 * depend on them.
 */
#include "sewing/controller/swc/swc_mode_changer.h"

#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_thread.h"
#include "sewing/controller/swc/sewing_controller.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_mode.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_main_drive.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcModeChangerSource = "swc/defaultconfig/cswcmodechanger";
constexpr std::int32_t kEmbroidery = 1;
constexpr std::int32_t kCutThreadAndRaisePresserFoot = 150;
constexpr std::int32_t kRaisePresserFoot = 152;

// A prepare-mode-change handed to the statechart's thread by a caller on
// another thread, who waits for the flag. The flag is signalled when the
// event goes, whether it was taken, dropped or never queued, so the caller
// never waits for an event that will not come.
constexpr oxf::OMEventId kPrepareHandoverId = 31001;

class CPrepareHandover final : public oxf::OMEvent {
 public:
  CPrepareHandover(std::int32_t runMode, std::int32_t subMode, oxf::OMOSEventFlag& done) noexcept
      : OMEvent(kPrepareHandoverId), runMode_(runMode), subMode_(subMode), done_(done) {}
  ~CPrepareHandover() override { done_.signal(); }
  std::int32_t getRunMode() const noexcept { return runMode_; }
  std::int32_t getSubMode() const noexcept { return subMode_; }

 private:
  std::int32_t runMode_;
  std::int32_t subMode_;
  // Lives on the stack of the waiting caller, which stays in prepareModeChange until this event's
  // destructor has signalled it.
  oxf::OMOSEventFlag& done_;
};

// The id check is what makes the cast valid. The result points into the event itself, so it is
// good only while that event is being handled.
const toSWCPrepareModeChange_CSwcModeChanger_Event* asPrepare(const oxf::OMEvent& ev) {
  return ev.getId() == toSWCPrepareModeChange_CSwcModeChanger_Event_id
             ? static_cast<const toSWCPrepareModeChange_CSwcModeChanger_Event*>(&ev)
             : nullptr;
}

void trace(const char* text) { traceLine(4, text); }

}  // namespace

// Passes no controller, so the other constructor makes a CSewingController.
CSwcModeChanger::CSwcModeChanger(const std::string& name, CStitchManager* stitchManager,
                                 CSewingControllerMGR* manager, oxf::OMThread* thread)
    : CSwcModeChanger(name, stitchManager, manager, thread, nullptr) {}

// Takes ownership of the stitch manager and of the controller, also of one passed in: both are
// deleted on termination or in the destructor. The controller has to exist before the four modes
// are made, since each keeps the bare pointer.
CSwcModeChanger::CSwcModeChanger(const std::string& name, CStitchManager* stitchManager,
                                 CSewingControllerMGR* manager, oxf::OMThread* thread,
                                 ISewingController* sewingController)
    : OMReactive(thread), myName(name), itsCSewingControllerMGR(manager) {
  TCSI::assertThat(stitchManager != nullptr, kSwcModeChangerSource);
  itsCStitchManager = stitchManager;
  itsCSewingController = sewingController != nullptr
                             ? sewingController
                             : new CSewingController(myName, itsCStitchManager, itsCSewingControllerMGR);
  TCSI::assertThat(itsCSewingController != nullptr, kSwcModeChangerSource);
  itsCStitchManager->setItsISewingController(itsCSewingController);
  itsCSwcModeRegularSewing =
      std::make_unique<CSwcModeRegularSewing>(itsCSewingController, itsCStitchManager);
  TCSI::assertThat(itsCSwcModeRegularSewing != nullptr, kSwcModeChangerSource);
  itsCSwcModeServiceBalanceAdjustmentSewing =
      std::make_unique<CSwcModeServiceBalanceAdjustmentSewing>(itsCSewingController,
                                                               itsCStitchManager);
  TCSI::assertThat(itsCSwcModeServiceBalanceAdjustmentSewing != nullptr, kSwcModeChangerSource);
  itsCSwcModeKlvSewing = std::make_unique<CSwcModeKlvSewing>(itsCSewingController, itsCStitchManager);
  TCSI::assertThat(itsCSwcModeKlvSewing != nullptr, kSwcModeChangerSource);
  itsCSwcModeKlvFreeHandSewing =
      std::make_unique<CSwcModeKlvFreeHandSewing>(itsCSewingController, itsCStitchManager);
  TCSI::assertThat(itsCSwcModeKlvFreeHandSewing != nullptr, kSwcModeChangerSource);
  // Gives the statechart a current mode before the first mode entry has selected one.
  itsCurrentSwcMode = itsCSwcModeRegularSewing.get();
  // Starting from the present state lets enterWorking restore a registration that existed now but
  // is gone by then.
  myImmediatelyBeforeStartWasRegistered = itsCSewingController->isImmediatelyBeforeStartRegistered();
}

// After a regular termination both pointers are already null, so the clean-up is skipped and the
// deletes do nothing. Otherwise the controller is cleaned up while everything still exists, and
// the modes go before the two objects they point to.
CSwcModeChanger::~CSwcModeChanger() {
  if (itsCSewingController != nullptr) itsCSewingController->cleanUpBeforeTerminate();
  itsCurrentSwcMode = nullptr;
  itsCSwcModeRegularSewing.reset();
  itsCSwcModeServiceBalanceAdjustmentSewing.reset();
  itsCSwcModeKlvSewing.reset();
  itsCSwcModeKlvFreeHandSewing.reset();
  // A statechart that never took its termination still holds the
  // controller and the stitch manager: nothing else would delete them.
  delete itsCSewingController;
  itsCSewingController = nullptr;
  delete itsCStitchManager;
  itsCStitchManager = nullptr;
}

bool CSwcModeChanger::readConfiguration() { return itsCSewingController->readConfiguration(); }

// No event means no request. The question goes to the process-wide manager instance, not to the
// manager passed to the constructor.
bool CSwcModeChanger::isSilentRunModeRequested(
    const toSWCPrepareModeChange_CSwcModeChanger_Event* ev) {
  if (ev == nullptr) return false;
  SWCI::ISewingControllerMGR* const manager = SWCI::ISewingControllerMGR::getInstance();
  TCSI::assertThat(manager != nullptr, kSwcModeChangerSource);
  return manager->isSilentRunMode(ev->getRunMode(), ev->getSubMode());
}

bool CSwcModeChanger::isSewingRunModeRequested(
    const toSWCPrepareModeChange_CSwcModeChanger_Event* ev) {
  if (ev == nullptr) return false;
  SWCI::ISewingControllerMGR* const manager = SWCI::ISewingControllerMGR::getInstance();
  TCSI::assertThat(manager != nullptr, kSwcModeChangerSource);
  return manager->isSewingRunMode(ev->getRunMode(), ev->getSubMode());
}

bool CSwcModeChanger::startBehavior() {
  const bool started = CObservableReactive::startBehavior();
  if (!started) traceLine(3, "  confirm failed ----> itsCSwcModeChanger::startBehavior()");
  // The controller is started even when the statechart's own start failed; the answer is true only
  // if both succeeded.
  const bool controllerStarted = itsCSewingController->startBehavior();
  return started && controllerStarted;
}

// ---------------------------------------------------------------- events in

void CSwcModeChanger::post(oxf::OMEvent* ev) {
  // A queued event belongs to the queue and must not be touched again. A refused one still belongs
  // to this function and is deleted before the assertion reports the refusal.
  const bool queued = send(ev);
  if (!queued) delete ev;
  TCSI::assertThat(queued, kSwcModeChangerSource);
}

// This and the functions below only queue an event, moving the confirmation token into it. What
// happens is decided later, by the state that is active when the event is taken.
void CSwcModeChanger::receiveEvSWCEnterSewingMode(SYMI::TConfirmationTokenPtr token) {
  post(new evSWCEnterSewingMode(std::move(token)));
}
void CSwcModeChanger::receiveEvSWCEnterKLVSewingMode(SYMI::TConfirmationTokenPtr token) {
  post(new evSWCEnterKLVSewingMode(std::move(token)));
}
void CSwcModeChanger::receiveEvSWCEnterFreeHandSewing(SYMI::TConfirmationTokenPtr token) {
  post(new evSWCEnterFreeHandSewing(std::move(token)));
}
void CSwcModeChanger::receiveEvSWCEnterServiceBalanceAdjustmentMode(
    SYMI::TConfirmationTokenPtr token) {
  post(new evSWCEnterServiceBalanceAdjustmentMode(std::move(token)));
}
void CSwcModeChanger::receiveEvSWCEnterEmbroideryMode(SYMI::TConfirmationTokenPtr token) {
  post(new evSWCEnterEmbroideryMode(std::move(token)));
}
void CSwcModeChanger::receiveEvSWCPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  post(new evSWCPrepareTerminate(std::move(token)));
}
void CSwcModeChanger::receiveEvSWCDoStart() { post(new evSWCDoStart()); }
void CSwcModeChanger::receiveEvSWCTerminate() { post(new evSWCTerminate()); }

// Returns only after the request has been dealt with, whichever thread calls. On the statechart's
// own thread it must run directly: waiting there would block the very thread that has to take the
// event. A reactive object without a thread of its own counts as running on the main thread.
void CSwcModeChanger::prepareModeChange(std::int32_t runMode, std::int32_t subMode) {
  oxf::OMThread* own = getReactiveThread();
  if (own == nullptr) own = &oxf::OMThread::getMainThread();
  if (oxf::OMThread::getCurrentThread() == own) {
    toSWCPrepareModeChange(runMode, subMode);
    return;
  }
  oxf::OMOSEventFlag done;
  auto* handover = new CPrepareHandover(runMode, subMode, done);
  // Deleting the refused event signals the flag, so the wait below returns instead of hanging.
  if (!send(handover)) delete handover;
  done.wait();
}

void CSwcModeChanger::toSWCPrepareModeChange(std::int32_t runMode, std::int32_t subMode) {
  // The event lives on this stack frame, so reactions may point to it during the transition but
  // must copy what they want to keep.
  toSWCPrepareModeChange_CSwcModeChanger_Event ev(runMode, subMode);
  (void)takeTrigger(ev);
}

oxf::TakeEventStatus CSwcModeChanger::handleEvent(oxf::OMEvent& ev) {
  // Unpacks the request on the statechart's thread and runs it as the ordinary trigger. The
  // handover counts as consumed even if no state reacted to the request inside it.
  if (ev.getId() == kPrepareHandoverId) {
    const auto& handover = static_cast<const CPrepareHandover&>(ev);
    toSWCPrepareModeChange(handover.getRunMode(), handover.getSubMode());
    return oxf::eEventConsumed;
  }
  return CObservableReactive::handleEvent(ev);
}

// Looks at the leaf states only, so the enclosing sewing mode state is never the answer; with no
// leaf active the name is empty.
const char* CSwcModeChanger::getActiveLeafName() const noexcept {
  const oxf::OMState* const leaves[] = {&standby_,           &sewingModeInitialized_,
                                        &sewingWorking_,     &SewingSilent_,
                                        &readyForModeChange_, &readyToTerminate_};
  for (const oxf::OMState* leaf : leaves) {
    if (leaf->isActive()) return leaf->getName();
  }
  return "";
}

// ---------------------------------------------------------------- reactions

oxf::TakeEventStatus CSwcModeChanger::takeModeEntry(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evSWCEnterKLVSewingMode_id:
      return transition(sewingMode_, [this] { selectKlvSewing(); });
    case evSWCEnterFreeHandSewing_id:
      return transition(sewingMode_, [this] { selectKlvFreeHandSewing(); });
    case evSWCEnterSewingMode_id:
      return transition(sewingMode_, [this] { selectRegularSewing(); });
    case evSWCEnterServiceBalanceAdjustmentMode_id:
      return transition(sewingMode_, [this] { selectServiceBalanceAdjustmentSewing(); });
    default:
      return oxf::eEventNotConsumed;
  }
}

// Terminating from here runs neither doStopMode nor cleanUpBeforeTerminate, unlike the paths out
// of a sewing mode.
oxf::TakeEventStatus CSwcModeChanger::onStandby(oxf::OMEvent& ev) {
  if (ev.getId() == evSWCPrepareTerminate_id) return transition(readyToTerminate_);
  return takeModeEntry(ev);
}

// Leaves sewing for the requested run mode. The new run mode reaches doStopMode, which exports the
// sewn stitches for embroidery, and is then remembered for the next mode entry. For example, a
// request with run mode 1 stores 1, and a later evSWCEnterSewingMode makes selectRegularSewing
// notify the stitch manager.
oxf::TakeEventStatus CSwcModeChanger::stopForModeChange(
    const toSWCPrepareModeChange_CSwcModeChanger_Event& ev) {
  return transition(readyForModeChange_, [this, &ev] {
    itsCSewingController->doUpdateNeedleBarClutch();
    itsCurrentSwcMode->doStopMode(ev.getRunMode());
    myRunMode = ev.getRunMode();
    mySubMode = ev.getSubMode();
  });
}

// Handles what the active inner state left unconsumed, such as a mode change from the working
// state that asks for no silent run mode.
oxf::TakeEventStatus CSwcModeChanger::onSewingMode(oxf::OMEvent& ev) {
  if (ev.getId() == evSWCPrepareTerminate_id) {
    return transition(readyToTerminate_, [this] {
      // No run mode follows, so nothing is exported. The mode is stopped first, while the
      // controller has not yet been cleaned up.
      itsCurrentSwcMode->doStopMode(kNoRunMode);
      itsCSewingController->cleanUpBeforeTerminate();
    });
  }
  if (const auto* prepare = asPrepare(ev)) return stopForModeChange(*prepare);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSwcModeChanger::onSewingModeInitialized(oxf::OMEvent& ev) {
  if (ev.getId() == evSWCDoStart_id) return transition(sewingWorking_);
  return oxf::eEventNotConsumed;
}

// A silent run mode interrupts sewing without stopping the mode: doStopMode is not called, and the
// current mode stays selected for the return. Other requests are left unconsumed, so that
// onSewingMode stops the mode.
oxf::TakeEventStatus CSwcModeChanger::onSewingWorking(oxf::OMEvent& ev) {
  const auto* prepare = asPrepare(ev);
  if (prepare == nullptr || !isSilentRunModeRequested(prepare)) return oxf::eEventNotConsumed;
  return transition(SewingSilent_, [this, prepare] {
    myRunMode = prepare->getRunMode();
    mySubMode = prepare->getSubMode();
    itsCSewingController->disableMsgBusClient();
  });
}

// Only a sewing run mode leads back to work. Other requests leave the sewing mode, including a
// second silent one, unless the manager also counts it as a sewing run mode.
oxf::TakeEventStatus CSwcModeChanger::onSewingSilent(oxf::OMEvent& ev) {
  const auto* prepare = asPrepare(ev);
  if (prepare == nullptr) return oxf::eEventNotConsumed;
  if (isSewingRunModeRequested(prepare)) {
    return transition(sewingWorking_, [this, prepare] {
      // Must come before the two assignments, because it reads the sub mode of the silent phase.
      // With 150 stored it resets the processor state; had mySubMode been overwritten first, that
      // reset would be missed.
      leaveSilentSubMode();
      myRunMode = prepare->getRunMode();
      mySubMode = prepare->getSubMode();
    });
  }
  return stopForModeChange(*prepare);
}

// The mode was already stopped on the way here, so termination only has the clean-up left.
// Entering embroidery disables the function chains and comes back to this same state, from which a
// sewing mode can be entered again.
oxf::TakeEventStatus CSwcModeChanger::onReadyForModeChange(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evSWCPrepareTerminate_id:
      return transition(readyToTerminate_,
                        [this] { itsCSewingController->cleanUpBeforeTerminate(); });
    case evSWCEnterEmbroideryMode_id:
      return transition(readyForModeChange_,
                        [this] { itsCSewingController->disableFunctionChains(); });
    default:
      return takeModeEntry(ev);
  }
}

oxf::TakeEventStatus CSwcModeChanger::onReadyToTerminate(oxf::OMEvent& ev) {
  if (ev.getId() != evSWCTerminate_id) return oxf::eEventNotConsumed;
  releaseObjects();
  return oxf::eEventReachedTerminate;
}

// ---------------------------------------------------------------- entry and exit

void CSwcModeChanger::enterStandby() { trace(" -----> Standby entered "); }

// The answer of doStartMode is dropped: a refusal has already been reported by the mode, and the
// statechart stays in the sewing mode regardless.
void CSwcModeChanger::enterSewingMode() {
  (void)itsCurrentSwcMode->doStartMode();
  // Every component starts its run mode at once, and the screens ask for
  // their first pattern at their start: the bus is listened to from here,
  // so that what they ask reaches the controller, which takes it once it
  // works.
  itsCSewingController->holdMsgBus();
  mySewingModeActive = true;
  trace(" -----> Sewing Mode entered");
}

void CSwcModeChanger::exitSewingMode() { mySewingModeActive = false; }

void CSwcModeChanger::enterSewingModeInitialized() { trace(" -----> init in sewingMode entered "); }

// Runs on the first start and again on each return from silent. The main drive is registered
// before its conditions are set, and the message bus is opened only after both.
void CSwcModeChanger::enterWorking() {
  trace(" >>>>>>>>>> sewingWorkingEnter ");
  (void)itsCurrentSwcMode->doRegisterMainDrive();
  (void)itsCurrentSwcMode->doSetConditions();
  itsCSewingController->setMsgBusClientFlag(true);
  // Puts back what exitWorking took away, and clears the flag so that it is done once. For
  // example, leaving for silent while registered sets the flag and unregisters; coming back
  // registers again and sets the flag to false. If the registration is already there, nothing is
  // touched.
  if (myImmediatelyBeforeStartWasRegistered &&
      !itsCSewingController->isImmediatelyBeforeStartRegistered()) {
    myImmediatelyBeforeStartWasRegistered = false;
    itsCSewingController->registerImmediatelyBeforeStart();
  }
  itsCSewingController->enableMsgBusClient();
  itsCSewingController->setMsgBusAllowed(true);
  // A screen that was off while another run mode ran shows nothing of the
  // combination again until it is told: the selected pattern at once, the
  // whole combination with the next snapshot.
  itsCSewingController->republishParameter(PARI::SEW_ELEMENT_PATTERN_INDEX);
  itsCSewingController->snapShotUpdateAll();
}

// Undoes enterWorking in reverse: the conditions are revoked before the main drive is
// unregistered. A drive that is still running is told that it stopped while its registration and
// conditions are still in place.
void CSwcModeChanger::exitWorking() {
  trace(" <<<<<<<<<< sewingWorkingExit ");
  CSwcMainDrive* const mainDrive = itsCSewingController->getItsCSwcMainDrive();
  if (mainDrive != nullptr && itsCSewingController->isMainDriveRunning()) {
    mainDrive->notifyStopped();
  }
  if (itsCSewingController->isImmediatelyBeforeStartRegistered()) {
    myImmediatelyBeforeStartWasRegistered = true;
    itsCSewingController->unregisterImmediatelyBeforeStart();
  }
  (void)itsCurrentSwcMode->doRevokeConditions();
  (void)itsCurrentSwcMode->doUnregisterMainDrive();
}

// The flag is raised before the controller goes silent and dropped only after it has left silence,
// so it is true throughout both controller calls.
void CSwcModeChanger::enterSewingSilent() {
  trace(" -----> silent entered");
  mySewingSilent = true;
  itsCSewingController->doEnterSilentMode();
}

void CSwcModeChanger::exitSewingSilent() {
  trace(" -----> silent exit");
  itsCSewingController->doExitSilentMode();
  mySewingSilent = false;
}

void CSwcModeChanger::enterReadyToTerminate() { trace(" -----> readyForTerminate entered "); }

void CSwcModeChanger::enterReadyForModeChange() { trace(" -----> readyForModeChange entered"); }

// ---------------------------------------------------------------- actions

void CSwcModeChanger::selectMode(CSwcMode* mode) {
  TCSI::assertThat(mode != nullptr, kSwcModeChangerSource);
  itsCurrentSwcMode = mode;
  itsCSewingController->doResetNeedleBarClutch();
}

void CSwcModeChanger::selectRegularSewing() {
  selectMode(itsCSwcModeRegularSewing.get());
  // myRunMode still holds the run mode of the last prepared change, so this tells whether sewing
  // resumes after embroidery. The other three selections do not notify the stitch manager.
  if (myRunMode == kEmbroidery) itsCStitchManager->notifyModeChanged();
}

void CSwcModeChanger::selectServiceBalanceAdjustmentSewing() {
  selectMode(itsCSwcModeServiceBalanceAdjustmentSewing.get());
}

void CSwcModeChanger::selectKlvSewing() { selectMode(itsCSwcModeKlvSewing.get()); }

void CSwcModeChanger::selectKlvFreeHandSewing() { selectMode(itsCSwcModeKlvFreeHandSewing.get()); }

// Prepares the return from silent to working; mySubMode must still be that of the silent phase.
void CSwcModeChanger::leaveSilentSubMode() {
  if (mySubMode == kCutThreadAndRaisePresserFoot || mySubMode == kRaisePresserFoot) {
    itsCSewingController->resetProcessorState();
  }
  const PARI::TParameterConstPtr tieUp = PARI::getLastParameterChanged(PARI::VYX_TIE_UP_STITCHES);
  // The presence check guards the getValue below. Only a positive count is applied: 3 is passed on
  // to the controller, while 0 changes nothing.
  if (PARI::hasParameterValue(tieUp, PARI::TEMP, true)) {
    const std::int32_t count = tieUp->getValue(PARI::TEMP, true)->getLong();
    if (count > 0) itsCSewingController->doSetTieUpStitches(count);
  }
  itsCSewingController->enableMsgBusClient();
  itsCSewingController->doSetFootControllerBackKickActive(false);
  itsCSewingController->doUpdateCurrentStitch(-1, false);
}

// The controller goes first because it was built on the stitch manager. Nulling the pointers keeps
// the destructor from deleting them again. The four modes still hold the old addresses until the
// destructor, so none of their operations may be called after this.
void CSwcModeChanger::releaseObjects() {
  delete itsCSewingController;
  itsCSewingController = nullptr;
  TCSI::assertThat(itsCStitchManager != nullptr, kSwcModeChangerSource);
  delete itsCStitchManager;
  itsCStitchManager = nullptr;
}

}  // namespace SWC
