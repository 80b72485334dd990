/*
 * Ties the sewing process together: it builds and owns the parts around the stitch processor
 * (sewing worker, main drive, function chains, stitch snapshot, message-bus client) and passes
 * calls between them. The constructor makes the parts in order of dependence, readConfiguration
 * fills the configuration they share, and startBehavior starts them and sets the observers that a
 * mode entry then registers with the processor. Main-drive notifications settle pending changes
 * before a start and reopen snapshots and editing after a stop. Results leave as parameters,
 * through a queue or directly. Flags such as combination mode, combination modified and pending
 * change are set by one call and used by a later start or restart.
 */
#include "sewing/controller/swc/sewing_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/helpers/number_text.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/io_point_mgr.h"
#include "machine/vfm/key_code_handler.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "sewing/controller/swc/sewing_controller_cb.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_condition_item_state_changed_sender.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_key_functions.h"
#include "sewing/controller/swc/swc_msg_bus_client.h"
#include "sewing/controller/swc/swc_msg_parameter_changed_queue.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_stitch_snapshot.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/controller/swci/sewing_controller_mgr.h"
#include "sewing/execution/swc/control_input_cb.h"
#include "sewing/execution/swc/in_operation.h"
#include "sewing/execution/swc/state_output_cb.h"
#include "sewing/execution/swc/swc_function_chain_controller.h"
#include "sewing/execution/swc/swc_lms_sensor_cb.h"
#include "sewing/execution/swc/swc_lms_updater.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "sewing/execution/swc/swc_main_drive_composition.h"
#include "sewing/execution/swc/swc_needle_position_x_observer.h"
#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

constexpr const char* kSewingControllerSource = CSewingController::kSourceFile;
constexpr const char* kStarRow = " ********************************************************************";
// Widens both ends of the needle-bar range in checkNeedleBarRange, so that a position on the limit
// is not refused for a rounding error in its last digits.
constexpr double kNeedleBarTolerance = 0.00001;

// The value of a parameter that has one (see `hasValue`).
const PARI::CVariant& valueOf(const PARI::TParameterConstPtr& parameter) {
  // The pointer is dereferenced without a test, so a caller has to get a true answer from hasValue
  // for the same parameter first.
  return *parameter->getValue(PARI::TEMP, true);
}

// A parameter that was not published yet, or has no value, gives false for either expectation. So
// asking for false is not the opposite of asking for true: with nothing published, both questions
// are answered with false.
bool publishedBoolIs(std::int32_t id, bool expected) {
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(id);
  return hasValue(published) && valueOf(published).getBool() == expected;
}

// The processor's control link of the id at the current element; none
// without a processor.
PARI::TParameterConstPtr controlLink(std::int32_t id) {
  // Uses the processor that the constructor registered through setUniversalSewingProcessor, not
  // the member of the controller, which a free function cannot reach. Before that registration
  // there is no link to be had from here.
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor == nullptr) return {};
  return processor->getParameter(id, -1, -1, -1, false);
}

// The first and last entry of a published range; false when it holds no
// value or fewer than one entry.
bool rangeOf(const PARI::TParameterConstPtr& range, double* first, double* last) {
  // On false the two outputs keep what the caller put there, which is why the callers start them
  // at 0. The value must be a vector of doubles; a single number is refused.
  if (!hasValue(range) || !valueOf(range).isDoubleVector()) return false;
  const std::vector<double>& values = valueOf(range).getDoubleVector();
  // One entry is enough: the first and last are then the same and the range has the width 0.
  // Entries between the first and the last are not looked at, and the order is not checked, so
  // first may be greater than last.
  if (values.empty()) return false;
  *first = values.front();
  *last = values.back();
  return true;
}

// Scales, rounds to the nearest whole number and scales back: 1.23456 becomes 1234.56, then 1235,
// then 1.235. Halves go away from zero, as std::round does.
double roundToThousandth(double value) { return std::round(value * 1000.0) / 1000.0; }

// The step size of an axis between its smallest and largest step position.
double axisStepSize(CSwcLogicalAxis* axis) {
  // Without an axis the step size is taken as 0.1, so the tolerances built on it still get a
  // usable amount. With limits of -90 and 90 steps and -4.5 and 4.5 mm, the result is 9 / 180 =
  // 0.05 mm a step.
  if (axis == nullptr) return 0.1;
  std::int32_t lowerSteps = 0;
  std::int32_t upperSteps = 0;
  float lowerMm = 0.0F;
  float upperMm = 0.0F;
  axis->getMaxValueLowerSteps(lowerSteps);
  axis->getMaxValueUpperSteps(upperSteps);
  axis->getMaxValueLowerMm(lowerMm);
  axis->getMaxValueUpperMm(upperMm);
  // Both limits are widened to double before the subtraction, because the difference of two 32-bit
  // step counts of opposite sign may not fit into 32 bits.
  const double stepSpan = static_cast<double>(upperSteps) - static_cast<double>(lowerSteps);
  // Catches equal limits, which would divide by zero, and limits in reverse order, which would
  // give a step of the wrong sign.
  if (stepSpan < 1.0) return 0.1;
  return (static_cast<double>(upperMm) - static_cast<double>(lowerMm)) / stepSpan;
}

}  // namespace

// ---- construction and destruction ----

CSewingController::CSewingController(const std::string& parameterSetName,
                                     CStitchManager* stitchManager, CSewingControllerMGR* manager)
    : itsCPublicParamSetPacker(std::make_unique<PARI::CPublicParamSetPacker>(parameterSetName)),
      itsCSwcConfiguration(std::make_unique<CSwcConfiguration>()) {
  // Every working part is bound to the manager's thread: without the manager
  // nothing can be made.
  TCSI::assertThat(manager != nullptr, kSewingControllerSource);
  // The same thread is handed to the parts that need one. The LMS updater is made before all parts
  // and deleted in the destructor after the last of them, so it exists for as long as any part
  // does.
  oxf::OMThread* const thread = manager->getThread();
  CSwcLMSUpdater::createInstance(thread);

  // The member is a plain pointer for quick access; appendPart takes the ownership. The same pair
  // of lines makes each of the parts below, and a new part needs both, plus its line in the
  // destructor that clears the pointer.
  itsCSwcCombinationStarter = new CSwcCombinationStarter(this, thread);
  appendPart(itsCSwcCombinationStarter);

  USPI::IUniversalSewingProcessorMGR* const processorManager =
      USPI::IUniversalSewingProcessorMGR::getInstance();
  // The manager is used right after this block without another test, so the assertion has to end
  // the construction here. The trace line goes first, while there is still a chance to tell which
  // call gave nothing.
  if (processorManager == nullptr) {
    traceLine(TCSI::eTraceError,
              "USPI::IUniversalSewingProcessorMGR* pREZMgr = "
              "USPI::IUniversalSewingProcessorMGR::getInstance();  failed...");
    TCSI::assertionFailed(kSewingControllerSource, __LINE__);
  }
  itsIUniversalSewingProcessor = processorManager->getUniversalSewingProcessor();
  TCSI::assertThat(itsIUniversalSewingProcessor != nullptr, kSewingControllerSource);
  // Makes the processor known to the free functions, such as controlLink above, which ask
  // getUniversalSewingProcessor and not the controller. It comes before the parts that are given
  // the controller further down, so that they can already reach it.
  setUniversalSewingProcessor(itsIUniversalSewingProcessor);

  // The processor gets a plain pointer to the callback object, which the controller owns. The
  // destructor therefore takes the callback back from the processor before it deletes the object.
  itsCSewingControllerCB = std::make_unique<CSewingControllerCB>(this);
  itsIUniversalSewingProcessor->setItsIUniversalSewingProcessorUserCB(itsCSewingControllerCB.get());

  // The worker keeps working with the configuration object passed here, which still holds its
  // initial values. readConfiguration loads into that same object and then calls the worker's
  // configure, so the object must not be replaced by another one.
  auto* worker = new CSwcSewingWorkerDualLayerCoords(itsCSwcConfiguration.get(), this, thread);
  appendPart(worker);
  itsCSwcSewingWorker = worker;
  traceLine(TCSI::eTraceInfo, kStarRow);
  traceLine(TCSI::eTraceInfo, " *");
  traceLine(TCSI::eTraceInfo, std::string(" * Strategy \"SewingWorkerDualLayerCoords\"  loaded by ") +
                                  itsCSwcConfiguration->getClassName());
  traceLine(TCSI::eTraceInfo, " *");
  traceLine(TCSI::eTraceInfo, kStarRow);

  auto* mainDrive = new CSwcMainDriveComposition(this, thread);
  appendPart(mainDrive);
  itsCSwcMainDrive = mainDrive;
  traceLine(TCSI::eTraceInfo, kStarRow);
  traceLine(TCSI::eTraceInfo, " *");
  traceLine(TCSI::eTraceInfo,
            " * Strategy \"MainDriveComposition\"          loaded by PreInitialization");
  traceLine(TCSI::eTraceInfo, " *");
  traceLine(TCSI::eTraceInfo, kStarRow);

  // Needs the main drive made just above: without it the call would return false, the answer is
  // not looked at here, and the start notification would stay unregistered.
  registerImmediatelyBeforeStart();

  // The period comes from the configuration as constructed, before anything was loaded.
  // readConfiguration sets it again from the loaded value.
  itsCSwcMsgParameterChangedQueue = std::make_unique<CSwcMsgParameterChangedQueue>(
      itsCSwcConfiguration->getNotificationTimeOutMsgParameterChangedQueue());
  itsCSwcConditionItemStateChangedSender =
      std::make_unique<CSwcConditionItemStateChangedSender>(kSuitableSewingCoordinatesItem);

  itsCSwcNeedlePositionXObserver = new CSwcNeedlePositionXObserver(this);
  appendPart(itsCSwcNeedlePositionXObserver);
  itsCSwcLMSSensorCB = new CSwcLMSSensorCB(this, thread);
  appendPart(itsCSwcLMSSensorCB);
  itsCStateOutputCB = new CStateOutputCB();
  appendPart(itsCStateOutputCB);
  itsCControlInputCB = new CControlInputCB();
  appendPart(itsCControlInputCB);

  // The stitch manager and the controller manager are stored after several parts were built with a
  // pointer to this controller. The constructors of those parts must therefore not ask the
  // controller for either of them.
  TCSI::assertThat(stitchManager != nullptr, kSewingControllerSource);
  itsCStitchManager = stitchManager;
  TCSI::assertThat(manager != nullptr, kSewingControllerSource);
  itsCSewingControllerMGR = manager;

  // The key functions receive a plain pointer to the handler, so the handler has to be made first,
  // and the destructor detaches it from them before deleting it.
  itsCKeyCodeHandler = std::make_unique<VFM::CKeyCodeHandler>(thread);
  itsCSwcKeyFunctions = std::make_unique<CSwcKeyFunctions>(this, itsCKeyCodeHandler.get());

  itsCSwcFunctionChainController = new CSwcFunctionChainController(this, thread);
  appendPart(itsCSwcFunctionChainController);
  itsCSwcOperations = new CSwcOperations(this);
  appendPart(itsCSwcOperations);
  itsCSwcMsgBusClient = new CSwcMsgBusClient(thread);
  appendPart(itsCSwcMsgBusClient);
  itsCSwcStitchSnapShot = new CSwcStitchSnapShot(this);
  appendPart(itsCSwcStitchSnapShot);
}

