// The thread tension handler on virtual time with the test stepper: the
// configuration, requests before and after the calibration, moves from
// below with the hysteresis, the minimum tension, the tension modes, the
// direct moves and their clamping, calibration by command with the phase
// token, the calibrated range and its correction, the curves after a burst
// of calibration changes, the thread kinds and the set's filter; the
// calibration by the calibration script.
#include "axes/ttang1/tta_handler.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "axes/ttang1/tta_fixture.h"
#include "core/msgi/msg_value.h"
#include "parameters/pari/param_ids.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/zip_archive.h"

namespace tta_handler_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;
using Steps = std::vector<std::int32_t>;

// Records how the life cycle's phase was answered. An empty answer means that the confirmation
// token is still held, which the tests use to see that a phase is waiting.
class CPhaseAnswer final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { answer = "done"; }
  void confirmFatalError() override { answer = "fatal"; }
  std::string answer;
};

class TtaHandler : public vyxtest::TtaHandlerRuntime {
 protected:
  Texts ttaLines() {
    Texts out;
    for (const std::string& line : lines().lines()) {
      // Other sources write to the same trace, so only lines of this package are kept, cut after
      // the first "> " to leave the bare message.
      if (line.rfind("TTANG1/", 0) == 0) out.push_back(line.substr(line.find("> ") + 2));
    }
    return out;
  }
  void send(const std::function<void(CTtaRequests&)>& job) { onTtaSide(job); }
};

// ---------------------------------------------------------------- configuration

TEST_F(TtaHandler, TheConfigurationPublishesTheStateWithoutAPosition) {
  ASSERT_TRUE(makeTtaHandler());
  // The dash says that the position is unknown: until a calibration has run, the handler cannot
  // tell where the stepper stands. The rest is the configured range and the tension state -1 of
  // normal operation.
  EXPECT_EQ(ttaObserver->states.take(), Texts{"- 0 100 -1"});
  onTta([this] {
    EXPECT_NE(ttaHandler->getTraceTension(), nullptr);
    EXPECT_FALSE(ttaHandler->isInitialized());
  });
  // Reading the configuration must not move the stepper.
  EXPECT_TRUE(takeMotions().empty());
}

TEST_F(TtaHandler, TheConfigurationNeedsItsObjectItsSetAndBothStrategies) {
  struct SCase {
    const char* what;
    bool withObject;
    bool withSet;
    const char* kept;  // the one strategy kept
  };
  // Each case lacks one thing. A configuration with only one strategy is refused whichever of the
  // two it is.
  constexpr std::array kCases{SCase{"no object", false, true, "Default"}, SCase{"no set", true, false, "Default"},
                              SCase{"no Calibrate", true, true, "Default"},
                              SCase{"no Default", true, true, "Calibrate"}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string kept = c.kept;
    // The case without a set gets both strategies, so that the missing set is the sole reason for
    // its failure.
    const bool both = c.withObject && !c.withSet;
    std::function<void(TTANG1::CTTAHandler&)> configure;
    if (c.withObject) {
      // The function is stored and called later by the load, so it captures copies and not the
      // loop's variables.
      configure = [kept, both](TTANG1::CTTAHandler& h) {
        h.DeviceUnitRange.Max = 100;
        h.getStrategies().addChild(vyxtest::ramp(kept.c_str(), 100));
        if (both) h.getStrategies().addChild(vyxtest::ramp("Calibrate", 100));
      };
    }
    setTtaConfiguration(configure);
    // The set is put back in each round because an earlier one may have erased it.
    store.objects["TTA"] = vyxtest::parameterSet("TTA", PARI::VYX_THREAD_TENSION_ADJUSTMENT, 0);
    if (!c.withSet) store.objects.erase("TTA");
    EXPECT_FALSE(makeTtaHandler());
    EXPECT_TRUE(ttaObserver->states.take().empty());
    onTta([this] {
      EXPECT_NE(ttaHandler->getTraceTension(), nullptr) << "the curves are made all the same";
      // The handler goes on the thread it was made on, and before the next round makes another, so
      // that two never listen at once.
      ttaHandler.reset();
    });
  }
}

// ---------------------------------------------------------------- before the calibration

