/*
 * Pulls the next stitch command from the sewing processor and passes it to the coordinate
 * distributor. In the mixed system processTrigger() does the work: it asks the processor for the
 * successor of the distributor's last command, corrects and measures it, and hands it back for
 * balancing. Update requests go through fetchUpdate(), which returns a pair of commands that the
 * two update scenarios combine differently. The separated getter has the processor convert the
 * distributor's command and tests its type afterwards to decide what to distribute. Both choose by
 * the region that setCoordRegion() stored beforehand.
 */
#include "sewing/execution/swc/swc_command_getter.h"

#include <cmath>
#include <optional>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_coord_distributor_interface.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kSwcCommandGetterSource = "swc/defaultconfig/iswccommandgetter";
constexpr const char* kMixedSource = "swc/defaultconfig/cswccommandgettermixedsystem";

// The numeric value of the processor parameter on its temporary layer,
// falling back to the layers below; nothing when the parameter or its value
// is missing.
std::optional<double> currentValue(USPI::IUniversalSewingProcessor& processor, std::int32_t id) {
  const PARI::TParameterConstPtr parameter = processor.getParameter(id, -1, -1, -1, false);
  if (parameter.isNull()) return std::nullopt;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isNumeric()) return std::nullopt;
  return value->isLong() ? static_cast<double>(value->getLong()) : static_cast<double>(value->getFloat());
}

bool isAbsoluteType(std::int32_t type) {
  return type == ISwcCommandGetter::eSewDualLayeredAbsoluteCoord ||
         type == ISwcCommandGetter::eMoveDualLayeredAbsoluteCoord;
}

bool isRelativeType(std::int32_t type) {
  return type == ISwcCommandGetter::eSewDualLayeredRelativeCoord ||
         type == ISwcCommandGetter::eMoveDualLayeredRelativeCoord;
}

USPI::IUniversalSewingProcessor& processorOf() {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  TCSI::assertThat(processor != nullptr, kSwcCommandGetterSource);
  return *processor;
}

}  // namespace

// The members are references, so the pointers must be checked before they are dereferenced; the
// comma operator puts the assertion in front. Members are initialized in the order of their
// declaration, which makes the controller the first to be checked.
ISwcCommandGetter::ISwcCommandGetter(ISewingController* controller, ISwcCoordDistributor* distributor)
    : itsISewingController((TCSI::assertThat(controller != nullptr, kSwcCommandGetterSource), *controller)),
      itsISwcCoordDistributor((TCSI::assertThat(distributor != nullptr, kSwcCommandGetterSource), *distributor)) {}

// The processor fills both handles through the references; how the pair is used is left to the
// caller. On false one or both may be empty, so the caller must not use them.
bool ISwcCommandGetter::fetchUpdate(USPI::TDualLayeredCommandPtr& first, USPI::TDualLayeredCommandPtr& second,
                                    std::int32_t index, bool relative) {
  USPI::IUniversalSewingProcessor& processor = processorOf();
  if (!processor.isCombinationReady()) return false;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  processor.getCurrentPosition(pattern, segment, action);
  if (segment < 0) return false;
  // With region 1 and a veto the processor is asked as if the shaft were outside the window.
  const bool inWindow = myCoordRegion == 1 && !itsISewingController.isUpdateInWindowVetoed();
  processor.getUpdatedRezDualLayeredCommands(first, second, inWindow, itsISwcCoordDistributor.getLastCommand(),
                                             index, relative);
  return !first.isNull() && !second.isNull();
}

// ---- mixed system ----

void CSwcCommandGetterMixedSystem::startCombination(USPI::TDualLayeredCommandPtr& /*command*/) {
  if (processorOf().isCombinationEmpty()) return;
  (void)processTrigger();
  // Queues the update as an event on the distributor instead of carrying it out inside this call.
  // A pending request of the same kind absorbs it.
  itsISwcCoordDistributor.doUpdateCurrentStitch(-1);
}

void CSwcCommandGetterMixedSystem::updateCurrentStitch(USPI::TDualLayeredCommandPtr& command,
                                                       std::int32_t stitch) {
  if (getCoordRegion() == 0) {
    updateScenarioForAbsCoordRegion(stitch);
  } else {
    updateScenarioForRelCoordRegion(command, stitch);
  }
}