CSewingController::~CSewingController() {
  TCSI::assertThat(itsCPublicParamSetPacker != nullptr, kSewingControllerSource);
  itsCPublicParamSetPacker.reset();
  TCSI::assertThat(itsCSwcConfiguration != nullptr, kSewingControllerSource);

  // The parts go before the configuration they were given.
  itsCSwcCombinationStarter = nullptr;
  // The plain pointers are cleared before the parts are deleted. A part that calls back into the
  // controller from its destructor then meets the null tests of the forwarding methods and gets
  // false, instead of reaching a part that is already gone.
  itsCSwcSewingWorker = nullptr;
  itsCSwcMainDrive = nullptr;
  itsCSwcNeedlePositionXObserver = nullptr;
  itsCSwcLMSSensorCB = nullptr;
  itsCStateOutputCB = nullptr;
  itsCControlInputCB = nullptr;
  itsCSwcFunctionChainController = nullptr;
  itsCSwcOperations = nullptr;
  itsCSwcMsgBusClient = nullptr;
  // The loop that follows erases at the front, so the parts are deleted in the order in which they
  // were appended: the combination starter first, the stitch snapshot last. Changing the order of
  // appendPart calls in the constructor changes this order too.
  itsCSwcStitchSnapShot = nullptr;
  while (!myParts.empty()) myParts.erase(myParts.begin());
  itsCSwcConfiguration.reset();

  TCSI::assertThat(itsCKeyCodeHandler != nullptr, kSewingControllerSource);
  // The key functions live a little longer than the handler, because one more call goes to them
  // below. Detaching first keeps them from using the deleted handler.
  itsCSwcKeyFunctions->detachKeyCodeHandler();
  itsCKeyCodeHandler.reset();
  CSwcLMSUpdater::deleteInstance();

  if (itsIUniversalSewingProcessor != nullptr) {
    itsIUniversalSewingProcessor->doNothing();
  }
  itsCSwcKeyFunctions->activateVFFunctionChainSecuring(false);
  itsCSwcKeyFunctions.reset();

  itsCSwcConditionItemStateChangedSender.reset();
  // The processor is not owned and outlives this object, so it must let go of the callback before
  // the callback is deleted. The pointer passed tells the processor which callback is meant.
  if (itsIUniversalSewingProcessor != nullptr && itsCSewingControllerCB != nullptr) {
    itsIUniversalSewingProcessor->clearItsIUniversalSewingProcessorUserCB(
        itsCSewingControllerCB.get());
  }
  itsCSewingControllerCB.reset();
  itsCSwcMsgParameterChangedQueue.reset();
}

// Takes ownership: the part is deleted with the controller, so a caller must not delete it or
// append it a second time. Null is refused by assertion and not skipped.
void CSewingController::appendPart(ASwcObject* part) {
  TCSI::assertThat(part != nullptr, kSewingControllerSource);
  myParts.emplace_back(part);
}

// The pointers come in the order of appending and stay owned by the controller. They are valid
// until its destructor runs, and the returned vector is a copy that does not follow later appends.
std::vector<ASwcObject*> CSewingController::getParts() const {
  std::vector<ASwcObject*> parts;
  for (const std::unique_ptr<ASwcObject>& part : myParts) parts.push_back(part.get());
  return parts;
}

// ---- life cycle ----

bool CSewingController::startBehavior() {
  // Each further line has the call on the left of the && and the earlier result on the right. So
  // every part is started even when one before it failed, and one failure is enough to make the
  // whole answer false. With the operands swapped, the first failure would silently keep the later
  // parts from starting.
  bool result = itsCSwcCombinationStarter->startBehavior();
  result = itsCSwcSewingWorker->doStartBehavior() && result;
  result = itsCSwcMainDrive->startFadeAndBreakController() && result;
  result = itsCSwcLMSSensorCB->startBehavior() && result;
  result = itsCSwcFunctionChainController->startFunctionChains() && result;
  const bool busClientStarted = itsCSwcMsgBusClient->startBehavior();
  if (!busClientStarted) {
    traceLine(TCSI::eTraceWarning, "  confirm failed ----> itsCSwcMsgBusClient::startBehavior()");
  }
  result = busClientStarted && result;

  // The operations object is made in the constructor after the parts that use it, so it is handed
  // to them here and not through their constructors.
  itsCSwcFunctionChainController->setOperations(itsCSwcOperations);
  itsCSwcLMSSensorCB->setOperations(itsCSwcOperations);
  itsCStateOutputCB->setOperations(itsCSwcOperations);
  itsCControlInputCB->setOperations(itsCSwcOperations);
  // These two pointers are what registerProcessorCallbacks asserts and registers. A sewing mode
  // can therefore be entered only after startBehavior has run.
  myStateOutputObserver = itsCStateOutputCB;
  myControlInputObserver = itsCControlInputCB;
  // The adapters, the start disabled, FunctionChainSecuring on.
  itsCSwcKeyFunctions->startBehavior(*itsCSwcOperations);
  itsCSwcMsgBusClient->setItsCSwcOperations(itsCSwcOperations);
  itsCSwcMsgBusClient->setItsCStitchManager(itsCStitchManager);
  itsCSwcMsgBusClient->setItsISewingController(this);
  // The pin names come from the configuration, so it has to be loaded before this point; a
  // configuration read later does not change the pins. A pin that cannot be found stays null and
  // does not make the start fail.
  myTestPin1 = lookUpTestPin(itsCSwcConfiguration->getTestPin1());
  myTestPin2 = lookUpTestPin(itsCSwcConfiguration->getTestPin2());
  return result;
}

// Goes on after a failed step, so the answer false means that at least one of the four steps
// failed, not that nothing was loaded. The controller configuration comes first because the
// worker's configure and the queue period below depend on it.
bool CSewingController::readConfiguration() {
  bool result = true;
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr ||
      !persistence->loadObject(*itsCSwcConfiguration, itsCSwcConfiguration->getClassName())) {
    traceLine(TCSI::eTraceError, std::string("CSewingController::readConfiguration()  \"") +
                                     itsCSwcConfiguration->getClassName() +
                                     "\" could not be read");
    result = false;
  }
  result = itsCPublicParamSetPacker->load() && result;
  result = itsCSwcOperations->readConfiguration() && result;
  result = itsCSwcSewingWorker->configure() && result;
  // Replaces the period that the queue was constructed with. It is set also when loading failed,
  // and then from whatever the configuration object holds.
  itsCSwcMsgParameterChangedQueue->setPeriod(
      itsCSwcConfiguration->getNotificationTimeOutMsgParameterChangedQueue());
  return result;
}

// The key functions are cleaned up first, then the restrictions on the main drive are taken back,
// and last its conditions. doRevokeConditions copes with an absent main drive by itself, so it
// stands outside the test.
void CSewingController::cleanUpBeforeTerminate() {
  itsCSwcKeyFunctions->cleanUpBeforeTerminate();
  if (itsCSwcSewingWorker != nullptr && itsCSwcMainDrive != nullptr) {
    itsCSwcMainDrive->doRevokeAllRestrictions();
  }
  doRevokeConditions();
}

// Gives null for an empty name, an unknown point, a point that is no digital output and a point
// that cannot be brought into use. None of these is traced; the pin is simply not driven later.
IOPI::IDigitalOutput* CSewingController::lookUpTestPin(const std::string& name) {
  if (name.empty()) return nullptr;
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr) return nullptr;
  IOPI::IIOPoint* const point = points->getIOPoint(name);
  if (point == nullptr) return nullptr;
  IOPI::IDigitalOutput* const output = IOPI::castToDigitalOutput(point);
  // The order matters: activation is tried only after the initialisation succeeded, and the output
  // is handed out only when both did, so a stored pin is ready to be written.
  if (output == nullptr || !point->initialize() || !point->activate()) return nullptr;
  return output;
}

// A pin that was not found gives false and nothing is written, so setTestPin1 and setTestPin2 may
// be called whether or not pins are configured.
bool CSewingController::writeTestPin(IOPI::IDigitalOutput* pin, bool value) {
  if (pin == nullptr) return false;
  return pin->setValue(value ? 1U : 0U);
}

bool CSewingController::setTestPin1(bool value) { return writeTestPin(myTestPin1, value); }
bool CSewingController::setTestPin2(bool value) { return writeTestPin(myTestPin2, value); }

// ---- sewing modes ----

void CSewingController::registerProcessorCallbacks() {
  // The worker registers its own callback before the two observers are added. The assertion stands
  // before the test for a processor, so unset observers are noticed even when there is no
  // processor to register them with.
  if (itsCSwcSewingWorker != nullptr) itsCSwcSewingWorker->doRegisterCB();
  TCSI::assertThat(myControlInputObserver != nullptr && myStateOutputObserver != nullptr, kSewingControllerSource);
  if (itsIUniversalSewingProcessor == nullptr) return;
  itsIUniversalSewingProcessor->addControlInputObserver(myControlInputObserver);
  itsIUniversalSewingProcessor->addStateOutputObserver(myStateOutputObserver);
}

void CSewingController::unregisterProcessorCallbacks() {
  // Takes back exactly what registerProcessorCallbacks added, in the same order and with the same
  // two pointers. An observer added there needs its removal here, or it would be added once more
  // at the next mode entry.
  if (itsCSwcSewingWorker != nullptr) itsCSwcSewingWorker->doUnregisterCB();
  TCSI::assertThat(myControlInputObserver != nullptr && myStateOutputObserver != nullptr, kSewingControllerSource);
  if (itsIUniversalSewingProcessor == nullptr) return;
  itsIUniversalSewingProcessor->removeControlInputObserver(myControlInputObserver);
  itsIUniversalSewingProcessor->removeStateOutputObserver(myStateOutputObserver);
}

