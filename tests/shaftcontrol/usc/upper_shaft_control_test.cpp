// The control base, seen through a variant that only records which of its
// operations the base calls: how requests, drive results, condition results
// and parameter changes reach the variant, the lamps, the speeds and the
// fields of every move command.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "shaftcontrol/usc/check_kickback_position.h"
#include "support/string_log.h"
#include "usc_fixture.h"

namespace upper_shaft_control_test {
namespace {

using usctest::Lines;

// A variant without a statechart: each operation the base calls is a line.
class CRecordingControl final : public USC::CUpperShaftControl {
 public:
  // The companions are made for the control's own thread. The kickback position and the machine
  // state observer are there right after this, as the construction test checks.
  explicit CRecordingControl(oxf::OMThread* thread) { createCompanions(thread); }

  // The flag becomes part of the line, so a test sees on which side of the window the control
  // believes the shaft to be.
  void onKickbackPosition(bool inWindow) override { calls.add(inWindow ? "kickbackIn" : "kickbackOut"); }
  void onChangeMaxSpeed() override { calls.add("changeMaxSpeed"); }
  void onConditionsFailed() override { calls.add("conditionsFailed"); }
  void onConditionsOk() override { calls.add("conditionsOk"); }
  void onEnterSubmode() override { calls.add("enterSubmode"); }
  void onLeaveSubmode() override { calls.add("leaveSubmode"); }
  void onMSSAbort() override { calls.add("abort"); }
  void onMSSChange() override { calls.add("change"); }
  // This replaces the base's own kickback handling, which would answer the foot control with "MSS
  // 0". With the override, a request leaves a line here and no answer from this operation.
  void onMSSKickback() override { calls.add("kickback"); }
  void onMSSKickbackEnd() override { calls.add("kickbackEnd"); }
  void onMSSStart() override { calls.add("start"); }
  void onMSSStop() override { calls.add("stop"); }
  void onMSSStopNozero() override { calls.add("stopNozero"); }
  void onUMSControlLost() override { calls.add("controlLost"); }
  void onUMSResultSoftStop() override { calls.add("resultSoftStop"); }
  void onUMSResultStop() override { calls.add("resultStop"); }
  // A query rather than an event, so it is not recorded: the base may ask for it at any time
  // without disturbing the exact comparisons of `calls`.
  std::uint32_t getMaxSpeed() override { return maxSpeedOfVariant; }

  vyxtest::CStringLog calls;
  // The upper end of the speed range. The expected speeds below are worked out from this 1000 and
  // the default MinMSSSpeed of 5, so changing either shifts them.
  std::uint32_t maxSpeedOfVariant = 1000;
};

// Adds a control that the test owns directly instead of one made by the manager. `control_` here
// hides the private runner of the same name in the base class, and `onControl` still uses that
// runner.
class UpperShaftControlBase : public usctest::UpperShaftControlRuntime {
 protected:
  void TearDown() override {
    // The destructor sends messages, so the control has to go on its own thread and before the
    // base class deletes the partners that receive them. The pointer is null when a test made no
    // control or has already destroyed it.
    if (control_ != nullptr) onControl([this] { control_.reset(); });
    UpperShaftControlRuntime::TearDown();
  }
  // Has to come first in a test that uses `calls()` or `on()`, since both dereference `control_`.
  // Anything the control reads while it is constructed must be in the store before this call.
  CRecordingControl& make() {
    onControl([this] { control_ = std::make_unique<CRecordingControl>(controlThread()); });
    return *control_;
  }
  // Taking the lines also empties the list, so each check sees what happened since the one before.
  Lines calls() { return control_->calls.take(); }
  // Runs the base's operation on the control's thread.
  void on(std::function<void(CRecordingControl&)> job) {
    // `job` is captured by reference, and callers read results written by it right afterwards.
    // Both rely on the run being finished when `onControl` returns.
    onControl([&] { job(*control_); });
  }

