// The parameter controller as the host sees it through port 1, played by
// the host double, on virtual time: the requests, the parameter messages by
// value type, the end of listening and the life cycle.
#include "hostlink/pac/parameter_controller.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/helpers/helpers.h"
#include "core/msgi/last_message.h"
#include "hostlink/host_user_fixture.h"
#include "hostlink/pac/pac_trace.h"
#include "hostlink/pac/parameter_controller_mgr.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"

namespace parameter_controller_test {
namespace {

using Texts = std::vector<std::string>;
using PARI::CMsgPARChangeParameter;
using PARI::CMsgPARParameterChanged;
using PARI::CMsgPARSaveParameterSettings;

constexpr std::uint8_t kPort = 1;
// Ids of the catalogue by type.
constexpr std::int32_t kLongId = 17;
constexpr std::int32_t kOtherLongId = 43;
constexpr std::int32_t kBoolId = 419;
constexpr std::int32_t kFloatId = 300;
constexpr std::int32_t kStringId = 350;
constexpr std::int32_t kByteArrayId = 79;
// No row of the catalogue has it.
constexpr std::int32_t kUncataloguedId = 0;
// The framework clock's tick: the least a change waits for the next.
constexpr std::uint32_t kTickMs = 10;
// VYX_SPEED_LIMIT and EBY_THREAD_TENSION_OFFSET with their limits; a list.
constexpr std::int32_t kLimitedId = 49;
constexpr std::int32_t kLimitedFloatId = 16;
constexpr std::int32_t kListId = 517;

// The owner of the ids: notes every change request ("<id> <type> <value>")
// and every save request, and answers each change as an owner does, by
// publishing the value asked for within the limits it published last; held,
// it keeps the answers until `answer`.
class COwner final : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                     public CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                     public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  COwner() {
    for (std::int32_t id : {kLongId, kBoolId, kFloatId, kStringId, kByteArrayId, kUncataloguedId, kLimitedId,
                            kLimitedFloatId, kListId}) {
      setParamFilter(id, true);
    }
  }
  void onMessage(CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    std::string text = std::to_string(message.getParameter()->getId());
    if (value->isLong()) text += " long " + std::to_string(value->getLong());
    if (value->isBool()) text += std::string(" bool ") + (value->getBool() ? "1" : "0");
    if (value->isFloat()) text += " float " + std::to_string(value->getFloat());
    log.add(text);
    const std::int32_t id = message.getParameter()->getId();
    const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(id);
    const auto limit = [](const PARI::CVariant* v) { return v != nullptr ? v->clone() : nullptr; };
    pending_.push_back(PARI::TParameterConstPtr(
        new PARI::CParameter(id, value->clone(), last.isNull() ? nullptr : limit(last->getMin()),
                             last.isNull() ? nullptr : limit(last->getMax()))));
    if (!held) answer();
  }
  void onMessage(CMsgPARSaveParameterSettings&) override { log.add("save"); }
  // Publishes the oldest answer kept (none: nothing).
  void answer() {
    if (pending_.empty()) return;
    const PARI::TParameterConstPtr next = pending_.front();
    pending_.erase(pending_.begin());
    (void)send(next);
  }
  vyxtest::CStringLog log;
  bool held = false;

 private:
  std::vector<PARI::TParameterConstPtr> pending_;
};

class CPublisher final : public CMsgPARParameterChanged::CMsgPARParameterChangedSender {};

// A request: its fields as signed 32-bit numbers, or raw bytes.
std::string request(std::initializer_list<std::int32_t> fields) {
  return vyxtest::message([&](SERI::CBinaryBufferWriter& w) {
    for (std::int32_t f : fields) w.writeLong(f);
  });
}

class ParameterController : public vyxtest::HostUserRuntime<PAC::CParameterControllerMGR> {
 protected:
  void SetUp() override {
    HostUserRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    test_ = &thread("TEST", 15);
    owner_ = makeOn<COwner>(*test_);
    publisher_ = makeOn<CPublisher>(*test_);
    start();
    // The link takes every message at once unless a test says otherwise.
    host_->port(kPort)->confirmSends(true);
  }
  void TearDown() override {
    test_->run([this] {
      owner_.reset();
      publisher_.reset();
    });
    HostUserRuntime::TearDown();
    PARI::detail::forgetLastParameterValues();
  }

