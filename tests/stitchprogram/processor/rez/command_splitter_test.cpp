// The command splitter: commands cut into parts that fit the machine's feed
// ranges, the parts it keeps for the dual-layered update, its traces.
#include "stitchprogram/processor/rez/command_splitter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "processor_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace command_splitter_test {
namespace {

using REZ::CCommand;
using REZ::CCommandSplitter;
using REZ::RcCommandPtr;

// Tight on purpose: a third of 5.0 is 1.66666..., and the table expects 1.667, so a part that was
// not rounded to thousandths would miss by about 3e-4 and fail.
constexpr double kTolerance = 1e-9;

struct SRange {
  double minimum;
  double maximum;
};

// One part as it leaves the splitter.
struct SPart {
  double ffx;
  double ffy;
  std::int32_t type;
  double xDistance;
};

// A splitter bound to a processor that is set up over the machine tables;
// the feed ranges as the test needs them.
class CommandSplitter : public reztest::CProcessorFixture {
 protected:
  // The set-up has to come first, because range() looks the inputs up in the processor's machine
  // control inputs. The processor belongs to the base fixture, so it outlives the splitter that
  // holds its address.
  CommandSplitter() {
    processor.setUp(false);
    ranges(SRange{-3.0, 3.0}, SRange{-2.5, 2.5});
    splitter.setProcessor(&processor);
  }

  // May be called again after the splitter is bound: the limits are looked up later than
  // setProcessor, so a test can replace the ones set by the constructor.
  void ranges(std::optional<SRange> x, std::optional<SRange> y) {
    range(PARI::SEW_MACHINE_RANGE_FFX, x);
    range(PARI::SEW_MACHINE_RANGE_Y, y);
  }
  // No limits: the machine has no such control input.
  void range(std::int32_t id, std::optional<SRange> limits) {
    if (!limits) {
      processor.getMachineControlInputs().erase(id);
      return;
    }
    const REZ::TOperandPtr link = processor.findMachineControlInput(id);
    // A fatal assertion leaves only this helper, not the test or the constructor that called it.
    // It also needs a void function, which is why the constructor does not look the input up
    // itself.
    ASSERT_FALSE(link.isNull());
    const PARI::TParameterPtr parameter = link->getParameter();
    parameter->setMin(new PARI::CVariant(static_cast<float>(limits->minimum)));
    parameter->setMax(new PARI::CVariant(static_cast<float>(limits->maximum)));
  }

  // A dual-layered sew command of the feeds, X distance 0.4.
  static RcCommandPtr command(double ffx, double ffy) {
    // The order of create is easy to mix up: FFY stands before the X bounds, FFX comes last.
    return CCommand::create(REZ::eSewDualLayered, 0.2, 0.4, ffy, -10.0, 10.0, ffx);
  }

  // Every part of the command, as the processor takes them: reset, then one
  // fitting per part until the pending command is released.
  std::vector<SPart> split(const RcCommandPtr& given) {
    std::vector<SPart> parts;
    RcCommandPtr pending = given;
    // Restarts the cutting but does not drop the parts kept from earlier commands; the test of the
    // kept parts relies on that across two splits.
    splitter.reset();
    // The bound of ten ends the loop if the splitter never releases the pending command. No case
    // here needs more than three parts, so reaching it is a failure, reported below.
    for (int call = 0; call < 10 && !pending.isNull(); ++call) {
      RcCommandPtr output;
      const bool last = splitter.fitCommandInRanges(pending, output);
      // The return value and the released pointer say the same thing and must agree on each call,
      // not just on the last one.
      EXPECT_EQ(last, pending.isNull());
      parts.push_back({output->getMyFFX(), output->getMyFFY(), output->getType(),
                       output->getMyXDistanceToNextAbsX()});
    }
    EXPECT_TRUE(pending.isNull()) << "the command was never sent whole";
    return parts;
  }

