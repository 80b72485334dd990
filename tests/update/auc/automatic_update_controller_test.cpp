// The update controller: which sub modes make a task, when the task messages
// are taken, the four tasks' answers to each outcome and box answer, the
// update state in the EEPROM and the preferred mode, the restart and the
// box of a restart that did not happen.
#include "update/auc/automatic_update_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "support/system_runtime.h"
#include "update/auc/auc_controller_fixture.h"

namespace automatic_update_controller_test {
namespace {

using auctest::ControllerRuntime;
using auctest::TLines;
using AUC::CAutomaticUpdateController;
using Status = CAutomaticUpdateController::EUpdateStatus;

// The record as the store keeps it, written by the test.
class CStoredCount final : public SERI::IComplexType {
 public:
  explicit CStoredCount(std::uint32_t count) : count_(count) {}
  // The class name and the object id 1 have to match the controller's own record, otherwise the
  // controller would not find the count stored here. That is also why setObjectId ignores its
  // argument.
  const char* getClassName() const override { return CAutomaticUpdateController::kClassName; }
  void describe(SERI::ISerContext& context) override {
    // The attribute gets the address of count_, not a copy, so the member has to outlive the call
    // that describes it.
    SERI::CSimpleAttribute<std::uint32_t> count("NumberOfFailedRestores", &count_, true);
    context.addSimple(count);
  }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}