TEST_F(TtaHandler, ARequestBeforeTheCalibrationOnlySetsTheTargetWhichTheCalibrationEndsAt) {
  ASSERT_TRUE(makeTtaHandler());
  takeAll();
  // A tension of 0.3 is the model value 3.0, which the line through (2, 20) and (5, 50) puts at
  // step 30.
  requestTension(0.3F);
  EXPECT_TRUE(takeMotions().empty());
  EXPECT_TRUE(ttaObserver->published.entries().empty());
  EXPECT_TRUE(ttaObserver->states.entries().empty());
  onTta([this] { EXPECT_EQ(ttaHandler->getTargetPosition(), 30); });

  std::unique_ptr<vyxtest::CUICSrcModelTTACalibration> view;
  // The view is a message receiver, so it is made and destroyed on the observer's thread.
  onTtaSide([&](CTtaRequests&) { view = std::make_unique<vyxtest::CUICSrcModelTTACalibration>(); });
  CPhaseAnswer phase;
  onTta([&] { ttaHandler->calibrate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase))); });
  EXPECT_EQ(takeMotions(), Steps{-150}) << "the calibration travel";
  // This ends the travel and lets the pause of 10 ms pass; the second move starts only after that.
  endCalibrationRun();
  EXPECT_EQ(phase.answer, "") << "the phase waits for the whole run";
  // The end of the travel is taken as step -10 whatever the stepper did before, and from there the
  // target 30 is 30 + 10 = 40 steps away.
  EXPECT_EQ(takeMotions(), Steps{40}) << "then the move from step -10 to the target";
  endTensionMove();
  EXPECT_EQ(phase.answer, "done");
  // One state for the whole run: the end of the calibration travel itself is not reported.
  EXPECT_EQ(ttaObserver->states.take(), Texts{"30 0 100 -1"});
  EXPECT_EQ(vyxtest::CUICSrcModelTTACalibration::position(), 30) << "what the service view shows";
  EXPECT_EQ(view->updates, 1);
  onTtaSide([&](CTtaRequests&) { view.reset(); });
  // The tension requested before the calibration is published only now that the stepper has
  // reached it.
  EXPECT_EQ(ttaObserver->published.take(), Texts{"300=0.300000"});
}

TEST_F(TtaHandler, AFailingCalibrationIsAFatalErrorOfThePhase) {
  ASSERT_TRUE(makeTtaHandler());
  // The stepper refuses the very first motion, so the run fails inside the call and the answer is
  // there without any clock advance.
  tension.refusePrepare = true;
  CPhaseAnswer phase;
  onTta([&] { ttaHandler->calibrate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase))); });
  EXPECT_EQ(phase.answer, "fatal");
  onTta([this] {
    EXPECT_FALSE(ttaHandler->holdsCalibrationToken());
    // The handler counts as initialized after a failed run too, so this flag does not tell whether
    // the calibration succeeded; the phase's answer does.
    EXPECT_TRUE(ttaHandler->isInitialized());
  });
}

TEST_F(TtaHandler, TheCalibrationCommandStartsARunWithoutAToken) {
  ASSERT_TRUE(makeTtaHandler());
  // The command comes as a message from another thread and carries no token, so the run has nobody
  // to confirm to at its end.
  send([](CTtaRequests& r) { (void)r.calibrate.send(); });
  EXPECT_EQ(takeMotions(), Steps{-150});
  endCalibrationRun();
  // No tension was requested, so the target is still 0, which lies 10 steps above the position
  // after the travel.
  EXPECT_EQ(takeMotions(), Steps{10}) << "then to the target 0";
  endTensionMove();
  onTta([this] { EXPECT_FALSE(ttaHandler->holdsCalibrationToken()); });
  EXPECT_EQ(ttaObserver->states.take(), (Texts{"- 0 100 -1", "0 0 100 -1"}));
}

// ---------------------------------------------------------------- tension moves

TEST_F(TtaHandler, ATensionAboveTheCurrentPositionTakesOneMoveAndIsPublishedAtItsEnd) {
  makeCalibratedTtaHandler();
  requestTension(0.6F);
  // The move goes upward, from 0 to 60, so it needs no detour and takes a single leg.
  EXPECT_EQ(takeMotions(), Steps{60});
  EXPECT_TRUE(ttaObserver->published.entries().empty()) << "nothing before the move has ended";
  endTensionMove();
  EXPECT_EQ(ttaObserver->states.take(), Texts{"60 0 100 -1"});
  EXPECT_EQ(ttaObserver->published.take(), Texts{"300=0.600000"});
}

