// The module's script commands against a module played by the test: what
// each sends, which reply or time-out ends it, the module state's
// publishing rules, the start position in another hoop and the relocation
// of the multi-position hoop with the user's answers.
#include "embroidery/emmcmdans/module_cmds_ans.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emmcmd/module_move_cmds.h"
#include "embroidery/emmcmdans/module_cmd_creator_ans.h"
#include "embroidery/emmcmd/emmcmd_fixture.h"
#include "embroidery/emmcmd/hoop_fixture.h"
#include "machine/ccvi/condition_items.h"
#include "module_fixture.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/trace_capture.h"
#include "support/hoop_double.h"

namespace module_cmds_ans_test {
namespace {

using namespace EMMCmdANS;
using vyxtest::module::bytes;
using vyxtest::module::hex;
using Texts = std::vector<std::string>;

// The module: logs every request ("<hex> /<reply length>") and answers each
// with the next of its replies; without one left it stays silent.
class CModule final : public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver,
                      public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender {
 public:
  // The request is logged before the answer goes out, so the log keeps the order of requests even
  // when a reply leads to another one.
  void onMessage(EBYI::CMsgEBYSendData& m) override {
    log.add(hex(m.getDataToSend()) + " /" + std::to_string(m.getResponseSize()));
    if (replies.empty()) return;
    // The reply is copied and taken off the queue before it is sent, so a request that follows
    // from it finds the next reply in front.
    const std::string reply = replies.front();
    replies.erase(replies.begin());
    (void)send(reply);
  }
  vyxtest::CStringLog log;
  std::vector<std::string> replies;
};

// What the commands tell the rest of the machine, in order.
class CMachineSide final : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
                           public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
                           public CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetReceiver,
                           public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                           public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender,
                           public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender,
                           public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {
 public:
  // The filter limits the parameter messages to the free arm; onMessage can therefore log each of
  // them as "free arm" without asking for the id.
  CMachineSide() { setParamFilter(PARI::EBY_FREEARM_IS_ATTACHED, true); }
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& m) override {
    const std::string name = CCVI::getConditionItemName(m.getConditionItem());
    // These two items are left out of the log, so the expected texts hold only what the tests are
    // about.
    if (name == "DetachEmbroideryHoop" || name == "AttachEmbroideryHoop") return;
    log.add("item " + name + (m.isFulfilled() ? " T" : " F") + (m.isNeedsUserConfirmation() ? " confirm" : ""));
  }
  void onCMsgCCVCheckConditionSet(CCVI::CMsgCCVCheckConditionSet& m) override {
    log.add("check " + m.getConditionName() + (m.isQuery() ? " query" : ""));
  }
  void onCMsgCCVIgnoreConditionSet(CCVI::CMsgCCVIgnoreConditionSet& m) override {
    log.add("ignore " + m.getConditionName());
  }
  void onMessage(EBYI::CMsgEBYHoopStatus& m) override {
    // A line such as "status 5 1 51,52 x-" reads as hoop type, moving status, position, and one
    // letter for each sensor that is in order, with a dash for one that is not.
    log.add("status " + std::to_string(m.getHoopType()) + " " + std::to_string(m.getMovingStatus()) + " " +
            std::to_string(m.getPosInHoopX()) + "," + std::to_string(m.getPosInHoopY()) +
            (m.getXSensorIsOk() ? " x" : " -") + (m.getYSensorIsOk() ? "y" : "-"));
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    // The temporary value is read, and a missing one is logged as false.
    const PARI::CVariant* const v = m.getParameter()->getValue(PARI::TEMP, true);
    log.add(std::string("free arm ") + (v != nullptr && v->getBool() ? "true" : "false"));
  }
  vyxtest::CStringLog log;
};

// A hoop that takes the module's code as its type and answers fixed
// positions: relocated (51, 52).
class CFakeHoop final : public vyxtest::CHoopDouble {
 public:
  std::int32_t getRelocatedPositionX() override { return 51; }
  std::int32_t getRelocatedPositionY() override { return 52; }
  std::int32_t getHoopType() override { return type; }
  // Each question is noted, so a test can check which point the command tried as well as what it
  // did with the answer.
  bool isPositionInHoop(std::int32_t x, std::int32_t y) override {
    asked.push_back(std::to_string(x) + "," + std::to_string(y));
    return inside;
  }
  bool isHoopAttached() override { return true; }
  std::int32_t getMultiPositionHoopPosition(std::int32_t, std::int32_t) override { return 1; }
  // The code is both noted and adopted as the type, so a later getHoopType answers what the module
  // last reported.
  void setHoopType(std::int32_t code) override {
    codes.push_back(code);
    type = code;
  }

