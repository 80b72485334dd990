/*
 * Runs CUICSrcScriptRunner on small scripts zipped in memory and compares three things: the
 * statuses it notifies, the test responses on the bus and the number of executers left alive. A
 * script starts on the UI thread and stops at its first wait; advance() then moves the virtual
 * time on until it ends. Most tests use the fixture's runner, whose callback notes each status,
 * while the tests about lifetime create a runner of their own that flags its destruction. The last
 * test replaces the small archive with the factory's.
 */
#include "ui/service/uicsrc/script_runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scripts/script_fixture.h"
#include "serialization/seri/buffer_writers.h"
#include "support/factory_dir.h"
#include "service_test_runtime.h"
#include "support/trace_capture.h"
#include "support/zip_archive.h"
#include "system/tcsi/observables_admin.h"
#include "ui/framework/uif/text_provider.h"

namespace script_runner_test {
namespace {

using UICSrc::CUICSrcScriptRunner;
using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;

// Sub modes, each of which the runner turns into the name of an archive member: 80 becomes
// TestMainMotor.xml. The test archive has no member for kAdjustmentBalance and kSaveUserSettings,
// so these two serve as the scripts that cannot be found.
constexpr std::int32_t kTestMainMotor = 80;
constexpr std::int32_t kTestDurationRun = 83;
constexpr std::int32_t kAdjustmentBalance = 92;
constexpr std::int32_t kCalibrationButtonhole = 93;
constexpr std::int32_t kTestStitchoutButtonhole = 136;
constexpr std::int32_t kSaveUserSettings = 20;
constexpr std::int32_t kTestKeyboardLights = 33;
// The commands of runScript. Start and step both begin a script when none runs, and both abort the
// one that is running, as stop does.
constexpr std::int32_t kStart = 0;
constexpr std::int32_t kStep = 1;
constexpr std::int32_t kStop = 2;

// An Info trace is the way a script speaks here: its text arrives at the runner as output and
// becomes the next status.
CXmlCommand trace(const std::string& text) {
  return {"CCmdTrace", value("Level", quoted("Info")) + value("Text", quoted(text))};
}
CXmlCommand wait(int ms) { return vyxtest::wait(std::to_string(ms)); }

// The test's archive: a script that succeeds after two lines, one that
// fails, one that declares "$abort", shows the value it is given and then
// fails, one that sends a Passed of its own before it goes on, and one that
// is no script at all.
std::string testArchive() {
  // The wait after each line keeps the script alive, so a test can look at it between "one" and
  // "two"; both waits together take 200 ms of virtual time.
  const std::string succeeds = vyxtest::script({trace("one"), wait(100), trace("two"), wait(100)});
  const std::string fails = vyxtest::script({trace("bad"), {"CCmdFail", ""}});
  // The check with TimeoutMs -1 holds the script until $abort is 1. The trace behind it then
  // proves which value arrived, and the closing CCmdFail gives the run its outcome.
  const std::string waits = vyxtest::script(
      {vyxtest::setVariable("$abort", "0"), trace("waiting"),
       {"CCmdCheckVariable", value("TimeoutMs", "-1") + value("Name", quoted("$abort")) + value("Value", "1")},
       {"CCmdTraceVariable", value("Level", quoted("Info")) + value("Text", quoted("abort")) +
                                 value("Variable", quoted("$abort")) + value("TextAfter", quoted("set"))},
       {"CCmdFail", ""}});
  // The trace after the message is a probe: the runner ends the run at the Passed, so this text
  // must not turn up among the statuses.
  const std::string passesItself = vyxtest::script(
      {{"CCmdMsg", "<Message TYPE=\"CMsgSRCTestResponse\">" + value("Response", "3") + "</Message>"},
       trace("after its own Passed"), wait(100)});
  return vyxtest::makeZip({{"TestMainMotor.xml", succeeds}, {"CalibrationButtonhole.xml", fails},
                           {"TestDurationRun.xml", waits}, {"TestStitchoutButtonhole.xml", passesItself},
                           {"TestKeyboardLights.xml", "<OBJECT><CCmdComposite"}});
}

// The status at each notification, and the test's last response then.
class CStatusNotes final : public UIF::CUIFModelCB {
 public:
  explicit CStatusNotes(CUICSrcScriptRunner& runner) : runner_(runner) {}
  // Both lists grow by one entry per notification, so the same index in each belongs to the same
  // moment. That is how a test can tell whether a status came before or after a response was
  // announced.
  void onModelChanged() override {
    statuses.push_back(runner_.getStatus());
    responses.push_back(SRCI::getLastTestResponse());
  }
  std::vector<std::string> statuses;
  std::vector<std::int32_t> responses;