  void publish(PARI::CVariant* value, std::int32_t id) {
    PARI::TParameterPtr parameter(new PARI::CParameter(id, value));
    test_->run([&] { publisher_->send(parameter); });
  }
  void publishWithLimits(PARI::CVariant* value, PARI::CVariant* minimum, PARI::CVariant* maximum, std::int32_t id) {
    PARI::TParameterPtr parameter(new PARI::CParameter(id, value, minimum, maximum));
    test_->run([&] { publisher_->send(parameter); });
  }
  Texts sent() { return takeStrings(kPort); }
  // Changes of the id to 1 and 2 back to back: the owner hears of the first
  // only, also half the answer's wait later.
  void sendTwoChangesAndSeeTheSecondHeld(std::int32_t id) {
    host_->port(kPort)->receive(request({3, id, 1}));
    host_->port(kPort)->receive(request({3, id, 2}));
    oxf::VirtualClock::drain();
    EXPECT_EQ(owner_->log.take(), Texts{std::to_string(id) + " long 1"});
    oxf::VirtualClock::advance(PAC::CParameterController::kAnswerWaitMs / 2);
    EXPECT_EQ(owner_->log.take(), Texts{});
  }
  // The PAC lines written since the last call, without their head.
  Texts pacLines() {
    Texts texts;
    for (const std::string& line : lines_->lines()) {
      if (line.rfind("PAC/", 0) == 0) texts.push_back(line);
    }
    lines_->clear();
    return texts;
  }

