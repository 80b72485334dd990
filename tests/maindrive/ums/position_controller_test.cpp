// The position controller on virtual time with the real drive and windows:
// the start gates in order, commands replaced while waiting and while
// turning, rotation counting and the speed test at the window, direction and
// distance, the limits, the start inhibit, the vote and the safety circuit,
// the blocking report and the exception stop.
#include "maindrive/ums/position_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "maindrive/ums/drive.h"
#include "maindrive/ums/min_time_manager.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "maindrive/umsi/start_msgs.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "ums_fixture.h"

namespace position_controller_test {
namespace {

using UMS::CPositionController;
using umstest::VirtualClock;
using Strings = std::vector<std::string>;
using UMSI::CMsgUMSMoveToWindow;

// What a result carries as its rotations left once the unsigned count has gone one below zero. A
// move with a fixed direction starts with one less than the rotations asked for, so 2 gives 1, 1
// gives 0 and 0 wraps to this value.
constexpr std::uint32_t kMinus1 = 4294967295u;

// The parties around the controller, on a thread of their own: the
// requester with the results, the drive state, the safety circuit's request
// and state, the condition item 37, the start inhibit and the limits.
class CParties final : public CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                       public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                       public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                       public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                       public USSI::CMsgUSSState::CMsgUSSStateSender,
                       public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
                       public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender,
                       public CCVI::CMsgCCVLimit::CMsgCCVLimitSender,
                       public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultReceiver {
 public:
  void onCMsgUMSResult(UMSI::CMsgUMSResult& m) override {
    // The entry reads id, state, rotations left, reason. The helper result() of the fixture builds
    // the same text, so the two formats must change together.
    log.add("result " + std::to_string(m.getId()) + " " + std::to_string(m.getState()) + " " +
            std::to_string(m.getLeft()) + " " + std::to_string(m.getReason()));
  }
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& m) override { log.add("drive " + std::to_string(m.getState())); }
  void onCMsgUSSSet(USSI::CMsgUSSSet& m) override { log.add(std::string("uss ") + (m.getActivate() ? "1" : "0")); }
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& m) override {
    log.add("item " + std::to_string(m.getConditionItem()) + (m.FulFilled ? " 1" : " 0"));
  }
  void onCMsgUMSDisableStartResult(UMSI::CMsgUMSDisableStartResult& m) override {
    // Here the state comes before the id, the other way round than in a result entry.
    log.add("disabled " + std::to_string(m.getState()) + " " + std::to_string(m.getId()));
  }
  // The entries of one kind ("result", "drive", ...), taken from the log.
  Strings take(const std::string& kind) {
    // Entries of other kinds go back into the log in their old order, so a test can take "result"
    // first and still find "drive" or "uss" afterwards. A second call for the same kind therefore
    // shows just what has come since the first.
    Strings out;
    for (std::string& entry : log.take()) {
      // The blank belongs to the comparison, so a kind matches as a whole word and not as the
      // beginning of a longer one.
      if (entry.compare(0, kind.size() + 1, kind + " ") == 0) {
        out.push_back(std::move(entry));
      } else {
        log.add(std::move(entry));
      }
    }
    return out;
  }
  vyxtest::CStringLog log;
};

// Condition checking as the tests answer it.
class CConditions final : public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver,
                          public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender {
 public:
  void onCMsgCCVCheckAndAssertConditionSet(CCVI::CMsgCCVCheckAndAssertConditionSet& m) override {
    // The count lets tests see how often the controller came to rest, since it asks for the check
    // there. A failed set is not produced here: the tests send the result "UMS" false themselves,
    // unasked.
    ++checks;
    CMsgCCVConditionSetResultSender::send(m.getConditionName(), ok);
  }
  bool ok = true;
  int checks = 0;
};

// A voter that counts the questions and leaves them unanswered, so a start stays in the vote until
// the test calls confirmStart or denyStart. SetUp creates it without subscribing; tests that don't
// subscribe it pass the vote without waiting.
class CVoter final : public UMSI::CImmediatelyBeforeStartVoter {
 public:
  void onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart&) override { ++asked; }
  int asked = 0;
};

// A window as wide as the revolution beside the factory set.
std::string windowsWithWholeCircle() {
  // The window from 10 to 9 wraps over zero: 10..143 are 134 positions and 0..9 another 10,
  // together the 144 of a revolution. The entry is inserted ahead of the closing tag; if the
  // factory file had no such tag, find would answer npos and replace would throw.
  std::string set = umstest::factoryFile("UMS_WindowEncoderManager1.xml");
  set.replace(set.find("</Windows>"), 0,
              "<e><Key>Test_Whole</Key><Value v=\"UMS_Window2Encoder\"><Start>10 </Start><Stop>9 </Stop>"
              "</Value></e>\n");
  return set;
}

