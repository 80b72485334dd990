/*
 * Checks the arithmetic, comparison, assignment and stored form of a point with two 16-bit
 * coordinates. The arithmetic tests run tables of cases: make() turns the operands into points,
 * the operator under test is applied, and expectAt() compares both coordinates with the expected
 * pair. SCOPED_TRACE puts the operands into a failure message, because expectAt() reports its own
 * place and not the case. The tests share no state, so they can run in any order.
 */
#include "designs/hgd/point.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "support/assertion_catcher.h"
#include "support/stream_forms.h"

namespace point_test {
namespace {

using HGD::CPoint;

// Braces refuse a constant that does not fit in 16 bits, so a table has to state a result already
// wrapped: -25536, not 40000.
struct SXY {
  std::int16_t x;
  std::int16_t y;
};

CPoint make(SXY p) { return CPoint(p.x, p.y); }

void expectAt(const CPoint& point, SXY expected) {
  EXPECT_EQ(point.getX(), expected.x);
  EXPECT_EQ(point.getY(), expected.y);
}

TEST(HoopPoint, ANewPointIsTheOrigin) {
  const CPoint point;
  expectAt(point, {0, 0});
  EXPECT_EQ(point.getObjectId(), 0);
}

TEST(HoopPoint, SumsAndDifferencesKeepTheLowSixteenBits) {
  struct SCase {
    SXY a;
    SXY b;
    SXY sum;
    SXY difference;
  };
  // 30000 + 10000 is 40000, and less 65536 that is -25536. The last two rows step over an end of
  // the range by one: -32768 - 1 becomes 32767.
  constexpr std::array kCases{
      SCase{{3, -4}, {10, 20}, {13, 16}, {-7, -24}},
      SCase{{30000, -30000}, {10000, -10000}, {-25536, 25536}, {20000, -20000}},
      SCase{{-32768, 32767}, {1, -1}, {-32767, 32766}, {32767, -32768}},
      SCase{{32767, -32768}, {1, -1}, {-32768, 32767}, {32766, -32767}},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " and " << c.b.x << "," << c.b.y);
    expectAt(make(c.a) + make(c.b), c.sum);
    expectAt(make(c.a) - make(c.b), c.difference);
  }
}

TEST(HoopPoint, MultiplicationKeepsTheLowSixteenBits) {
  struct SCase {
    SXY a;
    std::int32_t factor;
    SXY product;
  };
  // The factor is 32 bits wide: 2 * 70000 is 140000, and less 2 * 65536 that leaves 8928.
  constexpr std::array kCases{
      SCase{{12, -7}, 3, {36, -21}},
      SCase{{300, -7}, 200, {-5536, -1400}},
      SCase{{-32768, 5}, -1, {-32768, -5}},
      SCase{{2, 3}, 70000, {8928, 13392}},
      SCase{{1234, -1}, 0, {0, 0}},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.factor);
    expectAt(make(c.a) * c.factor, c.product);
  }
}

TEST(HoopPoint, DivisionTruncatesTowardZero) {
  struct SCase {
    SXY a;
    std::int16_t divisor;
    SXY quotient;
  };
  // -7 / 2 gives -3, where an arithmetic shift would give -4. -32768 / -1 is 32768, which does not
  // fit and comes back as -32768.
  constexpr std::array kCases{
      SCase{{7, -7}, 2, {3, -3}},
      SCase{{5, -5}, -2, {-2, 2}},
      SCase{{100, -1}, 3, {33, 0}},
      SCase{{-32768, 32767}, -1, {-32768, -32767}},
      SCase{{-32768, 32767}, 32767, {-1, 1}},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.divisor);
    expectAt(make(c.a) / c.divisor, c.quotient);
  }
}

TEST(HoopPoint, DividingByZeroIsAnAssertionFailure) {
  const CPoint point(4, 4);
  // The lambda delays the division until the helper is ready to catch the assertion.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)(point / 0); }), "hgd/defaultconfig/cpoint");
}

TEST(HoopPoint, TheMinimumIsTheSmallerCoordinate) {
  struct SCase {
    SXY p;
    std::int16_t minimum;
  };
  constexpr std::array kCases{SCase{{3, -4}, -4}, SCase{{-4, 3}, -4}, SCase{{5, 5}, 5},
                              SCase{{-32768, 32767}, -32768}, SCase{{32767, 32766}, 32766}};
  for (const SCase& c : kCases) EXPECT_EQ(make(c.p).getMinimum(), c.minimum) << c.p.x << "," << c.p.y;
}

TEST(HoopPoint, EqualityComparesBothCoordinates) {
  EXPECT_TRUE(CPoint(1, 2) == CPoint(1, 2));
  EXPECT_FALSE(CPoint(1, 2) != CPoint(1, 2));
  EXPECT_TRUE(CPoint(1, 2) != CPoint(2, 1));
  EXPECT_TRUE(CPoint(1, 2) != CPoint(1, 3));
  EXPECT_FALSE(CPoint(1, 2) == CPoint(0, 2));
}

TEST(HoopPoint, AssignmentAndSettersTakeTheCoordinates) {
  CPoint point;
  // Set before the assignment, so that an assignment that copied the id as well would be seen.
  point.setObjectId(9);
  point = CPoint(-5, 6);
  expectAt(point, {-5, 6});
  EXPECT_EQ(point.getObjectId(), 9) << "the object id is the point's own";
  point.setX(100);
  point.setY(-200);
  expectAt(point, {100, -200});
}

TEST(HoopPoint, StoredFormHoldsXAndY) {
  CPoint point(-1234, 4321);
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, point);
  EXPECT_NE(text.find("<X>-1234 </X>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Y>4321 </Y>"), std::string::npos) << text;
  CPoint read;
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, read), SERI::eStateOk);
  EXPECT_EQ(read, point);
}

}  // namespace
}  // namespace point_test
