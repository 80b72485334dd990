// Test support: the central sewing controller as a mock, for the parts that
// reach it only through `ISewingController`. Every operation is a gmock
// method; a test sets what it answers and expects. The function chains are
// parts that must exist (the operations that drive them are made with
// them): the mock owns one of each and answers them unless told otherwise.
// Its chains are never started and run on the main thread, which no test
// runs: the requests they admit stay queued, and their event classes count
// as outstanding, until `takeChainEvents` or the mock's end throws them away.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/oxf/om_thread.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/execution/swc/swc_function_chain_foot_controller_back_kick.h"
#include "sewing/execution/swc/swc_function_chain_securing.h"

namespace vyxtest {

// The mock is a template of one instance, `CSewingControllerMock`, made once
// in sewing_controller_mock.cpp: a test file compiles only the mocked
// methods it names. (In a plain class every mocked method's body would bring
// gmock's whole call machinery for its signature into every test file that
// includes this header, used or not.)
template <int = 0>
class CSewingControllerMockOf : public SWC::ISewingController {
 public:
  // Both are defined in sewing_controller_mock.cpp, with the vtable and
  // every mocked method.
  CSewingControllerMockOf();
  // The chains go first, so that what they left queued is thrown away
  // rather than delivered.
  ~CSewingControllerMockOf() override;
  // The default answers set in the constructor are addresses of chains stored inside this very
  // object, and those chains were made with its `this`. A copy could not take either over, so
  // copying is off, and with it moving.
  CSewingControllerMockOf(const CSewingControllerMockOf&) = delete;
  CSewingControllerMockOf& operator=(const CSewingControllerMockOf&) = delete;

  // Hands every event queued on the main thread to its reactive, which
  // ignores it when not started or throws it away when gone, so that no
  // event class stays outstanding. Nothing while the main thread runs its
  // own loop.
  static void takeChainEvents() {
    // The main thread's queue is shared, so events of other reactives, another mock's chains
    // included, are dispatched here too. The loop asks again after each dispatch, so an event that
    // a handler queues meanwhile is taken in the same call; it ends at the first null.
    oxf::OMThread& main = oxf::OMThread::getMainThread();
    // A mock destroyed while that loop runs therefore leaves its chains' events to the loop, and
    // their event classes may still be outstanding when the destructor returns.
    if (main.isRunning()) return;
    while (oxf::OMEvent* ev = main.takeEvent()) main.dispatchEvent(ev);
  }

