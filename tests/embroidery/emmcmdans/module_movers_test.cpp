// The module's movers and their move builder: distances from the hoop
// status with the needle offsets, correction moves while calibrating, the
// move command's bytes, the module's replies and the builder's life.
#include "embroidery/emmcmdans/module_movers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/emmcmd/hoop_fixture.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmdans/move_ans_module.h"
#include "module_fixture.h"
#include "support/trace_capture.h"

namespace module_movers_test {
namespace {

using EMMCmd::eDone;
using EMMCmd::eFailed;
using EMMCmd::EMoveResult;
using EMMCmd::ePending;
using EMMCmdANS::CMoveANSModule;
using EMMCmdANS::CMoveModuleDriveRunning;
using EMMCmdANS::CMoveModuleOffset;
using EMMCmdANS::CMoveModuleToReferencePosition;
using Texts = std::vector<std::string>;

using vyxtest::module::bytes;
using vyxtest::module::CSendLog;
using vyxtest::module::hex;

// Runs the movers against a log in place of the module: a test sets hoop status, parameters and
// condition items, starts a move on the script thread and reads from `sent` which bytes and reply
// length were asked for. The movers get their distances and command bytes from one shared
// CMoveANSModule, which remembers the Y needle offset already applied. That memory makes the order
// of calls within a test matter, and the builder has to be released between tests.
class Movers : public vyxtest::hoop::HoopRuntime {
 protected:
  void SetUp() override {
    HoopRuntime::SetUp();
    sent = makeOn<CSendLog>(*runner);
  }
  // The builder is a single shared instance. If it stayed alive, the Y offset applied in one test
  // would change the first Y distance of the next.
  void tearDownObjects() override {
    sent.reset();
    CMoveANSModule::release();
  }
  // Runs on the script thread and waits until the messages are delivered.
  template <class F>
  auto on(F f) {
    // The result is value-initialised here and assigned on the script thread, so f must return a
    // type that can be default-constructed and assigned.
    decltype(f()) result{};
    runner->run([&] { result = f(); });
    return result;
  }
  static void publishLong(std::int32_t id, std::int32_t value) { vyxtest::emmcmd::publish<std::int32_t>(id, value); }
  // instance() makes the builder when there is none, so asking here can itself create one. The
  // reference is good only until release() or the end of a mover; ask again after either.
  CMoveANSModule& builder() {
    CMoveANSModule* made = nullptr;
    runner->run([&] { made = &CMoveANSModule::instance(); });
    return *made;
  }

  std::unique_ptr<CSendLog> sent;
};

// ---------------------------------------------------------------- distances

TEST_F(Movers, TheXDistanceIsTwiceStatusMinusTargetWithTheNeedleOffsetAdded) {
  // 2 × (500 - 450) = 100. With the needle offset 20 the target becomes 470, and 2 × (500 - 470) =
  // 60.
  status(0, 500, 0);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveX(450); }), 100);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveX(550); }), -100) << "a larger target moves backwards";
  publishLong(PARI::EBY_NEEDLE_OFFSET_X, 20);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveX(450); }), 60);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveX(450); }), 60) << "the X offset counts on every move";
}

// Unlike X, the Y offset is remembered once it has been used. With 30 published and 0 applied, the
// distance is 2 × (300 - (300 + 30)) = -60; the next call finds 30 already applied and gives 0.
// Computing a Y distance therefore changes the builder's state and cannot be repeated freely.
TEST_F(Movers, TheYDistanceTakesOnlyTheChangeOfTheNeedleOffset) {
  status(0, 0, 300);
  publishLong(PARI::EBY_NEEDLE_OFFSET_Y, 0);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveY(300); }), 0);
  publishLong(PARI::EBY_NEEDLE_OFFSET_Y, 30);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveY(300); }), -60);
  EXPECT_EQ(builder().getAppliedNeedleOffsetY(), 30);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveY(300); }), 0) << "an unchanged offset moves nothing again";
}