// Real controller, drive, window manager and minimum time manager live on the drive's thread,
// their partners on a second one. Tests reach the first through onDrive and the second through
// other->run, and virtual time moves only when a test or a helper moves it. What the controller
// did is read from the parties' log, the trace lines and the raised exceptions.
class PositionControl : public umstest::MainDriveRuntime {
 protected:
  void SetUp() override {
    MainDriveRuntime::SetUp();
    // The slot holds one exception manager at a time for these tests: the base fixture's double is
    // taken out so that raised exceptions reach `forwarding` and, through it, the controller's
    // exception consumer. TearDown swaps them back before the base fixture cleans up.
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exceptions);
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&forwarding, "test");
    // Start inhibits, limits and last values are kept outside the fixture's objects and would
    // otherwise carry over from one test to the next. TearDown clears them again for the tests of
    // other fixtures.
    UMSI::detail::forgetStartDisables();
    CCVI::detail::forgetLimits();
    USSI::detail::resetLastValues();
    // The configuration sets must be in the store before readConfiguration runs further down.
    store.objects["UMS_CDrive"] = umstest::driveConfig();
    store.objects["UMS_WindowEncoderManager"] = windowsWithWholeCircle();
    registerPoints();
    // Position 100 lies outside the two needle stop windows (68..76 and 140..4) and outside the
    // exception stop window, so a move from here has to turn the shaft.
    shaftPosition.position = 100;
    other = &thread("USC", 12);
    parties = makeOn<CParties>(*other);
    conditions = makeOn<CConditions>(*other);
    voters = makeOn<CVoter>(*other);
    disabler = makeOn<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender>(*other);
    // With the circuit reported inactive a start would be refused with reason 5. Tests that don't
    // care about the circuit rely on this line.
    setSafetyCircuit(true);
    onDrive([this] {
      oxf::OMThread* const t = ums->getReactiveThread();
      windows = std::make_unique<UMS::CWindowEncoderManager>(t);
      controller = std::make_unique<CPositionController>(t);
      drive = std::make_unique<UMS::CDrive>(t);
      minTimes = std::make_unique<UMS::CMinTimeManager>(t);
      // This manager gets no client and its behaviour is not started, so it takes no decision by
      // itself. holdMinTimes puts it in place of the working one to keep a start waiting.
      heldMinTimes = std::make_unique<UMS::CMinTimeManager>(t);
      // The objects know each other by plain pointers. All links are set before configuration,
      // initialisation and the start of the behaviours, because from then on events may pass
      // between them.
      controller->setManager(windows.get());
      controller->setDrive(drive.get());
      controller->setMinTimeManager(minTimes.get());
      drive->setPositionController(controller.get());
      minTimes->setClient(controller.get());
      windows->setMinTimeCB(minTimes->getMinTimeCB());
      (void)drive->createParts();
      EXPECT_TRUE(drive->readConfiguration());
      EXPECT_TRUE(windows->readConfiguration());
      EXPECT_TRUE(controller->readConfiguration());
      const SYMI::TConfirmationTokenPtr token = answer.token();
      // The three initialisations share one token, so `answer` holds their common outcome.
      drive->initialize(token);
      windows->initialize(token);
      controller->initialize(token);
      EXPECT_TRUE(drive->startBehavior());
      EXPECT_TRUE(controller->startBehavior());
      EXPECT_TRUE(minTimes->startBehavior());
      windows->setSynchronized(true);
    });
    // Info level is needed by the tests themselves: speedRequests reads the drive's "onSetSpeed"
    // lines and many tests look for the controller's Info lines. At a coarser level these
    // expectations would find nothing.
    drive->getTraceSource().setLevel(TCSI::eTraceInfo);
    controller->getTraceSource().setLevel(TCSI::eTraceInfo);
    // Whatever the start-up sent to the parties is dropped, so each test begins with an empty log.
    parties->log.take();
  }
  void TearDown() override {
    onDrive([this] {
      // The controller goes first because it holds plain pointers to the drive, the window manager
      // and one of the minimum time managers. All of them are destroyed on the thread they were
      // built for.
      controller.reset();
      heldMinTimes.reset();
      minTimes.reset();
      drive.reset();
      windows.reset();
    });
    // The message partners are likewise destroyed on their own thread, and only after the
    // controller that talks to them is gone.
    other->run([this] {
      parties.reset();
      conditions.reset();
      voters.reset();
      disabler.reset();
    });
    UMSI::detail::forgetStartDisables();
    CCVI::detail::forgetLimits();
    USSI::detail::resetLastValues();
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&forwarding);
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exceptions, "test");
    MainDriveRuntime::TearDown();
  }

  std::int32_t request(const std::string& window, bool softStop, std::int32_t direction, std::uint32_t rotations,
                       std::uint32_t speed) {
    std::uint32_t id = 0;
    // The id is given by the send itself and comes back in the results of this request, which is
    // how tests tell a replaced command from its successor.
    other->run([&] { id = parties->CMsgUMSMoveToWindowSender::send(window, softStop, direction, rotations, speed); });
    // The minimum time manager lets a start without minimum times to wait
    // for go ahead on its next tick.
    VirtualClock::advance(10);
    return static_cast<std::int32_t>(id);
  }
  // A plain move without SoftStop. Direction 0 leaves the choice of the shorter way to the
  // controller, 1 asks for forward and -1 for backward.
  std::int32_t moveTo(const std::string& window, std::int32_t direction = 0, std::uint32_t rotations = 0,
                      std::uint32_t speed = 100) {
    return request(window, false, direction, rotations, speed);
  }
  // In these tests state 1 means started, 0 ended normally and -1 refused or aborted. Reason 3 is
  // a replaced command, 4 a refusal by the inhibit, the minimum times or an unknown window, 6 a
  // failed condition set, a blocked drive or an error. Reason 5 depends on the state: with -1 the
  // safety circuit is open, with 0 the move ended with SoftStop.
  static std::string result(std::int32_t id, std::int32_t state, std::uint32_t left, std::int32_t reason) {
    return "result " + std::to_string(id) + " " + std::to_string(state) + " " + std::to_string(left) + " " +
           std::to_string(reason);
  }
  void setSafetyCircuit(bool active) {
    other->run([&] { parties->USSI::CMsgUSSState::CMsgUSSStateSender::send(active); });
  }
  // The minimum window time manager takes no decision until the test does.
  void holdMinTimes() {
    onDrive([this] { controller->setMinTimeManager(heldMinTimes.get()); });
  }
  void minTimesDecide(bool accept) {
    // Calls the controller's callbacks directly, as a minimum time manager would, on the drive's
    // thread. The decision may also be sent when the controller no longer waits, which one test
    // uses on purpose.
    onDrive([&] { accept ? controller->onMinTimeElapsed() : controller->onMinTimeTimeout(); });
  }
  std::string state() { return controller->getActiveLeafName(); }
  bool atRest() { return state() == "CPositionController_waitForCommand"; }

  // The shaft moves one position, reporting a watched position as the point
  // does; `measured` is what "diSpeed2" reads meanwhile.
  void step(bool forward, std::int32_t measured) {
    // Speed and direction are set before the position is reported, because the controller tests
    // the speed while it handles the interrupt.
    speed.value = measured;
    shaftDirection.value = forward ? 1 : 0;
    // Adding 143 modulo 144 is one step back without going negative: from 0 it gives 143, from 100
    // it gives 99.
    const auto p = static_cast<std::uint32_t>((shaftPosition.position + (forward ? 1 : 143)) % 144);
    shaftPosition.position = static_cast<std::int32_t>(p);
    // Just the positions enabled at the point raise an interrupt. The others pass silently, so the
    // controller learns nothing from a step inside a window.
    if (shaftPosition.enabled.count(static_cast<std::int32_t>(p)) != 0) windows->onPositionInterrupt(p, forward);
    VirtualClock::drain();
  }
  // Turns the shaft the way the drive is asked to until the controller
  // rests (at most `limit` positions); answers the entries into the window.
  int turnUntilRest(const std::string& window, std::int32_t measured, int limit = 4 * 144) {
    const UMS::CManager2Encoder& w = windows->findWindow(window);
    // An entry is a step from outside to inside. A shaft that begins in the window therefore
    // scores nothing until it has left it and come round again.
    int entries = 0;
    for (int i = 0; i < limit && !atRest(); ++i) {
      // The direction is asked anew for each step, since the drive may be told to turn the other
      // way while the loop runs. The loop also ends at `limit`, four revolutions by default, so a
      // caller that needs the rest must check atRest itself.
      const bool forward = drive->getDirection() == 1;
      const bool before = w.contains(static_cast<std::uint32_t>(shaftPosition.position));
      step(forward, measured);
      if (!before && w.contains(static_cast<std::uint32_t>(shaftPosition.position))) ++entries;
    }
    // The shaft stands again, so the next command doesn't find the speed of this turn.
    speed.value = 0;
    return entries;
  }
  // "speed ramp" of every speed the drive was asked for.
  Strings speedRequests() {
    Strings out;
    const std::string head = "onSetSpeed: ";
    for (const std::string& line : lines.lines()) {
      const std::size_t at = line.find(head);
      if (at == std::string::npos) continue;
      const std::string rest = line.substr(at + head.size());
      // From "onSetSpeed: 153 ramp: 0 oldSpeed ..." this keeps "153 ramp: 0". The speed is signed,
      // negative for backward, and the ramp follows it.
      out.push_back(rest.substr(0, rest.find(" oldSpeed")));
    }
    // All collected trace lines go, not only those of the drive. A test that also looks for a
    // controller line must do so before this call or produce the line after it.
    lines.clear();
    return out;
  }
  std::string lastSpeedRequest() {
    const Strings all = speedRequests();
    // An empty string means that no speed was requested since the lines were last cleared.
    return all.empty() ? "" : all.back();
  }
  void raise(EXMI::IException* exception) {
    onDrive([&] { EXMI::raise(exception); });
  }

  // Records each exception as its type id and text and passes it on to the controller's consumer,
  // so an exception raised by the blocking control really aborts the move. The null checks cover
  // exceptions raised before the controller is built, after it is gone, or while it has no
  // consumer.
  vyxtest::CExmMGRDouble forwarding{[this](EXMI::IException& e) {
    raised.add(std::to_string(e.getTypeId()) + " " + e.getText());
    if (controller != nullptr && controller->getExceptionConsumer() != nullptr) {
      controller->getExceptionConsumer()->handle(e);
    }
  }};
  umstest::CPhaseAnswer answer;
  vyxtest::CRunner* other = nullptr;
  std::unique_ptr<CParties> parties;
  std::unique_ptr<CConditions> conditions;
  std::unique_ptr<CVoter> voters;
  std::unique_ptr<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender> disabler;
  std::unique_ptr<UMS::CWindowEncoderManager> windows;
  std::unique_ptr<CPositionController> controller;
  std::unique_ptr<UMS::CDrive> drive;
  std::unique_ptr<UMS::CMinTimeManager> minTimes;
  std::unique_ptr<UMS::CMinTimeManager> heldMinTimes;
};

