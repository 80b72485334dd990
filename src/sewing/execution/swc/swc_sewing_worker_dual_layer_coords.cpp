/*
 * Passes the controller's calls on to two parts it owns, a coordinate distributor and a clock
 * generator, and keeps no stitch state of its own in the code here. The distributor gets most
 * calls; the clock generator gets the trigger window and the LMS calls, and starting and silent
 * mode reach both. Axis selection and limits go straight to the axis server, while
 * `restartSegment` goes back up to the controller. The clock generator holds a pointer to the
 * distributor, which fixes the order in which the two are made and destroyed.
 */
#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"

#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_clock_generator.h"
#include "sewing/execution/swc/swc_coord_distributor.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSwcSewingWorkerDualLayerCoordsSource = "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.cpp";

// Asks for the server at each use. The axes it hands out may still be null, which is why their
// users here go through `isAvailable` or `readLimits`.
CSwcAxisServer& axes() { return *CSwcAxisServer::getInstance(); }

// The null test has to come first, as it keeps the call from being made on a missing axis. Missing
// and unavailable give the same answer.
bool isAvailable(CSwcLogicalAxis* axis) { return axis != nullptr && axis->isAvailable(); }

}  // namespace

// The base constructor has already checked the configuration and the controller before either part
// is made with them. Both parts get the same controller and the same thread.
CSwcSewingWorkerDualLayerCoords::CSwcSewingWorkerDualLayerCoords(
    const CSwcConfiguration* configuration, ISewingController* controller, oxf::OMThread* thread)
    : CSwcSewingWorker(configuration, controller) {
  // The distributor has to exist first, because its address goes into the clock generator's
  // constructor.
  itsCSwcCoordDistributor = std::make_unique<CSwcCoordDistributor>(controller, thread);
  TCSI::assertThat(itsCSwcCoordDistributor != nullptr, kSwcSewingWorkerDualLayerCoordsSource);
  // `get()` lends the pointer only; the worker remains the owner of the distributor.
  itsCSwcClockGenerator =
      std::make_unique<CSwcClockGenerator>(controller, itsCSwcCoordDistributor.get(), thread);
  TCSI::assertThat(itsCSwcClockGenerator != nullptr, kSwcSewingWorkerDualLayerCoordsSource);
}

// The reverse of construction: the clock generator goes first, so it never holds a pointer to a
// destroyed distributor. Resetting by hand keeps this order whatever the order of the members in
// the class.
CSwcSewingWorkerDualLayerCoords::~CSwcSewingWorkerDualLayerCoords() {
  itsCSwcClockGenerator.reset();
  itsCSwcCoordDistributor.reset();
}

bool CSwcSewingWorkerDualLayerCoords::takePendingFeed() { return itsCSwcCoordDistributor->takePendingFeed(); }
void CSwcSewingWorkerDualLayerCoords::clearPendingFeed() { itsCSwcCoordDistributor->clearPendingFeed(); }
void CSwcSewingWorkerDualLayerCoords::disableAxisMoves() { itsCSwcCoordDistributor->disableAxisMoves(); }
void CSwcSewingWorkerDualLayerCoords::enableAxisMoves() { itsCSwcCoordDistributor->enableAxisMoves(); }

// The distributor enters silent mode before the clock generator. Leaving it uses the same order,
// not the reverse.
void CSwcSewingWorkerDualLayerCoords::doEnterSilentMode() {
  itsCSwcCoordDistributor->enterSilentMode();
  itsCSwcClockGenerator->enterSilentMode();
}
void CSwcSewingWorkerDualLayerCoords::doExitSilentMode() {
  itsCSwcCoordDistributor->exitSilentMode();
  itsCSwcClockGenerator->exitSilentMode();
}
void CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger() {
  // The timer works by its lifetime and therefore needs a name: an unnamed object would be
  // destroyed at the end of this statement, before the work below begins.
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "SWC::CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger()");
  itsCSwcCoordDistributor->startCurrentCombination();
}

