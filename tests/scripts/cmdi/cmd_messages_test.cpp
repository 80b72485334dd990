// The channel-message commands: sending by class name, waiting for an equal
// message, and copying received messages into session variables.
#include "scripts/cmdi/cmd_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/msg_value.h"
#include "platform/oxf/event_flag.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "scripts/script_fixture.h"

namespace cmd_messages_test {
namespace {

using vyxtest::CXmlCommand;
using vyxtest::nested;
using vyxtest::quoted;
using vyxtest::value;
using vyxtest::variableOf;
using Outcomes = std::vector<std::string>;

// A CMsgValue in a script; a non-empty alias binds the attribute.
std::string valueMessage(const std::string& name, const std::string& number,
                         const std::string& valueAlias = "", const std::string& nameAlias = "") {
  return "<Message TYPE=\"CMsgValue\">" + value("Name", quoted(name), nameAlias) +
         value("Value", number, valueAlias) + "</Message>";
}
CXmlCommand send(const std::string& message) { return {"CCmdMsg", message}; }
CXmlCommand receive(const std::string& timeoutMs, const std::string& message) {
  return {"CCmdReceiveMsg", value("TimeoutMs", timeoutMs) + message};
}
CXmlCommand mirror(const std::string& message) { return {"CCmdReceiveMsgToVariable", message}; }
CXmlCommand check(const std::string& name, const std::string& number) {
  return {"CCmdCheckVariable",
          value("TimeoutMs", "-1") + value("Name", quoted(name)) + value("Value", number)};
}

// Notes "<name>=<value>" for every CMsgValue it takes.
class CValueLog final : public MSGI::CMsgValue::CMsgValueReceiver {
 public:
  void onMessage(MSGI::CMsgValue& message) override {
    log.add(message.Name + "=" + std::to_string(static_cast<int>(message.Value)));
  }
  vyxtest::CStringLog log;
};

class CHostSender final : public MSGI::CMsgValue::CMsgValueSender {};

class MessageCommands : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    MSGI::CMsgValue::registerCreator();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    MSGI::startMessageDelivery();
    host_ = &thread("HOST", 15);
    sender_ = makeOn<CHostSender>(*host_);
  }
  void TearDown() override {
    host_->run([this] {
      sender_.reset();
      receiver_.reset();
    });
    CMDI::getTraceSource().resetLevel();
    ScriptRuns::TearDown();
  }

  // A receiver of CMsgValue on the host's thread.
  CValueLog& listen() {
    host_->run([this] { receiver_ = std::make_unique<CValueLog>(); });
    return *receiver_;
  }
  // The host sends a CMsgValue now.
  void hostSends(const std::string& name, double number) {
    host_->run([&] { sender_->send(name, number); });
  }

  vyxtest::CRunner* host_ = nullptr;
  std::unique_ptr<CHostSender> sender_;
  std::unique_ptr<CValueLog> receiver_;
};

// --- send ---

TEST_F(MessageCommands, AMessageNamedByItsClassReachesItsReceiver) {
  CValueLog& log = listen();
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({send(valueMessage("speed", "2"))}), outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(log.log.entries(), Outcomes{"speed=2"});
}

TEST_F(MessageCommands, WithoutReceiverTheCommandFailsWithAWarning) {
  CMDI::getTraceSource().setLevel(TCSI::eTraceWarning);
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({send(valueMessage("speed", "2"))}), outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CMDI/Warning/Default> CCmdMsg: No Receiver for: CMsgValue"));
}

// Each message keeps the value of its own execution, also when the receiver
// reads it only after the script has changed the variable again.
TEST_F(MessageCommands, ABoundAttributeSendsTheVariableOfThatMoment) {
  CValueLog& log = listen();
  oxf::OMOSEventFlag gate;
  host_->post([&gate] { gate.wait(); });
  oxf::VirtualClock::drain();
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script(
            {vyxtest::setVariable("v", "0"),
             {"CCmdRepeat", value("RepeatCount", "3") + value("AbortOnFailure", "1") +
                                nested("CommandRepeat",
                                       vyxtest::sequence({{"CCmdIncrementVariable",
                                                           value("Name", quoted("v")) + value("Value", "1")},
                                                          send(valueMessage("speed", "0", "v"))}))}}),
        outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"});
  EXPECT_TRUE(log.log.entries().empty()) << "the host's thread is held";
  gate.signal();
  oxf::VirtualClock::drain();
  EXPECT_EQ(log.log.entries(), (Outcomes{"speed=1", "speed=2", "speed=3"}));
}