// True needs a non-zero break-at-end parameter, exactly one segment and at least two actions: 1
// segment with 2 actions qualifies, 2 segments with 5 actions do not. processTrigger() negates the
// answer for the flag it gives the controller.
bool CSwcCommandGetterMixedSystem::isBreakAtEndSituation() {
  USPI::IUniversalSewingProcessor& processor = processorOf();
  const std::optional<double> breakAtEnd = currentValue(processor, PARI::SEW_BREAK_AT_END);
  if (!breakAtEnd || *breakAtEnd == 0.0) return false;
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t actions = 0;
  processor.getCurrentChildCounts(patterns, segments, actions);
  return segments == 1 && actions >= 2;
}

// An empty result also replaces the caller's handle, so a trigger that fetches nothing leaves the
// distributor without a current command.
void CSwcCommandGetterMixedSystem::getNextCommand(USPI::TDualLayeredCommandPtr& command) {
  command = processTrigger();
}

void CSwcCommandGetterMixedSystem::correctAbsoluteX(USPI::IUniversalSewingProcessor& processor) {
  // An empty command is tolerated here because processTrigger() tests for it after this call.
  if (myCommandActual.isNull()) {
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    processor.getCurrentPosition(pattern, segment, action);
    std::string position;
    processor.getPositionText(position, pattern, segment, action);
    traceParts(TCSI::eTraceWarning, TCSI::eKindDefault,
               "SWC::CSwcCommandGetterMixedSystem::processTrigger()  myCommandActual.isNull()  ", position);
    return;
  }
  double x = myCommandActual->getMyAbsoluteX();
  CSwcLogicalAxis* needle = CSwcAxisServer::getInstance()->getNeedlePositionX();
  if (needle != nullptr) {
    float lower = 0.0F;
    float upper = 0.0F;
    needle->getMaxValueLowerMm(lower);
    needle->getMaxValueUpperMm(upper);
    // The comparison is made in float, the precision of the limits. With an upper limit of 4.5 mm
    // a position of 5.2 becomes 4.5, while 4.500000001 rounds to 4.5 and stays as it is.
    if (static_cast<float>(x) < lower) x = lower;
    if (static_cast<float>(x) > upper) x = upper;
  }
  bool adjusted = false;
  // x goes in by reference and may come back shifted. It is stored below even when the fit fails;
  // the controller learns of the failure through the unsuitable-coordinates mark.
  if (!itsISwcCoordDistributor.fitToNeedleBarRanges(x, true, adjusted)) {
    itsISewingController.setSuitableSewingCoordinates(false);
  }
  myCommandActual->setMyAbsoluteX(x);
}

// Runs before balanceStitch() or balanceClutchStitch() changes the feeds, so the length reported
// is that of the unbalanced stitch. myCommandActual must not be empty.
void CSwcCommandGetterMixedSystem::reportStitchLength() {
  USPI::IUniversalSewingProcessor& processor = processorOf();
  double angle = currentValue(processor, PARI::SEW_COMBINATION_ORIENTATION_ANGLE).value_or(0.0) +
                 currentValue(processor, PARI::SEW_PATTERN_ORIENTATION_ANGLE).value_or(0.0);
  while (angle > 360.0) angle -= 360.0;
  double length = myCommandActual->getMyFabricFeedY();
  // A turned seam uses both feeds: X 3 and Y 4 give 5. An unturned one reports Y alone with its
  // sign, so a backward feed of -2.5 is reported as -2.5. An angle of exactly 360 passes the loop
  // above and counts as unturned.
  if (angle < -0.001 || (0.01 < angle && angle < 359.99)) {
    const double feedX = myCommandActual->getMyFabricFeedX();
    length = std::sqrt(feedX * feedX + length * length);
  }
  // A one-time mark, set by the distributor after tie-up stitches: it is cleared here and the
  // length of this one stitch is left out.
  if (getSkipStitchLength()) {
    setSkipStitchLength(false);
    return;
  }
  processor.addSegmentLength(static_cast<float>(length));
}

