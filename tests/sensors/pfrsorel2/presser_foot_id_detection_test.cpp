// The presser-foot id detection on virtual time: the code read in four
// steps through the selection outputs, the length-measurement and
// stitch-regulator feet, the foot going up and down.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sensors/pfrsorel2/pfr_fixture.h"

namespace presser_foot_id_detection_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// Drives the presser-foot id detection through its manager and checks the active leaf state, the
// output writes and the ids it publishes. A test fills the store and sets the signal, starts the
// manager, then advances virtual time or publishes parameters as the rest of the machine would.
// The stored texts must be in place before the start, which reads them. At the 100 ms period a
// code needs four timer expiries, so many tests look 450 ms after the start, when the first code
// is out and the second is not. The texts from optics() add up over a test, so later expectations
// repeat the earlier entries.
class PresserFootIdDetection : public vyxtest::PfrRuntime {
 protected:
  void SetUp() override {
    PfrRuntime::SetUp();
    // The member initialiser has already filled rows when SetUp runs, so the full table is the
    // default, and a test overrides it with useRows.
    store.set(PFRSorel2::CPresserFootIdDetection::kClassName, vyxtest::detectionText(100, rows));
    // The manager also brings up the loader, so the loader needs a configuration here too; without
    // family rows and a condition name it stays in the background.
    store.set(PFRSorel2::CPresserFootLoader::kClassName,
              "<root>\r\n<PFRSorel2_CPresserFootLoader ID=\"1\">\r\n<LoadOnOpticRecognized>0 </LoadOnOpticRecognized>\r\n"
              "<RememberLastSelectedFoot>0 </RememberLastSelectedFoot>\r\n<SaveFoot>1 </SaveFoot>\r\n"
              "<WrongFamilyCondition></WrongFamilyCondition>\r\n<Id2Family>\r\n</Id2Family>\r\n"
              "</PFRSorel2_CPresserFootLoader>\r\n</root>\r\n");
    // The start fails when the PFR set cannot be read, so it is stored even though the current
    // foot name is empty.
    store.set("PFR", vyxtest::setText("PFR", {{PARI::VYX_CURRENT_PRESSER_FOOT_NAME, ""}}));
  }
  // Replaces the whole table and keeps the 100 ms period. Call it before startManager, since the
  // text is read during the start.
  void useRows(const std::vector<std::pair<std::int32_t, std::int32_t>>& table) {
    store.set(PFRSorel2::CPresserFootIdDetection::kClassName, vyxtest::detectionText(100, table));
  }
  Texts optics() { return tester->published.with("param 355"); }
  std::string state() { return detection().getActiveLeafName(); }
  void footUp(bool up) { publish(PARI::VYX_PRESSER_FOOT_IS_UP, new PARI::CVariant(up)); }

  // Codes 0 to 255 give ids 1000 + code; 256 gives 2256, 257 gives 2257.
  std::vector<std::pair<std::int32_t, std::int32_t>> rows = [] {
    std::vector<std::pair<std::int32_t, std::int32_t>> r;
    for (std::int32_t code = 0; code < 256; ++code) r.emplace_back(code, 1000 + code);
    r.emplace_back(256, 2256);
    r.emplace_back(257, 2257);
    return r;
  }();
};

// ---------------------------------------------------------------- the code

class CodeReading : public PresserFootIdDetection, public ::testing::WithParamInterface<std::int32_t> {};

// Each reading gives two bits, and the first reading is the lowest pair. Code 0b11100100 is read
// as 0, 1, 2, 3, so 0*1 + 1*4 + 2*16 + 3*64 = 228, which is published as 1228.
TEST_P(CodeReading, IsTheFourReadingsWeightedByOneFourSixteenAndSixtyFour) {
  signal.setCode(GetParam());
  ASSERT_TRUE(startManager());
  // The fourth expiry falls at 400 ms and the fifth at 500 ms, so exactly one complete code lies
  // in this window.
  VirtualClock::advance(450);
  EXPECT_EQ(optics(), Texts{"param 355 " + std::to_string(1000 + GetParam())});
  // The detection keeps the raw code, while the published number is the id from the table row: 228
  // here against 1228 there.
  EXPECT_EQ(detection().getPresserfootId(), GetParam());
}