// The values read here are the base for the numbers in later tests: 136 is the highest speed that
// may still stop with 8 positions left, 1300 caps the window limit, 20 is the ramp for speeding
// up, and 1000 and 5000 ms add up to the time until a blocked shaft is reported.
TEST_F(PositionControl, ReadsItsFactoryConfigurationAndStartsAtRestWithTheLimitsInForce) {
  EXPECT_EQ(answer.answer, "done");
  EXPECT_EQ(controller->getExceptionSpeed(), 100u);
  EXPECT_EQ(controller->getMinTimeAcc(), 20u);
  EXPECT_EQ(controller->getBlockingController().getWaitTimeMs(), 1000);
  EXPECT_EQ(controller->getBlockingController().getWaitBlockingMs(), 5000u);
  EXPECT_EQ(controller->getSpeedDistanceManager().getMaxSpeed(8), 136);
  // The largest signed number stands for no limit, both for distances the table doesn't hold and
  // for a CCV limit that was not set.
  EXPECT_EQ(controller->getSpeedDistanceManager().getMaxSpeed(500), 2147483647) << "beyond the table";
  EXPECT_EQ(controller->getSpeedLimit(), 1300u) << "parameter 49 from the set UMS";
  EXPECT_EQ(controller->getCcvSpeedLimit(), 2147483647);
  EXPECT_TRUE(atRest());
  EXPECT_EQ(conditions->checks, 1) << "the condition set UMS is checked at rest";
}

TEST_F(PositionControl, WithoutDiSpeed2TheInitialisationIsAFatalError) {
  // The fixture's controller is already initialised at this point, so a second one is built to
  // meet the missing point. It gets a token of its own to keep its answer apart from that of
  // SetUp.
  IOPI::getIOPointMGR()->unregisterIOPoint("diSpeed2");
  umstest::CPhaseAnswer fatal;
  std::unique_ptr<CPositionController> lone;
  onDrive([&] {
    lone = std::make_unique<CPositionController>(ums->getReactiveThread());
    lone->setManager(windows.get());
    lone->initialize(fatal.token());
    // Gone while condition checking's answer is on its way.
    lone.reset();
  });
  EXPECT_EQ(fatal.answer, "fatal");
}

// ---- the start gates ----

struct SGate {
  const char* name;
  // Closes this one gate, while the gates before it stay open. Null where the request itself is
  // the case, as with STOP.
  std::function<void()> arrange;
  const char* window;
  bool softStop;
  std::int32_t state;
  std::int32_t reason;
  // Takes the decision of a gate that waits.
  std::function<void()> decide;
  // Opens the gate again, so that the next case is refused by its own gate and not by this one.
  std::function<void()> undo;
};

TEST_F(PositionControl, TheGatesRefuseInOrderEachWithItsResult) {
  // Turns a job into a function that runs it on the parties' thread. The job is captured by copy
  // because the returned function is stored in the table and called later.
  const auto run = [this](std::function<void()> job) { return [this, job] { other->run(job); }; };
  // Not every case here is a failure. STOP at rest and a shaft already at 72, inside 68..76, end
  // with state 0, and so does a start denied by a voter, while the inhibit, the circuit, the
  // condition set and the minimum times give -1.
  const std::vector<SGate> gates = {
      {"inhibit", run([this] { disabler->send(true); }), "USC_NeedleStopBottom", false, -1, 4, nullptr,
       run([this] { disabler->send(false); })},
      {"stop", nullptr, "STOP", false, 0, 0, nullptr, nullptr},
      {"stop with SoftStop", nullptr, "STOP", true, 0, 5, nullptr, nullptr},
      {"in the window", [this] { shaftPosition.position = 72; }, "USC_NeedleStopBottom", false, 0, 0, nullptr,
       [this] { shaftPosition.position = 100; }},
      {"safety circuit", [this] { setSafetyCircuit(false); }, "USC_NeedleStopBottom", false, -1, 5, nullptr,
       [this] { setSafetyCircuit(true); }},
      {"condition set", run([this] { conditions->send("UMS", false); }), "USC_NeedleStopBottom", false, -1, 6,
       nullptr, run([this] { conditions->send("UMS", true); })},
      {"vote", run([this] { voters->subscribe(); }), "USC_NeedleStopBottom", false, 0, 0,
       run([this] { voters->denyStart(); }), run([this] { voters->unsubscribe(); })},
      {"minimum times", [this] { holdMinTimes(); }, "USC_NeedleStopBottom", false, -1, 4,
       [this] { minTimesDecide(false); },
       [this] { onDrive([this] { controller->setMinTimeManager(minTimes.get()); }); }},
  };
  for (const SGate& gate : gates) {
    SCOPED_TRACE(gate.name);
    if (gate.arrange) gate.arrange();
    const int askedBefore = voters->asked;
    parties->log.take();
    const std::int32_t id = request(gate.window, gate.softStop, 0, 0, 100);
    // Only the vote and the minimum times wait. Their result comes after the decision, so the test
    // first makes sure that the controller has left its rest.
    if (gate.decide) {
      EXPECT_FALSE(atRest()) << "the gate waits";
      gate.decide();
    }
    EXPECT_EQ(voters->asked, askedBefore + (std::string(gate.name) == "vote" ? 1 : 0)) << "no vote before";
    EXPECT_EQ(parties->take("result"), Strings{result(id, gate.state, 0, gate.reason)});
    EXPECT_EQ(parties->take("drive"), Strings{}) << "the shaft never turned";
    EXPECT_TRUE(atRest());
    if (gate.undo) gate.undo();
  }
  // The exceptions were collected over the whole loop, so this single entry also shows that none
  // of the other refusals raised one.
  EXPECT_EQ(raised.entries(), Strings{"28 No Position Change"}) << "only the failed condition set";
  // The same request passes once every case is undone, which shows that no refusal leaves a gate
  // closed behind it.
  const std::int32_t id = moveTo("USC_NeedleStopBottom");
  EXPECT_EQ(parties->take("result"), Strings{result(id, 1, 0, 0)}) << "every gate open again";
  EXPECT_EQ(parties->take("drive"), Strings{"drive 1"});
}

