// The presser-foot pressure's calibration in its service sub mode, driven
// by the service application's commands on the bus: the readings taken by
// start and stop in either order, what is stored and answered, the cases
// that store and answer nothing, a failing store, the order of the entry
// and the commands, and the life of the handler and the listener across
// mode changes.
#include "axes/pfpom2/pfp_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "axes/pfpom2/pfp_fixture.h"

namespace pfp_service_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

constexpr std::int32_t kStart = MSBI::CMsgSrcCommand::eStart;
constexpr std::int32_t kStep = MSBI::CMsgSrcCommand::eStep;
constexpr std::int32_t kStop = MSBI::CMsgSrcCommand::eStop;

class PfpCalibration : public vyxtest::PfpRuntime {
 protected:
  // The sensor reads the value, then the command takes it.
  void take(std::uint32_t reading, std::int32_t code) {
    // command() passes a code and no value. With the two lines swapped, take(200, kStop) after
    // take(30, kStart) would pair 30 with 30, which is too close to count.
    read(reading);
    command(code);
  }
  // Empties the log of published texts and returns what is not a level. Readings may publish 160=
  // texts, which would otherwise stand between the bounds; a later published.take() then shows new
  // texts only.
  std::vector<std::string> bounds() {
    std::vector<std::string> out;
    for (const std::string& p : observer->published.take()) {
      if (p.rfind("160=", 0) != 0) out.push_back(p);
    }
    return out;
  }
};

TEST_F(PfpCalibration, StartAndStopReadingsBecomeTheBoundsWhichAreStoredAndAnsweredPassed) {
  enterCalibration();
  setReadingTrace(TCSI::eTraceInfo);
  take(30, kStart);
  EXPECT_TRUE(service->answers.entries().empty()) << "one value is no calibration";
  take(200, kStop);
  EXPECT_EQ(service->answers.take(), Texts{"3"});
  EXPECT_EQ(store.stored.take(), Texts{"SRC_CALIBRATION_PFP 30 200"});
  EXPECT_EQ(bounds(), (Texts{"282=30", "283=200"}));
  const Texts lines = pfpLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "calibration done: values (min, max)30, 200");
  // 115 lies halfway between 30 and 200: 1 + 58 * 85 / 170 = 30. Under the earlier bounds 100 and
  // 200 it would be 1 + 58 * 15 / 100, cut to 9.
  read(115);
  EXPECT_EQ(observer->published.take(), Texts{"160=30"}) << "the new bounds give the levels";
}