// Only the report that EmbroideryModuleCalibrated is not fulfilled sets the applied offset back to
// 0. The full offset is then due again, which gives the same -60 a second time for an unchanged
// status and target.
TEST_F(Movers, LosingTheCalibrationForgetsTheAppliedYOffset) {
  status(0, 0, 300);
  publishLong(PARI::EBY_NEEDLE_OFFSET_Y, 30);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveY(300); }), -60);
  item("EmbroideryModuleReady", false);
  EXPECT_EQ(builder().getAppliedNeedleOffsetY(), 30) << "another item changes nothing";
  item("EmbroideryModuleCalibrated", true);
  EXPECT_EQ(builder().getAppliedNeedleOffsetY(), 30) << "a fulfilled report changes nothing";
  item("EmbroideryModuleCalibrated", false);
  EXPECT_EQ(builder().getAppliedNeedleOffsetY(), 0);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveY(300); }), -60);
}

TEST_F(Movers, WithoutAHoopStatusTheDistanceIsZeroAndTraced) {
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveX(450); }), 0);
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveY(450); }), 0);
  // One error for each axis asked; the count is taken before the mover below asks for distances of
  // its own.
  EXPECT_EQ(trace.count(CMoveANSModule::kNoHoopStatus, TCSI::eTraceError), 2u);
  std::unique_ptr<CMoveModuleToReferencePosition> mover = makeOn<CMoveModuleToReferencePosition>(*runner);
  // Both distances are 0 without a status, so the move counts as done at once instead of failing,
  // and no command goes out.
  EXPECT_EQ(on([&] { return mover->moveToHoopPosition(10, 10); }), eDone);
  EXPECT_EQ(sent->log.take(), Texts{});
  runner->run([&] { mover.reset(); });
}

TEST_F(Movers, TheDistancesAreTraced) {
  // The distance lines are info traces, so the level is raised for these two calls and put back
  // before the checks.
  EMM::getTraceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  status(0, 500, 40);
  (void)on([&] { return CMoveANSModule::instance().computeMoveX(450); });
  (void)on([&] { return CMoveANSModule::instance().computeMoveY(10); });
  EMM::getTraceSource().resetLevel();
  // The traced distance is the plain difference, before it is doubled: 500 - 450 = 50 and 40 - 10
  // = 30, while the X move itself would be 100.
  for (const char* line : {"New hoop-position x =  450", "Actual hoop-position x =  500", "MoveInX =  50",
                           "New hoop-position y =  10", "Actual hoop-position y =  40", "MoveInY =  30"}) {
    EXPECT_EQ(trace.count(line, TCSI::eTraceInfo), 1u) << line;
  }
}

// ---------------------------------------------------------------- correction moves

TEST_F(Movers, ACorrectionMoveOutsideTheCalibrationSendsNothing) {
  publishLong(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 3);
  publishLong(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, -2);
  // The offsets (3, -2) differ from the position (1, 1), so a move would be due if the mode
  // allowed it. Only the second mode number differs from the calibrating test below.
  systemMode(1, 124);
  std::unique_ptr<CMoveModuleOffset> mover = makeOn<CMoveModuleOffset>(*runner);
  EXPECT_EQ(on([&] { return mover->moveOffset(1, 1); }), eDone);
  EXPECT_EQ(mover->getState(), eDone);
  EXPECT_EQ(sent->log.take(), Texts{});
  runner->run([&] { mover.reset(); });
}

// The direction is the reverse of a hoop move: the current position is subtracted from the target
// offset. The first call leaves the mover pending without a reply, and the second is still
// answered by its own distance: 3 - 3 and -2 - (-2) are both 0, so it is done.
TEST_F(Movers, ACorrectionMoveWhileCalibratingMovesTowardsTheOffsets) {
  publishLong(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 3);
  publishLong(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, -2);
  systemMode(1, CMoveANSModule::kCalibrateEbyReferencePoint);
  std::unique_ptr<CMoveModuleOffset> mover = makeOn<CMoveModuleOffset>(*runner);
  EXPECT_EQ(on([&] { return mover->moveOffset(1, 1); }), ePending);
  // X 2 × (3 - 1) = 4, Y 2 × (-2 - 1) = -6.
  EXPECT_EQ(sent->log.take(), Texts{"44 7A 2B 00 04 2D 00 06 " + hex(std::string(1, static_cast<char>(
                                                                0x44 ^ 0x7A ^ 0x2B ^ 0x04 ^ 0x2D ^ 0x06))) +
                                    " /1"});
  EXPECT_EQ(on([&] { return mover->moveOffset(3, -2); }), eDone) << "at the offsets already";
  runner->run([&] { mover.reset(); });
}