  std::int32_t type = 1;
  bool inside = true;
  std::vector<std::int32_t> codes;
  std::vector<std::string> asked;
};

class ModuleCommands : public vyxtest::ScriptRuns {
 protected:
  using ScriptRuns::start;
  using ScriptRuntime::start;
  // Parameter values, item states and kept messages are remembered outside the fixture, so they
  // are forgotten before the doubles exist; otherwise a status from an earlier test could count as
  // the current one.
  void SetUp() override {
    ScriptRuns::SetUp();
    MSGI::startMessageDelivery();
    PARI::detail::forgetLastParameterValues();
    CCVI::detail::forgetItemStates();
    EBYI::detail::forgetKeptMessages();
    module_ = &thread("MODULE", 10);
    // The doubles are created on the module's thread, and TearDown destroys them on the same one,
    // where the helpers also send their messages.
    module_->run([this] {
      module = std::make_unique<CModule>();
      machine = std::make_unique<CMachineSide>();
    });
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    module_->run([this] {
      module.reset();
      machine.reset();
    });
    // The registration holds a bare pointer to the hoop, so it is cleared before the hoop is
    // freed.
    EBYI::IEbyHoop::resetInstance();
    hoop.reset();
    EBYI::detail::forgetKeptMessages();
    PARI::detail::forgetLastParameterValues();
    CCVI::detail::forgetItemStates();
    EMMCmd::CEmmParameterReader::deleteInstance();
    ScriptRuns::TearDown();
  }
  // The assignment frees an earlier hoop, so a test that installs one repeatedly has to clear the
  // registration first, as the reply loop does.
  void installHoop() {
    hoop = std::make_unique<CFakeHoop>();
    EBYI::IEbyHoop::setInstance(hoop.get());
  }

 public:
  template <class T>
  T& make() {
    return makeOnSession<T>();
  }

 protected:
  void begin(CMDI::ICmd& command) {
    // The mark comes before the start because a command may end while it is being started; that
    // end would otherwise be missed by ended().
    recorder().mark();
    start(command);
  }
  std::string ended() { return recorder().sinceMark(); }
  // Plays a hoop status with moving status 1, the X sensor in order and the Y sensor not. That
  // explains the "x-" in the statuses that a relocation publishes later.
  void status(std::int32_t type, std::int32_t x, std::int32_t y) {
    // The class has several message bases with a send of their own, so the call has to name the
    // one it means. The machine side also receives its own status, which is why the log is emptied
    // afterwards.
    module_->run([&] { (void)machine->EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(type, 1, x, y, true, false); });
    (void)machine->log.take();
  }
  void confirm(const char* item) {
    module_->run([&] {
      (void)machine->CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender::send(
          CCVI::getConditionItemId(item));
    });
  }
  void cancel(const char* item) {
    module_->run([&] {
      (void)machine->CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender::send(
          CCVI::getConditionItemId(item));
    });
  }
  // A reply of the module while no request is pending.
  void unsolicited(const std::string& reply) {
    module_->run([&] { (void)module->send(reply); });
  }

  std::unique_ptr<CModule> module;
  std::unique_ptr<CMachineSide> machine;
  std::unique_ptr<CFakeHoop> hoop;

