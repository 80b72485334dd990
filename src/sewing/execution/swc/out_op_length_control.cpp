/*
 * Applies the length-control mode to the sensor, the companion links and the combination starter,
 * and follows a recording from its first segment to its replay. The link SEW_LENGTH_CONTROL_MODE
 * is the state the first two operations share: entering its scope writes it back and then reads it
 * again to apply it, and a finished recording overwrites it with the replay mode. The third
 * operation sets the length links to 0 before it tells the updater that a segment begins. Where
 * the common path of `COutOperation` follows own steps, it runs after them and so meets links that
 * are already rewritten.
 */
#include "sewing/execution/swc/out_op_length_control.h"

#include <array>
#include <cstdio>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_length_control_mode.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_lms_sensor_cb.h"
#include "sewing/execution/swc/swc_lms_updater.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kLengthControlSource = "swc/defaultconfig/coutoplengthcontrolmode";
constexpr const char* kRecordingSource = "swc/defaultconfig/coutoprecordingfinished";

void traceInfo(const std::string& text) { traceLine(TCSI::eTraceInfo, text); }

// Whether info lines are written: a line made of pieces is put together only
// then.
bool isInfoOn() { return TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo); }

std::string keyOf(std::int32_t id) { return PARI::CParamInfo::getName(id); }

// Callers check hasValue first: neither the link nor its value is tested here before it is
// dereferenced.
std::int32_t longOf(const PARI::TParameterConstPtr& parameter) {
  return parameter->getValue(PARI::TEMP, true)->getLong();
}

// False without a processor as well, so enterScope then leaves out the common entry path.
bool patternHasLengthControl(std::int32_t patternIndex) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  return processor != nullptr && processor->patternHasSewingModeParameter(patternIndex);
}

// Three decimals, so 12.34567 gives "12.346"; a missing or null value gives "none", which keeps it
// apart from a real "0.000".
std::string lengthText(const PARI::CVariant* value) {
  if (value == nullptr || value->isNull()) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%3.3f", static_cast<double>(value->getFloat()));
  return text;
}

}  // namespace

// ---- length-control mode ----

COutOpLengthControlMode::COutOpLengthControlMode(ISewingController* controller, CSwcLMSSensorCB* lmsSensor)
    : COutOperation(controller),
      itsCSwcLMSSensorCB(lmsSensor),
      itsCSwcCombinationStarter(controller != nullptr ? controller->getItsCSwcCombinationStarter() : nullptr) {}

// The mode is the index into the table, so the order of the names must follow the mode numbers and
// the empty slot 0 keeps them aligned. The range is tested before the cast, because a negative
// mode would turn into a huge index. Mode 4 gives "MANUAL", mode 8 an empty view. The views point
// to literals and stay valid after the call.
std::string_view COutOpLengthControlMode::getModeName(std::int32_t mode) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "",
      "LMS_REPLAY",
      "STITCH_COUNTER_RECORDING",
      "STITCH_COUNTER_REPLAY",
      "MANUAL",
      "LMS_RECORDING",
      "MM_COUNTER_RECORDING",
      "MM_COUNTER_REPLAY",
  };
  return mode >= 1 && mode <= 7 ? kNames[static_cast<std::size_t>(mode)] : std::string_view();
}

void COutOpLengthControlMode::switchSensor(bool on) {
  // Built without a sensor callback (a controller that has none), the
  // modes are applied without switching.
  if (itsCSwcLMSSensorCB == nullptr) return;
  // No state is remembered, so a repeated call sends the event again. Entering mode 1 can activate
  // the sensor three times: in enterScope, in setLMSMode and in applyLengthControlMode.
  if (on) {
    itsCSwcLMSSensorCB->receiveEvSwcActivateLmsSensor();
  } else {
    itsCSwcLMSSensorCB->receiveEvSwcDeActivateLmsSensor();
  }
}

// The answer is true just for a value outside 1 to 7. False covers both an applied mode and the
// cases with nothing to apply (no processor, another id, no link, no value), so it must not be
// read as a failure.
bool COutOpLengthControlMode::applyLengthControlMode(std::int32_t id) {
  if (getUniversalSewingProcessor() == nullptr || id != PARI::SEW_LENGTH_CONTROL_MODE) return false;
  const PARI::TParameterConstPtr link = readLink(id);
  if (link.isNull()) return false;
  TCSI::assertThat(link->getId() == id, kLengthControlSource);
  if (!hasValue(link)) return false;
  const std::int32_t mode = longOf(link);
  // 0 ends here too, before the sensor and the starter are touched; changeValue then publishes the
  // mode without value.
  if (mode < LMS_REPLAY || mode > MM_COUNTER_REPLAY) return true;
  // Modes 1 and 5 measure with the sensor; a change to any other known mode, such as 3, switches
  // it off.
  switchSensor(mode == LMS_REPLAY || mode == LMS_RECORDING);
  if (mode != LMS_REPLAY) traceInfo(keyOf(id) + " = " + std::string(getModeName(mode)));
  if (itsCSwcCombinationStarter != nullptr) itsCSwcCombinationStarter->applyLengthControlMode(link);
  return false;
}