// A downward move first goes 32 steps beyond the target and then comes up to it, so that the final
// approach is from below whichever way the tension changes.
TEST_F(TtaHandler, ALowerTensionIsReachedFromBelow) {
  struct SCase {
    float tension;
    Steps legs;  // from 80
    const char* first;
  };
  // 50 steps take a leg to 18 first; 10 steps would go below the range.
  const std::array kCases{SCase{0.5F, Steps{-62, 32}, "18 0 100 -1"}, SCase{0.1F, Steps{-80, 10}, "0 0 100 -1"}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.tension);
    makeCalibratedTtaHandler();
    // Going up to 80 is one leg. The logs are emptied afterwards so that they hold just the
    // downward move.
    requestTension(0.8F);
    endTensionMove();
    takeAll();
    takeMotions();
    requestTension(c.tension);
    EXPECT_EQ(takeMotions(), Steps{c.legs[0]});
    // The second leg is remembered as pending while the first one runs, and it is started by the
    // end of the first.
    onTta([this] { EXPECT_TRUE(ttaHandler->isMovePending()); });
    endTensionMove();
    EXPECT_EQ(ttaObserver->states.take(), Texts{c.first});
    EXPECT_TRUE(ttaObserver->published.entries().empty()) << "the first leg publishes nothing";
    EXPECT_EQ(takeMotions(), Steps{c.legs[1]});
    endTensionMove();
    EXPECT_EQ(ttaObserver->states.take().size(), 1u);
    EXPECT_EQ(ttaObserver->published.take(), Texts{"300=" + std::to_string(c.tension)});
    onTta([this] { ttaHandler.reset(); });
  }
}

// The published tension tells of a completed move, so a request that needs none answers with the
// state alone.
TEST_F(TtaHandler, ATensionAtTheCurrentPositionOnlyReportsTheState) {
  makeCalibratedTtaHandler();
  requestTension(0.0F);
  EXPECT_TRUE(takeMotions().empty());
  EXPECT_EQ(ttaObserver->states.take(), Texts{"0 0 100 -1"});
  EXPECT_TRUE(ttaObserver->published.entries().empty());
}

TEST_F(TtaHandler, ARequestWithoutAValuePublishesTheTensionAtOnceAndAgainAfterTheMove) {
  makeCalibratedTtaHandler();
  // The minimum lifts the requested 0.0 to 0.4, which drives the stepper to 40 before the actual
  // request is made.
  publishTtaParameter(PARI::VYX_TTA_MIN_TENSION, new PARI::CVariant(0.4F));
  takeMotions();
  endTensionMove();
  takeAll();
  requestTension(std::nullopt);
  // Without a value the request is a question: the tension in force is published at once, and that
  // is the minimum 0.4 and not the 0.0 asked for earlier.
  EXPECT_EQ(ttaObserver->published.take(), Texts{"300=0.400000"});
  EXPECT_TRUE(takeMotions().empty()) << "the stepper stands at the minimum";
}

TEST_F(TtaHandler, TheMinimumTensionRulesAndItsChangeMovesAtOnce) {
  makeCalibratedTtaHandler();
  publishTtaParameter(PARI::VYX_TTA_MIN_TENSION, new PARI::CVariant(0.5F));
  EXPECT_EQ(takeMotions(), Steps{50}) << "the requested 0.0 lies below the minimum";
  endTensionMove();
  requestTension(0.3F);
  EXPECT_EQ(takeMotions(), Steps{}) << "0.3 is raised to the minimum, where the stepper stands";
  // The handler keeps the tension as requested, 0.3, and applies the minimum anew when it changes;
  // had it stored the raised 0.5, lowering the minimum would not move the stepper.
  publishTtaParameter(PARI::VYX_TTA_MIN_TENSION, new PARI::CVariant(0.2F));
  // The target 30 less 32 lies below the range, so the first leg from 50 goes to 0.
  EXPECT_EQ(takeMotions(), Steps{-50}) << "now 0.3 rules, from below (the first leg stops at the range)";
  // Two ends are reported, one for each leg.
  endTensionMove();
  endTensionMove();
  onTta([this] { EXPECT_EQ(ttaHandler->getCurrentPosition(), 30); });
}