USPI::TDualLayeredCommandPtr CSwcCommandGetterMixedSystem::processTrigger() {
  itsISewingController.setTestPin1(true);
  USPI::IUniversalSewingProcessor& processor = processorOf();
  // Both cases return before myCommandActual is touched, so the member still holds the command of
  // the previous trigger.
  if (getKLVInsertSecuringStitchesIsActive() || processor.isCombinationEmpty()) {
    return USPI::TDualLayeredCommandPtr();
  }
  const USPI::TDualLayeredCommandPtr last = itsISwcCoordDistributor.getLastCommand();
  itsISewingController.notifyCommand(last, false);
  myCommandActual = processor.getNextRezDualLayeredCommand(last);
  correctAbsoluteX(processor);
  if (myCommandActual.isNull()) {
    traceLine(TCSI::eTraceWarning, "!!!!  REZ-Command isNull()  !!!!");
    itsISewingController.startCombination(0);
  } else {
    reportStitchLength();
    if (CSwcLogicalAxis* tension = CSwcAxisServer::getInstance()->getThreadTension(); tension != nullptr) {
      const float value = myCommandActual->getMyExtraValue();
      // A negative extra value is not passed on; the axis is told to move without one. Zero counts
      // as a value.
      if (value < 0.0F) {
        tension->doMove();
      } else {
        tension->doMove(value);
      }
    }
    const bool flag = !isBreakAtEndSituation();
    const std::int32_t type = myCommandActual->getMyCommandType();
    if (type == USPI::eDualLayeredSew) {
      traceLine(TCSI::eTraceInfo, "REZ-Command:  eSew");
      // The command has to be the distributor's last command before the notification, which reads
      // it back from there. balanceStitch() also records that no clutch stitch is due.
      itsISwcCoordDistributor.setLastCommand(myCommandActual);
      itsISewingController.notifyCommand(itsISwcCoordDistributor.getLastCommand(), flag);
      itsISwcCoordDistributor.balanceStitch(myCommandActual);
    } else if (type == USPI::eDualLayeredMove) {
      traceLine(TCSI::eTraceInfo, "REZ-Command:  eMove");
      itsISwcCoordDistributor.setLastCommand(myCommandActual);
      itsISewingController.notifyCommand(itsISwcCoordDistributor.getLastCommand(), flag);
      // Records a clutch stitch, which the distributor carries out at its next
      // absolute-coordinates instant.
      itsISwcCoordDistributor.balanceClutchStitch(myCommandActual);
    } else {
      traceParts(TCSI::eTraceWarning, TCSI::eKindDefault, "!!!!  unknown REZ-Command:  ", type);
      TCSI::assertThat(false, kMixedSource);
    }
  }
  itsISewingController.setTestPin1(false);
  return myCommandActual;
}

// Corrects the needle position of the stitch in progress. The second command keeps its feeds and
// becomes the last command; the first supplies the new X and the distance to the X after it.
void CSwcCommandGetterMixedSystem::updateScenarioForAbsCoordRegion(std::int32_t stitch) {
  USPI::TDualLayeredCommandPtr first;
  USPI::TDualLayeredCommandPtr second;
  if (!fetchUpdate(first, second, stitch, false)) return;
  itsISwcCoordDistributor.setLastCommand(second);
  itsISewingController.notifyCommand(itsISwcCoordDistributor.getLastCommand(), true);
  traceParts(TCSI::eTraceInfo, TCSI::eKindDefault,
             "coord  CSwcCommandGetterMixedSystem::updateScenarioForAbsCoordRegion(...)", "  currentAbsX = ",
             second->getMyAbsoluteX(), "  wird ersetzt durch  ", first->getMyAbsoluteX());
  const USPI::TDualLayeredCommandPtr command = second;
  command->setMyAbsoluteX(first->getMyAbsoluteX());
  command->setMyXDistanceToNextAbsX(first->getMyXDistanceToNextAbsX());
  itsISwcCoordDistributor.fitCommandToNeedleBarRanges(command, true);
  traceLine(TCSI::eTraceInfo,
            " ^ ^ ^ ^ ^ ^ ^ ^ updateScenarioForAbsCoordRegion() ------------------------");
  itsISwcCoordDistributor.balanceAndDistribute(command);
}