// The three ways into sewing share this one sequence: callbacks, combination mode, stop
// controller, key functions, processor, worker, and last the ranges. The answer is that of the
// worker's preparation alone; without a worker it is true.
bool CSewingController::enterAnySewingMode(ESewingModeEntry entry) {
  // True for both KLV entries. Where the two differ, the code below asks for the entry itself.
  const bool klv = entry != ESewingModeEntry::eRegular;
  registerProcessorCallbacks();
  if (klv) {
    itsCStitchManager->quitEditing();
    // The mode is remembered before it is forced to single, since the forcing would otherwise hide
    // what it was at the entry.
    myCombinationModeAtModeEntry = isCombinationMode();
    if (isCombinationMode()) {
      const PARI::TParameterPtr single(
          new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(false)));
      // The change request is sent only when the control link took the value. A refused value is
      // traced in forceCombinationMode, and the mode entry goes on in either case.
      if (forceCombinationMode(single)) {
        requestParameterChange(PARI::TParameterConstPtr(single));
      }
    }
  }
  if (itsCSwcMainDrive != nullptr) {
    // Only the plain KLV entry gets the KLV stop controller. The free-hand entry takes the regular
    // one, although it counts as KLV in the rest of this method.
    if (entry == ESewingModeEntry::eKlv) {
      itsCSwcMainDrive->setSwcKLVStopController();
    } else {
      itsCSwcMainDrive->setSwcStopController();
    }
  }
  switch (entry) {
    case ESewingModeEntry::eKlvFreeHand:
      itsCSwcKeyFunctions->enterKlvFreeHandSewingMode();
      break;
    case ESewingModeEntry::eKlv:
      itsCSwcKeyFunctions->enterKlvSewingMode();
      break;
    case ESewingModeEntry::eRegular:
      itsCSwcKeyFunctions->enterSewingMode();
      break;
  }
  // Done once in the life of the controller, at whichever mode is entered first. The flag is
  // cleared before the calls, so that a mode entry reached from within them would not reset the
  // processor again.
  if (myFirstSewingModeEntry) {
    myFirstSewingModeEntry = false;
    if (itsIUniversalSewingProcessor != nullptr) {
      itsIUniversalSewingProcessor->resetWithMode(itsCSwcConfiguration->getWantFadeAndBreak());
    }
    // Follows the reset of the processor, so that the combination mode is applied to the state the
    // reset leaves behind. Put before it, the reset would come on top of it.
    itsCStitchManager->reapplyCombinationMode();
  }
  if (itsIUniversalSewingProcessor != nullptr) {
    // Both KLV entries have the securing-stitch data compiled, the regular entry has it reset.
    // Since one or the other happens at each entry, no data from the mode before is carried over.
    if (klv) {
      itsIUniversalSewingProcessor->compileSecuringStitchData();
    } else {
      itsIUniversalSewingProcessor->resetSecuringStitchData();
    }
  }
  bool result = true;
  if (itsCSwcSewingWorker != nullptr) {
    switch (entry) {
      case ESewingModeEntry::eKlvFreeHand:
        result = itsCSwcSewingWorker->doPrepareKLVFreeHandSewingMode();
        break;
      case ESewingModeEntry::eKlv:
        result = itsCSwcSewingWorker->doPrepareKLVSewingMode();
        break;
      case ESewingModeEntry::eRegular:
        result = itsCSwcSewingWorker->doPrepareSewingMode();
        break;
    }
  }
  // Comes after the worker has prepared the mode, and also when that preparation failed. The
  // worker is passed on as it is, even when it is null.
  publishMachineRanges(itsCSwcSewingWorker);
  return result;
}

bool CSewingController::enterKlvFreeHandSewingMode() {
  return enterAnySewingMode(ESewingModeEntry::eKlvFreeHand);
}
bool CSewingController::enterKlvSewingMode() { return enterAnySewingMode(ESewingModeEntry::eKlv); }
bool CSewingController::enterSewingMode() { return enterAnySewingMode(ESewingModeEntry::eRegular); }

// Undoes the registration of callbacks made at the entry and nothing else. The stop controller and
// the key functions stay as they are until the next entry sets them again.
bool CSewingController::exitSewingMode() {
  unregisterProcessorCallbacks();
  return true;
}

bool CSewingController::isKlvModeActive() const { return itsCSwcKeyFunctions->isKlvModeActive(); }

// Despite its name it forces whatever value the parameter carries; the KLV entries use it with
// false to leave the combination mode. False comes back when there is no processor or when the
// control link refuses the value, and the caller must then not announce the change.
bool CSewingController::forceCombinationMode(const PARI::TParameterPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return false;
  if (!processor->setControlLinkValue(parameter, nullptr, true, true, false, 2)) {
    traceLine(TCSI::eTraceWarning,
              std::string("setControlLinkValue( ") + parameter->getName() +
                  " ) in CSewingController::forceCombinationMode()  FAILED  --> Parameter NOT "
                  "supported by ControlLink");
    return false;
  }
  return true;
}

// ---- combination and single mode ----

void CSewingController::switchCombinationMode(bool combination) {
  // The flag is changed first, because isCombinationMode answers from it and the calls below may
  // lead back to that question.
  myCombinationMode = combination;
  snapShotUpdateAll();
  // The worker is asked about a pending feed before the processor changes its mode. The answer is
  // kept until the end, where it decides whether tie-up stitches are released.
  const bool tieUp = doMoveToProcessorPosition();
  if (itsIUniversalSewingProcessor != nullptr) {
    if (combination) {
      itsIUniversalSewingProcessor->switchToCombinationMode();
    } else {
      itsIUniversalSewingProcessor->switchToSingleMode();
    }
  }
  // Comes after the switch, so that the rewind works on the processor in its new mode. The pattern
  // is the current one; segment and action are passed as -1.
  itsCSwcCombinationStarter->rewindAndInitialise(getCurrentPatternIndex(), -1, -1, false);
  if (tieUp) doSetTieUpStitches(0);
}

void CSewingController::enterCombinationMode() { switchCombinationMode(true); }

// Turns the multi-pattern move off in the control link before the mode changes. The parameter from
// the processor is constant, so a clone gets the temporary value false and is written back. When
// the processor knows no value for it, nothing is written and just the mode is switched.
void CSewingController::enterSingleMode() {
  if (itsIUniversalSewingProcessor != nullptr) {
    const PARI::TParameterConstPtr multiPatternMove =
        itsIUniversalSewingProcessor->getControlInputParameter(PARI::SEW_MULTI_PATTERN_MOVE);
    if (hasValue(multiPatternMove)) {
      const PARI::TParameterPtr copy(PARI::CParameter::clone(multiPatternMove.get()));
      copy->setTemp(new PARI::CVariant(false));
      itsIUniversalSewingProcessor->setControlLinkValue(copy, nullptr, true, true, false, 2);
    }
  }
  switchCombinationMode(false);
}

// ---- publishing ----

void CSewingController::publishParameter(const PARI::TParameterConstPtr& parameter) {
  // A null parameter is a caller's error here, while publishParameterImmediately passes over it
  // quietly. This is the queued way, and most often taken by the methods below.
  TCSI::assertThat(!parameter.isNull(), kSewingControllerSource);
  // Tested here first: sewing publishes some two hundred parameters a stitch.
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo) && !isMsgBusSubscribed()) {
    traceLine(TCSI::eTraceInfo, " MsgBus not subscribed ---> Messages will be queued ");
  }
  itsCSwcMsgParameterChangedQueue->add(parameter);
}

// Sends at once, without the queue that publishParameter fills. It is therefore not bound to the
// order of parameters that were queued earlier and are still waiting.
void CSewingController::publishParameterImmediately(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(parameter);
  traceLine(TCSI::eTraceInfo, "Parameters published with   1   elements");
}

// Sends the last published parameter again, directly and unchanged. False means that nothing was
// published under this id so far.
bool CSewingController::republishParameter(std::int32_t id) {
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(id);
  if (published.isNull()) return false;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(published);
  return true;
}

bool CSewingController::publishTieUpStitches() {
  if (itsIUniversalSewingProcessor == nullptr) return false;
  // The catalogue keeps the parameter as a long: 1 asks for the stitches.
  const PARI::TParameterConstPtr tieUp(
      new PARI::CParameter(PARI::SEW_TIE_UP_STITCHES, new PARI::CVariant(std::int32_t{1})));
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(tieUp);
  return true;
}

bool CSewingController::requestParameterChange(std::int32_t id, bool value) {
  return PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(id, value);
}

// Nothing to ask for counts as success: a null parameter gives true and no message is sent.
bool CSewingController::requestParameterChange(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return true;
  return PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(parameter);
}

void CSewingController::traceParameterProvider() {
  traceLine(TCSI::eTraceInfo,
            " -------------> SWC provides its Parameters by itsCPublicParamSetPacker");
}

void CSewingController::stopParameterQueue() { itsCSwcMsgParameterChangedQueue->stop(); }
void CSewingController::restartParameterQueue() { itsCSwcMsgParameterChangedQueue->restart(); }

// ---- element pointer index ----

void CSewingController::computeElementPointerIndex(std::int32_t* pattern, std::int32_t* segment,
                                                   std::int32_t* action) {
  // The three outputs are filled from the current element and then corrected. With (4, 2, 1)
  // current and everything deselected, a first group bound of 3 gives (3, 0, 0); without a
  // processor the pattern stays and the result is (4, 0, 0). When something is selected, the
  // stitch snapshot restates the indexes instead.
  getCurrentElementIndexes(pattern, segment, action);
  if (itsCStitchManager->isDeselected()) {
    // All three bounds start as the current pattern, so the pattern is kept when there is no
    // processor to fill them. Only the first bound is used afterwards.
    std::array<std::int32_t, 3> bounds{*pattern, *pattern, *pattern};
    if (itsIUniversalSewingProcessor != nullptr) {
      itsIUniversalSewingProcessor->getPatternGroupBounds(bounds[0], bounds[1], bounds[2]);
    }
    *pattern = bounds[0];
    *segment = 0;
    *action = 0;
  } else {
    itsCSwcStitchSnapShot->restateElementIndices(*pattern, *segment, *action);
  }
}

void CSewingController::publishElementPointerIndexValues(std::int32_t pattern,
                                                         std::int32_t segment,
                                                         std::int32_t action) {
  const PARI::TParameterConstPtr enable =
      PARI::getLastParameterChanged(PARI::SEW_ELEMENT_POINTER_INDEX_ENABLE);
  // Publishing is on by default: it is held back only by an enable parameter that was published as
  // false. One that was never published does not block it.
  if (hasValue(enable) && !valueOf(enable).getBool()) return;
  const std::vector<std::int32_t> indexes{pattern, segment, action};
  publishParameter(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(indexes))));
}

void CSewingController::publishElementPointerIndex() {
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  computeElementPointerIndex(&pattern, &segment, &action);
  publishElementPointerIndexValues(pattern, segment, action);
}

void CSewingController::publishElementPointerIndexIfChanged() {
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  computeElementPointerIndex(&pattern, &segment, &action);
  const PARI::TParameterConstPtr published =
      PARI::getLastParameterChanged(PARI::SEW_ELEMENT_POINTER_INDEX);
  // Anything that cannot be compared, such as no earlier value, another type or fewer than three
  // entries, leads to publishing. Staying silent needs a full match with the last published
  // triple.
  if (hasValue(published) && valueOf(published).isLongVector()) {
    const std::vector<std::int32_t>& last = valueOf(published).getLongVector();
    if (last.size() >= 3) {
      // A negative entry of the last triple counts as -1, whatever its amount: {2, -7, 0} is
      // compared as {2, -1, 0}. So two ways of writing an unset index do not cause a new message.
      // Entries after the third are ignored.
      std::array<std::int32_t, 3> compared{-1, -1, -1};
      for (std::size_t i = 0; i < compared.size(); ++i) {
        if (last[i] >= 0) compared[i] = last[i];
      }
      if (compared == std::array<std::int32_t, 3>{pattern, segment, action}) return;
    }
  }
  publishElementPointerIndexValues(pattern, segment, action);
}

