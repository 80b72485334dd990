// The key-function in-operations over a table of the processor's control
// links: the fixed writes, the temporary breaks that ignore the value and
// the refused pattern break, the segment change by length control mode and
// element count with the stitch count, securing on demand, the three
// function-chain operations (the requests the chains admit, read from their
// trace lines) and the rewind to the pattern start.
#include "sewing/execution/swc/in_op_key_functions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/execution/swc/in_op_test_support.h"
#include "support/assertion_catcher.h"

namespace in_op_key_functions_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using ::testing::_;
using ::testing::Return;

// The chains' trace lines name the receiving class in front of the event, so the expected strings
// in the tests are built as this prefix plus the event name.
constexpr const char* kSecuring = "CSwcFunctionChainSecuring::";
constexpr const char* kBackKick = "CSwcFunctionChainFootControllerBackKick::";

// Adds to the bench one ordered record of what a key asked for. Controller calls land in asked
// through the mock's default actions, chain requests are picked out of the captured trace lines,
// and requests() joins the two.
class KeyFunctionInOperations : public swctest::InOperationBench {
 protected:
  // The base set-up runs first because gMock lets the newest matching ON_CALL win, so the
  // recording actions below replace any default the bench gave. They are defaults and not
  // expectations: a missing or additional call shows up only when a test compares the recorded
  // list.
  void SetUp() override {
    InOperationBench::SetUp();
    // What the operations ask of the controller, in order.
    ON_CALL(controller, disableFunctionChains()).WillByDefault([this] { asked.emplace_back("disableFunctionChains"); });
    ON_CALL(controller, disableInsertSecuringStitchesInSingleMode()).WillByDefault([this] {
      asked.emplace_back("disableInsertSecuringStitchesInSingleMode");
      return true;
    });
    ON_CALL(controller, doReleaseNeedleToggle()).WillByDefault([this] {
      asked.emplace_back("doReleaseNeedleToggle");
      return true;
    });
  }
  // Can be called again for each table row, since the newer ON_CALL overrides the older one. The
  // tests use this one answer as their "running" state.
  void driveRuns(bool running) { ON_CALL(controller, isUpdateInWindowVetoed()).WillByDefault(Return(running)); }
  void sewing(bool active) { ON_CALL(controller, isSewingModeActive()).WillByDefault(Return(active)); }
  // What the controller was asked and what the chains admitted, in order
  // (the chains' admitted requests from their trace lines, after the
  // controller's requests).
  std::vector<std::string> requests() {
    // Works on a copy, so reading the requests does not change the record. Controller calls come
    // first whatever the real interleaving was, so an expected list proves the order within each
    // group but not between the two groups.
    std::vector<std::string> all = asked;
    for (const std::string& line : lines.lines()) {
      const std::size_t at = line.find(kAdmitted);
      // Keeps only the text behind the marker: a line ending in " /-/
      // CSwcFunctionChainSecuring::x()" gives "CSwcFunctionChainSecuring::x()". Lines without the
      // marker are other trace output and are skipped.
      if (at != std::string::npos) all.push_back(line.substr(at + std::string(kAdmitted).size()));
    }
    return all;
  }
  // Both sources must be emptied together, otherwise requests() would mix a new run with the chain
  // lines of an older one.
  void forgetRequests() {
    asked.clear();
    lines.clear();
  }
  static constexpr const char* kAdmitted = " /-/ ";
  // One run of the key with the securing link (none: no link) in or out of
  // sewing mode: what was asked and admitted. The chains then take what
  // they admitted, so that no request of theirs stays outstanding.
  std::vector<std::string> runKey(SWC::CInOperation& key, bool sewingMode, std::optional<bool> securing) {
    // Starts without any link, so an empty securing argument really means that the link is absent
    // and not that the previous row's value is still there.
    links.clear();
    if (securing) boolLink(PARI::SEW_INSERT_SECURING_STITCHES, *securing);
    sewing(sewingMode);
    // The record is emptied after the state is set and just before the key runs, so that only the
    // key's own requests are counted. They are read before takeChainEvents(), so nothing that call
    // does can enter the result.
    forgetRequests();
    key.executeVirtualFunction();
    std::vector<std::string> out = requests();
    vyxtest::CSewingControllerMock::takeChainEvents();
    return out;
  }

