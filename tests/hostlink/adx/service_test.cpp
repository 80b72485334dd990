// The data-exchange service against the host double's port 4, on virtual
// time: its notifications and their acknowledges, requests, time-outs and
// the offline pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "adx_fixture.h"
#include "hostlink/adx/proxy_command.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace service_test {
namespace {

using vyxtest::AdxRuntime;
using vyxtest::CAdxMessage;
using vyxtest::adxFrame;
using vyxtest::kAck;
using vyxtest::parseTags;
using vyxtest::request;
using vyxtest::u32;

using Service = AdxRuntime;

TEST_F(Service, FirstExchangeIsTheMachineStateAndWithoutAnAcknowledgeItGoesOfflineFor2000Ms) {
  makeService();
  service_->notifyMachineState(0);
  service_->start();
  oxf::VirtualClock::drain();
  const std::vector<std::string> frames = port().sent();
  ASSERT_EQ(frames.size(), 1u);
  const std::string payload = request("MachineState", {{"State", "Started"}});
  EXPECT_EQ(payload.size(), 40u);
  EXPECT_EQ(frames[0], adxFrame(payload));
  EXPECT_TRUE(service_->isIn(service_->sendNotificationState()));

  advance(990);
  EXPECT_FALSE(logged("Timeout receiving ACK."));
  advance(20);
  EXPECT_TRUE(logged("Timeout receiving ACK."));
  EXPECT_TRUE(logged("PC connection went offline. Retry in 2 seconds."));
  EXPECT_TRUE(service_->isIn(service_->offlineState()));
  // Offline from the tick at 1000 ms.
  advance(1980);
  EXPECT_TRUE(service_->isIn(service_->offlineState()));
  advance(10);
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  // The notification is not sent again.
  port().clearSent();
  advance(5000);
  EXPECT_TRUE(port().sent().empty());
}

// The acknowledge's Result decides only the log line; every form ends the
// exchange and the service takes requests again at once.
TEST_F(Service, EveryAcknowledgeEndsTheNotificationWithItsLine) {
  struct Case {
    std::string ack;
    const char* line;
    const char* warning;
  };
  const std::array<Case, 5> cases{{
      {request("Status", {{"Result", "true"}}), "ACK received. Notification command succeeded.", nullptr},
      {request("Status", {{"Result", "false"}}), "NAK received. Notification command failed.", nullptr},
      {request("Status", {{"Result", "TRUE"}}), "NAK received. Notification command failed.",
       "Invalid flag in Result-tag in HostAcknowledge message: TRUE"},
      {request("Status"), "NAK received. Notification command failed.", nullptr},
      {request("Status", {{"Result", "true"}, {"Message", u32(0)}}), "ACK received. Notification command succeeded.",
       "Invalid ID-tag in HostAcknowledge message: Message"},
  }};
  startService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    capture_->clear();
    service_->notifyMachineState(0);
    oxf::VirtualClock::drain();
    EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineState"});
    hostSends(c.ack);
    EXPECT_TRUE(logged(c.line));
    if (c.warning != nullptr) {
      EXPECT_TRUE(logged(c.warning));
    }
    EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
    EXPECT_FALSE(logged("PC connection went offline. Retry in 2 seconds."));
    hostSends(request("GetMachineMode"));
    EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineMode"});
  }
}

// A request that crossed a notification on its way (a host's first request
// as the machine starts, say, as the start's notification goes out) is
// served, and the acknowledge the host sends behind it is taken without a
// word: nothing is dropped, the service stays online.
TEST_F(Service, ARequestCrossingANotificationIsServedAndItsAcknowledgeTakenAfterIt) {
  startService();
  service_->notifyMachineState(0);
  oxf::VirtualClock::drain();
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineState"});
  hostSends(request("GetMachineMode"));
  EXPECT_TRUE(logged("CService::CheckResponsse: <GetMachineMode>"));
  EXPECT_FALSE(logged("Error receiving acknowledge: GetMachineMode received instead of acknowledge."));
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineMode"});
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  hostSends(request("Status", {{"Result", "true"}}));
  EXPECT_FALSE(logged("Unexpected ACK message received."));
  EXPECT_FALSE(logged("PC connection went offline. Retry in 2 seconds."));
  EXPECT_TRUE(takeSent().empty());
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  // The next acknowledge out of turn is one again.
  hostSends(request("Status", {{"Result", "true"}}));
  EXPECT_TRUE(logged("Unexpected ACK message received."));
  hostSends(request("GetMachineMode"));
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineMode"});
}

