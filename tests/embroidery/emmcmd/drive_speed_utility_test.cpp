// The drive's kinematic limits: one stitch of acceleration and of braking,
// the backward pass over the feed's queue, the flattening of speed peaks,
// and the stored form.
#include "embroidery/emmcmd/drive_speed_utility.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/emmcmd_fixture.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace drive_speed_utility_test {
namespace {

using EMMCmd::CDriveSpeedItem;
using EMMCmd::CDriveSpeedUtility;
using Speeds = std::vector<std::int32_t>;
using vyxtest::EStreamForm;

// A queue of items with the speeds, oldest first; the items die with it.
class CQueue {
 public:
  // items_ owns the items and queue holds bare pointers to them in the same order. Growing items_
  // moves the owning pointers but not the items, so the addresses already in queue stay valid.
  explicit CQueue(const Speeds& speeds) {
    for (const std::int32_t speed : speeds) {
      items_.push_back(std::make_unique<CDriveSpeedItem>());
      items_.back()->setDriveSpeed(speed);
      queue.push_back(items_.back().get());
    }
  }
  Speeds speeds() const {
    Speeds out;
    for (const CDriveSpeedItem* item : queue) out.push_back(item->getDriveSpeed());
    return out;
  }
  CDriveSpeedUtility::TQueue queue;

 private:
  std::vector<std::unique_ptr<CDriveSpeedItem>> items_;
};

class DriveSpeedLimits : public vyxtest::emmcmd::PublishedParameters {};

// With the default limits the result is the smaller of trunc(√(speed² + 2 × 30000)) and speed +
// 150. Acceleration is then also cut to the maximum, braking is not: from 990 the root 1019
// becomes 1000 when accelerating and stays 1019 when braking. With a maximum of 800 below a speed
// of 900, acceleration even returns less than it was given.
TEST_F(DriveSpeedLimits, OneStitchReachesTheRootOfTheSquaredSpeedHeldToTheStepAndOnlyTheAccelerationToTheMaximum) {
  struct SCase {
    const char* what;
    std::int32_t maximum;  // of EBY_SPEED_LIMIT; 0: never published
    std::int32_t speed;
    std::int32_t accelerated;
    std::int32_t braked;
  };
  // √(100² + 60000) = 264.6, more than 150 above 100; √(900² + 60000) =
  // 932.7, within 150; √(990² + 60000) = 1019.9; √(1000² + 60000) = 1029.5.
  constexpr std::array<SCase, 6> kCases{{
      {"a slow start is held to the step", 0, 100, 250, 250},
      {"within the step the root is truncated", 0, 900, 932, 932},
      {"near the maximum of 1000", 0, 990, 1000, 1019},
      {"at the maximum", 0, 1000, 1000, 1029},
      {"a published maximum", 1200, 1000, 1029, 1029},
      {"a published maximum below the speed", 800, 900, 800, 932},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    PARI::detail::forgetLastParameterValues();
    if (c.maximum != 0) vyxtest::emmcmd::publishSpeedLimits(100, c.maximum);
    const CDriveSpeedUtility utility;
    EXPECT_EQ(utility.limitAcceleration(c.speed), c.accelerated);
    EXPECT_EQ(utility.limitDeceleration(c.speed), c.braked);
  }
}

TEST_F(DriveSpeedLimits, StoredLimitsBeyondTheirRangeNeitherOverflowNorTakeARootOfANegative) {
  CDriveSpeedUtility utility;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv,
                                "<root>\n<EMM_DriveSpeedUtility ID=\"0\" Version=\"1\">\n"
                                "<MaxAcceleration>-2000000000 </MaxAcceleration>\n"
                                "<MaxAccelerationPerRotation>2147483647 </MaxAccelerationPerRotation>\n"
                                "<MaxDecceleration>2147483647 </MaxDecceleration>\n"
                                "<MaxDeccelerationPerRotation>2147483647 </MaxDeccelerationPerRotation>\n"
                                "</EMM_DriveSpeedUtility>\n</root>\n",
                                utility),
            SERI::eStateOk);
  // 100² − 2 × 2000000000 is far below 0, and the square root of a negative number is NaN, which
  // has no defined conversion to an integer.
  EXPECT_EQ(utility.limitAcceleration(100), 0) << "a squared speed below 0 counts as 0";
  // With n = 2147483647, n² + 2n is one less than (n + 1)², so the exact root truncates to n
  // again. In double the sum rounds up to 2^62, whose root 2^31 no longer fits a 32-bit speed, so
  // a result computed that way needs an upper bound before it is converted.
  EXPECT_EQ(utility.limitDeceleration(2147483647), 2147483647);
  // The sum is 2^32 − 2, just short of 65536², so rounding instead of truncating would give 65536.
  EXPECT_EQ(utility.limitDeceleration(0), 65535) << "trunc(√(2 × 2147483647))";
}