  // Each signature must repeat the interface's virtual: `override` turns a difference into a
  // compile error. A new pure virtual in the interface needs its line here as well, or the mock
  // stays abstract and cannot be created.
  MOCK_METHOD(void, updateStitchSnapShot, (bool, std::int32_t, bool, bool), (override));
  // Without an action from the test, gmock answers with the default of the return type: false, 0
  // or a null pointer, and a void method does nothing. Code that goes on after true thus stops
  // here until the test says `Return(true)`.
  MOCK_METHOD(bool, setLengthMeasurementValue, (float), (override));
  // The parameter comes by reference and gmock keeps no arguments after the call. A test that
  // wants to look at it later must copy the pointer in an action, for example with `SaveArg<0>`.
  MOCK_METHOD(void, publishParameter, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(bool, resetProcessorState, (), (override));
  MOCK_METHOD(void, idle, (), (override));
  MOCK_METHOD(bool, doMoveToProcessorPosition, (), (override));
  MOCK_METHOD(bool, doConfirmReadyForStart, (std::int32_t), (override));
  MOCK_METHOD(bool, doSetConditionsForKLVMode, (), (override));
  MOCK_METHOD(bool, doSetConditionsForFreeHandSewingMode, (), (override));
  MOCK_METHOD(bool, doSetConditionsForServiceBalanceAdjustmentMode, (), (override));
  MOCK_METHOD(bool, doSetConditionsForSewingMode, (), (override));
  MOCK_METHOD(void, cleanUpBeforeTerminate, (), (override));
  MOCK_METHOD(void, disableFunctionChains, (), (override));
  MOCK_METHOD(void, disableMsgBusClient, (), (override));
  MOCK_METHOD(void, stopParameterQueue, (), (override));
  MOCK_METHOD(bool, disableInsertSecuringStitchesInSingleMode, (), (override));
  MOCK_METHOD(bool, doDisableStart, (), (override));
  MOCK_METHOD(bool, doDeactivateSewingWorkerAxis, (), (override));
  MOCK_METHOD(bool, doActivateSewingWorkerAxis, (), (override));
  MOCK_METHOD(bool, doEnterSilentMode, (), (override));
  MOCK_METHOD(bool, isReady, (), (override));
  MOCK_METHOD(bool, doExitSilentMode, (), (override));
  MOCK_METHOD(bool, startBehavior, (), (override));
  MOCK_METHOD(bool, enterKlvFreeHandSewingMode, (), (override));
  MOCK_METHOD(bool, enterKlvSewingMode, (), (override));
  MOCK_METHOD(bool, exitSewingMode, (), (override));
  // Entering or leaving a mode changes nothing in the mock: after `enterSewingMode` is called,
  // `isSewingModeActive` still answers false unless the test sets it.
  MOCK_METHOD(bool, enterSewingMode, (), (override));
  MOCK_METHOD(bool, doSetConditionsForThreadlessStitchingMode, (), (override));
  MOCK_METHOD(void, traceParameterProvider, (), (override));
  MOCK_METHOD(bool, readConfiguration, (), (override));
  MOCK_METHOD(bool, doRegisterMainDriveForKLV, (), (override));
  MOCK_METHOD(bool, doRegisterMainDriveForKLVFreeHandSewing, (), (override));
  MOCK_METHOD(bool, doRegisterMainDriveForRegularSewing, (), (override));
  MOCK_METHOD(bool, doReleaseNeedleToggle, (), (override));
  MOCK_METHOD(bool, doRevokeSpeedRestriction, (), (override));
  MOCK_METHOD(bool, doRevokeConditionsForThreadlessSitchingMode, (), (override));
  MOCK_METHOD(bool, doSetSpeedRestriction, (std::int32_t), (override));
  MOCK_METHOD(bool, doUnregisterMainDrive, (), (override));
  MOCK_METHOD(bool, doUpdateCurrentStitch, (std::int32_t, bool), (override));
  // A plain expected value is compared with ==. For a float that the tested code computes,
  // `FloatEq` or `FloatNear` keeps rounding from failing the test.
  MOCK_METHOD(bool, doUpdatePresserFootPressure, (float), (override));
  MOCK_METHOD(bool, doUpdateThreadTension, (), (override));
  MOCK_METHOD(bool, doUpdateUpperFeedY, (), (override));
  MOCK_METHOD(bool, enableFunctionChainSecuring, (), (override));
  MOCK_METHOD(void, enableMsgBusClient, (), (override));
  MOCK_METHOD(void, restartParameterQueue, (), (override));
  MOCK_METHOD(bool, enableInsertSecuringStitchesInSingleMode, (), (override));
  MOCK_METHOD(bool, enableStartIfAllowed, (), (override));
  MOCK_METHOD(void, enterCombinationMode, (), (override));
  MOCK_METHOD(void, enterSingleMode, (), (override));
  MOCK_METHOD(void, flushMsgBusClient, (), (override));
  MOCK_METHOD(bool, doForceProcessTrigger, (), (override));
  // Null by default. When a test makes it answer an object, the mock does not take ownership, so
  // the test must keep that object alive as long as the tested code may use it.
  MOCK_METHOD(MSBI::CSewCombinationStitches*, getSnapShotInMachineRange, (bool), (override));
  // By default the caller's string stays as it was and the result is false: a string holding "x"
  // still holds "x". To deliver a title, combine `SetArgReferee<0>` with `Return(true)` in a
  // `DoAll`.
  MOCK_METHOD(bool, getCombinationTitle, (std::string&), (override));
  MOCK_METHOD(void, getCurrentPatternTitle, (std::string&), (override));
  MOCK_METHOD(void, getCurrentSegmentTitle, (std::string&), (override));
  // Nothing is written through the pointer by default. `DoAll(SetArgPointee<0>(9), Return(true))`
  // stores 9 and answers true; the `Return` has to come last, since `DoAll` takes its result from
  // the last action.
  MOCK_METHOD(bool, getDragAndDropRegularSize, (std::int32_t*), (override));
  MOCK_METHOD(bool, getElongationProcessDelayTimeInMs, (std::int32_t*), (override));
  // Null unless the test supplies an object, like the other part getters here except the two
  // function chain getters, which the constructor gives an answer.
  MOCK_METHOD(SWC::CStitchManager*, getItsCStitchManager, (), (override));
  MOCK_METHOD(SWC::CSwcCombinationStarter*, getItsCSwcCombinationStarter, (), (override));
  MOCK_METHOD(SWC::CSwcConfiguration*, getItsCSwcConfiguration, (), (override));
  // An `EXPECT_CALL` without an action still answers the mock's own chain, because it falls back
  // on the constructor's `ON_CALL`. That default is no expectation, though: on a strict mock, a
  // call that the test did not expect fails the test.
  MOCK_METHOD(SWC::CSwcFunctionChainSecuring*, getItsFunctionChainSecuring, (), (override));
  MOCK_METHOD(SWC::CSwcFunctionChainFootControllerBackKick*, getItsFunctionChainFootControllerBackKick, (), (override));
  MOCK_METHOD(SWC::CSwcLMSSensorCB*, getItsCSwcLMSSensorCB, (), (override));
  MOCK_METHOD(SWC::CSwcMainDrive*, getItsCSwcMainDrive, (), (override));
  MOCK_METHOD(SWC::CSwcStitchSnapShot*, getItsCSwcStitchSnapShot, (), (override));
  MOCK_METHOD(USPI::IUniversalSewingProcessor*, getItsIUniversalSewingProcessor, (), (override));
  // Not tied to `setMarkValue`: after `setMarkValue(2.5f)` this still answers 0 unless the test
  // sets the value. The same holds for the other setter and getter pairs of this mock.
  MOCK_METHOD(float, getMarkValue, (), (override));
  MOCK_METHOD(bool, isCombinationModified, (), (override));
  // Answers 0.0 by default, so code that widens a limit by this tolerance works with the bare
  // limit until the test sets one.
  MOCK_METHOD(double, getRestrictedRangeXTolerance, (), (override));
  MOCK_METHOD(double, getRestrictedRangeYTolerance, (), (override));
  // A pointer given as the expected request is compared by address. To compare what it points to,
  // use `Pointee`.
  MOCK_METHOD(void, releaseMainDriveStop, (const SWC::CSwcMainDriveStopRequest*, bool), (override));
  MOCK_METHOD(bool, hasFabricFeedX, (), (override));
  MOCK_METHOD(bool, hasNeedleBarClutch, (), (override));
  // The answer can depend on the argument: one `ON_CALL` for true and another for false. Where
  // several match, gmock takes the one set last, so a general rule belongs before the special
  // ones.
  MOCK_METHOD(bool, hasSidewaysMotion, (bool), (override));
  MOCK_METHOD(bool, initCombination, (std::int32_t), (override));
  MOCK_METHOD(bool, publishTieUpStitches, (), (override));
  MOCK_METHOD(bool, queryProcessorState, (), (override));
  MOCK_METHOD(bool, isNeedleBarRangeFitted, (), (override));
  MOCK_METHOD(bool, isCombinationMode, (), (override));
  MOCK_METHOD(bool, isOrientationAngleTilted, (double), (override));
  MOCK_METHOD(bool, isImmediatelyBeforeStartRegistered, (), (override));
  MOCK_METHOD(bool, isSewingModeActive, (), (override));
  MOCK_METHOD(bool, isLengthMeasurementSupported, (), (override));
  // The drive notifications below do not change this answer. A drive that runs and then stops is
  // scripted as `WillOnce(Return(true)).WillRepeatedly(Return(false))`.
  MOCK_METHOD(bool, isMainDriveRunning, (), (override));
  MOCK_METHOD(bool, isMsgBusSubscribed, (), (override));
  MOCK_METHOD(bool, isProcessingActive, (), (override));
  MOCK_METHOD(bool, isSewingWorkerActive, (), (override));
  MOCK_METHOD(bool, isLengthControlled, (), (override));
  MOCK_METHOD(bool, isStitchSnapShotEnabled, (), (override));
  MOCK_METHOD(bool, isTaperingSupported, (), (override));
  MOCK_METHOD(bool, isUpperFeedActivated, (), (override));
  MOCK_METHOD(bool, stopSewingWorkerAndChains, (), (override));
  MOCK_METHOD(void, setSuitableSewingCoordinates, (bool), (override));
  MOCK_METHOD(bool, doApplyControlLink, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(void, publishElementPointerIndex, (), (override));
  MOCK_METHOD(void, refreshMsgBusClient, (), (override));
  MOCK_METHOD(bool, doTriggerFootControllerBackKick, (), (override));
  MOCK_METHOD(void, enterEditing, (), (override));
  MOCK_METHOD(bool, doContinueFootControllerBackKick, (), (override));
  // gmock counts calls of different methods separately and ignores their order. A test that relies
  // on this call coming before another must say so with `InSequence` or `After`.
  MOCK_METHOD(void, notifyImmediatelyBeforeStart, (bool), (override));
  MOCK_METHOD(bool, notifyImmediatelyBeforeStartFailed, (), (override));
  MOCK_METHOD(bool, notifyMainDriveRunning, (), (override));
  MOCK_METHOD(bool, notifyMainDriveStopped, (), (override));
  MOCK_METHOD(void, notifyMaxDifferenceCoords, (bool), (override));
  // Writes nothing by default and has no result to tell so, which leaves the caller with whatever
  // its memory held. Use `SetArgPointee<0>` for one value or `SetArrayArgument<0>` for several.
  MOCK_METHOD(void, checkMaxDifferenceCoords, (double*), (override));
  MOCK_METHOD(bool, doSetFootControllerBackKickActive, (bool), (override));
  MOCK_METHOD(bool, applyConnectingStitches, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(bool, doNotifySewingWorker, (std::int32_t), (override));
  // Answers 0 by default, as does `startCombination`. Set the result explicitly where the tested
  // code branches on it, so that the branch taken is not an accident of the default.
  MOCK_METHOD(std::int32_t, quitEditing, (), (override));
  MOCK_METHOD(void, updateProcessorCombination, (std::int32_t), (override));
  MOCK_METHOD(void, restartSegment, (std::int32_t), (override));
  MOCK_METHOD(bool, updateControlLink, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(bool, publishPatternHasSidewayMotion, (bool), (override));
  MOCK_METHOD(bool, publishThreadTension, (), (override));
  MOCK_METHOD(bool, doPassToProcessor, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(bool, doSetSewingWorkerAxisEnabled, (bool), (override));
  MOCK_METHOD(bool, checkNeedleBarRange, (double*), (override));
  MOCK_METHOD(void, setSuitableSewingCoordinatesChecked, (bool), (override));
  MOCK_METHOD(bool, changeSecuringStitchMode, (const PARI::TParameterConstPtr&, bool), (override));
  MOCK_METHOD(bool, doUpdateTieUpStitches, (), (override));
  MOCK_METHOD(bool, overrideSecuringStitchDataForFunctionChainFootControllerBackKick, (), (override));
  MOCK_METHOD(bool, overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd, (), (override));
  MOCK_METHOD(bool, overrideSecuringStitchesForImmediatelyBeforeThreadCutter, (), (override));
  MOCK_METHOD(bool, restartOperationsAndProcessor, (), (override));
  MOCK_METHOD(void, resetStitchSnapShot, (), (override));
  MOCK_METHOD(bool, prepareCommandListAtCurrentPosition, (), (override));
  MOCK_METHOD(bool, registerImmediatelyBeforeStart, (), (override));
  MOCK_METHOD(bool, enableTieUpStitches, (bool), (override));
  MOCK_METHOD(bool, doUpdateNeedleBarClutch, (), (override));
  MOCK_METHOD(void, releaseCurrentSnapShot, (), (override));
  MOCK_METHOD(bool, doSetTieUpStitches, (std::int32_t), (override));
  // Overloaded, so an expectation must spell out the argument list: `snapShotUpdateAll()` for this
  // one, `snapShotUpdateAll(_, _)` for the other. The bare name is ambiguous and does not compile.
  MOCK_METHOD(void, snapShotUpdateAll, (), (override));
  MOCK_METHOD(void, requestPatternSnapShot, (std::int32_t), (override));
  MOCK_METHOD(void, snapShotUpdateAll, (std::int32_t, bool), (override));
  MOCK_METHOD(void, resetSnapShot, (), (override));
  MOCK_METHOD(void, resetMarkValue, (), (override));
  MOCK_METHOD(bool, doResetNeedleBarClutch, (), (override));
  MOCK_METHOD(bool, doRevokeConditions, (), (override));
  // Three arguments of one type, so swapped ones still compile. Expecting (1, 2, 3) catches a call
  // with (2, 1, 3), while wildcards let it pass.
  MOCK_METHOD(bool, rewindProcessor, (std::int32_t, std::int32_t, std::int32_t), (override));
  MOCK_METHOD(std::int32_t, startCombination, (std::int32_t), (override));
  MOCK_METHOD(bool, rewindStitchManager, (std::int32_t, std::int32_t, std::int32_t), (override));
  // The two overloads are separate mocked methods: an expectation on the id and flag form does not
  // count a call that passes a parameter.
  MOCK_METHOD(bool, requestParameterChange, (std::int32_t, bool), (override));
  MOCK_METHOD(bool, requestParameterChange, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(bool, republishParameter, (std::int32_t), (override));
  MOCK_METHOD(void, publishParameterImmediately, (const PARI::TParameterConstPtr&), (override));
  // Doubles are matched exactly: a call with 0.1 + 0.2 does not meet an expected 0.3. `DoubleEq`
  // or `DoubleNear` allows for the rounding.
  MOCK_METHOD(bool, snapShotSetValue, (std::int32_t, double), (override));
  MOCK_METHOD(bool, setKLVInsertSecuringStitchesIsActive, (bool), (override));
  MOCK_METHOD(void, ignore, (std::int32_t), (override));
  // The flag behind the pointer stays untouched by default. Action indexes count from 0, so the
  // test sets it with `SetArgPointee<1>`.
  MOCK_METHOD(void, setHeadFrameButtonMode, (std::int32_t, bool*), (override));
  MOCK_METHOD(void, setNeedleBarRangeFitted, (bool), (override));
  MOCK_METHOD(bool, prepareCombinationStart, (), (override));
  MOCK_METHOD(bool, setMsgBusClientFlag, (bool), (override));
  MOCK_METHOD(void, setMsgBusAllowed, (bool), (override));
  MOCK_METHOD(void, setMarkValue, (float), (override));
  MOCK_METHOD(bool, setMyWaitForLMS, (bool), (override));
  MOCK_METHOD(bool, setNeedleBarClutchState, (bool), (override));
  MOCK_METHOD(void, setCombinationModified, (bool), (override));
  MOCK_METHOD(bool, setRestrictedRangeX, (const PARI::TParameterConstPtr&), (override));
  // Chosen by argument count over the form taking a parameter; the mock does not forward one to
  // the other, so a test expects the form its code calls.
  MOCK_METHOD(bool, setRestrictedRangeX, (double, double), (override));
  MOCK_METHOD(void, setStitchSnapShotEnabled, (bool), (override));
  MOCK_METHOD(bool, doUpdateStrategyBySize, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(bool, doUpdateStrategyByDirection, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(bool, setTestPin1, (bool), (override));
  MOCK_METHOD(bool, setTestPin2, (bool), (override));
  MOCK_METHOD(bool, activateKeyFunctionForParameter, (std::int32_t, bool), (override));
  MOCK_METHOD(bool, doFadeAndBreak, (), (override));
  MOCK_METHOD(bool, updateRestrictedRangeX, (bool), (override));
  MOCK_METHOD(bool, unregisterImmediatelyBeforeStart, (), (override));
  MOCK_METHOD(bool, stopSewingWorkerAndReset, (), (override));
  MOCK_METHOD(bool, doSetSewingWorkerProcessorFlag, (bool), (override));
  MOCK_METHOD(bool, valueFromLMSReceived, (), (override));
  MOCK_METHOD(void, notifyCommand, (const USPI::TDualLayeredCommandPtr&, bool), (override));
  MOCK_METHOD(bool, isUpdateInWindowVetoed, (), (override));
  MOCK_METHOD(void, setDeclutchEnabled, (bool), (override));
  MOCK_METHOD(bool, isNeedleBarClutchRequired, (), (override));
  MOCK_METHOD(bool, getPendingChangeFlag, (), (override));
  MOCK_METHOD(void, setPendingChangeFlag, (bool), (override));
  MOCK_METHOD(void, setOrientationAngle, (const PARI::TParameterConstPtr&), (override));
  // The mock does not pair this with `endFunctionChainProcessing`: an end without a prepare goes
  // unnoticed unless the test expects both.
  MOCK_METHOD(bool, prepareFunctionChainProcessing, (), (override));
  MOCK_METHOD(void, endFunctionChainProcessing, (), (override));
  MOCK_METHOD(void, getCombinationInfo, (std::string&), (override));
  MOCK_METHOD(void, startFadingImmediately, (), (override));
  MOCK_METHOD(bool, prepareTieUpStitches, (), (override));
  MOCK_METHOD(void, resetScaleReference, (), (override));
  MOCK_METHOD(void, setPresserFootAtNominalPosition, (bool), (override));

  // Reaches the chain directly, without a mocked call, so using it in a test neither meets nor
  // breaks an expectation on `getItsFunctionChainSecuring`.
  SWC::CSwcFunctionChainSecuring& securing() { return *mySecuring; }
  SWC::CSwcFunctionChainFootControllerBackKick& backKick() { return *myBackKick; }

 private:
  // Optional so that the destructor can end the chains before it drains the queue, while the
  // mocked methods still exist; plain members would go after its body. Both are filled from the
  // end of construction until destruction, which is why the accessors dereference them unchecked.
  std::optional<SWC::CSwcFunctionChainSecuring> mySecuring;
  std::optional<SWC::CSwcFunctionChainFootControllerBackKick> myBackKick;
};

// Promises that this instance is compiled elsewhere, so a test that includes the header must also
// link sewing_controller_mock.cpp. The empty brackets stand for N = 0; another N would find no
// constructor or destructor to link.
extern template class CSewingControllerMockOf<>;
using CSewingControllerMock = CSewingControllerMockOf<>;

}  // namespace vyxtest

// The tests' nice and strict mocks of it are compiled once, with the mock
// (their vtables would bring every mocked method into every test file).
extern template class ::testing::NiceMock<vyxtest::CSewingControllerMock>;
// Stands outside `vyxtest` because an explicit instantiation must be placed in a namespace that
// encloses its template, here `testing`. Each such declaration needs its matching definition in
// sewing_controller_mock.cpp.
extern template class ::testing::StrictMock<vyxtest::CSewingControllerMock>;
