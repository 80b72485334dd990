// The sewing processor's facade: the plain or the addressed form of the
// parameter operations by the scope, the next stitch with and without a
// supply, the bounds of a pattern group, the cycle test commands, the user
// callback, and the one manager of the process.
#include "stitchprogram/supply/rez/universal_sewing_processor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "stitchprogram/supply/rez/rez_command_supplier.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/rez_processor.h"
#include "stitchprogram/supply/rez/swc_command_supplier.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "stitchprogram/supply/rez/utility_stitch_generators.h"
#include "supply_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace universal_sewing_processor_test {
namespace {

using REZ::CUniversalSewingProcessor;
using USPI::CElementScope;
using USPI::TDualLayeredCommandPtr;

// Records the adapter calls the facade chooses between, as "name p s a"
// (the indexes only for the addressed forms); answers the loop-marker
// searches as the test sets them.
class CRecordingAdapter final : public REZ::IRezProcessor {
 public:
  // Operations that the tests do not compare give a fixed answer and leave no entry in calls, so
  // an expected list names just the calls that decide a case.
  bool addControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver*) override {
    return true;
  }
  bool addStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver*) override {
    return true;
  }
  void deleteInstance() override {}
  // Parameter id and flag are dropped: the log shows which form was chosen and for which element,
  // not what was asked for.
  PARI::TParameterConstPtr getParameter(std::int32_t, bool) override {
    return record("getParameter");
  }
  // The adapter takes pattern, segment, action in this order, and the log keeps it.
  PARI::TParameterConstPtr getElementParameter(std::int32_t, std::int32_t p, std::int32_t s,
                                               std::int32_t a, bool) override {
    return record("getElementParameter", p, s, a);
  }
  void getPositionText(std::string&, std::int32_t, std::int32_t, std::int32_t) override {}
  void getCombinationValue(std::int32_t&, std::int32_t&, bool) override {}
  bool getCombinationTitle(std::string&) override { return false; }
  void getCurrentPatternTitle(std::string&) override {}
  std::int32_t getCurrentPosition(std::int32_t&, std::int32_t&, std::int32_t&) override {
    return -1;
  }
  void applyIteratorValue(std::int32_t) override {}
  void getCurrentSegmentTitle(std::string&) override {}
  bool findPreviousPatternOfType35(std::int32_t& index) override {
    // Logs the index as it came in before overwriting it, so a test sees the start value the
    // facade passed on. The index is written even when the answer is "not found".
    calls.push_back("findPrevious " + std::to_string(index));
    index = previousIndex;
    return previousFound;
  }
  bool findNextPatternOfType35(std::int32_t& index) override {
    calls.push_back("findNext " + std::to_string(index));
    index = nextIndex;
    return nextFound;
  }
  PARI::TParameterConstPtr getControlInputParameter(std::int32_t) override { return {}; }
  bool getMaxDifferenceCoords(float&, float&, float&, float&, float&, float&, float&, float&,
                              float&, float&, float&, float&) override {
    return false;
  }
  bool getCurrentChildCounts(std::int32_t&, std::int32_t&, std::int32_t&) override {
    return false;
  }
  bool getCommonPresserFootRecommendation(std::string&) override { return false; }
  PARI::TParameterPtr getParameterAtPosition(std::int32_t, std::int32_t, std::int32_t,
                                             std::int32_t) override {
    return {};
  }
  bool checkPosition(std::int32_t, std::int32_t, std::int32_t) override { return false; }
  PARI::TParameterPtr getStateOutputParameter(std::int32_t) override {
    // record() returns a pointer to a const parameter, which does not convert to the non-const one
    // needed here, so the empty answer is given separately.
    record("getStateOutputParameter");
    return {};
  }
  PARI::TParameterPtr getElementStateOutputParameter(std::int32_t, std::int32_t p,
                                                     std::int32_t s, std::int32_t a) override {
    record("getElementStateOutputParameter", p, s, a);
    return {};
  }
  bool getLastPatternIndex(std::int32_t& index) override {
    // Unlike the two searches this one has no start value, so the log holds the name without an
    // index.
    calls.emplace_back("getLastPatternIndex");
    index = lastIndex;
    return lastFound;
  }
  bool getVisualStitchSnapshot(std::int32_t, std::int32_t, MSBI::CSewCombinationStitches&,
                               const PARI::TParameterConstPtr&, bool&, float&, float&) override {
    return false;
  }
  bool patternHasSewingModeParameter(std::int32_t) override { return false; }
  bool hasSidewaysMotion(bool) override { return false; }
  bool isSecondActionOfFirstSegment() override { return false; }
  std::int32_t getCommandIteratorPosition(std::int32_t&, std::int32_t&, std::int32_t&) override {
    return -1;
  }
  bool isCombinationReady() override { return false; }
  bool combinationHasSidewaysMotion() override { return false; }
  bool evaluateCombination() override { return false; }
  std::int32_t process(bool) override { return 0; }
  bool removeControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver*) override {
    return true;
  }
  bool removeStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver*) override {
    return true;
  }
  void reset() override {}
  bool rewind(std::int32_t, std::int32_t, std::int32_t, bool) override { return false; }
  bool setControlLinkRange(const PARI::TParameterPtr&, bool, bool, bool) override {
    // Logs the plain form under its bare name. The true answer lets the tests see that the facade
    // passes the adapter's result on.
    record("setControlLinkRange");
    return true;
  }
  bool setElementControlLinkRange(const PARI::TParameterPtr&, std::int32_t p, std::int32_t s,
                                  std::int32_t a, bool, bool, bool) override {
    record("setElementControlLinkRange", p, s, a);
    return true;
  }
  bool setControlLinkValue(const PARI::TParameterPtr&, bool, bool, bool, std::int32_t) override {
    record("setControlLinkValue");
    return true;
  }
  bool setElementControlLinkValue(const PARI::TParameterPtr&, std::int32_t p, std::int32_t s,
                                  std::int32_t a, bool, bool, bool, std::int32_t) override {
    record("setElementControlLinkValue", p, s, a);
    return true;
  }
  void setProcessorOption(bool) override {}
  void resetWithMode(bool) override {}
  void updateSegmentLengthMeasurement(std::int32_t, std::int32_t) override {}

  // Grows across calls; tests with several cases clear it before each one.
  std::vector<std::string> calls;
  // What the three index queries answer. The found flags start as true, so a test sets just the
  // ones that should fail.
  std::int32_t previousIndex = 0, nextIndex = 0, lastIndex = 0;
  bool previousFound = true, nextFound = true, lastFound = true;

 private:
  // Returns an empty parameter so that the const getters can log and answer in a single statement.
  PARI::TParameterConstPtr record(const char* name) {
    calls.emplace_back(name);
    return {};
  }
  // The addressed form as one text, "getElementParameter 0 -1 -1" for pattern 0 without segment
  // and action, so negative indexes stay visible in the comparison.
  PARI::TParameterConstPtr record(const char* name, std::int32_t p, std::int32_t s,
                                  std::int32_t a) {
    calls.push_back(std::string(name) + " " + std::to_string(p) + " " + std::to_string(s) + " " +
                    std::to_string(a));
    return {};
  }
};

