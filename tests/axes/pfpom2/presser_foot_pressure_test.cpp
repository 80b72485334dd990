// The presser-foot pressure on virtual time: the level of a reading (both
// scales, the range ends, equal bounds, far bounds), what is published and
// when, the answers of the reading statechart, the configuration and the
// life cycle.
#include "axes/pfpom2/presser_foot_pressure.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "axes/pfpom2/pfp_events.h"
#include "axes/pfpom2/pfp_fixture.h"
#include "support/pooled_event.h"

namespace presser_foot_pressure_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// ---------------------------------------------------------------- the level of a reading

struct SLevelCase {
  // The tables fill these by position, in the order of pressureLevel()'s parameters. Swapped
  // bounds still compile and turn a rising scale into a falling one.
  std::int32_t reading;
  std::int32_t lower;
  std::int32_t upper;
  std::int32_t rangeMin;
  std::int32_t rangeMax;
  // Empty when there is no level at all, which is not the same as level 0.
  std::optional<std::int32_t> level;
};

void expectLevels(const std::vector<SLevelCase>& cases) {
  for (const SLevelCase& c : cases) {
    SCOPED_TRACE("reading " + std::to_string(c.reading) + ", bounds " + std::to_string(c.lower) + " " +
                 std::to_string(c.upper) + ", range " + std::to_string(c.rangeMin) + " " +
                 std::to_string(c.rangeMax));
    EXPECT_EQ(PFPOM2::pressureLevel(c.reading, c.lower, c.upper, c.rangeMin, c.rangeMax), c.level);
  }
}

TEST(PressureLevel, OnARisingScaleTheLowerBoundIs1AndTheUpperBound59) {
  // The rows fit 1 + 58 * (reading - lower) / (upper - lower), cut toward zero and held between 0
  // and 60. For 99 that is 1 + (-58 / 100) = 1 and for 98 it is 1 + (-116 / 100) = 0; 201 gives 1
  // + 58 = 59 and 202 gives 1 + 59 = 60.
  expectLevels({{98, 100, 200, 0, 255, 0},
                {99, 100, 200, 0, 255, 1},
                {100, 100, 200, 0, 255, 1},
                {150, 100, 200, 0, 255, 30},
                {200, 100, 200, 0, 255, 59},
                {201, 100, 200, 0, 255, 59},
                {202, 100, 200, 0, 255, 60},
                {-40, 100, 200, 0, 255, 0},
                {1000, 100, 200, 0, 255, 60}});
}

TEST(PressureLevel, OnAFallingScaleTheLevelRisesAsTheReadingFalls) {
  // With the upper bound below the lower one both differences change sign: 150 gives 1 + 58 * -50
  // / -100 = 30. Such bounds are valid and must not be sorted first.
  expectLevels({{202, 200, 100, 0, 255, 0},
                {201, 200, 100, 0, 255, 1},
                {200, 200, 100, 0, 255, 1},
                {150, 200, 100, 0, 255, 30},
                {100, 200, 100, 0, 255, 59},
                {99, 200, 100, 0, 255, 59},
                {98, 200, 100, 0, 255, 60}});
}

TEST(PressureLevel, TheRangeMaximumGives0AndTheRangeMinimum60UnlessTheScaleGives0) {
  // The range ends override the scale. 255 gives 0 even with equal bounds, so the maximum is
  // judged before them. 10 between -100 and 100 would scale to 1 + 58 * 110 / 200, cut to 32, but
  // as the range minimum gives 60; between 100 and 200 it scales to 0 and stays 0.
  expectLevels({{255, 100, 200, 0, 255, 0},
                {255, 300, 200, 0, 255, 0},
                {255, 250, 250, 0, 255, 0},
                {10, -100, 100, 10, 255, 60},
                {10, 100, 200, 10, 255, 0},
                {0, 100, 200, 0, 255, 0}});
}

TEST(PressureLevel, EqualBoundsGiveNoLevel) {
  // The second reading is also the range minimum: unlike the maximum, it gives no level when the
  // bounds are equal.
  expectLevels({{150, 150, 150, 0, 255, std::nullopt}, {0, 7, 7, 0, 255, std::nullopt}});
}

TEST(PressureLevel, BoundsFarApartDoNotOverflow) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The first bounds differ by 4000000000, more than a signed 32-bit integer holds, and the
  // product with 58 is larger still, so the arithmetic needs a wider type. The last two readings
  // stay one short of the range ends, which would give 0 and 60 instead of the scaled 58.
  expectLevels({{0, -2000000000, 2000000000, kMin, kMax, 30},
                {kMax - 1, kMin, kMax, kMin, kMax, 58},
                {kMin + 1, kMax, kMin, kMin, kMax, 58}});
}