// ---------------------------------------------------------------- bytes

struct SCommandCase {
  std::int32_t x;
  std::int32_t y;
  // 0 selects the second command byte 7A; the other ids tried, 1 and 7, both select 6C.
  std::int32_t rampSetId;
  const char* bytes;
};

// Layout: 44, the ramp byte, then for each axis a sign (2B plus, 2D minus) and the magnitude in
// two bytes, high byte first, and last the XOR of all bytes before it. For 100 and -300 these are
// 00 64 and 01 2C. A zero distance carries the plus sign. 70000 is 0x11170, of which 11 70 is
// sent. Two zero distances give an empty command, which the movers take as nothing to send.
constexpr std::array<SCommandCase, 8> kCommands{{
    {100, -300, 0, "44 7A 2B 00 64 2D 01 2C 71"},
    {100, -300, 1, "44 6C 2B 00 64 2D 01 2C 67"},
    {100, -300, 7, "44 6C 2B 00 64 2D 01 2C 67"},
    {0, 1, 0, "44 7A 2B 00 00 2B 00 01 3F"},
    {-1, 0, 0, "44 7A 2D 00 01 2B 00 00 39"},
    {70000, 0, 0, "44 7A 2B 11 70 2B 00 00 5F"},
    {0, -70000, 0, "44 7A 2B 00 00 2D 11 70 59"},
    {0, 0, 1, ""},
}};

TEST_F(Movers, TheMoveCommandHoldsSignsMagnitudesAndTheChecksum) {
  for (const SCommandCase& c : kCommands) {
    EXPECT_EQ(hex(CMoveANSModule::buildMoveCommand(c.x, c.y, c.rampSetId)), c.bytes)
        << c.x << " " << c.y << " ramp " << c.rampSetId;
  }
  // Without a ramp set id the command is the one for id 0.
  EXPECT_EQ(hex(CMoveANSModule::buildMoveCommand(100, -300)), "44 7A 2B 00 64 2D 01 2C 71");
  // The second argument is the number of bytes counted: the third byte, 2B, stays out of the
  // result 3E.
  EXPECT_EQ(CMoveANSModule::calculateChecksum(bytes({0x44, 0x7A, 0x2B}), 2), 0x44 ^ 0x7A);
}

// 65535 is the largest magnitude that fits, whichever the sign. Beyond it the command is still
// built from the low 16 bits, and the warning names the full magnitude.
TEST_F(Movers, AMagnitudeBeyondSixteenBitsIsTraced) {
  vyxtest::CTraceCapture trace;
  (void)CMoveANSModule::buildMoveCommand(65535, -65535);
  EXPECT_EQ(trace.count("only its low 16 bits"), 0u);
  (void)CMoveANSModule::buildMoveCommand(70000, 1);
  EXPECT_EQ(trace.count("only its low 16 bits are sent: 70000", TCSI::eTraceWarning), 1u);
}

// Status (500, 500) and target (450, 650) give 2 × 50 = 100 and 2 × -150 = -300. The two extended
// calls differ only in the fourth argument, which turns 7A into 6C; the plain call uses 7A. Each
// call sends its own command although no reply came in between.
TEST_F(Movers, TheReferenceMoveTakesTheRampSetFromItsId) {
  status(0, 500, 500);
  std::unique_ptr<CMoveModuleToReferencePosition> mover = makeOn<CMoveModuleToReferencePosition>(*runner);
  EXPECT_EQ(on([&] { return mover->moveToReferencePositionExt(450, 650, 0, 0, 1); }), ePending);
  EXPECT_EQ(on([&] { return mover->moveToReferencePositionExt(450, 650, 0, 1, 1); }), ePending);
  EXPECT_EQ(on([&] { return mover->moveToReferencePosition(450, 650, true); }), ePending);
  EXPECT_EQ(sent->log.take(), (Texts{"44 7A 2B 00 64 2D 01 2C 71 /1", "44 6C 2B 00 64 2D 01 2C 67 /1",
                                     "44 7A 2B 00 64 2D 01 2C 71 /1"}));
  runner->run([&] { mover.reset(); });
}

