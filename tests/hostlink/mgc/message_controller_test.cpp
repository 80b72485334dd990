// The message controller as the host sees it through ports 5 and 6, played
// by the host double, on virtual time: injections and their answers,
// registrations and the messages forwarded, and the life cycle.
#include "hostlink/mgc/message_controller.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/msg_class.h"
#include "core/msgi/msg_value.h"
#include "hostlink/host_user_fixture.h"
#include "hostlink/mgc/message_controller_mgr.h"
#include "hostlink/mgc/mgc_trace.h"

namespace message_controller_test {
namespace {

using Texts = std::vector<std::string>;
using vyxtest::portString;

// Answers to injections leave on the port the injections came in on, and forwarded messages leave
// on the registration port, so a test can read the two streams apart.
constexpr std::uint8_t kInjection = 6;
constexpr std::uint8_t kRegistration = 5;

// Keeps every CMsgValue that reaches it (any thread reads).
class CValueListener final : public MSGI::CMsgValue::CMsgValueReceiver {
 public:
  void onMessage(MSGI::CMsgValue& message) override {
    // The receiver runs on the TEST thread while a test body reads through seen(), so both sides
    // take the lock, and seen() hands out a copy.
    std::lock_guard lk(m_);
    // std::to_string writes six decimals, so a value of 2.5 sent as "speed" with number 42 is
    // noted as "speed=2.500000#42".
    seen_.push_back(message.Name + "=" + std::to_string(message.Value) + "#" +
                    std::to_string(message.getSequenceNumber()));
  }
  Texts seen() {
    std::lock_guard lk(m_);
    return seen_;
  }

 private:
  std::mutex m_;
  Texts seen_;
};

class CValueSender final : public MSGI::CMsgValue::CMsgValueSender {};

// The value goes in as raw text without quotes, so a test can also pass something that is no
// number, such as "fast".
std::string injection(const std::string& name, const std::string& value) {
  return " <Message TYPE=\"CMsgValue\"> <Name> \"" + name + "\" </Name> <Value> " + value +
         " </Value> </Message> ";
}
// A flag of 1 registers the class for forwarding, 0 takes the registration back.
std::string registration(int on, const std::string& className) {
  return " <Register> " + std::to_string(on) + " </Register> <MessageName> \"" + className +
         "\" </MessageName> ";
}
// The answer text as the XML writer writes it.
std::string answer(std::int64_t id, const std::string& name) {
  // The writer leaves a blank after a number but none after a quoted string, and the tests compare
  // the text byte for byte. An injection that sends nothing is expected as answer(-1, ""), with
  // number -1 and an empty name.
  return "<MessageId>" + std::to_string(id) + " </MessageId>\r\n<MessageName>\"" + name +
         "\"</MessageName>\r\n";
}
// The number in an answer or forwarded text's MessageId.
std::int64_t messageId(const std::string& text) {
  const std::string tag = "<MessageId>";
  const std::size_t at = text.find(tag);
  // A text without the tag gives -2, which stays distinct from the -1 the controller itself
  // answers. The number ends at the blank before the closing tag: "<MessageId>42 </MessageId>"
  // gives 42.
  return at == std::string::npos ? -2 : std::stoll(text.substr(at + tag.size()));
}

class MessageController : public vyxtest::HostUserRuntime<MGC::CMessageControllerMGR> {
 protected:
  // An injection names its class by text in TYPE, so the class has to be registered by name before
  // a test injects it.
  static void SetUpTestSuite() { MSGI::CMsgValue::registerCreator(); }
  void SetUp() override {
    HostUserRuntime::SetUp();
    test_ = &thread("TEST", 15);
    listener_ = makeOn<CValueListener>(*test_);
    sender_ = makeOn<CValueSender>(*test_);
    // Started last, so the listener and the sender already exist when the manager goes through its
    // phases.
    start();
  }
  void TearDown() override {
    // Both objects are destroyed on the thread they were made on, and before the base class takes
    // the runtime down.
    test_->run([this] {
      listener_.reset();
      sender_.reset();
    });
    HostUserRuntime::TearDown();
  }

  Texts inject(const std::string& text) {
    // hostSends returns once the process is at rest, so the answers are already at the port.
    // Taking them also clears them, so each call returns its own answers.
    hostSends(kInjection, portString(text));
    return takeStrings(kInjection);
  }
  void registerFor(const std::string& text) { hostSends(kRegistration, portString(text)); }
  // A message of the class sent by a component of the machine.
  void machineSends(const std::string& name, double value) {
    test_->run([&] { sender_->send(name, value); });
  }
  Texts forwarded() { return takeStrings(kRegistration); }