// ---- orientation, sideway motion, thread tension ----

bool CSewingController::isOrientationAngleTilted(double tolerance) {
  // The tolerance must be greater than 0. The angles of the combination and of the pattern are
  // added, and a link without a value adds nothing. With a tolerance of 0.01, angles of 200 and
  // 200 give 400, are brought down to 40 and count as tilted.
  TCSI::assertThat(tolerance > 0.0, kSewingControllerSource);
  // Single precision, as the angles are held.
  float angle = 0.0F;
  for (const std::int32_t id :
       {PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_PATTERN_ORIENTATION_ANGLE}) {
    const PARI::TParameterConstPtr link = controlLink(id);
    if (hasValue(link)) angle += valueOf(link).getFloat();
  }
  while (angle > 360.0F) angle -= 360.0F;
  const float limit = static_cast<float>(tolerance);
  // A full turn is no tilt. Angles of 180 and 180 give exactly 360, which the loop leaves alone,
  // and 360 is not below 359.99, so the answer is false. The same test covers sums just under a
  // full turn.
  return limit < angle && angle < 360.0F - limit;
}

bool CSewingController::publishPatternHasSidewayMotion(bool value) {
  // The sources are asked in a fixed order and the first that settles the matter wins: the
  // processor's combination, the orientation angle, the caller's value while the main drive runs,
  // and at standstill the processor's state output. If the combination itself has sideways motion,
  // nothing is published and the worker is told directly.
  bool motion = itsIUniversalSewingProcessor != nullptr &&
                itsIUniversalSewingProcessor->combinationHasSidewaysMotion();
  if (!motion) {
    if (isOrientationAngleTilted(0.01)) {
      publishParameter(PARI::TParameterConstPtr(
          new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true))));
      motion = true;
    } else if (isMainDriveRunning()) {
      // While the machine runs, nothing is published and the state output is not asked; the
      // caller's value is taken as it is.
      motion = value;
    } else {
      PARI::TParameterConstPtr stateOutput;
      if (itsIUniversalSewingProcessor != nullptr) {
        stateOutput = itsIUniversalSewingProcessor->getStateOutputParameter(
            PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, -1, -1, -1);
      }
      // A state output of true settles the question without a message. Otherwise false is
      // published, and the caller's value decides what the worker is told.
      if (hasValue(stateOutput) && valueOf(stateOutput).getBool()) {
        motion = true;
      } else {
        publishParameter(PARI::TParameterConstPtr(new PARI::CParameter(
            PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(false))));
        motion = value;
      }
    }
    const PARI::TParameterConstPtr balance = controlLink(PARI::SEW_BALANCE_X);
    // A balance other than 0 needs the sideways axes even when the pattern does not, so it
    // overrides a false from the steps above. It changes the worker's flag and publishes nothing.
    if (hasValue(balance) && valueOf(balance).getFloat() != 0.0F) motion = true;
  }
  if (itsCSwcSewingWorker == nullptr) return false;
  return itsCSwcSewingWorker->setAxesFlag(motion);
}

bool CSewingController::publishThreadTension() {
  const PARI::TParameterConstPtr link = controlLink(PARI::SEW_THREAD_TENSION);
  if (link.isNull()) return false;
  // The control link is constant and belongs to the processor's data, so the strategy values are
  // put into a clone. The link itself keeps its layers.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(link.get()));
  if (publishedBoolIs(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, true)) {
    // Stays true when there is no temporary value, since nobody has then set a tension that
    // differs from the strategy's.
    bool useStrategy = true;
    if (!copy->isValueNull(PARI::TEMP, false)) {
      const double temp = roundToThousandth(copy->getValue(PARI::TEMP, false)->getFloat());
      double reference = copy->isValueNull(PARI::DEFAULT, false)
                             ? 0.0
                             : roundToThousandth(copy->getValue(PARI::DEFAULT, false)->getFloat());
      if (!copy->isValueNull(PARI::USER, false)) {
        // A user value takes the place of the default as the reference. It is compared as stored,
        // while the temporary value and the default are rounded to thousandths first.
        reference = copy->getValue(PARI::USER, false)->getFloat();
      }
      // A temporary value this close to the reference does not count as a choice of the sewer. A
      // temporary 3.5004 is rounded to 3.5 and, against a default of 3.5, the strategy is used; a
      // temporary 4.0 differs by 0.5, so the layers are published as they are.
      useStrategy = std::fabs(temp - reference) <= 0.01;
      if (useStrategy && itsIUniversalSewingProcessor != nullptr) {
        itsIUniversalSewingProcessor->resetParameterLayer(PARI::TEMP, PARI::SEW_THREAD_TENSION);
      }
    }
    if (useStrategy) {
      CSwcLogicalAxis* axis =
          itsCSwcSewingWorker != nullptr ? itsCSwcSewingWorker->getThreadTensionAxis() : nullptr;
      // The strategy's tension is the last one of the thread-tension axis. Without a worker or an
      // axis it is 0.
      const float strategy = axis != nullptr ? axis->getMyLastThreadTension() : 0.0F;
      // Only a layer that already holds a value is overwritten. Filling an empty user layer would
      // make it look as if the sewer had stored a tension.
      if (!copy->isValueNull(PARI::USER, false)) copy->setUserFloat(strategy);
      if (!copy->isValueNull(PARI::DEFAULT, false)) copy->setDefault(new PARI::CVariant(strategy));
    }
  }
  // Tested on the clone after the changes above: without a value nothing is published, and the
  // caller learns it from the false.
  if (!hasValue(copy)) return false;
  publishParameter(copy);
  return true;
}

// ---- needle-bar range and restricted range ----

bool CSewingController::checkNeedleBarRange(double* position) {
  const PARI::TParameterConstPtr range =
      PARI::getLastParameterChanged(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE);
  // Without a published range there is nothing to judge: the answer is false and the condition of
  // suitable sewing coordinates is left as it was. Every other path below sets it, also to false
  // for a null position or a range that cannot be read.
  if (!hasValue(range)) return false;
  double first = 0.0;
  double last = 0.0;
  bool inside = false;
  if (position != nullptr && rangeOf(range, &first, &last)) {
    // The range may be published in either direction, so its ends are sorted before the test. With
    // ends of 4.5 and -4.5, a position of 4.500005 is inside and 4.50002 is outside.
    const double low = std::min(first, last);
    const double high = std::max(first, last);
    inside = *position >= low - kNeedleBarTolerance && *position <= high + kNeedleBarTolerance;
  }
  setSuitableSewingCoordinatesChecked(inside);
  return inside;
}

void CSewingController::setSuitableSewingCoordinatesChecked(bool fulfilled) {
  // The condition is not changed while the main drive runs. The result is noted instead, and
  // notifyImmediatelyBeforeStart uses it at the next start to release the current snapshot. A
  // later check during the same run overwrites the note, so the last one counts.
  if (isMainDriveRunning()) {
    myReleaseSnapShotAtStart = !fulfilled;
    return;
  }
  setSuitableSewingCoordinates(fulfilled);
}

// Changes the condition at once, whether or not the main drive runs. Callers that may be active
// during sewing go through setSuitableSewingCoordinatesChecked.
void CSewingController::setSuitableSewingCoordinates(bool fulfilled) {
  itsCSwcConditionItemStateChangedSender->setFulfilled(fulfilled);
}

bool CSewingController::setRestrictedRangeX(const PARI::TParameterConstPtr& rangeParameter) {
  // No value means no change at all: neither the condition nor the snapshot is touched.
  if (!hasValue(rangeParameter)) return false;
  double first = 0.0;
  double last = 0.0;
  bool result = false;
  if (!rangeOf(rangeParameter, &first, &last)) {
    // The parameter has a value, but not a usable range. The coordinates are then reported as
    // unsuitable, and the snapshot is still brought up to date below.
    setSuitableSewingCoordinates(false);
  } else {
    // The other overload refreshes the snapshot and the message-bus client itself, so this path
    // returns at once and does not ask for both a second time.
    result = setRestrictedRangeX(first, last);
    return result;
  }
  snapShotUpdateAll();
  setMsgBusClientFlag(false);
  return result;
}

bool CSewingController::setRestrictedRangeX(double low, double high) {
  // Only the width of the range is kept; where it lies is dropped, and the restricted range is
  // laid evenly around 0. Limits of -3 and 4.5 have the width 7.5 and give -3.75 to 3.75.
  const float width = static_cast<float>(high - low);
  const float minimum = -width / 2.0F;
  const float maximum = width / 2.0F;
  const PARI::TParameterPtr range(new PARI::CParameter(PARI::SEW_RESTRICTED_RANGE_X,
                                                      new PARI::CVariant(0.0F),
                                                      new PARI::CVariant(minimum),
                                                      new PARI::CVariant(maximum)));
  traceLine(TCSI::eTraceInfo, " neuer RANGE_X = " + helpers::formatGeneral(width) + "mm");
  traceLine(TCSI::eTraceInfo, "SEW_RESTRICTED_RANGE_X = " + helpers::formatGeneral(minimum) + " / " +
                                  helpers::formatGeneral(0.0) + " / " + helpers::formatGeneral(maximum));
  bool result = false;
  if (itsIUniversalSewingProcessor != nullptr) {
    // Without a processor the result stays false and the refusal is not traced. The snapshot is
    // refreshed in all cases, since it also has to follow a range that was not taken.
    result = itsIUniversalSewingProcessor->setParameter(range, nullptr, true, true, true);
    if (!result) {
      traceLine(TCSI::eTraceWarning, std::string("setControlLinkRange( ") + range->getName() +
                                         " )  FAILED  ControlLink returns false");
    }
  }
  snapShotUpdateAll();
  setMsgBusClientFlag(false);
  return result;
}

bool CSewingController::updateRestrictedRangeX(bool adjust) {
  const PARI::TParameterConstPtr needleBarRange =
      PARI::getLastParameterChanged(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE);
  // The published needle-bar range is used as it is unless all three conditions for an adjustment
  // hold. The return value tells which way was taken, true for the adjusted one; it does not tell
  // whether the processor accepted the range.
  if (!isScalingRestrictionIgnored() || isNonFamilyPresserFoot() || !adjust) {
    setRestrictedRangeX(needleBarRange);
    return false;
  }
  // Used when the machine does not give its own range in x.
  double low = -4.5;
  double high = 4.5;
  double machineLow = 0.0;
  double machineHigh = 0.0;
  if (getMachineRangeX(&machineLow, &machineHigh)) {
    low = machineLow;
    high = machineHigh;
  }
  if (hasValue(needleBarRange)) {
    double first = 0.0;
    double last = 0.0;
    // A published value that is no range gets the width 0. No pattern is narrower than that, so
    // the machine's range stays in force.
    const double barWidth = rangeOf(needleBarRange, &first, &last) ? last - first : 0.0;
    const PARI::TParameterConstPtr overall = PARI::getLastParameterChanged(
        myCombinationMode ? PARI::SEW_COMBINATION_OVERALL_WIDTH : PARI::SEW_PATTERN_OVERALL_WIDTH);
    // The needle-bar range is preferred when the pattern fits into it with more than 0.1 to spare.
    // For a range from -2 to 2 the width is 4: a pattern of 3.5 fits (3.6 is less than 4), one of
    // 3.95 does not (4.05), and the machine's range is kept.
    if (hasValue(overall) && valueOf(overall).getFloat() + 0.1 < barWidth) {
      low = first;
      high = last;
    }
  }
  setRestrictedRangeX(low, high);
  return true;
}

