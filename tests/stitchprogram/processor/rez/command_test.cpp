// Stitch commands: the rounding and clamping setters, what construction keeps
// and refuses, copies, folding one command into another, the type texts,
// properties, the count and the pool.
#include "stitchprogram/processor/rez/command.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "parameters/pari/param_ids.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"
#include "rez_test_support.h"

namespace command_test {
namespace {

using REZ::CCommand;
using REZ::RcCommandPtr;

// The source text that a failed assertion of the command carries. The catcher hands it back, or an
// empty text when nothing failed, so comparing with it also shows that the command and not another
// class refused.
constexpr const char* kSource = "rez/defaultconfig/ccommand";

// A stitch with the stitch supply's bounds.
RcCommandPtr stitch(double absoluteX = 0.0, double xDistance = 0.0) {
  // Absolute X and the X distance go through the constructor, which neither rounds nor clamps; a
  // test that wants stored values to be normalised has to use the setters.
  return CCommand::create(REZ::eSew, absoluteX, xDistance, 0.0, -4.5, 4.5, 0.0);
}

// ---- setters ----

enum class ESetter { eAbsoluteX, eXDistance, eFFX, eFFY };

struct SSetterCase {
  ESetter setter;
  double given;
  double stored;
};

// Absolute X is held within the command's own bounds, here -4.5 to 4.5, and the X distance within
// -9 to 9. The feeds are rounded but not clamped: 1234.5678 is stored as 1234.568, although the
// constructor would turn such a feed into 0.
TEST(CommandSetters, RoundToThousandthsThenClampIntoTheRange) {
  constexpr auto kCases = std::to_array<SSetterCase>({
      {ESetter::eAbsoluteX, 5.0, 4.5},
      {ESetter::eAbsoluteX, -4.5004, -4.5},
      {ESetter::eAbsoluteX, 1.2346, 1.235},
      {ESetter::eAbsoluteX, -1.2346, -1.235},
      {ESetter::eAbsoluteX, 4.4996, 4.5},
      {ESetter::eXDistance, 12.0, 9.0},
      {ESetter::eXDistance, -12.0, -9.0},
      {ESetter::eXDistance, 8.99949, 8.999},
      {ESetter::eFFX, 2.71828, 2.718},
      {ESetter::eFFX, 1234.5678, 1234.568},
      {ESetter::eFFY, -0.00049, 0.0},
      {ESetter::eFFY, -3.14159, -3.142},
  });
  for (const SSetterCase& c : kCases) {
    // A new command for each case, with 1.0 and 2.0 as known values, so that a setter that also
    // moves the other X field is noticed.
    const RcCommandPtr command = stitch(1.0, 2.0);
    double stored = 0.0;
    switch (c.setter) {
      case ESetter::eAbsoluteX:
        command->setMyAbsoluteX(c.given);
        stored = command->getMyAbsoluteX();
        EXPECT_EQ(command->getMyXDistanceToNextAbsX(), 2.0);
        break;
      case ESetter::eXDistance:
        command->setMyXDistanceToNextAbsX(c.given);
        stored = command->getMyXDistanceToNextAbsX();
        EXPECT_EQ(command->getMyAbsoluteX(), 1.0) << "absolute X is not touched";
        break;
      case ESetter::eFFX:
        command->setMyFFX(c.given);
        stored = command->getMyFFX();
        break;
      case ESetter::eFFY:
        command->setMyFFY(c.given);
        stored = command->getMyFFY();
        break;
    }
    // Thousandths such as 1.235 have no exact binary form, hence the small margin. It also lets
    // -0.00049, which rounds to zero, pass whichever sign the zero has.
    EXPECT_NEAR(stored, c.stored, 1e-12) << static_cast<int>(c.setter) << " " << c.given;
  }
}

// ---- construction ----

TEST(CommandConstruction, KeepsWhatItIsGivenAndStartsTheRestAtTheirInitialValues) {
  // Each value breaks a rule of the setters: 7.0 lies beyond the maximum of 4.5, -12.3456 beyond
  // -9, and the feeds have more than three decimals. Exact comparison below then shows that
  // construction bypasses those rules.
  const RcCommandPtr command =
      CCommand::create(REZ::eMove, 7.0, -12.3456, 0.12345, -4.5, 4.5, -0.98765);
  EXPECT_EQ(command->getType(), REZ::eMove);
  EXPECT_EQ(command->getMyAbsoluteX(), 7.0) << "the constructor does not clamp";
  EXPECT_EQ(command->getMyXDistanceToNextAbsX(), -12.3456);
  EXPECT_EQ(command->getMyFFY(), 0.12345) << "nor round";
  EXPECT_EQ(command->getMyFFX(), -0.98765);
  EXPECT_EQ(command->getMyMinX(), -4.5);
  EXPECT_EQ(command->getMyMaxX(), 4.5);
  // The tension starts at -1 and not at 0 like the other numbers, so a tension set to 0 can be
  // told from one that was never set.
  EXPECT_EQ(command->getMyThreadTension(), -1.0F);
  EXPECT_EQ(command->getMyBreakAtEnd(), 0);
  EXPECT_EQ(command->getMyAngle(), 0.0);
  EXPECT_EQ(command->getMyBalanceX(), 0.0F);
  EXPECT_EQ(command->getMyBalanceY(), 0.0F);
  EXPECT_FALSE(command->getMyIsFadingToBreak());
  EXPECT_FALSE(command->getMyIsConcatenationStitch());
  EXPECT_FALSE(command->getMyIsConnectingStitch());
  EXPECT_FALSE(command->getMyIsSecuringStitch());
  // The pointer returned by create already holds the one reference; a raw clone, in contrast,
  // starts at 0.
  EXPECT_EQ(command->getRefCount(), 1u);
}

struct SFeedCase {
  double ffx;
  double ffy;
  double keptFFX;
  double keptFFY;
  std::size_t warnings;
};

// The limit itself is allowed: 1000.0 and -1000.0 stay, 1000.5 and -1000.01 become 0. Each feed is
// judged alone, so a bad FFX leaves an FFY of 3.0 as it is.
TEST(CommandConstruction, FeedsBeyondAThousandAreReportedAndBecomeZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto cases = std::to_array<SFeedCase>({
      {1000.0, -1000.0, 1000.0, -1000.0, 0},
      {1000.5, 3.0, 0.0, 3.0, 1},
      {-2.0, -1000.01, -2.0, 0.0, 1},
      {nan, 2000.0, 0.0, 0.0, 2},
  });
  for (const SFeedCase& c : cases) {
    vyxtest::CTraceCapture trace;
    const RcCommandPtr command = CCommand::create(REZ::eSew, 0.0, 0.0, c.ffy, -4.5, 4.5, c.ffx);
    EXPECT_EQ(command->getMyFFX(), c.keptFFX) << c.ffx;
    EXPECT_EQ(command->getMyFFY(), c.keptFFY) << c.ffy;
    // The total number of lines is checked too, so no other message may come with the warnings;
    // two bad feeds give two lines.
    EXPECT_EQ(trace.lines.size(), c.warnings);
    const std::size_t ffx = trace.count(
        "REZ/Warning/Default> REZ::CCommand::CCommand(...)    hier kommt ein falsches FFX daher: "
        "mxFFX = ");
    const std::size_t ffy = trace.count(
        "REZ/Warning/Default> REZ::CCommand::CCommand(...)    hier kommt ein falsches FFY daher: "
        "mxFFY = ");
    EXPECT_EQ(ffx + ffy, c.warnings);
  }
}

TEST(CommandConstruction, ATypeOfZeroOrBelowIsReportedAndIsAnAssertionFailure) {
  // The lowest 32-bit value is written as a difference because 2147483648 does not fit an int
  // literal.
  for (const std::int32_t type : {0, -1, -2147483647 - 1}) {
    vyxtest::CTraceCapture trace;
    // The memory is taken from the pool before the constructor sees the type, so a refused command
    // must give its block back. The count is compared with its earlier value, as the pool is
    // shared by all commands of the program.
    const std::size_t usedBefore = CCommand::getPool().getUsedCount();
    EXPECT_EQ(vyxtest::assertionSourceOf(
                  [type] { (void)CCommand::create(type, 0.0, 0.0, 0.0, -1.0, 1.0, 0.0); }),
              kSource)
        << type;
    EXPECT_EQ(trace.count("REZ/Error/Default>  invalid CommandType = eInvalidCommandType"), 1u);
    EXPECT_EQ(CCommand::getPool().getUsedCount(), usedBefore) << "the block went back";
  }
  // There is no upper check: 12 and 2147483647 name no enumerator and are still accepted. Only
  // zero and negative types are refused.
  for (const std::int32_t type : {1, 11, 12, 999, 2147483647}) {
    EXPECT_EQ(vyxtest::assertionSourceOf(
                  [type] { (void)CCommand::create(type, 0.0, 0.0, 0.0, -1.0, 1.0, 0.0); }),
              "")
        << type;
  }
}

// ---- copies ----

TEST(CommandClone, CopiesEveryFieldThroughTheSettersAndThePropertiesIntoASetOfItsOwn) {
  // The out-of-range values can get in only through the constructor. Because the clone uses the
  // setters, copy and source differ on purpose: 7.0 becomes 4.5, 12.34567 becomes 9.0, 1.00049
  // becomes 1.0 and -2.00051 becomes -2.001.
  const RcCommandPtr source = CCommand::create(REZ::eStopSkip, 7.0, 12.34567, 1.00049, -4.5,
                                               4.5, -2.00051);
  source->setMyAngle(33.3);
  source->setMyBalanceX(0.25F);
  source->setMyBalanceY(-0.5F);
  source->setMyBreakAtEnd(2);
  source->setMyIsFadingToBreak(true);
  source->setMyIsSecuringStitch(true);
  source->setMyIsConcatenationStitch(true);
  source->setMyIsConnectingStitch(true);
  source->setMyThreadTension(4.5F);
  ASSERT_TRUE(source->addProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, 31)));