TEST_F(TtaHandler, TheSetRaisesARequestedTensionToTheMinimum) {
  ASSERT_TRUE(makeTtaHandler());
  // The minimum is placed among the last values without a message, so the filter has to look it up
  // there.
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_TTA_MIN_TENSION, new PARI::CVariant(0.4F))));
  struct SCase {
    PARI::CParameter* request;
    const char* result;
  };
  auto tensionOf = [](float value) {
    return new PARI::CParameter(PARI::VYX_THREAD_TENSION, new PARI::CVariant(value), new PARI::CVariant(0.0F),
                                new PARI::CVariant(1.0F));
  };
  // The raised request keeps its own limits 0.0 to 1.0. A request without a value passes as it is,
  // and so does another parameter, even though its 0.1 lies below the minimum.
  const std::array kCases{SCase{tensionOf(0.2F), "0.400000 0.000000-1.000000"},
                          SCase{tensionOf(0.7F), "0.700000 0.000000-1.000000"},
                          SCase{new PARI::CParameter(PARI::VYX_THREAD_TENSION), "- ---"},
                          SCase{new PARI::CParameter(PARI::VYX_TTA_MIN_TENSION, new PARI::CVariant(0.1F)),
                                "0.100000 ---"}};
  for (const SCase& c : kCases) {
    // The table holds plain pointers; the reference made here takes the request over, so each
    // entry is used once.
    const PARI::TParameterConstPtr request(c.request);
    PARI::TParameterConstPtr result;
    onTta([&] { result = ttaHandler->filterParameter(request); });
    ASSERT_FALSE(result.isNull());
    const std::string text = vyxtest::CTTAObserver::text(result->getValue(PARI::TEMP, true)) + " " +
                             (result->isMinNull() ? "-" : vyxtest::CTTAObserver::text(result->getMin())) + "-" +
                             (result->isMaxNull() ? "-" : vyxtest::CTTAObserver::text(result->getMax()));
    EXPECT_EQ(text, c.result);
  }
}

// ---------------------------------------------------------------- tension modes

TEST_F(TtaHandler, TheTensionModesHoldTheirPositionsAndReportTheirStates) {
  makeCalibratedTtaHandler();
  requestTension(0.3F);
  EXPECT_EQ(takeMotions(), Steps{30});
  endTensionMove();
  takeAll();
  struct SMove {
    std::int32_t steps;
    const char* state;
  };
  struct SStep {
    const char* what;
    std::function<void(CTtaRequests&)> send;
    std::vector<SMove> moves;
    const char* published;  // the tension published at the end, or none
  };
  // No tension goes to the configured position 5 and state 10 to the range's maximum 100. The way
  // down from 30 to 5 is a single leg, since a mode's position is not approached from below. Back
  // at state -1 the target 30 lies below 100, and the approach from below applies again.
  const std::vector<SStep> kSteps{
      {"no tension", [](CTtaRequests& r) { (void)r.setNoTension.send(); }, {{-25, "5 0 100 10"}}, nullptr},
      {"reset", [](CTtaRequests& r) { (void)r.resetNoTension.send(); }, {{25, "30 0 100 -1"}}, "300=0.300000"},
      {"state 0", [](CTtaRequests& r) { (void)r.setTension.send(0); }, {{-25, "5 0 100 0"}}, nullptr},
      {"state 10", [](CTtaRequests& r) { (void)r.setTension.send(10); }, {{95, "100 0 100 10"}}, nullptr},
      {"state -1, from below",
       [](CTtaRequests& r) { (void)r.setTension.send(-1); },
       {{-100, "0 0 100 -1"}, {30, "30 0 100 -1"}},
       "300=0.300000"}};
  for (const SStep& s : kSteps) {
    SCOPED_TRACE(s.what);
    send(s.send);
    for (const SMove& m : s.moves) {
      EXPECT_EQ(takeMotions(), Steps{m.steps});
      endTensionMove();
      EXPECT_EQ(ttaObserver->states.take(), Texts{m.state});
    }
    EXPECT_TRUE(takeMotions().empty());
    // The tension is published only when the stepper stands at a tension again, not when it
    // reaches a mode's position.
    EXPECT_EQ(ttaObserver->published.take(), s.published == nullptr ? Texts{} : Texts{s.published});
  }
}

TEST_F(TtaHandler, InATensionModeRequestsDriveToTheModesPositionAndPublishNothing) {
  makeCalibratedTtaHandler();
  send([](CTtaRequests& r) { (void)r.setNoTension.send(); });
  EXPECT_EQ(takeMotions(), Steps{5});
  endTensionMove();
  takeAll();
  requestTension(0.7F);
  EXPECT_TRUE(takeMotions().empty()) << "the stepper stays at the no-tension position";
  EXPECT_EQ(ttaObserver->states.take(), Texts{"5 0 100 10"});
  // The request is kept although it moves nothing, so that it can take effect when the mode ends.
  onTta([this] { EXPECT_DOUBLE_EQ(ttaHandler->getRequestedTension(), 0.7F); });
  // Both modes are now set at the same time, and state 10 decides the position: 100, which is 95
  // steps from 5.
  send([](CTtaRequests& r) { (void)r.setTension.send(10); });
  onTta([this] {
    EXPECT_TRUE(ttaHandler->isNoTensionMode()) << "state 10 leaves the no-tension mode as it was";
    EXPECT_TRUE(ttaHandler->isTension10Mode());
  });
  EXPECT_EQ(takeMotions(), Steps{95});
  endTensionMove();
  EXPECT_TRUE(ttaObserver->published.entries().empty());
}

