// The adjustment table: its index by resolution, its thresholds, the bounds
// of its range, and its stored form with the resolution as a plain number.
#include "io/pdu/adjustment_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "io/pdu/pdu_registration.h"
#include "support/stream_forms.h"

namespace adjustment_table_test {
namespace {

using PDU::CAdjustmentTable;
using PDU::CAdjustmentTableEntry;

// Builds small tables in memory and follows a value from input to output. With a resolution, the
// value becomes an index counted from Min; without one, or when that index has no entry, the
// thresholds of the entries decide. The order of the entries therefore matters, and sort() has to
// run after the resolution is chosen.
TEST(AdjustmentTable, TheIndexComesFromTheResolutionWithinTheRange) {
  CAdjustmentTable table;
  table.Min = 10;
  table.Max = 50;
  table.setResolution(10);
  struct SCase {
    std::int32_t value;
    std::int32_t index;
  };
  // The index is (value - Min) / Resolution, cut to a whole number: 37 gives 27 / 10 = 2. Values
  // outside the range are held to its bounds, so 80 counts as 50 and gives 4.
  constexpr std::array kCases{SCase{5, 0}, SCase{10, 0}, SCase{37, 2}, SCase{50, 4}, SCase{80, 4}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.value);
    std::int32_t index = -1;
    ASSERT_TRUE(table.computeIndex(c.value, index));
    EXPECT_EQ(index, c.index);
  }
  table.setResolution(0);
  std::int32_t index = -1;
  EXPECT_FALSE(table.computeIndex(37, index)) << "no resolution";
  EXPECT_TRUE(table.computeIndex(5, index)) << "at or below Min always the first";
}

TEST(AdjustmentTable, WithoutAResolutionTheFirstEntryAboveTheValueGivesTheOutput) {
  CAdjustmentTable table;
  for (std::int32_t i = 1; i <= 3; ++i) table.addEntry(new CAdjustmentTableEntry(i - 1, 10 * i, i));
  struct SCase {
    std::int32_t min;
    std::int32_t value;
    std::int32_t out;
  };
  // The entries are 10 to 1, 20 to 2 and 30 to 3. For 15 the first threshold above is 20, so the
  // output is 2; 30 and 99 have none above them and take the last entry.
  constexpr std::array kCases{SCase{0, 15, 2}, SCase{0, 30, 3}, SCase{0, 5, 1}, SCase{0, 99, 3},
                              SCase{10, 5, 1}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.min << " " << c.value);
    table.Min = c.min;
    table.Max = 100;
    std::int32_t out = -1;
    EXPECT_TRUE(table.lookup(c.value, out));
    EXPECT_EQ(out, c.out);
  }
}

TEST(AdjustmentTable, AnIndexPastTheTableFallsBackToTheThresholds) {
  CAdjustmentTable table;
  table.Min = 0;
  table.Max = 100;
  table.setResolution(10);
  table.addEntry(new CAdjustmentTableEntry(0, 10, 1));
  table.addEntry(new CAdjustmentTableEntry(1, 20, 2));
  std::int32_t out = -1;
  EXPECT_TRUE(table.lookup(15, out));
  EXPECT_EQ(out, 2) << "index 1";
  EXPECT_TRUE(table.lookup(90, out));
  EXPECT_EQ(out, 2) << "index 9 is no entry: the last entry";
  // The index becomes 15 / -5 = -3, which must not reach the entries.
  table.setResolution(-5);
  EXPECT_TRUE(table.lookup(15, out));
  EXPECT_EQ(out, 2) << "a negative index is no entry either";
  CAdjustmentTable empty;
  out = 42;
  EXPECT_TRUE(empty.lookup(0, out));
  // An empty table still answers true but leaves the output untouched, so a caller has to preset
  // it.
  EXPECT_EQ(out, 42);
}

TEST(AdjustmentTable, SortsByIndexWithAResolutionAndByInValueWithout) {
  CAdjustmentTable table;
  table.addEntry(new CAdjustmentTableEntry(0, 30, 3));
  table.addEntry(new CAdjustmentTableEntry(2, 10, 1));
  table.addEntry(new CAdjustmentTableEntry(1, 20, 2));
  table.Max = 100;
  // Unsorted, the entry with threshold 30 would come first and give 3 for 15; sorted by in value,
  // 20 is the first above.
  table.sort();
  std::int32_t out = 0;
  table.lookup(15, out);
  EXPECT_EQ(out, 2);
  table.setResolution(1);
  table.sort();
  table.lookup(0, out);
  EXPECT_EQ(out, 3) << "index 0 first";
}

TEST(AdjustmentTable, TheResolutionIsStoredAsANumberAndZeroReadsAsNone) {
  // The types are registered before the table and its entries are written or read.
  PDU::registerTypes();
  CAdjustmentTable written;
  written.Min = 1;
  written.Max = 9;
  written.addEntry(new CAdjustmentTableEntry(0, 4, 5));
  for (const std::int32_t resolution : {0, 3}) {
    SCOPED_TRACE(resolution);
    written.setResolution(resolution);
    const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, written);
    EXPECT_NE(text.find("<Resolution>" + std::to_string(resolution)), std::string::npos) << text;
    CAdjustmentTable read;
    ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, read), SERI::eStateOk);
    // A stored 0 comes back as no resolution at all, not as a resolution of zero.
    EXPECT_EQ(read.getResolution().isNull(), resolution == 0);
    EXPECT_EQ(read.Max, 9);
    std::int32_t out = 0;
    read.lookup(1, out);
    EXPECT_EQ(out, 5);
  }
}

}  // namespace
}  // namespace adjustment_table_test