// Here the two commands stay separate: the second becomes the last command and the caller's
// current one, the first goes to the axes. If the fetch fails the caller's command is unchanged.
void CSwcCommandGetterMixedSystem::updateScenarioForRelCoordRegion(USPI::TDualLayeredCommandPtr& command,
                                                                   std::int32_t stitch) {
  USPI::TDualLayeredCommandPtr first;
  USPI::TDualLayeredCommandPtr second;
  if (!fetchUpdate(first, second, stitch, true)) return;
  itsISwcCoordDistributor.setLastCommand(second);
  itsISewingController.notifyCommand(itsISwcCoordDistributor.getLastCommand(), true);
  command = second;
  itsISwcCoordDistributor.fitCommandToNeedleBarRanges(first, true);
  traceLine(TCSI::eTraceInfo,
            " v v v v v v v v  updateScenarioForRelCoordRegion() ------------------------");
  itsISwcCoordDistributor.balanceAndDistribute(first);
}

// ---- separated commands ----

void CSwcCommandGetter::startCombination(USPI::TDualLayeredCommandPtr& /*command*/) {
  USPI::IUniversalSewingProcessor& processor = processorOf();
  if (processor.isCombinationEmpty()) return;
  const USPI::TDualLayeredCommandPtr last = itsISwcCoordDistributor.getLastCommand();
  (void)processor.cycleTestCommand(last);
  // The processor converts the command in place, so the type of the same handle is tested after
  // each conversion. The absolute form moves the needle; inside the window a second conversion may
  // yield the relative form for the feeds.
  if (!last.isNull() && isAbsoluteType(last->getMyCommandType())) {
    itsISwcCoordDistributor.processAbsoluteCoords(last);
  }
  if (getCoordRegion() == 0) return;
  (void)processor.cycleTestCommand(last);
  if (!last.isNull() && isRelativeType(last->getMyCommandType())) {
    itsISwcCoordDistributor.processRelativeCoords(last);
  }
}

void CSwcCommandGetter::updateCurrentStitch(USPI::TDualLayeredCommandPtr& /*command*/, std::int32_t /*stitch*/) {
  USPI::IUniversalSewingProcessor& processor = processorOf();
  // Inside the window both calls are made with empty commands and their results dropped, so
  // nothing is distributed.
  if (getCoordRegion() == 1) {
    (void)processor.cycleTestCommand2(USPI::TDualLayeredCommandPtr());
    (void)processor.cycleTestCommand3(USPI::TDualLayeredCommandPtr());
    return;
  }
  const USPI::TDualLayeredCommandPtr last = itsISwcCoordDistributor.getLastCommand();
  const USPI::TDualLayeredCommandPtr absolute = processor.cycleTestCommand2(last);
  if (!absolute.isNull() && isAbsoluteType(absolute->getMyCommandType())) {
    itsISwcCoordDistributor.processAbsoluteCoords(absolute);
  } else {
    traceLine(TCSI::eTraceWarning,
              " ---> leider hab ich keinen \"eSewDualLayeredAbsoluteCoord\" oder keinen "
              "\"eMoveDualLayeredAbsoluteCoord\" erhalten");
  }
  const USPI::TDualLayeredCommandPtr relative = processor.cycleTestCommand3(last);
  if (!relative.isNull() && isRelativeType(relative->getMyCommandType())) {
    itsISwcCoordDistributor.processRelativeCoords(relative);
  }
}

// The distributor calls this at the relative-coordinates instant and prepareRelativeCommand() at
// the absolute one. Both ask for the same in-place conversion, so the caller's handle is not
// reassigned.
void CSwcCommandGetter::getNextCommand(USPI::TDualLayeredCommandPtr& command) {
  (void)processorOf().cycleTestCommand(command);
}

void CSwcCommandGetter::prepareRelativeCommand(USPI::TDualLayeredCommandPtr& command) {
  (void)processorOf().cycleTestCommand(command);
}

}  // namespace SWC