TEST_F(PositionControl, AFailedConditionSetIsReportedAsABlockedDrive) {
  other->run([this] { conditions->send("UMS", false); });
  const std::int32_t id = moveTo("USC_NeedleStopBottom");
  EXPECT_EQ(parties->take("result"), Strings{result(id, -1, 0, 6)});
  EXPECT_EQ(parties->take("item"), Strings{"item 37 0"});
  EXPECT_TRUE(lines.has("UMS_CBlockingControl/Error/Default> Main Motor Blocked: No Position Change"));
  // The circuit is requested before the condition set is judged, so a refusal by the set has to
  // take that request back.
  EXPECT_EQ(parties->take("uss"), (Strings{"uss 1", "uss 0"})) << "requested at the gate, then released";
}

TEST_F(PositionControl, AnUnknownWindowIsRefusedWithATraceAndTheCommandInForceGoesOn) {
  const std::int32_t first = moveTo("USC_NeedleStopBottom");
  parties->log.take();
  // The result carries 3 rotations left, the number as asked, and not 2 as a started move with
  // direction 1 would. The request is refused before it can replace the command in force, which is
  // why the first move gets no result with reason 3.
  const std::int32_t unknown = request("Nowhere", false, 1, 3, 100);
  EXPECT_EQ(parties->take("result"), Strings{result(unknown, -1, 3, 4)});
  EXPECT_TRUE(lines.has("UMS_CPositionControl/Error/Default> Unknown Window: Nowhere"));
  EXPECT_EQ(state(), "CPositionController_waitForWindowReached");
  EXPECT_EQ(controller->getCurrentCommand().Id, first);
}

// ---- replaced commands ----

TEST_F(PositionControl, ACommandReplacedDuringTheVoteEndsWithReasonThreeAndTheVoteGoesOnForTheNewOne) {
  other->run([this] { voters->subscribe(); });
  const std::int32_t first = moveTo("USC_NeedleStopBottom");
  const std::int32_t second = moveTo("USC_NeedleStopTop");
  // The replaced command gets its final result at once, while the second one stays silent until it
  // starts or is refused. The voter's single consent then counts for the second command.
  EXPECT_EQ(parties->take("result"), Strings{result(first, -1, 0, 3)});
  EXPECT_EQ(voters->asked, 1) << "no second vote";
  other->run([this] { voters->confirmStart(); });
  // The consent was given outside request(), whose built-in advance is over by then, so the test
  // has to supply the tick itself.
  VirtualClock::advance(10);  // the minimum time manager's tick
  EXPECT_EQ(parties->take("result"), Strings{result(second, 1, 0, 0)});
  EXPECT_EQ(controller->getTargetWindow()->getName(), "USC_NeedleStopTop");
  other->run([this] { voters->unsubscribe(); });
}

TEST_F(PositionControl, AStopDuringTheVoteOrTheMinimumTimeWaitEndsBothRequestsAtRest) {
  for (bool duringVote : {true, false}) {
    SCOPED_TRACE(duringVote ? "vote" : "minimum times");
    if (duringVote) {
      other->run([this] { voters->subscribe(); });
    } else {
      holdMinTimes();
    }
    const std::int32_t first = moveTo("USC_NeedleStopBottom");
    const std::int32_t stop = moveTo("STOP");
    // The order matters: the waiting command is ended first, with reason 3, and the stop reports
    // its own end after that.
    EXPECT_EQ(parties->take("result"), (Strings{result(first, -1, 0, 3), result(stop, 0, 0, 0)}));
    EXPECT_TRUE(atRest());
    EXPECT_EQ(controller->getTargetWindow(), nullptr);
    if (duringVote) {
      // A consent or a minimum time decision may still arrive after the stop. Neither may start
      // the shaft, as there is no target window any more.
      other->run([this] { voters->confirmStart(); });
      EXPECT_TRUE(atRest()) << "an Ok outside the vote is discarded";
      other->run([this] { voters->unsubscribe(); });
    } else {
      minTimesDecide(true);
      EXPECT_TRUE(atRest());
      onDrive([this] { controller->setMinTimeManager(minTimes.get()); });
    }
    parties->log.take();
  }
}

TEST_F(PositionControl, ACommandReplacedDuringTheMinimumTimeWaitStartsWithTheNewOne) {
  holdMinTimes();
  const std::int32_t first = moveTo("USC_NeedleStopBottom");
  // Direction 1 with 1 rotation starts with 0 left. The speed request below is 120, that of the
  // second command, so nothing of the first is kept over the wait.
  const std::int32_t second = moveTo("USC_NeedleStopTop", 1, 1, 120);
  EXPECT_EQ(parties->take("result"), Strings{result(first, -1, 0, 3)});
  EXPECT_EQ(state(), "CPositionController_waitForMinTimeMgr");
  minTimesDecide(true);
  EXPECT_EQ(parties->take("result"), Strings{result(second, 1, 0, 0)});
  EXPECT_EQ(lastSpeedRequest(), "120 ramp: 0");
}

TEST_F(PositionControl, ANewCommandWhileTurningTakesOverAndAStopEndsTheTurn) {
  const std::int32_t first = moveTo("USC_NeedleStopBottom", 1, 2, 400);
  parties->log.take();
  const std::int32_t second = moveTo("USC_NeedleStopTop", -1, 0, 300);
  // The first move had begun with 2 - 1 = 1 rotation left and is ended with that number. The
  // second asks for 0 rotations backward and starts with the wrapped count; its speed goes to the
  // drive as -300.
  EXPECT_EQ(parties->take("result"), (Strings{result(first, -1, 1, 3), result(second, 1, kMinus1, 0)}));
  EXPECT_EQ(lastSpeedRequest(), "-300 ramp: 0");
  EXPECT_EQ(parties->take("drive"), Strings{}) << "the shaft keeps turning";
  const std::int32_t stop = moveTo("STOP");
  EXPECT_EQ(parties->take("result"), (Strings{result(second, -1, kMinus1, 3), result(stop, 0, 0, 0)}));
  EXPECT_EQ(parties->take("drive"), Strings{"drive 0"});
  EXPECT_EQ(lastSpeedRequest(), "0 ramp: 0");
  EXPECT_TRUE(atRest());
}