// A facade with neither command supplier nor stitch manager, both null here. The holder and the
// adapter are declared before the facade because it is built with their addresses and must be gone
// before they are.
class UniversalSewingProcessorTest : public ::testing::Test {
 protected:
  REZ::CUniversalSewingProcessorCB holder;
  CRecordingAdapter adapter;
  CUniversalSewingProcessor facade{&holder, nullptr, &adapter, nullptr};
};

// ---- scopes ----

struct SScope {
  const char* what;
  std::array<std::int32_t, 4> indexes;  // action, combination, pattern, segment
  // The log entries expected from setParameter() and from setControlLinkValue(), in that order.
  const char* range;
  const char* value;
};

// The table lists the action first, while the adapter logs it last: {4, -1, 2, 3} is action 4,
// pattern 2, segment 3 and shows up as "2 3 4".
CElementScope scopeOf(const std::array<std::int32_t, 4>& indexes) {
  CElementScope scope;
  scope.itsActionIndex = indexes[0];
  scope.itsCombinationIndex = indexes[1];
  scope.itsPatternIndex = indexes[2];
  scope.itsSegmentIndex = indexes[3];
  return scope;
}

TEST_F(UniversalSewingProcessorTest, AScopeWithAnIndexAddressesTheElementOtherwiseTheCurrentOne) {
  // One index of 0 or more is enough to choose the addressed form, and every negative value counts
  // as none, not just -1. The combination index takes part in that choice but is not passed on, so
  // a scope with nothing else set reaches the adapter as "-1 -1 -1".
  const auto cases = std::to_array<SScope>({
      {"all -1", {-1, -1, -1, -1}, "setControlLinkRange", "setControlLinkValue"},
      {"all negative", {-3, -2, -5, -1}, "setControlLinkRange", "setControlLinkValue"},
      {"pattern 0", {-1, -1, 0, -1}, "setElementControlLinkRange 0 -1 -1",
       "setElementControlLinkValue 0 -1 -1"},
      {"pattern, segment, action", {4, -1, 2, 3}, "setElementControlLinkRange 2 3 4",
       "setElementControlLinkValue 2 3 4"},
      {"only the combination index", {-1, 0, -1, -1}, "setElementControlLinkRange -1 -1 -1",
       "setElementControlLinkValue -1 -1 -1"},
  });
  const PARI::TParameterPtr parameter = reztest::longParameter(PARI::SEW_MAX_SPEED, 500);
  for (const SScope& c : cases) {
    // Without this the calls of earlier cases would stay in the list and the two expected entries
    // could not match.
    adapter.calls.clear();
    const CElementScope scope = scopeOf(c.indexes);
    EXPECT_TRUE(facade.setParameter(parameter, &scope, true, false, false));
    EXPECT_TRUE(facade.setControlLinkValue(parameter, &scope, true, false, false, 2));
    EXPECT_EQ(adapter.calls, (std::vector<std::string>{c.range, c.value})) << c.what;
  }
  // A null scope is allowed and acts like one without indexes.
  adapter.calls.clear();
  facade.setParameter(parameter, nullptr, true, false, false);
  facade.setControlLinkValue(parameter, nullptr, true, false, false, 2);
  EXPECT_EQ(adapter.calls, (std::vector<std::string>{"setControlLinkRange", "setControlLinkValue"}))
      << "no scope";
}

