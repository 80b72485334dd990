// `ISewingController`: how every part of the sewing controller and of stitch
// execution reaches the central sewing controller (and through it the rest).
//
// Operations are in the order of the interface's table. Forwarding
// operations answer what their target answered, or false when the target
// does not exist. Parameters travel as counted constant parameter pointers;
// an empty pointer holds no parameter. Every operation is called on the
// sewing controller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/supply/uspi/rez_dual_layered_command.h"

namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

class CStitchManager;
class CSwcCombinationStarter;
class CSwcConfiguration;
class CSwcFunctionChainSecuring;
class CSwcFunctionChainFootControllerBackKick;
class CSwcLMSSensorCB;
class CSwcMainDrive;
class CSwcStitchSnapShot;

// A request of stitch execution to stop (or slow down) the main drive: its
// kind selects the release (0 stop position reached, 1 break at the
// preselected position, 2 at the top, 3 at the bottom, others cancel the
// fading) and whether the drive is to start fading afterwards.
struct CSwcMainDriveStopRequest {
  std::int32_t myKind = 0;
  bool myFading = false;
};

class ISewingController {
 public:
  virtual ~ISewingController() = default;

  // ---- in slot order ----
  virtual void updateStitchSnapShot(bool complete, std::int32_t patternIndex, bool selective,
                                    bool flag) = 0;
  virtual bool setLengthMeasurementValue(float value) = 0;
  // Queues a parameter-changed notification; an empty parameter is an
  // assertion failure.
  virtual void publishParameter(const PARI::TParameterConstPtr& parameter) = 0;
  virtual bool resetProcessorState() = 0;
  virtual void idle() = 0;
  virtual bool doMoveToProcessorPosition() = 0;
  virtual bool doConfirmReadyForStart(std::int32_t value) = 0;
  virtual bool doSetConditionsForKLVMode() = 0;
  virtual bool doSetConditionsForFreeHandSewingMode() = 0;
  virtual bool doSetConditionsForServiceBalanceAdjustmentMode() = 0;
  virtual bool doSetConditionsForSewingMode() = 0;
  // Key functions off, their adapters released, the main drive's
  // restrictions and conditions revoked.
  virtual void cleanUpBeforeTerminate() = 0;
  virtual void disableFunctionChains() = 0;
  virtual void disableMsgBusClient() = 0;
  virtual void stopParameterQueue() = 0;
  virtual bool disableInsertSecuringStitchesInSingleMode() = 0;
  virtual bool doDisableStart() = 0;
  virtual bool doDeactivateSewingWorkerAxis() = 0;
  virtual bool doActivateSewingWorkerAxis() = 0;
  virtual bool doEnterSilentMode() = 0;
  virtual bool isReady() = 0;
  virtual bool doExitSilentMode() = 0;
  // Starts the owned statecharts and binds the parts; true only when every
  // start succeeded.
  virtual bool startBehavior() = 0;
  virtual bool enterKlvFreeHandSewingMode() = 0;
  virtual bool enterKlvSewingMode() = 0;
  virtual bool exitSewingMode() = 0;
  virtual bool enterSewingMode() = 0;
  virtual bool doSetConditionsForThreadlessStitchingMode() = 0;
  virtual void traceParameterProvider() = 0;
  // Loads the configuration, the parameter set and the operations; true only
  // when all succeeded.
  virtual bool readConfiguration() = 0;
  virtual bool doRegisterMainDriveForKLV() = 0;
  virtual bool doRegisterMainDriveForKLVFreeHandSewing() = 0;
  virtual bool doRegisterMainDriveForRegularSewing() = 0;
  virtual bool doReleaseNeedleToggle() = 0;
  virtual bool doRevokeSpeedRestriction() = 0;
  virtual bool doRevokeConditionsForThreadlessSitchingMode() = 0;
  virtual bool doSetSpeedRestriction(std::int32_t value) = 0;
  virtual bool doUnregisterMainDrive() = 0;
  virtual bool doUpdateCurrentStitch(std::int32_t stitch, bool flag) = 0;
  virtual bool doUpdatePresserFootPressure(float pressure) = 0;
  virtual bool doUpdateThreadTension() = 0;
  virtual bool doUpdateUpperFeedY() = 0;
  virtual bool enableFunctionChainSecuring() = 0;
  virtual void enableMsgBusClient() = 0;
  virtual void restartParameterQueue() = 0;
  virtual bool enableInsertSecuringStitchesInSingleMode() = 0;
  virtual bool enableStartIfAllowed() = 0;
  virtual void enterCombinationMode() = 0;
  virtual void enterSingleMode() = 0;
  virtual void flushMsgBusClient() = 0;
  virtual bool doForceProcessTrigger() = 0;
  // The stitches of the snapshot in the machine's range; none without one.
  virtual MSBI::CSewCombinationStitches* getSnapShotInMachineRange(bool flag) = 0;
  virtual bool getCombinationTitle(std::string& title) = 0;
  virtual void getCurrentPatternTitle(std::string& title) = 0;
  virtual void getCurrentSegmentTitle(std::string& title) = 0;
  // "DragAndDropRegularSize" x 1000; false without a configuration.
  virtual bool getDragAndDropRegularSize(std::int32_t* size) = 0;
  virtual bool getElongationProcessDelayTimeInMs(std::int32_t* time) = 0;
  virtual CStitchManager* getItsCStitchManager() = 0;
  virtual CSwcCombinationStarter* getItsCSwcCombinationStarter() = 0;
  virtual CSwcConfiguration* getItsCSwcConfiguration() = 0;
  virtual CSwcFunctionChainSecuring* getItsFunctionChainSecuring() = 0;
  virtual CSwcFunctionChainFootControllerBackKick* getItsFunctionChainFootControllerBackKick() = 0;
  virtual CSwcLMSSensorCB* getItsCSwcLMSSensorCB() = 0;
  virtual CSwcMainDrive* getItsCSwcMainDrive() = 0;
  virtual CSwcStitchSnapShot* getItsCSwcStitchSnapShot() = 0;
  virtual USPI::IUniversalSewingProcessor* getItsIUniversalSewingProcessor() = 0;
  virtual float getMarkValue() = 0;
  virtual bool isCombinationModified() = 0;
  virtual double getRestrictedRangeXTolerance() = 0;
  virtual double getRestrictedRangeYTolerance() = 0;
  // Nothing for no request (null).
  virtual void releaseMainDriveStop(const CSwcMainDriveStopRequest* stopRequest,
                                    bool keepFading) = 0;
  virtual bool hasFabricFeedX() = 0;
  virtual bool hasNeedleBarClutch() = 0;
  virtual bool hasSidewaysMotion(bool currentPatternOnly) = 0;
  // The processor's user callback passes -1.
  virtual bool initCombination(std::int32_t index) = 0;
  // Sends SEW_TIE_UP_STITCHES (a long 1) at once.
  virtual bool publishTieUpStitches() = 0;
  virtual bool queryProcessorState() = 0;
  virtual bool isNeedleBarRangeFitted() = 0;
  virtual bool isCombinationMode() = 0;
  // The summed orientation angle lies more than the tolerance (above 0)
  // away from 0 degrees.
  virtual bool isOrientationAngleTilted(double tolerance) = 0;
  virtual bool isImmediatelyBeforeStartRegistered() = 0;
  virtual bool isSewingModeActive() = 0;
  virtual bool isLengthMeasurementSupported() = 0;
  virtual bool isMainDriveRunning() = 0;
  virtual bool isMsgBusSubscribed() = 0;
  virtual bool isProcessingActive() = 0;
  virtual bool isSewingWorkerActive() = 0;
  virtual bool isLengthControlled() = 0;
  virtual bool isStitchSnapShotEnabled() = 0;
  virtual bool isTaperingSupported() = 0;
  virtual bool isUpperFeedActivated() = 0;
  virtual bool stopSewingWorkerAndChains() = 0;
  virtual void setSuitableSewingCoordinates(bool fulfilled) = 0;
  virtual bool doApplyControlLink(const PARI::TParameterConstPtr& parameter) = 0;
  virtual void publishElementPointerIndex() = 0;
  virtual void refreshMsgBusClient() = 0;
  virtual bool doTriggerFootControllerBackKick() = 0;
  virtual void enterEditing() = 0;
  virtual bool doContinueFootControllerBackKick() = 0;
  virtual void notifyImmediatelyBeforeStart(bool value) = 0;
  virtual bool notifyImmediatelyBeforeStartFailed() = 0;
  virtual bool notifyMainDriveRunning() = 0;
  virtual bool notifyMainDriveStopped() = 0;
  virtual void notifyMaxDifferenceCoords(bool value) = 0;
  virtual void checkMaxDifferenceCoords(double* difference) = 0;
  virtual bool doSetFootControllerBackKickActive(bool value) = 0;
  virtual bool applyConnectingStitches(const PARI::TParameterConstPtr& parameter) = 0;
  virtual bool doNotifySewingWorker(std::int32_t value) = 0;
  virtual std::int32_t quitEditing() = 0;
  virtual void updateProcessorCombination(std::int32_t patternIndex) = 0;
  // The sewing worker's segment restart: the processor's segment restarts at
  // the stitch, keeping its history while a change is pending.
  virtual void restartSegment(std::int32_t stitch) = 0;
  virtual bool updateControlLink(const PARI::TParameterConstPtr& parameter) = 0;
  virtual bool publishPatternHasSidewayMotion(bool value) = 0;
  virtual bool publishThreadTension() = 0;
  virtual bool doPassToProcessor(const PARI::TParameterConstPtr& parameter) = 0;
  virtual bool doSetSewingWorkerAxisEnabled(bool value) = 0;
  virtual bool checkNeedleBarRange(double* position) = 0;
  virtual void setSuitableSewingCoordinatesChecked(bool fulfilled) = 0;
  virtual bool changeSecuringStitchMode(const PARI::TParameterConstPtr& parameter, bool value) = 0;
  virtual bool doUpdateTieUpStitches() = 0;
  virtual bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() = 0;
  virtual bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() = 0;
  // Not supported: an error trace and an assertion failure.
  virtual bool overrideSecuringStitchesForImmediatelyBeforeThreadCutter() = 0;
  virtual bool restartOperationsAndProcessor() = 0;
  virtual void resetStitchSnapShot() = 0;
  virtual bool prepareCommandListAtCurrentPosition() = 0;
  virtual bool registerImmediatelyBeforeStart() = 0;
  virtual bool enableTieUpStitches(bool value) = 0;
  virtual bool doUpdateNeedleBarClutch() = 0;
  virtual void releaseCurrentSnapShot() = 0;
  virtual bool doSetTieUpStitches(std::int32_t count) = 0;
  virtual void snapShotUpdateAll() = 0;
  virtual void requestPatternSnapShot(std::int32_t index) = 0;
  virtual void snapShotUpdateAll(std::int32_t value, bool flag) = 0;
  virtual void resetSnapShot() = 0;
  virtual void resetMarkValue() = 0;
  virtual bool doResetNeedleBarClutch() = 0;
  virtual bool doRevokeConditions() = 0;
  virtual bool rewindProcessor(std::int32_t pattern, std::int32_t segment,
                               std::int32_t action) = 0;
  virtual std::int32_t startCombination(std::int32_t kind) = 0;
  virtual bool rewindStitchManager(std::int32_t pattern, std::int32_t segment,
                                   std::int32_t action) = 0;
  virtual bool requestParameterChange(std::int32_t id, bool value) = 0;
  virtual bool requestParameterChange(const PARI::TParameterConstPtr& parameter) = 0;
  virtual bool republishParameter(std::int32_t id) = 0;
  virtual void publishParameterImmediately(const PARI::TParameterConstPtr& parameter) = 0;
  virtual bool snapShotSetValue(std::int32_t index, double value) = 0;
  virtual bool setKLVInsertSecuringStitchesIsActive(bool value) = 0;
  virtual void ignore(std::int32_t value) = 0;
  virtual void setHeadFrameButtonMode(std::int32_t mode, bool* ok) = 0;
  virtual void setNeedleBarRangeFitted(bool value) = 0;
  virtual bool prepareCombinationStart() = 0;
  virtual bool setMsgBusClientFlag(bool value) = 0;
  virtual void setMsgBusAllowed(bool allowed) = 0;
  // On the bus from now on, holding what reaches the controller until the
  // bus is allowed; nothing by default.
  virtual void holdMsgBus() {}
  virtual void setMarkValue(float value) = 0;
  virtual bool setMyWaitForLMS(bool value) = 0;
  virtual bool setNeedleBarClutchState(bool value) = 0;
  virtual void setCombinationModified(bool value) = 0;
  virtual bool setRestrictedRangeX(const PARI::TParameterConstPtr& rangeParameter) = 0;
  virtual bool setRestrictedRangeX(double low, double high) = 0;
  virtual void setStitchSnapShotEnabled(bool value) = 0;
  virtual bool doUpdateStrategyBySize(const PARI::TParameterConstPtr& parameter) = 0;
  virtual bool doUpdateStrategyByDirection(const PARI::TParameterConstPtr& parameter) = 0;
  virtual bool setTestPin1(bool value) = 0;
  virtual bool setTestPin2(bool value) = 0;
  virtual bool activateKeyFunctionForParameter(std::int32_t id, bool activate) = 0;
  virtual bool doFadeAndBreak() = 0;
  virtual bool updateRestrictedRangeX(bool adjust) = 0;
  virtual bool unregisterImmediatelyBeforeStart() = 0;
  virtual bool stopSewingWorkerAndReset() = 0;
  virtual bool doSetSewingWorkerProcessorFlag(bool value) = 0;
  virtual bool valueFromLMSReceived() = 0;
  // The stitch path tells of every command it fetched and hands over (the
  // flag: handed over, not just reached); nothing for an empty command.
  virtual void notifyCommand(const USPI::TDualLayeredCommandPtr& command, bool flag) = 0;
  // While true, stitch updates are not applied inside the trigger window.
  virtual bool isUpdateInWindowVetoed() = 0;
  // The sewing worker's needle-bar declutching switch.
  virtual void setDeclutchEnabled(bool enabled) = 0;
  // The processor's answer whether the loaded stitches need the needle-bar
  // clutch.
  virtual bool isNeedleBarClutchRequired() = 0;
  // Set by a change that the processor has not yet taken up at a start
  // (a combination loaded and inserted, the presser foot reaching its
  // nominal position) and cleared just before the next start; segment
  // restarts meanwhile keep the processor's history.
  virtual bool getPendingChangeFlag() = 0;
  virtual void setPendingChangeFlag(bool pending) = 0;
  // The sewing worker's orientation-angle change (the directional
  // thread-tension strategy takes it).
  virtual void setOrientationAngle(const PARI::TParameterConstPtr& parameter) = 0;
  // A securing function chain opens / closes: the processor is told; the
  // chain uses no answer.
  virtual bool prepareFunctionChainProcessing() = 0;
  virtual void endFunctionChainProcessing() = 0;
  // The processor's description of the current stitch position (pattern,
  // segment and action), for traces; the text is left as it was without a
  // processor.
  virtual void getCombinationInfo(std::string& text) = 0;
  // The main drive starts fading at once.
  virtual void startFadingImmediately() = 0;
  // The sewing worker prepares tie-up stitches; false without a worker.
  virtual bool prepareTieUpStitches() = 0;
  // The scale reference the controller keeps goes back to none (-1.0).
  virtual void resetScaleReference() = 0;
  // Stores whether the presser foot stands at its nominal position.
  virtual void setPresserFootAtNominalPosition(bool atNominalPosition) = 0;
};

}  // namespace SWC