  vyxtest::CRunner* test_ = nullptr;
  std::unique_ptr<COwner> owner_;
  std::unique_ptr<CPublisher> publisher_;
};

// The parameter system's refusal of a change, as the controller traces it
// and sends it to the host after "6 <id> ".
std::string refused(std::int32_t id, const std::string& value, const std::string& why) {
  return "Parameter " + std::to_string(id) + " (" + PARI::CParamInfo::getName(id) + ") refuses " + value + ": " + why;
}

TEST_F(ParameterController, RequestsInTurn) {
  publish(new PARI::CVariant(std::int32_t{12}), kLongId);
  publishWithLimits(new PARI::CVariant(std::int32_t{1300}), new PARI::CVariant(std::int32_t{100}),
                    new PARI::CVariant(std::int32_t{1300}), kLimitedId);
  publishWithLimits(new PARI::CVariant(0.0F), new PARI::CVariant(-0.5F), new PARI::CVariant(0.5F), kLimitedFloatId);
  (void)pacLines();
  struct SCase {
    const char* what;
    std::string payload;
    Texts sent;
    Texts owner;
    Texts lines;
  };
  const std::vector<SCase> cases = {
      {"listen to a published id", request({1, kLongId}), {"4 17 12"}, {},
       {"PAC/Info/Processing> Start listen Parameter 17", "PAC/Info/Processing> Send 4 17 12"}},
      {"listen again", request({1, kLongId}), {"4 17 12"}, {},
       {"PAC/Info/Processing> Start listen Parameter 17", "PAC/Info/Processing> Send 4 17 12"}},
      {"listen to an id never published", request({1, kOtherLongId}), {}, {},
       {"PAC/Info/Processing> Start listen Parameter 43"}},
      {"stop", request({2, kLongId}), {}, {}, {"PAC/Info/Processing> Stop listen Parameter 17"}},
      {"change a long", request({3, kLongId, -7}), {}, {"17 long -7"},
       {"PAC/Info/Processing> Change Parameter 17 to Value -7"}},
      {"change a bool", request({3, kBoolId, 1}), {}, {"419 bool 1"},
       {"PAC/Info/Processing> Change Parameter 419 to Value 1"}},
      {"a bool from neither 0 nor 1", request({3, kBoolId, 2}), {"6 419 " + refused(419, "2", "it is a bool")}, {},
       {"PAC/Info/Processing> Change Parameter 419 to Value 2",
        "PAC/Error/Processing> " + refused(419, "2", "it is a bool")}},
      {"change a float", request({3, kFloatId, 3}), {}, {"300 float 3.000000"},
       {"PAC/Info/Processing> Change Parameter 300 to Value 3"}},
      {"a text", request({3, kStringId, 1}), {"6 350 " + refused(350, "1", "it is a text")}, {},
       {"PAC/Info/Processing> Change Parameter 350 to Value 1",
        "PAC/Error/Processing> " + refused(350, "1", "it is a text")}},
      {"a list", request({3, kListId, 1}), {"6 517 " + refused(517, "1", "it is a list")}, {},
       {"PAC/Info/Processing> Change Parameter 517 to Value 1",
        "PAC/Error/Processing> " + refused(517, "1", "it is a list")}},
      {"a byte array", request({3, kByteArrayId, 1}), {"6 79 " + refused(79, "1", "it is a byte array")}, {},
       {"PAC/Info/Processing> Change Parameter 79 to Value 1",
        "PAC/Error/Processing> " + refused(79, "1", "it is a byte array")}},
      {"an id the catalogue lacks", request({3, kUncataloguedId, 1}),
       {"6 0 " + refused(0, "1", "no parameter has this id")}, {},
       {"PAC/Info/Processing> Change Parameter 0 to Value 1",
        "PAC/Error/Processing> " + refused(0, "1", "no parameter has this id")}},
      {"a long within its limits", request({3, kLimitedId, 1300}), {}, {"49 long 1300"},
       {"PAC/Info/Processing> Change Parameter 49 to Value 1300"}},
      {"a long above its maximum", request({3, kLimitedId, 999999999}),
       {"6 49 " + refused(49, "999999999", "above its maximum 1300")}, {},
       {"PAC/Info/Processing> Change Parameter 49 to Value 999999999",
        "PAC/Error/Processing> " + refused(49, "999999999", "above its maximum 1300")}},
      {"a long below its minimum", request({3, kLimitedId, -5}),
       {"6 49 " + refused(49, "-5", "below its minimum 100")}, {},
       {"PAC/Info/Processing> Change Parameter 49 to Value -5",
        "PAC/Error/Processing> " + refused(49, "-5", "below its minimum 100")}},
      {"a float above its maximum", request({3, kLimitedFloatId, 5}),
       {"6 16 " + refused(16, "5.000000e+000", "above its maximum 0.5")}, {},
       {"PAC/Info/Processing> Change Parameter 16 to Value 5",
        "PAC/Error/Processing> " + refused(16, "5.000000e+000", "above its maximum 0.5")}},
      {"save", request({5, 99}), {}, {"save"}, {"PAC/Info/Processing> Save Parameter 99"}},
      {"save with any id", request({5, -7, 1, 2}), {}, {"save"}, {"PAC/Info/Processing> Save Parameter -7"}},
      {"the machine's own command 4", request({4, kLongId}), {}, {}, {"PAC/Error/Processing> unknown command 4"}},
      {"command 0", request({0}), {}, {}, {"PAC/Error/Processing> unknown command 0"}},
      {"id -1", request({1, -1}), {}, {}, {"PAC/Error/Processing> Parameter id -1 is outside 0 to 640"}},
      {"id 641", request({3, 641, 1}), {}, {}, {"PAC/Error/Processing> Parameter id 641 is outside 0 to 640"}},
      {"a command alone", request({1}), {}, {}, {}},
      {"two bytes", std::string("\x01\x00", 2), {}, {}, {}},
      {"a change without its value", request({3, kLongId}), {}, {}, {}},
      {"nothing", std::string(), {}, {}, {}},
  };
  for (const SCase& c : cases) {
    hostSends(kPort, c.payload);
    // A change is answered within a tick of the clock.
    oxf::VirtualClock::advance(kTickMs);
    EXPECT_EQ(sent(), c.sent) << c.what;
    EXPECT_EQ(owner_->log.take(), c.owner) << c.what;
    EXPECT_EQ(pacLines(), c.lines) << c.what;
  }
}

TEST_F(ParameterController, TheParameterMessageFollowsTheValuesType) {
  struct SCase {
    std::int32_t id;
    PARI::CVariant* value;
    Texts sent;
    const char* line;
  };
  const std::vector<SCase> cases = {
      {kLongId, new PARI::CVariant(std::int32_t{-12}), {"4 17 -12"}, "Send 4 17 -12"},
      {kBoolId, new PARI::CVariant(true), {"4 419 1"}, "Send 4 419 1"},
      {kFloatId, new PARI::CVariant(2.5f), {"4 300 2.500000"}, "Send 4 300 2.500000"},
      {kStringId, new PARI::CVariant(std::string("Blue foot  2 ")), {"4 350 Blue foot  2 "},
       "Send 4 350 Blue foot  2 "},
      {kByteArrayId, new PARI::CVariant(new BTI::CByteArray()), {}, "Parameter Type is not supported!"},
      {kOtherLongId, new PARI::CVariant(), {}, "Parameter 43 is Null -> not sent!"},
  };
  for (const SCase& c : cases) {
    publish(c.value, c.id);
    hostSends(kPort, request({1, c.id}));
    EXPECT_EQ(sent(), c.sent) << c.id;
    EXPECT_TRUE(lines_->has(c.line)) << c.line;
  }
}

TEST_F(ParameterController, ATextAsLongAsAMessageCarriesIsSentWholeAndItsLineCut) {
  const std::string text(SPDI::kMaxPortString - 6, 't');
  publish(new PARI::CVariant(text), kStringId);
  hostSends(kPort, request({1, kStringId}));
  EXPECT_EQ(sent(), Texts{"4 350 " + text});
  EXPECT_TRUE(lines_->has(("Send 4 350 " + text).substr(0, SPDI::kMaxPortString)));
  // One more character and the message cannot carry it.
  publish(new PARI::CVariant(text + "t"), kStringId);
  EXPECT_EQ(sent(), Texts{});
  EXPECT_TRUE(lines_->has("Parameter 350 not sent: its text of 65536 bytes is longer than 65535"));
}

TEST_F(ParameterController, ChangesReachTheHostOnceWhileItListensAndNotAfter) {
  hostSends(kPort, request({1, kLongId}));
  hostSends(kPort, request({1, kLongId}));
  publish(new PARI::CVariant(std::int32_t{1}), kLongId);
  publish(new PARI::CVariant(std::int32_t{2}), kOtherLongId);
  publish(new PARI::CVariant(std::int32_t{3}), kLongId);
  EXPECT_EQ(sent(), (Texts{"4 17 1", "4 17 3"}));
  hostSends(kPort, request({2, kLongId}));
  publish(new PARI::CVariant(std::int32_t{4}), kLongId);
  EXPECT_EQ(sent(), Texts{});
}

// A host that sends faster than the owner answers: each change reaches the
// owner once the answer to the one before has come, and the requests behind
// it wait at the port, none lost; the answer reaches the host only while it
// listens, and the controller leaves the id's notifications once answered.
TEST_F(ParameterController, AChangeIsTakenOnceTheOwnersAnswerToTheOneBeforeHasCome) {
  owner_->held = true;
  hostSends(kPort, request({1, kLimitedId}));
  EXPECT_EQ(sent(), Texts{});
  for (std::int32_t value : {100, 101, 102}) host_->port(kPort)->receive(request({3, kLimitedId, value}));
  host_->port(kPort)->receive(request({2, kLimitedId}));
  host_->port(kPort)->receive(request({3, kLongId, 5}));
  oxf::VirtualClock::drain();
  EXPECT_EQ(owner_->log.take(), Texts{"49 long 100"});
  const auto answer = [this] {
    test_->run([this] { owner_->answer(); });
    oxf::VirtualClock::advance(kTickMs);
  };
  answer();
  EXPECT_EQ(owner_->log.take(), Texts{"49 long 101"});
  EXPECT_EQ(sent(), Texts{"4 49 100"});
  answer();
  EXPECT_EQ(owner_->log.take(), Texts{"49 long 102"});
  EXPECT_EQ(sent(), Texts{"4 49 101"});
  // The stop is taken after the answer, and the next change at once.
  answer();
  EXPECT_EQ(owner_->log.take(), Texts{"17 long 5"});
  EXPECT_EQ(sent(), Texts{"4 49 102"});
  answer();
  EXPECT_EQ(sent(), Texts{});
  EXPECT_EQ(PARI::getChangedReceiverCount(kLimitedId), 0u);
  EXPECT_EQ(PARI::getChangedReceiverCount(kLongId), 0u);
}

// Another receiver of the answer that has not let go of it yet (a thread
// busy elsewhere, say) holds the next change: what it does in turn comes
// before the next change.
TEST_F(ParameterController, AChangeIsTakenOnceEveryReceiverOfTheAnswerToTheOneBeforeLetGoOfIt) {
  class CKeeper final : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    CKeeper() { setParamFilter(kLimitedId, true); }
    ~CKeeper() override { setParamFilter(kLimitedId, false); }
    void onMessage(CMsgPARParameterChanged& message) override {
      kept = MSGI::TMessageRef<CMsgPARParameterChanged>(&message);
    }
    MSGI::TMessageRef<CMsgPARParameterChanged> kept;
  };
  std::unique_ptr<CKeeper> keeper = makeOn<CKeeper>(*test_);
  sendTwoChangesAndSeeTheSecondHeld(kLimitedId);
  test_->run([&] { keeper->kept = {}; });
  oxf::VirtualClock::advance(kTickMs);
  EXPECT_EQ(owner_->log.take(), Texts{"49 long 2"});
  test_->run([&] { keeper.reset(); });
}