struct SIndexes {
  std::int32_t pattern, segment, action;
  // The log entries expected from getParameter() and from getStateOutputParameter().
  const char* input;
  const char* output;
};

TEST_F(UniversalSewingProcessorTest, ReadingAtNegativeIndexesAsksTheCurrentElement) {
  // The same rule as for scopes, with the indexes given directly: three negative values ask for
  // the current element, and a single action index of 3 is enough for the addressed form.
  const auto cases = std::to_array<SIndexes>({
      {-1, -1, -1, "getParameter", "getStateOutputParameter"},
      {-2, -7, -1, "getParameter", "getStateOutputParameter"},
      {0, -1, -1, "getElementParameter 0 -1 -1", "getElementStateOutputParameter 0 -1 -1"},
      {-1, -1, 3, "getElementParameter -1 -1 3", "getElementStateOutputParameter -1 -1 3"},
  });
  for (const SIndexes& c : cases) {
    adapter.calls.clear();
    facade.getParameter(PARI::SEW_MAX_SPEED, c.pattern, c.segment, c.action, false);
    facade.getStateOutputParameter(PARI::SEW_MAX_SPEED, c.pattern, c.segment, c.action);
    EXPECT_EQ(adapter.calls, (std::vector<std::string>{c.input, c.output}))
        << c.pattern << " " << c.segment << " " << c.action;
  }
}

// ---- pattern groups ----

struct SBounds {
  bool previous, next, last, result;
};

TEST_F(UniversalSewingProcessorTest, GroupBoundsAskAllThreeAndHoldOnlyWhenAllHold) {
  // Expected to hold just in the first case; one failed query of the three makes the whole answer
  // false.
  const auto cases = std::to_array<SBounds>({
      {true, true, true, true},
      {false, true, true, false},
      {true, false, true, false},
      {true, true, false, false},
      {false, false, false, false},
  });
  for (const SBounds& c : cases) {
    adapter.calls.clear();
    adapter.previousFound = c.previous;
    adapter.nextFound = c.next;
    adapter.lastFound = c.last;
    adapter.previousIndex = 2;
    adapter.nextIndex = 5;
    adapter.lastIndex = 7;
    // 3 and 4 are the start values handed to the searches. None of the three equals the adapter's
    // answer, so an output left untouched would show.
    std::int32_t previous = 3, next = 4, last = 0;
    EXPECT_EQ(facade.getPatternGroupBounds(previous, next, last), c.result);
    // The full list is expected even when the first search fails. Stopping early would leave the
    // later outputs with the caller's old values.
    EXPECT_EQ(adapter.calls,
              (std::vector<std::string>{"findPrevious 3", "findNext 4", "getLastPatternIndex"}));
    EXPECT_EQ(std::to_array({previous, next, last}), std::to_array({2, 5, 7}))
        << "every output is written";
  }
}