  // clone returns a raw pointer with a count of 0; wrapping it at once takes the first reference
  // and makes this pointer responsible for the copy.
  const RcCommandPtr copy(CCommand::clone(source.get()));
  EXPECT_NE(copy.get(), source.get());
  EXPECT_EQ(copy->getRefCount(), 1u) << "a clone comes without a reference";
  EXPECT_EQ(copy->getType(), REZ::eStopSkip);
  EXPECT_EQ(copy->getMyMinX(), -4.5);
  EXPECT_EQ(copy->getMyMaxX(), 4.5);
  EXPECT_EQ(copy->getMyAbsoluteX(), 4.5) << "clamped on the way";
  EXPECT_EQ(copy->getMyXDistanceToNextAbsX(), 9.0);
  EXPECT_NEAR(copy->getMyFFY(), 1.0, 1e-12) << "rounded on the way";
  EXPECT_NEAR(copy->getMyFFX(), -2.001, 1e-12);
  EXPECT_EQ(copy->getMyAngle(), 33.3);
  EXPECT_EQ(copy->getMyBalanceX(), 0.25F);
  EXPECT_EQ(copy->getMyBalanceY(), -0.5F);
  EXPECT_EQ(copy->getMyBreakAtEnd(), 2);
  EXPECT_TRUE(copy->getMyIsFadingToBreak());
  EXPECT_TRUE(copy->getMyIsSecuringStitch());
  EXPECT_TRUE(copy->getMyIsConcatenationStitch());
  EXPECT_TRUE(copy->getMyIsConnectingStitch());
  EXPECT_EQ(copy->getMyThreadTension(), 4.5F);