  vyxtest::CRunner* test_ = nullptr;
  std::unique_ptr<CValueListener> listener_;
  std::unique_ptr<CValueSender> sender_;
};

// --- injection ---

TEST_F(MessageController, AnInjectionOfAKnownClassIsSentAndAnsweredWithItsNumber) {
  const Texts answers = inject(injection("speed", "2.5"));
  ASSERT_EQ(answers.size(), 1u);
  const Texts seen = listener_->seen();
  ASSERT_EQ(seen.size(), 1u);
  // The number answered to the host must be the sequence number the listener saw on the delivered
  // message, so the host can recognise its own injection later.
  const std::int64_t id = messageId(answers[0]);
  EXPECT_EQ(answers[0], answer(id, "CMsgValue"));
  EXPECT_EQ(seen[0], "speed=2.500000#" + std::to_string(id));
}

// Notes, as it is sent, the object its sender speaks for.
class CIdentityProbe final : public MSGI::TMessage<CIdentityProbe, "CIdentityProbe"> {
 public:
  void describe(SERI::ISerContext&) override {}
  void dispatchTo(MSGI::IMsgReceiver&) override {}
  // Overriding the delivery lets the probe record its sender while the message is being sent. It
  // goes to no receiver, and true is returned as for a delivery that worked.
  bool deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver*) override {
    std::lock_guard lk(mutex());
    // Kept as plain addresses that the test compares and never follows, so it does not matter
    // whether the sender still exists by then.
    sources().push_back({getSender(), getSender()->getIdentity()});
    return true;
  }
  struct SSource {
    const void* sender;
    const void* identity;
  };
  // The controller creates the message objects, so the test holds none of them; the notes are
  // static and are reached through the class.
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<SSource>& sources() {
    static std::vector<SSource> all;
    return all;
  }
};

TEST_F(MessageController, EveryInjectionSpeaksForTheController) {
  CIdentityProbe::registerCreator();
  CIdentityProbe::buildPoolAndChannel();
  // The notes are static and outlive a test, so a repeated run in the same process would otherwise
  // count the earlier entries.
  CIdentityProbe::sources().clear();
  (void)inject(" <Message TYPE=\"CIdentityProbe\"> </Message> ");
  (void)inject(" <Message TYPE=\"CIdentityProbe\"> </Message> ");
  std::lock_guard lk(CIdentityProbe::mutex());
  const std::vector<CIdentityProbe::SSource>& sources = CIdentityProbe::sources();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_NE(sources[0].identity, sources[0].sender) << "not the sender of the one injection";
  EXPECT_EQ(sources[0].identity, sources[1].identity) << "a later injection comes from the same object";
  // Two null identities would pass both comparisons above, so null is ruled out here.
  EXPECT_NE(sources[0].identity, nullptr);
}

TEST_F(MessageController, InjectionsThatNameNoMessageAreAnsweredWithMinusOneAndSendNothing) {
  struct SCase {
    const char* what;
    std::string text;
  };
  const std::vector<SCase> cases = {
      {"unknown class", " <Message TYPE=\"CMsgNobodyKnows\"> <Name> \"x\" </Name> </Message> "},
      {"no Message element", " <Other> 1 </Other> "},
      {"empty text", ""},
      {"null message", " <Message TYPE=\"NULL\"/> "},
      {"a Value missing", " <Message TYPE=\"CMsgValue\"> <Name> \"x\" </Name> </Message> "},
      {"a value that is no number", injection("x", "fast")},
      {"no XML at all", "<<<>>>\"\\"},
  };
  for (const SCase& c : cases) {
    // Exactly one answer is expected for each text. The cases that name CMsgValue but lack a
    // usable Value also get the empty name, not the name of the class.
    EXPECT_EQ(inject(c.text), Texts{answer(-1, "")}) << c.what;
  }
  EXPECT_TRUE(listener_->seen().empty());
}

TEST_F(MessageController, OnlyTheFirstTextOfAMessageIsTaken) {
  // Two complete strings, each with its own length, in one port message: the second is neither
  // sent nor answered.
  hostSends(kInjection, portString(injection("first", "1")) + portString(injection("second", "2")));
  EXPECT_EQ(takeStrings(kInjection).size(), 1u);
  const Texts seen = listener_->seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].substr(0, 6), "first=");
}