// The host asks again before its first answer came (a tool that does not
// wait), and a notification falls due meanwhile: the request came first, so
// it is answered first, and the notification follows with nothing in its
// acknowledge's way.
TEST_F(Service, ARequestThatCameBeforeANotificationIsAnsweredAndTheNotificationFollows) {
  devices_->hold = true;
  startService();
  hostSends(request("GetDeviceList"));
  ASSERT_TRUE(service_->isIn(service_->processCommandState()));
  hostSends(request("GetMachineMode"));
  service_->notifyMachineState(0);
  oxf::VirtualClock::drain();
  EXPECT_TRUE(takeSent().empty());
  devices_->answerHeld();
  oxf::VirtualClock::drain();
  EXPECT_EQ(takeSentNames(), (std::vector<std::string>{"DeviceList", "MachineMode", "MachineState"}));
  EXPECT_TRUE(service_->isIn(service_->sendNotificationState()));
  hostSends(request("Status", {{"Result", "true"}}));
  EXPECT_TRUE(logged("ACK received. Notification command succeeded."));
  EXPECT_FALSE(logged("Error receiving acknowledge: GetMachineMode received instead of acknowledge."));
  EXPECT_FALSE(logged("PC connection went offline. Retry in 2 seconds."));
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
}

// The request is announced and the notification queued before the service
// takes either: the request is in the machine already and goes first.
TEST_F(Service, ARequestAnnouncedBeforeAQueuedNotificationIsSentIsAnsweredFirst) {
  startService();
  adx_->run([this] {
    service_->notifyEbyRunningAllowed(true);
    port().receive(adxFrame(request("GetMachineMode")));
  });
  oxf::VirtualClock::drain();
  const std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "MachineMode");
  EXPECT_EQ(sent[1].name, "MachineModeChange");
  EXPECT_EQ(sent[1].tag("EbyRunningAllowed"), "true");
  hostSends(request("Status", {{"Result", "true"}}));
  EXPECT_TRUE(logged("ACK received. Notification command succeeded."));
  EXPECT_FALSE(logged("Error receiving acknowledge: GetMachineMode received instead of acknowledge."));
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
}

// A notification sent while no host is connected goes nowhere (the link
// fails it at once): nobody will acknowledge it, so the service does not
// wait, and a host that connects and asks at once is answered.
TEST_F(Service, ANotificationTheLinkCannotSendWaitsForNoAcknowledgeAndTheNextRequestIsAnswered) {
  makeService();
  port().failSends(true);
  service_->notifyMachineState(0);
  service_->start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineState"});
  EXPECT_TRUE(logged("Notification not sent: no host on the link."));
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));

  port().failSends(false);
  hostSends(request("GetMachineMode"));
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineMode"});
  EXPECT_FALSE(logged("Error receiving acknowledge: GetMachineMode received instead of acknowledge."));
  EXPECT_FALSE(logged("PC connection went offline. Retry in 2 seconds."));
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  // The notification is not sent again, and no pause follows.
  advance(5000);
  EXPECT_TRUE(takeSent().empty());
  EXPECT_FALSE(logged("Timeout receiving ACK."));
}

TEST_F(Service, ARequestThatComesWhileOfflineIsServedWhenTheServiceIsBack) {
  startService();
  service_->notifyMachineState(0);
  oxf::VirtualClock::drain();
  advance(1010);
  ASSERT_TRUE(service_->isIn(service_->offlineState()));
  (void)takeSent();
  hostSends(request("GetMachineMode"));
  EXPECT_TRUE(takeSent().empty());
  advance(2000);
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineMode"});
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
}

TEST_F(Service, ACommandThatDoesNotFinishIn10000MsGetsNoReplyAndItsLateEndSendsItsReply) {
  devices_->add("PC_CARD", 10.0, 20.0);
  devices_->hold = true;
  startService();
  hostSends(request("GetDeviceList"));
  EXPECT_TRUE(service_->isIn(service_->processCommandState()));
  advance(9990);
  EXPECT_TRUE(service_->isIn(service_->processCommandState()));
  advance(20);
  EXPECT_TRUE(logged("Command execution time-out: <GetDeviceList>"));
  EXPECT_TRUE(logged("Command time-out - recovering."));
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  EXPECT_TRUE(takeSent().empty());

  // The command outlives its time-out until the device manager answers.
  devices_->answerHeld();
  oxf::VirtualClock::drain();
  EXPECT_TRUE(logged("Error on command execution."));
  const std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "DeviceList");
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  // The next request is served as usual.
  hostSends(request("GetMachineMode"));
  EXPECT_EQ(takeSentNames(), std::vector<std::string>{"MachineMode"});
}

TEST_F(Service, HostDataAnnouncedWhileACommandRunsAbandonsTheExchange) {
  devices_->hold = true;
  startService();
  hostSends(request("GetDeviceList"));
  ASSERT_TRUE(service_->isIn(service_->processCommandState()));
  // A request announced now (the arming of a notification that crossed it).
  adx_->run([this] { service_->getCommandProxy().enableDataNotification(); });
  hostSends(request("GetMachineMode"));
  EXPECT_TRUE(logged("Command received while processing. Command is ignored."));
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  EXPECT_TRUE(takeSent().empty());
  // The abandoned command's late end has no reply to be waited for.
  devices_->answerHeld();
  oxf::VirtualClock::drain();
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
}

