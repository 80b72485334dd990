// The central sewing controller: creates and owns the subsystem's working
// parts, binds the sewing processor, forwards mode entries and main-drive
// requests to stitch execution, publishes the subsystem's parameters through
// its parameter-changed queue and keeps the subsystem's run-time flags.
//
// It is not a statechart: every operation runs on the sewing controller's
// thread (its manager's), called directly or from the statecharts there. Its
// two nested helpers, the parameter-changed queue and the condition-item
// sender, are defined in their own headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/execution/swc/swc_object.h"

namespace IOPI {
class IDigitalOutput;
}
namespace PARI {
class CPublicParamSetPacker;
}
namespace USPI {
class IUniversalSewingProcessorParameterObserver;
}
namespace VFM {
class CKeyCodeHandler;
}

namespace SWC {

class CControlInputCB;
class CSewingControllerCB;
class CSewingControllerMGR;
class CStateOutputCB;
class CSwcFunctionChainController;
class CSwcKeyFunctions;
class CSwcMsgBusClient;
class CSwcNeedlePositionXObserver;
class CSwcOperations;
class CSwcSewingWorker;

class CSewingController : public ISewingController,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  class CSwcMsgParameterChangedQueue;
  class CSwcConditionItemStateChangedSender;

  // The source file named by the controller's assertions.
  static constexpr const char* kSourceFile = "swc/defaultconfig/csewingcontroller";
  // The condition item the controller reports.
  static constexpr std::int32_t kSuitableSewingCoordinatesItem = 2;

  // Creates every part (see the .cpp for the order) and registers the user
  // callback with the processor, whose manager must be installed. The stitch
  // manager and the manager must be given (assertion).
  CSewingController(const std::string& parameterSetName, CStitchManager* stitchManager,
                    CSewingControllerMGR* manager);
  ~CSewingController() override;
  CSewingController(const CSewingController&) = delete;
  CSewingController& operator=(const CSewingController&) = delete;