  std::unique_ptr<CRecordingControl> control_;
};

TEST_F(UpperShaftControlBase, ConstructionShowsTheInhibitLampsAndReportsTheItemFalseUnfulfilled) {
  make();
  // No "inhibit" line is expected: the lamps show the inhibit although no inhibit was sent. That
  // is why a first `enableStart` later changes the lamps without sending "inhibit 0".
  EXPECT_EQ(log(), (Lines{"led 3 1", "led 4 0", "led 5 0", "item 66 0 0"}));
  ASSERT_NE(USC::getParameterSet(), nullptr) << "the first control makes the shared set";
  EXPECT_NE(control_->getKickbackPosition(), nullptr);
  EXPECT_NE(control_->getMachineStateObserver(), nullptr);
}

TEST_F(UpperShaftControlBase, TheConfigurationIsReadAsObjectOneAndMissingKeysKeepNothingElse) {
  // Stored under the class name and set before `make()`, because the control reads it during
  // construction. The numbers differ from the defaults, so a key that was not read would show. The
  // blank after each number must not hinder the parsing.
  store.objects["USC_UpperShaftControl"] =
      "<root>\n<USC_UpperShaftControl ID=\"1\">\n<MinMSSSpeed>10 </MinMSSSpeed>\n<PosSpeed>30 </PosSpeed>\n"
      "<FadingSpeed>70 </FadingSpeed>\n<WaitStartMs>15 </WaitStartMs>\n"
      "<StopImmediateAtConditionFailed>0 </StopImmediateAtConditionFailed>\n</USC_UpperShaftControl>\n</root>\n";
  make();
  EXPECT_EQ(control_->getObjectId(), 1);
  EXPECT_EQ(control_->MinMSSSpeed, 10U);
  EXPECT_EQ(control_->PosSpeed, 30U);
  EXPECT_EQ(control_->FadingSpeed, 70U);
  EXPECT_EQ(control_->WaitStartMs, 15);
  EXPECT_FALSE(control_->StopImmediateAtConditionFailed);
}

TEST_F(UpperShaftControlBase, WithoutAStoredConfigurationTheDefaultsStay) {
  make();
  EXPECT_EQ(control_->MinMSSSpeed, 5U);
  EXPECT_EQ(control_->PosSpeed, 25U);
  EXPECT_EQ(control_->FadingSpeed, 60U);
  EXPECT_EQ(control_->WaitStartMs, 0);
  EXPECT_TRUE(control_->StopImmediateAtConditionFailed);
  EXPECT_EQ(control_->getStopWindow(), "USC_NeedleStopTop");
  // The state before any request is 5, a state that calls no operation when it arrives as a
  // request.
  EXPECT_EQ(control_->getMssState(), 5);
}

TEST_F(UpperShaftControlBase, EachRequestStateReachesItsOperationAndOthersNone) {
  make();
  // The message about an ignored state, checked after the loop, needs the info level. TearDown
  // resets the level for the next test.
  USC::getTraceSource().setLevel(TCSI::eTraceInfo);
  struct SCase {
    std::int32_t state;
    std::uint32_t value;
    const char* call;  // "" for none
  };
  // States 1 and 2 share one operation, while state 6 is split by its value: 1 and 7 both mean
  // kickback, 0 means its end. The last four rows reach no operation, yet their id, state and
  // value are still kept.
  constexpr std::array<SCase, 13> kCases{{
      {-1, 0, "abort"}, {0, 0, "stop"}, {1, 40, "start"}, {2, 40, "start"}, {3, 60, "change"},
      {6, 1, "kickback"}, {6, 7, "kickback"}, {6, 0, "kickbackEnd"}, {8, 0, "stopNozero"},
      {4, 0, ""}, {5, 0, ""}, {7, 0, ""}, {9, 0, ""},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.state);
    const std::uint32_t id = mss(c.state, c.value);
    // An empty string must turn into an empty list. `Lines{""}` would expect one call with an
    // empty name.
    EXPECT_EQ(calls(), std::string(c.call).empty() ? Lines{} : Lines{c.call});
    EXPECT_EQ(control_->getMssRequestId(), static_cast<std::int32_t>(id)) << "kept also when no request";
    EXPECT_EQ(control_->getMssState(), c.state);
    EXPECT_EQ(control_->getMssValue(), c.value);
  }
  EXPECT_TRUE(lines.has("USC/Info/Default> MSS State ignored: 9"));
  // The answer carries the request's number.
  const std::uint32_t start = mss(1, 50);
  (void)log();
  // The request just sent is the newest, so the result has to carry its number and not that of
  // state 9, the last one in the table.
  on([](CRecordingControl& c) { c.sendMSSResult(1); });
  EXPECT_EQ(log(), Lines{"MSS 1"});
  EXPECT_EQ(partners().lastResultId, static_cast<std::int32_t>(start));
}

TEST_F(UpperShaftControlBase, TheBaseAnswersAKickbackRequestWithStopped) {
  // The whole life of this control lies inside the job, so it is also destroyed on the control
  // thread. `control_` stays null and TearDown has nothing to delete.
  onControl([] {
    // A variant without a kickback of its own.
    class CNoKickback final : public USC::CUpperShaftControl {
     public:
      std::uint32_t getMaxSpeed() override { return 1000; }
    };
    auto plain = std::make_unique<CNoKickback>();
    plain->onMSSKickback();
  });
  // "MSS 0" comes from the call, "MSS 5" from the destructor when `plain` leaves its scope. The
  // prefix drops lamp and other lines that do not matter here.
  EXPECT_EQ(log("MSS"), (Lines{"MSS 0", "MSS 5"})) << "stopped, then gone";
}

TEST_F(UpperShaftControlBase, DriveResultsCountByTheirIdEqualNewerOrOlder) {
  make();
  // A real move is needed first, so that the control holds an id against which results can be
  // equal, newer or older.
  on([](CRecordingControl& c) { c.moveToBigWindow(false); });
  const std::int32_t current = control_->getLastMoveId();
  ASSERT_EQ(current, partners().lastMoveId);
  struct SCase {
    std::int32_t idOffset;
    std::int32_t state;
    std::int32_t reason;
    const char* call;
  };
  // For the control's own move, state 0 is a stop and reason 5 makes it a soft one; state -1 with
  // reason 3 means lost control, with reason 2 a plain stop. For a newer id, just state 0 with
  // reason 0 counts. The older id is given that same pair and still calls nothing.
  constexpr std::array<SCase, 12> kCases{{
      {0, 1, 0, ""},                // running: the observer's only
      {0, 0, 5, "resultSoftStop"},  // stopped after a soft stop
      {0, 0, 0, "resultStop"},
      {0, 0, 4, "resultStop"},
      {0, -1, 3, "controlLost"},  // replaced by a newer request
      {0, -1, 2, "resultStop"},
      {0, 7, 0, ""},
      {1, 0, 0, "resultStop"},  // a later move of somebody else stopped the shaft
      {1, 0, 5, ""},
      {1, 1, 0, ""},
      {1, -1, 0, ""},
      {-1, 0, 0, ""},  // an older move
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.idOffset) + " " + std::to_string(c.state) + " " + std::to_string(c.reason));
    // `drive` takes a negative id as "the last move". The row with offset -1 therefore tests an
    // older move as long as `current` is at least 1.
    drive(c.state, c.reason, current + c.idOffset);
    EXPECT_EQ(calls(), std::string(c.call).empty() ? Lines{} : Lines{c.call});
  }
}

TEST_F(UpperShaftControlBase, ConditionResultsByNameWithStartResultsFirst) {
  make();
  on([](CRecordingControl& c) {
    c.setStartCondition("A");
    c.setRunCondition("B");
  });
  struct SCase {
    const char* name;
    bool ok;
    const char* call;
  };
  // "USC_Kickback" and "EBY_InitialCheckPigmotoolMode" were not set as conditions here, yet they
  // count as start results by their fixed names. "C" is neither fixed nor set and is dropped.
  constexpr std::array<SCase, 8> kCases{{
      {"A", true, "conditionsOk"},
      {"A", false, "conditionsFailed"},
      {"USC_Kickback", true, "conditionsOk"},
      {"USC_Kickback", false, "conditionsFailed"},
      {"EBY_InitialCheckPigmotoolMode", false, "conditionsFailed"},
      {"B", false, "conditionsFailed"},
      {"B", true, ""},  // a passed run condition changes nothing
      {"C", false, ""},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.ok ? " ok" : " failed"));
    condition(c.name, c.ok);
    EXPECT_EQ(calls(), std::string(c.call).empty() ? Lines{} : Lines{c.call});
  }
  // With equal names, a passed result of the run condition is a start result.
  on([](CRecordingControl& c) { c.setRunCondition("A"); });
  condition("A", true);
  EXPECT_EQ(calls(), Lines{"conditionsOk"});
  // Before this, a failed "A" gave "conditionsFailed", so the empty list shows that the result no
  // longer arrives.
  on([](CRecordingControl& c) { c.detachConditionResults(); });
  condition("A", false);
  EXPECT_EQ(calls(), Lines{});
}