// The values up to 192 put a 1 or a 3 into one pair at a time, which checks each weight alone. The
// two mixed codes read 0, 1, 2, 3 and 3, 2, 1, 0, so readings taken in the wrong order would give
// another number.
INSTANTIATE_TEST_SUITE_P(Codes, CodeReading, ::testing::Values(0, 1, 3, 4, 12, 16, 48, 64, 192, 0b11100100, 0b00011011, 255));

TEST_F(PresserFootIdDetection, TheFirstCodeIsCompleteAtTheFourthExpiryAndAnUnchangedOneIsNotPublishedAgain) {
  signal.setCode(0b10010011);
  ASSERT_TRUE(startManager());
  EXPECT_EQ(state(), "CPresserFootIdDetection_Init");
  // Three expiries have passed at 350 ms, so the detection waits for the last reading and has
  // nothing to publish yet.
  VirtualClock::advance(350);
  EXPECT_EQ(state(), "CPresserFootIdDetection_get10");
  EXPECT_TRUE(optics().empty());
  VirtualClock::advance(100);
  // 0b10010011 is 128 + 16 + 3 = 147, hence the id 1147.
  EXPECT_EQ(optics(), Texts{"param 355 1147"});
  VirtualClock::advance(1600);
  EXPECT_EQ(optics().size(), 1U) << "the same code four more times";
  // The change comes at 2050 ms, between two rounds, so the readings at 2100 to 2400 ms all see
  // the new code and no mixture of 147 and 5 arises.
  signal.setCode(5);
  VirtualClock::advance(400);
  EXPECT_EQ(optics(), (Texts{"param 355 1147", "param 355 1005"}));
}

TEST_F(PresserFootIdDetection, ThePeriodReadAfterTheRelationsIsTheOneUsed) {
  store.set(PFRSorel2::CPresserFootIdDetection::kClassName, vyxtest::detectionText(50, rows));
  signal.setCode(7);
  // The system's order: relations first, then the configuration.
  onPfr([this] {
    // The phases are called one by one on the PFR thread instead of through startManager, to fix
    // their order for this test.
    manager().doCreateSubSystem();
    EXPECT_TRUE(manager().doResolveRelations());
    EXPECT_TRUE(manager().doReadConfiguration());
    manager().doInitialize(token());
  });
  // At 50 ms the fourth expiry is at 200 ms. At 100 ms only two readings would be done by now and
  // nothing would be published.
  VirtualClock::advance(230);
  EXPECT_EQ(optics(), Texts{"param 355 1007"});
}

TEST_F(PresserFootIdDetection, TheOutputsWalkTheFourSettingsAndEndAtZero) {
  ASSERT_TRUE(startManager());
  // Drops the writes made during the start, so that the list below holds just one round.
  outputs.take();
  VirtualClock::advance(450);
  // Writes are recorded even when the value stays the same, as the second "Cd 1" shows. The pairs
  // (0,1), (1,0) and (1,1) follow the first three readings, and the last pair returns both outputs
  // to zero for the next round.
  EXPECT_EQ(outputs.take(), (Texts{"Cd 0", "Led2 1", "Cd 1", "Led2 0", "Cd 1", "Led2 1", "Led2 0", "Cd 0"}));
}

TEST_F(PresserFootIdDetection, WithoutAnOutputTheCodeIsTheFirstReadingAlone) {
  ASSERT_TRUE(IOPI::getIOPointMGR()->unregisterIOPoint("doLmsLed2Select"));
  // 0b11111110 has 2 in its lowest pair and 3 in the others. With the upper pairs left out the
  // code is 2, so 1002 is expected and not 1254.
  signal.setCode(0b11111110);
  ASSERT_TRUE(startManager());
  EXPECT_EQ(phase.fatal.load(), 0) << "a missing output is accepted";
  VirtualClock::advance(450);
  EXPECT_EQ(optics(), Texts{"param 355 1002"});
}