  ASSERT_TRUE(copy->hasProperty(PARI::SEW_PATTERN_TYPE));
  // Changes the copy only. If both commands shared one parameter object, the source would now read
  // 44.
  copy->getProperty(PARI::SEW_PATTERN_TYPE)->setTempLong(44);
  EXPECT_EQ(source->getProperty(PARI::SEW_PATTERN_TYPE)->getValue(PARI::TEMP, true)->getLong(), 31)
      << "the copy's property is its own";
}

TEST(CommandClone, OfNoCommandIsReportedAndIsAnAssertionFailure) {
  vyxtest::CTraceCapture trace;
  // The warning is written before the assertion fails, so the trace still tells what happened.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)CCommand::clone(nullptr); }), kSource);
  EXPECT_EQ(trace.count("REZ/Warning/Default> CCommand::clone()  this isNull  !!!"), 1u);
}

// ---- incrementValues ----

struct SIncrementCase {
  // The break and the fading flag are folded together. A command with a break of its own keeps
  // that break, and fading is then on if either command had it. A command with a break of 0 takes
  // the other's break, and its fading ends up off even if both had it on, as in the first case.
  std::int32_t breakAtEnd;
  bool fading;
  std::int32_t otherBreakAtEnd;
  bool otherFading;
  std::int32_t resultBreakAtEnd;
  bool resultFading;
};

