/*
 * Runs one stretch of sewing with the foot as a statechart: start stitches in shot mode, sewing
 * while the sensor is read, the stop, any securing stitches, and the answer to the foot's
 * callback. execute clears the marks of the last run and posts the start; drive results, timer and
 * command reports then arrive as further events. A stop has two strands that end in either order,
 * the needle's movement and the stop-measurement command, and stopResult_ keeps the command's
 * outcome until the chart asks for it. Reports of commands that the stop cancelled are dropped
 * before the states see them.
 */
#include "regulator/asl/sew_with_klv.h"

#include <optional>

#include "parameters/pari/param_ids.h"
#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/command_runner.h"
#include "regulator/asl/get_sensor_data.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/stop_measurement.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kSewWithKlvSource = "asl/defaultconfig/csewwithklv";
constexpr std::int32_t kForth = 1;
constexpr std::uint32_t kPositioningSpeed = 100;
constexpr const char* kBigWindow = "USCT_BigWindow";
constexpr const char* kNeedleStopBottom = "USC_NeedleStopBottom";
constexpr const char* kNeedleStopTop = "USC_NeedleStopTop";
constexpr const char* kOneShot = "ASL_OneShot";
constexpr const char* kRunOn = "";

void info(const char* text) { traceLine(TCSI::eTraceInfo, text); }

template <class T>
bool is(const oxf::OMEvent& ev) {
  return ev.isTypeOf(T::kId);
}

}  // namespace

void CSewWithKlvConfiguration::describe(SERI::ISerContext& context) {
  add(context, "KLV_SWITCH_OFF_TIME", KLV_SWITCH_OFF_TIME);
  add(context, "KLV_NUMBER_OF_SECURING_STITCHES", KLV_NUMBER_OF_SECURING_STITCHES);
  add(context, "KLV_SEW_SECURING_STITCH_SPEED", KLV_SEW_SECURING_STITCH_SPEED);
}

CSewWithKlv::CSewWithKlv(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread)
    : OMReactive(thread), CKlvCommand(reader, writer) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSewWithKlvSource);
}

void CSewWithKlv::post(oxf::OMEvent* event) { ASL::post(*this, event, kSewWithKlvSource); }

// ---------------------------------------------------------------- requests

void CSewWithKlv::start(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CSewWithKlv::prepareTerminate(SYMI::TConfirmationTokenPtr token) { post(new evASLDoPrepareTerminate(token)); }

void CSewWithKlv::stopSewing() { post(new evASLStopSewing()); }

void CSewWithKlv::stopWithPresserFootUp() {
  // Set before the event is posted, so that doStop, which runs at its dispatch, already picks the
  // upper needle stop. The mark stays until the next execute.
  presserFootUp_ = true;
  stopSewing();
}

void CSewWithKlv::setSecuringStitches(bool on) {
  // Switching on while the sensor is being read also stops the sewing: the event leads to stopping
  // with the count kept, and the stitches are sewn once the needle has arrived. Switching off just
  // drops the count and posts nothing.
  if (on) {
    remainingSecuringStitches_ = KLV_NUMBER_OF_SECURING_STITCHES;
    post(new evASLSetSecuringStitches());
  } else {
    remainingSecuringStitches_ = 0;
  }
}

void CSewWithKlv::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  info("CSewWithKlv: execute");
  setFootCB(footCB);
  setExecutor(executor);
  // The marks are reset before the start event is posted, so its dispatch finds a fresh run.
  // ownReportsQueued_ is left as it is, because reports still in the queue lower it when they are
  // dispatched.
  presserFootUp_ = false;
  mainDriveBlocked_ = false;
  stopResult_ = eNone;
  stopBegun_ = false;
  sensorData_->prepareRun();
  post(new evASLDoStart());
}

void CSewWithKlv::onStreamRead() { post(new evASLCommandDone()); }

void CSewWithKlv::onTimeout() {
  info("onReaderTimeout");
  post(new evASLCommandTimeout());
}

// ---------------------------------------------------------------- reports

