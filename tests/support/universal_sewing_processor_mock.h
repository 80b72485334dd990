// Test support: the sewing processor facade as a mock, for code that
// reaches the stitch supply only through its interface. Every operation is
// a gmock method; a test sets what it answers and expects.
#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

#include "stitchprogram/supply/uspi/universal_sewing_processor.h"

namespace vyxtest {

// The mock is a template of one instance, `CUniversalSewingProcessorMock`,
// made once in universal_sewing_processor_mock.cpp: a test file compiles only
// the mocked methods it names. (In a plain class every mocked method's body
// would bring gmock's whole call machinery for its signature into every test
// file that includes this header, used or not.)
template <int = 0>
class CUniversalSewingProcessorMockOf : public USPI::IUniversalSewingProcessor {
 public:
  using TDualLayeredCommandPtr = USPI::TDualLayeredCommandPtr;
  using CElementScope = USPI::CElementScope;
  using IUniversalSewingProcessorParameterObserver = USPI::IUniversalSewingProcessorParameterObserver;
  using IUniversalSewingProcessorUserCB = USPI::IUniversalSewingProcessorUserCB;

  // Both are defined in universal_sewing_processor_mock.cpp, with the vtable
  // and every mocked method.
  CUniversalSewingProcessorMockOf();
  // Destroying the mock is what verifies its expectations, so it must die before the test ends; a
  // mock that is still held somewhere reports a missing call late or as leaked.
  ~CUniversalSewingProcessorMockOf() override;
  // Expectations belong to one mock object, so code under test has to take it by pointer or
  // reference.
  CUniversalSewingProcessorMockOf(const CUniversalSewingProcessorMockOf&) = delete;
  CUniversalSewingProcessorMockOf& operator=(const CUniversalSewingProcessorMockOf&) = delete;