// An owner that answers nothing holds the next request for the answer's
// wait only.
TEST_F(ParameterController, AChangeNobodyAnswersHoldsTheNextRequestForTheAnswersWaitOnly) {
  owner_->held = true;
  sendTwoChangesAndSeeTheSecondHeld(kLongId);
  oxf::VirtualClock::advance(PAC::CParameterController::kAnswerWaitMs);
  EXPECT_EQ(owner_->log.take(), Texts{"17 long 2"});
}

// While as many messages as the controller lets wait have not gone out, it
// takes no request; each confirmation lets one more in.
TEST_F(ParameterController, NoRequestIsTakenWhileItsMostMessagesWaitToGoOut) {
  host_->port(kPort)->confirmSends(false);
  publish(new PARI::CVariant(std::int32_t{12}), kLongId);
  constexpr int kMost = PAC::CParameterController::kMaxUnsent;
  for (int i = 0; i < kMost + 3; ++i) host_->port(kPort)->receive(request({1, kLongId}));
  oxf::VirtualClock::drain();
  EXPECT_EQ(sent().size(), static_cast<std::size_t>(kMost));
  host_->port(kPort)->confirmSent();
  oxf::VirtualClock::drain();
  EXPECT_EQ(sent(), Texts{"4 17 12"});
  host_->port(kPort)->confirmSends(true);
  host_->port(kPort)->confirmSent();
  oxf::VirtualClock::drain();
  EXPECT_EQ(sent(), (Texts{"4 17 12", "4 17 12"}));
}