// The command decides which bound a reading becomes, not its size or its turn. A start at 200 and
// a stop at 30 store 200 30, a falling scale, while a stop at 200 followed by a start at 30 stores
// 30 200.
TEST_F(PfpCalibration, TheCommandsInEitherOrderGiveTheStartsReadingAsTheLowerBound) {
  struct SCase {
    const char* what;
    std::int32_t firstCommand;
    std::uint32_t firstReading;
    std::int32_t secondCommand;
    std::uint32_t secondReading;
    const char* stored;
  };
  // The rows also mark the limits: 6 apart is the closest pair accepted in either direction, 255
  // the highest accepted reading, and 0 counts as a reading, not as a missing one.
  const std::vector<SCase> cases{{"rising", kStart, 30, kStop, 200, "SRC_CALIBRATION_PFP 30 200"},
                                 {"falling", kStart, 200, kStop, 30, "SRC_CALIBRATION_PFP 200 30"},
                                 {"stop first", kStop, 200, kStart, 30, "SRC_CALIBRATION_PFP 30 200"},
                                 {"6 apart", kStart, 100, kStop, 106, "SRC_CALIBRATION_PFP 100 106"},
                                 {"6 apart, falling", kStart, 106, kStop, 100, "SRC_CALIBRATION_PFP 106 100"},
                                 {"both below 256", kStart, 0, kStop, 255, "SRC_CALIBRATION_PFP 0 255"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The handler keeps its values between commands, so a second case in the same runtime would be
    // evaluated with the first one's readings. GoogleTest has already called SetUp() once, so
    // tearing down first keeps the pairs matched.
    TearDown();
    SetUp();
    enterCalibration();
    take(c.firstReading, c.firstCommand);
    take(c.secondReading, c.secondCommand);
    EXPECT_EQ(store.stored.take(), Texts{c.stored});
    EXPECT_EQ(service->answers.take(), Texts{"3"});
  }
}

TEST_F(PfpCalibration, ReadingsTooCloseOrTooHighAStopAloneAndStepsStoreAndAnswerNothing) {
  struct STake {
    std::uint32_t reading;
    std::int32_t code;
  };
  struct SCase {
    const char* what;
    std::vector<STake> takes;
  };
  // Several rows sit just outside the accepted pairs: a distance of 5 either way, or 256 where 255
  // still passes. A step takes no value, so after start 30 and step 200 the second value is still
  // missing.
  const std::vector<SCase> cases{
      {"5 apart", {{100, kStart}, {105, kStop}}},
      {"5 apart, falling", {{105, kStart}, {100, kStop}}},
      {"equal", {{100, kStart}, {100, kStop}}},
      {"a stop alone", {{200, kStop}}},
      {"a start alone", {{30, kStart}}},
      {"start at 256", {{256, kStart}, {30, kStop}}},
      {"stop at 300", {{30, kStart}, {300, kStop}}},
      {"steps", {{30, kStep}, {200, kStep}}},
      {"a step between", {{30, kStart}, {200, kStep}}},
      {"an unknown command", {{30, kStart}, {200, 7}}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    enterCalibration();
    for (const STake& t : c.takes) take(t.reading, t.code);
    EXPECT_TRUE(service->answers.entries().empty());
    EXPECT_TRUE(store.stored.entries().empty());
    EXPECT_TRUE(bounds().empty());
  }
}

// Worked through: 30 and 200 are stored, a stop at 150 replaces the upper value alone, then a
// start at 140 the lower one alone; 140 and 150 are 10 apart and so are stored as well.
TEST_F(PfpCalibration, TheValuesStaySoEveryLaterCommandEvaluatesAgain) {
  enterCalibration();
  take(30, kStart);
  take(200, kStop);
  take(150, kStop);
  take(140, kStart);
  EXPECT_EQ(store.stored.take(),
            (Texts{"SRC_CALIBRATION_PFP 30 200", "SRC_CALIBRATION_PFP 30 150", "SRC_CALIBRATION_PFP 140 150"}));
  EXPECT_EQ(service->answers.take(), (Texts{"3", "3", "3"}));
  take(145, kStop);
  EXPECT_TRUE(store.stored.entries().empty()) << "140 and 145 are too close";
  // The refused 145 has still replaced 150. The next command is therefore judged against 145, not
  // against the last stored pair.
  onPfp([this] {
    EXPECT_EQ(manager().getServiceHandler()->getFirstValue(), 140U);
    EXPECT_EQ(manager().getServiceHandler()->getSecondValue(), 145U);
  });
}

TEST_F(PfpCalibration, AFailedStoreIsTracedAndAnsweredFailedAndTheBoundsStayApplied) {
  enterCalibration();
  store.storeFails = true;
  take(30, kStart);
  take(200, kStop);
  EXPECT_EQ(service->answers.take(), Texts{"4"});
  EXPECT_EQ(pfpLines(), Texts{"PFP calibration values not stored"});
  // The bounds are published and used whether or not the store succeeds, so the running pressure
  // works with 30 and 200 although the store did not take them.
  EXPECT_EQ(bounds(), (Texts{"282=30", "283=200"}));
  read(115);
  EXPECT_EQ(observer->published.take(), Texts{"160=30"});
}

TEST_F(PfpCalibration, EqualBoundsAreRefusedWithTestFailedAndNothingStored) {
  enterCalibration();
  // Called directly, since two equal readings taken by commands are dropped for being less than 6
  // apart and do not get this far. Here the refusal is answered, with 4, unlike that silent drop.
  onPfp([this] { pressure().calibrationDone(120, 120); });
  EXPECT_EQ(service->answers.take(), Texts{"4"});
  EXPECT_TRUE(store.stored.entries().empty());
  EXPECT_TRUE(bounds().empty());
}

TEST_F(PfpCalibration, CommandsBeforeTheStartsEntryAreIgnored) {
  initializeManager();
  onPfp([this] { manager().doEnterRunMode(SYMI::eService, kCalibration, phase.token()); });
  onPfp([this] { EXPECT_FALSE(manager().getServiceHandler()->isCalibrating()); });
  take(30, kStart);
  take(200, kStop);
  EXPECT_TRUE(store.stored.entries().empty()) << "the handler waits for its entry";
  onPfp([this] { manager().doStart(); });
  onPfp([this] { EXPECT_TRUE(manager().getServiceHandler()->isCalibrating()); });
  take(30, kStart);
  take(200, kStop);
  // One answer, not two: had the early commands left 200 as the upper value, the start at 30 would
  // already have completed a pair.
  EXPECT_EQ(service->answers.take(), Texts{"3"});
}

TEST_F(PfpCalibration, OnlyServiceSetupAndProductionTestInTheSubModeMakeTheCalibration) {
  struct SCase {
    SYMI::ERunModes mode;
    SYMI::ESYMISubModes subMode;
    bool made;
  };
  // Mode and sub mode must both fit: the last row is Service with another sub mode, the two before
  // it have the right sub mode in a mode outside the three.
  for (const SCase& c : {SCase{SYMI::eService, kCalibration, true}, SCase{SYMI::eSetup, kCalibration, true},
                         SCase{SYMI::eProductionTest, kCalibration, true}, SCase{SYMI::eSewing, kCalibration, false},
                         SCase{SYMI::eEmbroidery, kCalibration, false}, SCase{SYMI::eService, 93, false}}) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.subMode));
    TearDown();
    SetUp();
    initializeManager();
    enterRunMode(c.mode, c.subMode);
    EXPECT_EQ(manager().getServiceHandler() != nullptr, c.made);
    EXPECT_EQ(manager().getServiceListener() != nullptr, c.made);
    take(30, kStart);
    take(200, kStop);
    EXPECT_EQ(service->answers.take(), c.made ? Texts{"3"} : Texts{});
  }
}