TEST_F(TtaHandler, AnUnknownTensionStateIsIgnored) {
  makeCalibratedTtaHandler();
  // Of the states sent in these tests, -1, 0 and 10 have a meaning; a 7 changes neither the
  // position nor the state and leaves just a trace line.
  send([](CTtaRequests& r) { (void)r.setTension.send(7); });
  EXPECT_TRUE(takeMotions().empty());
  EXPECT_TRUE(ttaObserver->states.entries().empty());
  onTta([this] { EXPECT_EQ(ttaHandler->getTensionState(), -1); });
  EXPECT_EQ(ttaLines(), Texts{"TTA: the tension state 7 is ignored"});
}

// ---------------------------------------------------------------- direct moves

TEST_F(TtaHandler, DirectMovesByPositionAreClampedTheOthersAreNot) {
  makeCalibratedTtaHandler();
  struct SCase {
    const char* what;
    std::function<void(CTtaRequests&)> send;
    std::int32_t target;
  };
  // Tension 1.5 is the model value 15, step 150, and is driven to although the range ends at 100,
  // whereas the positions 250 and -20 are brought to 100 and 0.
  const std::vector<SCase> kCases{
      {"position beyond the range", [](CTtaRequests& r) { (void)r.moveToPosition.send(250); }, 100},
      {"position", [](CTtaRequests& r) { (void)r.moveToPosition.send(40); }, 40},
      {"tension beyond the range", [](CTtaRequests& r) { (void)r.moveToTension.send(1.5); }, 150},
      {"position below the range", [](CTtaRequests& r) { (void)r.moveToPosition.send(-20); }, 0}};
  std::int32_t at = 0;
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    send(c.send);
    // The expected count is the plain difference to the last position, for example 40 - 100 = -60,
    // so a downward direct move does not go below its target first.
    EXPECT_EQ(takeMotions(), Steps{c.target - at}) << "one move, no hysteresis";
    endTensionMove();
    at = c.target;
    onTta([&] { EXPECT_EQ(ttaHandler->getCurrentPosition(), at); });
    EXPECT_EQ(ttaObserver->states.take(), Texts{std::to_string(at) + " 0 100 -1"});
  }
  send([](CTtaRequests& r) { (void)r.moveToPosition.send(0); });
  EXPECT_TRUE(takeMotions().empty());
  EXPECT_EQ(ttaObserver->states.take(), Texts{"0 0 100 -1"}) << "where it stands: the state at once";
  // A direct move does not alter how later requests work: 0.4 is step 40, approached from 0 in one
  // leg.
  requestTension(0.4F);
  EXPECT_EQ(takeMotions(), Steps{40}) << "the next request drives back to the tension";
}

TEST_F(TtaHandler, TheRegulatorPositionIsTheCalibratedMinimumElseWhatTheScriptReported) {
  makeCalibratedTtaHandler();
  // The reported value is cut to whole steps, -12, and subtracted from the position after the
  // calibration: -10 + 12 = 2.
  send([](CTtaRequests& r) { (void)r.value.send("TTARegulatorPosition", -12.7); });
  send([](CTtaRequests& r) { (void)r.moveToRegulator.send(); });
  EXPECT_EQ(takeMotions(), Steps{2}) << "-10 less -12";
  // The missing minimum is traced, and the position the script reported is used in its place.
  EXPECT_EQ(ttaLines(), Texts{"Parameter SRC_TTA_DEVICE_UNIT_RANGE_MIN is not set!"});
  endTensionMove();
  // Once the parameter is there it takes precedence over the script's report. The stepper goes
  // from 2 to -30, below the configured minimum of 0.
  publishTtaParameter(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, new PARI::CVariant(std::int32_t{-30}));
  send([](CTtaRequests& r) { (void)r.moveToRegulator.send(); });
  EXPECT_EQ(takeMotions(), Steps{-32}) << "unclamped";
}