  CCommandSplitter splitter;
};

// One feed pair and the parts expected of it, in the order they are sent. Only the last part keeps
// the sew type and the X distance of 0.4; those before it are moves of distance 0, so the stitch
// is formed once.
struct SSplitCase {
  const char* name;
  double ffx;
  double ffy;
  std::vector<SPart> parts;
  // The part count of the last axis that needed parts (0: none did).
  std::int32_t partCount;
};

TEST_F(CommandSplitter, CutsAFeedBeyondItsRangeIntoEqualParts) {
  constexpr std::int32_t kSew = REZ::eSewDualLayered;
  constexpr std::int32_t kMove = REZ::eMoveDualLayered;
  // The expected counts fit the whole quotient of feed and limit plus one: 5.0 / 2.5 gives 2 + 1 =
  // 3 parts, 5.0 / 3.0 gives 1 + 1 = 2, and 6.0 / 2.5 gives 2 + 1 = 3. With both axes cut, each is
  // divided by its own count, so X 4.0 goes out as 2.0, 2.0 and 0 beside three Y parts of -2.0.
  const std::array cases{
      SSplitCase{"in range: one part of its own type", 0.5, 2.0, {{0.5, 2.0, kSew, 0.4}}, 1},
      SSplitCase{"Y twice the range: one part more than the multiple",
                 0.0,
                 5.0,
                 {{0.0, 1.667, kMove, 0.0}, {0.0, 1.667, kMove, 0.0}, {0.0, 1.667, kSew, 0.4}},
                 3},
      SSplitCase{
          "X below its minimum", -5.0, 0.0, {{-2.5, 0.0, kMove, 0.0}, {-2.5, 0.0, kSew, 0.4}}, 2},
      SSplitCase{"no feed at all", 0.0, 0.0, {{0.0, 0.0, kSew, 0.4}}, 0},
      SSplitCase{"X two parts, Y three: X sends 0 in the third",
                 4.0,
                 -6.0,
                 {{2.0, -2.0, kMove, 0.0}, {2.0, -2.0, kMove, 0.0}, {0.0, -2.0, kSew, 0.4}},
                 3},
      SSplitCase{
          "a feed below its tolerance is sent as 0", 0.005, 0.04, {{0.0, 0.0, kSew, 0.4}}, 0},
  };
  for (const SSplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SPart> parts = split(command(c.ffx, c.ffy));
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(parts.size(), c.parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(parts[i].ffx, c.parts[i].ffx, kTolerance);
      EXPECT_NEAR(parts[i].ffy, c.parts[i].ffy, kTolerance);
      EXPECT_EQ(parts[i].type, c.parts[i].type);
      EXPECT_NEAR(parts[i].xDistance, c.parts[i].xDistance, kTolerance);
    }
    // The count is left unchecked where no axis needed parts.
    if (c.partCount > 0) {
      EXPECT_EQ(splitter.getPartCount(), c.partCount);
    }
  }
}

// split() copies only the pointer, so the splitter works with this very object. Were the type,
// feed or distance of a part written into it, they would show here.
TEST_F(CommandSplitter, LeavesTheHandedCommandAsItWas) {
  const RcCommandPtr given = command(0.0, 5.0);
  split(given);
  EXPECT_EQ(given->getType(), REZ::eSewDualLayered);
  EXPECT_DOUBLE_EQ(given->getMyFFY(), 5.0);
  EXPECT_DOUBLE_EQ(given->getMyXDistanceToNextAbsX(), 0.4);
}

TEST_F(CommandSplitter, SendsAnAxisWithoutRangeWhole) {
  // With the X limit of 3.0 still in place, 7.0 would be cut into three parts.
  ranges(std::nullopt, SRange{-2.5, 2.5});
  const std::vector<SPart> parts = split(command(7.0, 1.0));
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_DOUBLE_EQ(parts[0].ffx, 7.0);
  EXPECT_EQ(parts[0].type, REZ::eSewDualLayered);
}

TEST_F(CommandSplitter, KeepsTheLastThreePartsOfSplitCommands) {
  split(command(0.0, 5.0));
  ASSERT_FALSE(splitter.getMyCommandCurrent().isNull());
  EXPECT_EQ(splitter.getMyCommandCurrent()->getType(), REZ::eSewDualLayered);
  ASSERT_FALSE(splitter.getMyCommandPrev().isNull());
  EXPECT_EQ(splitter.getMyCommandPrev()->getType(), REZ::eMoveDualLayered);
  ASSERT_FALSE(splitter.getMyCommandPrevPrev().isNull());
  EXPECT_EQ(splitter.getMyCommandPrevPrev()->getType(), REZ::eMoveDualLayered);

  // A command in range leaves no part of its own: the older ones move on.
  const RcCommandPtr last = splitter.getMyCommandCurrent();
  split(command(0.0, 1.0));
  EXPECT_TRUE(splitter.getMyCommandCurrent().isNull());
  EXPECT_EQ(splitter.getMyCommandPrev().get(), last.get());

  RcCommandPtr previous;
  RcCommandPtr previousOfPrevious;
  // False comes back although both outputs are filled. They are copies, so a caller can change
  // them without touching the kept parts.
  EXPECT_FALSE(splitter.clonePreviousCommands(previous, previousOfPrevious));
  ASSERT_FALSE(previous.isNull());
  EXPECT_NE(previous.get(), last.get());
  EXPECT_DOUBLE_EQ(previous->getMyFFY(), last->getMyFFY());
  ASSERT_FALSE(previousOfPrevious.isNull());
  EXPECT_EQ(previousOfPrevious->getType(), REZ::eMoveDualLayered);
}

TEST_F(CommandSplitter, DoesNothingWithoutAPendingCommand) {
  RcCommandPtr pending;
  RcCommandPtr output = command(1.0, 1.0);
  // False without a pending command does not mean that more parts follow: the output keeps its old
  // command and nothing is kept.
  EXPECT_FALSE(splitter.fitCommandInRanges(pending, output));
  EXPECT_DOUBLE_EQ(output->getMyFFX(), 1.0);
  EXPECT_TRUE(splitter.getMyCommandCurrent().isNull());
}

TEST_F(CommandSplitter, TracesEachFittingAtLevelFourOnly) {
  {
    vyxtest::CTraceCapture trace;
    // Besides showing the silence at the default level, this split leaves three kept parts, so the
    // fitting traced below has a previous command and one before it.
    split(command(0.0, 5.0));
    EXPECT_TRUE(trace.lines.empty());
  }
  vyxtest::CTraceCapture trace;
  const reztest::CRezTraceLevel info(TCSI::eTraceInfo);
  split(command(0.0, 2.0));
  EXPECT_EQ(trace.count("REZ/Info/Default> coord  actionIdx = -1"), 1u);
  EXPECT_EQ(trace.count("REZ/Info/Default> coord  fitCommandInRanges(...)   OFF-------"), 1u);
  EXPECT_EQ(trace.count("REZ/Info/Default> coord  myCommandCurrent"), 1u);
  EXPECT_EQ(trace.count("REZ/Info/Default> coord  myCommandPrev FFY = "), 1u);
  EXPECT_EQ(trace.count("REZ/Info/Default> coord  myCommandPrevPrev FFY = "), 1u);
  // Cleared so that the count below covers the next split alone: 5.0 is cut into three parts, with
  // one line for each fitting.
  trace.lines.clear();
  split(command(0.0, 5.0));
  EXPECT_EQ(trace.count("coord  fitCommandInRanges(...)   ON--iiiiii"), 3u);
}

TEST(CommandSplitterBinding, WithoutProcessorIsAnAssertionFailure) {
  CCommandSplitter splitter;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { splitter.setProcessor(nullptr); }),
            CCommandSplitter::kAssertSource);
}

}  // namespace
}  // namespace command_splitter_test
