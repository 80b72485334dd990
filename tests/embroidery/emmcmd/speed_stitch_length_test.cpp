// The speed tables by stitch offset: which entry an offset looks up, an
// empty table, and the stored form with its own factory of entries.
#include "embroidery/emmcmd/speed_stitch_length.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "embroidery/emmcmd/emmcmd_fixture.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace speed_stitch_length_test {
namespace {

using EMMCmd::CSpeedStitchLength;
using vyxtest::EStreamForm;

// Entry i holds the speeds (1000 − i, 500 − i) for x and y.
void fill(CSpeedStitchLength& table, int entries) {
  // Each speed names its entry, since 1000 minus the x speed is the index. The casts to 16 bits
  // hold for the handful of entries used here.
  for (int i = 0; i < entries; ++i) {
    table.addEntry(new HGD::CPoint(static_cast<std::int16_t>(1000 - i), static_cast<std::int16_t>(500 - i)));
  }
}

class SpeedTables : public vyxtest::emmcmd::PublishedParameters {};

TEST_F(SpeedTables, AnOffsetAboveStartAtLooksUpItsStepAnyOtherEntryOneAndBeyondTheTableTheLast) {
  struct SCase {
    std::uint16_t offset;
    int entry;
  };
  // With the start at 10, offset 12 gives 12 - 10 = 2 and offset 14 gives 4, the last of five
  // entries. Offset 15 would give 5 and is held at 4. Offsets up to 10 give entry 1, not 0, and so
  // does 11 by its own step.
  constexpr std::array<SCase, 7> kCases{{
      {0, 1},
      {10, 1},
      {11, 1},
      {12, 2},
      {14, 4},
      {15, 4},
      {65535, 4},
  }};
  CSpeedStitchLength table;
  table.setStartAt(10);
  fill(table, 5);
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(table.getSpeedForOffsetX(c.offset), 1000 - c.entry);
    EXPECT_EQ(table.getSpeedForOffsetY(c.offset), 500 - c.entry);
  }
}

TEST_F(SpeedTables, ANegativeStartAtShiftsEveryOffsetUpAndAOneEntryTableAnswersItsEntry) {
  CSpeedStitchLength shifted;
  shifted.setStartAt(-2);
  fill(shifted, 5);
  // Subtracting the negative start adds to the offset: 0 - (-2) = 2, hence 1000 - 2 = 998.
  EXPECT_EQ(shifted.getSpeedForOffsetX(0), 998) << "entry 2";
  EXPECT_EQ(shifted.getSpeedForOffsetY(1), 497) << "entry 3";
  CSpeedStitchLength single;
  fill(single, 1);
  // Offset 0 would look up entry 1, but the limit to the last entry wins and leaves entry 0, so
  // the index stays inside a one-entry table.
  EXPECT_EQ(single.getSpeedForOffsetX(0), 1000);
  EXPECT_EQ(single.getSpeedForOffsetY(7), 500);
}

TEST_F(SpeedTables, AnEmptyTableAnswersTheMinimumOfTheSpeedLimit) {
  const CSpeedStitchLength table;
  EXPECT_EQ(table.getSpeedForOffsetX(3), 100) << "100 while the limit is not published";
  EXPECT_EQ(table.getSpeedForOffsetY(3), 100);
  // The same table object answers 250 afterwards, so the limit is looked up at each call and not
  // kept from its construction.
  vyxtest::emmcmd::publishSpeedLimits(250, 900);
  EXPECT_EQ(table.getSpeedForOffsetX(3), 250);
  EXPECT_EQ(table.getSpeedForOffsetY(3), 250);
}

TEST_F(SpeedTables, TheStoredTableReadsBackAndReplacesWhatItHeld) {
  CSpeedStitchLength written;
  written.setStartAt(4);
  fill(written, 3);
  const std::string text = vyxtest::writeInForm(EStreamForm::eXmlenv, written);
  EXPECT_NE(text.find("<StartAt>4 </StartAt>"), std::string::npos) << text;
  EXPECT_NE(text.find("CPoint"), std::string::npos) << text;
  CSpeedStitchLength read;
  // Seven entries are put in beforehand; a read that appended would end with ten instead of three.
  fill(read, 7);
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk);
  ASSERT_EQ(read.getEntries().size(), 3u);
  EXPECT_EQ(read.getStartAt(), 4);
  EXPECT_EQ(read.getVersion(), 1);
  // The start position came back too: 6 - 4 = 2, and entry 2 holds 998.
  EXPECT_EQ(read.getSpeedForOffsetX(6), 998);
  EXPECT_EQ(vyxtest::writeInForm(EStreamForm::eXmlenv, read), text);
}

TEST_F(SpeedTables, AStoredEntryOfAnotherClassFailsTheReadWithATrace) {
  CSpeedStitchLength written;
  fill(written, 2);
  std::string text = vyxtest::writeInForm(EStreamForm::eXmlenv, written);
  const std::size_t at = text.find("CPoint");
  ASSERT_NE(at, std::string::npos);
  // Only the first stored entry gets the foreign class name; one such entry is enough to fail the
  // whole read, and the trace names the class.
  text.replace(at, 6, "CLine");
  vyxtest::CTraceCapture capture;
  CSpeedStitchLength read;
  EXPECT_NE(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk);
  EXPECT_EQ(capture.count("EMM/Error/Default> CSpeedStitchLength 0: no table entry of the class CLine"), 1u);
}

}  // namespace
}  // namespace speed_stitch_length_test