// ---- the next stitch ----

TEST_F(UniversalSewingProcessorTest, WithoutASupplierTheNextStitchIsNoneAndAWarning) {
  // The capture has to exist before the call. The whole list is compared, so the warning must be
  // the single line traced.
  vyxtest::CTraceCapture trace;
  EXPECT_TRUE(facade.getNextRezDualLayeredCommand(TDualLayeredCommandPtr()).isNull());
  EXPECT_EQ(trace.lines,
            std::vector<std::string>{"REZ/Warning/Master> CUniversalSewingProcessor::"
                                     "getNextRezDualLayeredCommand()   itsIRezCommandSupplier = 0"});
}

// The real command supplier over a processor double.
class FacadeOverSupplierTest : public ::testing::Test {
 protected:
  // Set before any test body runs, so each test of this fixture starts with a processor that
  // counts as processed.
  FacadeOverSupplierTest() { processor.processed = true; }

  // Declared first, so it is built before the processor, the suppliers and the facade and is
  // destroyed after them.
  supplytest::CFreshSupplyState fresh;
  supplytest::CProcessorDouble processor;
  supplytest::CStitchManagerDouble stitchManager;
  REZ::CUniversalSewingProcessorCB holder;
  REZ::CSwcCommandSupplier regular;
  REZ::CSwcCommandSupplierAddOnStitches addOn;
  REZ::CSwcCommandSupplierTieUpStitches tieUp;
  // Built from the holder, the manager double and the three suppliers declared above it. Moving it
  // above them would hand it objects that do not exist yet.
  REZ::CRez2003CommandSupplier supplier{&holder, &stitchManager, regular, addOn, tieUp};
  CRecordingAdapter adapter;
  CUniversalSewingProcessor facade{&holder, &supplier, &adapter, &stitchManager};
};

TEST_F(FacadeOverSupplierTest, WhenTheSupplyHasNothingTheNextStitchIsASewCommandOfZeros) {
  // The executing command has values other than zero, so the zeros expected below cannot have been
  // copied from it.
  const TDualLayeredCommandPtr executing = facade.createRezDualLayeredCommand(10, 1.0, 0.5, 2.0, 0.0);
  const TDualLayeredCommandPtr next = facade.getNextRezDualLayeredCommand(executing);
  // With a supplier an empty supply still yields a command; a null answer, as in the test without
  // a supplier, is a different condition and callers can tell the two apart.
  ASSERT_FALSE(next.isNull());
  EXPECT_EQ(next->getMyCommandType(), USPI::eDualLayeredSew);
  EXPECT_EQ(std::to_array({next->getMyAbsoluteX(), next->getMyXDistanceToNextAbsX(),
                           next->getMyFabricFeedY(), next->getMyFabricFeedX()}),
            std::to_array({0.0, 0.0, 0.0, 0.0}));
}

TEST_F(FacadeOverSupplierTest, TheSuppliersStitchIsHandedOnAsItCame) {
  // One stitch goes into the history and the supply is prepared before a command is queued; the
  // test above does none of this and gets zeros.
  processor.history.append(supplytest::stitch(0.0, 0.0, 1.0));
  facade.prepareIfHistoryEmpty();
  // A move is queued because the answer for an empty supply is a sew command: the type alone then
  // shows that this one came from the queue.
  processor.nextCommands.push_back(supplytest::stitch(1.5, 0.5, 2.0, 0.25, REZ::eMoveDualLayered));
  const TDualLayeredCommandPtr next =
      facade.getNextRezDualLayeredCommand(facade.createRezDualLayeredCommand(10, 0, 0, 0, 0));
  ASSERT_FALSE(next.isNull());
  EXPECT_EQ(next->getMyCommandType(), USPI::eDualLayeredMove);
  EXPECT_EQ(next->getMyAbsoluteX(), 1.5);
  EXPECT_EQ(next->getMyFabricFeedY(), 2.0);
}

// ---- what stitch execution asks of the processor ----