// The host link confirms an answer before it writes it to the socket: a
// confirmation the requests do not wait for is not handed to the
// controller's thread, whose wake-up would stand between every answer and
// the host. The one that makes room for requests is. Confirmed here on the
// controller's own thread, whose queue then holds what was handed to it.
TEST_F(ParameterController, OnlyAConfirmationThatMakesRoomForRequestsIsHandedToTheControllersThread) {
  host_->port(kPort)->confirmSends(false);
  publish(new PARI::CVariant(std::int32_t{12}), kLongId);
  constexpr int kMost = PAC::CParameterController::kMaxUnsent;
  // Whether one confirmation reached the controller's queue.
  const auto confirmOne = [this] {
    bool handed = false;
    runner_->run([&] {
      host_->port(kPort)->confirmSent();
      handed = !manager_->getThread()->isQueueEmpty();
    });
    return handed;
  };
  int waiting = 0;
  for (int before = 1; before < kMost; ++before) {
    SCOPED_TRACE(std::to_string(before) + " waiting to go out");
    for (; waiting < before; ++waiting) hostSends(kPort, request({1, kLongId}));
    EXPECT_EQ(sent().size(), static_cast<std::size_t>(before == 1 ? 1 : 2));
    EXPECT_FALSE(confirmOne());
    --waiting;
    oxf::VirtualClock::drain();
  }
  for (; waiting < kMost; ++waiting) hostSends(kPort, request({1, kLongId}));
  EXPECT_EQ(sent().size(), 2u);
  // Held: the next request waits at the port until the confirmation.
  hostSends(kPort, request({1, kLongId}));
  EXPECT_EQ(sent(), Texts{});
  EXPECT_TRUE(confirmOne());
  oxf::VirtualClock::drain();
  EXPECT_EQ(sent(), Texts{"4 17 12"});
}

