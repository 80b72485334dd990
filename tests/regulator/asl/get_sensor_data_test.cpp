// The stitch-length regulation, frame by frame: the speed law, the clamps
// and the pacing of the too-fast warning, the hysteresis (with the first
// request and the unsigned wrap), the filter and its start boost, the
// three needle windows, shot mode's due rule and its changes to and from
// continuous mode, shot mode switched while a frame is awaited, and the
// stitch-length clamps. Distances use counts of an eighth of a millimetre
// (or a 32nd), so the single-precision sums are exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sewing_fixture.h"

namespace get_sensor_data_test {
namespace {

using Texts = std::vector<std::string>;

struct SFrame {
  std::uint16_t window;
  std::int8_t dx;
  std::int8_t dy;
};

class SensorData : public vyxtest::asl::KlvSewing {
 protected:
  // A run prepared with the length and shot mode, the needle entering the
  // window.
  void prepare(std::uint32_t length, bool shotMode, std::uint16_t window = 1) {
    onAsl([&] {
      sensorData->setStitchLength(length);
      sensorData->setShotMode(shotMode);
      sensorData->prepareRun();
      sensorData->onPositionNotification(window);
    });
    (void)drive().moves.take();
    clearLines();
  }
  // The frames' results ("1" due or moving, "0" not).
  std::string regulate(const std::vector<SFrame>& frames) {
    std::string results;
    onAsl([&] {
      for (const SFrame& f : frames) {
        sensorData->onPositionNotification(f.window);
        results += sensorData->regulate(f.dx, f.dy) ? '1' : '0';
      }
    });
    return results;
  }
  static std::vector<SFrame> repeat(std::size_t n, SFrame f) { return std::vector<SFrame>(n, f); }
  Texts moves() { return drive().moves.take(); }
};

TEST_F(SensorData, TheSpeedFollowsTheMeanOfTheFramesOneStitchPerStitchLength) {
  prepare(2500, false);
  // 0.25 mm a frame; eight frames fill the filter: 75 rpm more per frame,
  // the first raised to the minimum 100.
  EXPECT_EQ(regulate(repeat(8, {1, 2, 0})), "11111111");
  EXPECT_EQ(moves(), (Texts{"run soft 0x 100", "run soft 0x 150", "run soft 0x 225", "run soft 0x 300",
                            "run soft 0x 375", "run soft 0x 450", "run soft 0x 525", "run soft 0x 600"}));
  EXPECT_FLOAT_EQ(sensorData->getFilteredDistance(), 0.25F);
  EXPECT_EQ(ASL::CGetSensorData::getLastSentSpeed(), 600U);
}

TEST_F(SensorData, ASpeedCloserThanTheHysteresisToTheLastOneSentIsNotSent) {
  prepare(2500, false);
  (void)regulate(repeat(8, {1, 2, 0}));
  (void)moves();
  // Each (2, 1) frame adds about 8.8 rpm: 608 and 617 stay within 20 of
  // 600, 626 does not.
  EXPECT_EQ(regulate(repeat(3, {1, 2, 1})), "111");
  EXPECT_EQ(moves(), Texts{"run soft 0x 626"});
  EXPECT_EQ(countLines("4 ulRotation626"), 1U);
}

TEST_F(SensorData, BelowTheHysteresisTheUnsignedDifferenceWrapsAndEveryRequestIsSent) {
  sensorData->configuration().cKLV_SPEED_CHANGE_HYSTERESIS = 1000;
  prepare(2500, false);
  EXPECT_EQ(regulate(repeat(4, {1, 2, 0})), "1111");
  EXPECT_EQ(moves(), (Texts{"run soft 0x 100", "run soft 0x 150", "run soft 0x 225", "run soft 0x 300"}));
}

TEST_F(SensorData, OverSpeedIsCutToTheMaximumAndWarnedAtThe1st12thAnd23rdInARow) {
  prepare(2500, false);
  std::vector<int> warnedAt;
  for (int i = 1; i <= 24; ++i) {
    onAsl([&] { sensorData->doRunMainDrive(2000.0F); });
    if (!drive().warnings.take().empty()) warnedAt.push_back(i);
  }
  EXPECT_EQ(warnedAt, (std::vector<int>{1, 12, 23}));
  EXPECT_EQ(moves(), Texts{"run soft 0x 1300"});
  // One request within the limit: the next over-speed warns at once.
  onAsl([&] {
    sensorData->doRunMainDrive(500.0F);
    sensorData->doRunMainDrive(1500.5F);
  });
  EXPECT_EQ(drive().warnings.take().size(), 1U);
  EXPECT_EQ(moves(), (Texts{"run soft 0x 500", "run soft 0x 1300"}));
}

TEST_F(SensorData, SpeedsAreTruncatedRaisedToTheMinimumAndCarryTheDecelerationFlag) {
  sensorData->configuration().DecelerationBreakOn = true;
  prepare(2500, false);
  onAsl([&] {
    sensorData->doRunMainDrive(20.9F);
    sensorData->doRunMainDrive(199.99F);
  });
  EXPECT_EQ(moves(), (Texts{"run soft 1x 100", "run soft 1x 199"}));
  EXPECT_TRUE(drive().warnings.take().empty());
}

TEST_F(SensorData, OnlyFramesAfterTheFabricWindowSetASpeedAndTheDownWindowReturnsToShotModeOncePerPass) {
  prepare(2500, false, 0);
  // Window 0: nothing happens, nothing moves.
  EXPECT_EQ(regulate(repeat(3, {0, 2, 0})), "000");
  EXPECT_TRUE(moves().empty());
  EXPECT_FLOAT_EQ(sensorData->getFilteredDistance(), 0.0F);
  // Window 1: fast fabric, then shot mode allowed while it runs on.
  (void)regulate(repeat(8, {1, 2, 0}));
  onAsl([&] { sensorData->setShotMode(true); });
  (void)moves();
  // The first frame in the down window looks once; 0.25 mm is above the
  // return distance, so it stays; the next frame there does not look again.
  EXPECT_EQ(regulate({{2, 0, 0}, {2, 0, 0}}), "00");
  EXPECT_FALSE(sensorData->isInShotMode());
  // The fabric stops under the fabric window (shot mode allowed: each frame
  // counts as moving) and the next pass looks again.
  EXPECT_EQ(regulate(repeat(4, {1, 0, 0})), "1111");
  EXPECT_FLOAT_EQ(sensorData->getFilteredDistance(), 0.0F);
  (void)moves();
  EXPECT_EQ(regulate({{2, 0, 0}, {2, 0, 0}}), "00");
  EXPECT_TRUE(sensorData->isInShotMode());
  EXPECT_EQ(moves(), Texts{"USC_NeedleStopTop soft 0x 100"});
  EXPECT_EQ(countLines("4 switchToShotMode"), 1U);
}

TEST_F(SensorData, WithoutShotModeAFrameCountsAsMovingAboveTheSwitchOffDistanceOrTheLowestSpeedPlusHysteresis) {
  prepare(2500, false);
  (void)regulate(repeat(8, {1, 2, 0}));
  // Standing fabric: the mean falls by 0.03125 mm (75 rpm) a frame; from
  // below 0.02 mm and 120 rpm on a frame no longer moves; the drive keeps
  // the lowest speed.
  EXPECT_EQ(regulate(repeat(8, {1, 0, 0})), "11111110");
  EXPECT_EQ(moves().back(), "run soft 0x 100");
}

struct SShotCase {
  const char* name;
  float resolution;
  std::uint32_t length;
  SFrame frame;
  std::size_t dueAt;  // 1-based
  Texts moves;
  bool inShotModeAfter;
};

TEST_F(SensorData, InShotModeAStitchIsDueOnceTheSumPlusTheReactionAllowanceReachesTheLength) {
  const std::vector<SShotCase> table = {
      // 1/32 mm a frame, below the change distance (0.05 mm at 1 mm).
      {"straight", 0.03125F, 1000, {1, 1, 0}, 32, {"ASL_OneShot soft 1x 400"}, true},
      // Diagonal: 0.0442 mm a frame; 22 frames and the allowance fall short.
      {"diagonal", 0.03125F, 1000, {1, 1, 1}, 23, {"ASL_OneShot soft 1x 400"}, true},
      // 0.25 mm a frame at 2.5 mm: due at the 10th, fast enough to run on.
      {"fast", 0.125F, 2500, {1, 2, 0}, 10, {"run soft 0x 600"}, false},
  };
  for (const SShotCase& c : table) {
    SCOPED_TRACE(c.name);
    onAsl([&] {
      versions->setSensorResolutionX(c.resolution);
      versions->setSensorResolutionY(c.resolution);
    });
    prepare(c.length, true);
    const std::string results = regulate(repeat(c.dueAt, c.frame));
    EXPECT_EQ(results, std::string(c.dueAt - 1, '0') + "1");
    EXPECT_EQ(moves(), c.moves);
    EXPECT_EQ(sensorData->isInShotMode(), c.inShotModeAfter);
  }
  EXPECT_EQ(countLines("4 Umschalten shotMode -> continuousMode"), 1U);
  EXPECT_EQ(countLines("4 shotMode -> continuousMode: doRunMainDrive( rotation = 600 );"), 1U);
}

TEST_F(SensorData, AfterAShotTheSumsStartAgain) {
  onAsl([&] {
    versions->setSensorResolutionX(0.03125F);
    versions->setSensorResolutionY(0.03125F);
  });
  prepare(1000, true);
  EXPECT_EQ(regulate(repeat(64, {1, 1, 0})), std::string(31, '0') + "1" + std::string(31, '0') + "1");
  EXPECT_EQ(moves(), (Texts{"ASL_OneShot soft 1x 400", "ASL_OneShot soft 1x 400"}));
}

TEST_F(SensorData, AStandstillChargesTheStartBoostByTheStitchLength) {
  struct SCase {
    std::uint32_t length;
    float boost;  // after three standing frames: g = 3 x 0.7 x 0.01 + 0.15
  };
  for (const SCase& c : {SCase{2500, 0.171F * 2.0F / 3.0F}, SCase{1500, 0.171F * 1500.0F / 3000.0F}}) {
    SCOPED_TRACE(c.length);
    prepare(c.length, false);
    (void)regulate(repeat(2, {1, 0, 0}));
    EXPECT_FLOAT_EQ(sensorData->getBoost(), 0.0F) << "two standing frames charge nothing";
    (void)regulate(repeat(1, {1, 0, 0}));
    EXPECT_NEAR(sensorData->getBoost(), c.boost, 1e-6F);
    // The first moving frame counts with the boost, which then shrinks.
    (void)regulate(repeat(1, {1, 2, 0}));
    EXPECT_NEAR(sensorData->getFilteredDistance(), (0.25F + c.boost) / 8.0F, 1e-6F);
    EXPECT_NEAR(sensorData->getBoost(), c.boost - 0.0625F, 1e-6F);
    EXPECT_EQ(sensorData->getStandingFrames(), 0U);
  }
}

TEST_F(SensorData, StandingFramesAreCountedUpToTheShotModeFilterLength) {
  prepare(2500, false);
  (void)regulate(repeat(10, {1, 0, 0}));
  EXPECT_EQ(sensorData->getStandingFrames(), 4U);
  // A distance above 0 and up to 0.1 mm leaves the count.
  onAsl([&] { versions->setSensorResolutionX(0.0625F); });
  prepare(2500, false);
  (void)regulate(repeat(3, {1, 0, 0}));
  (void)regulate(repeat(1, {1, 1, 0}));
  EXPECT_EQ(sensorData->getStandingFrames(), 3U);
}

TEST_F(SensorData, ANewFilterLengthAveragesTheFirstEntriesAndWrapsTheWritePosition) {
  prepare(2500, false);
  (void)regulate(repeat(6, {1, 2, 0}));  // entries 1 to 6
  EXPECT_EQ(sensorData->getFilterPos(), 6U);
  onAsl([&] { sensorData->setShotMode(true); });  // length 4
  onAsl([&] { sensorData->setShotMode(false); });
  onAsl([&] { sensorData->setShotMode(true); });
  // Shot mode is allowed but not in force: the continuous branch filters.
  (void)regulate(repeat(1, {1, 0, 0}));
  EXPECT_EQ(sensorData->getFilterPos(), 0U);
  // Entries 0 to 3: the new 0, and three of 0.25.
  EXPECT_FLOAT_EQ(sensorData->getFilteredDistance(), 0.75F / 4.0F);
}

TEST_F(SensorData, SwitchingShotModeWhileAFrameIsAwaitedMovesTheDrive) {
  prepare(2500, false);
  onAsl([&] { runner->addToCmdList(sensorData.get(), &foot); });
  ASSERT_TRUE(sensorData->isActive());
  onAsl([&] { sensorData->setShotMode(true); });
  EXPECT_EQ(moves(), Texts{"USC_NeedleStopTop soft 1x 100"});
  onAsl([&] { sensorData->setShotMode(true); });
  EXPECT_TRUE(moves().empty()) << "no change, no move";
  onAsl([&] { sensorData->setShotMode(false); });
  EXPECT_EQ(moves(), Texts{"run soft 0x 100"});
  EXPECT_EQ(countLines("4 klvIsActivelyRunning"), 2U);
  EXPECT_EQ(countLines("4 KLV_SHOTMODE_IS_ENABLED = false"), 1U);
  onAsl([&] { sensorData->disable(); });
  onAsl([&] { sensorData->setShotMode(true); });
  EXPECT_TRUE(moves().empty()) << "not running";
}

struct SLengthCase {
  std::uint32_t sent;
  std::uint32_t taken;
  Texts lines;
};

TEST_F(SensorData, StitchLengthsOutsideTheLimitsAreClampedWithTheirErrorLines) {
  const std::vector<SLengthCase> table = {
      {2500, 2500, {"4 StitchLength = 2500um was sent."}},
      {2500, 2500, {"4 StitchLength = 2500um was sent."}},  // a repeat changes nothing more
      {500, 1000,
       {"4 StitchLength = 500um was sent.", "2 StitchLength = 500um was sent. StitchLength min=1.0mm allowed."}},
      {5000, 4000,
       {"4 StitchLength = 5000um was sent.", "2 StitchLength = 5000um was sent. StitchLength max=4.0mm allowed."}},
  };
  vyxtest::CRunner& axis = thread("AXIS", 15);
  auto sender = makeOn<ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthSender>(axis);
  for (const SLengthCase& c : table) {
    SCOPED_TRACE(c.sent);
    clearLines();
    axis.run([&] { (void)sender->send(c.sent); });
    EXPECT_EQ(sensorData->getStitchLength().getValue(), c.taken);
    Texts lines;
    for (const std::string& l : aslLines()) {
      if (l.find("squareOf") == std::string::npos) lines.push_back(l);
    }
    EXPECT_EQ(lines, c.lines);
  }
  axis.run([&] { sender.reset(); });
  EXPECT_FLOAT_EQ(sensorData->getSquaredStitchLength(), 16.0F);
  EXPECT_NEAR(sensorData->getMaxDistance(), 2.6F, 1e-6F) << "three times the highest speed's distance";
}

TEST_F(SensorData, AFirstLengthOf0IsClampedAndARunWithoutLengthTakesTheMinimum) {
  onAsl([&] { sensorData->setStitchLength(0); });
  EXPECT_EQ(sensorData->getStitchLength().getValue(), 1000U);
  EXPECT_EQ(countLines("2 StitchLength = 0um was sent. StitchLength min=1.0mm allowed."), 1U);
}

TEST_F(SensorData, ARunPreparedBeforeAnyLengthRegulatesToTheMinimumWithAnErrorLine) {
  ASSERT_TRUE(sensorData->getStitchLength().isNull());
  onAsl([&] { sensorData->prepareRun(); });
  EXPECT_EQ(sensorData->getStitchLength().getValue(), 1000U);
  EXPECT_EQ(countLines("2 prepareRun: no StitchLength was sent, the minimum is taken."), 1U);
  EXPECT_FLOAT_EQ(sensorData->getSquaredStitchLength(), 1.0F);
}

TEST_F(SensorData, APositionNotificationTellsItsIdOnEntryOnly) {
  const std::string name = "ASL_NeedlePositionUpFabric";
  UMSI::CMsgUMSPositionWindowReached out(name, false, 1, 0);
  UMSI::CMsgUMSPositionWindowReached in(name, true, 1, 0);
  onAsl([&] {
    ASL::CPositionNotification fabric(name, 1, sensorData.get());
    EXPECT_TRUE(fabric.resolveRelations());
    sensorData->onPositionNotification(2);
    fabric.onCMsgUMSPositionWindowReached(out);
    EXPECT_EQ(sensorData->getLastWindow(), 2U);
    fabric.onCMsgUMSPositionWindowReached(in);
    EXPECT_EQ(sensorData->getLastWindow(), 1U);
  });
}

}  // namespace
}  // namespace get_sensor_data_test