void CSewWithKlv::postOwnReport(oxf::OMEvent* event) {
  // Entry for reports of the start and sensor commands. This function owns the event: it is either
  // deleted here or handed to the queue.
  if (stopBegun_) {
    // The sensor data's run was cancelled by the stop; what it still says
    // is not the stop's result.
    delete event;
    info("late report of a cancelled command dropped");
    return;
  }
  // Counted before the post, so that the count already covers the event when it is dispatched.
  ++ownReportsQueued_;
  post(event);
}

oxf::TakeEventStatus CSewWithKlv::handleEvent(oxf::OMEvent& ev) {
  // Reports of the other commands are ahead in the queue of every report of
  // the stop: the first ones dispatched are theirs.
  if ((isReport(ev) || is<evASLFabricNotMoved>(ev)) && ownReportsQueued_ > 0) {
    --ownReportsQueued_;
    if (stopBegun_) {
      info("late report of a cancelled command dropped");
      return oxf::eEventConsumed;
    }
  }
  return OMReactive::handleEvent(ev);
}

void CSewWithKlv::commandDone() { postOwnReport(new evASLCommandDone()); }
void CSewWithKlv::commandFailed() { postOwnReport(new evASLCommandFailed()); }
void CSewWithKlv::commandTimeout() { postOwnReport(new evASLCommandTimeout()); }
void CSewWithKlv::fabricNotMoved() { postOwnReport(new evASLFabricNotMoved()); }
void CSewWithKlv::modeIs(std::uint8_t mode) { post(new evASLModeIs(static_cast<char>(mode))); }
// Neither this answer nor the page size belongs to a sewing run, so their arrival is an assertion
// failure.
void CSewWithKlv::applicationStarted() { TCSI::assertThat(false, kSewWithKlvSource); }
void CSewWithKlv::pageSizeIs(std::uint8_t /*pageSize*/) { TCSI::assertThat(false, kSewWithKlvSource); }

// The stop command reports through this separate receiver, which posts directly. Through the outer
// class its reports would be dropped, because stopBegun_ is set by then.
void CSewWithKlv::CStopReports::commandDone() { owner_.post(new evASLCommandDone()); }
void CSewWithKlv::CStopReports::commandFailed() { owner_.post(new evASLCommandFailed()); }
void CSewWithKlv::CStopReports::commandTimeout() { owner_.post(new evASLCommandTimeout()); }

// eNone also means that the event is no command report, which lets a state test for a result and
// pass other events on.
std::uint8_t CSewWithKlv::resultOf(const oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return eDone;
  if (is<evASLCommandFailed>(ev)) return eFailed;
  if (is<evASLCommandTimeout>(ev)) return eTimedOut;
  return eNone;
}

void CSewWithKlv::traceStopReport(const char* state, std::uint8_t result) {
  // The result is the index, so the texts must stand in the order of the result values.
  static constexpr const char* kOutcome[] = {"", " Done", " Failed", " Timeout"};
  traceLine(TCSI::eTraceInfo, std::string(state) + ": CStopMeasurement" + kOutcome[result]);
}

// Turns the drive's answer into an event: state 0 means the move is done, state -1 an error, state
// 1 is passed over silently and others are traced and ignored. Among the errors, reasons 1, 2, 4,
// 6 and those above 6 block the run. Reason 5, for example, reaches the default branch and returns
// without an event, while 7 is traced and blocks.
void CSewWithKlv::onCMsgUMSResult(UMSI::CMsgUMSResult& message) {
  const std::int32_t state = message.getState();
  if (state == 1) return;
  if (state == 0) {
    post(new evASLOnRunToPositionDone());
    return;
  }
  if (state != -1) {
    if (isTraceEnabled(TCSI::eTraceInfo)) {
      openLine(TCSI::eTraceInfo)->writeCString("onMsgUMSResult: State ").writeLong(state).writeCString(" ignored");
    }
    return;
  }
  const std::int32_t reason = message.getReason();
  switch (reason) {
    case 1:
      info("onMsgUMSResult: eUMSError_Blocking");
      break;
    case 2:
      info("onMsgUMSResult: eUMSError_Current");
      break;
    case 4:
      info("onMsgUMSResult: eUMSError_Startdisabled");
      break;
    case 6:
      info("onMsgUMSResult: eUMSError_Exception");
      break;
    default:
      if (reason <= 6) return;
      // A reason the drive does not name yet is an error all the same.
      if (isTraceEnabled(TCSI::eTraceInfo)) {
        openLine(TCSI::eTraceInfo)->writeCString("onMsgUMSResult: Reason ").writeLong(reason);
      }
      break;
  }
  // The flag outlasts the event: doStop and the choice after stopping still look at it when the
  // event is long gone.
  mainDriveBlocked_ = true;
  post(new evASLMainDriveBlocked());
}