 private:
  // The thread on which the doubles live; the member without the underscore is the module double
  // itself.
  vyxtest::CRunner* module_ = nullptr;
};

// ---------------------------------------------------------------- requests and replies

struct SReplyCase {
  const char* label;
  // A factory and not a command, because the table is built before the loop has prepared the state
  // in which each command is to be made.
  std::function<CMDI::ICmd&(ModuleCommands&)> make;
  bool hoop;
  std::optional<std::string> reply;  // none: the module stays silent
  std::uint32_t waitMs;              // checked 10 ms before too
  const char* request;
  std::string outcome;
  // Compared only in rows with a hoop, where an empty list asserts that the hoop was not given a
  // type.
  std::vector<std::int32_t> hoopCodes = {};
};

template <class T>
std::function<CMDI::ICmd&(ModuleCommands&)> of() {
  return [](ModuleCommands& f) -> CMDI::ICmd& { return f.make<T>(); };
}

TEST_F(ModuleCommands, EachCommandSendsItsRequestAndEndsByTheReplyOrItsTimeOut) {
  // The hoop rows show how a reply is read: 0x8B gives type 11, the value of its low four bits,
  // with the top bit left out. For the moving state only bit 6 counts, so 0x8F, with many other
  // bits set, still means that the module stands still.
  const std::vector<SReplyCase> cases = {
      {"moving: bit 6 set", of<CCmdEMMGetEbyModuleMovingState>(), false, bytes({0x40}), 0, "41 /1", "failed@0"},
      {"moving: bit 6 clear", of<CCmdEMMGetEbyModuleMovingState>(), false, bytes({0x8F}), 0, "41 /1",
       "successful@0"},
      {"moving: silent", of<CCmdEMMGetEbyModuleMovingState>(), false, std::nullopt, 250, "41 /1", "failed@250"},
      {"BIOS: \"O\"", of<CCmdEMMEnterBios>(), false, "O", 0, "45 42 /1", "successful@0"},
      {"BIOS: \"Q\"", of<CCmdEMMEnterBios>(), false, "Q", 0, "45 42 /1", "successful@0"},
      {"BIOS: \"N\"", of<CCmdEMMEnterBios>(), false, "N", 0, "45 42 /1", "failed@0"},
      {"BIOS: silent", of<CCmdEMMEnterBios>(), false, std::nullopt, 500, "45 42 /1", "failed@500"},
      {"offsets: \"*\"", of<CCmdEMMSetModuleCorrectionOffsets>(), false, bytes({0x2A, 0x03, 0xFE, 0xD7}), 0,
       "28 54 2A 03 FE AB /4", "successful@0"},
      {"offsets: another first byte", of<CCmdEMMSetModuleCorrectionOffsets>(), false, "N***", 0,
       "28 54 2A 03 FE AB /4", "failed@0"},
      {"offsets: silent", of<CCmdEMMSetModuleCorrectionOffsets>(), false, std::nullopt, 500, "28 54 2A 03 FE AB /4",
       "failed@500"},
      {"calibrate with a hoop", of<CCmdEMMCalibrateModule>(), true, bytes({0x8B}), 0, "43 /1", "successful@0", {11}},
      {"calibrate without a hoop", of<CCmdEMMCalibrateModule>(), false, bytes({0x8B}), 0, "43 /1", "failed@0"},
      {"calibrate: silent", of<CCmdEMMCalibrateModule>(), true, std::nullopt, 15000, "43 /1", "failed@15000"},
      {"module state with a hoop", of<CCmdEMMGetEbyModuleState>(), true, bytes({0x05}), 0, "41 /1", "successful@0",
       {5}},
      {"module state without a hoop", of<CCmdEMMGetEbyModuleState>(), false, bytes({0x05}), 0, "41 /1", "failed@0"},
      {"module state: silent", of<CCmdEMMGetEbyModuleState>(), true, std::nullopt, 250, "41 /1", "failed@250"},
  };
  for (const SReplyCase& c : cases) {
    SCOPED_TRACE(c.label);
    EBYI::IEbyHoop::resetInstance();
    // A kept status or a remembered parameter would let one row influence the next, so each starts
    // from nothing but the two offsets published below.
    EBYI::detail::forgetKeptMessages();
    PARI::detail::forgetLastParameterValues();
    // The offsets 3 and -2 appear in the request as the bytes 03 and FE, the latter being -2 as a
    // signed byte.
    vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 3);
    vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, -2);
    if (c.hoop) installHoop();
    vyxtest::CTraceCapture trace;
    CMDI::ICmd& command = c.make(*this);
    module->replies.clear();
    if (c.reply) module->replies.push_back(*c.reply);
    begin(command);
    if (c.waitMs > 0) {
      oxf::VirtualClock::advance(c.waitMs - 10);
      EXPECT_EQ(ended(), "running") << "10 ms before";
      oxf::VirtualClock::advance(10);
    }
    EXPECT_EQ(ended(), c.outcome);
    // Comparing the whole log also shows that a time-out does not make the command send its
    // request again.
    EXPECT_EQ(module->log.take(), Texts{c.request});
    EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), 0U) << "detached at the end";
    if (c.hoop) {
      EXPECT_EQ(hoop->codes, c.hoopCodes);
    }
    // The row is recognised by its label, so the two texts have to be changed together. A silent
    // module fails the command as well but must not produce this error line.
    const bool refused = std::string(c.label) == "offsets: another first byte";
    EXPECT_EQ(trace.count(CCmdEMMSetModuleCorrectionOffsets::kNotStored, TCSI::eTraceError), refused ? 1U : 0U);
    (void)machine->log.take();
  }
}