  std::vector<std::string> asked;
};

// ---- fixed writes ----

TEST_F(KeyFunctionInOperations, EachKeyWritesItsFixedValue) {
  using TMake = std::function<std::unique_ptr<SWC::CInOperation>(SWC::ISewingController*)>;
  struct SCase {
    TMake make;
    const char* name;
    std::int32_t id;
    double value;
  };
  // The tag carries only a type, so no operation has to exist yet; the operations are built from a
  // controller pointer. The returned lambda needs no capture because T is fixed at compile time,
  // which lets different classes share one table of TMake.
  const auto make = [](auto tag) -> TMake {
    using T = typename decltype(tag)::type;
    return [](SWC::ISewingController* c) { return std::unique_ptr<SWC::CInOperation>(new T(c)); };
  };
  const std::vector<SCase> cases{
      {make(std::type_identity<SWC::CInOpSegmentTemporaryBreakAtEnd>{}), "CInOpSegmentTemporaryBreakAtEnd",
       PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END, 1.0},
      {make(std::type_identity<SWC::CInOpCombinationTemporaryBreakAtEnd>{}), "CInOpCombinationTemporaryBreakAtEnd",
       PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, 1.0},
      {make(std::type_identity<SWC::CInOpPatternTemporaryBreakAtEnd>{}), "CInOpPatternTemporaryBreakAtEnd",
       PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 1.0},
      {make(std::type_identity<SWC::CInOpBackSteppingPressed>{}), "CInOpBackSteppingPressed", PARI::SEW_BACK_STEPPING,
       1.0},
      {make(std::type_identity<SWC::CInOpBackSteppingReleased>{}), "CInOpBackSteppingReleased",
       PARI::SEW_BACK_STEPPING, 0.0},
      {make(std::type_identity<SWC::CInOpTemporaryReverseSewingStart>{}), "CInOpTemporaryReverseSewingStart",
       PARI::SEW_TEMPORARY_REVERSE_Y, 1.0},
      {make(std::type_identity<SWC::CInOpTemporaryReverseSewingStop>{}), "CInOpTemporaryReverseSewingStop",
       PARI::SEW_TEMPORARY_REVERSE_Y, 0.0},
      {make(std::type_identity<SWC::CInOpTemporaryReverseIterationStart>{}), "CInOpTemporaryReverseIterationStart",
       PARI::SEW_TEMPORARY_REVERSE_Y, 1.0},
      {make(std::type_identity<SWC::CInOpTemporaryReverseIterationStop>{}), "CInOpTemporaryReverseIterationStop",
       PARI::SEW_TEMPORARY_REVERSE_Y, 0.0},
  };
  // The list is emptied after construction, so the single write expected below must come from
  // executeVirtualFunction().
  for (const SCase& c : cases) {
    const std::unique_ptr<SWC::CInOperation> operation = c.make(&controller);
    EXPECT_STREQ(operation->getOperationName(), c.name);
    writes.clear();
    operation->executeVirtualFunction();
    // A fatal check, because the lines after it index writes[0] and would read past the end of an
    // empty list.
    ASSERT_EQ(writes.size(), 1U) << c.name;
    EXPECT_EQ(writes[0].id, c.id) << c.name;
    EXPECT_DOUBLE_EQ(writes[0].value, c.value) << c.name;
    EXPECT_EQ(writes[0].pattern, -2);
    EXPECT_TRUE(writes[0].reprocess && writes[0].propagate && !writes[0].force && writes[0].layer == PARI::TEMP);
  }
  // Stays at the end of the test: the processor is not set again here, and the rows above need one
  // in order to write.
  SWC::setUniversalSewingProcessor(nullptr);
  writes.clear();
  // Each operation is a temporary that lives until the end of the statement, so it is still alive
  // while it executes. The writes of the whole table add up in one list, which must stay empty.
  for (const SCase& c : cases) c.make(&controller)->executeVirtualFunction();
  EXPECT_TRUE(writes.empty()) << "nothing without a processor";
}