double CSewingController::getRestrictedRangeXTolerance() {
  CSwcLogicalAxis* axis =
      itsCSwcSewingWorker != nullptr ? itsCSwcSewingWorker->getNeedlePositionXAxis() : nullptr;
  // One step of the axis is added to the configured value, because a position cannot be reached
  // more exactly than that. With 0.05 configured and 0.05 mm a step the tolerance is 0.1. Without
  // an axis the fallback step of 0.1 is added.
  return static_cast<double>(itsCSwcConfiguration->getRestrictedRangeXTolerance()) +
         axisStepSize(axis);
}

double CSewingController::getRestrictedRangeYTolerance() {
  CSwcLogicalAxis* axis =
      itsCSwcSewingWorker != nullptr ? itsCSwcSewingWorker->getFabricFeedYAxis() : nullptr;
  return static_cast<double>(itsCSwcConfiguration->getRestrictedRangeYTolerance()) +
         axisStepSize(axis);
}

// ---- main drive ----

void CSewingController::releaseMainDriveStop(const CSwcMainDriveStopRequest* stopRequest,
                                             bool keepFading) {
  if (stopRequest == nullptr || itsCSwcMainDrive == nullptr) return;
  // With keepFading set, neither the stop itself nor the function chains are told anything. All
  // that can still happen then is the start of fading at the end, when the request asks for it.
  if (!keepFading) {
    switch (stopRequest->myKind) {
      case 0:
        itsCSwcMainDrive->doReleaseStopPositionReached();
        break;
      case 1:
        itsCSwcMainDrive->doReleaseBreakAtPreselected();
        break;
      case 2:
        itsCSwcMainDrive->doReleaseBreakAtTop();
        break;
      case 3:
        itsCSwcMainDrive->doReleaseBreakAtBottom();
        break;
      default:
        itsCSwcMainDrive->doReleaseCancelFading();
        break;
    }
    // The chains are told after the drive was released, so that a chain waiting for the stop
    // position finds the drive already free.
    if (itsCSwcFunctionChainController != nullptr) {
      itsCSwcFunctionChainController->notifyStopPositionReached();
    }
  }
  if (stopRequest->myFading) {
    itsCSwcMainDrive->doReleaseStartFading();
  } else if (!keepFading) {
    itsCSwcMainDrive->doReleaseCancelFading();
  }
}

void CSewingController::tellAllowedNeedleBarRange(bool sewingStarted, bool* result) {
  // Leaves the result untouched when the scaling restriction applies or the operation does not
  // exist. The callers therefore set it to false beforehand, and false is what they then return.
  if (!isScalingRestrictionIgnored() || itsCSwcOperations == nullptr) return;
  CInOpAllowedNeedleBarRange* const operation = itsCSwcOperations->getItsCInOpAllowedNeedleBarRange();
  if (operation == nullptr) return;
  *result = sewingStarted ? operation->notifySewingStarted() : operation->notifySewingStopped();
}

void CSewingController::notifyImmediatelyBeforeStart(bool value) {
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "SWC::CSewingController::notifyImmediatelyBeforeStart()");
  // Notifications are held back while the state changes below, so that the clients do not see half
  // of it. Each path has to reach the resume at the end; an early return added in between would
  // leave the client suspended.
  itsCSwcMsgBusClient->suspendNotifications();
  // Carries out what setSuitableSewingCoordinatesChecked put off while the machine was running,
  // and clears the note so that it is done once.
  if (myReleaseSnapShotAtStart) {
    releaseCurrentSnapShot();
    myReleaseSnapShotAtStart = false;
  }
  // The command list is prepared again only for a modified combination. One that is being edited
  // in combination mode is left out even when modified; in that case, as for an unmodified one,
  // the worker's pending feed is cleared.
  if (!myCombinationModified || (itsCStitchManager->isEditing() && isCombinationMode())) {
    if (itsCSwcSewingWorker != nullptr) itsCSwcSewingWorker->clearPendingFeed();
  } else {
    prepareCommandListAtCurrentPosition();
  }
  // Both flags are cleared after they were used above and before sewing is requested. A change
  // made from here on counts for the next start.
  setCombinationModified(false);
  myPendingChangeFlag = false;
  itsCStitchManager->requestStartSewing(value ? 1 : 0);
  itsCSwcMsgBusClient->resumeNotifications();
}

// A start that failed has to undo the same things as a stop after sewing, such as the snapshot
// being disabled, so it is treated as one.
bool CSewingController::notifyImmediatelyBeforeStartFailed() { return notifyMainDriveStopped(); }

bool CSewingController::notifyMainDriveRunning() {
  if (itsIUniversalSewingProcessor != nullptr) itsIUniversalSewingProcessor->setProcessorOption(true);
  // Snapshots through the message-bus client are off while the machine sews;
  // notifyMainDriveStopped turns them on again. The processor option is set and cleared by the
  // same pair.
  itsCSwcMsgBusClient->disableSnapshot();
  bool result = false;
  tellAllowedNeedleBarRange(true, &result);
  return result;
}

bool CSewingController::notifyMainDriveStopped() {
  if (itsIUniversalSewingProcessor != nullptr) {
    itsIUniversalSewingProcessor->setProcessorOption(false);
  }
  // The drive is released before the chains hear of the stop, and the chains before the snapshot
  // and the editing are opened again.
  if (itsCSwcMainDrive != nullptr) itsCSwcMainDrive->doReleaseStopPositionReached();
  itsCSwcFunctionChainController->notifyMachineStopped();
  itsCSwcMsgBusClient->enableSnapshot();
  // Editing is opened at a stop in combination mode only. In single mode the stitch manager stays
  // as it is.
  if (isCombinationMode()) itsCStitchManager->enterEditing();
  bool result = false;
  tellAllowedNeedleBarRange(false, &result);
  return result;
}

void CSewingController::notifyMaxDifferenceCoords(bool value) {
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "SWC::CSewingController::notifyMaxDifferenceCoords()");
  // The values start at 0 and the result code at false. If the processor is absent or its
  // combination is not ready, the zeros pass the width test below unchanged and nothing reaches
  // the worker.
  std::array<float, 12> differences{};
  bool resultCode = false;
  if (itsIUniversalSewingProcessor != nullptr && itsIUniversalSewingProcessor->isCombinationReady()) {
    resultCode = itsIUniversalSewingProcessor->getMaxDifferenceCoords(
        differences[0], differences[1], differences[2], differences[3], differences[4],
        differences[5], differences[6], differences[7], differences[8], differences[9],
        differences[10], differences[11]);
  }
  if (!itsCSwcConfiguration->getUseRealAbsXMaxStroke()) {
    // The stroke must not be smaller than the width between the two x limits next to it. With a
    // stroke of 5 and limits of -4 and 4 the width is 8, so 8 is passed on. The configuration can
    // switch this correction off, and the processor's stroke is then used as it is.
    const float stroke = differences[0];
    const float width = std::fabs(differences[2] - differences[1]);
    if (width > stroke) {
      // The position text is needed for the trace line alone, so it is not built when the trace is
      // off. The correction below the block is made in either case.
      if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
        std::string title;
        if (itsIUniversalSewingProcessor != nullptr) {
          std::int32_t pattern = -1;
          std::int32_t segment = -1;
          std::int32_t action = -1;
          getCurrentElementIndexes(&pattern, &segment, &action);
          itsIUniversalSewingProcessor->getPositionText(title, pattern, segment, action);
        }
        traceLine(TCSI::eTraceInfo, TCSI::eKindMaster,
                  "Pattern mit kleinerem StichbreitenHub ( " + helpers::formatGeneral(stroke) +
                      " )  als Breite ( " + helpers::formatGeneral(width) + " )  " + title);
      }
      differences[0] = width;
    }
  }
  // Three things must hold before the worker gets the values: the processor delivered them, the
  // configuration asks for the speed check and there is a worker.
  if (resultCode && itsCSwcConfiguration->getSpeedCheckRequired() && itsCSwcSewingWorker != nullptr) {
    itsCSwcSewingWorker->setMaxDifferenceCoords(differences, value);
  }
}

void CSewingController::checkMaxDifferenceCoords(double* difference) {
  if (difference == nullptr) return;
  // Differences of up to 0.1 in either direction, and all differences in single mode, do not cause
  // a new calculation.
  if (isCombinationMode() && std::fabs(*difference) > 0.1) notifyMaxDifferenceCoords(true);
}

// ---- securing stitches ----

bool CSewingController::changeSecuringStitchMode(const PARI::TParameterConstPtr& parameter,
                                                 bool value) {
  if (!hasValue(parameter)) return false;
  // Asking for securing stitches on demand while they are already active turns them off, so the
  // same request works as a switch. Other modes start a new insertion even then.
  if (parameter->getId() == PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND &&
      publishedBoolIs(PARI::VYX_INSERT_SECURING_STITCHES_IS_ACTIVE, true)) {
    return deactivateInsertSecuringStitches(PARI::TParameterConstPtr());
  }
  // Made here but not published: the worker receives it ready to send. The matching active flag
  // goes out just below, before the worker is started, so that the two cannot appear in the wrong
  // order.
  const PARI::TParameterConstPtr inactive(new PARI::CParameter(
      PARI::VYX_INSERT_SECURING_STITCHES_IS_ACTIVE, new PARI::CVariant(false)));
  publishParameter(PARI::TParameterConstPtr(new PARI::CParameter(
      PARI::VYX_INSERT_SECURING_STITCHES_IS_ACTIVE, new PARI::CVariant(true))));
  if (itsCSwcSewingWorker == nullptr) return false;
  // The worker keeps the inactive flag and publishes it when the stitches
  // are done; the mode goes along as the count.
  const PARI::CVariant& mode = valueOf(parameter);
  // A mode that is not held as a long is passed as the count 0.
  itsCSwcSewingWorker->insertTieUpStitches(value, inactive, mode.isLong() ? mode.getLong() : 0);
  return true;
}

// Publishes the inactive flag and nothing more. The parameter is not used, so callers pass an
// empty one, and the answer only says whether there is a worker.
bool CSewingController::deactivateInsertSecuringStitches(const PARI::TParameterConstPtr& parameter) {
  publishParameter(PARI::TParameterConstPtr(new PARI::CParameter(
      PARI::VYX_INSERT_SECURING_STITCHES_IS_ACTIVE, new PARI::CVariant(false))));
  (void)parameter;
  return itsCSwcSewingWorker != nullptr;
}

