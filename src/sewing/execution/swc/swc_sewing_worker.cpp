#include "sewing/execution/swc/swc_sewing_worker.h"

#include <string>
#include <string_view>

#include "sewing/execution/swc/swc_execution_journal.h"

namespace SWC {
namespace {

constexpr std::string_view kOwner = "CSwcSewingWorker";

template <typename... TArgs>
void note(std::string_view operation, const TArgs&... args) {
  CSwcExecutionJournal::record(journalLine(kOwner, operation, args...));
}

// Records the call and answers the journal's answer for it, else `fallback`.
template <typename... TArgs>
bool noteAndAnswer(bool fallback, std::string_view operation, const TArgs&... args) {
  note(operation, args...);
  return CSwcExecutionJournal::answer(std::string(kOwner) + "::" + std::string(operation),
                                      fallback);
}

void reportLimits(std::string_view operation, float& rangeMin, float& stepLimit1,
                  float& stepLimit2, float& rangeMax, std::int32_t& smallestCount,
                  std::int32_t& count1, std::int32_t& count2, std::int32_t& largestCount) {
  note(operation);
  SSwcAxisLimits limits;
  if (!CSwcExecutionJournal::axisLimits(std::string(kOwner) + "::" + std::string(operation),
                                        limits)) {
    return;
  }
  rangeMin = limits.rangeMin;
  stepLimit1 = limits.stepLimit1;
  stepLimit2 = limits.stepLimit2;
  rangeMax = limits.rangeMax;
  smallestCount = limits.smallestCount;
  count1 = limits.count1;
  count2 = limits.count2;
  largestCount = limits.largestCount;
}

}  // namespace

CSwcSewingWorker::CSwcSewingWorker(const CSwcConfiguration* configuration,
                                   ISewingController* controller)
    : itsCSwcConfiguration(configuration), itsISewingController(controller) {}

bool CSwcSewingWorker::doMoveToProcessorPosition() {
  return noteAndAnswer(true, "doMoveToProcessorPosition");
}
void CSwcSewingWorker::doDeactivateSewingWorkerAxis() { note("doDeactivateSewingWorkerAxis"); }
void CSwcSewingWorker::doActivateSewingWorkerAxis() { note("doActivateSewingWorkerAxis"); }
void CSwcSewingWorker::doEnterSilentMode() { note("doEnterSilentMode"); }
void CSwcSewingWorker::doExitSilentMode() { note("doExitSilentMode"); }
void CSwcSewingWorker::doForceProcessTrigger() { note("doForceProcessTrigger"); }
bool CSwcSewingWorker::doPrepareKLVFreeHandSewingMode() {
  return noteAndAnswer(true, "doPrepareKLVFreeHandSewingMode");
}
bool CSwcSewingWorker::doPrepareKLVSewingMode() {
  return noteAndAnswer(true, "doPrepareKLVSewingMode");
}
bool CSwcSewingWorker::doPrepareSewingMode() { return noteAndAnswer(true, "doPrepareSewingMode"); }
void CSwcSewingWorker::doRegisterCB() { note("doRegisterCB"); }
void CSwcSewingWorker::doRestartActuations() { note("doRestartActuations"); }
void CSwcSewingWorker::doUnregisterCB() { note("doUnregisterCB"); }
bool CSwcSewingWorker::doStartBehavior() { return noteAndAnswer(true, "doStartBehavior"); }
bool CSwcSewingWorker::configure() { return noteAndAnswer(true, "configure"); }
void CSwcSewingWorker::doPrepareStart() { note("doPrepareStart"); }
void CSwcSewingWorker::doSetCombinationMode(bool combinationMode) {
  note("doSetCombinationMode", combinationMode);
}
bool CSwcSewingWorker::doSetSidewayMotion(bool sidewayMotion) {
  return noteAndAnswer(true, "doSetSidewayMotion", sidewayMotion);
}

void CSwcSewingWorker::doUpdateCurrentStitch(std::int32_t stitch, bool immediately) {
  note("doUpdateCurrentStitch", stitch, immediately);
}
void CSwcSewingWorker::doUpdatePresserFootPressure(float pressure) {
  note("doUpdatePresserFootPressure", pressure);
}
void CSwcSewingWorker::doUpdateThreadTension() { note("doUpdateThreadTension"); }
void CSwcSewingWorker::doUpdateUpperFeedY() { note("doUpdateUpperFeedY"); }
void CSwcSewingWorker::handleRestartSegment(std::int32_t stitch) {
  note("handleRestartSegment", stitch);
}
void CSwcSewingWorker::doApplyControlLink(const PARI::TParameterConstPtr& parameter) {
  note("doApplyControlLink", parameter);
}
void CSwcSewingWorker::updateControlLink(const PARI::TParameterConstPtr& parameter) {
  note("updateControlLink", parameter);
}
void CSwcSewingWorker::doPassToProcessor(const PARI::TParameterConstPtr& parameter) {
  note("doPassToProcessor", parameter);
}
void CSwcSewingWorker::doUpdateStrategyBySize(const PARI::TParameterConstPtr& parameter) {
  note("doUpdateStrategyBySize", parameter);
}
void CSwcSewingWorker::doUpdateStrategyByDirection(const PARI::TParameterConstPtr& parameter) {
  note("doUpdateStrategyByDirection", parameter);
}
void CSwcSewingWorker::doNotifySewingWorker(std::int32_t value) {
  note("doNotifySewingWorker", value);
}
void CSwcSewingWorker::doSetSewingWorkerAxisEnabled(bool enabled) {
  note("doSetSewingWorkerAxisEnabled", enabled);
}
void CSwcSewingWorker::doSetSewingWorkerProcessorFlag(bool flag) {
  note("doSetSewingWorkerProcessorFlag", flag);
}
void CSwcSewingWorker::doUpdateNeedleBarClutch() { note("doUpdateNeedleBarClutch"); }
void CSwcSewingWorker::doResetNeedleBarClutch() { note("doResetNeedleBarClutch"); }
void CSwcSewingWorker::setNeedleBarClutchState(bool engaged) {
  note("setNeedleBarClutchState", engaged);
}
void CSwcSewingWorker::setMaxDifferenceCoords(const std::array<float, 12>& differences,
                                              bool force) {
  std::string line = journalLine(kOwner, "setMaxDifferenceCoords");
  line.pop_back();
  for (const float difference : differences) line += journalArgument(difference) + ", ";
  line += journalArgument(force) + ")";
  CSwcExecutionJournal::record(std::move(line));
}
void CSwcSewingWorker::setMyWaitForLMS(bool wait) { note("setMyWaitForLMS", wait); }
void CSwcSewingWorker::valueFromLMSReceived() { note("valueFromLMSReceived"); }

void CSwcSewingWorker::setKLVInsertSecuringStitchesIsActive(bool active) {
  note("setKLVInsertSecuringStitchesIsActive", active);
}
bool CSwcSewingWorker::changeSecuringStitchMode(bool value,
                                                const PARI::TParameterConstPtr& inactive,
                                                const PARI::TParameterConstPtr& request) {
  return noteAndAnswer(true, "changeSecuringStitchMode", value, inactive, request);
}
bool CSwcSewingWorker::deactivateInsertSecuringStitches(const PARI::TParameterConstPtr& parameter) {
  return noteAndAnswer(true, "deactivateInsertSecuringStitches", parameter);
}
void CSwcSewingWorker::doUpdateTieUpStitches() { note("doUpdateTieUpStitches"); }
void CSwcSewingWorker::doSetTieUpStitches(std::int32_t count) { note("doSetTieUpStitches", count); }
void CSwcSewingWorker::doTriggerFootControllerBackKick() {
  note("doTriggerFootControllerBackKick");
}
void CSwcSewingWorker::doContinueFootControllerBackKick() {
  note("doContinueFootControllerBackKick");
}
void CSwcSewingWorker::doSetFootControllerBackKickActive(bool active) {
  note("doSetFootControllerBackKickActive", active);
}
void CSwcSewingWorker::stopSewingWorkerAndChains() { note("stopSewingWorkerAndChains"); }
bool CSwcSewingWorker::stopSewingWorkerAndReset() {
  return noteAndAnswer(true, "stopSewingWorkerAndReset");
}

bool CSwcSewingWorker::queryProcessorState() { return noteAndAnswer(false, "queryProcessorState"); }
bool CSwcSewingWorker::isSewingWorkerActive() {
  return noteAndAnswer(false, "isSewingWorkerActive");
}
bool CSwcSewingWorker::hasFabricFeedX() { return noteAndAnswer(false, "hasFabricFeedX"); }
bool CSwcSewingWorker::hasNeedleBarClutch() { return noteAndAnswer(false, "hasNeedleBarClutch"); }

void CSwcSewingWorker::getNeedlePositionXLimits(float& rangeMin, float& stepLimit1,
                                                float& stepLimit2, float& rangeMax,
                                                std::int32_t& smallestCount,
                                                std::int32_t& count1, std::int32_t& count2,
                                                std::int32_t& largestCount) {
  reportLimits("getNeedlePositionXLimits", rangeMin, stepLimit1, stepLimit2, rangeMax,
               smallestCount, count1, count2, largestCount);
}
void CSwcSewingWorker::getFabricFeedXLimits(float& rangeMin, float& stepLimit1, float& stepLimit2,
                                            float& rangeMax, std::int32_t& smallestCount,
                                            std::int32_t& count1, std::int32_t& count2,
                                            std::int32_t& largestCount) {
  reportLimits("getFabricFeedXLimits", rangeMin, stepLimit1, stepLimit2, rangeMax, smallestCount,
               count1, count2, largestCount);
}
void CSwcSewingWorker::getFabricFeedYLimits(float& rangeMin, float& stepLimit1, float& stepLimit2,
                                            float& rangeMax, std::int32_t& smallestCount,
                                            std::int32_t& count1, std::int32_t& count2,
                                            std::int32_t& largestCount) {
  reportLimits("getFabricFeedYLimits", rangeMin, stepLimit1, stepLimit2, rangeMax, smallestCount,
               count1, count2, largestCount);
}

}  // namespace SWC