TEST_F(KeyFunctionInOperations, TemporaryBreaksWriteTheirFixedValueWhateverChanged) {
  SWC::CInOpSegmentTemporaryBreakAtEnd segment(&controller);
  SWC::CInOpCombinationTemporaryBreakAtEnd combination(&controller);
  SWC::CInOpPatternTemporaryBreakAtEnd pattern(&controller);
  // The three changes carry 0, 5 and no value at all. As 1.0 is written for each of them, the
  // incoming value is neither copied nor needed.
  const TParameterConstPtr changes[] = {
      TParameterConstPtr(new CParameter(PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END, new CVariant(std::int32_t{0}))),
      TParameterConstPtr(new CParameter(PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, new CVariant(std::int32_t{5}))),
      TParameterConstPtr(new CParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END))};
  segment.onParameterValue(changes[0]);
  combination.onParameterValue(changes[1]);
  pattern.onParameterValue(changes[2]);
  // The list is not emptied beforehand, so a count of three also shows that building the
  // operations wrote nothing.
  ASSERT_EQ(writes.size(), 3U);
  EXPECT_EQ(writes[0].id, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END);
  EXPECT_EQ(writes[1].id, PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END);
  EXPECT_EQ(writes[2].id, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
  for (const swctest::SWrite& w : writes) EXPECT_DOUBLE_EQ(w.value, 1.0) << w.id;
}

TEST_F(KeyFunctionInOperations, APatternThatRefusesTheBreakGetsZero) {
  struct SCase {
    std::optional<bool> notAllowed;
    double written;
  };
  // Only a parameter that is present and true turns the written 1.0 into 0.0. A missing parameter
  // counts as allowed, just like an explicit false.
  const std::vector<SCase> cases{{std::nullopt, 1.0}, {false, 1.0}, {true, 0.0}};
  SWC::CInOpPatternTemporaryBreakAtEnd pattern(&controller);
  standAt(3, 0, 0);
  for (const SCase& c : cases) {
    PARI::TParameterPtr notAllowed;
    // Without a value in the row the pointer stays null, which is what the processor then answers.
    if (c.notAllowed) {
      notAllowed = PARI::TParameterPtr(
          new CParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED, new CVariant(*c.notAllowed)));
    }
    // The question must name the current pattern, 3 as set by standAt, with -1 for segment and
    // element, and must come exactly once. Verifying inside the loop ties a failure to its own row
    // and removes the expectation before the next row sets another; the ON_CALL defaults survive
    // it.
    EXPECT_CALL(processor, getParameterAtPosition(3, -1, -1, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED))
        .WillOnce(Return(notAllowed));
    writes.clear();
    pattern.executeVirtualFunction();
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_DOUBLE_EQ(writes[0].value, c.written);
  }
}

// ---- segment change ----