bool CSewingController::overrideSecuringStitchesForImmediatelyBeforeThreadCutter() {
  traceLine(TCSI::eTraceError,
            "CSewingController::overrideSecuringStitchesForImmediatelyBeforeThreadCutter()  no "
            "handler available");
  // No value is returned after this line, so the method counts on the assertion not coming back.
  // It must not be called as an ordinary query.
  TCSI::assertionFailed(kSewingControllerSource, __LINE__);
}

bool CSewingController::restartOperationsAndProcessor() {
  // The operations are restarted even when there is no processor. False then means that the
  // securing-stitch data could not be reset, not that nothing was done.
  itsCSwcOperations->restartOperations();
  itsCSwcOperations->enableInsertSecuringStitchesInSingleMode();
  if (itsIUniversalSewingProcessor == nullptr) return false;
  itsIUniversalSewingProcessor->resetSecuringStitchData();
  return true;
}

// ---- combination ----

bool CSewingController::initCombination(std::int32_t index) {
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "SWC::CSewingController::initCombination()");
  // A running machine is left alone. The answer is still true, so a caller cannot tell from it
  // that nothing was initialised.
  if (isMainDriveRunning()) return true;
  bool result = false;
  if (itsCSwcSewingWorker != nullptr) {
    // The function chains are stopped first, so that none of them acts on the worker while it is
    // taken back to the start of the segment.
    disableFunctionChains();
    itsCSwcSewingWorker->handleRestartSegment(index);
    deactivateInsertSecuringStitches(PARI::TParameterConstPtr());
    itsCSwcSewingWorker->doRestartActuations();
    doSetFootControllerBackKickActive(false);
    // With false as its argument, this takes over the published needle-bar range and does not
    // compute an adjusted one.
    updateRestrictedRangeX(false);
    result = true;
  }
  if (publishedBoolIs(PARI::SEW_GENERATE_EXP_DEDICATED, true)) {
    itsCStitchManager->exportSewnStitches(true);
  }
  return result;
}

void CSewingController::restartSegment(std::int32_t stitch) {
  if (itsIUniversalSewingProcessor == nullptr) return;
  // The second argument is true when no change is pending. The flag is set when the presser foot
  // is moved and cleared immediately before a start.
  itsIUniversalSewingProcessor->restartRegularSewing(stitch, !myPendingChangeFlag);
}

void CSewingController::updateProcessorCombination(std::int32_t patternIndex) {
  if (itsIUniversalSewingProcessor == nullptr) return;
  // The same processor call as in restartSegment, but here the modified flag of the combination
  // decides about the second argument, and the index is that of a pattern.
  itsIUniversalSewingProcessor->restartRegularSewing(patternIndex, !myCombinationModified);
}

bool CSewingController::rewindProcessor(std::int32_t pattern, std::int32_t segment,
                                        std::int32_t action) {
  // The namespace has to be written out: inside the class the plain name finds this method and
  // hides the free function. The answer is true whatever the processor did.
  SWC::rewindProcessor(pattern, segment, action, false);
  return true;
}

std::int32_t CSewingController::startCombination(std::int32_t kind) {
  return itsCSwcCombinationStarter->startCombination(kind);
}

bool CSewingController::rewindStitchManager(std::int32_t pattern, std::int32_t segment,
                                            std::int32_t action) {
  itsCStitchManager->rewind(pattern, segment, action);
  return true;
}

bool CSewingController::prepareCombinationStart() {
  itsCSwcCombinationStarter->analyseLengthControlPatterns();
  return true;
}

bool CSewingController::applyConnectingStitches(const PARI::TParameterConstPtr& parameter) {
  return itsCStitchManager->applyConnectingStitches(parameter);
}

void CSewingController::enterEditing() {
  if (itsCStitchManager != nullptr) itsCStitchManager->enterEditing();
}

std::int32_t CSewingController::quitEditing() {
  if (itsCStitchManager != nullptr) itsCStitchManager->quitEditing();
  return 0;
}

// ---- stitch snapshot ----

void CSewingController::updateStitchSnapShot(bool complete, std::int32_t patternIndex,
                                             bool selective, bool flag) {
  // A complete update clears the snapshot, as does an empty combination, and no new one is
  // requested here. Otherwise the pattern's snapshot is requested, and the flag is passed on only
  // for a selective update with a valid index; in the other case it has no effect.
  if (complete || itsCStitchManager->isCombinationEmpty()) {
    itsCSwcStitchSnapShot->clearSnapShot();
  } else if (selective && patternIndex >= 0) {
    itsCSwcStitchSnapShot->requestSnapShot(patternIndex, -1, -1, flag);
  } else {
    itsCSwcStitchSnapShot->requestSnapShot(patternIndex, -1, -1);
  }
}

void CSewingController::updateStitchSnapShotRange(bool complete, std::int32_t patternIndex,
                                                  bool current) {
  // Differs from updateStitchSnapShot in how it treats the index: with current set, any index is
  // replaced by -1, and without it a negative index is ignored. So index 3 with current set asks
  // for -1, while -1 without it asks for nothing.
  if (complete || itsCStitchManager->isCombinationEmpty()) {
    itsCSwcStitchSnapShot->clearSnapShot();
    return;
  }
  if (current) {
    patternIndex = -1;
  } else if (patternIndex < 0) {
    return;
  }
  itsCSwcStitchSnapShot->requestSnapShot(patternIndex, -1, -1);
}

void CSewingController::releaseCurrentSnapShot() {
  itsCSwcStitchSnapShot->releaseSnapShot(getCurrentPatternIndex(), -1, -1);
}

void CSewingController::resetStitchSnapShot() {
  // The processor is brought back first, then the loop count of the snapshot is reset. The count
  // is reset even when there is no processor.
  resetProcessorState();
  itsCSwcStitchSnapShot->resetSegmentLoopCount();
}

void CSewingController::snapShotUpdateAll() { itsCSwcStitchSnapShot->requestCompleteSnapShot(); }
void CSewingController::snapShotUpdateAll(std::int32_t value, bool flag) {
  itsCSwcStitchSnapShot->requestCompleteSnapShot(value, flag);
}
void CSewingController::requestPatternSnapShot(std::int32_t index) {
  itsCSwcStitchSnapShot->requestPatternSnapShot(index);
}
void CSewingController::resetSnapShot() { itsCSwcStitchSnapShot->resetSnapShot(); }
bool CSewingController::snapShotSetValue(std::int32_t index, double value) {
  return itsCSwcStitchSnapShot->applyStretchAndSend(index, value);
}
MSBI::CSewCombinationStitches* CSewingController::getSnapShotInMachineRange(bool flag) {
  return itsCSwcStitchSnapShot->getSnapShotInMachineRange(flag);
}

// ---- message-bus client ----

void CSewingController::setMsgBusAllowed(bool allowed) {
  const std::string head =
      std::string(" methode  CSewingController::setMsgBusAllowed( ") + (allowed ? "true" : "false");
  traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing, head + " )  start");
  if (allowed) {
    itsCSwcMsgBusClient->subscribe(itsCSwcConfiguration->getNotificationTimeOutSnapShotEnabled(),
                                   itsCSwcConfiguration->getNotificationTimeOutSnapShotDisabled(),
                                   itsCSwcConfiguration->getHotSnapShotNotificationEnabled());
  } else {
    // What is still waiting is sent out before the subscription ends, since there is nobody to
    // send it to afterwards.
    itsCSwcMsgBusClient->forceNotification();
    itsCSwcMsgBusClient->unsubscribe();
  }
  traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing, head + " )  end");
}

void CSewingController::holdMsgBus() { itsCSwcMsgBusClient->subscribeHeld(); }

// To be paired with enableMsgBusClient. These are the calls that notifyImmediatelyBeforeStart puts
// around its own changes.
void CSewingController::disableMsgBusClient() { itsCSwcMsgBusClient->suspendNotifications(); }
void CSewingController::enableMsgBusClient() { itsCSwcMsgBusClient->resumeNotifications(); }
void CSewingController::flushMsgBusClient() { itsCSwcMsgBusClient->forceNotification(); }
void CSewingController::refreshMsgBusClient() {
  itsCSwcMsgBusClient->notifyEnterAbsoluteCoordsActive();
}
bool CSewingController::isMsgBusSubscribed() { return itsCSwcMsgBusClient->isSubscribed(); }
// Stores nothing: it asks the message-bus client to calculate the greatest differences again and
// passes the value along. The range and control-link methods call it with false after a change.
bool CSewingController::setMsgBusClientFlag(bool value) {
  itsCSwcMsgBusClient->requestMaxDifferenceRecalculation(value);
  return true;
}

// ---- function chains and the operations registry ----

void CSewingController::disableFunctionChains() {
  // The chain controller stops both chains and disables the securing chain's
  // operation, tracing when that fails.
  if (itsCSwcFunctionChainController != nullptr) {
    itsCSwcFunctionChainController->cancelFunctionChains();
  }
}

bool CSewingController::enableFunctionChainSecuring() {
  // A failure is traced as information and handed to the caller; nothing else is undone or tried
  // again.
  const bool result = itsCSwcOperations->enableFunctionChainSecuring();
  if (!result) traceLine(TCSI::eTraceInfo, "could NOT enable \"FunctionChainSecuring\"");
  return result;
}

bool CSewingController::disableInsertSecuringStitchesInSingleMode() {
  return itsCSwcOperations->disableInsertSecuringStitchesInSingleMode();
}
bool CSewingController::enableInsertSecuringStitchesInSingleMode() {
  return itsCSwcOperations->enableInsertSecuringStitchesInSingleMode();
}
bool CSewingController::enableTieUpStitches(bool value) {
  itsCSwcOperations->enableTieUpStitches(value);
  return true;
}

bool CSewingController::stopSewingWorkerAndChains() {
  // Without a worker the function chains are not stopped either, although their controller may
  // exist.
  if (itsCSwcSewingWorker == nullptr) return false;
  if (itsCSwcFunctionChainController != nullptr) {
    itsCSwcFunctionChainController->stopSewingWorkerAndChains();
  }
  return true;
}

CSwcFunctionChainSecuring* CSewingController::getItsFunctionChainSecuring() {
  return itsCSwcFunctionChainController != nullptr ? itsCSwcFunctionChainController->getSecuring()
                                                   : nullptr;
}

CSwcFunctionChainFootControllerBackKick*
CSewingController::getItsFunctionChainFootControllerBackKick() {
  return itsCSwcFunctionChainController != nullptr
             ? itsCSwcFunctionChainController->getFootControllerBackKick()
             : nullptr;
}

// ---- the processor ----

bool CSewingController::resetProcessorState() {
  // Restarts the combination in the back-stepping case only, as the called operation says; it is
  // not a general reset of the processor.
  if (itsIUniversalSewingProcessor == nullptr) return false;
  return itsIUniversalSewingProcessor->restartCombinationIfBackStepping();
}