TEST_F(PresserFootIdDetection, WithoutTheInputTheRelationsFailAndNothingIsRead) {
  ASSERT_TRUE(IOPI::getIOPointMGR()->unregisterIOPoint("diLmsAbSignal"));
  EXPECT_FALSE(startManager());
  VirtualClock::advance(1000);
  EXPECT_EQ(signal.reads.load(), 0);
  EXPECT_TRUE(optics().empty());
}

TEST_F(PresserFootIdDetection, ACodeWithoutARowPublishesNothingAndTheLastRowOfACodeWins) {
  // Code 8 has no row and code 9 has two, so one table serves both halves of the test.
  useRows({{7, 70}, {9, 90}, {9, 91}});
  signal.setCode(8);
  ASSERT_TRUE(startManager());
  VirtualClock::advance(450);
  EXPECT_TRUE(optics().empty());
  signal.setCode(9);
  VirtualClock::advance(400);
  EXPECT_EQ(optics(), Texts{"param 355 91"});
}

// ---------------------------------------------------------------- the foot

TEST_F(PresserFootIdDetection, NothingIsReadWhileTheFootIsDown) {
  ASSERT_TRUE(startManager());
  // One reading is done by now, so the foot goes down in the middle of a code.
  VirtualClock::advance(150);
  footUp(false);
  EXPECT_EQ(state(), "CPresserFootIdDetection_DriveStopped");
  EXPECT_EQ(cd.value.load(), 0U);
  EXPECT_EQ(led2.value.load(), 0U);
  const int reads = signal.reads.load();
  VirtualClock::advance(1000);
  EXPECT_EQ(signal.reads.load(), reads);
  EXPECT_TRUE(optics().empty());
  footUp(true);
  EXPECT_EQ(state(), "CPresserFootIdDetection_Init");
  // After the foot comes up the detection begins again at Init, so a full round of four periods is
  // needed before the id appears.
  VirtualClock::advance(450);
  EXPECT_EQ(optics(), Texts{"param 355 1000"});
}

// ---------------------------------------------------------------- the length-measurement foot

TEST_F(PresserFootIdDetection, TheLengthMeasurementFootIsSeenByAChangingSignal) {
  ASSERT_TRUE(startManager());
  publish(PARI::VYX_LMS_REQUIRED, new PARI::CVariant(true));
  EXPECT_EQ(state(), "CPresserFootIdDetection_startLMS");
  // Time alone does not lead out of startLMS; the recommendation of a foot name below does.
  VirtualClock::advance(300);
  publish(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant("3A"));
  EXPECT_EQ(state(), "CPresserFootIdDetection_polling");
  VirtualClock::advance(300);
  EXPECT_EQ(state(), "CPresserFootIdDetection_polling") << "the first reading only sets the base";
  signal.setCode(2);
  // One period is enough here: polling compares single readings, and the 2 differs from the base
  // of 0. Row 256 then gives the id 2256.
  VirtualClock::advance(100);
  EXPECT_EQ(state(), "CPresserFootIdDetection_isLMS");
  EXPECT_EQ(optics(), Texts{"param 355 2256"});
  request(PARI::VYX_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(true));
  EXPECT_EQ(state(), "CPresserFootIdDetection_polling");
  EXPECT_EQ(optics(), (Texts{"param 355 2256", "param 355 1002"})) << "the reading's own id on the way out";
}