TEST_F(ParameterController, AFailedSendEndsAllListeningALinkLossAloneDoesNot) {
  hostSends(kPort, request({1, kLongId}));
  hostSends(kPort, request({1, kFloatId}));
  host_->port(kPort)->loseConnection();
  oxf::VirtualClock::drain();
  publish(new PARI::CVariant(std::int32_t{5}), kLongId);
  EXPECT_EQ(sent(), Texts{"4 17 5"});

  host_->port(kPort)->failConnection();
  oxf::VirtualClock::drain();
  publish(new PARI::CVariant(std::int32_t{6}), kLongId);
  publish(new PARI::CVariant(1.0f), kFloatId);
  EXPECT_EQ(sent(), Texts{});
  EXPECT_EQ(PARI::getChangedReceiverCount(kLongId), 0u);
}

TEST_F(ParameterController, PortOneIsOpenedAtResolveAndClosedAtTerminateWithTheFilters) {
  EXPECT_EQ(answers_.log.entries(), Texts{"done"});
  EXPECT_NE(host_->port(kPort), nullptr);
  hostSends(kPort, request({1, kLongId}));
  EXPECT_EQ(PARI::getChangedReceiverCount(kLongId), 1u);
  terminate();
  EXPECT_EQ(host_->port(kPort), nullptr);
  EXPECT_EQ(PARI::getChangedReceiverCount(kLongId), 0u);
}

class ParameterControllerResolve : public vyxtest::HostUserRuntime<PAC::CParameterControllerMGR> {};

TEST_F(ParameterControllerResolve, FailsWhenPortOneIsTaken) {
  struct CNobody final : SPDI::IProtokollCB {
    void onConnectionFailed() override {}
    void onReceived() override {}
    void onSent() override {}
  } nobody;
  ASSERT_NE(host_->openPort(kPort, &nobody), nullptr);
  EXPECT_FALSE(resolve());
  host_->closePort(host_->port(kPort));
}

}  // namespace
}  // namespace parameter_controller_test
