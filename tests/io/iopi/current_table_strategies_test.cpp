// The strategies of step divisor and coil-current tables: the sine/cosine,
// OM2 and pattern tables with their codes, what each hands the receiver, and
// the values that no table can be built from.
#include "io/iopi/current_table_strategies.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/iopi/iopi_statics.h"
#include "io/iopi/ramp_strategies.h"
#include "io/iopi/stepper_ramp_single_step.h"
#include "ramp_support.h"
#include "serialization/seri/text_file.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/trace_capture.h"

namespace current_table_strategies_test {
namespace {

using IOPI::CStepperRampStrategyRoot;
using IOPI::CStepperRampStrategySetCalculatedCurrentTable;
using IOPI::CStepperRampStrategySetCurrentTable;
using IOPI::CStepperRampStrategySetCurrentTableOM2;
using IOPI::CStepperRampStrategySetPatternTableQuira;
using IOPI::CStepperRampStrategyUseCurrentTable;
using IOPI::CStepperRampStrategyUseCurrentTableItemIndex;
using IOPI::CStepperRampStrategyUseStepDivisor;
using IOPI::IStepperRampStrategy;
using iopitest::CRampLog;
using iopitest::make;
using iopitest::makeRoot;
using iopitest::xmlTree;
using TTable = IStepperRampStrategy::TCurrentTable;
using TLog = std::vector<std::string>;

// Entries are signed, and a code such as 0xFF000004 is negative as a 32-bit signed number. The
// conversion lets it be compared with unsigned literals, and at() throws if the position is
// outside the table.
std::uint32_t entry(const TTable& table, std::size_t index) {
  return static_cast<std::uint32_t>(table.at(index));
}

// --- the sine/cosine table ---

struct SSineCase {
  // Scales both magnitudes. A factor of 1.0 peaks at 0xFF, while 0.5 gives 127.5, which is cut to
  // 0x7F.
  double factor;
  bool reverse;
  // Entries from the first position on.
  std::vector<std::uint32_t> first;
  // Further entries by position.
  std::vector<std::pair<std::size_t, std::uint32_t>> at;
};

// The top byte is the magnitude of coil A and follows the cosine, the next byte is that of coil B
// and follows the sine; both are cut to whole numbers. With 32 positions to a period, position 1
// is 11.25 degrees: 255 * 0.981 = 250.1 gives 0xFA and 255 * 0.195 = 49.7 gives 0x31. In the low
// byte, the upper four bits belong to coil A and the lower four to coil B: 0 is positive, 4 is
// zero and 8 is negative. Position 16 is thus 0xFF000084, coil A negative and coil B without
// current.
const std::vector<SSineCase> kSineCases = {
    {1.0,
     false,
     {0xFF000004, 0xFA310000, 0xEB610000, 0xD48D0000, 0xB4B40000, 0x8DD40000, 0x61EB0000, 0x31FA0000,
      0x00FF0040},
     {{16, 0xFF000084}, {24, 0x00FF0048}}},
    {1.0, true, {0xFF000004, 0xFA310008, 0xEB610008}, {{16, 0xFF000084}, {24, 0x00FF0040}}},
    {0.5, false, {0x7F000004, 0x7D180000, 0x75300000, 0x6A460000, 0x5A5A0000}, {}},
};

TEST(CalculatedCurrentTable, MagnitudesAndSignFlagsOfBothCoils) {
  for (const SSineCase& c : kSineCases) {
    SCOPED_TRACE(testing::Message() << c.factor << (c.reverse ? " reversed" : " forward"));
    auto strategy = make<CStepperRampStrategySetCalculatedCurrentTable>("Sine", 0, c.factor, c.reverse);
    const TTable& table = strategy->getTable();
    // Fatal, because the loops below index into the table.
    ASSERT_EQ(table.size(), 32u);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(entry(table, i), c.first[i]) << i;
    for (const auto& [index, value] : c.at) EXPECT_EQ(entry(table, index), value) << index;
  }
}

TEST(CalculatedCurrentTable, NoCurrentMarksBothCoilsZeroInEitherOrder) {
  for (bool reverse : {false, true}) {
    // With factor 0 the magnitudes vanish and so do the signs: each position has the zero code 4
    // for both coils, which makes 0x44, and none keeps an 8 from a negative half-wave.
    auto off = make<CStepperRampStrategySetCalculatedCurrentTable>("Off", 0, 0.0, reverse);
    EXPECT_EQ(off->getTable(), TTable(32, 0x44)) << reverse;
  }
}

TEST(CalculatedCurrentTable, ReversedItTakesThePositionsBackwards) {
  auto forwardStrategy = make<CStepperRampStrategySetCalculatedCurrentTable>("F", 0, 0.8, false);
  auto backwardStrategy = make<CStepperRampStrategySetCalculatedCurrentTable>("B", 0, 0.8, true);
  const TTable& forward = forwardStrategy->getTable();
  const TTable& backward = backwardStrategy->getTable();
  // Position 0 is compared alone, as it is the start in both directions and its partner 32 - 0
  // would lie past the end of the table.
  EXPECT_EQ(backward[0], forward[0]);
  for (std::size_t i = 1; i < 32; ++i) {
    // Same magnitudes, coil B mirrored.
    EXPECT_EQ(entry(backward, i) & 0xFFFF00F0u, entry(forward, 32 - i) & 0xFFFF00F0u) << i;
  }
}

// --- the OM2 table ---

TEST(OM2CurrentTable, EachLevelHasItsCode) {
  // Indexed by level + 3, so level -3 has code 8, level 0 has code 4 and level 3 has code 0. The
  // codes of the negative levels are those with the bit of value 8 set.
  const std::array<std::uint32_t, 7> codes = {8, 10, 11, 4, 3, 2, 0};
  for (std::int32_t level = -3; level <= 3; ++level) {
    auto om2 = make<CStepperRampStrategySetCurrentTableOM2>(
        "OM2", 1, std::vector<std::int32_t>(16, level), std::vector<std::int32_t>(16, 0));
    // The code of coil A goes into the upper four bits, and the 4 added is the zero code of coil
    // B. Level 1 gives 3 * 16 + 4 = 52, or 0x34, at all 16 positions.
    EXPECT_EQ(om2->getTable(), TTable(16, static_cast<std::int32_t>(codes[static_cast<std::size_t>(level + 3)] * 16 + 4)))
        << level;
  }
}

TEST(OM2CurrentTable, BothCoilsInOneEntry) {
  struct SCase {
    std::int32_t a;
    std::int32_t b;
    std::int32_t entry;
  };
  // Different levels show which half belongs to which coil: for -1 and 2 the codes are 11 and 2,
  // which makes 0xB2. Swapped coils would give 0x2B.
  for (const SCase& c : std::to_array<SCase>({{3, -3, 0x08}, {0, 0, 0x44}, {-1, 2, 0xB2}})) {
    auto om2 = make<CStepperRampStrategySetCurrentTableOM2>(
        "OM2", 1, std::vector<std::int32_t>(16, c.a), std::vector<std::int32_t>(16, c.b));
    EXPECT_EQ(om2->getTable(), TTable(16, c.entry)) << c.a << ", " << c.b;
  }
}

// --- what they hand the receiver ---

TEST(CurrentTableStrategies, EachTellsTheReceiverOneThingAndTakesNeitherStepsNorTime) {
  auto sine = make<CStepperRampStrategySetCalculatedCurrentTable>("Sine", 2, 1.0, false);
  auto plain = make<CStepperRampStrategySetCurrentTable>("Plain", 3, TTable{1, 2, 3, 4, 5, 6, 7, 8});
  auto pattern = make<CStepperRampStrategySetPatternTableQuira>("Quira", 4, TTable{8, 7, 6, 5, 4, 3, 2, 1});
  struct SCase {
    IOPI::TStepperRampStrategyPtr strategy;
    TLog log;
  };
  // The numbers differ from case to case, so a log line can only match its own strategy. Setting a
  // table reports its index and its size, while choosing one is wrapped in a block of its own.
  const std::vector<SCase> cases = {
      {new CStepperRampStrategyUseStepDivisor("Div", 4), {"divisor 4"}},
      {new CStepperRampStrategyUseCurrentTable("Use", 2), {"begin 1", "use 2", "end"}},
      {new CStepperRampStrategyUseCurrentTableItemIndex("Item", 5), {"item 5"}},
      {iopitest::share(sine), {"table 2 of 32"}},
      {iopitest::share(plain), {"table 3 of 8"}},
      {iopitest::share(pattern), {"table 4 of 8"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.strategy->getStrategyName());
    EXPECT_EQ(c.strategy->getReservedSteps(), 0);
    // The first 5 and 100 are the steps and time handed in, the last pair is what has to be left.
    // They are equal because these strategies use up neither.
    iopitest::expectRun(*c.strategy, 5, 100, c.log, 5, 100);
  }
}

TEST(CurrentTableStrategies, TheTableHandedOverIsTheStrategysOwn) {
  auto pattern = make<CStepperRampStrategySetPatternTableQuira>("Quira", 0, TTable{8, 7, 6, 5, 4, 3, 2, 1});
  CRampLog log;
  std::int32_t steps = 0;
  std::int32_t time = 0;
  pattern->run(steps, time, &log);
  ASSERT_EQ(log.tables.size(), 1u);
  // Compares addresses and not contents: the receiver gets a pointer to the table inside the
  // strategy, not a copy. The strategy must therefore live as long as the receiver uses that
  // pointer.
  EXPECT_EQ(log.tables[0], &pattern->getTable());
  EXPECT_EQ(log.owners[0], pattern.get());
  EXPECT_EQ(*log.tables[0], (TTable{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(CurrentTableStrategies, ATableChoiceInsideAnOpenBlockIsABlockOfItsOwn) {
  CRampLog log;
  log.enterBlock(3);
  std::int32_t steps = 0;
  std::int32_t time = 0;
  make<CStepperRampStrategyUseCurrentTable>("Use", 1)->run(steps, time, &log);
  log.leaveBlock();
  // The choice opens a second block within block 3 instead of joining it, so the log ends with two
  // closings.
  EXPECT_EQ(log.log, (TLog{"begin 3", "begin 1", "use 1", "end", "end"}));
}

TEST(CurrentTableStrategies, ATreeOfThemAloneTakesNoSteps) {
  auto root = makeRoot("Root", {new CStepperRampStrategyUseStepDivisor("Div", 2),
                                new CStepperRampStrategySetCalculatedCurrentTable("Sine", 0, 1.0, false),
                                new CStepperRampStrategyUseCurrentTable("Use", 0)});
  // All 6 steps are left over, since the tree holds no ramp that could take them. The children
  // report in the order in which they were added.
  iopitest::expectRun(*root, 6, 0, {"divisor 2", "table 0 of 32", "begin 1", "use 0", "end"}, 6, 0);
}

TEST(CurrentTableStrategies, ValuesThatMakeNoTableAreImpossibleInCode) {
  // Each value lies just outside what is accepted: a factor above 1, a level above 3, and 7
  // pattern values instead of 8. The constructors themselves raise the assertion, so building a
  // temporary is enough. The same kinds of values read from a file are refused with a trace line
  // instead.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"iopi/defaultconfig/cstepperrampstrategysetcalculatedcurrenttable",
       [] { CStepperRampStrategySetCalculatedCurrentTable("S", 0, 1.01, false); }},
      {"iopi/defaultconfig/cstepperrampstrategysetcurrenttableom2",
       [] { CStepperRampStrategySetCurrentTableOM2("O", 0, std::vector<std::int32_t>(16, 4), std::vector<std::int32_t>(16, 0)); }},
      {"iopi/defaultconfig/cstepperrampstrategysetpatterntablequira",
       [] { CStepperRampStrategySetPatternTableQuira("P", 0, TTable(7, 1)); }},
  };
  for (const auto& [source, make] : cases) EXPECT_EQ(vyxtest::assertionSourceOf(make), source);
}

// --- into the recorder ---

TEST(CurrentTablesRecorded, StepsPlayTheTableAtTheirStride) {
  // The order of the children matters: the table is set under index 1, then chosen by that index,
  // and the divisor is in force before the ramp makes its steps.
  auto root = makeRoot("Root", {new CStepperRampStrategySetCalculatedCurrentTable("Sine", 1, 1.0, false),
                                new CStepperRampStrategyUseCurrentTable("Use", 1),
                                new CStepperRampStrategyUseStepDivisor("Quarter", 4),
                                new IOPI::CStepperRampStrategySimpleRamp("Move", {900, 900, 900})});
  auto recorder = std::make_unique<IOPI::CStepperRampSingleStep>();
  ASSERT_TRUE(recorder->start(iopitest::share(root), 3, 0));
  // Gives the expected values. Its table index differs from the one in the tree, which does not
  // matter, as the index is not part of the entries. The strategy has to stay alive while the
  // reference to its table is in use.
  auto same = make<CStepperRampStrategySetCalculatedCurrentTable>("Same", 0, 1.0, false);
  const TTable& sine = same->getTable();
  std::int32_t item = 0;
  std::int32_t value = 0;
  std::uint16_t time = 0;
  // With divisor 4 the recorder moves two entries of the 32 per step, so the three steps land on
  // 2, 4 and 6. The starting position 0 is not returned as a step.
  for (std::int32_t position : {2, 4, 6}) {
    ASSERT_TRUE(recorder->nextStep(item, value, time));
    EXPECT_EQ(item, position);
    EXPECT_EQ(value, sine[static_cast<std::size_t>(position)]);
  }
}

// --- reading ---

class CurrentTableFile : public ::testing::Test {
 protected:
  // Files name their strategies by class, so the kinds have to be registered before a test loads
  // one.
  void SetUp() override { IOPI::registerRampStrategies(); }
  vyxtest::CDataRoot root;
  vyxtest::CTraceCapture trace;
};

TEST_F(CurrentTableFile, EveryKindComesBackFromEachFormWithItsTable) {
  // Indexes and values differ between the strategies, so a field that is lost or mixed up shows in
  // the log or in a table. The -1 in the plain table checks that negative entries survive as well.
  auto stored = makeRoot(
      "Root", {new CStepperRampStrategyUseStepDivisor("Div", 8), new CStepperRampStrategyUseCurrentTable("Use", 3),
               new CStepperRampStrategyUseCurrentTableItemIndex("Item", 7),
               new CStepperRampStrategySetCurrentTable("Plain", 3, TTable{-1, 0, 1, 2, 3, 4, 5, 6}),
               new CStepperRampStrategySetCurrentTableOM2("OM2", 4, std::vector<std::int32_t>(16, -1),
                                                          std::vector<std::int32_t>(16, 2)),
               new CStepperRampStrategySetCalculatedCurrentTable("Sine", 5, 0.5, true),
               new CStepperRampStrategySetPatternTableQuira("Quira", 6, TTable{1, 2, 3, 4, 5, 6, 7, 8})});
  CRampLog expected;
  std::int32_t steps = 0;
  std::int32_t time = 0;
  stored->run(steps, time, &expected);
  for (const char* fileName : {"tables.xml", "tables.txt", "tables.bin"}) {
    SCOPED_TRACE(fileName);
    iopitest::storeTree(fileName, *stored);
    auto loaded = make<CStepperRampStrategyRoot>();
    ASSERT_TRUE(loaded->load(fileName));
    CRampLog log;
    // steps and time can be used again without a reset, because no strategy in this tree changes
    // them and both are still 0.
    loaded->run(steps, time, &log);
    EXPECT_EQ(log.log, expected.log);
    ASSERT_EQ(log.tables.size(), expected.tables.size());
    for (std::size_t i = 0; i < log.tables.size(); ++i) {
      // Contents are compared here, since the loaded tree has tables of its own at other
      // addresses. For the same reason the owners are matched by name.
      EXPECT_EQ(*log.tables[i], *expected.tables[i]) << i;
      EXPECT_EQ(log.owners[i]->getStrategyName(), expected.owners[i]->getStrategyName());
    }
  }
  EXPECT_TRUE(trace.lines.empty());
}

// Takes the levels as finished markup, so that a case can give each coil its own count and its own
// bad level.
std::string om2(const std::string& coilA, const std::string& coilB) {
  return "<Element v=\"CStepperRampStrategySetCurrentTableOM2\">\r\n<StrategyName>OM2</StrategyName>\r\n"
         "<TableIdx>0</TableIdx>\r\n<CoilA>" + coilA + "</CoilA>\r\n<CoilB>" + coilB +
         "</CoilB>\r\n</Element>\r\n";
}

// Writes count elements, with the one at position "at" replaced. levels(16, "0", 3, "4") gives
// sixteen elements with a 4 at position 3. The default of 99 lies beyond the counts used here, so
// nothing is replaced.
std::string levels(std::size_t count, const std::string& level, std::size_t at = 99,
                   const std::string& other = "") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "<e>" + (i == at ? other : level) + "</e>";
  return text;
}

// The factor is passed as text and lands in the file exactly as written. The refusal prints the
// number it was read as, so "1.5" comes back as 1.500000.
std::string sine(const std::string& factor) {
  return "<Element v=\"CStepperRampStrategySetCalculatedCurrentTable\">\r\n<StrategyName>Sine</StrategyName>\r\n"
         "<TableIdx>0</TableIdx>\r\n<CurrentFactor>" + factor +
         "</CurrentFactor>\r\n<ReverseOrder>0</ReverseOrder>\r\n</Element>\r\n";
}

std::string pattern(std::size_t count) {
  return "<Element v=\"CStepperRampStrategySetPatternTableQuira\">\r\n<StrategyName>Quira</StrategyName>\r\n"
         "<TableIdx>0</TableIdx>\r\n<Pattern>" + levels(count, "5") + "</Pattern>\r\n</Element>\r\n";
}

TEST_F(CurrentTableFile, ValuesThatMakeNoTableRefuseTheFile) {
  // The bounds are tried from both sides: factors above 1 and below 0, counts one short and one
  // too many, levels above 3 and below -3. The two cases with a bad level in each coil fix which
  // one is reported, as only the first one found is named.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {sine("1.5"), "CStepperRampStrategySetCalculatedCurrentTable 'Sine': \"CurrentFactor\" 1.500000 is outside 0 to 1"},
      {sine("-0.1"), "CStepperRampStrategySetCalculatedCurrentTable 'Sine': \"CurrentFactor\" -0.100000 is outside 0 to 1"},
      {om2(levels(15, "0"), levels(16, "0")),
       "CStepperRampStrategySetCurrentTableOM2 'OM2': \"CoilA\" holds 15 levels, 16 wanted"},
      {om2(levels(16, "0"), levels(17, "0")),
       "CStepperRampStrategySetCurrentTableOM2 'OM2': \"CoilB\" holds 17 levels, 16 wanted"},
      // Coil A is looked at before coil B at each position.
      {om2(levels(16, "0", 3, "4"), levels(16, "0", 3, "-5")),
       "CStepperRampStrategySetCurrentTableOM2 'OM2': \"CoilA\" has the level 4 at position 3, outside -3 to 3"},
      {om2(levels(16, "0", 3, "4"), levels(16, "0", 2, "-5")),
       "CStepperRampStrategySetCurrentTableOM2 'OM2': \"CoilB\" has the level -5 at position 2, outside -3 to 3"},
      {pattern(7), "CStepperRampStrategySetPatternTableQuira 'Quira': \"Pattern\" holds 7 values, 8 wanted"},
      {pattern(9), "CStepperRampStrategySetPatternTableQuira 'Quira': \"Pattern\" holds 9 values, 8 wanted"},
  };
  for (const auto& [element, line] : cases) {
    iopitest::expectRefused(root, trace, xmlTree(element), "IOPI/Error/Default> " + line);
  }
  // The same builders with 8 values and a factor of 0.5 must load. This shows that the refusals
  // above come from the values and not from the markup.
  root.write("good.xml", xmlTree(pattern(8) + sine("0.5")));
  EXPECT_TRUE(make<CStepperRampStrategyRoot>()->load("good.xml"));
}

}  // namespace
}  // namespace current_table_strategies_test
