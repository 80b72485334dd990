/*
 * Gives the sewing worker its default behaviour and the helpers that derived workers share. A
 * default either does nothing or answers false in silence, or goes to `notSupported`, which traces
 * and then fails an assertion; the axis getters ask the axis server. A derived worker overrides
 * what it supports and can fill a set of eight limits from one axis with `readLimits`.
 * `normalizeLimits` corrects such a set in two passes, signs first and order second.
 */
#include "sewing/execution/swc/swc_sewing_worker.h"

#include <utility>

#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcSewingWorkerSource = "sewing/execution/swc/swc_sewing_worker.cpp";

}  // namespace

// Both pointers are stored before the checks run and are kept as they are, so the configuration
// and the controller must outlive the worker.
CSwcSewingWorker::CSwcSewingWorker(const CSwcConfiguration* configuration,
                                   ISewingController* controller)
    : itsCSwcConfiguration(configuration), itsISewingController(controller) {
  TCSI::assertThat(configuration != nullptr, kSwcSewingWorkerSource);
  TCSI::assertThat(controller != nullptr, kSwcSewingWorkerSource);
}

void CSwcSewingWorker::readLimits(CSwcLogicalAxis* axis, float& lowerMax, float& lowerMin, float& upperMin,
                                  float& upperMax, std::int32_t& lowerMaxSteps, std::int32_t& lowerMinSteps,
                                  std::int32_t& upperMinSteps, std::int32_t& upperMaxSteps) {
  // Without an axis all eight outputs keep what the caller put in, so the caller has to set them
  // beforehand if it reads them afterwards.
  if (axis == nullptr) return;
  // Millimetres come first, then steps, each from the lower maximum up to the upper maximum. An
  // axis that answers through `answerLimit` leaves its output alone while it is available but has
  // published no state, so a caller's preset can survive this call too.
  axis->getMaxValueLowerMm(lowerMax);
  axis->getMinValueLowerMm(lowerMin);
  axis->getMinValueUpperMm(upperMin);
  axis->getMaxValueUpperMm(upperMax);
  axis->getMaxValueLowerSteps(lowerMaxSteps);
  axis->getMinValueLowerSteps(lowerMinSteps);
  axis->getMinValueUpperSteps(upperMinSteps);
  axis->getMaxValueUpperSteps(upperMaxSteps);
}

// The trace has to come before the assertion, which does not return. Because of `[[noreturn]]`,
// the operations with a bool result can end in this call without a return statement.
void CSwcSewingWorker::notSupported(const char* operation) {
  traceParts(TCSI::eTraceError, TCSI::eKindDefault, "CSwcSewingWorker::", operation,
             "()  base class does nothing");
  // `__LINE__` is the line of this helper, not of the operation that called it; only the trace
  // tells which operation it was.
  TCSI::assertionFailed(kSwcSewingWorkerSource, __LINE__);
}
// For `doUpdateCurrentStitch` with stitch 7 the text is "CSwcSewingWorker::doUpdateCurrentStitch(
// 7 )  base class does nothing".
void CSwcSewingWorker::notSupported(const char* operation, std::int32_t value) {
  traceParts(TCSI::eTraceError, TCSI::eKindDefault, "CSwcSewingWorker::", operation, "( ", value,
             " )  base class does nothing");
  TCSI::assertionFailed(kSwcSewingWorkerSource, __LINE__);
}
// Without this overload a bool argument would be converted and end up in the integer one.
void CSwcSewingWorker::notSupported(const char* operation, bool value) {
  traceParts(TCSI::eTraceError, TCSI::eKindDefault, "CSwcSewingWorker::", operation, "( ", value,
             " )  base class does nothing");
  TCSI::assertionFailed(kSwcSewingWorkerSource, __LINE__);
}

// ---- the worker's operations: no effect, false, or not supported ----