TEST_F(TtaHandler, TheScriptsValuesSetThePositionsAndOtherNamesChangeNothing) {
  makeCalibratedTtaHandler();
  send([](CTtaRequests& r) {
    (void)r.value.send("TTACalibrationOverrun", 7.9);
    (void)r.value.send("Elsewhere", 50.0);
  });
  onTta([this] {
    EXPECT_EQ(ttaHandler->getCurrentPosition(), -17) << "-10 less 7";
    EXPECT_EQ(ttaHandler->getRegulatorPosition(), 0);
  });
}

// ---------------------------------------------------------------- range

TEST_F(TtaHandler, ACalibratedRangeCountsOnlyInsideTheConfiguredOneAndIsCorrected) {
  makeCalibratedTtaHandler();
  publishTtaParameter(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, new PARI::CVariant(std::int32_t{10}));
  publishTtaParameter(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, new PARI::CVariant(std::int32_t{150}));
  // The calibrated minimum of 10 is published but not yet marked done, so a move to 0 is still
  // allowed and finds the stepper there.
  send([](CTtaRequests& r) { (void)r.moveToPosition.send(0); });
  EXPECT_EQ(ttaObserver->states.take(), Texts{"0 0 100 -1"}) << "not done: the configured range";
  publishTtaParameter(PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE, new PARI::CVariant(true));
  // Publishing the flag may already have raised requests; they are dropped so that the next check
  // sees those of the move alone.
  ttaObserver->requests.take();
  // The two ends are judged separately. The minimum 10 lies inside 0 to 100 and counts, while the
  // maximum 150 does not and gives way to the configured 100.
  send([](CTtaRequests& r) { (void)r.moveToPosition.send(0); });
  EXPECT_EQ(takeMotions(), Steps{10}) << "clamped to the calibrated minimum";
  // Every evaluation asks for the maximum to be corrected: the clamp, then
  // the state.
  EXPECT_EQ(ttaObserver->requests.take(), (Texts{"change 376=100", "save"}));
  endTensionMove();
  EXPECT_EQ(ttaObserver->states.take(), Texts{"10 10 100 -1"});
  EXPECT_EQ(ttaObserver->requests.take(), (Texts{"change 376=100", "save"}));
  // A maximum of 90 lies inside the configured range, so 95 is clamped to it, 80 steps from 10,
  // and nothing is left to correct.
  publishTtaParameter(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, new PARI::CVariant(std::int32_t{90}));
  send([](CTtaRequests& r) { (void)r.moveToPosition.send(95); });
  EXPECT_EQ(takeMotions(), Steps{80});
  EXPECT_TRUE(ttaObserver->requests.entries().empty()) << "inside: no correction";
}

// ---------------------------------------------------------------- curves

TEST_F(TtaHandler, ABurstOfCalibrationChangesGivesOnePairOfCurves) {
  ASSERT_TRUE(makeTtaHandler());
  takeAll();
  using TView = vyxtest::CUICSrcModelTTACalibration;
  EXPECT_TRUE(TView::track(PARI::TR_TTA_SERVICE).empty());
  publishTtaParameter(PARI::SRC_TTA_LOWER_TENSION_STEPS, new PARI::CVariant(std::int32_t{20}));
  // A change restarts the delay of 300 ms. The later ones come 200 ms after the first, so at 299
  // ms after them almost 500 ms have passed since the first, and still no curve is out.
  VirtualClock::advance(200);
  publishTtaParameter(PARI::SRC_TTA_HIGHER_TENSION_STEPS_OFFSET, new PARI::CVariant(std::int32_t{10}));
  publishTtaParameter(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, new PARI::CVariant(std::int32_t{90}));
  VirtualClock::advance(299);
  EXPECT_TRUE(ttaObserver->curves.entries().empty());
  VirtualClock::advance(1);
  // Three changes give one pair of curves with 41 samples each. The samples are 0.25 apart and
  // cover the model values 0 to 10.
  EXPECT_EQ(ttaObserver->curves.take(), (Texts{"628:41", "627:41"}));
  VirtualClock::advance(1000);
  EXPECT_TRUE(ttaObserver->curves.entries().empty());
  // The observer keeps the full values beside the counts, so the samples can be checked by index.
  const std::vector<double> service = ttaObserver->curveValues[PARI::TR_TTA_SERVICE];
  const std::vector<double> factory = ttaObserver->curveValues[PARI::TR_TTA_FACTORY];
  EXPECT_EQ(TView::track(PARI::TR_TTA_SERVICE), service) << "the view draws what was published";
  EXPECT_EQ(TView::track(PARI::TR_TTA_FACTORY), factory);
  ASSERT_EQ(service.size(), 41u);
  // Model value 2.0 is sample 8; the offset 10 at the high point lifts the
  // service curve at 5.0 (sample 20) only; the range is not done, so 100
  // bounds both.
  EXPECT_EQ(service[8], 20.0);
  EXPECT_EQ(factory[20], 50.0);
  EXPECT_EQ(service[20], 60.0);
  // The service line through (2, 20) and (5, 60) would give about -6.7 at 0, and the range's
  // minimum of 0 cuts it off.
  EXPECT_EQ(service[0], 0.0) << "clamped to the range";
  EXPECT_EQ(factory[40], 100.0);
}

