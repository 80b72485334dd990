// Dual-layered command records: what making one keeps and refuses, copies,
// the count and the pool.
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"

#include <gtest/gtest.h>

#include <array>

#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace rez_dual_layered_command_test {
namespace {

using REZ::CRezDualLayeredCommand;
using USPI::TDualLayeredCommandPtr;

// Making a record is checked in two parts: the five arguments must come back through their
// getters, and the fields create does not take must hold fixed starting values.
TEST(DualLayeredCommandMaking, KeepsTheValuesAndStartsTheOthersAtTheirDefaults) {
  // The arguments are, in order, the type, the absolute X, the X distance to the next, the feed Y
  // and the feed X. All five differ, so two swapped ones would show. The absolute X also fills the
  // initial absolute X, which is why 1.5 is expected twice.
  const TDualLayeredCommandPtr command = CRezDualLayeredCommand::create(11, 1.5, -0.5, 2.25, -3.0);
  EXPECT_EQ(command->getMyCommandType(), 11);
  EXPECT_EQ(command->getMyAbsoluteX(), 1.5);
  EXPECT_EQ(command->getMyInitialAbsoluteX(), 1.5);
  EXPECT_EQ(command->getMyXDistanceToNextAbsX(), -0.5);
  EXPECT_EQ(command->getMyFabricFeedY(), 2.25);
  EXPECT_EQ(command->getMyFabricFeedX(), -3.0);
  EXPECT_EQ(command->getMyBreakAtEnd(), 0);
  EXPECT_FALSE(command->getMyBreakFlag());
  EXPECT_FALSE(command->getMyAuxiliaryFlag());
  EXPECT_EQ(command->getMyExtraValue(), -1.0F);
  EXPECT_EQ(command->getMyAuxiliaryValue1(), 0.0F);
  EXPECT_EQ(command->getMyAuxiliaryValue2(), 0.0F);
}

// One call of create: the two feeds passed in, the two expected back, and the start of the warning
// between them.
struct SFeedCase {
  double ffy;
  double ffx;
  double storedFfy;
  double storedFfx;
  const char* warning;  // null: none
};

TEST(DualLayeredCommandMaking, FeedsBeyondAThousandAreReportedAndBecomeZero) {
  // The limit itself is still accepted, with either sign: 1000.0 and -1000.0 are stored as they
  // are. Each feed is judged on its own, so 1000.5 becomes 0.0 while the 1.0 beside it stays.
  constexpr auto kCases = std::to_array<SFeedCase>({
      {1000.0, -1000.0, 1000.0, -1000.0, nullptr},
      {1000.5, 1.0, 0.0, 1.0,
       "CRezDualLayeredCommand::CRezDualLayeredCommand(...)   myFabricFeedY = "},
      {1.0, -1000.5, 1.0, 0.0,
       "CRezDualLayeredCommand::CRezDualLayeredCommand(...)   myFabricFeedX = "},
  });
  for (const SFeedCase& c : kCases) {
    vyxtest::CTraceCapture trace;
    const TDualLayeredCommandPtr command = CRezDualLayeredCommand::create(10, 0.0, 0.0, c.ffy, c.ffx);
    EXPECT_EQ(command->getMyFabricFeedY(), c.storedFfy) << c.ffy;
    EXPECT_EQ(command->getMyFabricFeedX(), c.storedFfx) << c.ffx;
    if (c.warning == nullptr) {
      EXPECT_TRUE(trace.lines.empty()) << c.ffy;
    } else {
      // This must stop the test on failure, because lines[0] is read below. One line carries the
      // prefix, the field name and the note about the reset.
      ASSERT_EQ(trace.lines.size(), 1U) << c.ffy;
      EXPECT_EQ(trace.count(c.warning), 1U);
      EXPECT_EQ(trace.count("   =======> wird auf 0.0 gesetzt."), 1U);
      // Searching backwards from position 0 can only match at the very start, so this is a prefix
      // check.
      EXPECT_EQ(trace.lines[0].rfind("REZ/Warning/Processing> ", 0), 0U) << trace.lines[0];
    }
  }
}

TEST(DualLayeredCommandMaking, ATypeOfZeroOrBelowIsReportedAndStops) {
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)CRezDualLayeredCommand::create(0, 0, 0, 0, 0); }),
            CRezDualLayeredCommand::kAssertSource);
  EXPECT_EQ(trace.count(" invalid CommandType = eInvalidCommandType"), 1U);
}

TEST(DualLayeredCommandCopy, CarriesEverythingButTheAuxiliaryValuesAndTheHolders) {
  const TDualLayeredCommandPtr original = CRezDualLayeredCommand::create(11, 1.0, 2.0, 3.0, 4.0);
  // Set apart from the absolute X of 1.0, so a copy that merely refilled it from the constructor
  // argument would fail below.
  original->setMyInitialAbsoluteX(-1.0);
  original->setMyExtraValue(7.5F);
  original->setMyBreakAtEnd(2);
  original->setMyBreakFlag(true);
  const TDualLayeredCommandPtr copy = original->clone();
  EXPECT_NE(copy.get(), original.get());
  // The count is not copied: the new record starts with the one holder it has, the pointer clone
  // returned.
  EXPECT_EQ(static_cast<CRezDualLayeredCommand*>(copy.get())->getRefCount(), 1U);
  EXPECT_EQ(copy->getMyCommandType(), 11);
  EXPECT_EQ(copy->getMyAbsoluteX(), 1.0);
  EXPECT_EQ(copy->getMyXDistanceToNextAbsX(), 2.0);
  EXPECT_EQ(copy->getMyFabricFeedY(), 3.0);
  EXPECT_EQ(copy->getMyFabricFeedX(), 4.0);
  EXPECT_EQ(copy->getMyInitialAbsoluteX(), -1.0);
  EXPECT_EQ(copy->getMyExtraValue(), 7.5F);
  EXPECT_EQ(copy->getMyBreakAtEnd(), 2);
  EXPECT_TRUE(copy->getMyBreakFlag());
}

TEST(DualLayeredCommandPool, RecordsComeFromTheirPoolAndGoBackWithTheLastHolder) {
  // The pool is shared by the whole process, so the test compares with the count found here
  // instead of expecting 0.
  const std::size_t before = CRezDualLayeredCommand::getPool().getUsedCount();
  {
    const TDualLayeredCommandPtr first = CRezDualLayeredCommand::create(10, 0, 0, 0, 0);
    // Copying the pointer adds a holder, not a record: the count of holders is 2 while the pool's
    // use grows by one.
    TDualLayeredCommandPtr second = first;
    EXPECT_EQ(static_cast<CRezDualLayeredCommand*>(first.get())->getRefCount(), 2U);
    EXPECT_EQ(CRezDualLayeredCommand::getPool().getUsedCount(), before + 1);
  }
  EXPECT_EQ(CRezDualLayeredCommand::getPool().getUsedCount(), before);
}

TEST(DualLayeredCommandPool, ReleasingAtZeroStops) {
  // A bare new leaves the record without a holder, so its count is still 0 and the first release
  // is already one too many.
  CRezDualLayeredCommand* const command = new CRezDualLayeredCommand(10, 0, 0, 0, 0);
  EXPECT_EQ(vyxtest::assertionSourceOf([command] { command->release(); }),
            CRezDualLayeredCommand::kAssertSource);
  // No smart pointer holds the record, and the refused release did not free it, so it is deleted
  // by hand.
  delete command;
}

}  // namespace
}  // namespace rez_dual_layered_command_test