TEST_F(ModuleCommands, AReplyWhileNoCommandExecutesChangesNothing) {
  installHoop();
  auto& command = make<CCmdEMMCalibrateModule>();
  begin(command);
  oxf::VirtualClock::advance(CCmdEMMCalibrateModule::kTimeoutMs);
  ASSERT_EQ(ended(), "failed@15000");
  // The byte would give the hoop type 11; the list of codes staying empty shows that the command
  // no longer listens after its time-out.
  unsolicited(bytes({0x0B}));
  EXPECT_EQ(ended(), "failed@15000");
  EXPECT_TRUE(hoop->codes.empty());
  // An abort detaches the receiver too.
  begin(command);
  abortOnSession(command);
  EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), 0U);
  unsolicited(bytes({0x0B}));
  EXPECT_TRUE(hoop->codes.empty());
}

TEST_F(ModuleCommands, TheCorrectionOffsetsCommandCarriesTheOffsetsAndTheirChecksum) {
  // The last byte is the exclusive-or of the five before it: 28, 54 and 2A give 56, with 03 that
  // becomes 55, and with FE it becomes AB.
  EXPECT_EQ(hex(CCmdEMMSetModuleCorrectionOffsets::buildCommand(3, -2)), "28 54 2A 03 FE AB");
  EXPECT_EQ(hex(CCmdEMMSetModuleCorrectionOffsets::buildCommand(0, 0)), "28 54 2A 00 00 56");
  // The two ends of the signed byte range: 56 with 80 gives D6, and with 7F it gives A9.
  EXPECT_EQ(hex(CCmdEMMSetModuleCorrectionOffsets::buildCommand(-128, 127)), "28 54 2A 80 7F A9");
}

// ---------------------------------------------------------------- module state

TEST_F(ModuleCommands, TheModuleStatePublishesTheStatusAtFirstOnRequestOrWhenTheFreeArmChanges) {
  struct SStep {
    const char* label;
    bool publish;
    std::uint8_t byte;
    Texts told;
  };
  // The order of the steps matters, since each meets the status kept from the one before. In the
  // byte, the low four bits are the type (0x35 gives 5, 0x8D gives 13), the bits of 0x30 report
  // the sensor faults and 0x80 the attached free arm.
  const std::vector<SStep> steps = {
      {"the first status", false, 0x05, {"status 5 1 51,52 xy"}},
      {"a status exists", false, 0x05, {}},
      {"asked to publish; sensor faults", true, 0x35, {"status 5 1 51,52 --"}},
      {"the free arm attached", false, 0x8D,
       {"free arm true", "item EmbroideryModuleCalibrated F", "status 13 1 51,52 xy"}},
      {"the free arm stays", false, 0x8D, {}},
  };
  installHoop();
  // The known starting value is false, so that 0x8D later counts as a change.
  vyxtest::emmcmd::publish<bool>(PARI::EBY_FREEARM_IS_ATTACHED, false);
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.label);
    auto& command = make<CCmdEMMGetEbyModuleState>();
    command.PublishStatus = step.publish;
    module->replies = {std::string(1, static_cast<char>(step.byte))};
    begin(command);
    EXPECT_EQ(ended(), "successful@0");
    EXPECT_EQ(machine->log.take(), step.told);
    // The test stores the new value itself, so the last step sends the same byte and meets a free
    // arm already known to be attached, which leaves nothing to tell.
    if (step.byte == 0x8D) vyxtest::emmcmd::publish<bool>(PARI::EBY_FREEARM_IS_ATTACHED, true);
  }
}