TEST_F(KeyFunctionInOperations, TheSegmentChangeFollowsTheLengthControlModeAndTheSegmentsLength) {
  struct SCase {
    std::optional<std::int32_t> mode;
    std::optional<float> scaleX;
    bool running;
    bool breakAtEnd;
    std::int32_t elements;
    std::int32_t segment;  // of 3
    bool announced;
    // The expected rewind as the bench records it: pattern, segment, element and a flag. From
    // segment 0 of 3 the target is 1, and from segment 2 it wraps around to 0. The flag is true in
    // the recording rows that rewind. No value means that no rewind may happen.
    std::optional<std::string> rewind;
  };
  // Announcing and rewinding are separate results. With three elements, regular sewing only
  // announces the change; with one or two it also rewinds. A scale of 0.005 rewinds without
  // announcing even at three elements, while 1.0 behaves like a missing link. Mode 9 falls into
  // regular sewing. Manual mode announces only while running and without a break at the end, and
  // otherwise just rewinds. The replay rows do neither, however short the segment is.
  const std::vector<SCase> cases{
      // regular sewing
      {std::nullopt, std::nullopt, false, false, 3, 0, true, std::nullopt},
      {std::nullopt, std::nullopt, false, false, 2, 1, true, "4 2 -1 false"},
      {0, 1.0F, false, false, 1, 2, true, "4 0 -1 false"},
      {0, 0.005F, false, false, 3, 0, false, "4 1 -1 false"},
      {9, std::nullopt, true, false, 3, 0, true, std::nullopt},
      // recording
      {2, std::nullopt, false, false, 3, 0, true, std::nullopt},
      {5, std::nullopt, false, false, 2, 0, true, "4 1 -1 true"},
      {6, std::nullopt, false, false, 1, 2, true, "4 0 -1 true"},
      // manual
      {4, std::nullopt, true, false, 3, 0, true, std::nullopt},
      {4, std::nullopt, true, false, 2, 0, true, "4 1 -1 false"},
      {4, std::nullopt, true, true, 3, 0, false, "4 1 -1 false"},
      {4, std::nullopt, false, false, 3, 0, false, "4 1 -1 false"},
      // replay
      {1, std::nullopt, false, false, 1, 0, false, std::nullopt},
      {3, std::nullopt, false, false, 2, 0, false, std::nullopt},
      {7, std::nullopt, false, false, 1, 0, false, std::nullopt},
  };
  SWC::CInOpSegmentChange change(&controller);
  EXPECT_EQ(change.getItsCSwcCombinationStarter(), &starter);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SCase& c = cases[i];
    // Links are set only for the values a row has, so what the previous row left must go first. A
    // row without a break therefore tests an absent link, not a link holding 0.
    links.clear();
    if (c.mode) longLink(PARI::SEW_LENGTH_CONTROL_MODE, *c.mode);
    if (c.scaleX) floatLink(PARI::SEW_SCALE_X, *c.scaleX);
    if (c.breakAtEnd) longLink(PARI::SEW_BREAK_AT_END, 1);
    driveRuns(c.running);
    countElements(5, 3, c.elements);
    standAt(4, c.segment, 0);
    writes.clear();
    rewinds.clear();
    lines.clear();
    change.executeVirtualFunction();
    std::vector<std::int32_t> written;
    for (const swctest::SWrite& w : writes) written.push_back(w.id);
    // Compares the whole list of written ids, so an unexpected additional write fails the row as
    // well as a missing one.
    EXPECT_EQ(written, c.announced ? std::vector<std::int32_t>{PARI::SEW_SEGMENT_CHANGE} : std::vector<std::int32_t>{})
        << "case " << i;
    if (c.announced) {
      EXPECT_DOUBLE_EQ(writes[0].value, 1.0);
    }
    EXPECT_EQ(rewinds, c.rewind ? std::vector<std::string>{*c.rewind} : std::vector<std::string>{}) << "case " << i;
    // The warning line must appear exactly in the rows that rewind, which ties the trace to the
    // rewind itself.
    EXPECT_EQ(lines.has("SWC/Warning/Default> CInOpSegmentChange::rewindToNextSegment()  testen"),
              c.rewind.has_value())
        << "case " << i;
  }
}