  // ---- ISewingController, in slot order ----
  void updateStitchSnapShot(bool complete, std::int32_t patternIndex, bool selective,
                            bool flag) override;
  bool setLengthMeasurementValue(float value) override;
  void publishParameter(const PARI::TParameterConstPtr& parameter) override;
  bool resetProcessorState() override;
  void idle() override;
  bool doMoveToProcessorPosition() override;
  bool doConfirmReadyForStart(std::int32_t value) override;
  bool doSetConditionsForKLVMode() override;
  bool doSetConditionsForFreeHandSewingMode() override;
  bool doSetConditionsForServiceBalanceAdjustmentMode() override;
  bool doSetConditionsForSewingMode() override;
  void cleanUpBeforeTerminate() override;
  void disableFunctionChains() override;
  void disableMsgBusClient() override;
  void stopParameterQueue() override;
  bool disableInsertSecuringStitchesInSingleMode() override;
  bool doDisableStart() override;
  bool doDeactivateSewingWorkerAxis() override;
  bool doActivateSewingWorkerAxis() override;
  bool doEnterSilentMode() override;
  bool isReady() override;
  bool doExitSilentMode() override;
  bool startBehavior() override;
  bool enterKlvFreeHandSewingMode() override;
  bool enterKlvSewingMode() override;
  bool exitSewingMode() override;
  bool enterSewingMode() override;
  bool doSetConditionsForThreadlessStitchingMode() override;
  void traceParameterProvider() override;
  bool readConfiguration() override;
  bool doRegisterMainDriveForKLV() override;
  bool doRegisterMainDriveForKLVFreeHandSewing() override;
  bool doRegisterMainDriveForRegularSewing() override;
  bool doReleaseNeedleToggle() override;
  bool doRevokeSpeedRestriction() override;
  bool doRevokeConditionsForThreadlessSitchingMode() override;
  bool doSetSpeedRestriction(std::int32_t value) override;
  bool doUnregisterMainDrive() override;
  bool doUpdateCurrentStitch(std::int32_t stitch, bool flag) override;
  bool doUpdatePresserFootPressure(float pressure) override;
  bool doUpdateThreadTension() override;
  bool doUpdateUpperFeedY() override;
  bool enableFunctionChainSecuring() override;
  void enableMsgBusClient() override;
  void restartParameterQueue() override;
  bool enableInsertSecuringStitchesInSingleMode() override;
  bool enableStartIfAllowed() override;
  void enterCombinationMode() override;
  void enterSingleMode() override;
  void flushMsgBusClient() override;
  bool doForceProcessTrigger() override;
  MSBI::CSewCombinationStitches* getSnapShotInMachineRange(bool flag) override;
  bool getCombinationTitle(std::string& title) override;
  void getCurrentPatternTitle(std::string& title) override;
  void getCurrentSegmentTitle(std::string& title) override;
  bool getDragAndDropRegularSize(std::int32_t* size) override;
  bool getElongationProcessDelayTimeInMs(std::int32_t* time) override;
  CStitchManager* getItsCStitchManager() override;
  CSwcCombinationStarter* getItsCSwcCombinationStarter() override;
  CSwcConfiguration* getItsCSwcConfiguration() override;
  CSwcFunctionChainSecuring* getItsFunctionChainSecuring() override;
  CSwcFunctionChainFootControllerBackKick* getItsFunctionChainFootControllerBackKick() override;
  CSwcLMSSensorCB* getItsCSwcLMSSensorCB() override;
  CSwcMainDrive* getItsCSwcMainDrive() override;
  CSwcStitchSnapShot* getItsCSwcStitchSnapShot() override;
  USPI::IUniversalSewingProcessor* getItsIUniversalSewingProcessor() override;
  float getMarkValue() override;
  bool isCombinationModified() override;
  double getRestrictedRangeXTolerance() override;
  double getRestrictedRangeYTolerance() override;
  void releaseMainDriveStop(const CSwcMainDriveStopRequest* stopRequest, bool keepFading) override;
  bool hasFabricFeedX() override;
  bool hasNeedleBarClutch() override;
  bool hasSidewaysMotion(bool currentPatternOnly) override;
  bool initCombination(std::int32_t index) override;
  bool publishTieUpStitches() override;
  bool queryProcessorState() override;
  bool isNeedleBarRangeFitted() override;
  bool isCombinationMode() override;
  bool isOrientationAngleTilted(double tolerance) override;
  bool isImmediatelyBeforeStartRegistered() override;
  bool isSewingModeActive() override;
  bool isLengthMeasurementSupported() override;
  bool isMainDriveRunning() override;
  bool isMsgBusSubscribed() override;
  bool isProcessingActive() override;
  bool isSewingWorkerActive() override;
  bool isLengthControlled() override;
  bool isStitchSnapShotEnabled() override;
  bool isTaperingSupported() override;
  bool isUpperFeedActivated() override;
  bool stopSewingWorkerAndChains() override;
  void setSuitableSewingCoordinates(bool fulfilled) override;
  bool doApplyControlLink(const PARI::TParameterConstPtr& parameter) override;
  void publishElementPointerIndex() override;
  void refreshMsgBusClient() override;
  bool doTriggerFootControllerBackKick() override;
  void enterEditing() override;
  bool doContinueFootControllerBackKick() override;
  void notifyImmediatelyBeforeStart(bool value) override;
  bool notifyImmediatelyBeforeStartFailed() override;
  bool notifyMainDriveRunning() override;
  bool notifyMainDriveStopped() override;
  void notifyMaxDifferenceCoords(bool value) override;
  void checkMaxDifferenceCoords(double* difference) override;
  bool doSetFootControllerBackKickActive(bool value) override;
  bool applyConnectingStitches(const PARI::TParameterConstPtr& parameter) override;
  bool doNotifySewingWorker(std::int32_t value) override;
  std::int32_t quitEditing() override;
  void updateProcessorCombination(std::int32_t patternIndex) override;
  void restartSegment(std::int32_t stitch) override;
  bool updateControlLink(const PARI::TParameterConstPtr& parameter) override;
  bool publishPatternHasSidewayMotion(bool value) override;
  bool publishThreadTension() override;
  bool doPassToProcessor(const PARI::TParameterConstPtr& parameter) override;
  bool doSetSewingWorkerAxisEnabled(bool value) override;
  bool checkNeedleBarRange(double* position) override;
  void setSuitableSewingCoordinatesChecked(bool fulfilled) override;
  bool changeSecuringStitchMode(const PARI::TParameterConstPtr& parameter, bool value) override;
  bool doUpdateTieUpStitches() override;
  bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() override;
  bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() override;
  bool overrideSecuringStitchesForImmediatelyBeforeThreadCutter() override;
  bool restartOperationsAndProcessor() override;
  void resetStitchSnapShot() override;
  bool prepareCommandListAtCurrentPosition() override;
  bool registerImmediatelyBeforeStart() override;
  bool enableTieUpStitches(bool value) override;
  bool doUpdateNeedleBarClutch() override;
  void releaseCurrentSnapShot() override;
  bool doSetTieUpStitches(std::int32_t count) override;
  void snapShotUpdateAll() override;
  void requestPatternSnapShot(std::int32_t index) override;
  void snapShotUpdateAll(std::int32_t value, bool flag) override;
  void resetSnapShot() override;
  void resetMarkValue() override;
  bool doResetNeedleBarClutch() override;
  bool doRevokeConditions() override;
  bool rewindProcessor(std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
  std::int32_t startCombination(std::int32_t kind) override;
  bool rewindStitchManager(std::int32_t pattern, std::int32_t segment,
                           std::int32_t action) override;
  bool requestParameterChange(std::int32_t id, bool value) override;
  bool requestParameterChange(const PARI::TParameterConstPtr& parameter) override;
  bool republishParameter(std::int32_t id) override;
  void publishParameterImmediately(const PARI::TParameterConstPtr& parameter) override;
  bool snapShotSetValue(std::int32_t index, double value) override;
  bool setKLVInsertSecuringStitchesIsActive(bool value) override;
  void ignore(std::int32_t value) override;
  void setHeadFrameButtonMode(std::int32_t mode, bool* ok) override;
  void setNeedleBarRangeFitted(bool value) override;
  bool prepareCombinationStart() override;
  bool setMsgBusClientFlag(bool value) override;
  void setMsgBusAllowed(bool allowed) override;
  void holdMsgBus() override;
  void setMarkValue(float value) override;
  bool setMyWaitForLMS(bool value) override;
  bool setNeedleBarClutchState(bool value) override;
  void setCombinationModified(bool value) override;
  bool setRestrictedRangeX(const PARI::TParameterConstPtr& rangeParameter) override;
  bool setRestrictedRangeX(double low, double high) override;
  void setStitchSnapShotEnabled(bool value) override;
  bool doUpdateStrategyBySize(const PARI::TParameterConstPtr& parameter) override;
  bool doUpdateStrategyByDirection(const PARI::TParameterConstPtr& parameter) override;
  bool setTestPin1(bool value) override;
  bool setTestPin2(bool value) override;
  bool activateKeyFunctionForParameter(std::int32_t id, bool activate) override;
  bool doFadeAndBreak() override;
  bool updateRestrictedRangeX(bool adjust) override;
  bool unregisterImmediatelyBeforeStart() override;
  bool stopSewingWorkerAndReset() override;
  bool doSetSewingWorkerProcessorFlag(bool value) override;
  bool valueFromLMSReceived() override;
  // A command notice is for a function-chain observer, which tells the
  // function chains the kind of each command sewn; the machine has none
  // (nothing registers one), and without one a notice changes nothing.
  void notifyCommand(const USPI::TDualLayeredCommandPtr& command, bool flag) override;
  // Updates inside the stitch window are vetoed while the main drive runs.
  bool isUpdateInWindowVetoed() override;
  void setDeclutchEnabled(bool enabled) override;
  bool isNeedleBarClutchRequired() override;
  bool getPendingChangeFlag() override { return myPendingChangeFlag; }
  void setPendingChangeFlag(bool pending) override { myPendingChangeFlag = pending; }
  void setOrientationAngle(const PARI::TParameterConstPtr& parameter) override;
  // Nothing is passed to the processor yet; true when there is one.
  bool prepareFunctionChainProcessing() override;
  // Nothing to clean up yet.
  void endFunctionChainProcessing() override;
  void getCombinationInfo(std::string& text) override;
  void startFadingImmediately() override;
  bool prepareTieUpStitches() override;
  void resetScaleReference() override;
  void setPresserFootAtNominalPosition(bool atNominalPosition) override;
  float getScaleReference() const noexcept { return myScaleReference; }
  bool isPresserFootAtNominalPosition() const noexcept { return myPresserFootAtNominalPosition; }

  // ---- the controller's own, behind the interface's ----
  void updateStitchSnapShotRange(bool complete, std::int32_t patternIndex, bool current);
  void publishElementPointerIndexIfChanged();
  // Publishes (queued) VYX_INSERT_SECURING_STITCHES_IS_ACTIVE = false and
  // hands the parameter to the sewing worker; answers the worker's result.
  bool deactivateInsertSecuringStitches(const PARI::TParameterConstPtr& parameter);

  // The key functions (see CSwcKeyFunctions); each false only when an
  // adapter it needs is missing.
  bool activateVFActionTemporaryImmediatelyInsertSecuringStitches(bool activate);
  bool activateVFBackSteppingPressedReleased(bool activate);
  bool activateVFFunctionChainFootControllerBackKick(bool activate);
  bool activateVFFunctionChainSecuring(bool activate);
  bool activateVFFunctionChainTemporaryBreakAtEnd(bool activate);
  bool activateVFPatternRewind(bool activate);
  bool activateVFPatternTemporaryBreakAtEnd(bool activate);
  bool activateVFReverseSewingStartStop(bool activate);
  bool activateVFReverseSteppingPressedReleased(bool activate);
  bool activateVFSegmentChange(bool activate);

  // Sets the control link's value in the processor (no element scope);
  // false without a processor or when the processor refuses it (traced).
  bool forceCombinationMode(const PARI::TParameterPtr& parameter);

  // ---- the remaining parts, for the parts that need one another ----
  CSwcSewingWorker* getItsCSwcSewingWorker() const noexcept { return itsCSwcSewingWorker; }
  CSwcOperations* getItsCSwcOperations() const noexcept { return itsCSwcOperations; }
  CSwcMsgBusClient* getItsCSwcMsgBusClient() const noexcept { return itsCSwcMsgBusClient; }
  CSwcFunctionChainController* getItsCSwcFunctionChainController() const noexcept {
    return itsCSwcFunctionChainController;
  }
  CSwcNeedlePositionXObserver* getItsCSwcNeedlePositionXObserver() const noexcept {
    return itsCSwcNeedlePositionXObserver;
  }
  CStateOutputCB* getItsCStateOutputCB() const noexcept { return itsCStateOutputCB; }
  CControlInputCB* getItsCControlInputCB() const noexcept { return itsCControlInputCB; }
  VFM::CKeyCodeHandler* getItsCKeyCodeHandler() const noexcept { return itsCKeyCodeHandler.get(); }
  CSwcKeyFunctions* getItsCSwcKeyFunctions() const noexcept { return itsCSwcKeyFunctions.get(); }
  CSewingControllerMGR* getItsCSewingControllerMGR() const noexcept {
    return itsCSewingControllerMGR;
  }
  CSewingControllerCB* getItsCSewingControllerCB() const noexcept {
    return itsCSewingControllerCB.get();
  }
  PARI::CPublicParamSetPacker* getItsCPublicParamSetPacker() const noexcept {
    return itsCPublicParamSetPacker.get();
  }
  CSwcMsgParameterChangedQueue* getItsCSwcMsgParameterChangedQueue() const noexcept {
    return itsCSwcMsgParameterChangedQueue.get();
  }
  CSwcConditionItemStateChangedSender* getItsCSwcConditionItemStateChangedSender()
      const noexcept {
    return itsCSwcConditionItemStateChangedSender.get();
  }
  // The parts in creation order.
  std::vector<ASwcObject*> getParts() const;
  // Set while a KLV sewing mode is active (kept by the key functions).
  bool isKlvModeActive() const;
  bool isFirstSewingModeEntry() const noexcept { return myFirstSewingModeEntry; }
  bool isReleaseSnapShotAtStart() const noexcept { return myReleaseSnapShotAtStart; }
  bool getCombinationModeAtModeEntry() const noexcept { return myCombinationModeAtModeEntry; }

 private:
  enum class ESewingModeEntry { eKlvFreeHand, eKlv, eRegular };

  // The processor's user callback and observers (see the .cpp).
  void registerProcessorCallbacks();
  void unregisterProcessorCallbacks();
  // The steps shared by the three sewing-mode entries.
  bool enterAnySewingMode(ESewingModeEntry entry);
  // The steps shared by the combination-mode and single-mode switches.
  void switchCombinationMode(bool combination);
  // The current position as the three published indexes.
  void computeElementPointerIndex(std::int32_t* pattern, std::int32_t* segment,
                                  std::int32_t* action);
  void publishElementPointerIndexValues(std::int32_t pattern, std::int32_t segment,
                                        std::int32_t action);
  void tellAllowedNeedleBarRange(bool sewingStarted, bool* result);
  // The digital output named by the configuration value; none for an empty
  // name or a point that is missing, of another kind or not ready.
  static IOPI::IDigitalOutput* lookUpTestPin(const std::string& name);
  static bool writeTestPin(IOPI::IDigitalOutput* pin, bool value);
  void appendPart(ASwcObject* part);

  std::unique_ptr<PARI::CPublicParamSetPacker> itsCPublicParamSetPacker;
  std::unique_ptr<CSwcConfiguration> itsCSwcConfiguration;
  CSwcCombinationStarter* itsCSwcCombinationStarter = nullptr;
  USPI::IUniversalSewingProcessor* itsIUniversalSewingProcessor = nullptr;  // not owned
  std::unique_ptr<CSewingControllerCB> itsCSewingControllerCB;
  CSwcSewingWorker* itsCSwcSewingWorker = nullptr;
  CSwcMainDrive* itsCSwcMainDrive = nullptr;
  std::unique_ptr<CSwcMsgParameterChangedQueue> itsCSwcMsgParameterChangedQueue;
  std::unique_ptr<CSwcConditionItemStateChangedSender> itsCSwcConditionItemStateChangedSender;
  CSwcNeedlePositionXObserver* itsCSwcNeedlePositionXObserver = nullptr;
  CSwcLMSSensorCB* itsCSwcLMSSensorCB = nullptr;
  CStateOutputCB* itsCStateOutputCB = nullptr;
  CControlInputCB* itsCControlInputCB = nullptr;
  CStitchManager* itsCStitchManager = nullptr;               // not owned
  CSewingControllerMGR* itsCSewingControllerMGR = nullptr;   // not owned
  std::unique_ptr<VFM::CKeyCodeHandler> itsCKeyCodeHandler;
  CSwcFunctionChainController* itsCSwcFunctionChainController = nullptr;
  CSwcOperations* itsCSwcOperations = nullptr;
  CSwcMsgBusClient* itsCSwcMsgBusClient = nullptr;
  CSwcStitchSnapShot* itsCSwcStitchSnapShot = nullptr;
  // The key-function adapters and what they switch.
  std::unique_ptr<CSwcKeyFunctions> itsCSwcKeyFunctions;

  // Owns every part above that is one, in creation order.
  std::vector<std::unique_ptr<ASwcObject>> myParts;
  USPI::IUniversalSewingProcessorParameterObserver* myControlInputObserver = nullptr;
  USPI::IUniversalSewingProcessorParameterObserver* myStateOutputObserver = nullptr;
  IOPI::IDigitalOutput* myTestPin1 = nullptr;
  IOPI::IDigitalOutput* myTestPin2 = nullptr;

  bool myFirstSewingModeEntry = true;
  bool myReleaseSnapShotAtStart = false;
  bool myNeedleBarRangeFitted = false;
  bool myCombinationMode = false;
  bool myImmediatelyBeforeStartRegistered = false;
  bool myStitchSnapShotEnabled = true;
  float myMarkValue = -1.0F;
  bool myCombinationModified = false;
  bool myPendingChangeFlag = false;
  bool myCombinationModeAtModeEntry = false;
  float myScaleReference = -1.0F;
  bool myPresserFootAtNominalPosition = false;
};

}  // namespace SWC
