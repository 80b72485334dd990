// The stitch data of the recalculation messages: records as signed moves and
// a type byte, the two ways to make it, the index check, and the requests
// and results that carry it.
#include "core/msbi/eby_stitch_data.h"

#include <gtest/gtest.h>

#include "core/msbi/msg_types.h"
#include "support/assertion_catcher.h"

namespace eby_stitch_data_test {
namespace {

using MSBI::CEbyStitchData;
using MSBI::TEbyStitchDataPtr;

TEST(EbyStitchData, AppendedRecordsReadBackAsSignedMovesWithTheirType) {
  TEbyStitchDataPtr data(new CEbyStitchData());
  EXPECT_EQ(data->getCount(), 0U);
  // The values are the ends of their ranges: -128 and 127 for a signed byte, 255 for the type
  // byte, which would read back as -1 if it were signed.
  data->append(-128, 127, 4);
  data->append(-1, 0, 255);
  ASSERT_EQ(data->getCount(), 2U);
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::uint8_t type = 0;
  data->getRecord(0, dx, dy, type);
  EXPECT_EQ(dx, -128);
  EXPECT_EQ(dy, 127);
  EXPECT_EQ(type, 4);
  data->getRecord(1, dx, dy, type);
  EXPECT_EQ(dx, -1);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(type, 255);
}

TEST(EbyStitchData, ACountedDataIsSetRecordByRecordAndRefusesAnIndexAtItsCount) {
  TEbyStitchDataPtr data(new CEbyStitchData(3));
  ASSERT_EQ(data->getCount(), 3U);
  data->setRecord(2, 0, 0, 3);
  // Starting at 1 shows that the zeros read from record 0 were really written by getRecord: a
  // counted data begins with zeroed records.
  std::int8_t dx = 1;
  std::int8_t dy = 1;
  std::uint8_t type = 1;
  data->getRecord(0, dx, dy, type);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(type, 0);
  data->getRecord(2, dx, dy, type);
  EXPECT_EQ(type, 3);
  // Three records have the indices 0 to 2, so 3 is the first one refused, for writing and for
  // reading alike.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { data->setRecord(3, 0, 0, 0); }),
            "msbi/defaultconfig/cebystitchdata");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { data->getRecord(3, dx, dy, type); }),
            "msbi/defaultconfig/cebystitchdata");
}

TEST(EbyStitchData, ARequestKeepsTheLengthPairFirstAndTheScalePairSecond) {
  TEbyStitchDataPtr data(new CEbyStitchData());
  // The constructor takes 2, 3 before 8, 4, but the item stores them the other way round: first is
  // {8, 4} and second is {2, 3}.
  MSBI::CMsgEbyRecalculateStitchData msg(5, data, 2.0f, 3.0f, 8.0f, 4.0f);
  // An empty data pointer is accepted and stays null in the appended item.
  msg.append(6, {}, 1.5f, 1.0f, 0.0f, 1.0f);
  ASSERT_EQ(msg.getItems().size(), 2U);
  const MSBI::CRecalculationItem& item = msg.getItems()[0];
  EXPECT_EQ(item.requestId, 5);
  EXPECT_EQ(item.stitchData.get(), data.get());
  EXPECT_EQ(item.first[0], 8.0f);
  EXPECT_EQ(item.first[1], 4.0f);
  EXPECT_EQ(item.second[0], 2.0f);
  EXPECT_EQ(item.second[1], 3.0f);
  EXPECT_EQ(msg.getItems()[1].requestId, 6);
  EXPECT_TRUE(msg.getItems()[1].stitchData.isNull());
}

TEST(EbyStitchData, AResultHoldsItsDataUntilItGoes) {
  TEbyStitchDataPtr data(new CEbyStitchData());
  data->append(1, 2, 0);
  CEbyStitchData* raw = data.get();
  auto* result = new MSBI::CMsgEbyRecalculateStitchDataResult(9, data);
  // This drops the test's own reference, so the message alone keeps the data alive for the checks
  // below.
  data = TEbyStitchDataPtr();
  EXPECT_EQ(result->getRequestId(), 9);
  ASSERT_EQ(result->getStitchData().get(), raw);
  EXPECT_EQ(result->getStitchData()->getCount(), 1U);
  delete result;
}

}  // namespace
}  // namespace eby_stitch_data_test