// Both results are stored before they are combined, so the clock generator is started even when
// the distributor fails. Calling both inside the `&&` would skip the second: with false from the
// distributor the answer is false either way, but here the clock generator has still been asked.
bool CSwcSewingWorkerDualLayerCoords::doStartBehavior() {
  const bool distributorStarted = itsCSwcCoordDistributor->startBehavior();
  const bool clockStarted = itsCSwcClockGenerator->startBehavior();
  return distributorStarted && clockStarted;
}

// Free-hand and ordinary KLV sewing select the same axes, so this worker makes no difference
// between the two. The answer is the axis server's.
bool CSwcSewingWorkerDualLayerCoords::doPrepareKLVFreeHandSewingMode() { return axes().selectKLVAxes(); }
bool CSwcSewingWorkerDualLayerCoords::doPrepareKLVSewingMode() { return axes().selectKLVAxes(); }
bool CSwcSewingWorkerDualLayerCoords::doPrepareSewingMode() { return axes().selectRegularAxes(); }
// Only the distributor is configured; its answer is passed on unchanged, and the clock generator
// takes no part.
bool CSwcSewingWorkerDualLayerCoords::configure() { return itsCSwcCoordDistributor->configure(); }
void CSwcSewingWorkerDualLayerCoords::doRegisterCB() { itsCSwcClockGenerator->registerTriggerWindow(); }
// The same as a forced trigger, including that operation's trace timer, so a change to
// `doForceProcessTrigger` changes this too.
void CSwcSewingWorkerDualLayerCoords::doRestartActuations() { doForceProcessTrigger(); }
void CSwcSewingWorkerDualLayerCoords::doUnregisterCB() { itsCSwcClockGenerator->unregisterTriggerWindow(); }

// The flag picks one of two separate distributor methods; it is not passed on as an argument.
void CSwcSewingWorkerDualLayerCoords::doUpdateCurrentStitch(std::int32_t stitch, bool immediately) {
  if (immediately) {
    itsCSwcCoordDistributor->doUpdateCurrentStitchImmediately(stitch);
  } else {
    itsCSwcCoordDistributor->doUpdateCurrentStitch(stitch);
  }
}
void CSwcSewingWorkerDualLayerCoords::doUpdatePresserFootPressure(float pressure) {
  itsCSwcCoordDistributor->doUpdatePresserFootPressure(pressure);
}
void CSwcSewingWorkerDualLayerCoords::doUpdateThreadTension() { itsCSwcCoordDistributor->doUpdateThreadTension(); }
void CSwcSewingWorkerDualLayerCoords::doUpdateUpperFeedY() { itsCSwcCoordDistributor->doUpdateUpperFeedY(); }

// The base version leaves the outputs alone in every case; here that happens as a whole only when
// the server has no axis in this role.
void CSwcSewingWorkerDualLayerCoords::getFabricFeedXLimits(float& lowerMax, float& lowerMin, float& upperMin,
                                                           float& upperMax, std::int32_t& lowerMaxSteps,
                                                           std::int32_t& lowerMinSteps,
                                                           std::int32_t& upperMinSteps,
                                                           std::int32_t& upperMaxSteps) {
  readLimits(axes().getFabricFeedX(), lowerMax, lowerMin, upperMin, upperMax, lowerMaxSteps, lowerMinSteps,
             upperMinSteps, upperMaxSteps);
}
void CSwcSewingWorkerDualLayerCoords::getFabricFeedYLimits(float& lowerMax, float& lowerMin, float& upperMin,
                                                           float& upperMax, std::int32_t& lowerMaxSteps,
                                                           std::int32_t& lowerMinSteps,
                                                           std::int32_t& upperMinSteps,
                                                           std::int32_t& upperMaxSteps) {
  // The axis is looked up at the moment of the call, so the limits belong to whichever axis holds
  // the role then.
  readLimits(axes().getFabricFeedY(), lowerMax, lowerMin, upperMin, upperMax, lowerMaxSteps, lowerMinSteps,
             upperMinSteps, upperMaxSteps);
}
void CSwcSewingWorkerDualLayerCoords::getNeedlePositionXLimits(float& lowerMax, float& lowerMin,
                                                               float& upperMin, float& upperMax,
                                                               std::int32_t& lowerMaxSteps,
                                                               std::int32_t& lowerMinSteps,
                                                               std::int32_t& upperMinSteps,
                                                               std::int32_t& upperMaxSteps) {
  readLimits(axes().getNeedlePositionX(), lowerMax, lowerMin, upperMin, upperMax, lowerMaxSteps,
             lowerMinSteps, upperMinSteps, upperMaxSteps);
}