 private:
  CUICSrcScriptRunner& runner_;
};

// A runner that notes its own destruction.
class CNotedRunner final : public CUICSrcScriptRunner {
 public:
  // The flag is written from the destructor, so the tests declare it ahead of the runner and read
  // it instead of touching a runner that may be gone.
  explicit CNotedRunner(bool& deleted) : deleted_(deleted) {}
  ~CNotedRunner() override { deleted_ = true; }

 private:
  bool& deleted_;
};

class ServiceScriptRunner : public uicsrctest::ServiceRuntime {
 protected:
  void SetUp() override {
    ServiceRuntime::SetUp();
    // The small archive has to be in place before the first start, because the runner loads its
    // scripts from there.
    root_->write(CUICSrcScriptRunner::kArchive, testArchive());
    onUi([&] {
      runner_ = new CUICSrcScriptRunner();
      // The fixture's own reference, given back in TearDown. Without it the end of a run would
      // drop the last reference and delete the runner under the test.
      runner_->addRef();
      notes_ = std::make_unique<CStatusNotes>(*runner_);
      runner_->addCallback(notes_.get());
    });
  }
  // The callback is taken off before the release, since the notes hold a plain reference to the
  // runner and outlive it as a member of the fixture.
  void TearDown() override {
    onUi([&] {
      runner_->removeCallback(notes_.get());
      runner_->release();
    });
    ServiceRuntime::TearDown();
  }

  void run(std::int32_t subMode, std::int32_t command) {
    onUi([&] { runner_->runScript(0, subMode, command); });
  }
  // How many executers of the standard scripts are alive.
  static int executersAlive() {
    // Searches the report of the observables for the archive's name and counts the hits, so it
    // relies on each living executer being listed with that name once. The inner block ends the
    // writer before the text is searched.
    std::string report;
    {
      SERI::CStringBufferWriter writer(report);
      TCSI::CObservablesAdmin::instance().writeOthers(writer);
    }
    int count = 0;
    for (std::size_t at = report.find(CUICSrcScriptRunner::kArchive); at != std::string::npos;
         at = report.find(CUICSrcScriptRunner::kArchive, at + 1)) {
      ++count;
    }
    return count;
  }
  // The text for the screen, which may be shorter than getStatus(): the status keeps the whole
  // line, the provider cuts it.
  std::string shownText() {
    std::string text;
    onUi([&] { text = runner_->getTextProvider()->getText(); });
    return text;
  }