// Writes the mode first, then its companion link. For the sensor and the counters the companion is
// true while recording and false in replay: mode 6 goes with true, mode 7 with false.
void COutOpLengthControlMode::writeMode(std::int32_t mode, std::int32_t companionId, bool companion) {
  writeControlLink(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mode))));
  writeControlLink(PARI::TParameterConstPtr(new PARI::CParameter(companionId, new PARI::CVariant(companion))));
}

// The mode has to be written before it is applied, because applyLengthControlMode takes it from
// the link and not from an argument. With recording false, 1 and a false companion are written,
// then 1 is read back and handed to the starter. The counter and manual setters keep the same
// order.
void COutOpLengthControlMode::setLMSMode(bool recording) {
  switchSensor(true);
  writeMode(recording ? LMS_RECORDING : LMS_REPLAY, PARI::SEW_LMS_IS_ACTIVE, recording);
  (void)applyLengthControlMode(PARI::SEW_LENGTH_CONTROL_MODE);
}

// Counting stitches needs no sensor, so it goes off before the mode is written.
void COutOpLengthControlMode::setStitchCounterMode(bool recording) {
  switchSensor(false);
  writeMode(recording ? STITCH_COUNTER_RECORDING : STITCH_COUNTER_REPLAY, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
            recording);
  (void)applyLengthControlMode(PARI::SEW_LENGTH_CONTROL_MODE);
}

void COutOpLengthControlMode::setMmCounterMode(bool recording) {
  switchSensor(false);
  writeMode(recording ? MM_COUNTER_RECORDING : MM_COUNTER_REPLAY, PARI::SEW_MM_COUNTER_IS_ACTIVE, recording);
  (void)applyLengthControlMode(PARI::SEW_LENGTH_CONTROL_MODE);
}

// Manual mode has no recording and replay pair, so its companion is always written true.
void COutOpLengthControlMode::setManualMode() {
  switchSensor(false);
  writeMode(MANUAL, PARI::SEW_MANUAL_IS_ACTIVE, true);
  // Built from the id alone, the repeat count is published without value.
  getItsISewingController()->publishParameter(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_PATTERN_REPEAT_COUNT)));
  (void)applyLengthControlMode(PARI::SEW_LENGTH_CONTROL_MODE);
}

void COutOpLengthControlMode::onNotification(ENotification notification, std::int32_t id) {
  switch (notification) {
    case eCLChangeValue:
      changeValue(id);
      return;
    case eCLEnterScope:
      enterScope(id);
      return;
    case eCLExitScope:
      exitScope(id);
      return;
    default:
      COutOperation::onNotification(notification, id);
      return;
  }
}

// The mode is applied before the snapshot is updated and before anything is published, so both
// follow the sensor switch and the starter's step.
void COutOpLengthControlMode::changeValue(std::int32_t id) {
  traceInfo("");
  if (isInfoOn()) {
    traceInfo("OnOffLmsSensor   COutOpLengthControlMode::onCLChangeValue  " + keyOf(id) + "  handle REZ-Notification ");
  }
  if (id != PARI::SEW_LENGTH_CONTROL_MODE) return;
  const bool unknown = applyLengthControlMode(id);
  updateSnapShot(getCurrentPatternIndex());
  if (!unknown) {
    COutOperation::onNotification(eCLChangeValue, id);
    return;
  }
  // This replaces the common path for a mode outside 1 to 7: the current parameter and the
  // published one carry the id without the number, so a mode of 9 is not passed on.
  setCurrentParameter(PARI::TParameterConstPtr(new PARI::CParameter(id)));
  getItsISewingController()->publishParameter(PARI::TParameterConstPtr(new PARI::CParameter(id)));
}