bool CSewingController::getCombinationTitle(std::string& title) {
  if (itsIUniversalSewingProcessor == nullptr) return false;
  return itsIUniversalSewingProcessor->getCombinationTitle(title);
}
void CSewingController::getCurrentPatternTitle(std::string& title) {
  // Without a processor the title keeps what the caller passed in, and there is no answer to tell
  // the difference. getCombinationTitle reports that case with false.
  if (itsIUniversalSewingProcessor != nullptr) {
    itsIUniversalSewingProcessor->getCurrentPatternTitle(title);
  }
}
void CSewingController::getCurrentSegmentTitle(std::string& title) {
  if (itsIUniversalSewingProcessor != nullptr) {
    itsIUniversalSewingProcessor->getCurrentSegmentTitle(title);
  }
}
bool CSewingController::hasSidewaysMotion(bool currentPatternOnly) {
  if (itsIUniversalSewingProcessor == nullptr) return false;
  return itsIUniversalSewingProcessor->hasSidewaysMotion(currentPatternOnly);
}
bool CSewingController::isProcessingActive() {
  if (itsIUniversalSewingProcessor == nullptr) return false;
  return itsIUniversalSewingProcessor->evaluateCombination();
}
bool CSewingController::prepareCommandListAtCurrentPosition() {
  if (itsIUniversalSewingProcessor == nullptr) return false;
  return itsIUniversalSewingProcessor->prepareCommandListAtCurrentPosition();
}
bool CSewingController::overrideSecuringStitchDataForFunctionChainFootControllerBackKick() {
  if (itsIUniversalSewingProcessor == nullptr) return false;
  return itsIUniversalSewingProcessor
      ->overrideSecuringStitchDataForFunctionChainFootControllerBackKick();
}
bool CSewingController::overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() {
  if (itsIUniversalSewingProcessor == nullptr) return false;
  return itsIUniversalSewingProcessor
      ->overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd();
}

bool CSewingController::isLengthMeasurementSupported() {
  // Asks whether the current element has the parameter at all, not whether the measurement is
  // switched on: a value of false still means supported. Tapering is judged in the same way.
  return hasValue(controlLink(PARI::SEW_LMS_IS_ACTIVE));
}
bool CSewingController::isTaperingSupported() {
  return hasValue(controlLink(PARI::SEW_TAPERING_IS_ACTIVE));
}
bool CSewingController::isLengthControlled() {
  const PARI::TParameterConstPtr mode = controlLink(PARI::SEW_LENGTH_CONTROL_MODE);
  if (!hasValue(mode)) return false;
  const std::int32_t value = valueOf(mode).getLong();
  // Any other mode counts as not length-controlled, and so does an element without the parameter.
  return value == 2 || value == 5 || value == 6;
}
bool CSewingController::isUpperFeedActivated() {
  return publishedBoolIs(PARI::VYX_UPPER_FEED_IS_ACTIVATED, true);
}

// ---- configuration values ----

bool CSewingController::getDragAndDropRegularSize(std::int32_t* size) {
  // The configured size is multiplied by 1000 and the fraction is cut off, not rounded: 12.5
  // becomes 12500, and 0.0015 becomes 1. On false the output is not written.
  if (itsCSwcConfiguration == nullptr || size == nullptr) return false;
  *size = static_cast<std::int32_t>(itsCSwcConfiguration->getDragAndDropRegularSize() * 1000.0F);
  return true;
}

bool CSewingController::getElongationProcessDelayTimeInMs(std::int32_t* time) {
  if (itsCSwcConfiguration == nullptr || time == nullptr) return false;
  *time = itsCSwcConfiguration->getElongationProcessDelayTimeInMs();
  return true;
}

// ---- key functions ----

bool CSewingController::activateKeyFunctionForParameter(std::int32_t id, bool activate) {
  // The key functions are used without a null test here and in the methods below. They are made in
  // the constructor and deleted near the end of the destructor, so they exist whenever these
  // methods may be called.
  return itsCSwcKeyFunctions->activateKeyFunctionForParameter(id, activate);
}
void CSewingController::setHeadFrameButtonMode(std::int32_t mode, bool* ok) {
  itsCSwcKeyFunctions->setHeadFrameButtonMode(mode, ok);
}
bool CSewingController::activateVFActionTemporaryImmediatelyInsertSecuringStitches(bool activate) {
  return itsCSwcKeyFunctions->activateVFActionTemporaryImmediatelyInsertSecuringStitches(activate);
}
bool CSewingController::activateVFBackSteppingPressedReleased(bool activate) {
  return itsCSwcKeyFunctions->activateVFBackSteppingPressedReleased(activate);
}
bool CSewingController::activateVFFunctionChainFootControllerBackKick(bool activate) {
  return itsCSwcKeyFunctions->activateVFFunctionChainFootControllerBackKick(activate);
}
bool CSewingController::activateVFFunctionChainSecuring(bool activate) {
  return itsCSwcKeyFunctions->activateVFFunctionChainSecuring(activate);
}
bool CSewingController::activateVFFunctionChainTemporaryBreakAtEnd(bool activate) {
  return itsCSwcKeyFunctions->activateVFFunctionChainTemporaryBreakAtEnd(activate);
}
bool CSewingController::activateVFPatternRewind(bool activate) {
  return itsCSwcKeyFunctions->activateVFPatternRewind(activate);
}
bool CSewingController::activateVFPatternTemporaryBreakAtEnd(bool activate) {
  return itsCSwcKeyFunctions->activateVFPatternTemporaryBreakAtEnd(activate);
}
bool CSewingController::activateVFReverseSewingStartStop(bool activate) {
  return itsCSwcKeyFunctions->activateVFReverseSewingStartStop(activate);
}
bool CSewingController::activateVFReverseSteppingPressedReleased(bool activate) {
  return itsCSwcKeyFunctions->activateVFReverseSteppingPressedReleased(activate);
}
bool CSewingController::activateVFSegmentChange(bool activate) {
  return itsCSwcKeyFunctions->activateVFSegmentChange(activate);
}

// ---- flags and simple getters ----

void CSewingController::idle() {}
void CSewingController::ignore(std::int32_t /*value*/) {}
bool CSewingController::isReady() { return true; }
float CSewingController::getMarkValue() { return myMarkValue; }
void CSewingController::setMarkValue(float value) { myMarkValue = value; }
// -1 is the value for no mark, so it cannot be used as a mark itself.
void CSewingController::resetMarkValue() { setMarkValue(-1.0F); }
bool CSewingController::isCombinationModified() { return myCombinationModified; }
// The flag is read at the next start, where it decides whether the command list is prepared again,
// and by updateProcessorCombination. The start clears it.
void CSewingController::setCombinationModified(bool value) { myCombinationModified = value; }
bool CSewingController::isNeedleBarRangeFitted() { return myNeedleBarRangeFitted; }
void CSewingController::setNeedleBarRangeFitted(bool value) { myNeedleBarRangeFitted = value; }
bool CSewingController::isCombinationMode() { return myCombinationMode; }
bool CSewingController::isImmediatelyBeforeStartRegistered() {
  return myImmediatelyBeforeStartRegistered;
}
bool CSewingController::isStitchSnapShotEnabled() { return myStitchSnapShotEnabled; }
void CSewingController::setStitchSnapShotEnabled(bool value) { myStitchSnapShotEnabled = value; }

bool CSewingController::isSewingModeActive() {
  // Asks the manager interface of the whole system and not the manager given to the constructor.
  // Without such a manager no sewing mode counts as active.
  SWCI::ISewingControllerMGR* const manager = SWCI::ISewingControllerMGR::instance();
  return manager != nullptr && manager->isSewingModeActive();
}

CStitchManager* CSewingController::getItsCStitchManager() { return itsCStitchManager; }
CSwcCombinationStarter* CSewingController::getItsCSwcCombinationStarter() {
  return itsCSwcCombinationStarter;
}
CSwcConfiguration* CSewingController::getItsCSwcConfiguration() {
  return itsCSwcConfiguration.get();
}
CSwcLMSSensorCB* CSewingController::getItsCSwcLMSSensorCB() { return itsCSwcLMSSensorCB; }
CSwcMainDrive* CSewingController::getItsCSwcMainDrive() { return itsCSwcMainDrive; }
CSwcStitchSnapShot* CSewingController::getItsCSwcStitchSnapShot() { return itsCSwcStitchSnapShot; }
USPI::IUniversalSewingProcessor* CSewingController::getItsIUniversalSewingProcessor() {
  return itsIUniversalSewingProcessor;
}

bool CSewingController::setLengthMeasurementValue(float value) {
  if (itsCSwcLMSSensorCB == nullptr) return false;
  // The value is reduced to nine tenths before it is converted: 10 mm are reported as the counts
  // of 9 mm. The result takes the same way as a value measured by the sensor.
  const float product = value * 0.9F;
  itsCSwcLMSSensorCB->reportLMSValue(itsCSwcLMSSensorCB->convertMmToCounts(product));
  return true;
}

// ---- forwarding to the main drive ----

bool CSewingController::isMainDriveRunning() {
  // Without a main drive the machine counts as standing still, and everything that waits for a
  // standstill is then allowed.
  return itsCSwcMainDrive != nullptr && itsCSwcMainDrive->isMainDriveRunning();
}

bool CSewingController::registerImmediatelyBeforeStart() {
  if (itsCSwcMainDrive == nullptr) return false;
  // The flag is set before the drive is called, so isImmediatelyBeforeStartRegistered already
  // answers true during that call. Without a drive the flag stays as it was.
  myImmediatelyBeforeStartRegistered = true;
  itsCSwcMainDrive->doRegisterImmediatelyBeforeStart();
  return true;
}

bool CSewingController::unregisterImmediatelyBeforeStart() {
  if (itsCSwcMainDrive == nullptr) return false;
  myImmediatelyBeforeStartRegistered = false;
  itsCSwcMainDrive->doUnregisterImmediatelyBeforeStart();
  return true;
}

bool CSewingController::enableStartIfAllowed() {
  // An empty combination must not be startable, so the start is enabled only when the processor
  // has something to sew.
  if (itsCSwcMainDrive == nullptr || itsIUniversalSewingProcessor == nullptr ||
      itsIUniversalSewingProcessor->isCombinationEmpty()) {
    return false;
  }
  itsCSwcMainDrive->doEnableStart();
  return true;
}

// A main-drive operation without arguments: false without a main drive.
#define SWC_FORWARD_TO_MAIN_DRIVE(operation)         \
  bool CSewingController::operation() {               \
    if (itsCSwcMainDrive == nullptr) return false;    \
    itsCSwcMainDrive->operation();                    \
    return true;                                      \
  }