  CUICSrcScriptRunner* runner_ = nullptr;
  std::unique_ptr<CStatusNotes> notes_;
};

TEST_F(ServiceScriptRunner, RunsTheStandardScriptOfTheSubModeAndReportsItsEnd) {
  using Act = std::function<void()>;
  // One run per row: act does everything, statuses and responses list what it must cause in order,
  // and alive is 0 or 1 executers left afterwards. The sub mode is kept apart from act because the
  // cleanup needs it for its stop.
  struct Case {
    const char* what;
    std::int32_t subMode;
    Act act;
    std::vector<std::string> statuses;
    std::vector<std::string> responses;
    int alive;
  };
  // These helpers return functions instead of acting, so the table can be built first and each row
  // acts only when its turn comes.
  const auto advanceBy = [](std::uint32_t ms) -> Act { return [ms] { advance(ms); }; };
  const auto then = [](Act first, Act second) -> Act {
    return [first, second] {
      first();
      second();
    };
  };
  const auto command = [this](std::int32_t c, std::int32_t subMode = kTestMainMotor) -> Act {
    return [this, c, subMode] { run(subMode, c); };
  };
  const auto respond = [this](std::int32_t response) -> Act {
    return [this, response] { onUi([&] { (void)senders_->CMsgSRCTestResponseSender::send(response); }); };
  };
  const auto confirm = [this](std::int32_t confirmation) -> Act {
    return [this, confirmation] {
      onUi([&] { (void)senders_->CMsgSRCTestUserConfirmedSender::send(confirmation); });
    };
  };
  // The session id is one off the runner's own, so the line looks like the output of some other
  // executer.
  const Act foreignOutput = [this] {
    onUi([&] {
      CMDI::CMsgCMDOutput::CMsgCMDOutputSender other;
      (void)other.send(runner_->getSessionId() + 1, "somebody else's line");
    });
  };
  // Put together by CCmdTraceVariable from its Text, the variable's value and its TextAfter:
  // "abort", 1 and "set".
  const std::string abortLine = "abort 1 set";
  // Where a final response appears twice, the first is the message that ended the run, from
  // outside or from the script, and the second is the runner's own announcement. An abort shows
  // abortLine only for the script that declares $abort; the main motor script has none and goes
  // straight to "Test failed!". Rows with alive 1 did not advance the time, so their script still
  // stands in its first wait.
  const std::vector<Case> cases{
      {"a script that is not in the archive", kAdjustmentBalance, command(kStart, kAdjustmentBalance),
       {"Failed to Load: servicescriptsstandard.zip|AdjustmentBalance.xml"}, {}, 0},
      {"a script that succeeds", kTestMainMotor, then(command(kStart), advanceBy(1000)),
       {"Running...", "one", "two", "Successful!"}, {"response 1", "response 3"}, 0},
      {"a step starts as a start does", kTestMainMotor, then(command(kStep), advanceBy(1000)),
       {"Running...", "one", "two", "Successful!"}, {"response 1", "response 3"}, 0},
      {"a script that fails", kCalibrationButtonhole, then(command(kStart, kCalibrationButtonhole), advanceBy(100)),
       {"Running...", "bad", "Test failed!"}, {"response 1", "response 4"}, 0},
      {"an outside Passed ends the run, and the runner sends its own", kTestMainMotor,
       then(command(kStart), respond(3)), {"Running...", "one", "Successful!"},
       {"response 1", "response 3", "response 3"}, 0},
      {"an outside Failed ends the run", kTestMainMotor, then(command(kStart), respond(4)),
       {"Running...", "one", "Test failed!"}, {"response 1", "response 4", "response 4"}, 0},
      {"a script's own Passed ends its run there", kTestStitchoutButtonhole,
       then(command(kStart, kTestStitchoutButtonhole), advanceBy(200)), {"Running...", "Successful!"},
       {"response 1", "response 3", "response 3"}, 0},
      {"an outside Stepping changes nothing", kTestMainMotor, then(command(kStart), respond(2)),
       {"Running...", "one"}, {"response 1", "response 2"}, 1},
      {"a second start sets $abort to 1", kTestDurationRun,
       then(command(kStart, kTestDurationRun), command(kStart, kTestDurationRun)),
       {"Running...", "waiting", abortLine, "Test failed!"}, {"response 1", "response 4"}, 0},
      {"a step while it runs sets $abort to 1", kTestDurationRun,
       then(command(kStart, kTestDurationRun), command(kStep, kTestDurationRun)),
       {"Running...", "waiting", abortLine, "Test failed!"}, {"response 1", "response 4"}, 0},
      {"a stop sets $abort to 1", kTestDurationRun,
       then(command(kStart, kTestDurationRun), command(kStop, kTestDurationRun)),
       {"Running...", "waiting", abortLine, "Test failed!"}, {"response 1", "response 4"}, 0},
      {"a user's Cancel sets $abort to 1", kTestDurationRun, then(command(kStart, kTestDurationRun), confirm(1)),
       {"Running...", "waiting", abortLine, "Test failed!"}, {"response 1", "confirmed 1", "response 4"}, 0},
      {"a user's OK sets $abort to 1", kTestDurationRun, then(command(kStart, kTestDurationRun), confirm(0)),
       {"Running...", "waiting", abortLine, "Test failed!"}, {"response 1", "confirmed 0", "response 4"}, 0},
      {"an abort of a script without $abort fails it", kTestMainMotor, then(command(kStart), command(kStop)),
       {"Running...", "one", "Test failed!"}, {"response 1", "response 4"}, 0},
      {"the output of another session is left alone", kTestMainMotor, then(command(kStart), foreignOutput),
       {"Running...", "one"}, {"response 1"}, 1},
      {"a stop with no script running does nothing", kTestMainMotor, command(kStop), {}, {}, 0},
      {"an unknown command does nothing", kTestMainMotor, command(3), {}, {}, 0},
      {"a negative command does nothing", kTestMainMotor, command(-1), {}, {}, 0},
      {"a confirmation with no script running does nothing", kTestMainMotor, confirm(0), {}, {"confirmed 0"}, 0},
      {"sub mode 0 starts nothing", 0, command(kStart, 0), {}, {}, 0},
      {"sub mode 1 starts nothing", 1, command(kStart, 1), {}, {}, 0},
      {"sub mode 2 starts nothing", 2, command(kStep, 2), {}, {}, 0},
      {"a sub mode beyond the table starts nothing", 161, command(kStart, 161), {}, {}, 0},
      {"a negative sub mode starts nothing", -1, command(kStart, -1), {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(notes_->statuses, c.statuses);
    EXPECT_EQ(traffic_->take(), c.responses);
    EXPECT_EQ(executersAlive(), c.alive);
    EXPECT_EQ(runner_->isRunning(), c.alive == 1);
    // The next case begins with nothing running.
    run(c.subMode, kStop);
    // Gives a script that was still alive time to finish after the stop, so that its last
    // responses fall into the take that discards them and not into the next row.
    advance(1000);
    (void)traffic_->take();
    // Clearing the status can itself notify, so it comes before the noted statuses are emptied;
    // the other way round a "" would open the next row.
    onUi([&] { runner_->clearStatus(); });
    notes_->statuses.clear();
    ASSERT_FALSE(runner_->isRunning());
    ASSERT_EQ(executersAlive(), 0);
  }
}

// A script waiting for the test's end hears it after the page was told.
TEST_F(ServiceScriptRunner, ThePageIsToldTheEndBeforeTheEndIsAnnounced) {
  // One run that succeeds and one that fails, so the order is checked for both outcomes.
  const std::pair<std::int32_t, const char*> runs[] = {{kTestMainMotor, CUICSrcScriptRunner::kSuccessful},
                                                       {kCalibrationButtonhole, CUICSrcScriptRunner::kFailed}};
  for (const auto& [subMode, end] : runs) {
    SCOPED_TRACE(end);
    notes_->statuses.clear();
    notes_->responses.clear();
    run(subMode, kStart);
    advance(1000);
    ASSERT_FALSE(notes_->statuses.empty());
    EXPECT_EQ(notes_->statuses.back(), end);
    // The last notification noted the response valid at that moment. It still being eTestRunning,
    // while the global value has moved on after the run, is the proof of the order.
    EXPECT_EQ(notes_->responses.back(), SRCI::eTestRunning) << "the end was not yet announced";
    EXPECT_NE(SRCI::getLastTestResponse(), SRCI::eTestRunning) << "and is announced after";
  }
}

TEST_F(ServiceScriptRunner, ClearingTheStatusAfterARunEmptiesTheShownText) {
  run(kTestMainMotor, kStart);
  // No time has passed since the start, so the script is still in the wait behind its first line.
  EXPECT_EQ(shownText(), "one");
  advance(1000);
  EXPECT_EQ(shownText(), "Successful!");
  EXPECT_EQ(runner_->getStatus(), "Successful!") << "the status survives the end of the run";
  notes_->statuses.clear();
  onUi([&] { runner_->clearStatus(); });
  EXPECT_EQ(shownText(), "");
  // Exactly one notification, carrying the empty status.
  EXPECT_EQ(notes_->statuses, std::vector<std::string>{""});
}

TEST_F(ServiceScriptRunner, ShowsNinetyNineBytesAtMostAndNoHalfCharacterReference) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::string a96(96, 'a');
  const std::string a99(99, 'a');
  // The limit is 99 bytes, and a reference such as "&#1040;" takes 7. After 92 letters it ends at
  // byte 99 and stays; after 93 it would lose its semicolon, so the cut moves back to 93. "&#x"
  // after 96 letters is unfinished but the text is just 99 bytes long, so nothing is cut. "&b;"
  // and "&#;" are complete at byte 99, and only what follows them goes.
  const std::vector<Case> cases{
      {"short &#1040; text", "short &#1040; text"},
      {a99, a99},
      {a99 + "b", a99},
      {a96 + "&#1040;", a96},
      {std::string(92, 'a') + "&#1040;", std::string(92, 'a') + "&#1040;"},
      {std::string(93, 'a') + "&#1040;x", std::string(93, 'a')},
      {a96 + "&#x", a96 + "&#x"},
      {a96 + "&b;cd", a96 + "&b;"},
      {a96 + "&#;x", a96 + "&#;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text.substr(0, CUICSrcScriptRunner::shownLength(c.text, 99)), c.shown) << c.text;
  }
  // A long output line reaches the screen cut.
  const std::string line = std::string(95, 'x') + "&#8364;yz";
  // The runner already exists, so this also relies on a start reading the archive afresh.
  root_->write(CUICSrcScriptRunner::kArchive, vyxtest::makeZip({{"TestMainMotor.xml",
                                                                 vyxtest::script({trace(line), wait(100)})}}));
  run(kTestMainMotor, kStart);
  EXPECT_EQ(runner_->getStatus(), line);
  EXPECT_EQ(shownText(), std::string(95, 'x'));
  // Lets the script pass its wait of 100 ms and end, so that TearDown finds no run.
  advance(200);
}

TEST_F(ServiceScriptRunner, TheScriptNameJoinsTheArchiveAndTheSubModeName) {
  EXPECT_EQ(CUICSrcScriptRunner::getScriptName(kTestMainMotor), "servicescriptsstandard.zip|TestMainMotor.xml");
  // The numbers 3 and 160 mark the ends of the table as tested here: 2 and 161, their neighbours
  // outside, give an empty name.
  EXPECT_EQ(CUICSrcScriptRunner::getScriptName(3), "servicescriptsstandard.zip|IdleCover.xml");
  EXPECT_EQ(CUICSrcScriptRunner::getScriptName(160), "servicescriptsstandard.zip|OilHook.xml");
  for (std::int32_t none : {-1, 0, 1, 2, 161, 1000}) EXPECT_EQ(CUICSrcScriptRunner::getScriptName(none), "") << none;
}

TEST_F(ServiceScriptRunner, HoldsItselfWhileAScriptRunsAndGoesAfterTheCallback) {
  bool deleted = false;
  CNotedRunner* held = nullptr;
  onUi([&] {
    held = new CNotedRunner(deleted);
    held->addRef();
    held->runScript(0, kTestMainMotor, kStart);
    // Gives back the test's only reference while the script stands in its wait. From here on the
    // run's own reference decides how long the runner lives, so held is not used again.
    held->release();
  });
  EXPECT_FALSE(deleted) << "the running script keeps the runner";
  EXPECT_EQ(executersAlive(), 1);
  advance(1000);
  EXPECT_TRUE(deleted) << "the end of the script lets it go";
  EXPECT_EQ(executersAlive(), 0);
  EXPECT_EQ(traffic_->take(), (std::vector<std::string>{"response 1", "response 3"}));
}

TEST_F(ServiceScriptRunner, AFailedLoadHoldsNothing) {
  bool deleted = false;
  onUi([&] {
    auto* held = new CNotedRunner(deleted);
    held->addRef();
    // Nothing was loaded, so no reference of a run may stay behind; if one did, the release below
    // would not delete the runner.
    held->runScript(0, kAdjustmentBalance, kStart);
    EXPECT_EQ(held->getStatus(), "Failed to Load: servicescriptsstandard.zip|AdjustmentBalance.xml");
    held->release();
  });
  EXPECT_TRUE(deleted);
  EXPECT_EQ(executersAlive(), 0);
}

// The save page's test is the update controller's: its start finds no
// script and says so on the status only, while a member that is there but
// broken is an error of the data.
TEST_F(ServiceScriptRunner, AMissingMemberIsNoErrorAndABrokenOneIs) {
  struct Case {
    std::int32_t subMode;
    const char* status;
    std::size_t errors;
  };
  for (const Case c : {Case{kSaveUserSettings, "Failed to Load: servicescriptsstandard.zip|SaveUserSettings.xml", 0},
                       Case{kTestKeyboardLights, "Failed to Load: servicescriptsstandard.zip|TestKeyboardLights.xml",
                            1}}) {
    SCOPED_TRACE(c.subMode);
    std::size_t errors = 0;
    {
      // The capture has to exist before the start to see its error, and the count is copied out
      // because the capture ends with this block.
      vyxtest::CTraceCapture capture;
      run(c.subMode, kStart);
      errors = capture.count("Failed to load", TCSI::eTraceError);
    }
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(runner_->getStatus(), c.status);
    EXPECT_FALSE(runner_->isRunning());
    EXPECT_EQ(executersAlive(), 0);
    // Not even the response for a running test goes out, so the load is settled before a run is
    // announced.
    EXPECT_TRUE(traffic_->take().empty()) << "no test response";
  }
}

TEST_F(ServiceScriptRunner, TheOwnersEndAbandonsARunningScriptWithoutAnOutcome) {
  bool deleted = false;
  CNotedRunner* held = nullptr;
  onUi([&] {
    held = new CNotedRunner(deleted);
    held->addRef();
    held->runScript(0, kTestDurationRun, kStart);
  });
  ASSERT_TRUE(held->isRunning());
  // Unlike a stop, this does not set $abort or let the script reach its end: the status stays at
  // the last line, "waiting", and neither "Test failed!" nor a final response follows.
  onUi([&] { held->abandonRun(); });
  EXPECT_FALSE(held->isRunning());
  EXPECT_EQ(executersAlive(), 0) << "the executer has ended";
  EXPECT_EQ(held->getStatus(), "waiting");
  EXPECT_EQ(held->getRefCount(), 1) << "the run's own reference is given back";
  advance(1000);
  EXPECT_EQ(traffic_->take(), std::vector<std::string>{"response 1"}) << "no outcome is reported";
  onUi([&] {
    // A second call with no run must give back no reference; otherwise the count of 1 would be
    // used up before the release.
    held->abandonRun();
    held->release();
  });
  EXPECT_TRUE(deleted);
}

// The factory's archive: the tests of the adjustment and embroidery-module
// pages show their status lines, then pass.
TEST_F(ServiceScriptRunner, TheFactorysTestsOfTheAdjustmentAndModulePagesPass) {
  // Binary mode keeps the zip's bytes as they are; the check below stops the test if the archive
  // could not be read.
  std::ifstream archive(vyxtest::factoryDir() + "/" + CUICSrcScriptRunner::kArchive, std::ios::binary);
  std::ostringstream bytes;
  bytes << archive.rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  root_->write(CUICSrcScriptRunner::kArchive, bytes.str());
  for (const std::int32_t subMode : {86, 87, 105, 81, 82, 103, 119, 120, 121, 122, 123, 124, 125}) {
    SCOPED_TRACE(CUICSrcScriptRunner::getScriptName(subMode));
    notes_->statuses.clear();
    run(subMode, kStart);
    // Checked before the time moves, so a script that failed to load stops the test here and is
    // not mistaken for one that ended early.
    ASSERT_TRUE(runner_->isRunning());
    advance(3000);
    EXPECT_FALSE(runner_->isRunning());
    ASSERT_GE(notes_->statuses.size(), 3u) << "the start and a status line before the end";
    EXPECT_EQ(notes_->statuses.front(), "Running...");
    EXPECT_EQ(notes_->statuses.back(), "Successful!");
  }
}

}  // namespace
}  // namespace script_runner_test