TEST_F(MessageCommands, CommandsWithoutMessageFail) {
  vyxtest::CExecuterRecorder sending, waiting;
  start(vyxtest::script({{"CCmdMsg", ""}}), sending);
  start(vyxtest::script({{"CCmdReceiveMsg", value("TimeoutMs", "0")}}), waiting);
  EXPECT_EQ(sending.outcomes(), Outcomes{"failed@0"});
  EXPECT_EQ(waiting.outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CCmdMsg: No Sender or Message!"));
  EXPECT_TRUE(traced("CCmdReceiveMsg: No Message!"));
}

TEST_F(MessageCommands, AnUnregisteredMessageClassFailsTheLoadAndIsNamed) {
  CMDI::CCmdExecuter* executer = nullptr;
  bool loaded = true;
  sessionRunner().run([&] {
    executer = new CMDI::CCmdExecuter();
    loaded = executer->loadScriptString(
        vyxtest::script({send("<Message TYPE=\"CMsgNobodyKnows\"><Value>1</Value></Message>")}));
  });
  executers_.push_back(executer);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(traced("CMDI: no message class registered for class: CMsgNobodyKnows"));
}

// --- wait for a message ---

TEST_F(MessageCommands, OnlyAByteForByteEqualMessageEndsTheWait) {
  struct Case {
    const char* name;
    double first;
    bool sendEqual;
    const char* outcome;  // and the milliseconds after the start
    std::uint64_t afterMs;
  };
  constexpr Case cases[] = {
      {"speed", 3, true, "successful", 200},
      {"speedy", 2, true, "successful", 200},
      {"speed", 3, false, "failed", 2000},
  };
  for (const Case& c : cases) {
    vyxtest::CExecuterRecorder outcome;
    const std::uint64_t began = oxf::VirtualClock::nowMs();
    start(vyxtest::script({receive("2000", valueMessage("speed", "2"))}), outcome);
    oxf::VirtualClock::advance(100);
    hostSends(c.name, c.first);
    oxf::VirtualClock::advance(100);
    if (c.sendEqual) hostSends("speed", 2);
    oxf::VirtualClock::advance(2000);
    EXPECT_EQ(outcome.outcomes(),
              Outcomes{std::string(c.outcome) + "@" + std::to_string(began + c.afterMs)})
        << c.name;
  }
}

TEST_F(MessageCommands, AMessageSentBeforeTheWaitIsNotSeen) {
  vyxtest::CExecuterRecorder outcome;
  hostSends("speed", 2);
  start(vyxtest::script({receive("500", valueMessage("speed", "2"))}), outcome);
  oxf::VirtualClock::advance(600);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@500"});
}

// --- copy into variables ---

TEST_F(MessageCommands, ReceivedMessagesAreCopiedIntoTheBoundVariablesAlsoAfterTheScript) {
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer = start(
      vyxtest::script({vyxtest::setVariable("v", "0"), mirror(valueMessage("x", "0", "v")), check("v", "5")}),
      outcome);
  oxf::VirtualClock::advance(50);
  hostSends("x", 3);
  EXPECT_EQ(variableOf(executer, "v"), 3);
  EXPECT_TRUE(outcome.outcomes().empty());
  oxf::VirtualClock::advance(50);
  hostSends("x", 5);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@100"});
  hostSends("y", 7);
  EXPECT_EQ(variableOf(executer, "v"), 7);
}

TEST_F(MessageCommands, ABindingThatCannotBeServedIsTracedAndTheOthersAreWritten) {
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer =
      start(vyxtest::script({mirror(valueMessage("x", "0", "v", "n"))}), outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"});
  hostSends("x", 4);
  EXPECT_TRUE(traced("CCmdReceiveMsgToVariable: String not supported"));
  EXPECT_EQ(variableOf(executer, "v"), 4);
  EXPECT_TRUE(std::isnan(variableOf(executer, "n")));
}

TEST_F(MessageCommands, AMessageWithoutBoundAttributesFailsTheMirror) {
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({mirror(valueMessage("x", "0"))}), outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CCmdReceiveMsgToVariable: No ALIAS-Attributes defined for Message!"));
}

}  // namespace
}  // namespace cmd_messages_test