TEST_F(PositionControl, ANewCommandForTheWindowTheShaftTurnsInStopsOnlyWhenTheSpeedAllows) {
  struct SCase {
    std::int32_t measured;
    bool stops;
  };
  // At position 70 the forward way to the window's end at 76 is 6 positions. A measured 100 is
  // slow enough to stop there, 600 is not, and the shaft then has to come round once more.
  for (const SCase& c : {SCase{100, true}, SCase{600, false}}) {
    SCOPED_TRACE(c.measured);
    shaftPosition.position = 100;
    // A run without a window reports 2147483647 rotations left, which is the number in its result
    // below when it is replaced.
    const std::int32_t first = moveTo("", 1, 0, 600);
    speed.value = c.measured;
    shaftDirection.value = 1;
    // The position is set directly and not by step(), so no interrupt announces the window. The
    // controller finds the shaft in it only when the new command arrives.
    shaftPosition.position = 70;
    parties->log.take();
    const std::int32_t second = moveTo("USC_NeedleStopBottom", 0, 0, 800);
    const Strings results = parties->take("result");
    if (c.stops) {
      EXPECT_TRUE(lines.has("UMS_CPositionControl/Info/Default> StopDrive! here"));
      EXPECT_EQ(results, (Strings{result(first, -1, 2147483647, 3), result(second, 0, 0, 0)}));
    } else {
      EXPECT_TRUE(lines.has("UMS_CPositionControl/Info/Default> Dont Stop Drive!"));
      EXPECT_EQ(results, (Strings{result(first, -1, 2147483647, 3), result(second, 1, 0, 0)}));
      EXPECT_EQ(lastSpeedRequest(), "153 ramp: 0") << "the last turn, capped";
      // The shaft already stands inside, so the one entry counted is that of the next time round,
      // at a speed that passes the test.
      EXPECT_EQ(turnUntilRest("USC_NeedleStopBottom", 50), 1);
    }
    EXPECT_TRUE(atRest());
    lines.clear();
    parties->log.take();
  }
}

// ---- rotations ----

struct SCount {
  std::int32_t direction;
  std::uint32_t rotations;
  // With a fixed direction this is the rotations less one. With direction 0 it is the rotations
  // unchanged, as the way to the window is not counted as one of them.
  std::uint32_t startedLeft;
  // With a fixed direction 0 and 1 rotations both stop at the first entry and 2 at the second.
  // With direction 0 there is one entry more than rotations: 2 rotations need 3 entries.
  int entries;
};

TEST_F(PositionControl, RotationsCountEntriesIntoTheWindowInEachDirection) {
  // From 100 the shorter way to 68..76 is backward.
  constexpr auto kCases = std::to_array<SCount>({
      {1, 0, kMinus1, 1},
      {1, 1, 0, 1},
      {1, 2, 1, 2},
      {-1, 0, kMinus1, 1},
      {-1, 1, 0, 1},
      {-1, 2, 1, 2},
      {0, 0, 0, 1},
      {0, 1, 1, 2},
      {0, 2, 2, 3},
  });
  for (const SCount& c : kCases) {
    SCOPED_TRACE(std::to_string(c.direction) + " " + std::to_string(c.rotations));
    shaftPosition.position = 100;
    const std::int32_t id = moveTo("USC_NeedleStopBottom", c.direction, c.rotations, 100);
    EXPECT_EQ(parties->take("result"), Strings{result(id, 1, c.startedLeft, 0)});
    // The drive knows 1 for forward and 0 for backward, unlike the request with 1, -1 and 0. For
    // direction 0 the shorter way from 100 is backward, so the expected value is 0 there too.
    EXPECT_EQ(drive->getDirection(), c.direction == 1 ? 1 : 0);
    parties->log.take();
    // A measured speed of 50 is well below the 136 allowed at an entry, so the speed test never
    // adds a turn and the rotations alone decide.
    EXPECT_EQ(turnUntilRest("USC_NeedleStopBottom", 50), c.entries);
    EXPECT_TRUE(atRest());
    EXPECT_TRUE(windows->findWindow("USC_NeedleStopBottom").contains(static_cast<std::uint32_t>(shaftPosition.position)));
    const Strings results = parties->take("result");
    ASSERT_EQ(results.size(), 1u);
    // Only the beginning of the entry is compared, the id and state 0. The rotations left differ
    // between the cases at the end and are not checked here.
    EXPECT_EQ(results.front().rfind("result " + std::to_string(id) + " 0 ", 0), 0u) << results.front();
    EXPECT_EQ(controller->getTargetWindow(), nullptr);
    parties->log.take();
  }
}

TEST_F(PositionControl, InTheWindowRotationsZeroNeedsNoMoveAndOneMakesAFullTurn) {
  shaftPosition.position = 72;
  const std::int32_t stays = moveTo("USC_NeedleStopBottom", 1, 0, 100);
  // Rotations 0 is satisfied where the shaft stands, so the move ends with state 0 and is never
  // reported as started.
  EXPECT_EQ(parties->take("result"), Strings{result(stays, 0, kMinus1, 0)});
  parties->log.take();
  const std::int32_t turn = moveTo("USC_NeedleStopBottom", 1, 1, 100);
  EXPECT_EQ(parties->take("result"), Strings{result(turn, 1, 0, 0)});
  // Starting at 72 inside the window is not an entry. The shaft leaves it at 76 and stops on
  // coming back to 68, where 8 positions remain to its end.
  EXPECT_EQ(turnUntilRest("USC_NeedleStopBottom", 50), 1);
  EXPECT_TRUE(lines.has("UMS_CPositionControl/Info/Default> testPositionSpeed: distance=8 Speed=50 ret=1"));
  EXPECT_EQ(parties->take("result").back(), result(turn, 0, 0, 0));
}

TEST_F(PositionControl, AFastEntryFailsTheSpeedTestTurnsOnceMoreAndStopsAtTheNextEntryWithoutTest) {
  shaftPosition.position = 20;  // forward is the shorter way
  const std::int32_t id = moveTo("USC_NeedleStopBottom", 0, 0, 800);
  // The cap and the speed test use different distances. The window 68..76 holds 9 positions and
  // allows 153, but at its entry only 8 remain, which allow 136. A shaft that really runs at the
  // cap therefore fails the first test.
  EXPECT_EQ(lastSpeedRequest(), "153 ramp: 0") << "the last turn is capped at MaxSpeed[9] of the width";
  // At the first entry 153 is above 136, so the shaft goes on and the count drops from 0 to the
  // wrapped value. That makes the second entry stop it whatever its speed, and the final result
  // shows the wrapped count.
  EXPECT_EQ(turnUntilRest("USC_NeedleStopBottom", 153), 2);
  EXPECT_TRUE(lines.has("UMS_CPositionControl/Info/Default> testPositionSpeed: distance=8 Speed=153 ret=0"));
  EXPECT_TRUE(lines.has("UMS_CPositionControl/Info/Default> stop because rotations-1"));
  EXPECT_TRUE(lines.has("UMS_CPositionControl/Info/Default> testPositionSpeed: start=68 stop=76 Position =68 dir =1"));
  EXPECT_EQ(parties->take("result").back(), result(id, 0, kMinus1, 0));
}