TEST_F(PfpCalibration, AfterTheSubModeCommandsDoNothingAndTheListenerGoesAtTheNextServiceEntry) {
  enterCalibration();
  take(30, kStart);
  prepareModeChange();
  EXPECT_EQ(phase.fatal, 0) << "the bus confirmed the unsubscription";
  onPfp([this] {
    EXPECT_EQ(manager().getServiceHandler(), nullptr);
    ASSERT_NE(manager().getServiceListener(), nullptr);
    EXPECT_FALSE(manager().getServiceListener()->isListening());
  });
  take(200, kStop);
  EXPECT_TRUE(service->answers.entries().empty());

  onPfp([this] {
    manager().doEnterRunMode(SYMI::eSewing, SYMI::eSubModeDefault, phase.token());
    manager().doStart();
  });
  EXPECT_NE(manager().getServiceListener(), nullptr) << "Sewing leaves it";
  // The listener still exists but has already unsubscribed. Unsubscribing a second time would be
  // refused by the bus and count as a fatal error of the phase.
  prepareModeChange();
  EXPECT_EQ(phase.fatal, 0) << "not stopped again";
  onPfp([this] { manager().doEnterRunMode(SYMI::eService, SYMI::eSubModeDefault, phase.token()); });
  EXPECT_EQ(manager().getServiceListener(), nullptr);
  take(30, kStart);
  take(200, kStop);
  EXPECT_TRUE(service->answers.entries().empty());
}

TEST_F(PfpCalibration, AnUnsubscriptionTheBusRefusesIsAFatalErrorOfTheModeChange) {
  enterCalibration();
  // Two recorders keep the two answers apart from each other and from those the fixture's phase
  // has already counted.
  vyxtest::CPhaseRecorder first;
  vyxtest::CPhaseRecorder second;
  onPfp([&] { manager().getServiceListener()->stopListening(first.token()); });
  onPfp([&] { manager().getServiceListener()->stopListening(second.token()); });
  EXPECT_EQ(first.done, 1);
  EXPECT_EQ(first.fatal, 0);
  EXPECT_EQ(second.fatal, 1) << "it was no longer subscribed";
}

TEST_F(PfpCalibration, TheListenerIsTheBusHandlerSsuForServiceTestCommandsOnly) {
  enterCalibration();
  onPfp([this] {
    // Other modes leave this pointer null, so the reference may be taken only once
    // enterCalibration() has run.
    PFPOM2::CPFPServiceListener& listener = *manager().getServiceListener();
    EXPECT_STREQ(listener.getHandlerName(), "SSU");
    EXPECT_TRUE(listener.isSubscribed());
    EXPECT_TRUE(listener.isMsgTypeEnabled(MSBI::eMsgSrcCommand));
    EXPECT_FALSE(listener.isMsgTypeEnabled(MSBI::eMsgSrcResponse));
  });
}

}  // namespace
}  // namespace pfp_service_test