void CSewWithKlv::onTimeout(MSGI::CMsgTimer& /*message*/) { post(new evASLTimeElapsed()); }

// ---------------------------------------------------------------- operations

void CSewWithKlv::sendMove(const char* window, bool softStop, std::uint32_t rotations, std::uint32_t speed) {
  (void)CMsgUMSMoveToWindowSender::send(window, softStop, kForth, rotations, speed);
}

// Sends the needle to its stop position. A raised presser foot wins over the needle setting and
// selects the top; otherwise the setting decides. No move is sent to a blocked drive.
void CSewWithKlv::doStop() {
  if (mainDriveBlocked_) return;
  // The setting is read again at each stop. When no value has been published, needleStopDown_
  // keeps what it had.
  if (const std::optional<bool> up = PARI::getLastPublishedBool(PARI::KLV_NEEDLE_STOP_POSITION_IS_UP)) {
    needleStopDown_ = !*up;
  }
  const char* window = kNeedleStopTop;
  if (presserFootUp_) {
    info(">>> doStop: presserFootPositionIsUp");
  } else if (needleStopDown_) {
    info(">>> doStop: needleStopPositionIsDown");
    window = kNeedleStopBottom;
  } else {
    info(">>> doStop: needleStopPositionIsUp");
  }
  sendMove(window, true, 1, kPositioningSpeed);
}

// Sews the first stitch of shot mode, also when the count is 0. With a count of 3 it leaves 2, the
// next two position reports send one stitch each, and the third finds 0 and goes on to sewing:
// three stitches in all.
void CSewWithKlv::startStitch() {
  sendMove(kOneShot, true, 1, KLV_SEW_SECURING_STITCH_SPEED);
  if (remainingSecuringStitches_ > 0) --remainingSecuringStitches_;
}

// More than a check: while stitches remain it sends the next one and counts it. False therefore
// means that a move is under way whose done report must lead here again, so call it once per
// finished move. True means that nothing was sent.
bool CSewWithKlv::checkRemainingSecuringStitches() {
  info("checkRemainingSecuringStitches");
  if (remainingSecuringStitches_ == 0) return true;
  sendMove(kOneShot, true, 1, KLV_SEW_SECURING_STITCH_SPEED);
  --remainingSecuringStitches_;
  return false;
}

// Clears the request in both places, the parameter and the count, so that a request already served
// does not remain set.
void CSewWithKlv::clearSecuringStitches() {
  (void)sendBool(PARI::KLV_INSERT_SECURING_STITCHES, false);
  remainingSecuringStitches_ = 0;
}

// Cancels what is still queued and adds the stop command. The result is cleared before the command
// is added, so that its report is not wiped, and from stopBegun_ on the reports of the cancelled
// commands are dropped.
void CSewWithKlv::stopMeasurement() {
  info("StopMeasurement");
  runner_->deleteLastCommands();
  stopResult_ = eNone;
  stopBegun_ = true;
  runner_->addToCmdList(stopMeasurement_, &stopReports_);
}