TEST_F(PositionControl, ARunWithoutWindowTakesRotationsAsItsRampAndRunsUntilTheNextRequest) {
  const std::int32_t id = request("", true, 0, 30, 500);
  EXPECT_EQ(parties->take("result"), Strings{result(id, 1, 2147483647, 0)});
  // The 30 given as rotations appears as the ramp, while a move to a window at its start shows
  // ramp 0.
  EXPECT_EQ(lastSpeedRequest(), "500 ramp: 30");
  EXPECT_FALSE(controller->getCurrentCommand().SoftStop) << "a run without window never holds";
  // Going forward from 100 the window's start at 68 is reached after 112 steps and again after
  // 256, so 300 steps hold two entries. The loop ends by its limit here, with the controller still
  // running.
  EXPECT_EQ(turnUntilRest("USC_NeedleStopBottom", 500, 300), 2) << "no window stops it";
  const std::int32_t stop = moveTo("STOP");
  EXPECT_EQ(parties->take("result").back(), result(stop, 0, 0, 0));
  EXPECT_EQ(parties->take("uss").back(), "uss 0");
}

// ---- direction and distance ----

struct SDirection {
  const char* window;
  std::int32_t position;
  // The direction expected at the drive, 1 for forward and 0 for backward, not the direction of
  // the request, which is left at 0 in all cases.
  std::int32_t direction;
};

TEST_F(PositionControl, TheShorterWayIsTakenAndEqualDistancesGoForward) {
  constexpr auto kCases = std::to_array<SDirection>({
      {"USC_NeedleStopBottom", 100, 0},  // back 24, forth 112
      {"USC_NeedleStopBottom", 20, 1},   // forth 48, back 88
      {"USC_NeedleStopBottom", 0, 1},    // 68 either way
      {"USC_NeedleStopTop", 100, 1},     // wrapping 140..4: forth 40, back 96
      {"USC_NeedleStopTop", 20, 0},      // back 16
  });
  for (const SDirection& c : kCases) {
    SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.position));
    shaftPosition.position = c.position;
    moveTo(c.window);
    EXPECT_EQ(drive->getDirection(), c.direction);
    // Brings the controller back to rest, so the next case is a fresh start and not a command that
    // replaces a running one.
    moveTo("STOP");
  }
  EXPECT_TRUE(lines.has("UMS_CPositionControl/Info/Default> ActualPosition: 100 Start: 140 Stop: 4"));
  // Each distance leads to the edge that is met first: forward from 100 to the start at 140 is 40,
  // backward to the stop at 4 is 96.
  EXPECT_TRUE(lines.has("UMS_CPositionControl/Info/Default> DistanceForth: 40 DistanceBack: 96 Direction: 1"));
}

TEST_F(PositionControl, DistancesInAWrappingWindowBackwardAndInTheWholeCircle) {
  // Backward into 140..4: entering at 4 leaves 8 positions to its start.
  shaftPosition.position = 20;
  moveTo("USC_NeedleStopTop", -1, 1, 100);
  turnUntilRest("USC_NeedleStopTop", 50);
  // For a window over zero the positions behind the wrap are counted on past 143: the stop at 4
  // becomes 148, and so does the shaft at 4. The remaining way backward is then 148 - 140 = 8.
  EXPECT_TRUE(lines.has("testPositionSpeed: start=140 stop=148 Position =148 dir =-1"));
  EXPECT_TRUE(lines.has("testPositionSpeed: distance=8 Speed=50 ret=1"));
  // Forward into it at 140: 8 to its end.
  shaftPosition.position = 100;
  moveTo("USC_NeedleStopTop", 1, 1, 100);
  // Measured at 60 instead of 50, so that the line looked for below cannot be the one left by the
  // backward move.
  turnUntilRest("USC_NeedleStopTop", 60);
  EXPECT_TRUE(lines.has("testPositionSpeed: distance=8 Speed=60 ret=1"));
  // The whole circle has no edges: a turning shaft is always in it.
  moveTo("", 1, 0, 300);
  // The shaft is already running when the command for the whole circle comes. It must be able to
  // stop at once, since such a window has no edge at which an interrupt could stop it later.
  speed.value = 1200;
  moveTo("Test_Whole");
  EXPECT_TRUE(lines.has("testPositionSpeed: distance=144 Speed=1200 ret=1")) << "beyond the table: no limit";
  EXPECT_TRUE(atRest());
}

// ---- limits and the drive state ----

TEST_F(PositionControl, CcvLimitsCapTheSpeedAtOnceAndTheAccelerationAtTheNextApplication) {
  moveTo("", 1, 0, 500);
  EXPECT_EQ(lastSpeedRequest(), "500 ramp: 0");
  other->run([this] { parties->CCVI::CMsgCCVLimit::CMsgCCVLimitSender::send("Speed", 299.5, true, true); });
  // The limit arrives as 299.5 and is held as the whole number 300. The running command still asks
  // for 500 and is capped, not changed.
  EXPECT_EQ(controller->getCcvSpeedLimit(), 300);
  EXPECT_EQ(lastSpeedRequest(), "300 ramp: 1") << "slowing down without the window's brake";
  other->run([this] { parties->CCVI::CMsgCCVLimit::CMsgCCVLimitSender::send("Acceleration", 10, true, true); });
  EXPECT_EQ(speedRequests(), Strings{}) << "an acceleration limit applies nothing by itself";
  // A limit of 800 is above the command's 500, so the speed goes back to what the command asked
  // for. This is the first speed request after the acceleration limit and shows its 10 as the
  // ramp.
  other->run([this] { parties->CCVI::CMsgCCVLimit::CMsgCCVLimitSender::send("Speed", 800, true, true); });
  EXPECT_EQ(lastSpeedRequest(), "500 ramp: 10") << "speeding up at the CCV acceleration, not MinTimeAcc 20";
  // The last argument tells a maximum from a minimum. A minimum of 100 neither changes the speed
  // nor replaces the maximum of 800, as the following 600 shows.
  other->run([this] { parties->CCVI::CMsgCCVLimit::CMsgCCVLimitSender::send("Speed", 100, true, false); });
  EXPECT_EQ(speedRequests(), Strings{}) << "a minimum is not the controller's";
  moveTo("", 1, 0, 600);
  EXPECT_EQ(lastSpeedRequest(), "600 ramp: 10") << "a new command speeds up at the CCV acceleration";
}