// ---------------------------------------------------------------- thread kinds and the manager

TEST_F(TtaHandler, AThreadKindLoadsItsSetAndPublishesItsMembersThenTheName) {
  // A thread kind's parameters lie in a set named after it, with "TTA_THREAD_" before the name.
  // This one holds a single member, the correction with the value 3.
  store.objects["TTA_THREAD_SILK"] = vyxtest::parameterSet("TTA_THREAD_SILK", PARI::VYX_TTA_THREAD_CORRECTION_LOW, 3);
  std::unique_ptr<TTANG1::CThreadHandler> threads;
  onTta([&] { threads = std::make_unique<TTANG1::CThreadHandler>(); });
  auto requestThread = [this](const char* name) {
    onTtaSide([&](CTtaRequests& r) {
      (void)r.change.send(PARI::TParameterConstPtr(
          new PARI::CParameter(PARI::VYX_TTA_CURRENT_THREAD, new PARI::CVariant(name))));
    });
  };
  CPhaseAnswer phase;
  onTta([&] { threads->calibrate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase))); });
  // A missing name must not hold up the start, so the phase is confirmed as done and the trace
  // says that no set was loaded.
  EXPECT_EQ(phase.answer, "done") << "without a published name the phase goes on, nothing loaded";
  EXPECT_TRUE(ttaObserver->published.entries().empty());
  requestThread("SILK");
  // The name comes last, so whoever reacts to it finds the values of the new set already
  // published.
  EXPECT_EQ(ttaObserver->published.take(), (Texts{"503=3.000000", "502=SILK"}));
  requestThread("NYLON");
  // The name is not published either, so SILK stays the current thread, and the calibration below
  // loads its set again.
  EXPECT_TRUE(ttaObserver->published.entries().empty()) << "a set that does not load publishes nothing";
  EXPECT_EQ(ttaLines(), (Texts{"TTA: no current thread is published, no thread set is loaded",
                               "TTA: the thread set TTA_THREAD_NYLON could not be read"}));
  // The calibration loads the set of the name published last.
  onTta([&] { threads->calibrate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase))); });
  EXPECT_EQ(ttaObserver->published.take(), Texts{"503=3.000000"});
  onTta([&] { threads.reset(); });
}

// ---------------------------------------------------------------- calibration by script

// The handler configured to calibrate by script, with the action scripts'
// archive in a data root of its own.
class TtaHandlerByScript : public TtaHandler {
 protected:
  // The commands a script can use are registered once for the suite, before a test has a script
  // read.
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    TtaHandler::SetUp();
    // The scripts report by building a message from its type name, which needs a creator
    // registered under that name.
    MSGI::CMsgValue::registerCreator();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    // This replaces the configuration set by the base class. It takes effect because the handler
    // reads it later, in makeTtaHandler.
    setTtaConfiguration([](TTANG1::CTTAHandler& h) {
      standardTtaConfiguration(h);
      h.CalibrateByScript = true;
    });
  }
  void TearDown() override {
    // What is still waiting on the clock runs out first, while the archive, the data root and the
    // handler are still there to be used; then they go in the reverse order of their making.
    VirtualClock::drain();
    zip_.reset();
    root_.reset();
    TtaHandler::TearDown();
  }
  // The calibration script "_action_calibratetta.xml" of the commands.
  void writeScript(const std::vector<vyxtest::CXmlCommand>& commands) {
    // Without this call the data root holds no archive, which is how the test of a missing script
    // gets its case.
    root_->write("startupscripts.zip", vyxtest::makeZip({{"_action_calibratetta.xml", vyxtest::script(commands)}}));
  }
  // What the script reports: a `CMsgValue` of the name and value.
  static vyxtest::CXmlCommand report(const char* name, const char* number) {
    return {"CCmdMsg", "<Message TYPE=\"CMsgValue\">" + vyxtest::value("Name", vyxtest::quoted(name)) +
                           vyxtest::value("Value", number) + "</Message>"};
  }
  // The life cycle's calibration; the answer is the phase's.
  void calibrate(CPhaseAnswer& phase) {
    // The token points to the answer object, so the phase has to outlive the run.
    onTta([&] { ttaHandler->calibrate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase))); });
  }

 private:
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
};

