/*
 * Checks the counted holder of iterators and the simple iterator over a list of points. Copies of
 * a holder share one iterator and its position, and the iterator is deleted through deleteThis
 * when the last holder lets go. A watched iterator counts those deletions in a variable of the
 * test, while the simple iterator supplies the points. The later tests use the simple iterator
 * directly, without a holder.
 */
#include "designs/uepi/iterators.h"

#include <gtest/gtest.h>

#include "designs/uepi/simple_stitch_iterator.h"
#include "support/assertion_catcher.h"

namespace iterators_test {
namespace {

using UEPI::CIteratorAccess;
using UEPI::CSimpleStitchIterator;
using UEPI::IStitchIterator;

// A simple iterator that tells when it is deleted.
class CWatchedIterator final : public IStitchIterator {
 public:
  explicit CWatchedIterator(int& deletions) : deletions_(deletions) {
    points_.addPoint(1.0f, 2.0f, 0);
    points_.addPoint(3.0f, 4.0f, 0);
  }
  void deleteThis() override {
    // Must come before the delete, since deletions_ is a member and is gone afterwards. Deleting
    // itself also means the object has to be created with new.
    ++deletions_;
    delete this;
  }
  std::int32_t getCount() override { return points_.getCount(); }
  UEPI::IStitchCoord* current() override { return points_.current(); }
  UEPI::IStitchCoord* next() override { return points_.next(); }
  bool nextStep(std::int8_t&, std::int8_t&, std::int32_t&) override { return false; }
  void reset() override { points_.reset(); }

 private:
  // Refers to the test's counter, which has to outlive the iterator; the tests declare it before
  // the holders for that reason.
  int& deletions_;
  CSimpleStitchIterator points_;
};

TEST(IteratorAccess, ACopySharesTheIteratorAndItsPosition) {
  int deletions = 0;
  CIteratorAccess<IStitchIterator*> first(new CWatchedIterator(deletions));
  const CIteratorAccess<IStitchIterator*> second = first;
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(first.get()->getRefCount(), 2);
  // Steps past the first point through one holder; the other must then see the second point, (3,
  // 4).
  first.get()->next();
  float x = 0, y = 0;
  second.get()->current()->getPosition(x, y);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, 4.0f);
}

TEST(IteratorAccess, TheSecondReleaseDeletesTheIterator) {
  int deletions = 0;
  {
    CIteratorAccess<IStitchIterator*> first(new CWatchedIterator(deletions));
    {
      // The end of this scope takes the count from 2 to 1, which must not delete the iterator.
      const CIteratorAccess<IStitchIterator*> second = first;
    }
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(first.get()->getRefCount(), 1);
  }
  EXPECT_EQ(deletions, 1);
}

TEST(IteratorAccess, AssigningAnotherIteratorReleasesTheOldOneAndTheSameChangesNothing) {
  int deletions = 0;
  auto* one = new CWatchedIterator(deletions);
  CIteratorAccess<IStitchIterator*> holder(one);
  // Assigning the pointer already held must not let the count reach zero on the way, or the
  // iterator would be deleted while still in use.
  holder = one;
  EXPECT_EQ(one->getRefCount(), 1);
  EXPECT_EQ(deletions, 0);
  auto* two = new CWatchedIterator(deletions);
  // Releases one, its only holder, so that pointer must not be used from here on.
  holder = two;
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(holder.get(), two);
  const CIteratorAccess<IStitchIterator*> empty;
  // An empty holder can be assigned too: it releases two and leaves null.
  holder = empty;
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(holder.get(), nullptr);
}

TEST(IteratorAccess, ReleasingAnUnheldIteratorIsAnAssertion) {
  CSimpleStitchIterator points;
  // No holder ever took this iterator, so there is no reference to give back. It also lives on the
  // stack and could not be deleted.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { points.release(); }), "uepi/defaultconfig/irciterator");
}

TEST(SimpleStitchIterator, WalksTheAddedPointsFromTheFirst) {
  CSimpleStitchIterator points;
  points.addPoint(1.0f, 2.0f, UEPI::eStitchKindStitch);
  // next returns the present point and then steps past it, so a list of one point gives that point
  // once and then null.
  EXPECT_NE(points.next(), nullptr);
  EXPECT_EQ(points.next(), nullptr);
  points.addPoint(5.5f, -6.0f, UEPI::eStitchKindJump);  // back to the first
  EXPECT_EQ(points.getCount(), 2);
  ASSERT_NE(points.current(), nullptr);
  EXPECT_EQ(points.next()->getKind(), UEPI::eStitchKindStitch);
  UEPI::IStitchCoord* const second = points.next();
  ASSERT_NE(second, nullptr);
  float x = 0, y = 0;
  second->getPosition(x, y);
  EXPECT_EQ(x, 5.5f);
  EXPECT_EQ(y, -6.0f);
  EXPECT_FALSE(second->isStitch());
  // Past the last point both current and next give null, and they stay so until reset.
  EXPECT_EQ(points.current(), nullptr);
  EXPECT_EQ(points.next(), nullptr);
  points.reset();
  EXPECT_EQ(points.current()->getKind(), UEPI::eStitchKindStitch);
}

TEST(SimpleStitchIterator, CoordinatesAnswerByTheirKind) {
  struct SCase {
    std::int32_t kind;
    bool stitch, last, stop;
  };
  // A point is the last of its layer unless its kind is 2, as the user
  // interface expects it.
  const SCase cases[] = {{0, true, true, false}, {1, false, true, false}, {2, true, false, false},
                         {4, true, true, true},  {5, true, true, false}};
  for (const SCase& c : cases) {
    // Of the kinds tried, only 1 is not a stitch and only 4 is a stop marker.
    const CSimpleStitchIterator::CStitchCoord point(0.0f, 0.0f, c.kind);
    EXPECT_EQ(point.isStitch(), c.stitch) << c.kind;
    EXPECT_EQ(point.isLastOfLayer(), c.last) << c.kind;
    EXPECT_EQ(point.isStopMarker(), c.stop) << c.kind;
    EXPECT_EQ(point.getKind(), c.kind);
  }
}

TEST(SimpleStitchIterator, HasNoSteps) {
  CSimpleStitchIterator points;
  points.addPoint(0.0f, 0.0f, 0);
  std::int8_t dx = 0, dy = 0;
  std::int32_t code = 0;
  // A point is present, so the assertion comes from the call itself and not from an empty list.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { points.nextStep(dx, dy, code); }),
            "uepi/defaultconfig/csimplestitchiterator");
}

}  // namespace
}  // namespace iterators_test