TEST_F(KeyFunctionInOperations, ARecordingSegmentChangeCountsDownTheStitchesAlreadyMade) {
  struct SCase {
    std::optional<std::int32_t> count;
    bool running;
    bool inWindow;
    std::optional<std::int32_t> written;
  };
  // Running takes one stitch off, 5 to 4. Not running takes off two, 5 to 3, and three when the
  // sewing worker is active, 5 to 2. The result does not drop below 1: a count of 1 less one
  // stitch is still written as 1. Without a counter link nothing is written.
  const std::vector<SCase> cases{
      {5, true, false, 4}, {5, false, false, 3}, {5, false, true, 2}, {1, true, false, 1}, {std::nullopt, true, false, std::nullopt},
  };
  SWC::CInOpSegmentChange change(&controller);
  countElements(1, 2, 2);
  standAt(0, 0, 0);
  for (const SCase& c : cases) {
    links.clear();
    // Mode 2 is one of the recording modes of the table in the previous test. It is set again in
    // each round because the links were just emptied.
    longLink(PARI::SEW_LENGTH_CONTROL_MODE, 2);
    if (c.count) longLink(PARI::SEW_STITCH_COUNTER_AMOUNT, *c.count);
    driveRuns(c.running);
    ON_CALL(controller, isSewingWorkerActive()).WillByDefault(Return(c.inWindow));
    writes.clear();
    rewinds.clear();
    change.executeVirtualFunction();
    // Filtered by id, since the same run may also write the segment change, which is not the
    // subject here.
    const std::vector<swctest::SWrite> counts = writesOf(PARI::SEW_STITCH_COUNTER_AMOUNT);
    if (!c.written) {
      EXPECT_TRUE(counts.empty());
    } else {
      ASSERT_EQ(counts.size(), 1U);
      EXPECT_DOUBLE_EQ(counts[0].value, *c.written);
      // The counter is written with force, unlike the fixed key values, whose test requires force
      // to be off.
      EXPECT_TRUE(counts[0].force);
    }
    // The rewind goes from segment 0 to segment 1 of pattern 0 in every row, whatever happens to
    // the counter, even when there is none.
    EXPECT_EQ(rewinds, (std::vector<std::string>{"0 1 -1 true"}));
  }
}

TEST_F(KeyFunctionInOperations, AModeAnsweredWithAnotherIdIsAnAssertionFailure) {
  SWC::CInOpSegmentChange change(&controller);
  // Entered into the link table by hand so that the key and the id inside the parameter can
  // differ: the question is for the length control mode, the answer carries the stitch counter's
  // id. Its value 2 would be a valid mode, so only the id can cause the assertion.
  links[{PARI::SEW_LENGTH_CONTROL_MODE, -1}] =
      PARI::TParameterPtr(new CParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, new CVariant(std::int32_t{2})));
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { change.executeVirtualFunction(); }),
            "swc/defaultconfig/cinopsegmentchange");
}

// ---- securing on demand ----

MATCHER_P(IsSecuringMode, mode, "") {
  // The order of the tests matters: the short circuit keeps a null parameter from being
  // dereferenced and a parameter without a value from being read. A wrong argument then fails as a
  // mismatch and does not break the matcher.
  return !arg.isNull() && arg->getId() == PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND && SWC::hasValue(arg) &&
         arg->getValue(PARI::TEMP, true)->getLong() == mode;
}

TEST_F(KeyFunctionInOperations, SecuringOnDemandInsertsInTheModeLastPublished) {
  SWC::CInOpActionTemporaryImmediatelyInsertSecuringStitches securing(&controller);
  publish(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, new CVariant(std::int32_t{2}));
  // The published mode stays the same in both rounds; only the running state changes, and it must
  // arrive unchanged as the second argument.
  for (bool running : {false, true}) {
    driveRuns(running);
    EXPECT_CALL(controller, changeSecuringStitchMode(IsSecuringMode(2), running)).WillOnce(Return(true));
    securing.executeVirtualFunction();
    ::testing::Mock::VerifyAndClearExpectations(&controller);
  }
}

// ---- the function chains ----

