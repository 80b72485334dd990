// The step table: its worked mappings both ways, its one preparation, what
// it refuses, and its stored form.
#include "io/pdu/step_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "io/pdu/pdu_registration.h"
#include "support/stream_forms.h"
#include "support/system_runtime.h"

namespace step_table_test {
namespace {

using PDU::CStepTable;
using PDU::CStepTableRow;

// Rows (0, 0.0), (100, 1.5), (200, 3.0), added out of order.
std::unique_ptr<CStepTable> feedTable() {
  // Each row is step first, then position. The table is handed the new rows, and the order they
  // are added in must not matter to `prepare`.
  auto table = std::make_unique<CStepTable>();
  table->addRow(new CStepTableRow(200, 3.0));
  table->addRow(new CStepTableRow(0, 0.0));
  table->addRow(new CStepTableRow(100, 1.5));
  return table;
}

TEST(StepTable, APositionFindsTheNearestStepAndAStepTheNearestPosition) {
  auto table = feedTable();
  ASSERT_TRUE(table->prepare());
  struct SCase {
    double position;
    double foundPosition;
    std::int32_t foundStep;
  };
  // 2.0 is 0.5 from 1.5 and 1.0 from 3.0. 2.25 is 0.75 from both, and the tie goes to the larger
  // position. Positions beyond either end get the end row.
  constexpr std::array kCases{SCase{2.0, 1.5, 100}, SCase{2.25, 3.0, 200}, SCase{-4, 0.0, 0},
                              SCase{9, 3.0, 200}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.position);
    // Both arguments are written: the position asked for is replaced by the one found in the
    // table, so the look-up works on a copy. The -1 is no step of the table and shows that the
    // step was filled in.
    double position = c.position;
    std::int32_t step = -1;
    ASSERT_TRUE(table->lookupByPosition(position, step));
    EXPECT_EQ(position, c.foundPosition);
    EXPECT_EQ(step, c.foundStep);
  }
  // 160 is 40 from step 200 and 60 from step 100, so the step itself is moved to 200 as well.
  std::int32_t step = 160;
  double position = 0;
  ASSERT_TRUE(table->lookupByStep(step, position));
  EXPECT_EQ(step, 200);
  EXPECT_EQ(position, 3.0);
}

TEST(StepTable, IsPreparedOnceAndThenHoldsNoRows) {
  auto table = feedTable();
  EXPECT_TRUE(table->prepare());
  // Preparing takes the rows out of the table; from then on only the look-ups hold the data.
  EXPECT_EQ(table->getRowCount(), 0u);
  // The second call finds no rows but must not rebuild from them, or the look-up below would find
  // nothing.
  EXPECT_TRUE(table->prepare());
  std::int32_t step = 99;
  double position = 0;
  EXPECT_TRUE(table->lookupByStep(step, position));
  EXPECT_EQ(step, 100);
}

TEST(StepTable, LookUpsBeforePreparingOrOnAnEmptyTableLeaveTheirArguments) {
  auto table = feedTable();
  std::int32_t step = 7;
  double position = 7.5;
  EXPECT_FALSE(table->lookupByStep(step, position));
  EXPECT_FALSE(table->lookupByPosition(position, step));
  EXPECT_EQ(step, 7);
  EXPECT_EQ(position, 7.5);
  // Having no rows is no error for `prepare`, so its success does not promise that a look-up finds
  // anything. Callers have to check the look-up's own result.
  CStepTable empty;
  EXPECT_TRUE(empty.prepare());
  EXPECT_FALSE(empty.lookupByStep(step, position));
  EXPECT_EQ(step, 7);
}

TEST(StepTable, RowsThatDescribeNoOneAxisAreRefusedWithTheirReason) {
  struct SCase {
    const char* what;
    std::array<double, 3> positions;
    std::array<std::int32_t, 3> steps;
    const char* text;
  };
  // Positions are compared in the order of the steps and must keep moving one way. 0, 2, 1 rises
  // up to step 100 and then falls, so steps 100 and 200 are named; 0, 0, 1 already stands still
  // between steps 0 and 100.
  const std::array kCases{
      SCase{"a step twice", {0, 1, 2}, {0, 100, 100}, "CStepTable: step 100 is given twice"},
      SCase{"no number",
            {0, std::nan(""), 2},
            {0, 100, 200},
            "CStepTable: the position of step 100 is no number"},
      SCase{"back and forth",
            {0, 2, 1},
            {0, 100, 200},
            "CStepTable: the positions of steps 100 and 200 do not follow the others"},
      SCase{"standing still",
            {0, 0, 1},
            {0, 100, 200},
            "CStepTable: the positions of steps 0 and 100 do not follow the others"},
  };
  vyxtest::CLineCapture lines;
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    CStepTable table;
    for (std::size_t i = 0; i < 3; ++i) table.addRow(new CStepTableRow(c.steps[i], c.positions[i]));
    EXPECT_FALSE(table.prepare());
    // The refusal is remembered: a second call does not turn into a success.
    EXPECT_FALSE(table.prepare()) << "refused for good";
    EXPECT_TRUE(lines.has(std::string("PDU/Error/Default> ") + c.text));
    std::int32_t step = 0;
    double position = 0;
    EXPECT_FALSE(table.lookupByStep(step, position));
  }
  CStepTable falling;
  falling.addRow(new CStepTableRow(0, 3.0));
  // From 3.0 down to -1.0 the position falls throughout, which is as good a single direction as
  // rising.
  falling.addRow(new CStepTableRow(10, -1.0));
  EXPECT_TRUE(falling.prepare()) << "an axis may run backwards";
}

TEST(StepTable, IsReadFromItsStoredFormWithRowsMadeByClassName) {
  // Reading makes the rows by their class name, so the types have to be registered before the text
  // is read.
  PDU::registerTypes();
  auto written = feedTable();
  // The table is written unprepared, as preparing would have emptied it of the rows to be stored.
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, *written);
  CStepTable read;
  read.addRow(new CStepTableRow(5, 5));
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, read), SERI::eStateOk) << text;
  EXPECT_EQ(read.getRowCount(), 3u) << "the row held before is dropped";
  ASSERT_TRUE(read.prepare());
  // 1.4 is 0.1 from 1.5, the position of step 100; the row (5, 5) from before the read plays no
  // part.
  double position = 1.4;
  std::int32_t step = 0;
  ASSERT_TRUE(read.lookupByPosition(position, step));
  EXPECT_EQ(step, 100);
  EXPECT_EQ(read.getObjectId(), 1);
}

}  // namespace
}  // namespace step_table_test