  // Without an action set by the test, gmock answers a bool method with false, so a test that
  // needs the other branch has to say Return(true).
  MOCK_METHOD(bool, restartCombinationIfBackStepping, (), (override));
  // The reference arguments are results that gmock leaves as the caller passed them. A test fills
  // them with an action such as DoAll(SetArgReferee<0>(1.5), SetArgReferee<1>(2.0), Return(true)).
  MOCK_METHOD(bool, stopTieUpStitches, (double&, double&), (override));
  // A call without an expectation does nothing here but prints gmock's warning on the plain mock;
  // NiceMock keeps it quiet and StrictMock fails the test.
  MOCK_METHOD(void, prepareIfHistoryEmpty, (), (override));
  MOCK_METHOD(void, clearParameterLayer, (std::int32_t, bool, std::int32_t), (override));
  MOCK_METHOD(void, resetParameterLayer, (std::int32_t, std::int32_t), (override));
  MOCK_METHOD(bool, applyConnectingStitches, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(void, switchToCombinationMode, (), (override));
  // An integer answer is 0 unless the test sets one, which the calling code may take for a real
  // mode or result.
  MOCK_METHOD(std::int32_t, switchToSingleMode, (), (override));
  // The four numbered variants are separate methods to gmock: an expectation on this one is not
  // met by a call of cycleTestCommand2.
  MOCK_METHOD(TDualLayeredCommandPtr, cycleTestCommand, (const TDualLayeredCommandPtr&), (override));
  MOCK_METHOD(TDualLayeredCommandPtr, cycleTestCommand2, (const TDualLayeredCommandPtr&), (override));
  MOCK_METHOD(TDualLayeredCommandPtr, cycleTestCommand3, (const TDualLayeredCommandPtr&), (override));
  MOCK_METHOD(TDualLayeredCommandPtr, cycleTestCommand4, (const TDualLayeredCommandPtr&), (override));
  // The four integers have the same type, so swapped arguments still compile; give each a
  // different value in the expectation to notice a swap.
  MOCK_METHOD(PARI::TParameterConstPtr, getParameter, (std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool), (override));
  MOCK_METHOD(void, getPositionText, (std::string&, std::int32_t, std::int32_t, std::int32_t), (override));
  MOCK_METHOD(std::uint16_t, getCombinationObjectId, (), (override));
  MOCK_METHOD(void, getCombinationValue, (std::int32_t&, std::int32_t&, bool), (override));
  MOCK_METHOD(bool, getCombinationTitle, (std::string&), (override));
  MOCK_METHOD(void, getCurrentPatternTitle, (std::string&), (override));
  // Has a return value and three results by reference. Setting only Return(3) leaves the three
  // references unchanged, so set them with SetArgReferee<0> to SetArgReferee<2> when the caller
  // reads them.
  MOCK_METHOD(std::int32_t, getCurrentPosition, (std::int32_t&, std::int32_t&, std::int32_t&), (override));
  MOCK_METHOD(void, applyIteratorValue, (std::int32_t), (override));
  MOCK_METHOD(void, getCurrentSegmentTitle, (std::string&), (override));
  MOCK_METHOD(PARI::TParameterConstPtr, getControlInputParameter, (std::int32_t), (override));
  // All twelve floats are passed by reference, at indices 0 to 11 for SetArgReferee. With no
  // action the answer is false and none of them is written.
  MOCK_METHOD(bool, getMaxDifferenceCoords, (float&, float&, float&, float&, float&, float&, float&, float&, float&, float&, float&, float&), (override));
  MOCK_METHOD(TDualLayeredCommandPtr, createRezDualLayeredCommand, (std::int32_t, double, double, double, double), (override));
  // Return(command) hands out the same stored value at each call. To let code walk a chain of
  // commands, queue the steps with WillOnce, the last one ending the chain.
  MOCK_METHOD(TDualLayeredCommandPtr, getNextRezDualLayeredCommand, (const TDualLayeredCommandPtr&), (override));
  MOCK_METHOD(bool, getCurrentChildCounts, (std::int32_t&, std::int32_t&, std::int32_t&), (override));
  MOCK_METHOD(bool, getPatternGroupBounds, (std::int32_t&, std::int32_t&, std::int32_t&), (override));
  MOCK_METHOD(bool, getCommonPresserFootRecommendation, (std::string&), (override));
  // Hands out the non-const pointer type, unlike getParameter, so an action here has to return a
  // TParameterPtr.
  MOCK_METHOD(PARI::TParameterPtr, getParameterAtPosition, (std::int32_t, std::int32_t, std::int32_t, std::int32_t), (override));
  MOCK_METHOD(PARI::TParameterPtr, getStateOutputParameter, (std::int32_t, std::int32_t, std::int32_t, std::int32_t), (override));
  // Only the first two pointers can be written, through SetArgReferee<0> and SetArgReferee<1>; the
  // pointer at index 3 is a const input.
  MOCK_METHOD(bool, getUpdatedRezDualLayeredCommands, (TDualLayeredCommandPtr&, TDualLayeredCommandPtr&, bool, const TDualLayeredCommandPtr&, std::int32_t, bool), (override));
  // The writable arguments are at indices 2, 4, 5 and 6, on both sides of the const parameter at
  // index 3.
  MOCK_METHOD(bool, getVisualStitchSnapshot, (std::int32_t, std::int32_t, MSBI::CSewCombinationStitches&, const PARI::TParameterConstPtr&, bool&, float&, float&), (override));
  MOCK_METHOD(void, applyBackSteppingParameter, (std::int32_t), (override));
  MOCK_METHOD(bool, patternHasSewingModeParameter, (std::int32_t), (override));
  MOCK_METHOD(bool, hasSidewaysMotion, (bool), (override));
  MOCK_METHOD(void, applyTieUpStitchParameter, (const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(void, clearHistory, (), (override));
  MOCK_METHOD(bool, isSecondActionOfFirstSegment, (), (override));
  MOCK_METHOD(bool, isCombinationEmpty, (), (override));
  MOCK_METHOD(std::int32_t, getCommandIteratorPosition, (std::int32_t&, std::int32_t&, std::int32_t&), (override));
  MOCK_METHOD(bool, hasMoveCommands, (), (override));
  MOCK_METHOD(bool, isCombinationReady, (), (override));
  MOCK_METHOD(bool, combinationHasSidewaysMotion, (), (override));
  MOCK_METHOD(bool, evaluateCombination, (), (override));
  // Returns nothing, so a test can see a load only through the call and its arguments, not through
  // a later answer of the mock.
  MOCK_METHOD(void, loadAndInsertPattern, (const SDDI::TCatalogReaderPtr&, std::int32_t), (override));
  MOCK_METHOD(void, replacePattern, (const SDDI::TCatalogReaderPtr&, std::int32_t), (override));
  MOCK_METHOD(bool, loadUserStitchData, (const SDDI::TCatalogReaderPtr&), (override));
  MOCK_METHOD(void, restartRegularSewing, (std::int32_t, bool), (override));
  MOCK_METHOD(void, compileSecuringStitchData, (), (override));
  MOCK_METHOD(bool, overrideSecuringStitchDataForFunctionChainFootControllerBackKick, (), (override));
  MOCK_METHOD(bool, overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd, (), (override));
  MOCK_METHOD(void, resetSecuringStitchData, (), (override));
  MOCK_METHOD(bool, applyElongationToCurrentCombination, (), (override));
  // Answers 0 at each call by default; code that calls it repeatedly until the result changes
  // needs a sequence of WillOnce answers.
  MOCK_METHOD(std::int32_t, process, (bool), (override));
  MOCK_METHOD(bool, prepareCommandListAtCurrentPosition, (), (override));
  // The mock keeps no list of observers and never notifies one. A test that wants to play a change
  // back saves the pointer with SaveArg<0> and calls the observer itself. The default answer is
  // false, so return true where the caller checks the registration.
  MOCK_METHOD(bool, addControlInputObserver, (IUniversalSewingProcessorParameterObserver*), (override));
  MOCK_METHOD(bool, addStateOutputObserver, (IUniversalSewingProcessorParameterObserver*), (override));
  // Only records the call; the callback is not stored or invoked. Save the pointer with SaveArg<0>
  // to call it from the test.
  MOCK_METHOD(void, setItsIUniversalSewingProcessorUserCB, (IUniversalSewingProcessorUserCB*), (override));
  MOCK_METHOD(void, insertSecuringStitchesOnDemand, (const TDualLayeredCommandPtr&, const TDualLayeredCommandPtr&, const PARI::TParameterConstPtr&), (override));
  MOCK_METHOD(void, notifySupplier, (std::int32_t, std::int32_t, std::int32_t), (override));
  MOCK_METHOD(void, insertSecuringStitchesBeforeThreadCutter, (const TDualLayeredCommandPtr&), (override));
  MOCK_METHOD(void, startTieUpStitches, (const TDualLayeredCommandPtr&), (override));
  MOCK_METHOD(void, reselectCombination, (), (override));
  MOCK_METHOD(std::int32_t, removePattern, (std::int32_t), (override));
  // Changes nothing in the mock: expectations, call counts and prepared answers stay as they are.
  MOCK_METHOD(void, reset, (), (override));
  MOCK_METHOD(void, resetStoredSettings, (std::int32_t), (override));
  MOCK_METHOD(bool, rewind, (std::int32_t, std::int32_t, std::int32_t, bool), (override));
  MOCK_METHOD(void, restartCombination, (), (override));
  MOCK_METHOD(bool, saveCombination, (const SDDI::TCatalogWriterPtr&), (override));
  MOCK_METHOD(void, exportSewnStitches, (bool), (override));
  MOCK_METHOD(void, noStitchManagerOperation, (), (override));
  MOCK_METHOD(void, saveSettings, (), (override));
  // The scope is a raw pointer, so a matcher can tell null from an object with IsNull() or
  // NotNull(). The three flags after it have one type and are told apart only by position.
  MOCK_METHOD(bool, setParameter, (const PARI::TParameterPtr&, const CElementScope*, bool, bool, bool), (override));
  // Takes the arguments of setParameter and one integer more; an expectation on either method does
  // not cover the other.
  MOCK_METHOD(bool, setControlLinkValue, (const PARI::TParameterPtr&, const CElementScope*, bool, bool, bool, std::int32_t), (override));
  MOCK_METHOD(void, setProcessorOption, (bool), (override));
  MOCK_METHOD(void, setMaxHistoryStitches, (std::int32_t), (override));
  MOCK_METHOD(void, resetWithMode, (bool), (override));
  MOCK_METHOD(void, doNothing, (), (override));
  MOCK_METHOD(void, updateSegmentLengthMeasurement, (std::int32_t, std::int32_t), (override));
  MOCK_METHOD(bool, setAnchorCommand, (const TDualLayeredCommandPtr&), (override));
  MOCK_METHOD(std::int32_t, storeCombinationSettings, (), (override));
  // Independent of addControlInputObserver: it answers false by default, even for a pointer added
  // before.
  MOCK_METHOD(bool, removeControlInputObserver, (IUniversalSewingProcessorParameterObserver*), (override));
  MOCK_METHOD(bool, removeStateOutputObserver, (IUniversalSewingProcessorParameterObserver*), (override));
  MOCK_METHOD(void, clearItsIUniversalSewingProcessorUserCB, (IUniversalSewingProcessorUserCB*), (override));
  MOCK_METHOD(void, addSegmentLength, (float), (override));
  MOCK_METHOD(bool, restoreSavedGenerator, (), (override));
  MOCK_METHOD(void, selectRegularGenerator, (bool), (override));
  MOCK_METHOD(void, selectAddOnGenerator, (), (override));
  MOCK_METHOD(void, selectTieUpGenerator, (const TDualLayeredCommandPtr&), (override));
  // The length comes back through the reference alone, so without SetArgReferee<0> the caller goes
  // on with the value its variable already had.
  MOCK_METHOD(void, getStitchLength, (double&), (override));
  MOCK_METHOD(void, updateStitchManager, (), (override));
  MOCK_METHOD(bool, isAtSegmentEnd, (), (override));
  MOCK_METHOD(void, clearPendingFeed, (), (override));
  MOCK_METHOD(bool, isNeedleBarClutchInvolved, (), (override));
  MOCK_METHOD(bool, isFabricFeedXRangeUnrestricted, (), (override));
  // Both commands have one type. Passing two distinct ones in the test makes the expectation fail
  // when the code under test swaps them.
  MOCK_METHOD(void, insertTieUpStitches, (const TDualLayeredCommandPtr&, const TDualLayeredCommandPtr&, std::int32_t), (override));
  MOCK_METHOD(void, handOverLastCommand, (const TDualLayeredCommandPtr&, const TDualLayeredCommandPtr&, std::int32_t), (override));
  MOCK_METHOD(void, prepareTieUpStitches, (const TDualLayeredCommandPtr&), (override));
  MOCK_METHOD(void, releaseDedicatedTieUpStitches, (std::int32_t, const TDualLayeredCommandPtr&), (override));
  // No mocked method shares state with another: a call of setSupplierMark(true) does not alter
  // this answer, which stays false until the test sets it.
  MOCK_METHOD(bool, getSupplierState, (), (override));
  MOCK_METHOD(void, setSupplierMark, (bool), (override));
};

// Stops including files from instantiating the members themselves; they link against the one
// instance with N = 0. Another argument, such as CUniversalSewingProcessorMockOf<1>, would not
// link, because the constructor and destructor bodies are not in this header.
extern template class CUniversalSewingProcessorMockOf<>;
using CUniversalSewingProcessorMock = CUniversalSewingProcessorMockOf<>;

}  // namespace vyxtest

// The tests' nice mock of it is compiled once, with the mock (its vtable
// would bring every mocked method into every test file).
extern template class ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock>;