void CSewWithKlv::stoppedSewingWithKlv() {
  switch (stopResult_) {
    // No stop result came in, as when the run ends during the start stitches, where no stop
    // command is queued. It is answered as done.
    case eNone:
      info("stoppedSewingWithKlv in SewingStartStitch");
      getFootCB()->commandDone();
      break;
    case eDone:
      info("stoppedSewingWithKlv CommandDone");
      getFootCB()->commandDone();
      break;
    case eFailed:
      traceLine(TCSI::eTraceError, "KLV-Command execution command CSewWithKlv failed.");
      getFootCB()->commandFailed();
      break;
    case eTimedOut:
      traceLine(TCSI::eTraceError, "KLV-Command execution command CSewWithKlv failed: Command Timeout.");
      getFootCB()->commandTimeout();
      break;
    default:
      TCSI::assertThat(false, kSewWithKlvSource);
  }
  // The executor is told last, after the foot's callback has its answer.
  notifyExecuted();
}

// Ends a run whose drive was blocked during the start stitches. It answers done without looking at
// stopResult_.
void CSewWithKlv::reportSewingDone() {
  info("stoppedSewingWithKlv CommandDone");
  getFootCB()->commandDone();
  notifyExecuted();
}

// Queues one sensor reading. The sewing states call it again on its report, so the readings follow
// one another at the pace of the answers.
void CSewWithKlv::queueSensorData() { runner_->addToCmdList(sensorData_, this); }

// ---------------------------------------------------------------- entries

void CSewWithKlv::enterKlvSewingIdle() { info("sewingStartStitch: klvSewingIdle"); }
void CSewWithKlv::enterSewingStartStitches() { info("sewingStartStitch: sewingStartStitches"); }
void CSewWithKlv::enterSewingStartStitchStopping() { info("sewingStartStitch: stopping"); }
void CSewWithKlv::enterKlvSewing() { info("klvSewing"); }

oxf::OMState& CSewWithKlv::chooseKlvSewing() {
  // The start command's done report is what later moves the chart from startingMeasurement to
  // sewingActive.
  runner_->addToCmdList(startMeasurement_, this);
  return startingMeasurement_;
}

void CSewWithKlv::enterStartingMeasurement() { info("startingMeasurement"); }
void CSewWithKlv::enterSewingActive() { info("sewingActive"); }

void CSewWithKlv::enterSewingPassive() {
  info("sewingPassive");
  // The timer runs while the fabric rests and is stopped on leaving the state, so the switch-off
  // time starts anew with each rest.
  startCyclic(KLV_SWITCH_OFF_TIME);
}

void CSewWithKlv::exitSewingPassive() { stop(); }

void CSewWithKlv::enterStopping() {
  info("stopping");
  // The sensor reading is disabled before its queued commands are removed. The needle's move is
  // not sent here, because the transitions into this state send their own.
  sensorData_->disable();
  stopMeasurement();
}

void CSewWithKlv::enterKlvSewingCancelled() {
  info("KLVSewingCancelled");
  // Unlike stopping, this state sends the needle's move on entry, since the transition that leads
  // here has no action.
  doStop();
  sensorData_->disable();
  stopMeasurement();
}

void CSewWithKlv::enterKlvStoppingSewing() { info("State: klvStoppingSewing"); }

oxf::OMState& CSewWithKlv::chooseKlvStoppingSewing() {
  // The order of the test matters: with a blocked drive the check is not called, so no stitch is
  // sent. With 2 stitches pending the check sends the first and the chart goes to sew them; with 0
  // it goes straight to the wait.
  if (mainDriveBlocked_ || checkRemainingSecuringStitches()) return waitingForStopMeasurementExecution_;
  return sewingSecuringStitches_;
}

void CSewWithKlv::enterSewingSecuringStitches() { info("sewingSecuringStitches"); }

void CSewWithKlv::enterPositioningNeedle() {
  info("positioningNeedle");
  doStop();
}

void CSewWithKlv::enterWaitingForStopMeasurement() {
  info("waitingForStopMeasurementExecution");
  clearSecuringStitches();
  // The stop's report may have come while the needle was still moving or stitches were being sewn.
  // No second one would follow, so the chart posts itself a stop event to leave the wait.
  if (stopResult_ != eNone) post(new evASLStopSewing());
}

void CSewWithKlv::enterDisablingSecurityCircuit() {
  info("disablingSecurityCircuit");
  // The state ends with the answer to this move, a done report or a drive error, so it is sent
  // without a look at the blocked mark.
  sendMove(kBigWindow, false, 0, kPositioningSpeed);
}