TEST_F(KeyFunctionInOperations, TheSecuringKeyStopsTheChainsWhileItsChainIsNotIdle) {
  // A chain that never started is not idle: whatever the securing link,
  // the key only stops the chains and asks the chain nothing.
  struct SCase {
    bool sewingMode;
    std::optional<bool> securing;
    std::vector<std::string> requests;
  };
  // Outside sewing mode the key asks nothing. Inside it the three states of the securing link give
  // the same single request, which shows that the link plays no part while the chain is not idle.
  const std::vector<SCase> cases{
      {false, std::nullopt, {}},
      {true, std::nullopt, {"disableFunctionChains"}},
      {true, true, {"disableFunctionChains"}},
      {true, false, {"disableFunctionChains"}},
  };
  // Pins the precondition of the whole table. If a fresh chain were idle, the rows would exercise
  // a different branch and their expectations would mean nothing.
  ASSERT_FALSE(controller.securing().getIsIdle());
  SWC::CInOpFunctionChainSecuring key(&controller, &controller.securing());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(runKey(key, cases[i].sewingMode, cases[i].securing), cases[i].requests) << "case " << i;
  }
  // Calls the key directly, as only the processor is to change. Sewing mode is on and the last
  // row's link still stands, a state that has just produced disableFunctionChains, so an empty
  // list can only come from the missing processor.
  forgetRequests();
  sewing(true);
  SWC::setUniversalSewingProcessor(nullptr);
  key.executeVirtualFunction();
  EXPECT_TRUE(requests().empty()) << "nothing without a processor";
}

TEST_F(KeyFunctionInOperations, TheSecuringParameterIsWrittenAsItCame) {
  // Takes the path of an incoming parameter, not that of a key press: onParameterValue() passes
  // the value on, true becoming 1.0, and leaves chain and controller alone.
  SWC::CInOpFunctionChainSecuring key(&controller, &controller.securing());
  forgetRequests();
  key.onParameterValue(TParameterConstPtr(new CParameter(PARI::SEW_INSERT_SECURING_STITCHES, new CVariant(true))));
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_EQ(writes[0].id, PARI::SEW_INSERT_SECURING_STITCHES);
  EXPECT_DOUBLE_EQ(writes[0].value, 1.0);
  EXPECT_TRUE(requests().empty()) << "the chain is not asked";
}

TEST_F(KeyFunctionInOperations, TheBreakWithSecuringOpensTheChainAtTheCurrentPattern) {
  struct SCase {
    bool sewingMode;
    std::optional<bool> securing;
    std::vector<std::string> requests;
  };
  // The securing link decides the direction. If it is true, the chains are disabled and the
  // securing chain gets a cancel; if it is false, the single-mode stitches are disabled and the
  // chain is primed before it is started. Outside sewing mode nothing is asked.
  const std::vector<SCase> cases{
      {false, std::nullopt, {}},
      {true, true, {"disableFunctionChains", std::string(kSecuring) + "receiveEvSwcCancelFunctionChainSecuring()"}},
      {true,
       false,
       {"disableInsertSecuringStitchesInSingleMode", std::string(kSecuring) + "receiveEvSWCPrimeFunctionChain()",
        std::string(kSecuring) + "receiveEvSwcStartFunctionChainSecuring()"}},
  };
  // This operation is given the same chain object as the securing key, which is why the expected
  // chain requests carry the securing prefix.
  SWC::CInOpFunctionChainPatternTemporaryBreakAtEnd key(&controller, &controller.securing());
  standAt(3, 1, 0);
  stateOutput(PARI::SEW_PATTERN_REPEAT_REMAINDER, 4);  // a repetition does not hold the break back
  for (const SCase& c : cases) EXPECT_EQ(runKey(key, c.sewingMode, c.securing), c.requests);
}