// ---------------------------------------------------------------- events

TEST(PfpEvents, EachComesFromAPoolOfItsOwnOf8) {
  vyxtest::CPhaseRecorder phase;
  vyxtest::expectEventFromItsPool<PFPOM2::evPFPDeInit>("evPFPDeInit", 8, phase.token());
  vyxtest::expectEventFromItsPool<PFPOM2::evPFPGetActualPressure>("evPFPGetActualPressure", 8);
  vyxtest::expectEventFromItsPool<PFPOM2::evPFPEnterCalibration>("evPFPEnterCalibration", 8);
  vyxtest::expectEventFromItsPool<PFPOM2::evPFPStartCalibration>("evPFPStartCalibration", 8);
  vyxtest::expectEventFromItsPool<PFPOM2::evPFPStopCalibration>("evPFPStopCalibration", 8);
  EXPECT_EQ(phase.done, 1) << "the token went with its event";
}

// ---------------------------------------------------------------- publication

class PresserFootPressure : public vyxtest::PfpRuntime {};

TEST_F(PresserFootPressure, TheBoundsAnd47ArePublishedAtInitialisationBeforeAnyReading) {
  // 150 would give level 30, so the 47 published below does not come from the sensor. It is not
  // kept as the last level either, which is still 0.
  sensor.value = 150;
  initializeManager();
  EXPECT_EQ(observer->published.take(), (Texts{"282=100", "283=200", "160=47"}));
  EXPECT_EQ(phase.done, 1) << "the initialisation answered";
  onPfp([this] { EXPECT_EQ(pressure().getLastLevel(), 0); });
}

TEST_F(PresserFootPressure, TheFirstReadingAfterEachStartIsPublishedLaterOnlyChanges) {
  sensor.value = 150;
  initializeManager();
  observer->published.take();
  enterRunMode(SYMI::eSewing);
  EXPECT_EQ(observer->published.take(), Texts{"160=30"});
  // With bounds 100 and 200, 151 gives 1 + 2958 / 100 = 30 and 152 gives 1 + 3016 / 100 = 31, so
  // the step lies between the two.
  read(151);
  EXPECT_TRUE(observer->published.take().empty()) << "151 is level 30 too";
  read(152);
  EXPECT_EQ(observer->published.take(), Texts{"160=31"});
  read(151);
  EXPECT_EQ(observer->published.take(), Texts{"160=30"});

  enterRunMode(SYMI::eEmbroidery);
  EXPECT_EQ(observer->published.take(), Texts{"160=30"}) << "the same level again, after the run-mode entry";
  enterRunMode(SYMI::eService);
  EXPECT_EQ(observer->published.take(), Texts{"160=30"});
}

TEST_F(PresserFootPressure, PollingStopsAtAModeChangeAndResumesWithTheStart) {
  runInSewing();
  prepareModeChange();
  read(150);
  EXPECT_TRUE(observer->published.take().empty()) << "no polling between the modes";
  // doStart() is enough to resume, without another doEnterRunMode(); the sensor still holds 150,
  // which is level 30.
  onPfp([this] { manager().doStart(); });
  EXPECT_EQ(observer->published.take(), Texts{"160=30"});
}

TEST_F(PresserFootPressure, TheStatechartAnswersTheLastLevelOnTheMainThread) {
  initializeManager();
  // The request goes through the statechart and its answer arrives on the main thread, while the
  // raw value further down is answered inside the call. An observer must cope with both threads.
  onPfp([this] { pressure().getActualPressure(observer.get()); });
  EXPECT_EQ(observer->answers.take(), Texts{"0 on main"}) << "before the first reading";
  enterRunMode(SYMI::eSewing);
  read(150);
  onPfp([this] { pressure().getActualPressure(observer.get()); });
  EXPECT_EQ(observer->answers.take(), Texts{"30 on main"});
  onPfp([this] { pressure().getActualAdValue(observer.get()); });
  EXPECT_EQ(observer->answers.take(), Texts{"150 elsewhere"}) << "the reading, at once in the caller's call";
}

TEST_F(PresserFootPressure, EachReadingIsTracedAsHardwareAtLevel4Only) {
  runInSewing();
  read(150);
  EXPECT_TRUE(pfpLines().empty()) << "not at the default level";
  setReadingTrace(TCSI::eTraceInfo);
  read(200);
  read(255);
  // 200 is the upper bound and gives 59. 255 would scale to 60, but it is the range maximum and
  // gives 0.
  EXPECT_EQ(pfpLines(), (Texts{"AD-Value: 200 -> 59%", "AD-Value: 255 -> 0%"}));
  for (const std::string& line : allLines()) {
    if (line.rfind("PFPOM2/", 0) == 0) {
      EXPECT_NE(line.find("Hardware"), std::string::npos) << line;
    }
  }
}