TEST_F(FacadeOverSupplierTest, TheStitchLengthIsTheLastExecutedStitchsOnceOneHadALength) {
  struct SStep {
    const char* what;
    float executed;  // NaN: none executed before the question
    double answered;
  };
  // The steps run on one facade and build on each other, so their order matters: 2.5 replaces the
  // caller's 0.3, -1.25 is kept as 1.25, and the 0 of the last step leaves that 1.25 in place. The
  // lengths are exact in binary, so passing from float to double does not change them.
  const auto steps = std::to_array<SStep>({
      {"before any stitch the caller's length holds", std::nanf(""), 0.3},
      {"a stitch of 2.5 mm", 2.5F, 2.5},
      {"a stitch fed backwards counts by its length", -1.25F, 1.25},
      {"a stitch without feed changes nothing", 0.0F, 1.25},
  });
  for (const SStep& step : steps) {
    // NaN is the mark for "no stitch executed". It needs isnan(), since NaN is not equal even to
    // itself.
    if (!std::isnan(step.executed)) facade.addSegmentLength(step.executed);
    // Set again for each step. getStitchLength() leaves it alone until a stitch with a length has
    // been executed, which is why the first step expects 0.3.
    double length = 0.3;
    facade.getStitchLength(length);
    EXPECT_DOUBLE_EQ(length, step.answered) << step.what;
  }
}

TEST_F(FacadeOverSupplierTest, UpdatingTheStitchManagerSelectsTheCombinationAnew) {
  facade.updateStitchManager();
  // Counts the calls on the manager double: exactly one reselection and no restart.
  EXPECT_EQ(stitchManager.reselections, 1);
  EXPECT_EQ(stitchManager.restarts, 0) << "the manager's own rewind keeps the current pattern";
}

// ---- test commands ----

struct SCycle {
  const char* what;
  // Holds a lambda, so one table can cover several of the cycle methods.
  std::function<TDualLayeredCommandPtr(CUniversalSewingProcessor&, const TDualLayeredCommandPtr&)>
      cycle;
  // The command type on entry decides which values are stepped.
  std::int32_t type;
  std::array<double, 3> before;  // absolute X, X distance, feed Y
  std::int32_t typeAfter;
  std::array<double, 3> after;
};

TEST_F(UniversalSewingProcessorTest, TheCycleTestCommandsStepTheirCommandAndAnswerNone) {
  const auto first = [](CUniversalSewingProcessor& f, const TDualLayeredCommandPtr& c) {
    return f.cycleTestCommand(c);
  };
  const auto second = [](CUniversalSewingProcessor& f, const TDualLayeredCommandPtr& c) {
    return f.cycleTestCommand2(c);
  };
  const auto fourth = [](CUniversalSewingProcessor& f, const TDualLayeredCommandPtr& c) {
    return f.cycleTestCommand4(c);
  };
  // Type 20 steps the feed and becomes 21; type 21 steps X and becomes 20; other types step both.
  // When X is stepped, the distance becomes twice the new X: 1.0 goes to 3.0 with distance 6.0,
  // and 1.5 goes to -1.5 with distance -3.0. From another type the first cycle goes on to 21 and
  // the fourth to 20.
  const auto cases = std::to_array<SCycle>({
      {"first, 20", first, 20, {1.0, 1.0, 1.5}, 21, {1.0, 1.0, -1.5}},
      {"first, 21", first, 21, {1.5, 0.0, 1.0}, 20, {-1.5, -3.0, 1.0}},
      {"first, other", first, 10, {1.0, 1.0, 1.0}, 21, {3.0, 6.0, 2.0}},
      {"second, 20", second, 20, {1.0, 1.0, 1.0}, 21, {1.0, 1.0, 2.0}},
      {"second, 21", second, 21, {1.0, 1.0, 1.0}, 20, {3.0, 6.0, 1.0}},
      {"fourth, other", fourth, 11, {1.0, 1.0, 1.0}, 20, {3.0, 6.0, 2.0}},
  });
  for (const SCycle& c : cases) {
    const TDualLayeredCommandPtr command =
        facade.createRezDualLayeredCommand(10, c.before[0], c.before[1], c.before[2], 0.0);
    // The type is set afterwards, so the command can start a case with any type whatever it was
    // created with.
    command->setMyCommandType(c.type);
    // The cycle changes the command it is given and returns none, so the results are read from
    // that same command.
    EXPECT_TRUE(c.cycle(facade, command).isNull()) << c.what;
    EXPECT_EQ(command->getMyCommandType(), c.typeAfter) << c.what;
    EXPECT_EQ(std::to_array({command->getMyAbsoluteX(), command->getMyXDistanceToNextAbsX(),
                             command->getMyFabricFeedY()}),
              c.after)
        << c.what;
  }
  // A null command must be accepted without being accessed.
  EXPECT_TRUE(facade.cycleTestCommand3(TDualLayeredCommandPtr()).isNull()) << "none does nothing";
}