TEST_F(UpperShaftControlBase, LampPatternsAndTheStartInhibitInMessageOrder) {
  make();
  (void)log();
  struct SCase {
    const char* what;
    std::function<void(CRecordingControl&)> act;
    Lines sent;
  };
  // The rows build on each other: "enable" sends "inhibit 0" because "disable" before it set the
  // inhibit. `showLeds` touches the lamps alone. The lists are compared in order, so the ready
  // pattern must switch lamp 5 before lamp 4.
  const std::vector<SCase> cases{
      {"disable", [](CRecordingControl& c) { c.disableStart(); }, {"inhibit 1", "led 3 1", "led 4 0", "led 5 0"}},
      {"enable", [](CRecordingControl& c) { c.enableStart(); }, {"inhibit 0", "led 3 0", "led 5 0", "led 4 1"}},
      {"running", [](CRecordingControl& c) { c.showLeds(USC::eLedsRunning); }, {"led 3 0", "led 4 0", "led 5 0"}},
      {"LED 5", [](CRecordingControl& c) { c.showLeds(USC::eLedsLed5); }, {"led 3 0", "led 4 0", "led 5 1"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    on(c.act);
    EXPECT_EQ(log(), c.sent);
  }
}

// The sewing controller asks for the inhibit and its release several times
// while it edits a combination: only a change goes out, the lamps follow
// every request.
TEST_F(UpperShaftControlBase, OnlyAChangeOfTheStartInhibitIsSent) {
  make();
  (void)log();
  struct SCase {
    const char* what;
    void (CRecordingControl::*act)();
    Lines sent;
  };
  const Lines inhibitLeds{"led 3 1", "led 4 0", "led 5 0"};
  const Lines readyLeds{"led 3 0", "led 5 0", "led 4 1"};
  const auto with = [](const char* first, const Lines& rest) {
    Lines all{first};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  // One control runs through all rows, so each row starts with the inhibit the row before left.
  // Reordering them changes which rows expect an "inhibit" line.
  const SCase cases[] = {
      {"a release while none is held", &CRecordingControl::enableStart, readyLeds},
      {"the inhibit", &CRecordingControl::disableStart, with("inhibit 1", inhibitLeds)},
      {"the inhibit again", &CRecordingControl::disableStart, inhibitLeds},
      {"the release", &CRecordingControl::enableStart, with("inhibit 0", readyLeds)},
      {"the release again", &CRecordingControl::enableStart, readyLeds},
      {"the inhibit once more", &CRecordingControl::disableStart, with("inhibit 1", inhibitLeds)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    on([&c](CRecordingControl& control) { (control.*c.act)(); });
    EXPECT_EQ(log(), c.sent);
  }
}

TEST_F(UpperShaftControlBase, ADestroyedControlReleasesItsInhibitBeforeItSaysItIsGone) {
  make();
  on([](CRecordingControl& c) { c.disableStart(); });
  (void)log();
  onControl([this] { control_.reset(); });
  // The inhibit is released, but the lamps go to the inhibit pattern rather than to ready, as no
  // control is left to start the shaft.
  EXPECT_EQ(log(), (Lines{"inhibit 0", "led 3 1", "led 4 0", "led 5 0", "MSS 5", "ignore USC_Default"}));
}

TEST_F(UpperShaftControlBase, TheMSSSpeedRunsFromTheLowestToTheMaximumSpeed) {
  make();
  struct SCase {
    std::uint32_t value;
    std::uint32_t speed;
  };
  // The value is a percentage of the range above the lowest speed, with the fraction cut off. For
  // 50 it is 5 + 50 * 995 / 100 = 5 + 497 = 502, and for 1 it is 5 + 9 = 14.
  for (const SCase c : {SCase{0, 5}, SCase{50, 502}, SCase{100, 1000}, SCase{1, 14}}) {
    (void)mss(3, c.value);
    std::uint32_t speed = 0;
    on([&](CRecordingControl& control) { speed = control.getMSSSpeed(); });
    EXPECT_EQ(speed, c.speed) << c.value;
  }
}

TEST_F(UpperShaftControlBase, TheSpeedLimitIsTheVariantsAtMostAndChangesOnlyWhenItMatters) {
  make();
  (void)mss(3, 50);  // 502 rpm of 1000
  (void)calls();
  struct SCase {
    const char* what;
    std::uint32_t rpm;
    bool run;  // a run command first, at the speed then allowed
    std::uint32_t limit;
    bool changed;
  };
  // The speed asked for stays at 502 throughout. Limit 300 cuts it, so the variant is told; 800
  // lifts that cut, so it is told again. From 800 to 900 neither limit touches 502 and nothing is
  // called, while 400 cuts it once more. The rows depend on this order.
  constexpr std::array<SCase, 5> kCases{{
      {"above the maximum: the maximum", 2000, false, 1000, false},
      {"below the running speed", 300, true, 300, true},
      {"a faster run possible again", 800, false, 800, true},
      {"above the speed asked for: nothing", 900, true, 900, false},
      {"below it again", 400, false, 400, true},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.run) on([](CRecordingControl& control) { control.runAtSpeed(1); });
    on([&](CRecordingControl& control) { control.setMaxSpeed(c.rpm); });
    // The requested limit is kept as given, 2000 in the first row, while the effective one is
    // capped at the variant's 1000.
    EXPECT_EQ(control_->getMaxSpeedRequested(), c.rpm);
    EXPECT_EQ(control_->getSpeedLimit(), c.limit);
    EXPECT_EQ(calls(), c.changed ? Lines{"changeMaxSpeed"} : Lines{});
  }
}

TEST_F(UpperShaftControlBase, EveryMoveCommandSendsItsFieldsAndKeepsItsId) {
  make();
  (void)mss(3, 50);
  // Parameter 39 as false makes `moveToStopPosition(true)` choose the bottom window. With false as
  // its argument, the same method uses the control's own stop window, here the top.
  publishBool(39, false);
  (void)log();
  (void)calls();
  struct SCase {
    const char* what;
    std::function<void(CRecordingControl&)> act;
    const char* move;
    std::uint32_t currentSpeed;
  };
  // The fields after "move" are window, soft stop, direction, rotations and speed. The slow move
  // to the top goes out at 55, yet `getCurrentSpeed` is expected to report 25, which is why the
  // speed has a column of its own.
  const std::vector<SCase> cases{
      {"run", [](CRecordingControl& c) { c.runAtSpeed(1); }, "move - 0 1 1 502", 502},
      {"run on", [](CRecordingControl& c) { c.runAtSpeed(0); }, "move - 0 1 0 502", 502},
      {"stop window", [](CRecordingControl& c) { c.moveToStopPosition(false); }, "move USC_NeedleStopTop 0 1 1 25",
       25},
      {"stop window of the parameter", [](CRecordingControl& c) { c.moveToStopPosition(true); },
       "move USC_NeedleStopBottom 0 1 1 25", 25},
      {"kickback, outside the window", [](CRecordingControl& c) { c.moveToKickbackPosition(); },
       "move USC_NeedleStopBottom 0 1 0 25", 25},
      {"slow to the top", [](CRecordingControl& c) { c.moveToTopSlow(); }, "move USC_NeedleStopTop 0 0 0 55", 25},
      {"big window", [](CRecordingControl& c) { c.moveToBigWindow(true); }, "move USCT_BigWindow 0 0 0 25", 25},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    on(c.act);
    EXPECT_EQ(log(), Lines{c.move});
    // The id kept by the control must be the sequence number of the sent message, since drive
    // results are matched against it.
    EXPECT_EQ(control_->getLastMoveId(), partners().lastMoveId);
    EXPECT_EQ(control_->getCurrentSpeed(), c.currentSpeed);
  }
  EXPECT_EQ(control_->getStopWindow(), "USC_NeedleStopTop") << "the big window resets it";
  // Inside the kickback window the kickback goes to the top.
  on([](CRecordingControl& c) { c.getKickbackPosition()->watch(&c); });
  window(true);
  EXPECT_EQ(calls(), Lines{"kickbackIn"});
  on([](CRecordingControl& c) { c.moveToKickbackPosition(); });
  // Compared with the kickback row above, just the window differs: soft stop, direction, rotations
  // and speed are the same inside and outside.
  EXPECT_EQ(log("move"), Lines{"move USC_NeedleStopTop 0 1 0 25"});
}

TEST_F(UpperShaftControlBase, TheFiveSpeedLimitParametersAndTheSubModeReachTheVariant) {
  make();
  // The same value is published for each id, and each must give exactly one call. The control
  // reacts to the id's arrival, whichever of the five limits it is.
  for (const std::int32_t id : {1, 307, 49, 308, 352}) {
    publish(id, 700);
    EXPECT_EQ(calls(), Lines{"changeMaxSpeed"}) << id;
  }
  publish(2, 700);
  EXPECT_EQ(calls(), Lines{}) << "another id does not reach the control";
  // The second argument is the sub mode: 3 enters one and 0 leaves it. Both are sent before the
  // check, so their order is tested too.
  onTester([this] { (void)partners().CMsgMACSystemModeChangedSender::send(0, 3); });
  onTester([this] { (void)partners().CMsgMACSystemModeChangedSender::send(0, 0); });
  EXPECT_EQ(calls(), (Lines{"enterSubmode", "leaveSubmode"}));
}

}  // namespace
}  // namespace upper_shaft_control_test