// ---------------------------------------------------------------- start position in the next hoop

TEST_F(ModuleCommands, TheStartPositionInAnotherHoopIsWrittenUnlessACoordinateIsZero) {
  vyxtest::hoop::CStoreById store;
  vyxtest::CExmMGRDouble exm{[](EXMI::IException&) {}};
  for (const std::uint16_t type : {1, 5, 13}) store.objects[{"HoopData", type}] = hgdtest::hoopText(type, vyxtest::hoop::squareOf(type));
  store.objects[{"VastrimData", 6}] = vyxtest::hoop::multiPosition(6);
  // Both slots point to objects local to this test, so they are cleared at its end before those
  // objects go.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
  SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm, "test");
  struct SCase {
    const char* label;
    std::optional<std::int32_t> statusType;
    std::int32_t hoopType;
    std::int32_t requestedX;
    std::int32_t requestedY;
    std::string outcome;
    double x;
    double y;
  };
  // Start points: hoop 5 (300, 300), hoop 13 (700, 700), the positions of
  // the multi-position hoop (500, 500).
  const std::vector<SCase> cases = {
      {"from 5 into 13", 5, 13, 10, 20, "successful@0", 410, 420},
      {"from 9 into 7", 9, 7, -30, 40, "successful@0", -30, 40},
      {"X comes to 0", 5, 13, -400, 20, "failed@0", NAN, NAN},
      {"no status", std::nullopt, 13, 10, 20, "failed@0", NAN, NAN},
      {"the status has no hoop", 1, 13, 10, 20, "failed@0", NAN, NAN},
      {"the command asks for no hoop", 5, 1, 10, 20, "failed@0", NAN, NAN},
  };
  // The new position is the requested one plus the difference of the start points. From 5 into 13
  // that is 10 + (700 - 300) = 410 and 20 + 400 = 420. From 9 into 7 the start points are equal
  // and nothing shifts. A request of -400 comes to exactly 0 and fails.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    EBYI::detail::forgetKeptMessages();
    if (c.statusType) status(*c.statusType, 0, 0);
    auto& command = make<CCmdEMMEbyStartPositionInNextHoopPosition>();
    command.HoopType = c.hoopType;
    // The label makes the variable names unique to the row, so a value written by an earlier row
    // cannot pass for one of this row, and an unwritten variable reads as NaN.
    command.PositionX = std::string("x ") + c.label;
    command.PositionY = std::string("y ") + c.label;
    command.RequestedPositionX = c.requestedX;
    command.RequestedPositionY = c.requestedY;
    begin(command);
    EXPECT_EQ(ended(), c.outcome);
    if (std::isnan(c.x)) {
      EXPECT_TRUE(std::isnan(variable(command.PositionX)));
    } else {
      EXPECT_EQ(variable(command.PositionX), c.x);
      EXPECT_EQ(variable(command.PositionY), c.y);
    }
    // The position is worked out from the kept status and the stored hoops alone; the module is
    // never asked.
    EXPECT_TRUE(module->log.take().empty());
  }
  SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm);
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
}

// ---------------------------------------------------------------- relocation

