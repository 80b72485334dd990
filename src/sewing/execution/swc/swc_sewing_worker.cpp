#include "sewing/execution/swc/swc_sewing_worker.h"

#include <string>
#include <string_view>
#include <utility>

#include "sewing/execution/swc/swc_execution_journal.h"

namespace SWC {
namespace {

constexpr std::string_view kOwner = "CSwcSewingWorker";

// Writes the axis's limits, in the order the controller reads them: the
// lower maximum, the lower and upper minimum and the upper maximum (mm), then
// the same in steps; nothing without an axis.
void readLimits(CSwcLogicalAxis* axis, float& rangeMin, float& stepLimit1, float& stepLimit2,
                float& rangeMax, std::int32_t& smallestCount, std::int32_t& count1,
                std::int32_t& count2, std::int32_t& largestCount) {
  if (axis == nullptr) return;
  axis->getMaxValueLowerMm(rangeMin);
  axis->getMinValueLowerMm(stepLimit1);
  axis->getMinValueUpperMm(stepLimit2);
  axis->getMaxValueUpperMm(rangeMax);
  axis->getMaxValueLowerSteps(smallestCount);
  axis->getMinValueLowerSteps(count1);
  axis->getMinValueUpperSteps(count2);
  axis->getMaxValueUpperSteps(largestCount);
}

}  // namespace

CSwcSewingWorker::CSwcSewingWorker(const CSwcConfiguration* configuration,
                                   ISewingController* controller)
    : itsCSwcConfiguration(configuration), itsISewingController(controller) {}

bool CSwcSewingWorker::doMoveToProcessorPosition() {
  return journalNoteAndAnswer(true, kOwner, "doMoveToProcessorPosition");
}
void CSwcSewingWorker::doDeactivateSewingWorkerAxis() { journalNote(kOwner, "doDeactivateSewingWorkerAxis"); }
void CSwcSewingWorker::doActivateSewingWorkerAxis() { journalNote(kOwner, "doActivateSewingWorkerAxis"); }
void CSwcSewingWorker::doEnterSilentMode() { journalNote(kOwner, "doEnterSilentMode"); }
void CSwcSewingWorker::doExitSilentMode() { journalNote(kOwner, "doExitSilentMode"); }
void CSwcSewingWorker::doForceProcessTrigger() { journalNote(kOwner, "doForceProcessTrigger"); }
bool CSwcSewingWorker::doPrepareKLVFreeHandSewingMode() {
  return journalNoteAndAnswer(true, kOwner, "doPrepareKLVFreeHandSewingMode");
}
bool CSwcSewingWorker::doPrepareKLVSewingMode() {
  return journalNoteAndAnswer(true, kOwner, "doPrepareKLVSewingMode");
}
bool CSwcSewingWorker::doPrepareSewingMode() { return journalNoteAndAnswer(true, kOwner, "doPrepareSewingMode"); }
void CSwcSewingWorker::doRegisterCB() { journalNote(kOwner, "doRegisterCB"); }
void CSwcSewingWorker::doRestartActuations() { journalNote(kOwner, "doRestartActuations"); }
void CSwcSewingWorker::doUnregisterCB() { journalNote(kOwner, "doUnregisterCB"); }
bool CSwcSewingWorker::doStartBehavior() { return journalNoteAndAnswer(true, kOwner, "doStartBehavior"); }
bool CSwcSewingWorker::configure() { return journalNoteAndAnswer(true, kOwner, "configure"); }
void CSwcSewingWorker::doPrepareStart() { journalNote(kOwner, "doPrepareStart"); }
void CSwcSewingWorker::doSetCombinationMode(bool combinationMode) {
  journalNote(kOwner, "doSetCombinationMode", combinationMode);
}
bool CSwcSewingWorker::doSetSidewayMotion(bool sidewayMotion) {
  return journalNoteAndAnswer(true, kOwner, "doSetSidewayMotion", sidewayMotion);
}

void CSwcSewingWorker::doUpdateCurrentStitch(std::int32_t stitch, bool immediately) {
  journalNote(kOwner, "doUpdateCurrentStitch", stitch, immediately);
}
void CSwcSewingWorker::doUpdatePresserFootPressure(float pressure) {
  journalNote(kOwner, "doUpdatePresserFootPressure", pressure);
}
void CSwcSewingWorker::doUpdateThreadTension() { journalNote(kOwner, "doUpdateThreadTension"); }
void CSwcSewingWorker::doUpdateUpperFeedY() { journalNote(kOwner, "doUpdateUpperFeedY"); }
void CSwcSewingWorker::handleRestartSegment(std::int32_t stitch) {
  journalNote(kOwner, "handleRestartSegment", stitch);
}
void CSwcSewingWorker::doApplyControlLink(const PARI::TParameterConstPtr& parameter) {
  journalNote(kOwner, "doApplyControlLink", parameter);
}
void CSwcSewingWorker::updateControlLink(const PARI::TParameterConstPtr& parameter) {
  journalNote(kOwner, "updateControlLink", parameter);
}
void CSwcSewingWorker::doPassToProcessor(const PARI::TParameterConstPtr& parameter) {
  journalNote(kOwner, "doPassToProcessor", parameter);
}
void CSwcSewingWorker::doUpdateStrategyBySize(const PARI::TParameterConstPtr& parameter) {
  journalNote(kOwner, "doUpdateStrategyBySize", parameter);
}
void CSwcSewingWorker::doUpdateStrategyByDirection(const PARI::TParameterConstPtr& parameter) {
  journalNote(kOwner, "doUpdateStrategyByDirection", parameter);
}
void CSwcSewingWorker::doNotifySewingWorker(std::int32_t value) {
  journalNote(kOwner, "doNotifySewingWorker", value);
}
void CSwcSewingWorker::doSetSewingWorkerAxisEnabled(bool enabled) {
  journalNote(kOwner, "doSetSewingWorkerAxisEnabled", enabled);
}
void CSwcSewingWorker::doSetSewingWorkerProcessorFlag(bool flag) {
  journalNote(kOwner, "doSetSewingWorkerProcessorFlag", flag);
}
void CSwcSewingWorker::doUpdateNeedleBarClutch() { journalNote(kOwner, "doUpdateNeedleBarClutch"); }
void CSwcSewingWorker::doResetNeedleBarClutch() { journalNote(kOwner, "doResetNeedleBarClutch"); }
void CSwcSewingWorker::setNeedleBarClutchState(bool engaged) {
  journalNote(kOwner, "setNeedleBarClutchState", engaged);
}
void CSwcSewingWorker::setDeclutchEnabled(bool enabled) { journalNote(kOwner, "setDeclutchEnabled", enabled); }
void CSwcSewingWorker::setOrientationAngle(const PARI::TParameterConstPtr& parameter) {
  journalNote(kOwner, "setOrientationAngle", parameter);
}
void CSwcSewingWorker::setMaxDifferenceCoords(const std::array<float, 12>& differences,
                                              bool force) {
  std::string line = journalLine(kOwner, "setMaxDifferenceCoords");
  line.pop_back();
  for (const float difference : differences) line += journalArgument(difference) + ", ";
  line += journalArgument(force) + ")";
  CSwcExecutionJournal::record(std::move(line));
}
void CSwcSewingWorker::setMyWaitForLMS(bool wait) { journalNote(kOwner, "setMyWaitForLMS", wait); }
void CSwcSewingWorker::valueFromLMSReceived() { journalNote(kOwner, "valueFromLMSReceived"); }

void CSwcSewingWorker::setKLVInsertSecuringStitchesIsActive(bool active) {
  journalNote(kOwner, "setKLVInsertSecuringStitchesIsActive", active);
}
bool CSwcSewingWorker::changeSecuringStitchMode(bool value,
                                                const PARI::TParameterConstPtr& inactive,
                                                const PARI::TParameterConstPtr& request) {
  return journalNoteAndAnswer(true, kOwner, "changeSecuringStitchMode", value, inactive, request);
}
bool CSwcSewingWorker::deactivateInsertSecuringStitches(const PARI::TParameterConstPtr& parameter) {
  return journalNoteAndAnswer(true, kOwner, "deactivateInsertSecuringStitches", parameter);
}
void CSwcSewingWorker::doUpdateTieUpStitches() { journalNote(kOwner, "doUpdateTieUpStitches"); }
void CSwcSewingWorker::doSetTieUpStitches(std::int32_t count) { journalNote(kOwner, "doSetTieUpStitches", count); }
void CSwcSewingWorker::doTriggerFootControllerBackKick() {
  journalNote(kOwner, "doTriggerFootControllerBackKick");
}
void CSwcSewingWorker::doContinueFootControllerBackKick() {
  journalNote(kOwner, "doContinueFootControllerBackKick");
}
void CSwcSewingWorker::doSetFootControllerBackKickActive(bool active) {
  journalNote(kOwner, "doSetFootControllerBackKickActive", active);
}
void CSwcSewingWorker::stopSewingWorkerAndChains() { journalNote(kOwner, "stopSewingWorkerAndChains"); }
bool CSwcSewingWorker::stopSewingWorkerAndReset() {
  return journalNoteAndAnswer(true, kOwner, "stopSewingWorkerAndReset");
}

bool CSwcSewingWorker::queryProcessorState() { return journalNoteAndAnswer(false, kOwner, "queryProcessorState"); }
bool CSwcSewingWorker::isSewingWorkerActive() {
  return journalNoteAndAnswer(false, kOwner, "isSewingWorkerActive");
}
bool CSwcSewingWorker::hasFabricFeedX() { return journalNoteAndAnswer(false, kOwner, "hasFabricFeedX"); }
bool CSwcSewingWorker::hasNeedleBarClutch() { return journalNoteAndAnswer(false, kOwner, "hasNeedleBarClutch"); }

void CSwcSewingWorker::getNeedlePositionXLimits(float& rangeMin, float& stepLimit1,
                                                float& stepLimit2, float& rangeMax,
                                                std::int32_t& smallestCount,
                                                std::int32_t& count1, std::int32_t& count2,
                                                std::int32_t& largestCount) {
  readLimits(getNeedlePositionXAxis(), rangeMin, stepLimit1, stepLimit2, rangeMax, smallestCount,
             count1, count2, largestCount);
}
void CSwcSewingWorker::getFabricFeedXLimits(float& rangeMin, float& stepLimit1, float& stepLimit2,
                                            float& rangeMax, std::int32_t& smallestCount,
                                            std::int32_t& count1, std::int32_t& count2,
                                            std::int32_t& largestCount) {
  // The worker holds no fabric-feed-X axis.
  readLimits(nullptr, rangeMin, stepLimit1, stepLimit2, rangeMax, smallestCount, count1, count2,
             largestCount);
}
void CSwcSewingWorker::getFabricFeedYLimits(float& rangeMin, float& stepLimit1, float& stepLimit2,
                                            float& rangeMax, std::int32_t& smallestCount,
                                            std::int32_t& count1, std::int32_t& count2,
                                            std::int32_t& largestCount) {
  readLimits(getFabricFeedYAxis(), rangeMin, stepLimit1, stepLimit2, rangeMax, smallestCount,
             count1, count2, largestCount);
}

namespace {

template <class T>
void makeNotPositive(T& value) {
  if (value > 0) value = -value;
}
template <class T>
void makeNotNegative(T& value) {
  if (value < 0) value = -value;
}
template <class T>
void orderPair(T& smaller, T& larger) {
  if (larger < smaller) std::swap(smaller, larger);
}

}  // namespace

void CSwcSewingWorker::normalizeLimits(float& lowerMax, float& lowerMin, float& upperMin, float& upperMax,
                                       std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                                       std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps) {
  makeNotPositive(lowerMax);
  makeNotPositive(lowerMin);
  makeNotNegative(upperMin);
  makeNotNegative(upperMax);
  makeNotPositive(lowerMaxSteps);
  makeNotPositive(lowerMinSteps);
  makeNotNegative(upperMinSteps);
  makeNotNegative(upperMaxSteps);
  orderPair(lowerMax, lowerMin);
  orderPair(upperMin, upperMax);
  orderPair(lowerMaxSteps, lowerMinSteps);
  orderPair(upperMinSteps, upperMaxSteps);
}

}  // namespace SWC
