// The kit's whole-degree sine and cosine, scaled by 1024.
#include "platform/peg/peg_sincos.h"

#include <gtest/gtest.h>

namespace peg_sincos_test {
namespace {

TEST(PegSinCos, WholeDegreesOfAnySignTimes1024) {
  struct SRow {
    int degrees;
    int sine;
    int cosine;
  };
  // 720030 is 2000 full turns plus 30, so it must give the same pair as 30. Results are rounded to
  // the nearest integer: 1024 times the cosine of 30 degrees is about 886.8, hence 887.
  const SRow rows[] = {{0, 0, 1024},      {90, 1024, 0},   {180, 0, -1024}, {270, -1024, 0},
                       {360, 0, 1024},    {450, 1024, 0},  {-90, -1024, 0}, {-450, -1024, 0},
                       {30, 512, 887},    {45, 724, 724},  {135, 724, -724}, {225, -724, -724},
                       {315, -724, 724}, {-30, -512, 887}, {720030, 512, 887}};
  for (const SRow& row : rows) {
    // No row expects 7, so an output that the call leaves unwritten fails the check.
    int s = 7;
    int c = 7;
    peg::pegSinCos(row.degrees, s, c);
    EXPECT_EQ(s, row.sine) << row.degrees;
    EXPECT_EQ(c, row.cosine) << row.degrees;
  }
}

}  // namespace
}  // namespace peg_sincos_test