TEST_F(ModuleCommands, TheRelocationDistanceFollowsThePositions) {
  // Each row is target, current position, distance. Neighbouring positions lie 800 apart and the
  // outer ones, 7 and 11, 1600. Added hundreds do not matter: 211 counts as 11 and 107 as 7. Equal
  // positions still give 800 in size, and a target other than 7, 9 or 11 gives 0.
  const std::vector<std::array<std::int32_t, 3>> cases = {
      {7, 11, -1600}, {7, 211, -1600}, {7, 7, -800},  {7, 5, -800},  {9, 11, -800}, {9, 107, 800},
      {9, 9, 800},    {11, 11, 800},   {11, 7, 1600}, {11, 207, 1600}, {11, 1, 800}, {5, 7, 0}, {13, 11, 0},
  };
  for (const auto& [to, from, distance] : cases) {
    EXPECT_EQ(CCmdEMMRelocateEbyHoop::computeRelocationDistance(to, from), distance) << from << " -> " << to;
  }
}

struct SRelocation {
  // The position asked of the command, while statusType is the one the hoop is in beforehand.
  std::int32_t target;
  std::int32_t statusType;
  // The hoop's answer for the test point; it decides which condition set the command asks to have
  // checked.
  bool inside;
};

class Relocation : public ModuleCommands {
 protected:
  CCmdEMMRelocateEbyHoop& relocate(const SRelocation& r) {
    installHoop();
    hoop->inside = r.inside;
    // The type is set directly and not through setHoopType, so the list of codes stays empty until
    // the module's reply arrives.
    hoop->type = r.statusType;
    status(r.statusType, 100, 200);
    auto& command = make<CCmdEMMRelocateEbyHoop>();
    command.HoopType = r.target;
    command.PositionY = "y";
    command.HoopRelocated = "relocated";
    begin(command);
    return command;
  }
};

TEST_F(Relocation, FromTheLowerToTheMiddlePositionConfirmedAndAnswered) {
  relocate({9, 7, true});
  // The status put the hoop at Y 200, and from 7 to 9 the distance is +800, hence 1000 with X
  // unchanged.
  EXPECT_EQ(hoop->asked, Texts{"100,1000"}) << "the test point is Y + 800";
  EXPECT_EQ(machine->log.take(),
            (Texts{"item RepositionToVastrimMiddle F confirm", "check EMC_RepositionToVastrimMiddle"}));
  // A whole minute passes, far more than kTimeoutMs, so the time-out cannot have started with the
  // command; it belongs to the wait for the module after the confirmation.
  oxf::VirtualClock::advance(60000);
  EXPECT_EQ(ended(), "running") << "no time-out while the user decides";
  EXPECT_TRUE(module->log.take().empty());
  // The reply is queued only now, after the check that nothing has been requested before the user
  // agreed.
  module->replies = {bytes({0x09})};
  confirm("RepositionToVastrimMiddle");
  EXPECT_EQ(ended(), "successful@60000");
  EXPECT_EQ(module->log.take(), Texts{"46 /1"});
  EXPECT_EQ(hoop->codes, std::vector<std::int32_t>{9});
  EXPECT_EQ(machine->log.take(), Texts{"status 9 1 100,1000 x-"});
  EXPECT_EQ(variable("y"), 1000);
  EXPECT_EQ(variable("relocated"), 1);
}

TEST_F(Relocation, OutsideTheHoopTheFootRaisedSetIsChecked) {
  relocate({7, 11, false});
  // From 11 to 7 the distance is -1600, so the tested Y is 200 - 1600 = -1400.
  EXPECT_EQ(hoop->asked, Texts{"100,-1400"});
  EXPECT_EQ(machine->log.take(),
            (Texts{"item RepositionToVastrimLower F confirm", "check EMC_RepositionToVastrimLowerFootRaised"}));
}

TEST_F(Relocation, TheModuleAnsweringAnotherPositionIsNoRelocation) {
  relocate({11, 9, true});
  (void)machine->log.take();
  // The low bits of 0x87 give position 7 although 11 was asked for. The command still ends as
  // successful, so a script has to read the "relocated" variable to learn that the hoop is
  // elsewhere.
  module->replies = {bytes({0x87})};
  confirm("RepositionToVastrimUpper");
  EXPECT_EQ(ended(), "successful@0");
  // From 9 to 7: 800 down the table's way, as the module reports.
  EXPECT_EQ(machine->log.take(), (Texts{"status 7 1 100,-600 x-", "item RepositionToVastrimUpper F"}));
  EXPECT_EQ(variable("relocated"), 0);
  // The position follows the module's report and not the target: 200 - 800 = -600.
  EXPECT_EQ(variable("y"), -600);
}