TEST(CommandIncrementValues, SumsDistancesFeedsAndBalancesAndTakesTheOthersPositionAndType) {
  constexpr auto kCases = std::to_array<SIncrementCase>({
      {0, true, 3, true, 3, false},
      {0, false, 0, true, 0, false},
      {2, false, 3, true, 2, true},
      {2, true, 0, false, 2, true},
      {1, false, 0, false, 1, false},
  });
  for (const SIncrementCase& c : kCases) {
    const RcCommandPtr command = CCommand::create(REZ::eStartSkip, 1.0, 2.0, 0.5, -4.5, 4.5, 0.25);
    command->setMyBalanceX(0.5F);
    command->setMyBalanceY(1.0F);
    command->setMyBreakAtEnd(c.breakAtEnd);
    command->setMyIsFadingToBreak(c.fading);
    // The constructor leaves -1.2346 and 0.1234 unrounded; they are rounded when the fold stores
    // them. FFY gives 0.5 + 0.1234 = 0.6234, stored as 0.623.
    const RcCommandPtr other = CCommand::create(REZ::eSew, -1.2346, 8.0, 0.1234, -4.5, 4.5, 0.3);
    other->setMyBalanceX(0.25F);
    other->setMyBalanceY(-2.0F);
    other->setMyBreakAtEnd(c.otherBreakAtEnd);
    other->setMyIsFadingToBreak(c.otherFading);

    command->incrementValues(other);
    EXPECT_EQ(command->getMyXDistanceToNextAbsX(), 9.0) << "2 + 8, clamped";
    // Replaced, not added: a sum would give 1.0 - 1.2346, about -0.235.
    EXPECT_NEAR(command->getMyAbsoluteX(), -1.235, 1e-12);
    EXPECT_NEAR(command->getMyFFX(), 0.55, 1e-12);
    EXPECT_NEAR(command->getMyFFY(), 0.623, 1e-12);
    // Quarters and halves are exact in a float, so the balances can be compared without a margin.
    EXPECT_EQ(command->getMyBalanceX(), 0.75F);
    EXPECT_EQ(command->getMyBalanceY(), -1.0F);
    EXPECT_EQ(command->getType(), REZ::eSew);
    EXPECT_EQ(command->getMyBreakAtEnd(), c.resultBreakAtEnd) << c.breakAtEnd;
    EXPECT_EQ(command->getMyIsFadingToBreak(), c.resultFading) << c.breakAtEnd;
  }
}

TEST(CommandIncrementValues, WithNoOtherCommandChangesNothing) {
  const RcCommandPtr command = CCommand::create(REZ::eStartSkip, 1.0, 2.0, 0.5, -4.5, 4.5, 0.25);
  // No break but fading on is the one state that a fold would always clear. Should the missing
  // command be treated as an empty one, the flag would be lost and the last check would notice.
  command->setMyBreakAtEnd(0);
  command->setMyIsFadingToBreak(true);
  command->incrementValues(RcCommandPtr());
  EXPECT_EQ(command->getType(), REZ::eStartSkip);
  EXPECT_EQ(command->getMyAbsoluteX(), 1.0);
  EXPECT_EQ(command->getMyXDistanceToNextAbsX(), 2.0);
  EXPECT_EQ(command->getMyFFX(), 0.25);
  EXPECT_EQ(command->getMyFFY(), 0.5);
  EXPECT_TRUE(command->getMyIsFadingToBreak());
}

TEST(CommandIncrementValues, EchoesTheFoldOnlyWhileInfoLinesAreOn) {
  const RcCommandPtr other = CCommand::create(REZ::eSew, 1.5, 0.5, 0.0, -4.5, 4.5, 0.0);
  {
    vyxtest::CTraceCapture trace;
    // The temporary stitch lives until the end of the statement, long enough for the call.
    stitch()->incrementValues(other);
    EXPECT_TRUE(trace.lines.empty());
  }
  vyxtest::CTraceCapture trace;
  const reztest::CRezTraceLevel info(TCSI::eTraceInfo);
  stitch()->incrementValues(other);
  ASSERT_EQ(trace.lines.size(), 2u);
  EXPECT_EQ(trace.lines[0],
            "REZ/Info/Default> CCommand::incrementValues( auf diesem Command (this) muss der "
            "andere Command (Other) addiert werden )");
  // The accumulated values are printed after the fold, so 0 + 0.5 and the other's 1.5 appear with
  // the new type. They follow each other without separators, and the text is compared whole.
  EXPECT_EQ(trace.lines[1],
            "REZ/Info/Default> CCommand::incrementValues()accu RelX = 0.5accu AbsX = 1.5eSew");
}