TEST_F(PositionControl, TheWindowLimitIsCappedByParameter49AndBrakesWhenAsked) {
  // Set at rest, the limit has nothing to slow down yet. It is held as 1300 and takes effect with
  // the next start, where 2000 is asked for.
  onDrive([this] { controller->setMaxSpeedFromWindows(5000, true); });
  EXPECT_EQ(controller->getWindowControlMaximum(), 1300u);
  moveTo("", 1, 0, 2000);
  EXPECT_EQ(lastSpeedRequest(), "1300 ramp: 0");
  // The flag decides how a running shaft slows down: with it the ramp is 0, without it 1. On the
  // way up, from 200 to 1000, the ramp is MinTimeAcc instead.
  onDrive([this] { controller->setMaxSpeedFromWindows(200, true); });
  EXPECT_EQ(lastSpeedRequest(), "200 ramp: 0") << "braked";
  onDrive([this] { controller->setMaxSpeedFromWindows(1000, false); });
  EXPECT_EQ(lastSpeedRequest(), "1000 ramp: 20") << "speeding up at MinTimeAcc";
  onDrive([this] { controller->setMaxSpeedFromWindows(400, false); });
  EXPECT_EQ(lastSpeedRequest(), "400 ramp: 1");
}

TEST_F(PositionControl, TheDriveStateIsOneWhileTheShaftTurnsTowardsTheWindow) {
  moveTo("USC_NeedleStopBottom");
  EXPECT_EQ(parties->take("drive"), Strings{"drive 1"});
  // The last state is kept with the message type as well, so it can be read without receiving the
  // message.
  EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 1);
  turnUntilRest("USC_NeedleStopBottom", 50);
  EXPECT_EQ(parties->take("drive"), Strings{"drive 0"});
  EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 0);
}

// ---- start inhibit, vote and safety circuit ----

TEST_F(PositionControl, TheInhibitIsAnsweredWithWhetherAStartWasPendingAndCountsItsHolders) {
  std::uint32_t set = 0;
  other->run([&] { set = disabler->send(true); });
  EXPECT_EQ(parties->take("disabled"), Strings{"disabled 0 " + std::to_string(set)}) << "at rest";
  const std::int32_t refused = moveTo("USC_NeedleStopBottom");
  EXPECT_EQ(parties->take("result"), Strings{result(refused, -1, 0, 4)});
  auto second = makeOn<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender>(*other);
  // The second holder joins before the first lets go. If the inhibit were a plain flag, the
  // release by the first would open the gate and the next move would start.
  other->run([&] {
    second->send(true);
    disabler->send(false);
  });
  const std::int32_t stillRefused = moveTo("USC_NeedleStopBottom");
  EXPECT_EQ(parties->take("result").back(), result(stillRefused, -1, 0, 4)) << "the second holder still holds";
  other->run([&] { second->send(false); });
  const std::int32_t started = moveTo("USC_NeedleStopBottom");
  EXPECT_EQ(parties->take("result").back(), result(started, 1, 0, 0));
  // The inhibit acts on starts only. While the shaft turns it is answered with 1 and leaves the
  // move alone.
  other->run([&] { set = second->send(true); });
  EXPECT_EQ(parties->take("disabled").back(), "disabled 1 " + std::to_string(set)) << "while turning";
  EXPECT_EQ(state(), "CPositionController_waitForWindowReached") << "the running move goes on";
  // The holder gives its inhibit back before it is destroyed, both on the thread it was made for.
  other->run([&] { second->send(false); second.reset(); });
}

TEST_F(PositionControl, TheStartWaitsForEveryVoterAndALeavingVoterKeepsItWaiting) {
  auto another = makeOn<CVoter>(*other);
  other->run([&] {
    voters->subscribe();
    another->subscribe();
  });
  const std::int32_t id = moveTo("USC_NeedleStopBottom");
  EXPECT_EQ(voters->asked + another->asked, 2);
  // One consent out of two is not enough. When the other voter then leaves, its departure doesn't
  // count as consent and the controller keeps waiting; the next consent of the remaining voter
  // completes the vote.
  other->run([&] { voters->confirmStart(); });
  EXPECT_EQ(state(), "CPositionController_waitForImmediatelyBeforeStart");
  other->run([&] { another->unsubscribe(); });
  EXPECT_EQ(state(), "CPositionController_waitForImmediatelyBeforeStart") << "no start without its consent";
  other->run([&] { voters->confirmStart(); });
  VirtualClock::advance(10);  // the minimum time manager's tick
  EXPECT_EQ(parties->take("result"), Strings{result(id, 1, 0, 0)});
  other->run([&] {
    voters->unsubscribe();
    another.reset();
  });
}

TEST_F(PositionControl, SoftStopMovesKeepTheSafetyCircuitRequestedAndAnAbortReleasesIt) {
  for (int i = 0; i < 2; ++i) {
    request("USC_NeedleStopBottom", true, 0, 0, 100);
    turnUntilRest("USC_NeedleStopBottom", 50);
    // The last character of a result entry is its reason, which works because the reasons compared
    // here have one digit.
    EXPECT_EQ(parties->take("result").back().back(), '5') << "a normal end with SoftStop";
    shaftPosition.position = 100;
  }
  EXPECT_EQ(parties->take("uss"), Strings{"uss 1"}) << "one request, no release";
  // The circuit is still requested from the SoftStop moves before, so this move adds no "uss 1" of
  // its own and the log holds just the release at its end.
  moveTo("USC_NeedleStopBottom");
  turnUntilRest("USC_NeedleStopBottom", 50);
  EXPECT_EQ(parties->take("uss"), Strings{"uss 0"}) << "a move without SoftStop releases at its end";
  shaftPosition.position = 100;
  request("USC_NeedleStopBottom", true, 0, 0, 100);
  // The hold is meant for a normal end. An abort releases the circuit although this request also
  // asked for SoftStop.
  raise(new EXMI::CVYX_MainDriveBlocked("test"));
  EXPECT_EQ(parties->take("result").back().back(), '6');
  EXPECT_EQ(parties->take("uss").back(), "uss 0") << "an abort clears the hold";
}

// ---- blocking and exceptions ----

TEST_F(PositionControl, AShaftThatNeverTurnsIsReportedBlockedAndItem37WaitsForTheUser) {
  const std::int32_t id = moveTo("USC_NeedleStopBottom");
  // The shaft is first found standing after 1000 ms and must then stand for another 5000 ms, so
  // the report is due at 6000 ms after the start: not at 5999, but one millisecond later.
  VirtualClock::advance(5999);
  EXPECT_TRUE(raised.entries().empty());
  VirtualClock::advance(1);
  EXPECT_EQ(raised.entries(), Strings{"28 No Position Change"});
  EXPECT_TRUE(lines.has("UMS_CBlockingControl/Error/Default> Main Motor Blocked: No Position Change"));
  EXPECT_EQ(parties->take("result").back(), result(id, -1, 0, 6));
  EXPECT_EQ(parties->take("item"), Strings{"item 37 0"});
  VirtualClock::advance(60000);
  EXPECT_EQ(parties->take("item"), Strings{}) << "only the user sets it fulfilled";
  // The user's message names the item it is for. The 12 must leave item 37 unfulfilled, and only
  // the 37 sets it back to 1.
  other->run([this] { parties->CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender::send(12); });
  EXPECT_EQ(parties->take("item"), Strings{}) << "another item";
  other->run([this] { parties->CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender::send(37); });
  EXPECT_EQ(parties->take("item"), Strings{"item 37 1"});
}