class DecelerationPass : public vyxtest::emmcmd::PublishedParameters {};

// The pass walks from the newest item to the oldest. The item next to the newest is held to the
// newest's speed, each older one to what braking allows into its follower: with 200 at the end the
// next is 200, then √(200² + 60000) = 316, then √(316² + 60000) = 399. Speeds are lowered, not
// raised, and the newest keeps its own even below the minimum of 100.
TEST_F(DecelerationPass, EveryOlderItemBecomesBrakeableToTheNextAndTheNewestKeepsItsSpeed) {
  struct SCase {
    const char* what;
    Speeds before;
    Speeds after;
  };
  const std::vector<SCase> cases{
      {"cut to the newest, then to the braking limits", {1000, 1000, 1000, 200}, {399, 316, 200, 200}},
      {"none", {}, {}},
      {"one item, even below the minimum", {50}, {50}},
      {"the newest below the minimum counts as the minimum", {1000, 1000, 50}, {250, 100, 50}},
      {"slower older items stay", {300, 200, 250, 900, 400}, {300, 200, 250, 400, 400}},
      {"an older item slower than the newest is not raised", {1000, 300, 400}, {387, 300, 400}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CQueue items(c.before);
    CDriveSpeedUtility().limitDecelerationBackwards(items.queue);
    EXPECT_EQ(items.speeds(), c.after);
  }
}

// The newest item has no line, so four items give three. The first line prints 200 as the item's
// own speed although it came in with 1000, because the cut to the newest comes before the line is
// written. Braking from 200 would allow 316, so that item is not lowered again and shows calc: 2;
// the calc: 1 lines belong to items the braking limit did lower.
TEST_F(DecelerationPass, EachOlderItemIsTracedWithHowItsSpeedCameAbout) {
  vyxtest::CTraceCapture capture;
  EMM::getTraceSource().setLevel(TCSI::eTraceInfo);
  CQueue items({1000, 1000, 1000, 200});
  CDriveSpeedUtility().limitDecelerationBackwards(items.queue);
  EMM::getTraceSource().resetLevel();
  EXPECT_EQ(capture.lines, (std::vector<std::string>{"EMM/Info/Default> new Rpm: 200 Elem Rpm: 200 calc: 2",
                                                     "EMM/Info/Default> new Rpm: 316 Elem Rpm: 1000 calc: 1",
                                                     "EMM/Info/Default> new Rpm: 399 Elem Rpm: 1000 calc: 1"}));
  CQueue again({1000, 1000, 1000, 200});
  CDriveSpeedUtility().limitDecelerationBackwards(again.queue);
  EXPECT_EQ(capture.lines.size(), 3u) << "nothing below level 4";
}

TEST_F(DecelerationPass, ThePublishedMinimumIsTheLeastSpeedTheNewestCountsWith) {
  vyxtest::emmcmd::publishSpeedLimits(300, 1000);
  // The middle item falls to 300, not to 120, since the newest counts with the minimum while its
  // own speed is left alone.
  CQueue items({1000, 1000, 120});
  CDriveSpeedUtility().limitDecelerationBackwards(items.queue);
  // From 300: √(90000 + 60000) = 387.
  EXPECT_EQ(items.speeds(), (Speeds{387, 300, 120}));
}

// The item must be faster than the previous one, and one of the next three must be slower. The
// first slower one decides, and the item drops to the higher of that one and the previous: for
// 500, 900, 900, 300 this is max(500, 300) = 500. The other items of a longer peak keep their
// speed in this call.
TEST(PeakFlattening, APeakOfUpToThreeItemsFallsToTheHigherOfItsNeighbours) {
  struct SCase {
    const char* what;
    Speeds before;  // a = 3
    bool changed;
    std::int32_t flattened;
  };
  const std::vector<SCase> cases{
      {"step 1: the next is slower", {400, 400, 400, 900, 400, 400, 400}, true, 400},
      {"step 1: the higher of the previous and the next", {400, 400, 600, 900, 700, 400, 400}, true, 700},
      {"step 2: the one after the next is slower", {400, 400, 500, 900, 900, 300, 400}, true, 500},
      {"step 3: the third is slower", {400, 400, 400, 900, 900, 900, 650}, true, 650},
      {"step 3 otherwise: no later item is slower", {400, 400, 400, 900, 900, 900, 900}, false, 900},
      {"steps 4 and 5 are never reached: a peak is taken by 1 to 3", {100, 900, 400, 900, 950, 950, 950}, false, 900},
      {"not above the previous: nothing, though the next is slower", {400, 400, 900, 900, 400, 400, 400}, false, 900},
      {"a dip is no peak", {900, 900, 900, 400, 900, 900, 900}, false, 400},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CQueue items(c.before);
    CDriveSpeedItem* const changed = CDriveSpeedUtility().flattenSpeedPeak(items.queue, 3);
    EXPECT_EQ(changed, c.changed ? items.queue[3] : nullptr);
    Speeds expected = c.before;
    expected[3] = c.flattened;
    EXPECT_EQ(items.speeds(), expected) << "only the item at the index";
  }
}

// Six items leave just two after index 3. The next one is slower, so without the range check
// coming first the 900 would fall to 400; the unchanged speeds show that nothing is written before
// the assertion.
TEST(PeakFlattening, AnIndexWithoutThreeItemsOnEitherSideIsAProgrammingError) {
  CQueue items({400, 400, 400, 900, 400, 400});
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)CDriveSpeedUtility().flattenSpeedPeak(items.queue, 3); }),
            "emmcmd/defaultconfig/cdrivespeedutility");
  EXPECT_EQ(items.speeds(), (Speeds{400, 400, 400, 900, 400, 400}));
}