// ---- type texts ----

TEST(CommandTypeText, IsTheEnumeratorNameAndInvalidForAnyOtherValue) {
  struct SCase {
    std::int32_t type;
    const char* text;
  };
  // The types are given as plain numbers, so renumbering the enumerators would also fail here. 999
  // has a text of its own while 998 has not, and 12 has none although the constructor accepts it.
  constexpr auto kCases = std::to_array<SCase>({
      {1, "eCombinationOrigin"}, {2, "ePatternOrigin"},     {3, "eSegmentOrigin"},
      {4, "eSew"},               {5, "eMove"},              {6, "eStartSkip"},
      {7, "eStopSkip"},          {8, "eStopSkipMove"},      {9, "eSewOrigin"},
      {10, "eSewDualLayered"},   {11, "eMoveDualLayered"},  {999, "eAlsoInvalidCommandType"},
      {0, "eInvalidCommandType"}, {12, "eInvalidCommandType"}, {-4, "eInvalidCommandType"},
      {998, "eInvalidCommandType"},
  });
  for (const SCase& c : kCases) EXPECT_STREQ(CCommand::typeName(c.type), c.text) << c.type;
  EXPECT_STREQ(stitch()->getTypeAsString(), "eSew");
}

// ---- properties ----

TEST(CommandProperties, ComeWithTheFirstOneAddedAndNoneIsRefused) {
  const RcCommandPtr command = stitch();
  EXPECT_FALSE(command->hasProperty(PARI::SEW_PATTERN_TYPE));
  // Asking a command that has no properties yet is allowed and gives a null pointer.
  EXPECT_TRUE(command->getProperty(PARI::SEW_PATTERN_TYPE).isNull());
  // A refused null parameter must not leave anything behind that looks like a property.
  EXPECT_FALSE(command->addProperty(PARI::TParameterPtr()));
  EXPECT_FALSE(command->hasProperty(PARI::SEW_PATTERN_TYPE));
  EXPECT_TRUE(command->addProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, 32)));
  EXPECT_TRUE(command->hasProperty(PARI::SEW_PATTERN_TYPE));
  EXPECT_FALSE(command->hasProperty(PARI::SEW_MAX_SPEED));
  EXPECT_EQ(command->getProperty(PARI::SEW_PATTERN_TYPE)->getValue(PARI::DEFAULT, false)->getLong(),
            32);
}

// ---- count and pool ----

TEST(CommandCount, DroppingAReferenceAtZeroIsAnAssertionFailure) {
  // A raw clone is needed to get a command with a count of 0. The stitch it is taken from is a
  // temporary that lives until the clone is made.
  CCommand* command = CCommand::clone(stitch().get());
  EXPECT_EQ(command->getRefCount(), 0u);
  EXPECT_EQ(vyxtest::assertionSourceOf([command] { command->release(); }), kSource);
  // The count stays at 0 after the refusal; had it gone below, the unsigned value would have
  // wrapped to a huge number of references.
  EXPECT_EQ(command->getRefCount(), 0u);
  // No pointer ever took a reference, so nothing else would free this command.
  delete command;
}

TEST(CommandPool, CommandsComeFromTheirPoolWhichServesNoOtherSize) {
  // Other live commands may use the same pool, so only the difference to this count is meaningful.
  const std::size_t before = CCommand::getPool().getUsedCount();
  {
    const RcCommandPtr a = stitch();
    const RcCommandPtr b = stitch();
    EXPECT_EQ(CCommand::getPool().getUsedCount(), before + 2);
  }
  EXPECT_EQ(CCommand::getPool().getUsedCount(), before);
  // The pool hands out blocks of one size and asserts under its own source, not the command's. A
  // derived class with more fields that inherited this operator new would run into the same
  // assertion.
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [] { (void)CCommand::operator new(sizeof(CCommand) + 8); }),
            "mmu/defaultconfig/cpagedpool");
}

}  // namespace
}  // namespace command_test