TEST_F(PositionControl, AShaftThatStandsAtOneCheckAndTurnsAtTheNextIsNotReported) {
  moveTo("USC_NeedleStopBottom");
  VirtualClock::advance(1000);  // stands at the first check
  // The blocking time that began at 1000 ms would run out at 6000 ms, within the last wait, which
  // reaches to 6500. As the shaft turned in between, the time starts anew when it stands again and
  // is not yet over.
  speed.value = 50;
  VirtualClock::advance(3000);
  speed.value = 0;
  VirtualClock::advance(2500);
  EXPECT_TRUE(raised.entries().empty()) << "each turning check drops the blocking time";
  turnUntilRest("USC_NeedleStopBottom", 50);
  VirtualClock::advance(10000);
  EXPECT_TRUE(raised.entries().empty()) << "measuring ends with the window";
}

TEST_F(PositionControl, AnErrorRunsTheShaftAtExceptionSpeedToTheStopWindowAndStopsWhenSlowEnough) {
  const std::int32_t id = moveTo("USC_NeedleStopBottom", 1, 0, 600);
  // Called for its side effect: it clears the trace, so the speed request found below can only
  // come from the exception.
  speedRequests();
  parties->log.take();
  raise(new EXMI::CVYX_HwError("motor", EXMI::eSeverityError));
  EXPECT_EQ(state(), "CPositionController_exception");
  EXPECT_EQ(lastSpeedRequest(), "100 ramp: 0");
  EXPECT_EQ(parties->take("drive"), Strings{"drive 0"}) << "leaving the turn towards the window";
  EXPECT_TRUE(controller->getExceptionConsumer()->isSpeedLimited());
  // 100 .. 130 forward: the stop window's entry at 130 with the shaft too fast.
  for (int i = 0; i < 30; ++i) step(true, 300);
  EXPECT_EQ(state(), "CPositionController_exception") << "300 rpm is above 150";
  // Another 28 steps lead over zero to 14, still inside. The speed is tried again at the window's
  // other edge, where 150 is just allowed.
  for (int i = 0; i < 28; ++i) step(true, 300);
  EXPECT_EQ(shaftPosition.position, 14);
  EXPECT_EQ(state(), "CPositionController_exception");
  step(true, 150);  // the exit edge at 15
  EXPECT_TRUE(atRest());
  // The move gets its final result when the shaft is at rest, not when the error comes: this is
  // the only result since the log was emptied.
  EXPECT_EQ(parties->take("result"), Strings{result(id, -1, kMinus1, 6)});
  EXPECT_EQ(lastSpeedRequest(), "0 ramp: 0");
  EXPECT_FALSE(controller->getExceptionConsumer()->isSpeedLimited());
  // The controller withdraws its callback from the stop window at the end, so later passes of the
  // shaft there no longer reach it.
  EXPECT_EQ(windows->findWindow("UMS_ExceptionStop").getCallbackCount(), 0u);
}

TEST_F(PositionControl, AnErrorWithTheShaftInTheStopWindowStopsAtOnce) {
  // Position 135 is inside the stop window, which reaches from 130 over zero to 15. The stop comes
  // with the exception itself, with no step of the shaft and no interrupt.
  shaftPosition.position = 135;
  const std::int32_t id = moveTo("USC_NeedleStopBottom", 1, 0, 600);
  raise(new EXMI::CVYX_HwError("motor", EXMI::eSeverityFatal));
  EXPECT_TRUE(atRest());
  EXPECT_EQ(parties->take("result").back(), result(id, -1, kMinus1, 6));
  EXPECT_FALSE(controller->getExceptionConsumer()->isActive()) << "deactivated at rest";
  // The first check belongs to the rest after start-up, the second to the rest after the error.
  EXPECT_EQ(conditions->checks, 2) << "the condition set is checked again at rest";
}

TEST_F(PositionControl, BlockedAndOverCurrentStopAtOnceAndWarningsChangeNothing) {
  struct SCase {
    const char* name;
    // Each exception is made only when its case runs, just before it is raised.
    std::function<EXMI::IException*()> make;
    bool stops;
  };
  const std::vector<SCase> cases = {
      {"blocked", [] { return new EXMI::CVYX_MainDriveBlocked("Current overflow or Overheat"); }, true},
      {"over-current", [] { return new EXMI::CVYX_Info(EXMI::eVYX_CurrentOverload, 1, "over-current"); }, true},
      {"warning", [] { return new EXMI::CVYX_HwError("careful", EXMI::eSeverityWarning); }, false},
      {"information", [] { return new EXMI::CVYX_Info("note", 3); }, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // At 100 the shaft is outside the exception stop window, so an immediate stop here comes from
    // the kind of exception and not from the position.
    shaftPosition.position = 100;
    const std::int32_t id = moveTo("USC_NeedleStopBottom", 1, 0, 600);
    speedRequests();
    parties->log.take();
    raise(c.make());
    if (c.stops) {
      EXPECT_TRUE(atRest());
      EXPECT_EQ(parties->take("result"), Strings{result(id, -1, kMinus1, 6)});
      // One single speed request of 0 shows that these two kinds skip the run to the stop window.
      EXPECT_EQ(speedRequests(), Strings{"0 ramp: 0"}) << "no run at ExceptionSpeed";
    } else {
      EXPECT_EQ(state(), "CPositionController_waitForWindowReached");
      EXPECT_EQ(speedRequests(), Strings{});
      EXPECT_FALSE(controller->getExceptionConsumer()->isSpeedLimited());
      moveTo("STOP");
    }
    parties->log.take();
  }
}

TEST_F(PositionControl, AFatalErrorOfTheSystemStopsTheMoveAndReleasesTheSafetyCircuit) {
  const std::int32_t id = request("USC_NeedleStopBottom", true, 1, 0, 600);
  // Called directly, without an exception being raised. It ends the move like an abort: reason 6,
  // the speed set to 0 and the circuit released although the move asked for SoftStop.
  onDrive([this] { controller->stopForFatalError(); });
  EXPECT_TRUE(atRest());
  EXPECT_EQ(parties->take("result").back(), result(id, -1, kMinus1, 6));
  EXPECT_EQ(parties->take("uss"), (Strings{"uss 1", "uss 0"}));
  EXPECT_EQ(lastSpeedRequest(), "0 ramp: 0");
}

}  // namespace
}  // namespace position_controller_test