// Both kinds of mover finish at once when both distances are 0. No reply will follow in that case,
// so a caller must not wait for one.
TEST_F(Movers, AMoveToWhereTheHoopStandsSendsNothing) {
  status(0, 500, 500);
  std::unique_ptr<CMoveModuleToReferencePosition> reference = makeOn<CMoveModuleToReferencePosition>(*runner);
  std::unique_ptr<CMoveModuleDriveRunning> running = makeOn<CMoveModuleDriveRunning>(*runner);
  EXPECT_EQ(on([&] { return reference->moveToHoopPosition(500, 500); }), eDone);
  EXPECT_EQ(reference->getState(), eDone);
  EXPECT_EQ(on([&] { return running->moveDriveRunning(500, 500); }), eDone);
  EXPECT_EQ(sent->log.take(), Texts{});
  runner->run([&] {
    reference.reset();
    running.reset();
  });
}

// ---------------------------------------------------------------- replies

struct SReplyCase {
  // Names the case in the failure messages.
  const char* name;
  std::array<int, 2> replies;  // -1: none
  // The result expected for the reply at the same index. An entry whose reply is -1 is not
  // compared.
  std::array<EMoveResult, 2> results;
  // Listen requests sent on the way.
  std::size_t listens;
};

// 06 is the module's acknowledgement and 15 its refusal. The first 06 says that the move was
// accepted, and the mover then sends a listen request for the second 06, which says that it ended.
// In the last case the refusal has set the mover back, so the 06 after it counts as a first
// acknowledgement: pending again, with one more listen request.
constexpr std::array<SReplyCase, 4> kTwoStepReplies{{
    {"accepted and ended", {0x06, 0x06}, {ePending, eDone}, 1},
    {"accepted then refused", {0x06, 0x15}, {ePending, eFailed}, 1},
    {"refused", {0x15, -1}, {eFailed, eDone}, 0},
    {"refused, then an ack ends nothing pending", {0x15, 0x06}, {eFailed, ePending}, 1},
}};

// Plays every reply case on a fresh mover, so no state is carried from one case to the next. The
// move passed in must have a distance to go, since a mover that is done at once never waits for
// replies. The log is emptied after the start, so only requests caused by the replies are counted.
template <class TMover>
void checkTwoStepReplies(Movers& test, vyxtest::CRunner& runner, CSendLog& sent,
                         const std::function<EMoveResult(TMover&)>& move) {
  for (const SReplyCase& c : kTwoStepReplies) {
    std::unique_ptr<TMover> mover;
    runner.run([&] { mover = std::make_unique<TMover>(); });
    EMoveResult started = eFailed;
    runner.run([&] { started = move(*mover); });
    ASSERT_EQ(started, ePending) << c.name;
    (void)sent.log.take();
    for (std::size_t i = 0; i < 2; ++i) {
      if (c.replies[i] < 0) continue;
      EMoveResult result = eFailed;
      runner.run([&] { result = mover->onResponse(bytes({c.replies[i]})); });
      EXPECT_EQ(result, c.results[i]) << c.name << " reply " << i;
    }
    const Texts requests = sent.log.take();
    EXPECT_EQ(requests.size(), c.listens) << c.name;
    // A listen request carries no data, only the expected reply length, so its hex text is empty
    // and the entry starts with the blank.
    for (const std::string& r : requests) EXPECT_EQ(r, " /1") << c.name;
    runner.run([&] { mover.reset(); });
  }
  (void)test;
}