TEST_F(MessageController, AMessageWithoutAWholeTextIsDroppedAndTheNextOneServed) {
  // The length field announces 16 bytes (0x10, low byte first) but two follow. The size is given
  // explicitly because the literal contains a zero byte.
  hostSends(kInjection, std::string("\x10\0", 2) + "ab");
  // A single byte does not even fill the 16-bit length. It is left undrained, so it is queued
  // together with the valid request behind it.
  host_->port(kInjection)->receive(std::string(1, '\x01'));
  hostSends(kInjection, portString(injection("after", "3")));
  EXPECT_EQ(takeStrings(kInjection).size(), 1u);
  EXPECT_EQ(listener_->seen().size(), 1u);
  EXPECT_TRUE(lines_->has("CMessageSender: a request on port 6 holds no whole text"));
}

TEST_F(MessageController, EveryQueuedRequestIsServedByOneDrain) {
  // Notices that arrive while one is queued are taken along by it.
  for (int i = 0; i < 20; ++i) host_->port(kInjection)->receive(portString(injection("n", std::to_string(i))));
  oxf::VirtualClock::drain();
  EXPECT_EQ(takeStrings(kInjection).size(), 20u);
  EXPECT_EQ(listener_->seen().size(), 20u);
}

// --- registration and forwarding ---

TEST_F(MessageController, ARegisteredClassIsForwardedWithTheInjectionsMessageId) {
  registerFor(registration(1, "CMsgValue"));
  registerFor(registration(1, "CMsgValue"));
  const Texts answers = inject(injection("speed", "2.5"));
  ASSERT_EQ(answers.size(), 1u);
  const Texts texts = forwarded();
  ASSERT_EQ(texts.size(), 1u) << "registered twice, forwarded once";
  const std::int64_t id = messageId(answers[0]);
  // The forwarded text is the message as XML followed by its number, the same one the injection
  // was answered with. The exponent has three digits, so 2.5 reads 2.500000e+000.
  EXPECT_EQ(texts[0], "<Message TYPE=\"CMsgValue\">\r\n  <Name>\"speed\"</Name>\r\n  <Value>2.500000e+000 </Value>\r\n"
                      "</Message>\r\n<MessageId>" + std::to_string(id) + " </MessageId>\r\n");
}

TEST_F(MessageController, MessagesOfTheMachineAreForwardedInTheOrderDelivered) {
  registerFor(registration(1, "CMsgValue"));
  machineSends("a", 1);
  machineSends("b", 2);
  const Texts texts = forwarded();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("\"a\""), std::string::npos);
  EXPECT_NE(texts[1].find("\"b\""), std::string::npos);
  // Sequence numbers grow in the order of sending, so the texts must carry rising numbers as well
  // as stand in order.
  EXPECT_LT(messageId(texts[0]), messageId(texts[1]));
}

TEST_F(MessageController, ForwardingRunsOnTheControllersThreadNeverOnTheSenders) {
  registerFor(registration(1, "CMsgValue"));
  MGC::CMessageReceiver::CReceiver* receiver = manager_->getReceiver()->findReceiver("CMsgValue");
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(receiver->getThread(), manager_->getThread());
  // A synchronous receiver would run inside the sender's call; this one must have its messages
  // queued to the controller's thread.
  EXPECT_FALSE(receiver->isSynchronous());
}

TEST_F(MessageController, UnregisteringStopsForwardingAndAnUnknownUnregistrationChangesNothing) {
  // Nothing is registered yet, so this unregistration finds no entry; the registration further
  // down must still work after it.
  registerFor(registration(0, "CMsgValue"));
  machineSends("never", 1);
  EXPECT_TRUE(forwarded().empty());
  EXPECT_TRUE(takeStrings(kRegistration).empty()) << "a registration is never answered";

  registerFor(registration(1, "CMsgValue"));
  machineSends("now", 2);
  EXPECT_EQ(forwarded().size(), 1u);

  registerFor(registration(0, "CMsgValue"));
  machineSends("gone", 3);
  EXPECT_TRUE(forwarded().empty());
}

TEST_F(MessageController, AnUnknownClassIsIgnored) {
  registerFor(registration(1, "CMsgNobodyKnows"));
  EXPECT_EQ(manager_->getReceiver()->findReceiver("CMsgNobodyKnows"), nullptr);
  EXPECT_TRUE(forwarded().empty());
}

TEST_F(MessageController, AClassNameAsLongAsATextCarriesIsRefusedWithALineCutToSize) {
  // The longest name an injection text has room for, longer than a line.
  const std::string name(SPDI::kMaxPortString - std::string(" <Message TYPE=\"\"/> ").size(), 'C');
  EXPECT_EQ(inject(" <Message TYPE=\"" + name + "\"/> "), Texts{answer(-1, "")});
  // The line's opening words add 33 characters, so 65548 would be needed and the last 13 are cut
  // off.
  EXPECT_TRUE(lines_->has(("No message class registered for: " + name).substr(0, SPDI::kMaxPortString)));
  // A registration's frame takes 58 characters, more than the injection's 20, so the name is
  // shortened to fit: 65400 + 58 = 65458.
  registerFor(registration(1, name.substr(0, 65400)));
  EXPECT_EQ(manager_->getReceiver()->findReceiver(name.substr(0, 65400)), nullptr);
}