TEST_F(Relocation, TheSamePositionAgainPublishesNoStatus) {
  relocate({7, 7, true});
  (void)machine->log.take();
  module->replies = {bytes({0x07})};
  confirm("RepositionToVastrimLower");
  EXPECT_EQ(ended(), "successful@0");
  EXPECT_EQ(machine->log.take(), Texts{});
  EXPECT_EQ(variable("relocated"), 1);
  // The distance for equal positions is not zero, so the command must not apply it here: the Y
  // variable stays unwritten, and a NaN shows that.
  EXPECT_TRUE(std::isnan(variable("y")));
}

TEST_F(Relocation, TheUserCancelling) {
  relocate({9, 7, true});
  (void)machine->log.take();
  cancel("RepositionToVastrimUpper");
  EXPECT_EQ(ended(), "running") << "another item's cancellation is ignored";
  cancel("RepositionToVastrimMiddle");
  EXPECT_EQ(ended(), "failed@0");
  // Cancelling gives up the check and reports the item as fulfilled, so the request to the user
  // does not stay open.
  EXPECT_EQ(machine->log.take(), (Texts{"ignore RepositionToVastrimMiddle", "item RepositionToVastrimMiddle T"}));
  EXPECT_TRUE(module->log.take().empty());
}

TEST_F(Relocation, AnotherItemConfirmedFails) {
  relocate({9, 7, true});
  // Unlike a cancellation of another item, which is ignored, a confirmation of another item ends
  // the command as failed before the module is asked.
  confirm("RepositionToVastrimLower");
  EXPECT_EQ(ended(), "failed@0");
  EXPECT_TRUE(module->log.take().empty());
}

TEST_F(Relocation, TheModuleSilentAfterTheConfirmation) {
  relocate({9, 7, true});
  confirm("RepositionToVastrimMiddle");
  // No reply was queued, so the module logs the request and stays silent. The clock has not moved
  // between start and confirmation, so the outcome shows the bare time-out of 7500 ms.
  oxf::VirtualClock::advance(CCmdEMMRelocateEbyHoop::kTimeoutMs - 10);
  EXPECT_EQ(ended(), "running");
  oxf::VirtualClock::advance(10);
  EXPECT_EQ(ended(), "failed@7500");
  EXPECT_EQ(EBYI::CMsgEBYReceiveData::getReceiverCount(), 0U);
}

TEST_F(Relocation, AnotherPositionOrNoStatusFailsAtOnceWithoutMessages) {
  // Position 5 is none of the three that can be relocated to, so the command fails before it sets
  // an item or asks for a check.
  relocate({5, 7, true});
  EXPECT_EQ(ended(), "failed@0");
  EXPECT_EQ(machine->log.take(), Texts{});
  // Here the target 9 is valid and only the kept status is gone, which separates this failure from
  // the one above.
  EBYI::detail::forgetKeptMessages();
  auto& command = make<CCmdEMMRelocateEbyHoop>();
  command.HoopType = 9;
  begin(command);
  EXPECT_EQ(ended(), "failed@0");
  EXPECT_EQ(machine->log.take(), Texts{});
}

// ---------------------------------------------------------------- block transfer and registration

TEST_F(ModuleCommands, TheBlockTransferSucceedsWithoutTraffic) {
  auto& command = make<CCmdEMMSendBinaryFileData>();
  command.FileName = "module.bin";
  command.BlockSize = 64;
  begin(command);
  EXPECT_EQ(ended(), "successful@0");
  EXPECT_TRUE(module->log.take().empty());
}