// Runs for the mode and for its companions. Only the mode's own id switches the sensor and
// rewinds; the stitch and snapshot updates at the end run for every id.
void COutOpLengthControlMode::enterScope(std::int32_t id) {
  if (isInfoOn()) {
    traceInfo("EnterExitScope   OnOffLmsSensor   COutOpLengthControlMode::onCLEnterScope " + keyOf(id) +
              "  handle REZ-Notification ");
  }
  const PARI::TParameterConstPtr modeLink = readLink(PARI::SEW_LENGTH_CONTROL_MODE);
  // The mode is read even when a companion's scope is entered, since the manual companion depends
  // on it. A link without value counts as 0, no length control.
  std::int32_t mode = hasValue(modeLink) ? longOf(modeLink) : 0;
  const PARI::TParameterConstPtr link = readLink(id);
  // In manual mode the companion must be true; an entry that finds it false sets it again before
  // the common path runs.
  if (id == PARI::SEW_MANUAL_IS_ACTIVE && hasValue(link) && !link->getValue(PARI::TEMP, true)->getBool() &&
      mode == MANUAL) {
    writeControlLink(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(true))));
  }
  if (id == PARI::SEW_LENGTH_CONTROL_MODE) {
    if (hasValue(link)) {
      // Pattern 0 decides here, not the current pattern. If the link holds 5 but pattern 0 has no
      // length control, both the link and the local mode become 0; the sensor then goes off and
      // the switch below neither sets a mode nor rewinds.
      if (!patternHasLengthControl(0)) {
        mode = 0;
        writeControlLink(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(std::int32_t{0}))));
      }
      switchSensor(mode == LMS_REPLAY || mode == LMS_RECORDING);
    }
    CSwcCombinationStarter* const starter = itsCSwcCombinationStarter;
    // Each case writes and applies its mode before the starter rewinds, so the rewind meets the
    // mode already in force. A value outside 1 to 7 falls to the default and changes nothing.
    switch (mode) {
      case LMS_REPLAY:
      case LMS_RECORDING:
        setLMSMode(mode == LMS_RECORDING);
        if (starter != nullptr) starter->rewindToLMSPattern();
        break;
      case STITCH_COUNTER_RECORDING:
      case STITCH_COUNTER_REPLAY:
        setStitchCounterMode(mode == STITCH_COUNTER_RECORDING);
        if (starter != nullptr) starter->rewindToStitchCounterPattern();
        break;
      case MANUAL:
        setManualMode();
        if (starter != nullptr) starter->rewindToManualPattern();
        break;
      case MM_COUNTER_RECORDING:
      case MM_COUNTER_REPLAY:
        setMmCounterMode(mode == MM_COUNTER_RECORDING);
        if (starter != nullptr) starter->rewindToMmCounterPattern();
        break;
      default:
        break;
    }
  }
  // Here the current pattern decides, so entering a pattern without length control skips the
  // common entry path but still updates the stitch and the snapshot.
  if (patternHasLengthControl(getCurrentPatternIndex())) COutOperation::onNotification(eCLEnterScope, id);
  updateSnapShot(getCurrentPatternIndex());
  updateCurrentStitch(id, false);
  updateSnapShot(getCurrentPatternIndex());
}

void COutOpLengthControlMode::exitScope(std::int32_t id) {
  if (isInfoOn()) {
    traceInfo("EnterExitScope   OnOffLmsSensor   COutOpLengthControlMode::onCLExitScope " + keyOf(id) +
              "  handle REZ-Notification ");
  }
  switch (id) {
    // The companions leave without any step: nothing is published and the sensor keeps its state,
    // which is handled with the mode's own scope.
    case PARI::SEW_MANUAL_IS_ACTIVE:
    case PARI::SEW_LMS_IS_ACTIVE:
    case PARI::SEW_STITCH_COUNTER_IS_ACTIVE:
    case PARI::SEW_MM_COUNTER_IS_ACTIVE:
      return;
    case PARI::SEW_LENGTH_CONTROL_MODE:
      // Off whatever the mode was, so the sensor does not stay active beyond the scope.
      switchSensor(false);
      COutOperation::onNotification(eCLExitScope, id);
      return;
    default:
      // This operation handles just the mode and its four companions on exit; another id means it
      // was registered for the wrong parameter.
      traceLine(TCSI::eTraceError, "COutOpLengthControlMode::onCLExitScope( " + keyOf(id) + " )  no handler available");
      TCSI::assertThat(false, kLengthControlSource);
      return;
  }
}

// ---- recording finished ----

