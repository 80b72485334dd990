// The embroidery script commands against a module played by the test: what
// each asks the module, what answer or time-out ends it, that a status after
// the end is ignored, the defined positions of a hoop object played by the
// test, and a script that clears the status and moves the hoop.
#include "embroidery/ebyi/eby_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/ebyi/eby_messages.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/hoop_double.h"

namespace eby_cmds_test {
namespace {

using namespace EBYI;
using Texts = std::vector<std::string>;

// The module: notes every request it receives and, when asked to, answers
// a move to a position with a status there.
class CModule final : public CMsgEBYMoveHoopToPosition::CMsgEBYMoveHoopToPositionReceiver,
                      public CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionReceiver,
                      public CMsgEBYCalibrateModule::CMsgEBYCalibrateModuleReceiver,
                      public CMsgEBYDetectHoop::CMsgEBYDetectHoopReceiver,
                      public CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {
 public:
  void onMessage(CMsgEBYMoveHoopToPosition& m) override {
    log.add("move " + std::to_string(m.getPositionX()) + " " + std::to_string(m.getPositionY()));
    if (answerMoves) (void)send(1, 1, m.getPositionX(), m.getPositionY(), true, true);
  }
  void onMessage(CMsgEBYMoveToDefinedPosition& m) override {
    log.add("defined " + std::to_string(m.getPositionId()));
  }
  void onMessage(CMsgEBYCalibrateModule& /*m*/) override { log.add("calibrate"); }
  void onMessage(CMsgEBYDetectHoop& /*m*/) override { log.add("detect"); }

  vyxtest::CStringLog log;
  bool answerMoves = false;
};

// A hoop whose positions tell their kind: the status position (1, 2), the
// bobbin change (11, 12), the centre (21, 22), the start point (41, 42), the
// relocated position (51, 52) and the reference start point (61, 62).
class CFakeHoop final : public vyxtest::CHoopDouble {
 public:
  explicit CFakeHoop(bool attached) : attached_(attached) {}
  std::int32_t getRelocatedPositionX() override { return 51; }
  std::int32_t getRelocatedPositionY() override { return 52; }
  std::int32_t getBobbinChangeX() override { return 11; }
  std::int32_t getBobbinChangeY() override { return 12; }
  std::int32_t getHoopType() override { return 3; }
  bool isPositionInHoopOfType(std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool isPositionInHoop(std::int32_t, std::int32_t) override { return true; }
  bool isPositionInBaseHoop(std::int32_t, std::int32_t) override { return true; }
  std::int32_t getHoopCentreX() override { return 21; }
  std::int32_t getHoopCentreY() override { return 22; }
  std::int32_t getStartPointX() override { return 41; }
  std::int32_t getStartPointY() override { return 42; }
  bool isHoopAttached() override { return attached_; }
  std::int32_t getReferenceStartPointX() override { return 61; }
  std::int32_t getReferenceStartPointY() override { return 62; }
  std::int32_t getStatusPositionX() override { return 1; }
  std::int32_t getStatusPositionY() override { return 2; }

 private:
  bool attached_;
};

class EbyCommands : public vyxtest::ScriptRuns {
 protected:
  using ScriptRuns::start;
  using ScriptRuntime::start;
  void SetUp() override {
    ScriptRuns::SetUp();
    MSGI::startMessageDelivery();
    reset();
    module_ = &thread("MODULE", 10);
    module_->run([this] { module = new CModule(); });
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    module_->run([this] { delete module; });
    reset();
    ScriptRuns::TearDown();
  }
  void reset() {
    EBYI::detail::forgetKeptMessages();
    IEbyHoop::resetInstance();
    hoop_.reset();
  }

  // Installs a hoop played by the test.
  void installHoop(bool attached) {
    hoop_ = std::make_unique<CFakeHoop>(attached);
    IEbyHoop::setInstance(hoop_.get());
  }
  // The module publishes a status.
  void status(std::int32_t moving, std::int32_t x = 0, std::int32_t y = 0) {
    module_->run([&] { (void)module->send(1, moving, x, y, true, true); });
  }
  // A command made on the session's thread and kept to the end of the test.
  CMDI::ICmd& make(const std::function<CMDI::ICmd*()>& factory) {
    CMDI::ICmd* made = nullptr;
    sessionRunner().run([&] { made = factory(); });
    return keep(made);
  }
  // Starts the command; from then on `ended` tells how this run has ended.
  void begin(CMDI::ICmd& command) {
    recorder().mark();
    start(command);
  }
  std::string ended() { return recorder().sinceMark(); }

  CModule* module = nullptr;