void CSwcSewingWorker::reservedHook1(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void CSwcSewingWorker::reservedHook2(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void CSwcSewingWorker::reservedHook3(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
// False without a trace: a worker that does not override this can still be asked, unlike the
// operations that go to `notSupported`.
bool CSwcSewingWorker::takePendingFeed() { return false; }
bool CSwcSewingWorker::reservedQuery(std::int32_t) { return false; }
void CSwcSewingWorker::clearPendingFeed() {}
void CSwcSewingWorker::disableAxisMoves() {}
void CSwcSewingWorker::enableAxisMoves() {}
void CSwcSewingWorker::doEnterSilentMode() { notSupported("doEnterSilentMode"); }
void CSwcSewingWorker::doExitSilentMode() { notSupported("doExitSilentMode"); }
void CSwcSewingWorker::doForceProcessTrigger() { notSupported("doForceProcessTrigger"); }
// A worker that does not override this reports an unsuccessful start, but causes no assertion
// failure.
bool CSwcSewingWorker::doStartBehavior() { return false; }
bool CSwcSewingWorker::doPrepareKLVFreeHandSewingMode() { notSupported("doPrepareKLVFreeHandSewingMode"); }
bool CSwcSewingWorker::doPrepareKLVSewingMode() { notSupported("doPrepareKLVSewingMode"); }
bool CSwcSewingWorker::doPrepareSewingMode() { notSupported("doPrepareSewingMode"); }
bool CSwcSewingWorker::configure() { return false; }
void CSwcSewingWorker::doRegisterCB() { notSupported("doRegisterCB"); }
void CSwcSewingWorker::doRestartActuations() { notSupported("doRestartActuations"); }
void CSwcSewingWorker::doUnregisterCB() { notSupported("doUnregisterCB"); }
// Only the stitch reaches the trace; whether the update was immediate is not shown.
void CSwcSewingWorker::doUpdateCurrentStitch(std::int32_t stitch, bool) {
  notSupported("doUpdateCurrentStitch", stitch);
}
void CSwcSewingWorker::doUpdatePresserFootPressure(float) { notSupported("doUpdatePresserFootPressure"); }
void CSwcSewingWorker::doUpdateThreadTension() { notSupported("doUpdateThreadTension"); }
void CSwcSewingWorker::doUpdateUpperFeedY() { notSupported("doUpdateUpperFeedY"); }
void CSwcSewingWorker::getFabricFeedXLimits(float&, float&, float&, float&, std::int32_t&,
                                            std::int32_t&, std::int32_t&, std::int32_t&) {}
// Leaves all eight outputs as the caller set them and gives no sign that nothing was read.
void CSwcSewingWorker::getFabricFeedYLimits(float&, float&, float&, float&, std::int32_t&,
                                            std::int32_t&, std::int32_t&, std::int32_t&) {}
void CSwcSewingWorker::getNeedlePositionXLimits(float&, float&, float&, float&, std::int32_t&,
                                                std::int32_t&, std::int32_t&, std::int32_t&) {}
void CSwcSewingWorker::handleFadeAndBreak() { notSupported("handleFadeAndBreak"); }
void CSwcSewingWorker::handleRestartSegment(std::int32_t) { notSupported("handleRestartSegment"); }
bool CSwcSewingWorker::hasFabricFeedX() { notSupported("hasFabricFeedX"); }
bool CSwcSewingWorker::hasNeedleBarClutch() { notSupported("hasNeedleBarClutch"); }
void CSwcSewingWorker::notifyCommandSupplier() {}
bool CSwcSewingWorker::isInWindow() { return false; }
void CSwcSewingWorker::setOrientationAngle(const PARI::TParameterConstPtr&) {}
void CSwcSewingWorker::setDeclutchEnabled(bool) {}
void CSwcSewingWorker::restartSegment(std::int32_t) {}
void CSwcSewingWorker::applyThreadTension(const PARI::TParameterConstPtr&) {}
void CSwcSewingWorker::resetFabricFeedXRange(bool) {}
void CSwcSewingWorker::passParameterToProcessor(const PARI::TParameterConstPtr&) {}
void CSwcSewingWorker::insertTieUpStitches(bool, const PARI::TParameterConstPtr&, std::int32_t) {}
void CSwcSewingWorker::handOverLastCommand(std::int32_t) {}
void CSwcSewingWorker::saveNeedleBarClutch() {}
void CSwcSewingWorker::prepareTieUpStitches() {}
void CSwcSewingWorker::releaseDedicatedTieUpStitches(std::int32_t) {}
void CSwcSewingWorker::restoreNeedleBarClutch() {}
void CSwcSewingWorker::setKLVInsertSecuringStitchesIsActive(bool) {
  notSupported("setKLVInsertSecuringStitchesIsActive");
}
void CSwcSewingWorker::setMaxDifferenceCoords(const std::array<float, 12>&, bool) {
  notSupported("setMaxDifferenceCoords");
}
void CSwcSewingWorker::setMyWaitForLMS(bool wait) { notSupported("setMyWaitForLMS", wait); }
void CSwcSewingWorker::setNeedleBarClutchState(bool engaged) { notSupported("setNeedleBarClutchState", engaged); }
void CSwcSewingWorker::selectShifterStrategy(const PARI::TParameterConstPtr&) {}
void CSwcSewingWorker::selectDirectionalStrategy(const PARI::TParameterConstPtr&) {}
bool CSwcSewingWorker::getSupplierState() { return false; }
void CSwcSewingWorker::setSupplierMark(bool) {}
void CSwcSewingWorker::valueFromLMSReceived() { notSupported("valueFromLMSReceived"); }

// The server is asked at each call and nothing is kept here, so the answer is the axis it holds at
// that moment. The result can be null and has to be checked before use.
CSwcLogicalAxis* CSwcSewingWorker::getNeedlePositionXAxis() {
  return CSwcAxisServer::getInstance()->getNeedlePositionX();
}
CSwcLogicalAxis* CSwcSewingWorker::getFabricFeedYAxis() { return CSwcAxisServer::getInstance()->getFabricFeedY(); }
CSwcLogicalAxis* CSwcSewingWorker::getThreadTensionAxis() {
  return CSwcAxisServer::getInstance()->getThreadTension();
}

namespace {

// Flips the sign of a value above 0 and leaves 0 and negative values alone: 3 becomes -3, and -3
// stays.
template <class T>
void makeNotPositive(T& value) {
  if (value > 0) value = -value;
}
template <class T>
void makeNotNegative(T& value) {
  if (value < 0) value = -value;
}
// Swaps only when the second value is strictly smaller, so an equal pair stays as it is.
template <class T>
void orderPair(T& smaller, T& larger) {
  if (larger < smaller) std::swap(smaller, larger);
}

}  // namespace

// Works in place on the caller's variables. Lower limits 2 and 5 with upper limits -6 and 1 become
// -2, -5, 6 and 1 after the sign pass, then -5, -2, 1 and 6 after ordering, so the four values
// rise from lower maximum to upper maximum.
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
  // Ordering must follow the sign pass, since a flipped sign reverses a pair: 2 and 5 are in
  // order, but -2 and -5 are not.
  orderPair(lowerMax, lowerMin);
  orderPair(upperMin, upperMax);
  // The step pairs are ordered by their own values, independently of whether the millimetre pairs
  // were swapped.
  orderPair(lowerMaxSteps, lowerMinSteps);
  orderPair(upperMinSteps, upperMaxSteps);
}

}  // namespace SWC