// ---- the user callback ----

TEST_F(UniversalSewingProcessorTest, TheUserCallbackIsKeptInTheHolder) {
  // The facade stores the callback in the holder it was built with and keeps no separate one, so
  // other users of that holder see the change too. Clearing passes the registered callback along.
  supplytest::CRecordingCallbacks callbacks;
  facade.setItsIUniversalSewingProcessorUserCB(&callbacks);
  EXPECT_EQ(holder.getItsIUniversalSewingProcessorUserCB(), &callbacks);
  facade.clearItsIUniversalSewingProcessorUserCB(&callbacks);
  EXPECT_EQ(holder.getItsIUniversalSewingProcessorUserCB(), nullptr);
  // Null is no way to remove a callback: it raises an assertion, whose source is the holder's and
  // not the facade's.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { facade.setItsIUniversalSewingProcessorUserCB(nullptr); }),
            REZ::CUniversalSewingProcessorCB::kAssertSource);
}

TEST_F(UniversalSewingProcessorTest, WithoutAStitchManagerItsOperationsAnswerNothing) {
  // Without a manager this is false as well, so false does not prove that a combination with
  // content is loaded. The other three answer 0 or false in the same way, without an assertion.
  EXPECT_FALSE(facade.isCombinationEmpty());
  EXPECT_EQ(facade.getCombinationObjectId(), 0);
  EXPECT_EQ(facade.switchToSingleMode(), 0);
  EXPECT_FALSE(facade.saveCombination(SDDI::TCatalogWriterPtr()));
}

// ---- the manager ----

TEST(UniversalSewingProcessorMGR, HoldsOneFacadeOverTheProcessComponentsAndIsInstalledOnce) {
  {
    // The inner scope ends the manager before the process-wide REZ manager is destroyed below.
    REZ::CUniversalSewingProcessorMGR manager;
    USPI::IUniversalSewingProcessor* facade = manager.getUniversalSewingProcessor();
    ASSERT_NE(facade, nullptr);
    // Repeated requests give the same facade, so callers may compare the pointers.
    EXPECT_EQ(manager.getUniversalSewingProcessor(), facade);
    std::string title;
    EXPECT_FALSE(facade->getCombinationTitle(title)) << "over the registry's processor";
    // The text is written although the call answers false; callers must go by the result and not
    // by whether the title is empty.
    EXPECT_EQ(title, "no combination loaded....");
    // Here a supplier stands behind the facade, so even a null executing command brings a command
    // back, in contrast to the facade built without one.
    EXPECT_FALSE(facade->getNextRezDualLayeredCommand(TDualLayeredCommandPtr()).isNull());
  }
  // Removes the process-wide instance so that tests after this one do not meet it.
  REZ::CRezManager::destroyInstance();
}

// A manager that serves no facade, for the process's slot.
class CSlotManager final : public USPI::IUniversalSewingProcessorMGR {
 public:
  // The tests compare just the manager's address and never ask it for a facade.
  USPI::IUniversalSewingProcessor* getUniversalSewingProcessor() override { return nullptr; }
};

TEST(UniversalSewingProcessorMGR, TheProcessTakesOneManagerAndNoneIsNoManager) {
  constexpr const char* kSource = "uspi/defaultconfig/iuniversalsewingprocessormgr";
  // Null is refused with an assertion, so the slot cannot be emptied this way.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { USPI::IUniversalSewingProcessorMGR::setInstance(nullptr); }),
            kSource);
  // The slot keeps the first manager for the rest of the test program.
  static CSlotManager first;
  // Static as well, though the slot refuses it: a manager handed to the slot should outlive the
  // test body.
  static CSlotManager second;
  // A second installation asserts even for the same manager. When the test runs again in one
  // process, the slot still holds first from the earlier run, so it is filled only while empty.
  if (USPI::IUniversalSewingProcessorMGR::getInstance() == nullptr) {
    USPI::IUniversalSewingProcessorMGR::setInstance(&first);
  }
  EXPECT_EQ(USPI::IUniversalSewingProcessorMGR::getInstance(), &first);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { USPI::IUniversalSewingProcessorMGR::setInstance(&second); }),
            kSource);
  // The refused call must leave the slot as it was, not just raise the assertion.
  EXPECT_EQ(USPI::IUniversalSewingProcessorMGR::getInstance(), &first);
}

}  // namespace
}  // namespace universal_sewing_processor_test