// Each entry needs an operation of the same name in the main drive. True says that the call was
// passed on, not that it had an effect. Operations with arguments or with an answer of their own
// are written out below.
SWC_FORWARD_TO_MAIN_DRIVE(doSetConditionsForKLVMode)
SWC_FORWARD_TO_MAIN_DRIVE(doSetConditionsForFreeHandSewingMode)
SWC_FORWARD_TO_MAIN_DRIVE(doSetConditionsForServiceBalanceAdjustmentMode)
SWC_FORWARD_TO_MAIN_DRIVE(doSetConditionsForSewingMode)
SWC_FORWARD_TO_MAIN_DRIVE(doSetConditionsForThreadlessStitchingMode)
SWC_FORWARD_TO_MAIN_DRIVE(doDisableStart)
SWC_FORWARD_TO_MAIN_DRIVE(doRegisterMainDriveForKLV)
SWC_FORWARD_TO_MAIN_DRIVE(doRegisterMainDriveForKLVFreeHandSewing)
SWC_FORWARD_TO_MAIN_DRIVE(doRegisterMainDriveForRegularSewing)
SWC_FORWARD_TO_MAIN_DRIVE(doRevokeSpeedRestriction)
SWC_FORWARD_TO_MAIN_DRIVE(doRevokeConditionsForThreadlessSitchingMode)
SWC_FORWARD_TO_MAIN_DRIVE(doUnregisterMainDrive)
SWC_FORWARD_TO_MAIN_DRIVE(doRevokeConditions)
SWC_FORWARD_TO_MAIN_DRIVE(doFadeAndBreak)
#undef SWC_FORWARD_TO_MAIN_DRIVE

bool CSewingController::doReleaseNeedleToggle() {
  // Written out because the answer of the drive is handed on, which the macro above does not do.
  if (itsCSwcMainDrive == nullptr) return false;
  return itsCSwcMainDrive->doReleaseNeedleToggle();
}
bool CSewingController::doConfirmReadyForStart(std::int32_t value) {
  if (itsCSwcMainDrive == nullptr) return false;
  itsCSwcMainDrive->doConfirmReadyForStart(value);
  return true;
}
bool CSewingController::doSetSpeedRestriction(std::int32_t value) {
  if (itsCSwcMainDrive == nullptr) return false;
  itsCSwcMainDrive->doSetSpeedRestriction(value);
  return true;
}

// ---- forwarding to the sewing worker ----

// A sewing-worker operation: false without a worker; its answer, or true
// when it answers nothing.
#define SWC_FORWARD_TO_WORKER(operation, workerOperation) \
  bool CSewingController::operation() {                   \
    if (itsCSwcSewingWorker == nullptr) return false;     \
    itsCSwcSewingWorker->workerOperation();               \
    return true;                                          \
  }
// The same for one argument. The type is written out in full in each entry, because it becomes the
// parameter type of the controller's method: by value for numbers, by reference for the parameter
// pointers.
#define SWC_FORWARD_TO_WORKER_1(operation, workerOperation, Type) \
  bool CSewingController::operation(Type value) {                 \
    if (itsCSwcSewingWorker == nullptr) return false;             \
    itsCSwcSewingWorker->workerOperation(value);                  \
    return true;                                                  \
  }
// The first name is the controller's, the second the worker's, and they need not be alike:
// doDeactivateSewingWorkerAxis ends in disableAxisMoves. True says only that there was a worker to
// call.
SWC_FORWARD_TO_WORKER(doEnterSilentMode, doEnterSilentMode)
SWC_FORWARD_TO_WORKER(doExitSilentMode, doExitSilentMode)
SWC_FORWARD_TO_WORKER(doDeactivateSewingWorkerAxis, disableAxisMoves)
SWC_FORWARD_TO_WORKER(doActivateSewingWorkerAxis, enableAxisMoves)
SWC_FORWARD_TO_WORKER(doUpdateThreadTension, doUpdateThreadTension)
SWC_FORWARD_TO_WORKER(doUpdateUpperFeedY, doUpdateUpperFeedY)
SWC_FORWARD_TO_WORKER(doForceProcessTrigger, doForceProcessTrigger)
SWC_FORWARD_TO_WORKER(doUpdateTieUpStitches, finishTieUpStitches)
SWC_FORWARD_TO_WORKER(doUpdateNeedleBarClutch, saveNeedleBarClutch)
SWC_FORWARD_TO_WORKER(doResetNeedleBarClutch, restoreNeedleBarClutch)
SWC_FORWARD_TO_WORKER(valueFromLMSReceived, valueFromLMSReceived)
SWC_FORWARD_TO_WORKER(prepareTieUpStitches, prepareTieUpStitches)

void CSewingController::notifyCommand(const USPI::TDualLayeredCommandPtr& /*command*/, bool /*flag*/) {}

// Updates are refused for as long as the main drive runs.
bool CSewingController::isUpdateInWindowVetoed() { return isMainDriveRunning(); }

void CSewingController::setDeclutchEnabled(bool enabled) {
  if (itsCSwcSewingWorker != nullptr) itsCSwcSewingWorker->setDeclutchEnabled(enabled);
}

bool CSewingController::isNeedleBarClutchRequired() {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  return processor != nullptr && processor->isNeedleBarClutchInvolved();
}

void CSewingController::setOrientationAngle(const PARI::TParameterConstPtr& parameter) {
  if (itsCSwcSewingWorker != nullptr) itsCSwcSewingWorker->setOrientationAngle(parameter);
}

// There is nothing to prepare; the answer says whether a processor is there for the chain to work
// with.
bool CSewingController::prepareFunctionChainProcessing() { return getUniversalSewingProcessor() != nullptr; }

void CSewingController::endFunctionChainProcessing() {}

void CSewingController::getCombinationInfo(std::string& text) { getCurrentPositionText(text); }

void CSewingController::startFadingImmediately() {
  if (itsCSwcMainDrive != nullptr) itsCSwcMainDrive->startFadingImmediately();
}

// -1 stands for no reference, as with the mark value.
void CSewingController::resetScaleReference() { myScaleReference = -1.0F; }

void CSewingController::setPresserFootAtNominalPosition(bool atNominalPosition) {
  myPresserFootAtNominalPosition = atNominalPosition;
  // The foot was moved: what the processor holds is taken up at the start.
  myPendingChangeFlag = true;
}

// doApplyControlLink reaches the same worker operation as updateControlLink, but does not ask the
// message-bus client for a new calculation of the differences.
SWC_FORWARD_TO_WORKER_1(doUpdatePresserFootPressure, doUpdatePresserFootPressure, float)
SWC_FORWARD_TO_WORKER_1(doApplyControlLink, applyThreadTension, const PARI::TParameterConstPtr&)
SWC_FORWARD_TO_WORKER_1(doPassToProcessor, passParameterToProcessor, const PARI::TParameterConstPtr&)
SWC_FORWARD_TO_WORKER_1(doSetSewingWorkerAxisEnabled, setDefaultAxisFlag, bool)
SWC_FORWARD_TO_WORKER_1(doSetTieUpStitches, releaseDedicatedTieUpStitches, std::int32_t)
SWC_FORWARD_TO_WORKER_1(setKLVInsertSecuringStitchesIsActive, setKLVInsertSecuringStitchesIsActive, bool)
SWC_FORWARD_TO_WORKER_1(setMyWaitForLMS, setMyWaitForLMS, bool)
SWC_FORWARD_TO_WORKER_1(setNeedleBarClutchState, setNeedleBarClutchState, bool)
SWC_FORWARD_TO_WORKER_1(doSetSewingWorkerProcessorFlag, setSupplierMark, bool)
#undef SWC_FORWARD_TO_WORKER
#undef SWC_FORWARD_TO_WORKER_1

bool CSewingController::doMoveToProcessorPosition() {
  if (itsCSwcSewingWorker == nullptr) return false;
  // Moves nothing by itself: the worker's answer about a pending feed is handed on.
  // switchCombinationMode uses it to decide about the tie-up stitches.
  return itsCSwcSewingWorker->takePendingFeed();
}
bool CSewingController::doNotifySewingWorker(std::int32_t value) {
  if (itsCSwcSewingWorker == nullptr) return false;
  // Back-stepping declutches the needle bar when the clutch takes part;
  // regular sewing brings back the declutching the sewer chose.
  if (value == CSewingControllerCB::kNotifyBackStepping) {
    itsCSwcSewingWorker->enableDeclutchIfInvolved();
  } else if (value == CSewingControllerCB::kNotifyRegularSewing) {
    itsCSwcSewingWorker->applyDeclutchEnabled();
  }
  return true;
}
bool CSewingController::doUpdateCurrentStitch(std::int32_t stitch, bool flag) {
  if (itsCSwcSewingWorker == nullptr) return false;
  itsCSwcSewingWorker->doUpdateCurrentStitch(stitch, flag);
  return true;
}
bool CSewingController::hasFabricFeedX() {
  return itsCSwcSewingWorker != nullptr && itsCSwcSewingWorker->hasFabricFeedX();
}
bool CSewingController::hasNeedleBarClutch() {
  return itsCSwcSewingWorker != nullptr && itsCSwcSewingWorker->hasNeedleBarClutch();
}
// The foot-control back kick runs as a function chain of its own: the worker
// takes no part in it.
bool CSewingController::doTriggerFootControllerBackKick() { return itsCSwcSewingWorker != nullptr; }
bool CSewingController::doContinueFootControllerBackKick() { return itsCSwcSewingWorker != nullptr; }
// The value has no effect; the answer tells only whether there is a worker, as for the two methods
// above.
bool CSewingController::doSetFootControllerBackKickActive(bool /*value*/) {
  return itsCSwcSewingWorker != nullptr;
}
bool CSewingController::queryProcessorState() {
  return itsCSwcSewingWorker != nullptr && itsCSwcSewingWorker->getSupplierState();
}
bool CSewingController::isSewingWorkerActive() {
  return itsCSwcSewingWorker != nullptr && itsCSwcSewingWorker->isInWindow();
}
bool CSewingController::updateControlLink(const PARI::TParameterConstPtr& parameter) {
  // A null parameter asks the worker to apply the control link again without a changed value, so
  // there is no reason to recalculate the differences.
  if (!parameter.isNull()) setMsgBusClientFlag(false);
  if (itsCSwcSewingWorker == nullptr) return false;
  itsCSwcSewingWorker->applyThreadTension(parameter);
  return true;
}
bool CSewingController::doUpdateStrategyBySize(const PARI::TParameterConstPtr& parameter) {
  if (itsCSwcSewingWorker == nullptr) return false;
  // The strategy is chosen first and the control link applied afterwards, with an empty parameter,
  // so that the worker works out the tension by the new choice.
  itsCSwcSewingWorker->selectShifterStrategy(parameter);
  return updateControlLink(PARI::TParameterConstPtr());
}
bool CSewingController::doUpdateStrategyByDirection(const PARI::TParameterConstPtr& parameter) {
  if (itsCSwcSewingWorker == nullptr) return false;
  itsCSwcSewingWorker->selectDirectionalStrategy(parameter);
  return updateControlLink(PARI::TParameterConstPtr());
}
bool CSewingController::stopSewingWorkerAndReset() {
  if (itsCSwcSewingWorker == nullptr) return false;
  // Ends the mark the combination starter set around its rewind.
  itsCSwcSewingWorker->setSupplierMark(false);
  // After the mark is gone, the current stitch is set to -1 in the worker. The answer is not
  // needed, since the worker was tested above.
  doUpdateCurrentStitch(-1, false);
  return true;
}

}  // namespace SWC