TEST_F(KeyFunctionInOperations, TheBackKickTogglesTheNeedleOrRunsItsChainByTheBackwardMode) {
  struct SCase {
    std::optional<std::int32_t> mode;
    bool sewingMode;
    std::optional<bool> securing;
    std::vector<std::string> requests;
  };
  // With no published mode or with mode 1 the key toggles the needle, and the second row shows
  // that sewing mode is not needed for that. Mode 2 uses the chain, but only in sewing mode: a
  // false securing link starts it and a true one cancels it. Mode 3 does nothing.
  const std::vector<SCase> cases{
      {std::nullopt, true, std::nullopt, {"doReleaseNeedleToggle"}},
      {1, false, std::nullopt, {"doReleaseNeedleToggle"}},
      {2, false, std::nullopt, {}},
      {2,
       true,
       false,
       {"disableInsertSecuringStitchesInSingleMode",
        std::string(kBackKick) + "receiveEvSwcStartFunctionChainFootControllerBackKick()"}},
      {2,
       true,
       true,
       {"disableFunctionChains", std::string(kBackKick) + "receiveEvSwcCancelFunctionChainFootControllerBackKick()"}},
      {3, true, std::nullopt, {}},
  };
  SWC::CInOpFunctionChainFootControllerBackKick key(&controller, &controller.backKick());
  standAt(2, 0, 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SCase& c = cases[i];
    // The mode is a published value, not a link, so the clearing in runKey() does not reach it.
    // Without this line a row that publishes no mode could read one published earlier.
    PARI::detail::forgetLastParameterValues();
    if (c.mode) publish(PARI::FOOT_CONTROLLER_BACKWARD_MODE, new CVariant(*c.mode));
    EXPECT_EQ(runKey(key, c.sewingMode, c.securing), c.requests) << "case " << i;
  }
}

TEST_F(KeyFunctionInOperations, ARequestIsDroppedWhileOneOfItsClassIsOutstanding) {
  SWC::CInOpFunctionChainFootControllerBackKick key(&controller, &controller.backKick());
  standAt(2, 0, 0);
  publish(PARI::FOOT_CONTROLLER_BACKWARD_MODE, new CVariant(std::int32_t{2}));
  // The state is set by hand because runKey() takes the admitted requests after each run, and the
  // second press would then find nothing outstanding.
  boolLink(PARI::SEW_INSERT_SECURING_STITCHES, false);
  sewing(true);
  const std::string start = std::string(kBackKick) + "receiveEvSwcStartFunctionChainFootControllerBackKick()";
  forgetRequests();
  key.executeVirtualFunction();
  key.executeVirtualFunction();
  // The controller is asked once per press, so its request appears twice, but the chain admits the
  // start only once. The start stands last because requests() appends the chain lines after the
  // controller calls, not because it was admitted after the second press.
  EXPECT_EQ(requests(), (std::vector<std::string>{"disableInsertSecuringStitchesInSingleMode",
                                                   "disableInsertSecuringStitchesInSingleMode", start}));
  vyxtest::CSewingControllerMock::takeChainEvents();
  forgetRequests();
  key.executeVirtualFunction();
  EXPECT_EQ(requests(), (std::vector<std::string>{"disableInsertSecuringStitchesInSingleMode", start}))
      << "admitted again once the first was taken";
  // Takes the start admitted by the last press, so that this test leaves no request outstanding,
  // as runKey() does for its callers.
  vyxtest::CSewingControllerMock::takeChainEvents();
}

TEST_F(KeyFunctionInOperations, AChainOperationWithoutItsChainIsAnAssertionFailure) {
  // The assertion comes from the constructor: the lambda only builds the key and executes nothing.
  // A null chain is thus refused before the operation can be used.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { SWC::CInOpFunctionChainSecuring key(&controller, nullptr); }),
            "swc/defaultconfig/cinopfunctionchainsecuring");
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { SWC::CInOpFunctionChainPatternTemporaryBreakAtEnd key(&controller, nullptr); }),
            "swc/defaultconfig/cinopfunctionchainpatterntemporarybreakatend");
  EXPECT_EQ(
      vyxtest::assertionSourceOf([&] { SWC::CInOpFunctionChainFootControllerBackKick key(&controller, nullptr); }),
      "swc/defaultconfig/cinopfunctionchainfootcontrollerbackkick");
}

TEST_F(KeyFunctionInOperations, TheRegistryGivesTheChainOperationsTheControllersChains) {
  // Compares addresses, so the registry must hand over the controller's own objects and not equal
  // ones. The securing key and the pattern break have to share one chain, while the back kick has
  // its own.
  SWC::CSwcOperations operations(&controller);
  EXPECT_EQ(operations.getItsCInOpFunctionChainSecuring()->getItsChain(), &controller.securing());
  EXPECT_EQ(operations.getItsCInOpFunctionChainPatternTemporaryBreakAtEnd()->getItsChain(), &controller.securing());
  EXPECT_EQ(operations.getItsCInOpFunctionChainFootControllerBackKick()->getItsChain(), &controller.backKick());
  EXPECT_EQ(operations.getItsCInOpSegmentChange()->getItsCSwcCombinationStarter(), &starter);
  EXPECT_EQ(operations.getItsCInOpPatternRewind()->getItsCSwcCombinationStarter(), &starter);
}

