// Lines of the simulation's drawings with ends anywhere: the kit is given
// only their part near the picture.
#include "ui/service/uicsim/sim_lines.h"

#include <gtest/gtest.h>

#include <ostream>

namespace sim_lines_test {
namespace {

// The last four numbers are the ends expected after clipping; they are compared when kept is true,
// so dropped lines carry zeros there.
struct SClipCase {
  const char* name;
  int x1, y1, x2, y2;
  bool kept;
  int cx1, cy1, cx2, cy2;
};

void PrintTo(const SClipCase& c, std::ostream* out) { *out << c.name; }

class SimLines : public ::testing::TestWithParam<SClipCase> {};

// The area 0..479 x 0..271: lines are kept within -512..991 x -512..783.
TEST_P(SimLines, KeepOnlyThePartNearTheArea) {
  const SClipCase& c = GetParam();
  int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
  // clipLine changes the four coordinates in place, hence the copies of the constant case above.
  ASSERT_EQ(UICSim::clipLine(peg::PegRect(0, 0, 479, 271), x1, y1, x2, y2), c.kept);
  if (!c.kept) return;
  EXPECT_EQ(x1, c.cx1);
  EXPECT_EQ(y1, c.cy1);
  EXPECT_EQ(x2, c.cx2);
  EXPECT_EQ(y2, c.cy2);
}

// From -kFar to kFar is 2^31, one more than a 32-bit int holds, so these cases also cover
// differences that would overflow in int.
constexpr int kFar = 1 << 30;

// The margin is 512: the diagonal meets the lower bound 271 + 512 = 783 before the right one 479 +
// 512 = 991, so it ends at 783,783.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimLines,
    ::testing::Values(SClipCase{"InsideAsItIs", 10, 20, 300, 200, true, 10, 20, 300, 200},
                      SClipCase{"WithinTheMarginAsItIs", -500, 0, 900, 700, true, -500, 0, 900, 700},
                      SClipCase{"UpFarAway", 100, 135, 100, -kFar, true, 100, 135, 100, -512},
                      SClipCase{"BothWaysFarAway", -kFar, 100, kFar, 100, true, -512, 100, 991, 100},
                      SClipCase{"Diagonal", 0, 0, 2000, 2000, true, 0, 0, 783, 783},
                      SClipCase{"PassingBy", -kFar, -kFar, -kFar + 10, kFar, false, 0, 0, 0, 0},
                      SClipCase{"Missing", 2000, 0, 3000, 100, false, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim_lines_test