// ---------------------------------------------------------------- reactions

oxf::TakeEventStatus CSewWithKlv::onWorking(oxf::OMEvent& ev) {
  if (is<evASLDoPrepareTerminate>(ev)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onKlvSewingIdle(oxf::OMEvent& ev) {
  if (!is<evASLDoStart>(ev)) return oxf::eEventNotConsumed;
  // In shot mode the start stitches come first, and the measurement is started after the last of
  // them.
  if (shotMode_) return transition(sewingStartStitches_, [this] { startStitch(); });
  return transition(klvSewing_, [this] {
    info("CMsgUMSPositionWindowReachedReceiver::unregisterWindow(myPositionWindow);");
    sendMove(kRunOn, true, 0, kPositioningSpeed);
  });
}

oxf::TakeEventStatus CSewWithKlv::onSewingStartStitches(oxf::OMEvent& ev) {
  if (is<evASLOnRunToPositionDone>(ev)) {
    // False means that the next stitch is already on its way, so the chart stays here for its
    // report.
    if (!checkRemainingSecuringStitches()) return oxf::eEventNotConsumed;
    return transition(klvSewing_, [this] { clearSecuringStitches(); });
  }
  // No measurement is running yet, so the run can end here without a stop command.
  if (is<evASLMainDriveBlocked>(ev)) return transition(klvSewingIdle_, [this] { reportSewingDone(); });
  if (is<evASLStopSewing>(ev)) return transition(sewingStartStitchStopping_, [this] { doStop(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onSewingStartStitchStopping(oxf::OMEvent& ev) {
  if (is<evASLOnRunToPositionDone>(ev)) return transition(klvSewingIdle_, [this] { stoppedSewingWithKlv(); });
  if (is<evASLMainDriveBlocked>(ev)) return transition(klvSewingIdle_, [this] { reportSewingDone(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onKlvSewing(oxf::OMEvent& ev) {
  // A failed or timed-out start or sensor command cancels the run. The foot is later told the
  // outcome of the stop command, not this one, because stopMeasurement clears stopResult_.
  if ((is<evASLCommandTimeout>(ev) || is<evASLCommandFailed>(ev))) {
    return transition(klvSewingCancelled_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onStartingMeasurement(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) {
    return transition(sewingActive_, [this] {
      // Enabled before the first reading is queued, as the counterpart of the disable at the stop.
      sensorData_->enable();
      queueSensorData();
    });
  }
  if (is<evASLStopSewing>(ev)) {
    return transition(stopping_, [this] {
      // A plain stop drops the pending securing stitches, so the choice after stopping finds 0 and
      // sews none.
      remainingSecuringStitches_ = 0;
      doStop();
    });
  }
  if (is<evASLMainDriveBlocked>(ev)) return transition(klvStoppingSewing_);
  return oxf::eEventNotConsumed;
}

// The stops shared by sewingActive and sewingPassive. A stop request clears the securing stitches,
// while a request for them keeps the count, which is the one difference between the two.
oxf::TakeEventStatus CSewWithKlv::stopWhileMeasuring(oxf::OMEvent& ev) {
  if (is<evASLStopSewing>(ev)) {
    return transition(stopping_, [this] {
      remainingSecuringStitches_ = 0;
      doStop();
    });
  }
  if (is<evASLSetSecuringStitches>(ev)) return transition(stopping_, [this] { doStop(); });
  // With a blocked drive there is no needle movement to wait for, so stopping is skipped. What its
  // entry would do, disabling the sensor and stopping the measurement, is done here instead.
  if (is<evASLMainDriveBlocked>(ev)) {
    return transition(klvStoppingSewing_, [this] {
      sensorData_->disable();
      stopMeasurement();
    });
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onSewingActive(oxf::OMEvent& ev) {
  // The reading loop: a done report queues the next reading, and a report of resting fabric queues
  // it too but moves to sewingPassive.
  if (is<evASLCommandDone>(ev)) {
    queueSensorData();
    return oxf::eEventConsumed;
  }
  if (is<evASLFabricNotMoved>(ev)) return transition(sewingPassive_, [this] { queueSensorData(); });
  return stopWhileMeasuring(ev);
}

oxf::TakeEventStatus CSewWithKlv::onSewingPassive(oxf::OMEvent& ev) {
  // Further reports of resting fabric stay inside the state, so the timer started on entry is not
  // restarted.
  if (is<evASLFabricNotMoved>(ev)) {
    queueSensorData();
    return oxf::eEventConsumed;
  }
  if (is<evASLCommandDone>(ev)) return transition(sewingActive_, [this] { queueSensorData(); });
  if (is<evASLTimeElapsed>(ev)) {
    return transition(stopping_, [this] {
      info("switchOffTime");
      // The switch-off goes to the top position whatever the needle setting says, which is why it
      // does not use doStop.
      if (!mainDriveBlocked_) sendMove(kNeedleStopTop, true, 0, kPositioningSpeed);
      remainingSecuringStitches_ = 0;
    });
  }
  return stopWhileMeasuring(ev);
}

oxf::TakeEventStatus CSewWithKlv::onStopping(oxf::OMEvent& ev) {
  // A drive error ends the wait for the needle as its arrival would.
  if (is<evASLOnRunToPositionDone>(ev) || is<evASLMainDriveBlocked>(ev)) return transition(klvStoppingSewing_);
  // The stop command has answered before the needle arrived. The result is kept and the state
  // stays, since the needle's report is still awaited.
  if (const std::uint8_t result = resultOf(ev); result != eNone) {
    stopResult_ = result;
    traceStopReport("stopping", result);
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onKlvSewingCancelled(oxf::OMEvent& ev) {
  if (is<evASLOnRunToPositionDone>(ev) || is<evASLMainDriveBlocked>(ev)) return transition(klvStoppingSewing_);
  if (const std::uint8_t result = resultOf(ev); result != eNone) {
    stopResult_ = result;
    traceStopReport("KLVSewingCancelled", result);
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onKlvStoppingSewing(oxf::OMEvent& ev) {
  // Keeps a result that comes during the stop's last part for the wait that follows.
  if (const std::uint8_t result = resultOf(ev); result != eNone) {
    stopResult_ = result;
    traceStopReport("klvStoppingSewing", result);
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onSewingSecuringStitches(oxf::OMEvent& ev) {
  if (is<evASLOnRunToPositionDone>(ev)) {
    // Example with 2 securing stitches: the choice sent the first and left 1, the first report
    // sends the second and leaves 0, and the second report finds 0 and goes on to position the
    // needle.
    if (!checkRemainingSecuringStitches()) return oxf::eEventNotConsumed;
    return transition(positioningNeedle_);
  }
  // A stop request gives up the stitches still to come; their count is cleared on entry to the
  // wait.
  if (is<evASLStopSewing>(ev)) return transition(positioningNeedle_);
  if (is<evASLMainDriveBlocked>(ev)) return transition(waitingForStopMeasurementExecution_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onPositioningNeedle(oxf::OMEvent& ev) {
  // A drive error counts as arrival, so the run still gets to its end.
  if (is<evASLOnRunToPositionDone>(ev) || is<evASLMainDriveBlocked>(ev)) {
    return transition(waitingForStopMeasurementExecution_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onWaitingForStopMeasurement(oxf::OMEvent& ev) {
  // A report arriving now is stored in the transition's action. On the stop event stopResult_
  // stays as it is, normally the result kept earlier.
  if (const std::uint8_t result = resultOf(ev); result != eNone) {
    return transition(disablingSecurityCircuit_, [this, result] { stopResult_ = result; });
  }
  if (is<evASLStopSewing>(ev)) return transition(disablingSecurityCircuit_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSewWithKlv::onDisablingSecurityCircuit(oxf::OMEvent& ev) {
  // Done or blocked, the run ends here and the answer depends on stopResult_ alone.
  if (is<evASLOnRunToPositionDone>(ev) || is<evASLMainDriveBlocked>(ev)) {
    return transition(klvSewingIdle_, [this] { stoppedSewingWithKlv(); });
  }
  return oxf::eEventNotConsumed;
}

}  // namespace ASL