TEST_F(PresserFootIdDetection, TheFootGoingDownIsHeardOnlyInIsLms) {
  ASSERT_TRUE(startManager());
  publish(PARI::VYX_LMS_REQUIRED, new PARI::CVariant(true));
  footUp(false);
  EXPECT_EQ(state(), "CPresserFootIdDetection_startLMS") << "dropped in startLMS";
  // The state machine drops the event, but the foot position is still stored, and that stored
  // value decides the state on leaving.
  EXPECT_FALSE(detection().isFootUp());
  publish(PARI::VYX_LMS_REQUIRED, new PARI::CVariant(false));
  EXPECT_EQ(state(), "CPresserFootIdDetection_DriveStopped") << "leaving with the foot down";
}

TEST_F(PresserFootIdDetection, EnteringTheLengthMeasurementFootWhileTheDriveRunsIsDropped) {
  ASSERT_TRUE(startManager());
  footUp(false);
  onTester([](vyxtest::CPfrTester& t) { (void)t.UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender::send(1); });
  EXPECT_EQ(state(), "CPresserFootIdDetection_DriveRunning");
  publish(PARI::VYX_LMS_REQUIRED, new PARI::CVariant(true));
  EXPECT_EQ(state(), "CPresserFootIdDetection_DriveRunning");
  onTester([](vyxtest::CPfrTester& t) { (void)t.UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender::send(0); });
  EXPECT_EQ(state(), "CPresserFootIdDetection_DriveStopped") << "the earlier change is not looked at again";
  // The value is already true; sending it again works because the state reacts to the message and
  // does not need a change of value.
  publish(PARI::VYX_LMS_REQUIRED, new PARI::CVariant(true));
  EXPECT_EQ(state(), "CPresserFootIdDetection_startLMS");
}

// ---------------------------------------------------------------- the stitch-regulator foot

TEST_F(PresserFootIdDetection, TheRegulatorFootPublishesItsCodeAndAsksForRecognizedFalse) {
  ASSERT_TRUE(startManager());
  publish(PARI::KLV_PRESSER_FOOT_INSTALLED, new PARI::CVariant(true));
  EXPECT_EQ(state(), "CPresserFootIdDetection_KLV");
  EXPECT_EQ(optics(), Texts{"param 355 2257"});
  EXPECT_EQ(tester->requests.with("request 369"), Texts{"request 369 false"});
  publish(PARI::KLV_PRESSER_FOOT_INSTALLED, new PARI::CVariant(false));
  EXPECT_EQ(state(), "CPresserFootIdDetection_Init");
  VirtualClock::advance(450);
  EXPECT_EQ(optics(), (Texts{"param 355 2257", "param 355 1000"})) << "the same code as before is published again";
}

TEST_F(PresserFootIdDetection, TheRegulatorFootFromIsLmsLeavesItFirst) {
  ASSERT_TRUE(startManager());
  publish(PARI::VYX_LMS_REQUIRED, new PARI::CVariant(true));
  publish(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant("3A"));
  // Long enough for one expiry in polling, which sets the base that the next reading is compared
  // with.
  VirtualClock::advance(150);
  signal.setCode(1);
  VirtualClock::advance(100);
  ASSERT_EQ(state(), "CPresserFootIdDetection_isLMS");
  publish(PARI::KLV_PRESSER_FOOT_INSTALLED, new PARI::CVariant(true));
  // The order shows the exit from isLMS running before the entry into KLV: 1001 is the reading's
  // own id on leaving, 2257 belongs to the regulator foot.
  EXPECT_EQ(optics(), (Texts{"param 355 2256", "param 355 1001", "param 355 2257"}));
  EXPECT_EQ(tester->requests.with("request 369"), Texts{"request 369 false"});
}

TEST_F(PresserFootIdDetection, AFailedOutputIsAFatalError) {
  led2.refuse = true;
  // The start still returns true, because a refused write is reported through the life-cycle token
  // and not through the return value. A missing output, by contrast, gives no fatal error.
  ASSERT_TRUE(startManager());
  EXPECT_EQ(phase.fatal.load(), 1);
}

}  // namespace
}  // namespace presser_foot_id_detection_test