TEST_F(ModuleCommands, AScriptRunsTheCommandsByTheirNames) {
  CMDI::registerCommands();
  registerCommands();
  // One reply for each command, in script order. No offsets are published in this test and the
  // request carries 0 and 0, so its check byte is 56.
  module->replies = {"O", bytes({0x2A, 0x00, 0x00, 0x2A}), bytes({0x05})};
  vyxtest::CExecuterRecorder outcome;
  const std::uint64_t began = oxf::VirtualClock::nowMs();
  // The commands are given by name only, so the run succeeds only if both registrations have made
  // all three names known.
  start(vyxtest::script({{"CCmdEMMEnterBios", ""}, {"CCmdEMMSetModuleCorrectionOffsets", ""},
                         {"CCmdEMMGetEbyModuleMovingState", ""}}),
        outcome);
  EXPECT_EQ(vyxtest::outcomeSince(outcome, began), "successful@0");
  EXPECT_EQ(module->log.take(), (Texts{"45 42 /1", "28 54 2A 00 00 56 /4", "41 /1"}));
}

}  // namespace

// ---------------------------------------------------------------- the shared move commands on this module

namespace {

// A request of the module log: its byte count and reply length.
std::string shapeOf(const std::string& logged) {
  // The search runs from the end for the separator before the reply length. An empty request is
  // logged as " /1", which leaves an empty hex part and gives "0 bytes /1".
  const std::size_t slash = logged.rfind(" /");
  const std::string hexBytes = logged.substr(0, slash);
  // Each byte takes two digits, with a space between neighbours, so nine bytes are 26 characters
  // and (26 + 1) / 3 = 9.
  const std::size_t count = hexBytes.empty() ? 0 : (hexBytes.size() + 1) / 3;
  return std::to_string(count) + " bytes" + logged.substr(slash);
}

CMDI::ICmd& hoopMove(ModuleCommands& f) {
  auto& c = f.make<EMMCmd::CCmdEMMMoveModuleToHoopPosition>();
  c.PositionX = 450;
  c.PositionY = 650;
  c.TimeoutMs = 500;
  return c;
}

template <class T>
CMDI::ICmd& driveRunning(ModuleCommands& f) {
  auto& c = f.make<T>();
  c.PositionX = 450;
  c.PositionY = 650;
  c.Variable = "running";
  return c;
}

TEST_F(ModuleCommands, TheSharedMoveCommandsMoveThisModuleThroughItsMovers) {
  // The module's own creator is installed for this test, so the shared commands get their movers
  // from it; it is destroyed again at the end.
  EMMCmd::IModuleCmdCreator::setInstance(new CModuleCmdCreator());
  // A hoop status is published before the first row, so the moves start from a known hoop and
  // position.
  status(5, 500, 500);
  struct SCase {
    const char* label;
    std::function<CMDI::ICmd&(ModuleCommands&)> make;
    std::vector<std::string> replies;
    std::string outcome;
    Texts requests;
  };
  // The hoop move needs two replies: the first accepts it, and an empty request then fetches the
  // byte that tells how it ended, 0x06 for success and 0x15 for failure. The move while the drive
  // runs is content with the first reply, and the extended one fails without any request.
  const std::vector<SCase> cases = {
      {"hoop position: accepted, then ended",
       hoopMove,
       {bytes({0x06}), bytes({0x06})}, "successful@0", {"9 bytes /1", "0 bytes /1"}},
      {"hoop position: refused after the acceptance",
       hoopMove,
       {bytes({0x06}), bytes({0x15})}, "failed@0", {"9 bytes /1", "0 bytes /1"}},
      {"while the drive runs: acknowledged",
       driveRunning<EMMCmd::CCmdEMMMoveModuleDriveRunning>,
       {bytes({0x06})}, "successful@0", {"9 bytes /1"}},
      {"the extended move while the drive runs is not offered",
       driveRunning<EMMCmd::CCmdEMMExtMoveModuleDriveRunning>,
       {}, "failed@0", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    CMDI::ICmd& command = c.make(*this);
    module->replies = c.replies;
    begin(command);
    EXPECT_EQ(ended(), c.outcome);
    Texts shapes;
    // Only the shape of each request is compared, so these rows do not depend on the bytes the
    // movers put into it.
    for (const std::string& logged : module->log.take()) shapes.push_back(shapeOf(logged));
    EXPECT_EQ(shapes, c.requests);
    // Each command is aborted after its checks, so nothing of it can take up a reply meant for the
    // next row.
    abortOnSession(command);
  }
  EMMCmd::IModuleCmdCreator::destroyInstance();
}

}  // namespace
}  // namespace module_cmds_ans_test