TEST_F(TtaHandlerByScript, TheScriptRunsAfterTheMoveToTheCalibratedPositionAndItsOverrunIsWhereTheRunEnds) {
  writeScript({report("TTACalibrationOverrun", "6.7"), report("TTARegulatorPosition", "4")});
  ASSERT_TRUE(makeTtaHandler());
  takeAll();
  CPhaseAnswer phase;
  calibrate(phase);
  // A move of 0 steps is still a motion with an end to report, and the script starts at that end.
  EXPECT_EQ(takeMotions(), Steps{0}) << "the move to step -10, where the stepper is taken to stand";
  endTensionMove();
  // The script has nothing to wait for, so it runs to its end without an advance of the clock.
  EXPECT_EQ(phase.answer, "done");
  EXPECT_EQ(ttaObserver->states.take(), Texts{"-16 0 100 -1"}) << "-10 less the overrun 6";
  onTta([this] {
    EXPECT_EQ(ttaHandler->getCurrentPosition(), -16);
    // The regulator position is counted from step -10 and not from the overrun: -10 - 4 = -14.
    EXPECT_EQ(ttaHandler->getRegulatorPosition(), -14);
    EXPECT_TRUE(ttaHandler->isInitialized());
    EXPECT_FALSE(ttaHandler->holdsCalibrationToken());
  });
  requestTension(0.3F);
  // From -16 to 30 there are 46 steps. It is also the only motion since the script ran, so a run
  // by script does not end with a move to the target as the run without one does.
  EXPECT_EQ(takeMotions(), Steps{46}) << "from where the script left the stepper";
}

TEST_F(TtaHandlerByScript, ThePhaseWaitsForTheWholeScript) {
  writeScript({vyxtest::wait("200"), report("TTACalibrationOverrun", "2")});
  ASSERT_TRUE(makeTtaHandler());
  takeAll();
  CPhaseAnswer phase;
  calibrate(phase);
  EXPECT_EQ(takeMotions(), Steps{0});
  endTensionMove();
  // After 100 of the 200 ms the script is still waiting, and the handler has to keep the token
  // until the last command has run.
  VirtualClock::advance(100);
  EXPECT_EQ(phase.answer, "");
  onTta([this] { EXPECT_TRUE(ttaHandler->holdsCalibrationToken()); });
  VirtualClock::advance(200);
  EXPECT_EQ(phase.answer, "done");
  // The overrun of 2 comes after the wait and still counts: -10 - 2 = -12.
  EXPECT_EQ(ttaObserver->states.take(), Texts{"-12 0 100 -1"});
}

TEST_F(TtaHandlerByScript, AScriptThatFailsOrIsMissingIsAFatalErrorOfThePhase) {
  struct SCase {
    const char* what;
    bool written;
  };
  for (const SCase& c : {SCase{"fails", true}, SCase{"missing", false}}) {
    SCOPED_TRACE(c.what);
    // The whole runtime is taken down and built anew for each case, so the second starts without
    // the first one's archive, handler or motions; the framework's own TearDown then matches the
    // last SetUp.
    TearDown();
    SetUp();
    if (c.written) writeScript({{"CCmdFail", ""}});
    ASSERT_TRUE(makeTtaHandler());
    takeAll();
    CPhaseAnswer phase;
    calibrate(phase);
    // Whether the script can be run shows only after the move, so both cases look the same up to
    // here.
    EXPECT_EQ(takeMotions(), Steps{0}) << "the move comes first";
    endTensionMove();
    VirtualClock::advance(100);
    EXPECT_EQ(phase.answer, "fatal");
    EXPECT_TRUE(ttaObserver->states.entries().empty()) << "no state after a failed run";
    // The token is given back after a failure as well; a handler that kept it would leave the
    // phase without an answer.
    onTta([this] { EXPECT_FALSE(ttaHandler->holdsCalibrationToken()); });
  }
}

}  // namespace
}  // namespace tta_handler_test