void COutOpRecordingFinished::onNotification(ENotification notification, std::int32_t id) {
  if (notification != eSOChangeValue) {
    COutOperation::onNotification(notification, id);
    return;
  }
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  const PARI::TParameterConstPtr output =
      processor == nullptr ? PARI::TParameterConstPtr()
                           : PARI::TParameterConstPtr(processor->getStateOutputParameter(id, -1, -1, -1));
  if (output.isNull()) {
    // No recording state to follow: nothing is switched.
    traceLine(TCSI::eTraceError, "COutOpRecordingFinished::onSOChangeValue( " + keyOf(id) + " )  no state output");
    return;
  }
  TCSI::assertThat(output->getId() == id, kRecordingSource);
  // An output without value counts as not finished, so the mode stays as it is and only the common
  // path follows.
  const bool finished = hasValue(output) && output->getValue(PARI::TEMP, true)->getBool();
  traceInfo("COutOpRecordingFinished::onSOChangeValue( " + keyOf(id) + " = " + (finished ? "true" : "false") + " )");
  if (finished) {
    const PARI::TParameterConstPtr modeLink = readLink(PARI::SEW_LENGTH_CONTROL_MODE);
    if (!modeLink.isNull()) {
      TCSI::assertThat(modeLink->getId() == PARI::SEW_LENGTH_CONTROL_MODE, kRecordingSource);
      const std::int32_t mode = hasValue(modeLink) ? longOf(modeLink) : 0;
      traceInfo("PARI::SEW_LENGTH_CONTROL_MODE  == " + std::to_string(mode));
      // A recording mode goes over to the replay mode of what it recorded.
      for (const SReplayedMode& row : kReplayedModes) {
        // The mode was read before the loop and is not updated in it, so a replay mode written
        // here cannot match a later row. A finished recording in 6 becomes 7; a mode that is in no
        // row's recording column, such as 4, is left alone.
        if (row.recording != mode) continue;
        writeControlLink(PARI::TParameterConstPtr(
            new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(std::int32_t{row.replay}))));
        traceInfo(std::string(" set PARI::SEW_LENGTH_CONTROL_MODE  ------>  ") +
                  std::string(COutOpLengthControlMode::getModeName(row.replay)));
      }
    }
  }
  // Runs for an unfinished recording too, and after the mode change, so the output is passed on
  // once the replay mode is written.
  COutOperation::onNotification(notification, id);
}

// ---- current length ----

void COutOpLMSCurrentLength::traceLMSCurrentLength() {
  // The work below serves the trace alone, so the processor is not queried when info lines are
  // off.
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  traceInfo("COutOpLMSCurrentLength::traceLMSCurrentLength()  stimmt das noch .....  testen");
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  std::string title;
  (void)processor->getCombinationTitle(title);
  traceInfo("COutOpLMSCurrentLength::handleEnterRecordableSegment()   combination-title: " + title);
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t actions = 0;
  getElementCounts(&patterns, &segments, &actions);
  const std::int32_t pattern = getCurrentPatternIndex();
  for (std::int32_t segment = 0; segment < segments; ++segment) {
    const PARI::TParameterConstPtr link =
        processor->getParameter(PARI::SEW_LMS_CURRENT_LENGTH, pattern, segment, -1, false);
    // Segments of the current pattern whose link holds no value get no line, so the listed indices
    // can have gaps.
    if (!hasValue(link)) continue;
    traceInfo("    Seg-Index " + std::to_string(segment) + "  LMSCurrentLength  Default = " +
              lengthText(link->getValue(PARI::DEFAULT, true)) + " Temp = " +
              lengthText(link->getValue(PARI::TEMP, false)));
  }
}

void COutOpLMSCurrentLength::handleEnterRecordableSegment() {
  traceLMSCurrentLength();
  // Both zeros are built together at the first entry and reused afterwards, so testing one of them
  // is enough.
  if (myCorrectionZero.isNull()) {
    myCorrectionZero = PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_LMS_CORRECTION, new PARI::CVariant(0.0F)));
    myCurrentLengthZero =
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(0.0F)));
  }
  // The correction and the length go to 0 before the updater is told, so the new segment does not
  // start from the previous segment's values.
  writeControlLink(myCorrectionZero);
  writeControlLink(myCurrentLengthZero);
  CSwcLMSUpdater::getInstance()->enterRecordableSegment();
}

// Leaving the scope publishes the link's value as it stands, as an entry
// does.
void COutOpLMSCurrentLength::onNotification(ENotification notification, std::int32_t id) {
  switch (notification) {
    // A scope change begins a segment exactly as an entry does, with the zeros written again and
    // no exit call from here in between.
    case eCLChangeScope:
    case eCLEnterScope:
      handleEnterRecordableSegment();
      COutOperation::onNotification(notification, id);
      return;
    case eCLExitScope:
      traceLMSCurrentLength();
      // The updater ends the segment before the length is published. No zeros are written at this
      // point; the length stays in the link until the next entry.
      CSwcLMSUpdater::getInstance()->exitRecordableSegment();
      COutOperation::onNotification(eCLEnterScope, PARI::SEW_LMS_CURRENT_LENGTH);
      return;
    default:
      COutOperation::onNotification(notification, id);
      return;
  }
}

const char* COutOpLengthControlMode::getOperationName() const { return "COutOpLengthControlMode"; }
const char* COutOpRecordingFinished::getOperationName() const { return "COutOpRecordingFinished"; }
const char* COutOpLMSCurrentLength::getOperationName() const { return "COutOpLMSCurrentLength"; }

}  // namespace SWC