TEST_F(PresserFootPressure, EqualOrMissingBoundsKeepTheLastLevelWithAWarning) {
  struct SCase {
    const char* what;
    std::int32_t lower;
    std::int32_t upper;
  };
  // -1 counts as a missing bound and must be caught before scaling: -1 and 200 would otherwise
  // make a usable scale and turn 150 into level 44.
  for (const SCase& c : {SCase{"equal", 120, 120}, SCase{"no lower bound", -1, 200}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The set is read when the manager is created, so it has to be changed after SetUp() and
    // before runInSewing().
    store.set(PFPOM2::CPresserFootPressure::kCalibrationSet, vyxtest::pfpCalibrationSetText(c.lower, c.upper));
    runInSewing();
    read(150);
    EXPECT_TRUE(observer->published.take().empty());
    onPfp([this] { EXPECT_EQ(pressure().getLastLevel(), 0); });
    EXPECT_EQ(pfpLines().back(), "PFP: the calibration bounds are equal or missing, the level stays 0");
    read(255);
    onPfp([this] { EXPECT_EQ(pressure().getLastAdValue(), 255); });
  }
}

// ---------------------------------------------------------------- configuration and life cycle

TEST_F(PresserFootPressure, TheConfigurationNeedsTheObjectAndTheSetAndTriesBoth) {
  struct SCase {
    const char* what;
    bool object;
    bool set;
  };
  for (const SCase& c : {SCase{"both", true, true}, SCase{"no object", false, true}, SCase{"no set", true, false}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (!c.object) store.erase(PFPOM2::CPresserFootPressure::kClassName);
    if (!c.set) store.erase(PFPOM2::CPresserFootPressure::kCalibrationSet);
    EXPECT_EQ(createManager(), c.object && c.set);
    // The two entries are the bounds, published as soon as the set is loaded. They appear without
    // the object too, so one missing part must not stop the loading of the other.
    EXPECT_EQ(observer->published.entries().size(), c.set ? 2U : 0U) << "the set was loaded all the same";
    onPfp([&] {
      if (c.object) {
        EXPECT_EQ(pressure().getPoller().getPollingRate(), 100U);
      }
    });
  }
}

TEST_F(PresserFootPressure, PollerSettingsThatCannotPollAreAFatalErrorOfTheInitialisation) {
  store.set(PFPOM2::CPresserFootPressure::kClassName, vyxtest::pfpConfigurationText(100, 0, 0));
  // Creation accepts these settings; they are judged in doInitialize().
  ASSERT_TRUE(createManager());
  onPfp([this] { manager().doInitialize(phase.token()); });
  EXPECT_EQ(phase.fatal, 1);
  // Ending must work after a failed initialisation too, so the pressure still has to reach its
  // deinitialised state.
  onPfp([this] { manager().doPrepareTerminate(phase.token()); });
  onPfp([this] { EXPECT_TRUE(pressure().isDeinitialized()); });
}

TEST_F(PresserFootPressure, PrepareTerminateEndsTheReadingAfterThePollerAndItAnswersNoMore) {
  runInSewing();
  vyxtest::CPhaseRecorder terminate;
  onPfp([&] { manager().doPrepareTerminate(terminate.token()); });
  EXPECT_EQ(terminate.done, 1);
  onPfp([this] {
    EXPECT_TRUE(pressure().isDeinitialized());
    EXPECT_TRUE(pressure().getPoller().isDeinitialized());
    // A request after the end is dropped without an answer, so a caller must not wait for one.
    pressure().getActualPressure(observer.get());
  });
  EXPECT_TRUE(observer->answers.take().empty());
  onPfp([this] {
    manager().doTerminate();
    EXPECT_EQ(manager().getPresserFootPressure(), nullptr);
  });
}

TEST_F(PresserFootPressure, TheManagerIsPfpWithPriority22AndNeedsPersistenceAndTheBus) {
  EXPECT_STREQ(manager().getName(), "PFP");
  EXPECT_EQ(manager().getDefaultPriority(), 22U);
  EXPECT_FALSE(manager().usesWindowThread());
  EXPECT_EQ(manager().getPresserFootPressure(), nullptr) << "before creation";
  ASSERT_TRUE(createManager());
  EXPECT_NE(manager().getPresserFootPressure(), nullptr);
  // Empties the slot so that doResolveRelations() finds no persistence manager; it is filled again
  // below, before the fixture's tear-down.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
  onPfp([this] { EXPECT_FALSE(manager().doResolveRelations()); });
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
}

}  // namespace
}  // namespace presser_foot_pressure_test