TEST_F(Service, AModeChangeQueuedWhileParametersArePendingGoesFirst) {
  makeService();
  const PARI::TParameterPtr a(new PARI::CParameter(1, new PARI::CVariant(std::int32_t{5})));
  const PARI::TParameterPtr b(new PARI::CParameter(1, new PARI::CVariant(std::int32_t{7})));
  const PARI::TParameterPtr c(new PARI::CParameter(3, new PARI::CVariant(1.5f)));
  service_->onParameterChanged(c);
  service_->onParameterChanged(a);
  service_->onParameterChanged(b);
  service_->notifyEbyRunningAllowed(true);
  service_->start();
  oxf::VirtualClock::drain();

  std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "MachineModeChange");
  // Before the manager stored a run mode.
  EXPECT_EQ(sent[0].tag("Mode"), "ProductionTest");
  EXPECT_EQ(sent[0].tag("EbyRunningAllowed"), "true");
  EXPECT_TRUE(service_->isEbyRunningAllowed());

  hostSends(kAck);
  sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].name, "ParameterData");
  ASSERT_EQ(sent[0].tags.size(), 2u);
  const auto first = parseTags(sent[0].tags[0].second);
  const auto second = parseTags(sent[0].tags[1].second);
  EXPECT_EQ(first[0].second, u32(1));
  EXPECT_EQ(first.back(), (std::pair<std::string, std::string>{"Value", "7 "}));
  EXPECT_EQ(second[0].second, u32(3));
  EXPECT_EQ(second.back(), (std::pair<std::string, std::string>{"Value", "1.500000e+000 "}));
  hostSends(kAck);
  EXPECT_TRUE(takeSent().empty());
  EXPECT_EQ(service_->getPendingCount(), 0u);
}

TEST_F(Service, AModeChangeReportsTheRunModeLastStored) {
  startService();
  service_->setRunMode(1, 0);
  service_->notifyEbyRunningAllowed(false);
  oxf::VirtualClock::drain();
  const std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].tag("Mode"), "Embroidery");
  EXPECT_EQ(sent[0].tag("EbyRunningAllowed"), "false");
}

// A request the service cannot take is answered at once with the refusal
// of the protocol, "Status" "false" and its code; only an acknowledge that
// comes as a request has nothing to answer.
TEST_F(Service, ARequestThatYieldsNoCommandIsRefusedAtOnce) {
  struct SCase {
    const char* what;
    std::string payload;
    std::uint32_t code;
    const char* line;
  };
  std::string cutName = u32(40) + "Get";
  std::string blockPast = request("GetMachineMode");
  blockPast.replace(blockPast.size() - 4, 4, u32(100));
  const std::array<SCase, 5> cases{{
      {"a name that is no command", request("status"), 5, "Invalid command received: status"},
      {"an empty payload", "", 5, "holds no whole command name"},
      {"a name longer than the request", cutName, 5, "holds no whole command name"},
      {"a tag block past the end", blockPast, 5, "runs past the request"},
      {"a field length past the end",
       request("DirectoryRequest", {{"Path", "PC_CARD"}}).substr(0, 30), 5, "runs past"},
  }};
  startService();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    capture_->clear();
    hostSends(c.payload);
    const std::vector<CAdxMessage> sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "Status");
    EXPECT_EQ(sent[0].tag("Result"), "false");
    EXPECT_EQ(sent[0].tag("Message"), u32(c.code));
    const std::vector<std::string> lines = adxLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(c.line) != std::string::npos; }));
    EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
  }
  hostSends(kAck);
  EXPECT_TRUE(logged("Unexpected ACK message received."));
  EXPECT_TRUE(logged("Invalid command received and ignored."));
  EXPECT_TRUE(takeSent().empty());
  EXPECT_TRUE(service_->isIn(service_->acceptCommandState()));
}

// A request the link dropped for its size is refused with code 6, in its
// turn behind a request that came before it, and the next one is served.
TEST_F(Service, ARequestTheLinkDroppedForItsSizeIsRefusedWithCode6) {
  startService();
  port().receive(adxFrame(request("GetMachineMode")));
  port().dropMessage();
  oxf::VirtualClock::drain();
  std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "MachineMode");
  EXPECT_EQ(sent[1].name, "Status");
  EXPECT_EQ(sent[1].tag("Result"), "false");
  EXPECT_EQ(sent[1].tag("Message"), u32(6));
  EXPECT_TRUE(logged("Invalid command received and refused (code 6)."));
  hostSends(request("GetMachineMode"));
  sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "MachineMode");
}

TEST_F(Service, AFailedCommandIsAnsweredWithItsFailureReply) {
  startService();
  hostSends(request("ParameterRequest", {{"ParameterId", std::string("\x01\x00", 2)}, {"Action", "notify"}}));
  EXPECT_TRUE(logged("Error on command execution."));
  const std::vector<CAdxMessage> sent = takeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "Status");
  EXPECT_EQ(sent[0].tag("Result"), "false");
  EXPECT_EQ(sent[0].tag("Message"), u32(5));
}

}  // namespace
}  // namespace service_test
