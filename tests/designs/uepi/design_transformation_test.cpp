/*
 * Checks the affine map used to place designs, mostly by sending points through its matrix and
 * comparing the images. The order of composition is the main concern: scale and rotate act after
 * the map already present, while multiply and mirror act before it. The map also keeps two scale
 * factors beside the matrix, which follow rules of their own and are checked separately.
 */
#include "designs/uepi/design_transformation.h"

#include <gtest/gtest.h>

#include <array>

namespace design_transformation_test {
namespace {

using UEPI::CDesignTransformation;

struct SPoint {
  double x, y;
};

// Computes the image from the getters alone: the linear part first, then the translation. The
// tests' expected points rest on this row convention.
SPoint apply(const CDesignTransformation& t, SPoint p) {
  return {t.getM11() * p.x + t.getM12() * p.y + t.getDx(), t.getM21() * p.x + t.getM22() * p.y + t.getDy()};
}

void expectNear(SPoint got, SPoint want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
}

TEST(DesignTransformation, StartsAsTheIdentityWithUnitScaleFactors) {
  const CDesignTransformation t;
  EXPECT_TRUE(t.hasIdentityLinearPart());
  EXPECT_EQ(t.getDx(), 0.0);
  EXPECT_EQ(t.getDy(), 0.0);
  EXPECT_EQ(t.getScaleX(), 1.0);
  EXPECT_EQ(t.getScaleY(), 1.0);
}

TEST(DesignTransformation, ScaleMultipliesTheRowsAndReplacesTheScaleFactors) {
  struct SCase {
    double sx, sy;
    SPoint image;  // of (10, 4)
    double scaleX, scaleY;
  };
  const std::array<SCase, 4> cases = {{
      {-1.0, 1.0, {-10.0, 4.0}, 1.0, 1.0},
      {2.0, 0.5, {20.0, 2.0}, 2.0, 0.5},
      {0.0, -2.0, {0.0, -8.0}, 1.0, 1.0},
      {3.0, 3.0, {30.0, 12.0}, 3.0, 3.0},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << " " << c.sy);
    CDesignTransformation t;
    t.scale(5.0, 5.0);  // replaced, not multiplied
    t.scale(c.sx, c.sy);
    // The first scale takes (2, 0.8) to (10, 4), and the case's factors act on that: 2 and 0.5
    // give (20, 2). The matrix thus accumulates both scales.
    expectNear(apply(t, {2.0, 0.8}), c.image);
    // The recorded factors are those of the last call only, 2 and not 10. A factor of zero or less
    // is recorded as 1, so -2 gives 1 and not 2, although the matrix does use it.
    EXPECT_EQ(t.getScaleX(), c.scaleX);
    EXPECT_EQ(t.getScaleY(), c.scaleY);
  }
}

TEST(DesignTransformation, ScaleActsOnTheTranslationToo) {
  CDesignTransformation t;
  t.translate(10, -4);
  t.scale(2.0, 3.0);
  // The scale comes after the move, so it stretches the offset: 10 * 2 and -4 * 3.
  EXPECT_EQ(t.getDx(), 20.0);
  EXPECT_EQ(t.getDy(), -12.0);
}

TEST(DesignTransformation, InvertWithDeterminantZeroChangesNothing) {
  CDesignTransformation t;
  t.translate(7, 3);
  // A zero factor makes the determinant 0 and leaves the translation at (0, 6); no inverse exists.
  t.scale(0.0, 2.0);
  const CDesignTransformation before = t;
  EXPECT_EQ(t.invert(), before);
  EXPECT_EQ(t, before);
}

TEST(DesignTransformation, InvertUndoesTheMapAndResetsTheScaleFactors) {
  CDesignTransformation t;
  t.rotate(3.0, 4.0, 30.0);
  t.scale(2.0, 0.5);
  t.translate(11, -6);
  // Copied beforehand, because invert overwrites t as well as returning the inverse.
  const CDesignTransformation forward = t;
  const CDesignTransformation inverse = t.invert();
  EXPECT_EQ(inverse, t);
  EXPECT_EQ(t.getScaleX(), 1.0);
  EXPECT_EQ(t.getScaleY(), 1.0);
  // The three points do not lie on one line, so an affine map that returns them all to their
  // places is the identity, within the tolerance.
  for (const SPoint p : {SPoint{0, 0}, SPoint{10, -3}, SPoint{-250.5, 77}}) {
    expectNear(apply(inverse, apply(forward, p)), p);
  }
}

TEST(DesignTransformation, RotateTurnsAboutTheCentreAfterThePresentMap) {
  CDesignTransformation t;
  t.rotate(0.0, 0.0, 90.0);
  // A positive angle turns the x axis towards the positive y axis.
  expectNear(apply(t, {10.0, 0.0}), {0.0, 10.0});

  CDesignTransformation about;
  about.rotate(10.0, 10.0, 180.0);
  expectNear(apply(about, {20.0, 10.0}), {0.0, 10.0});

  CDesignTransformation moved;
  moved.translate(5, 0);
  moved.rotate(0.0, 0.0, 90.0);  // the move happens first
  // (10, 0) moves to (15, 0) and then turns to (0, 15); the other order would give (5, 10).
  expectNear(apply(moved, {10.0, 0.0}), {0.0, 15.0});
  EXPECT_EQ(moved.getScaleX(), 1.0);
}

TEST(DesignTransformation, MultiplyAppliesTheOtherMapFirst) {
  struct SCase {
    const char* name;
    CDesignTransformation other;
  };
  CDesignTransformation shift;
  shift.translate(3, -2);
  CDesignTransformation stretch;
  stretch.scale(2.0, 4.0);
  stretch.translate(1, 1);
  CDesignTransformation turn;
  turn.rotate(1.0, 2.0, 45.0);
  const std::array<SCase, 3> cases = {{{"identity linear part", shift},
                                       {"scaled", stretch},
                                       {"rotated", turn}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDesignTransformation t;
    t.rotate(0.0, 0.0, 90.0);
    t.scale(3.0, 0.5);
    const CDesignTransformation self = t;
    t.multiply(c.other);
    for (const SPoint p : {SPoint{0, 0}, SPoint{10, -3}, SPoint{-40, 7}}) {
      // The result must equal other followed by the old t. With the shift, the origin goes to (3,
      // -2), turns to (2, 3) and is scaled to (6, 1.5).
      expectNear(apply(t, p), apply(self, apply(c.other, p)));
    }
    // Unlike scale, multiply combines the recorded factors: 3 * 2 and 0.5 * 4 for the stretched
    // map.
    EXPECT_DOUBLE_EQ(t.getScaleX(), self.getScaleX() * c.other.getScaleX());
    EXPECT_DOUBLE_EQ(t.getScaleY(), self.getScaleY() * c.other.getScaleY());
  }
}

TEST(DesignTransformation, MultiplyWithATranslationOnlyMovesTheTranslation) {
  CDesignTransformation t;
  t.scale(2.0, 3.0);
  CDesignTransformation shift;
  shift.translate(5, 7);
  t.multiply(shift);
  EXPECT_EQ(t.getM11(), 2.0);
  EXPECT_EQ(t.getM22(), 3.0);
  EXPECT_EQ(t.getM12(), 0.0);
  EXPECT_EQ(t.getM21(), 0.0);
  // The shift passes through the linear part of t: 2 * 5 and 3 * 7.
  EXPECT_EQ(t.getDx(), 10.0);
  EXPECT_EQ(t.getDy(), 21.0);
  EXPECT_EQ(t.getScaleX(), 2.0);
  EXPECT_EQ(t.getScaleY(), 3.0);
}

TEST(DesignTransformation, MirrorReflectsAboutTheGivenLinesBeforeThePresentMap) {
  struct SCase {
    bool vertical, horizontal;
    SPoint image;  // of (30, 5) with the lines x = 10 and y = 20
  };
  // The vertical flag reflects x about x = 10, giving 2 * 10 - 30 = -10; the horizontal flag
  // reflects y about y = 20, giving 2 * 20 - 5 = 35.
  const std::array<SCase, 4> cases = {{
      {true, false, {-10.0, 5.0}},
      {false, true, {30.0, 35.0}},
      {true, true, {-10.0, 35.0}},
      {false, false, {30.0, 5.0}},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertical << c.horizontal);
    CDesignTransformation t;
    t.mirror(10, 20, c.vertical, c.horizontal);
    expectNear(apply(t, {30.0, 5.0}), c.image);
    EXPECT_EQ(t.getScaleX(), 1.0);
    EXPECT_EQ(t.getScaleY(), 1.0);

    CDesignTransformation placed;
    placed.translate(100, 0);
    placed.mirror(10, 20, c.vertical, c.horizontal);
    // The mirror comes before the existing move: 30 becomes -10 and then 90. Moving first would
    // give -110.
    expectNear(apply(placed, {30.0, 5.0}), {c.image.x + 100.0, c.image.y});
  }
}

}  // namespace
}  // namespace design_transformation_test
