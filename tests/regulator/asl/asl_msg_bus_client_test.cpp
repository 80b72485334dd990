// The regulator's bus client: the two parameters' change requests reach it
// only in the stitch-regulator mode, the shot mode's is confirmed by
// publishing the request's parameter, the securing stitches' is not; the
// shot mode published at a start is withdrawn once when the mode is left;
// service commands start the self-test only in the sensor test mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg_types.h"
#include "regulator/asl/asl.h"
#include "regulator/asl/asl_msg_bus_client.h"
#include "sewing_fixture.h"
#include "support/msg_bus_runtime.h"

namespace asl_msg_bus_client_test {
namespace {

using Texts = std::vector<std::string>;

// The user interface: asks for changes and notes what is published.
class CPanel final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Parameter changes are filtered by id, so the panel has to name the two parameters it wants to
  // hear about. Without the second filter, the check that securing stitches are not published
  // would prove nothing.
  CPanel() {
    setParamFilter(PARI::KLV_SHOTMODE_IS_ENABLED, true);
    setParamFilter(PARI::KLV_INSERT_SECURING_STITCHES, true);
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    // Writes the id and the temporary value, such as "102 true", or "102 none" once the value is
    // withdrawn. The null test comes first because the value is dereferenced in the other branch.
    published.add(std::to_string(p->getId()) + " " +
                  (p->isValueNull(PARI::TEMP, true) ? "none"
                                                   : (p->getValue(PARI::TEMP, true)->getBool() ? "true" : "false")));
  }
  vyxtest::CStringLog published;
};

// Puts the bus client and the statechart on the regulator's thread and the panel on a thread of
// its own, so that requests and confirmations cross the real bus.
class BusClient : public vyxtest::asl::KlvSewing {
 protected:
  void SetUp() override {
    KlvSewing::SetUp();
    // The bus runs before any sender or receiver is created. The client gets its statechart,
    // sensor data and sewing object before start(), so that it is fully wired when messages can
    // arrive.
    bus_.start();
    panelThread_ = &thread("PANEL", 16);
    panel_ = makeOn<CPanel>(*panelThread_);
    onAsl([this] {
      modeTracker = std::make_unique<ASL::CMode>(aslThread());
      asl = std::make_unique<ASL::CASL>(modeTracker.get(), aslThread());
      client = std::make_unique<ASL::CASLMsgBusClient>(&configuration, aslThread());
      client->setMainStatechart(asl.get());
      client->setSensorData(sensorData.get());
      client->setSewWithKlv(sew.get());
      client->start(phase.token());
      asl->start(phase.token());
    });
  }
  void TearDown() override {
    // Destroyed in the reverse order of creation, since the client was given a plain pointer to
    // the statechart and the statechart one to the mode tracker. Each object goes on the thread it
    // was made on, and the bus stops after them.
    onAsl([this] {
      client.reset();
      asl.reset();
      modeTracker.reset();
    });
    panelThread_->run([this] { panel_.reset(); });
    bus_.stop();
    KlvSewing::TearDown();
  }
  void ask(std::int32_t id, bool value) {
    // The lambda captures the arguments by reference, which is sound because run() has finished it
    // before ask() returns.
    panelThread_->run([&] { (void)panel_->sendBool(id, value); });
  }
  void enter(void (ASL::CASLMsgBusClient::*mode)(SYMI::TConfirmationTokenPtr)) {
    // A unique_ptr has no operator for member pointers, hence the get(). Passing the mode's entry
    // function as an argument lets the tests choose between the regulator mode and the sensor test
    // mode.
    onAsl([&] { (client.get()->*mode)(phase.token()); });
  }
  // Takes the texts out of the log, so each call shows what was published since the previous one.
  Texts published() { return panel_->published.take(); }

  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<ASL::CMode> modeTracker;
  std::unique_ptr<ASL::CASL> asl;
  std::unique_ptr<ASL::CASLMsgBusClient> client;

