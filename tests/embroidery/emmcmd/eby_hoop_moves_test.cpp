// The hoop object's moves to the defined positions: the centre and the
// bobbin change as hoop positions, the park position as the reference
// position, each ended by the module's replies with a hoop status at the
// target; a position the module does not move to, a refused move and a
// centre without a hoop answered with the last status unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "embroidery/emmcmd/eby_hoop.h"
#include "embroidery/emmcmd/hoop_fixture.h"
#include "embroidery/emmcmd/module_cmds_fixture.h"

namespace eby_hoop_moves_test {
namespace {

using EMMCmd::CEbyHoop;
using Texts = std::vector<std::string>;

// Every hoop status, as "type moving x,y".
class CStatusLog final : public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver,
                         public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender,
                         public EBYI::CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionSender {
 public:
  void onMessage(EBYI::CMsgEBYHoopStatus& m) override {
    seen.push_back(std::to_string(m.getHoopType()) + " " + std::to_string(m.getMovingStatus()) + " " +
                   std::to_string(m.getPosInHoopX()) + "," + std::to_string(m.getPosInHoopY()));
  }
  Texts seen;
};

// The hoop object with a hoop placed on it.
class CPlacedHoop final : public CEbyHoop {
 public:
  using CEbyHoop::setCurrentHoop;
};

class HoopMoves : public vyxtest::hoop::HoopRuntime {
 protected:
  void SetUp() override {
    HoopRuntime::SetUp();
    EMMCmd::IModuleCmdCreator::setInstance(new vyxtest::emmcmd::CFakeCreator(script));
    hoop = makeOn<CPlacedHoop>(*runner);
    log = makeOn<CStatusLog>(*runner);
  }
  void tearDownObjects() override {
    hoop.reset();
    log.reset();
  }
  void TearDown() override {
    HoopRuntime::TearDown();
    EMMCmd::IModuleCmdCreator::destroyInstance();
  }
  // The medium hoop, with its bobbin change off its centre, attached and
  // reported.
  void attach() {
    hgdtest::SHoopValues medium = vyxtest::hoop::squareOf(5);
    medium.bobbinChange = hgdtest::SXY{100, 550};
    HGD::THoopPtr placed(new HGD::CHoop(5));
    hgdtest::load(*placed, hgdtest::hoopText(5, medium));
    runner->run([&] { hoop->setCurrentHoop(placed); });
    status(1, 7, 9);
    runner->run([&] { log->seen.clear(); });
  }
  void moveTo(std::int32_t id) {
    runner->run([&] { (void)log->EBYI::CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionSender::send(id); });
  }
  void reply(const std::string& bytes) {
    runner->run([&] { (void)log->EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender::send(bytes); });
  }
  Texts statuses() {
    Texts taken;
    runner->run([&] { taken.swap(log->seen); });
    return taken;
  }
  std::string at(std::int32_t x, std::int32_t y) { return "5 1 " + std::to_string(x) + "," + std::to_string(y); }

  vyxtest::emmcmd::SScript script;
  std::unique_ptr<CPlacedHoop> hoop;
  std::unique_ptr<CStatusLog> log;
};

TEST_F(HoopMoves, TheDefinedPositionsMoveTheModuleAndTheEndOfTheMovePublishesTheTarget) {
  attach();
  std::int32_t centreX = 0, centreY = 0, bobbinX = 0, bobbinY = 0;
  runner->run([&] {
    centreX = hoop->getHoopCentreX();
    centreY = hoop->getHoopCentreY();
    bobbinX = hoop->getBobbinChangeX();
    bobbinY = hoop->getBobbinChangeY();
  });
  struct SCase {
    std::int32_t id;
    std::string call;
    std::string status;
  };
  const std::vector<SCase> cases{
      {0, "hoop " + std::to_string(centreX) + "," + std::to_string(centreY), at(centreX, centreY)},
      {1, "hoop " + std::to_string(bobbinX) + "," + std::to_string(bobbinY), at(bobbinX, bobbinY)},
      {3, "ref 0,0", at(0, 0)},
  };
  ASSERT_NE(std::make_pair(centreX, centreY), std::make_pair(bobbinX, bobbinY));
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.id);
    script.calls.take();
    script.replyResults = {EMMCmd::eAcknowledged, EMMCmd::eDone};
    moveTo(c.id);
    EXPECT_EQ(script.calls.take(), Texts{c.call});
    reply("\x06");
    EXPECT_EQ(statuses(), Texts{}) << "the move is under way";
    reply("\x06");
    EXPECT_EQ(statuses(), Texts{c.status});
  }
}

TEST_F(HoopMoves, AnotherPositionARefusedMoveAndNoHoopLeaveTheStatusAsItWas) {
  moveTo(0);
  EXPECT_EQ(statuses(), Texts{}) << "no status yet: nothing to answer";
  status(1, 7, 9);
  runner->run([&] { log->seen.clear(); });
  moveTo(0);
  EXPECT_EQ(statuses(), Texts{"5 1 7,9"}) << "no hoop attached";
  attach();
  script.calls.take();
  moveTo(2);
  EXPECT_EQ(statuses(), Texts{"5 1 7,9"}) << "the module has no position 2";
  EXPECT_EQ(script.calls.take(), Texts{});
  script.moveResult = EMMCmd::eFailed;
  moveTo(1);
  EXPECT_EQ(statuses(), Texts{"5 1 7,9"}) << "refused";
  script.moveResult = EMMCmd::ePending;
  script.replyResults = {EMMCmd::eFailed};
  moveTo(1);
  reply("\x15");
  EXPECT_EQ(statuses(), Texts{"5 1 7,9"}) << "failed by the module";
}

}  // namespace
}  // namespace eby_hoop_moves_test