// The defaults give the 60000 (2 × 30000) and the step of 150 that the tests above count with. The
// values read are four different numbers, so two limits swapped in reading would show.
TEST(DriveSpeedUtilityStoredForm, TheFourLimitsTravelByNameAtVersionOne) {
  CDriveSpeedUtility defaults;
  EXPECT_EQ(defaults.getMaxAcceleration(), 30000);
  EXPECT_EQ(defaults.getMaxAccelerationPerRotation(), 150);
  EXPECT_EQ(defaults.getMaxDecceleration(), 30000);
  EXPECT_EQ(defaults.getMaxDeccelerationPerRotation(), 150);
  CDriveSpeedUtility read;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv,
                                "<root>\n<EMM_DriveSpeedUtility ID=\"0\" Version=\"1\">\n"
                                "<MaxAcceleration>1 </MaxAcceleration>\n"
                                "<MaxAccelerationPerRotation>2 </MaxAccelerationPerRotation>\n"
                                "<MaxDecceleration>3 </MaxDecceleration>\n"
                                "<MaxDeccelerationPerRotation>4 </MaxDeccelerationPerRotation>\n"
                                "</EMM_DriveSpeedUtility>\n</root>\n",
                                read),
            SERI::eStateOk);
  EXPECT_EQ(read.getMaxAcceleration(), 1);
  EXPECT_EQ(read.getMaxAccelerationPerRotation(), 2);
  EXPECT_EQ(read.getMaxDecceleration(), 3);
  EXPECT_EQ(read.getMaxDeccelerationPerRotation(), 4);
  EXPECT_EQ(read.getVersion(), 1);
  CDriveSpeedUtility again;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, vyxtest::writeInForm(EStreamForm::eByteStream, read), again),
            SERI::eStateOk);
  EXPECT_EQ(again.getMaxDeccelerationPerRotation(), 4);
}

}  // namespace
}  // namespace drive_speed_utility_test