// The way down for a restart: the stitch goes to the distributor. `restartSegment` takes the
// opposite way, to the controller.
void CSwcSewingWorkerDualLayerCoords::handleRestartSegment(std::int32_t stitch) {
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "SWC::CSwcSewingWorkerDualLayerCoords::handleRestartSegment()");
  itsCSwcCoordDistributor->handleRestartSegment(stitch);
}
// True needs an axis in the role that is also available, so the answer can change while the
// machine runs.
bool CSwcSewingWorkerDualLayerCoords::hasFabricFeedX() { return isAvailable(axes().getFabricFeedX()); }
bool CSwcSewingWorkerDualLayerCoords::hasNeedleBarClutch() { return isAvailable(axes().getNeedleBarClutch()); }
void CSwcSewingWorkerDualLayerCoords::notifyCommandSupplier() { itsCSwcCoordDistributor->notifyCommandSupplier(); }
bool CSwcSewingWorkerDualLayerCoords::isInWindow() { return itsCSwcCoordDistributor->isInWindow(); }
void CSwcSewingWorkerDualLayerCoords::finishTieUpStitches() { itsCSwcCoordDistributor->finishTieUpStitches(); }
// The answer is false for either value of the flag, so it says nothing about what the distributor
// did with it.
bool CSwcSewingWorkerDualLayerCoords::setAxesFlag(bool flag) {
  itsCSwcCoordDistributor->setAxesFlag(flag);
  return false;
}
void CSwcSewingWorkerDualLayerCoords::setOrientationAngle(const PARI::TParameterConstPtr& parameter) {
  itsCSwcCoordDistributor->notifyOrientationAngleChanged(parameter);
}
void CSwcSewingWorkerDualLayerCoords::enableDeclutchIfInvolved() {
  itsCSwcCoordDistributor->enableDeclutchIfInvolved();
}
void CSwcSewingWorkerDualLayerCoords::applyDeclutchEnabled() { itsCSwcCoordDistributor->applyDeclutchEnabled(); }
void CSwcSewingWorkerDualLayerCoords::setDeclutchEnabled(bool enabled) {
  itsCSwcCoordDistributor->setDeclutchEnabled(enabled);
}
// The controller pointer is private in the base, hence the getter. The base constructor has
// checked it against null.
void CSwcSewingWorkerDualLayerCoords::restartSegment(std::int32_t stitch) {
  getItsISewingController()->restartSegment(stitch);
}
// The parameter is left unused: the distributor's method takes no argument, so the call only tells
// it to apply the tension.
void CSwcSewingWorkerDualLayerCoords::applyThreadTension(const PARI::TParameterConstPtr& /*parameter*/) {
  itsCSwcCoordDistributor->applyThreadTension();
}
void CSwcSewingWorkerDualLayerCoords::resetFabricFeedXRange(bool full) {
  itsCSwcCoordDistributor->resetFabricFeedXRange(full);
}
void CSwcSewingWorkerDualLayerCoords::passParameterToProcessor(const PARI::TParameterConstPtr& parameter) {
  itsCSwcCoordDistributor->passParameterToProcessor(parameter);
}
void CSwcSewingWorkerDualLayerCoords::setDefaultAxisFlag(bool flag) { itsCSwcCoordDistributor->setDefaultAxisFlag(flag); }
void CSwcSewingWorkerDualLayerCoords::insertTieUpStitches(bool fromCurrent, const PARI::TParameterConstPtr& parameter,
                                                          std::int32_t count) {
  itsCSwcCoordDistributor->insertTieUpStitches(fromCurrent, parameter, count);
}
void CSwcSewingWorkerDualLayerCoords::handOverLastCommand(std::int32_t count) {
  itsCSwcCoordDistributor->handOverLastCommand(count);
}
void CSwcSewingWorkerDualLayerCoords::saveNeedleBarClutch() { itsCSwcCoordDistributor->saveNeedleBarClutch(); }
void CSwcSewingWorkerDualLayerCoords::prepareTieUpStitches() { itsCSwcCoordDistributor->prepareTieUpStitches(); }
void CSwcSewingWorkerDualLayerCoords::releaseDedicatedTieUpStitches(std::int32_t count) {
  // The cast makes the compiler look the method up in the interface rather than in the concrete
  // class. It casts a reference, so no distributor is copied.
  static_cast<ISwcCoordDistributor&>(*itsCSwcCoordDistributor).releaseDedicatedTieUpStitches(count);
}
void CSwcSewingWorkerDualLayerCoords::restoreNeedleBarClutch() { itsCSwcCoordDistributor->restoreNeedleBarClutch(); }
void CSwcSewingWorkerDualLayerCoords::setKLVInsertSecuringStitchesIsActive(bool active) {
  itsCSwcCoordDistributor->setKLVInsertSecuringStitchesIsActive(active);
}
// Spreads the array over twelve separate arguments, three for each quantity: indices 0 to 2 are
// needle position X, 3 to 5 needle position Y, 6 to 8 fabric feed X and 9 to 11 feed Y. All are
// floats, so the compiler would not notice two that were exchanged.
void CSwcSewingWorkerDualLayerCoords::setMaxDifferenceCoords(const std::array<float, 12>& d, bool force) {
  itsCSwcCoordDistributor->setMaxDifferenceCoords(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9],
                                                  d[10], d[11], force);
}
// Shorthand for a call without force; it takes the same path as the full version.
void CSwcSewingWorkerDualLayerCoords::setMaxDifferenceCoords(const std::array<float, 12>& differences) {
  setMaxDifferenceCoords(differences, false);
}
void CSwcSewingWorkerDualLayerCoords::setMyWaitForLMS(bool wait) { itsCSwcClockGenerator->setMyWaitForLMS(wait); }
// Without an available clutch the request is dropped silently and the distributor does not hear of
// it. Availability is asked again at each call, so a dropped request is not made up for later.
void CSwcSewingWorkerDualLayerCoords::setNeedleBarClutchState(bool engaged) {
  if (hasNeedleBarClutch()) itsCSwcCoordDistributor->setNeedleBarClutchState(engaged);
}
void CSwcSewingWorkerDualLayerCoords::selectShifterStrategy(const PARI::TParameterConstPtr& parameter) {
  itsCSwcCoordDistributor->selectShifterStrategy(parameter);
}
void CSwcSewingWorkerDualLayerCoords::selectDirectionalStrategy(const PARI::TParameterConstPtr& parameter) {
  itsCSwcCoordDistributor->selectDirectionalStrategy(parameter);
}
bool CSwcSewingWorkerDualLayerCoords::getSupplierState() { return itsCSwcCoordDistributor->getSupplierState(); }
void CSwcSewingWorkerDualLayerCoords::setSupplierMark(bool mark) { itsCSwcCoordDistributor->setSupplierMark(mark); }
// Goes to the clock generator, the same part that `setMyWaitForLMS` sets, so waiting for the value
// and its arrival meet in one place.
void CSwcSewingWorkerDualLayerCoords::valueFromLMSReceived() { itsCSwcClockGenerator->valueFromLMSReceived(); }

}  // namespace SWC