TEST_F(MessageController, AnIncompleteRegistrationActsOnTheValuesKeptFromTheLastOne) {
  registerFor(registration(1, "CMsgValue"));
  // The flag reads, the class name does not: the kept name is left.
  registerFor(" <Register> 0 </Register> ");
  machineSends("left", 1);
  // The flag 0 was applied to the kept name CMsgValue, so the short text worked as its
  // unregistration.
  EXPECT_TRUE(forwarded().empty());
}

TEST_F(MessageController, AnUnreadableTextKeepsThePreviousRegistration) {
  registerFor(registration(1, "CMsgValue"));
  registerFor("<<<>>>");
  registerFor("");
  machineSends("kept", 1);
  // Neither text changes the kept flag or name, and the class is still forwarded once, not once
  // for each text received.
  EXPECT_EQ(forwarded().size(), 1u);
}

TEST_F(MessageController, RegistrationsSurviveALinkLossAndAFailedSend) {
  registerFor(registration(1, "CMsgValue"));
  host_->port(kRegistration)->loseConnection();
  // Unlike the parameter controller, which ends all listening on a failed send, this one keeps its
  // registrations.
  host_->port(kRegistration)->failConnection();
  host_->port(kInjection)->loseConnection();
  oxf::VirtualClock::drain();
  machineSends("again", 1);
  EXPECT_EQ(forwarded().size(), 1u);
}

TEST_F(MessageController, ATextTooLongForItsLengthFieldIsNotForwarded) {
  MGC::getTraceSource().setLevel(TCSI::eTraceError);
  registerFor(registration(1, "CMsgValue"));
  // 70000 characters exceed what the 16-bit length of a port string can state, which is 65535.
  machineSends(std::string(70000, 'x'), 1);
  machineSends("small", 2);
  const Texts texts = forwarded();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\"small\""), std::string::npos);
  std::size_t traced = 0;
  for (const std::string& line : lines_->lines()) {
    // rfind from position 0 tests for a prefix. Only the first digit of the length is matched,
    // since the XML around the name adds to the 70000.
    if (line.rfind("MGC/Error/Processing> Message CMsgValue not forwarded: its text of 7", 0) == 0 &&
        line.find(" bytes is longer than 65535") != std::string::npos) {
      ++traced;
    }
  }
  EXPECT_EQ(traced, 1u);
  MGC::getTraceSource().resetLevel();
}

// --- life cycle ---

TEST_F(MessageController, PortsAreOpenedAtResolveAndClosedAtTerminate) {
  // The initialization in SetUp must have been confirmed once and without a fatal error.
  EXPECT_EQ(answers_.log.entries(), Texts{"done"});
  EXPECT_NE(host_->port(kRegistration), nullptr);
  EXPECT_NE(host_->port(kInjection), nullptr);
  registerFor(registration(1, "CMsgValue"));
  // Called here ahead of TearDown, whose own call then returns at once because the fixture
  // remembers it.
  terminate();
  EXPECT_EQ(host_->port(kRegistration), nullptr);
  EXPECT_EQ(host_->port(kInjection), nullptr);
  // The forwarding receivers went with the controller.
  EXPECT_EQ(MSGI::CMsgValue::getReceiverCount(), 1u);
}

// Does not start the manager in SetUp, so a test can occupy a port before the relations are
// resolved.
class MessageControllerResolve : public vyxtest::HostUserRuntime<MGC::CMessageControllerMGR> {};

TEST_F(MessageControllerResolve, FailsWhenAPortIsTaken) {
  struct CNobody final : SPDI::IProtokollCB {
    void onConnectionFailed() override {}
    void onReceived() override {}
    void onSent() override {}
  } nobody;
  // The test takes the injection port first, so the controller's own attempt to open it fails.
  ASSERT_NE(host_->openPort(kInjection, &nobody), nullptr);
  EXPECT_FALSE(resolve());
  EXPECT_NE(host_->port(kRegistration), nullptr) << "the receiver still opened its own";
  // The callback object is local to this test while the host double lives until TearDown, so the
  // port is closed before the object goes.
  host_->closePort(host_->port(kInjection));
}

}  // namespace
}  // namespace message_controller_test