 private:
  vyxtest::CRunner* module_ = nullptr;
  std::unique_ptr<CFakeHoop> hoop_;
};

// ---------------------------------------------------------------- clear status

TEST_F(EbyCommands, ClearingTheStatusPublishesTheStandingHoopAtThePositionAndSucceeds) {
  auto& command = static_cast<CCmdEBYClearHoopStatus&>(make([] { return new CCmdEBYClearHoopStatus(); }));
  command.PositionX = 12;
  command.PositionY = 34;
  begin(command);
  EXPECT_EQ(ended(), "successful@0");
  const MSGI::TMessageRef<CMsgEBYHoopStatus> last = CMsgEBYHoopStatus::getLastMessage();
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(last->getHoopType(), 1);
  EXPECT_EQ(last->getMovingStatus(), 1);
  EXPECT_EQ(last->getPosInHoopX(), 12);
  EXPECT_EQ(last->getPosInHoopY(), 34);
  EXPECT_FALSE(last->getXSensorIsOk());
  EXPECT_FALSE(last->getYSensorIsOk());
  EXPECT_TRUE(module->log.entries().empty());
}

// ---------------------------------------------------------------- waiting commands

struct SWaitCase {
  const char* label;
  std::function<CMDI::ICmd*()> make;
  // A hoop object installed (attached).
  bool hoop;
  // A status at (100, 200) before the command starts.
  bool earlierStatus;
  // The moving statuses the module answers with, in turn.
  std::vector<std::int32_t> answers;
  // Virtual time let pass after the answers; the outcome is checked 10 ms
  // before too, when it is not running.
  std::uint32_t waitMs;
  Texts requests;
  std::string outcome;
};

CMDI::ICmd* relative(std::int32_t x, std::int32_t y) {
  auto* command = new CCmdEBYMoveModuleRelative();
  command->OffsetX = x;
  command->OffsetY = y;
  return command;
}
CMDI::ICmd* defined(std::int32_t id) {
  auto* command = new CCmdEBYMoveHoopToDefinedPosition();
  command->PositionId = id;
  return command;
}
CMDI::ICmd* calibrate() { return new CCmdEBYCalibrateModule(); }
CMDI::ICmd* detect() { return new CCmdEBYDetectHoop(); }

const std::vector<SWaitCase>& waitCases() {
  static const std::vector<SWaitCase> cases = {
      {"relative move ends on any status", [] { return relative(10, -5); }, false, true, {0}, 0, {"move 110 195"},
       "successful@0"},
      {"relative move without a status", [] { return relative(10, -5); }, false, false, {}, 0, {}, "failed@0"},
      {"relative move unanswered", [] { return relative(10, -5); }, false, true, {}, 2500, {"move 110 195"},
       "failed@2500"},
      {"calibrate answered by 1", calibrate, false, false, {1}, 0, {"calibrate"}, "successful@0"},
      {"calibrate answered by 0", calibrate, false, false, {0}, 0, {"calibrate"}, "failed@0"},
      {"calibrate unanswered", calibrate, false, false, {}, 10000, {"calibrate"}, "failed@10000"},
      {"defined position without a hoop", [] { return defined(4); }, false, false, {}, 0, {}, "successful@0"},
      {"defined position answered by 0", [] { return defined(4); }, true, false, {0}, 0, {"defined 4"},
       "successful@0"},
      {"defined position cancelled by the user", [] { return defined(5); }, true, false, {2}, 0, {"defined 5"},
       "failed@0"},
      {"detect answered by 1", detect, false, false, {1}, 0, {"detect"}, "successful@0"},
      {"detect answered by 2 before 1", detect, false, false, {2, 1}, 0, {"detect"}, "failed@0"},
      {"detect unanswered", detect, false, false, {}, 2500, {"detect"}, "failed@2500"},
  };
  return cases;
}

TEST_F(EbyCommands, EachWaitingCommandEndsByItsFirstAnswerOrItsTimeOut) {
  for (const SWaitCase& c : waitCases()) {
    SCOPED_TRACE(c.label);
    reset();
    if (c.hoop) installHoop(true);
    if (c.earlierStatus) status(1, 100, 200);
    CMDI::ICmd& command = make(c.make);
    begin(command);
    for (const std::int32_t moving : c.answers) status(moving);
    if (c.waitMs > 0) {
      oxf::VirtualClock::advance(c.waitMs - 10);
      EXPECT_EQ(ended(), "running") << "10 ms before";
      oxf::VirtualClock::advance(10);
    }
    EXPECT_EQ(ended(), c.outcome);
    EXPECT_EQ(module->log.take(), c.requests);
    EXPECT_EQ(CMsgEBYHoopStatus::getReceiverCount(), 0U) << "detached at the end";
  }
}

TEST_F(EbyCommands, TheDefinedPositionWaitsWithoutTimeOutAndIgnoresAStatusAfterAnAbort) {
  installHoop(true);
  CMDI::ICmd& command = make([] { return defined(2); });
  begin(command);
  oxf::VirtualClock::advance(60000);
  EXPECT_EQ(ended(), "running");
  EXPECT_EQ(CMsgEBYHoopStatus::getReceiverCount(), 1U) << "attached while it waits";
  abortOnSession(command);
  status(2);
  EXPECT_EQ(ended(), "running") << "no outcome after the abort";
}

TEST_F(EbyCommands, AStatusAfterTheEndIsIgnoredAndANewRunListensAgain) {
  CMDI::ICmd& command = make(calibrate);
  begin(command);
  status(1);
  EXPECT_EQ(ended(), "successful@0");
  status(0);
  EXPECT_EQ(ended(), "successful@0") << "one outcome only";

  begin(command);
  oxf::VirtualClock::advance(CCmdEBYCalibrateModule::kTimeoutMs);
  EXPECT_EQ(ended(), "failed@10000");
  status(1);
  EXPECT_EQ(ended(), "failed@10000") << "a late answer changes nothing";
  EXPECT_EQ(module->log.take(), (Texts{"calibrate", "calibrate"}));
}

TEST_F(EbyCommands, AWaitingCommandMadeOffAFrameworkThreadHearsItsAnswerOnItsSession) {
  // As a script read by a host tool or a loader: the test's own thread is
  // no framework thread.
  CMDI::ICmd& command = keep(new CCmdEBYDetectHoop());
  begin(command);
  EXPECT_EQ(CMsgEBYHoopStatus::getReceiverCount(), 1U) << "attached while it waits";
  status(1);
  EXPECT_EQ(ended(), "successful@0");
  EXPECT_TRUE(recorder().calledOnItsThread());
}

// ---------------------------------------------------------------- hoop position

struct SPositionCase {
  std::int32_t cmdId;
  bool attached;
  // A status at (300, 400) delivered before.
  bool status;
  double x;
  double y;
  const char* outcome;
};

TEST_F(EbyCommands, TheHoopPositionIsWrittenByCmdIdOrZeroOnFailure) {
  constexpr auto kCases = std::to_array<SPositionCase>({
      {6, false, false, 61, 62, "successful@0"},
      {0, true, false, 1, 2, "successful@0"},
      {0, true, true, 1, 400, "successful@0"},
      {1, true, false, 11, 12, "successful@0"},
      {2, true, false, 21, 22, "successful@0"},
      {4, true, false, 41, 42, "successful@0"},
      {5, true, false, 51, 52, "successful@0"},
      {3, true, false, 0, 0, "failed@0"},
      {7, true, false, 0, 0, "failed@0"},
      {-1, true, false, 0, 0, "failed@0"},
      {1, false, false, 0, 0, "failed@0"},
      {0, false, true, 0, 0, "failed@0"},
  });
  for (const SPositionCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.cmdId) + (c.attached ? " attached" : " not attached") +
                 (c.status ? " after a status" : ""));
    reset();
    installHoop(c.attached);
    if (c.status) status(1, 300, 400);
    setVariable("hx", 99);
    setVariable("hy", 99);
    auto& command = static_cast<CCmdEBYGetHoopPosition&>(make([] { return new CCmdEBYGetHoopPosition(); }));
    command.CmdId = c.cmdId;
    command.PositionX = "hx";
    command.PositionY = "hy";
    begin(command);
    EXPECT_EQ(ended(), c.outcome);
    EXPECT_EQ(variable("hx"), c.x);
    EXPECT_EQ(variable("hy"), c.y);
  }
}

TEST_F(EbyCommands, WithoutAHoopObjectTheHoopPositionFailsAndWritesNothing) {
  setVariable("hx", 99);
  auto& command = static_cast<CCmdEBYGetHoopPosition&>(make([] { return new CCmdEBYGetHoopPosition(); }));
  command.CmdId = 6;
  command.PositionX = "hx";
  command.PositionY = "hy";
  begin(command);
  EXPECT_EQ(ended(), "failed@0");
  EXPECT_EQ(variable("hx"), 99);
  EXPECT_TRUE(std::isnan(variable("hy")));
}

// ---------------------------------------------------------------- scripts

TEST_F(EbyCommands, AScriptClearsTheStatusAndMovesTheHoopByAnOffset) {
  CMDI::registerCommands();
  registerCommands();
  module->answerMoves = true;
  vyxtest::CExecuterRecorder outcome;
  const std::uint64_t began = oxf::VirtualClock::nowMs();
  const vyxtest::CXmlCommand clear{"CCmdEBYClearHoopStatus",
                                   vyxtest::value("PositionX", "100") + vyxtest::value("PositionY", "200")};
  const vyxtest::CXmlCommand move{"CCmdEBYMoveModuleRelative",
                                  vyxtest::value("OffsetX", "10") + vyxtest::value("OffsetY", "-5")};
  start(vyxtest::script({clear, move}), outcome);
  EXPECT_EQ(vyxtest::outcomeSince(outcome, began), "successful@0");
  EXPECT_EQ(module->log.take(), Texts{"move 110 195"});
  std::int32_t x = 0;
  std::int32_t y = 0;
  CMsgEBYHoopStatus::getLastPosInHoop(x, y);
  EXPECT_EQ(x, 110);
  EXPECT_EQ(y, 195);
}

}  // namespace
}  // namespace eby_cmds_test
