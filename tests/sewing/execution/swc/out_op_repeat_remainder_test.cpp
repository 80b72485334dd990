// The repeat remainder and the securing chain: the last repetition (a
// remainder of 1 or 0) starts securing when the chain waits for its trigger,
// at the current pattern in single mode and for the whole combination (-1)
// in combination mode, whichever remainder was notified.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "sewing/execution/swc/out_op_machine_functions.h"
#include "sewing/execution/swc/swc_function_chain_fixture.h"

namespace out_op_repeat_remainder_test {
namespace {

// The securing parameter's id, under which SetUp links both start indices that the cases expect, 2
// and -1.
constexpr std::int32_t k56 = PARI::SEW_INSERT_SECURING_STITCHES;

class OutOpRepeatRemainderChain : public swcchaintest::SwcFunctionChains {
 protected:
  void SetUp() override {
    SwcFunctionChains::SetUp();
    using ::testing::_;
    // The answer is looked up by id alone at each call, so a case may change `outputs` between
    // notifications. An id without an entry gives a null pointer; otherwise the caller gets its
    // own clone and the map keeps its parameter.
    ON_CALL(processor, getStateOutputParameter(_, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t) {
          const auto found = outputs.find(id);
          return found == outputs.end() ? PARI::TParameterPtr()
                                        : PARI::TParameterPtr(PARI::CParameter::clone(found->second.get()));
        });
    link(k56, 2, false);
    link(k56, -1, false);
    startChains();
    // Built last, since it keeps working with the raw pointer of `securing`; TearDown drops it
    // first, on the same thread and before the base takes down the rest.
    onSwc([&] { remainder = std::make_unique<SWC::COutOpRepeatRemainder>(&controller, securing.get()); });
  }
  void TearDown() override {
    onSwc([&] { remainder.reset(); });
    SwcFunctionChains::TearDown();
  }
  // Without a value the entry still exists but its value pointer is null, so the operation finds a
  // parameter that holds nothing, which differs from finding no parameter. A second call for the
  // same id replaces the entry.
  void remaining(std::int32_t id, std::optional<std::int32_t> value) {
    outputs[id] = PARI::TParameterConstPtr(
        new PARI::CParameter(id, value ? new PARI::CVariant(*value) : nullptr));
  }

  std::map<std::int32_t, PARI::TParameterConstPtr> outputs;
  std::unique_ptr<SWC::COutOpRepeatRemainder> remainder;
};

TEST_F(OutOpRepeatRemainderChain, TheLastRepetitionStartsAPendingSecuring) {
  using namespace PARI;
  // `notified` is only the id passed to the handler; the two remainders are what the processor
  // answers when asked.
  struct SCase {
    bool combination;
    bool primed;
    std::int32_t notified;
    std::optional<std::int32_t> combinationRemainder;
    std::optional<std::int32_t> patternRemainder;
    std::optional<std::int32_t> start;  // none: not started
  };
  // In the third row single mode ignores the combination's 1 because the pattern still has 2 to
  // go; in the last row combination mode ignores the pattern's 1 because the combination has 3.
  // The fifth row has a fitting remainder but an unprimed chain, so nothing starts.
  const SCase cases[] = {
      {false, true, SEW_PATTERN_REPEAT_REMAINDER, 5, 1, 2},
      {false, true, SEW_SEGMENT_REPEAT_REMAINDER, 5, 0, 2},
      {false, true, SEW_PATTERN_REPEAT_REMAINDER, 1, 2, std::nullopt},
      {false, true, SEW_PATTERN_REPEAT_REMAINDER, 1, std::nullopt, std::nullopt},
      {false, false, SEW_PATTERN_REPEAT_REMAINDER, 1, 1, std::nullopt},
      {true, true, SEW_PATTERN_REPEAT_REMAINDER, 1, 5, -1},
      {true, true, SEW_COMBINATION_REPEAT_REMAINDER, 0, 5, -1},
      {true, true, SEW_COMBINATION_REPEAT_REMAINDER, 3, 1, std::nullopt},
  };
  for (const SCase& c : cases) {
    // A case that started the chain leaves it running, and one that only primed it leaves it
    // waiting; both must be cancelled before the next case.
    if (!securing->isInIdle()) onSwc([&] { securing->receiveEvSwcCancelFunctionChainSecuring(); });
    ASSERT_TRUE(securing->isInIdle());
    // Primed with 2, which is the start index expected in single mode; combination mode must still
    // start at -1.
    if (c.primed) onSwc([&] { securing->receiveEvSWCPrimeFunctionChain(2); });
    combinationMode = c.combination;
    remaining(SEW_COMBINATION_REPEAT_REMAINDER, c.combinationRemainder);
    remaining(SEW_PATTERN_REPEAT_REMAINDER, c.patternRemainder);
    // Kept at 7 throughout, so the second row, notified for the segment, can start only through
    // the pattern's remainder of 0.
    remaining(SEW_SEGMENT_REPEAT_REMAINDER, 7);
    onSwc([&] { remainder->onSOChangeValue(c.notified); });
    EXPECT_EQ(securing->isInRunningSWCPart(), c.start.has_value())
        << c.combination << " " << c.notified << " primed " << c.primed;
    if (c.start) {
      EXPECT_EQ(securing->getStartPatternIndex(), *c.start);
    }
    forget();
  }
}

}  // namespace
}  // namespace out_op_repeat_remainder_test