TEST_F(Movers, AReferenceMoveIsAcceptedAndThenEnded) {
  status(0, 500, 500);
  checkTwoStepReplies<CMoveModuleToReferencePosition>(
      *this, *runner, *sent, [](CMoveModuleToReferencePosition& m) { return m.moveToHoopPosition(450, 650); });
}

// X offset 3 against position 0 gives a move of 2 × 3 = 6, enough to make every case start
// pending. The mode has to be the calibrating one, or nothing would be sent.
TEST_F(Movers, ACorrectionMoveIsAcceptedAndThenEnded) {
  publishLong(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 3);
  systemMode(1, CMoveANSModule::kCalibrateEbyReferencePoint);
  checkTwoStepReplies<CMoveModuleOffset>(*this, *runner, *sent, [](CMoveModuleOffset& m) { return m.moveOffset(0, 0); });
}

// One 06 ends this move, with no second phase. A refusal and an empty reply both fail, and they
// are judged by their content even after the move was done.
TEST_F(Movers, AMoveWhileTheDriveRunsIsAcknowledgedOnce) {
  status(0, 500, 500);
  std::unique_ptr<CMoveModuleDriveRunning> mover = makeOn<CMoveModuleDriveRunning>(*runner);
  EXPECT_EQ(on([&] { return mover->moveDriveRunning(450, 650); }), ePending);
  EXPECT_EQ(sent->log.take(), Texts{"44 7A 2B 00 64 2D 01 2C 71 /1"});
  EXPECT_EQ(on([&] { return mover->onResponse(bytes({0x06})); }), eDone);
  EXPECT_EQ(on([&] { return mover->onResponse(bytes({0x15})); }), eFailed);
  EXPECT_EQ(on([&] { return mover->onResponse(std::string()); }), eFailed);
  EXPECT_EQ(sent->log.take(), Texts{}) << "no listen request";
  runner->run([&] { mover.reset(); });
}

// The extended call is refused before anything is sent, although the target differs from the
// hoop's position.
TEST_F(Movers, TheDriveRunningMoverHasNoExtendedMove) {
  status(0, 500, 500);
  vyxtest::CTraceCapture trace;
  std::unique_ptr<CMoveModuleDriveRunning> mover = makeOn<CMoveModuleDriveRunning>(*runner);
  EXPECT_EQ(on([&] { return mover->moveDriveRunningExt(450, 650, 0, 1, 1); }), eFailed);
  EXPECT_EQ(sent->log.take(), Texts{});
  EXPECT_EQ(trace.count(CMoveModuleDriveRunning::kNoExtendedMove, TCSI::eTraceError), 1u);
  runner->run([&] { mover.reset(); });
}

// ---------------------------------------------------------------- life

TEST_F(Movers, TheBuilderLivesUntilTheNextMoverEnds) {
  status(0, 0, 300);
  publishLong(PARI::EBY_NEEDLE_OFFSET_Y, 30);
  std::unique_ptr<CMoveModuleDriveRunning> mover = makeOn<CMoveModuleDriveRunning>(*runner);
  EXPECT_EQ(on([&] { return mover->moveDriveRunning(0, 300); }), ePending);
  // Still 30 after the move was started: the builder survives between calls as long as the mover
  // lives.
  EXPECT_EQ(builder().getAppliedNeedleOffsetY(), 30);
  runner->run([&] { mover.reset(); });
  EXPECT_FALSE(CMoveANSModule::hasInstance());
  EXPECT_EQ(on([&] { return CMoveANSModule::instance().computeMoveY(300); }), -60) << "a new builder applied no offset yet";
}

// Needs no script thread: the values are read from the item handed in, through the interface.
TEST(ModuleMoveParameters, AnswerTheItemsValues) {
  EMMCmd::CDriveSpeedItem item;
  item.setEfRelease(12.5);
  item.setDriveSpeed(640);
  EMMCmdANS::CModuleMoveParameters parameters;
  EMMCmd::IModuleMoveParameters& asked = parameters;
  EXPECT_DOUBLE_EQ(asked.getEfRelease(item), 12.5);
  EXPECT_EQ(asked.getDriveSpeed(item), 640);
}

}  // namespace
}  // namespace module_movers_test