 private:
  std::uint32_t count_;
};

// The store answers through this callback, possibly on another thread than the test's, hence the
// atomic status.
class CStoreResult final : public PLAI::IReceiveDataCB {
 public:
  void onDataReceived(SERI::IComplexType*) override {}
  void onRequestDone(int status) override { this->status = status; }
  std::atomic<int> status{0};
};

class Controller : public ControllerRuntime {
 protected:
  // The record's count as the store holds it before the controller loads it.
  void storeCount(std::uint32_t count) {
    // Both objects live on the stack and are passed by address, so the drain has to complete the
    // request before the function returns.
    CStoredCount record(count);
    CStoreResult result;
    PLAI::IPersistenceMGR::getInstance()->storeObject(&record, &result);
    oxf::VirtualClock::drain();
    ASSERT_EQ(result.status.load(), PLAI::eRequestDone);
  }
};

// ---------------------------------------------------------------- modes

TEST_F(Controller, TheFourTaskSubModesMakeATaskInAnyRunModeAndHoldTheTokenUntilTheEntryIsTaken) {
  struct SCase {
    std::int32_t subMode;
    bool task;
  };
  // The values 23 and 136 sit right beside the task sub modes 22 and 137, so a range that is one
  // too wide would fail here.
  constexpr std::array<SCase, 8> cases{{{20, true}, {21, true}, {22, true}, {137, true},
                                        {0, false}, {1, false}, {23, false}, {136, false}}};
  makeController();
  for (const SCase& c : cases) {
    for (SYMI::ERunModes runMode : {SYMI::eSewing, SYMI::eService, SYMI::eSetup}) {
      const int before = phases_.done.load();
      controller_->enterRunMode(runMode, c.subMode, token());
      // Without a task the token is let go in the call; with one, the
      // controller's own thread lets it go once it has taken the entry,
      // which may already have happened.
      if (!c.task) {
        // Checked before the drain, because without a task the token must already be back when
        // enterRunMode returns. The check after the drain covers both kinds and also shows that no
        // token is let go twice.
        EXPECT_EQ(phases_.done.load() - before, 1) << c.subMode;
      }
      oxf::VirtualClock::drain();
      EXPECT_EQ(phases_.done.load() - before, 1) << c.subMode;
      EXPECT_STREQ(controller_->getActiveLeafName(),
                   c.task ? "CAutomaticUpdateController_modeActivated_idle" : "CAutomaticUpdateController_idle")
          << c.subMode;
      // A task mode has to be left again, so that the next case starts from the idle state outside
      // the modes.
      if (c.task) leaveMode();
      EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_idle");
    }
  }
}

// The three flags stand for a command, a box answer and a response. The response is refused even
// in a task mode, which shows that the controller does not simply take whatever comes while the
// mode is active.
TEST_F(Controller, TheTaskMessagesAreTakenOnlyWhileATaskModeIsActive) {
  makeController();
  const auto taken = [this] {
    return std::vector<bool>{controller_->acceptMsg(MSBI::CMsgSrcCommand(0)),
                             controller_->acceptMsg(MSBI::CMsgUIMessageBoxResult(1, 0)),
                             controller_->acceptMsg(MSBI::CMsgSrcResponse(1))};
  };
  EXPECT_EQ(taken(), (std::vector<bool>{false, false, false}));
  enterMode(20);
  EXPECT_EQ(taken(), (std::vector<bool>{true, true, false}));
  leaveMode();
  EXPECT_EQ(taken(), (std::vector<bool>{false, false, false}));
  // Outside a task mode a start command finds nobody.
  startCommand();
  EXPECT_TRUE(runs_->starts.take().empty());
}

TEST_F(Controller, OnlyStartStartsATaskAndASecondStartWhileItRunsIsDropped) {
  makeController();
  enterMode(21);
  send(new MSBI::CMsgSrcCommand(MSBI::CMsgSrcCommand::eStep));
  send(new MSBI::CMsgSrcCommand(MSBI::CMsgSrcCommand::eStop));
  EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_modeActivated_idle");
  startCommand();
  EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_running");
  startCommand();
  EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_running");
  // Two start commands leave one run and one "response 1", so the second is neither queued nor
  // answered.
  EXPECT_EQ(runs_->starts.take(), (TLines{"restore"}));
  EXPECT_EQ(listener_.take(), (TLines{"response 1"}));
}

// ---------------------------------------------------------------- tasks

constexpr std::int32_t kNoAnswer = -1;
constexpr std::int32_t kOk = auctest::kSucceeded;

// One row is a whole run: the count stored beforehand, the outcome reported to the task, perhaps a
// box answer, and then all that may be seen from outside. The answers used are 0, 1 and 2, which
// leaves -1 free to mean that the box stays unanswered.
struct STaskCase {
  const char* name;
  std::int32_t subMode;
  std::uint32_t storedCount;  // failed restores before the run
  std::int32_t outcome;       // kOk or the failure reason
  std::int32_t answer;        // to the box, or kNoAnswer
  // What the listener saw, in order: "response" with its number, or "box" with its kind and its
  // text name.
  std::vector<std::string> bus;
  std::vector<std::string> runs;
  // The EEPROM state as a number of EUpdateStatus: 1 is eUS_UpdateSoftwareRequested, 5
  // eUS_RestoreUserdataSucceeded and 6 eUS_RestoreUserdateFailed. Rows with 0 expect that the task
  // wrote no new state.
  std::int32_t updateWord;  // after
  int restarts;
  std::uint32_t count;  // failed restores after
};

// Outcome 0 means no space, 1 no stick, 2 bad files and 3 any other failure, which gets no box.
// Answer 0 runs the task again, while 1 and 2 give up. Bad files in sub mode 22 raise the count:
// from 0 to 1 and from 1 to 2 a box is shown, but from 2 to 3 there is no box, the state becomes 6
// and the machine restarts. Giving up at a count of 1 ends the same way. A save before an update
// that passes sets the count from 2 back to 0.
const std::vector<STaskCase>& taskCases() {
  static const std::vector<STaskCase> cases = {
      {"save passes", 20, 0, kOk, kNoAnswer, {"response 1", "response 3"}, {"save"}, 0, 0, 0},
      {"save without space", 20, 0, 0, kNoAnswer, {"response 1", "box 1 VYX_UPD_INSUFFICIENT_MEMORY"}, {"save"}, 0, 0, 0},
      {"save without stick", 20, 0, 1, kNoAnswer, {"response 1", "box 1 VYX_UPD_NO_MEMORYSTICK"}, {"save"}, 0, 0, 0},
      {"save fails", 20, 0, 3, kNoAnswer, {"response 1", "response 4"}, {"save"}, 0, 0, 0},
      {"save again after 0", 20, 0, 1, 0, {"response 1", "box 1 VYX_UPD_NO_MEMORYSTICK", "response 1"}, {"save", "save"}, 0, 0, 0},
      {"save given up", 20, 0, 0, 1, {"response 1", "box 1 VYX_UPD_INSUFFICIENT_MEMORY", "response 4"}, {"save"}, 0, 0, 0},
      {"update save passes", 137, 2, kOk, kNoAnswer, {"response 1"}, {"save"}, 1, 1, 0},
      {"update save without stick", 137, 2, 1, kNoAnswer, {"response 1", "box 1 VYX_UPD_NO_MEMORYSTICK"}, {"save"}, 0, 0, 2},
      {"update save fails", 137, 2, 3, kNoAnswer, {"response 1", "response 4"}, {"save"}, 0, 0, 2},
      {"restore passes", 21, 0, kOk, kNoAnswer, {"response 1", "response 3"}, {"restore"}, 0, 0, 0},
      {"restore without stick", 21, 0, 1, kNoAnswer, {"response 1", "box 1 VYX_UPD_NO_MEMORYSTICK"}, {"restore"}, 0, 0, 0},
      {"restore of bad files", 21, 0, 2, kNoAnswer, {"response 1", "box 1 VYX_UPD_INVALID_FILES"}, {"restore"}, 0, 0, 0},
      {"restore fails", 21, 0, 3, kNoAnswer, {"response 1", "response 4"}, {"restore"}, 0, 0, 0},
      {"restore again after 0", 21, 0, 2, 0, {"response 1", "box 1 VYX_UPD_INVALID_FILES", "response 1"}, {"restore", "restore"}, 0, 0, 0},
      {"restore given up", 21, 0, 2, 2, {"response 1", "box 1 VYX_UPD_INVALID_FILES", "response 4"}, {"restore"}, 0, 0, 0},
      {"update restore passes", 22, 0, kOk, kNoAnswer, {}, {"restore"}, 5, 1, 0},
      {"update restore, first bad files", 22, 0, 2, kNoAnswer, {"box 0 VYX_UPD_INVALID_FILES"}, {"restore"}, 0, 0, 1},
      {"update restore, second bad files", 22, 1, 2, kNoAnswer, {"box 0 VYX_UPD_INVALID_FILES"}, {"restore"}, 0, 0, 2},
      {"update restore, third bad files", 22, 2, 2, kNoAnswer, {}, {"restore"}, 6, 1, 3},
      {"update restore again after 0", 22, 0, 2, 0, {"box 0 VYX_UPD_INVALID_FILES"}, {"restore", "restore"}, 0, 0, 1},
      {"update restore given up", 22, 0, 2, 1, {"box 0 VYX_UPD_INVALID_FILES"}, {"restore"}, 6, 1, 1},
      {"update restore fails", 22, 0, 3, kNoAnswer, {"response 4"}, {"restore"}, 0, 0, 0},
  };
  return cases;
}

TEST_F(Controller, EachTaskAnswersEachOutcomeAsItsTableSays) {
  for (const STaskCase& c : taskCases()) {
    SCOPED_TRACE(c.name);
    // Each row gets a fresh runtime. The first TearDown here closes the SetUp that the framework
    // ran, and the last SetUp is closed by the framework's own TearDown, so the calls stay paired.
    TearDown();
    SetUp();
    // The count must be in the store before the controller is made, because that is when it is
    // loaded.
    storeCount(c.storedCount);
    makeController();
    ASSERT_EQ(controller_->getNumberOfFailedRestores(), c.storedCount);
    enterMode(c.subMode);
    // Sub mode 22 starts its run on entering the mode, which is why its rows have no "response 1".
    // The other sub modes wait for the start command.
    if (c.subMode != 22) startCommand();
    report(c.outcome);
    if (c.answer != kNoAnswer) answer(c.answer);
    // A restart comes only after its waiting time, so without this step the rows that expect one
    // would still count 0.
    oxf::VirtualClock::advance(CAutomaticUpdateController::kRestartWaitMs);
    oxf::VirtualClock::drain();
    EXPECT_EQ(listener_.take(), c.bus);
    EXPECT_EQ(runs_->starts.take(), c.runs);
    EXPECT_EQ(updateWord(), c.updateWord);
    EXPECT_EQ(auctest::gRestarts.load(), c.restarts);
    EXPECT_EQ(controller_->getNumberOfFailedRestores(), c.count);
  }
}

TEST_F(Controller, TheUpdateRestoresNoStickBoxHasKindZeroOnlyOnItsFirstShowingInAProcess) {
  makeController();
  for (int round = 0; round < 2; ++round) {
    enterMode(22);
    // The flag is static and lasts as long as the process, so other tests may have set it already
    // and the expected kind is worked out from it. In a fresh process the first round shows kind 0
    // and then 1, and the second round shows 1 both times.
    const bool shownBefore = CAutomaticUpdateController::wasNoMemoryStickShown();
    report(1);
    EXPECT_EQ(listener_.take(), (TLines{std::string("box ") + (shownBefore ? "1" : "0") + " VYX_UPD_NO_MEMORYSTICK"}));
    EXPECT_TRUE(CAutomaticUpdateController::wasNoMemoryStickShown());
    // Answered 0: the same task runs again and meets no stick again.
    answer(0);
    report(1);
    EXPECT_EQ(listener_.take(), (TLines{"box 1 VYX_UPD_NO_MEMORYSTICK"}));
    leaveMode();
  }
}

TEST_F(Controller, AnAnswerToAnotherBoxOrAfterTheModeIsLeftReachesNoTask) {
  makeController();
  enterMode(21);
  startCommand();
  report(2);
  const std::int32_t box = listener_.lastBoxId();
  // The wrong id carries the answer 0, which would run the task again if it were taken, so a
  // single "restore" in the log proves that it was dropped.
  send(new MSBI::CMsgUIMessageBoxResult(box + 1, 0));
  EXPECT_TRUE(runs_->starts.take() == TLines{"restore"});
  leaveMode();
  enterMode(0);
  // Now the id is right, but the mode with the task has been left, so the answer must not start a
  // run either.
  send(new MSBI::CMsgUIMessageBoxResult(box, 0));
  EXPECT_TRUE(runs_->starts.take().empty());
  EXPECT_EQ(listener_.take(), (TLines{"response 1", "box 1 VYX_UPD_INVALID_FILES"}));
}

// ---------------------------------------------------------------- restart

TEST_F(Controller, StillAlive3000MsAfterTheRestartItShowsTheResetFailedBox) {
  makeController();
  // Sub mode 137 serves here because its success leads to a restart.
  enterMode(137);
  startCommand();
  // First without a stick: the box that the answer 0 takes is kept.
  report(1);
  // Kept for the end of the test, where the same id is sent again after the task has finished.
  const std::int32_t taskBox = listener_.lastBoxId();
  answer(0);
  report(auctest::kSucceeded);
  (void)listener_.take();
  // 2999 ms is one short of the wait: nothing has restarted and the controller still sits in
  // savingConfiguration. The single millisecond that follows sets the restart off, which pins the
  // limit at exactly 3000.
  oxf::VirtualClock::advance(2999);
  oxf::VirtualClock::drain();
  EXPECT_EQ(auctest::gRestarts.load(), 0);
  EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_savingConfiguration");
  oxf::VirtualClock::advance(1);
  oxf::VirtualClock::drain();
  EXPECT_EQ(auctest::gRestarts.load(), 1);
  // The restart is only counted in this test and the process lives on, so a second wait runs out
  // and the controller finds itself still alive.
  oxf::VirtualClock::advance(CAutomaticUpdateController::kRestartWaitMs);
  oxf::VirtualClock::drain();
  EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_stillAlive");
  EXPECT_EQ(listener_.take(),
            (TLines{"box 0 text IWatchDog::resetMachine() failed. Please turn Machine Off and On manually!"}));
  EXPECT_EQ(auctest::gRestarts.load(), 1);
  // That box is numbered apart and may carry a task box's id: an answer
  // with the task's last id reaches no task once it has finished.
  send(new MSBI::CMsgUIMessageBoxResult(taskBox, 1));
  // A start command is dropped in this state as well: the two "save" runs are the first one and
  // its repeat after the answer 0, and no response follows.
  startCommand();
  EXPECT_TRUE(listener_.take().empty());
  EXPECT_EQ(runs_->starts.take(), (TLines{"save", "save"}));
  EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_stillAlive");
}

TEST_F(Controller, AModeChangeWhileItWaitsToRestartTakesTheRestartBack) {
  // With a wait of 0 the mode is left before the restart, so the count has to stay 0. With the
  // full wait the restart has already been asked for, and leaving the mode must not bring another.
  for (std::uint32_t waited : {0u, CAutomaticUpdateController::kRestartWaitMs}) {
    makeController();
    auctest::gRestarts = 0;
    enterMode(22);
    report(auctest::kSucceeded);
    oxf::VirtualClock::advance(waited);
    oxf::VirtualClock::drain();
    const int before = auctest::gRestarts.load();
    leaveMode();
    // Three times the wait is long enough for both waits to run out, had the mode change left them
    // running.
    oxf::VirtualClock::advance(3 * CAutomaticUpdateController::kRestartWaitMs);
    oxf::VirtualClock::drain();
    EXPECT_EQ(auctest::gRestarts.load(), before) << waited;
    EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_idle");
    (void)listener_.take();
  }
}

// A script or the host may ask for another mode while a task runs: the
// mode change waits for the run's end (the run told to wait no more), then
// goes on; the ended run shows no box and restarts nothing, but a test that
// said "running" is given its end: the copy's outcome for the save and the
// load, failed for the save before an update, which then asks for none.
TEST_F(Controller, AModeChangeWhileATaskRunsWaitsForTheRunsEndAndTheRunAnswersItsLastAnswer) {
  struct SCase {
    std::int32_t subMode;
    std::int32_t outcome;
    TLines last;
  };
  // The rows for 137 and 22 differ most from an undisturbed run. There a success restarts the
  // machine, but here 137 answers "response 4" and 22 says nothing at all, whatever its outcome.
  const std::vector<SCase> cases{{21, auctest::kSucceeded, {"response 3"}},
                                 {21, AUCI::eAUCInvalidOrMissingFiles, {"response 4"}},
                                 {20, AUCI::eAUCNoMemoryStick, {"response 4"}},
                                 {20, auctest::kSucceeded, {"response 3"}},
                                 {137, auctest::kSucceeded, {"response 4"}},
                                 {22, AUCI::eAUCNoMemoryStick, {}},
                                 {22, auctest::kSucceeded, {}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.subMode);
    makeController();
    auctest::gRestarts = 0;
    // The state 2 is neither 1, which a finished save of sub mode 137 would write, nor 5, which a
    // finished restore of sub mode 22 would write. Finding 2 again at the end therefore shows that
    // the ended run wrote neither.
    setUpdateWord(Status::eUS_UpdateSoftwareSucceeded);
    enterMode(c.subMode);
    if (c.subMode != 22) startCommand();
    ASSERT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_running");
    (void)listener_.take();
    (void)runs_->starts.take();
    const int before = phases_.done.load();
    leaveMode();
    EXPECT_EQ(phases_.done.load(), before) << "the token is kept while the run goes on";
    EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_running");
    EXPECT_EQ(runs_->starts.take(), (TLines{"stop waiting"}));
    // The report stands for the end of the run. Until then the mode change is pending and its
    // token is held; afterwards the count is one higher and the controller is idle.
    report(c.outcome);
    EXPECT_EQ(phases_.done.load(), before + 1) << "the run's end lets the mode change go on";
    EXPECT_STREQ(controller_->getActiveLeafName(), "CAutomaticUpdateController_idle");
    oxf::VirtualClock::advance(3 * CAutomaticUpdateController::kRestartWaitMs);
    oxf::VirtualClock::drain();
    EXPECT_EQ(listener_.take(), c.last);
    EXPECT_EQ(runs_->starts.take(), TLines{});
    EXPECT_EQ(auctest::gRestarts.load(), 0);
    EXPECT_EQ(updateWord(), Status::eUS_UpdateSoftwareSucceeded);
    // The next task mode works as ever.
    enterMode(21);
    startCommand();
    EXPECT_EQ(listener_.take(), (TLines{"response 1"}));
    report(auctest::kSucceeded);
    EXPECT_EQ(listener_.take(), (TLines{"response 3"}));
    leaveMode();
  }
}

// ---------------------------------------------------------------- EEPROM

TEST_F(Controller, TheUpdateStateReadsAsStoredFrom0To6AndAnythingElseAsUpToDate) {
  vyxtest::CLineCapture lines;
  for (std::int32_t value = 0; value <= 6; ++value) {
    setUpdateWord(value);
    EXPECT_EQ(CAutomaticUpdateController::getEEPROMUpdateStatus(), value);
  }
  // The seven known values are read without a trace line, so the one found below belongs to the
  // value 7.
  EXPECT_TRUE(lines.lines().empty());
  setUpdateWord(7);
  EXPECT_EQ(CAutomaticUpdateController::getEEPROMUpdateStatus(), CAutomaticUpdateController::eUS_UpToDate);
  EXPECT_TRUE(lines.has("AUC/Error/Default> Unknown UpdateStatus: 7 read from EEProm!"));
  // Reading puts nothing right: the unknown 7 stays in the EEPROM, and only the returned state is
  // eUS_UpToDate.
  EXPECT_EQ(updateWord(), 7);
}

// An EEPROM whose reads fail.
class CUnreadableEeprom final : public FSAI::IEepromDevice {
 public:
  // The value argument stays untouched on failure, so a caller has to go by the result and not by
  // what it finds there.
  bool readHeaderWord(std::int32_t, std::int32_t&) override { return false; }
  bool readParamData(std::string&) override { return false; }
  bool readServiceData(std::uint32_t, std::string&, std::uint32_t) override { return false; }
  bool readOperationCounters(FSAI::COperationCounters&) override { return false; }
  bool writeHeaderWord(std::int32_t, std::int32_t) override { return false; }
  bool writeParamData(const std::string&) override { return false; }
  bool writeServiceData(std::uint32_t, const std::string&) override { return false; }
  bool writeOperationCounters(const FSAI::COperationCounters&) override { return false; }
};

TEST_F(Controller, NoDeviceOrAFailedReadIsUpToDateWithItsErrorLine) {
  vyxtest::CLineCapture lines;
  // Without an instance the first error line is expected. Then a device that is present but fails
  // its reads takes the place, which gives the other line and the same state.
  FSAI::IEepromDevice::deleteInstance();
  EXPECT_EQ(CAutomaticUpdateController::getEEPROMUpdateStatus(), CAutomaticUpdateController::eUS_UpToDate);
  EXPECT_TRUE(lines.has("AUC/Error/Default> EEProm is NOT valid!"));
  FSAI::IEepromDevice::setInstance(new CUnreadableEeprom());
  EXPECT_EQ(CAutomaticUpdateController::getEEPROMUpdateStatus(), CAutomaticUpdateController::eUS_UpToDate);
  EXPECT_TRUE(lines.has("AUC/Error/Default> Failed to read UpdateStatus from EEProm"));
  FSAI::IEepromDevice::deleteInstance();
  // The fixture's own device has to be back before the test ends, because the tests share the one
  // device instance.
  eeprom_->restartDevice();
}

TEST_F(Controller, WritingTheStateTracesItsNameAndOnlyRestoreSucceededClearsTheResumeStitch) {
  // The line that names the state is traced at info level, so the level is raised for this test
  // and set to warning again at the end.
  AUC::getTraceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CLineCapture lines;
  // The position in the array is the number of the state, so names[5] is the text expected for the
  // value 5.
  constexpr std::array<const char*, 7> names{
      "eUS_UpToDate", "eUS_UpdateSoftwareRequested", "eUS_UpdateSoftwareSucceeded", "eUS_UpdateSoftwareFailed",
      "eUS_RestoreUserdataRequested", "eUS_RestoreUserdataSucceeded", "eUS_RestoreUserdateFailed"};
  for (std::int32_t value = 0; value <= 6; ++value) {
    {
      FSAI::IEepromDevice::CAcquire lock;
      // Header word 14 holds the resume stitch. It is set to 1234 again in each round, so a
      // clearing shows as -1 and cannot carry over into the next value. The block gives the lock
      // back before the controller goes to the device itself.
      ASSERT_TRUE(FSAI::IEepromDevice::getInstance()->writeHeaderWord(14, 1234));
    }
    CAutomaticUpdateController::setEEPROMUpdateStatus(static_cast<Status>(value));
    EXPECT_EQ(updateWord(), value);
    std::int32_t resume = 0;
    {
      FSAI::IEepromDevice::CAcquire lock;
      ASSERT_TRUE(FSAI::IEepromDevice::getInstance()->readHeaderWord(14, resume));
    }
    EXPECT_EQ(resume, value == 5 ? -1 : 1234) << value;
    EXPECT_TRUE(lines.has(std::string("AUC/Info/Out> setEEPROMUpdateStatus( ") + names[value] + ")")) << value;
  }
  AUC::getTraceSource().setLevel(TCSI::eTraceWarning);
}

// Each answer, "<wanted> <sub mode> <run mode>".
class CPreferredModeLog final : public AUCI::IAUCPreferredModeCB {
 public:
  void onPreferredMode(bool wanted, std::int32_t subMode, std::int32_t runMode) override {
    // The bool is written as a number, so a wanted mode with sub mode 22 and run mode 3 becomes "1
    // 22 3".
    log.add(std::to_string(wanted) + " " + std::to_string(subMode) + " " + std::to_string(runMode));
  }
  vyxtest::CStringLog log;
};

TEST_F(Controller, ThePreferredModeIsTheUpdatesRestoreAfterAnUpdateAndAlwaysNames22And3) {
  struct SCase {
    std::int32_t before;
    const char* answer;
    std::int32_t after;
  };
  // Only the states 1 and 2 want the mode. Asking in state 1 also moves it to 2, so a second
  // question still gets yes and changes nothing more. The other states answer no and stay as they
  // are, but 22 and 3 are named all the same.
  constexpr std::array<SCase, 7> cases{{{0, "0 22 3", 0}, {1, "1 22 3", 2}, {2, "1 22 3", 2}, {3, "0 22 3", 3},
                                        {4, "0 22 3", 4}, {5, "0 22 3", 5}, {6, "0 22 3", 6}}};
  makeController();
  CPreferredModeLog answers;
  for (const SCase& c : cases) {
    setUpdateWord(c.before);
    controller_->getPreferredMode(&answers);
    oxf::VirtualClock::drain();
    EXPECT_EQ(answers.log.take(), (TLines{c.answer})) << c.before;
    EXPECT_EQ(updateWord(), c.after) << c.before;
  }
}

TEST_F(Controller, TheFirstModeOutsideTheTasksShowsTheUpdatesResultOnce) {
  struct SCase {
    std::int32_t state;
    std::vector<std::string> boxes;
    std::int32_t after;
  };
  // The results 3, 5 and 6 each have a box and fall back to 0 once it is shown. The states 1, 2
  // and 4 are not results for the user yet, so they show no box and keep their value.
  const std::vector<SCase> cases = {
      {0, {}, 0},
      {2, {}, 2},
      {3, {"box 0 VYX_UPD_SWUPDATE_FAILED"}, 0},
      {4, {}, 4},
      {5, {"box 0 VYX_UPD_UPDATE_SUCCEEDED"}, 0},
      {6, {"box 0 VYX_UPD_RESTORE_FAILED"}, 0},
      // A start that did not ask for the preferred mode leaves it.
      {1, {}, 1},
  };
  makeController();
  for (const SCase& c : cases) {
    setUpdateWord(c.state);
    enterMode(0, SYMI::eSewing);
    EXPECT_EQ(listener_.take(), c.boxes) << c.state;
    EXPECT_EQ(updateWord(), c.after) << c.state;
    // The second entry is silent in each case: where a box was shown, the state is already 0.
    enterMode(0, SYMI::eSewing);
    EXPECT_TRUE(listener_.take().empty()) << c.state;
  }
}

// ---------------------------------------------------------------- record

TEST_F(Controller, AStoreWithoutTheRecordGetsItWithNoFailedRestore) {
  vyxtest::CLineCapture lines;
  makeController();
  EXPECT_EQ(controller_->getNumberOfFailedRestores(), 0u);
  EXPECT_TRUE(lines.has("readConfiguration: no stored AutomaticUpdateController 1; it is made with "
                        "NumberOfFailedRestores 0"));
  // The first load's line would still match below if it were kept, so the capture is emptied
  // before the second load.
  lines.clear();
  // The next load finds it.
  makeController();
  EXPECT_FALSE(lines.has("NumberOfFailedRestores 0"));
}

}  // namespace
}  // namespace automatic_update_controller_test