 private:
  vyxtest::CRunner* panelThread_ = nullptr;
  std::unique_ptr<CPanel> panel_;
};

TEST_F(BusClient, OutsideTheRegulatorModeTheChangeRequestsDoNotReachIt) {
  ask(PARI::KLV_SHOTMODE_IS_ENABLED, true);
  ask(PARI::KLV_INSERT_SECURING_STITCHES, true);
  EXPECT_FALSE(sew->getShotMode());
  EXPECT_FALSE(sensorData->isShotModeEnabled());
  EXPECT_EQ(sew->getRemainingSecuringStitches(), 0U);
  EXPECT_TRUE(published().empty());
  // The missing trace line shows that the request was never delivered, rather than delivered and
  // refused.
  EXPECT_EQ(countLines("4 onMsgPARChangeParameter KLV_SHOTMODE_IS_ENABLED = 1"), 0U);
}

TEST_F(BusClient, InTheRegulatorModeItAnswersBothRequestsAndConfirmsOnlyTheShotMode) {
  enter(&ASL::CASLMsgBusClient::enterRegulatorMode);
  EXPECT_TRUE(client->isModeActive());
  ask(PARI::KLV_SHOTMODE_IS_ENABLED, true);
  EXPECT_TRUE(sew->getShotMode());
  EXPECT_TRUE(sensorData->isShotModeEnabled());
  EXPECT_EQ(published(), Texts{"102 true"});
  ask(PARI::KLV_INSERT_SECURING_STITCHES, true);
  // A request with true sets four stitches to sew and a request with false, further down, sets the
  // count back to 0.
  EXPECT_EQ(sew->getRemainingSecuringStitches(), 4U);
  EXPECT_TRUE(published().empty()) << "securing stitches are not published";
  EXPECT_EQ(countLines("4 onMsgPARChangeParameter KLV_SHOTMODE_IS_ENABLED = 1"), 1U);
  EXPECT_EQ(countLines("4 onMsgPARParameterChanged KLV_INSERT_SECURING_STITCHES = 1"), 1U);
  ask(PARI::KLV_INSERT_SECURING_STITCHES, false);
  EXPECT_EQ(sew->getRemainingSecuringStitches(), 0U);
}

TEST_F(BusClient, LeavingWithoutAModeDoesNothing) {
  // No enter() came before, so there is no published shot mode to withdraw and no active mode to
  // end.
  onAsl([&] { client->leaveMode(phase.token()); });
  EXPECT_FALSE(client->isModeActive());
  EXPECT_TRUE(published().empty());
}

TEST_F(BusClient, TheShotModePublishedAtAStartIsWithdrawnOnceWhenTheModeIsLeft) {
  enter(&ASL::CASLMsgBusClient::enterRegulatorMode);
  onAsl([&] {
    sew->setShotMode(true);
    client->publishShotMode();
  });
  EXPECT_EQ(published(), Texts{"102 true"});
  EXPECT_TRUE(sensorData->isShotModeEnabled());
  // Left twice in one call: the first withdraws the parameter, which the panel sees as "102 none",
  // and the second must find nothing published and stay silent. Leaving does not reset the sewing
  // object's own shot mode, so the later request for false would show if it still got through.
  onAsl([&] {
    client->leaveMode(phase.token());
    client->leaveMode(phase.token());
  });
  EXPECT_EQ(published(), Texts{"102 none"});
  EXPECT_FALSE(client->isShotModePublished());
  ask(PARI::KLV_SHOTMODE_IS_ENABLED, false);
  EXPECT_TRUE(sew->getShotMode()) << "the filters are gone";
  EXPECT_TRUE(published().empty());
}

TEST_F(BusClient, ServiceCommandsStartTheSelfTestOnlyInTheSensorTestMode) {
  bus_.bus().send(new MSBI::CMsgSrcCommand(0));
  oxf::VirtualClock::drain();
  EXPECT_EQ(asl->getKlvTestRequests(), 0U);
  enter(&ASL::CASLMsgBusClient::enterSensorTestMode);
  // Four different commands raise the counter by four, which shows that the command's number is
  // not looked at. The counter stays at 4 after the mode is left.
  for (const std::int32_t command : {0, 1, 2, 9}) bus_.bus().send(new MSBI::CMsgSrcCommand(command));
  oxf::VirtualClock::drain();
  EXPECT_EQ(asl->getKlvTestRequests(), 4U) << "whatever the command";
  onAsl([&] { client->leaveMode(phase.token()); });
  bus_.bus().send(new MSBI::CMsgSrcCommand(0));
  oxf::VirtualClock::drain();
  EXPECT_EQ(asl->getKlvTestRequests(), 4U);
}

TEST_F(BusClient, RelationsResolveWithTheBus) {
  EXPECT_TRUE(client->resolveRelations());
  EXPECT_STREQ(client->getHandlerName(), "ASL");
}

}  // namespace
}  // namespace asl_msg_bus_client_test