// ---- pattern rewind ----

TEST_F(KeyFunctionInOperations, PatternRewindRewindsOnlyToThePatternStart) {
  struct SCase {
    std::optional<std::optional<bool>> combination;  // none: no link; inner none: a link without value
    std::vector<std::string> rewinds;
    std::string error;
  };
  // Only a combination link that is present and false leads to a rewind. True, a link without a
  // value and a missing link each end in an error line of their own and no rewind. An empty
  // std::optional<bool> fills the outer optional and leaves the inner one empty, whereas
  // std::nullopt empties the outer one.
  const std::vector<SCase> cases{
      {std::optional<bool>{false}, {"1 -1 -1 false"}, ""},
      {std::optional<bool>{true},
       {},
       "CInOpPatternRewind::notifyChange( SEW_ELEMENT_COMBINATION_INDEX )  rewind to CombinationStart not implemented"},
      {std::optional<bool>{}, {}, "CInOpPatternRewind::notifyChange( SEW_MODE_IS_COMBINATION )  no defined rewind"},
      {std::nullopt, {}, "CInOpPatternRewind::executeVirtualFunction()  SEW_MODE_IS_COMBINATION not supported by ControlLink"},
  };
  SWC::CInOpPatternRewind rewind(&controller);
  // Segment and element are not zero here, so the expected "1 -1 -1 false" shows that only the
  // pattern index is carried into the rewind.
  standAt(1, 2, 3);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SCase& c = cases[i];
    links.clear();
    // The outer optional decides whether a link exists, the inner one whether it has a value; only
    // then may the double dereference read the bool.
    if (c.combination) {
      if (*c.combination) {
        boolLink(PARI::SEW_MODE_IS_COMBINATION, **c.combination);
      } else {
        link(PARI::SEW_MODE_IS_COMBINATION, nullptr);
      }
    }
    rewinds.clear();
    lines.clear();
    rewind.executeVirtualFunction();
    EXPECT_EQ(rewinds, c.rewinds) << "case " << i;
    if (c.error.empty()) {
      // The successful row must not log an error of any kind, so the check looks for the error
      // prefix instead of one particular text.
      for (const std::string& line : lines.lines()) EXPECT_EQ(line.find("SWC/Error/"), std::string::npos) << line;
    } else {
      EXPECT_TRUE(lines.has("SWC/Error/Default> " + c.error)) << "case " << i;
    }
  }
}

TEST_F(KeyFunctionInOperations, TheSegmentStartAndOtherIdsAreOnlyReported) {
  SWC::CInOpPatternRewind rewind(&controller);
  // Neither parameter has a value, so the id alone selects the message. The segment index has a
  // text of its own, and the balance id ends in the general "no defined rewind".
  rewind.onParameterValue(TParameterConstPtr(new CParameter(PARI::SEW_ELEMENT_SEGMENT_INDEX)));
  rewind.onParameterValue(TParameterConstPtr(new CParameter(PARI::SEW_BALANCE_X)));
  EXPECT_TRUE(lines.has(
      "SWC/Error/Default> CInOpPatternRewind::notifyChange( SEW_ELEMENT_SEGMENT_INDEX )  rewind to SegmentStart not implemented"));
  EXPECT_TRUE(lines.has("SWC/Error/Default> CInOpPatternRewind::notifyChange( SEW_BALANCE_X )  no defined rewind"));
  // Checked after both calls, so it covers the two ids together: reporting must not be accompanied
  // by a rewind.
  EXPECT_TRUE(rewinds.empty());
}

}  // namespace
}  // namespace in_op_key_functions_test
