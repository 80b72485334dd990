// The command script interpreter as the host sees it through the host
// link's ports 2 and 22, played by the host double, on virtual time.
#include "scripts/csi/command_script_interpreter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/helpers/helpers.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/csi/command_script_interpreter_mgr.h"
#include "scripts/csi/csi_trace.h"
#include "scripts/script_fixture.h"
#include "serialization/seri/buffer_readers.h"
#include "support/host_double.h"

namespace command_script_interpreter_test {
namespace {

using vyxtest::CXmlCommand;
using vyxtest::quoted;
using vyxtest::value;
using Texts = std::vector<std::string>;
using TInterpreter = CSI::CCommandScriptInterpreter;

// A command stream around the script; the length field as given, else the
// script's length right-aligned.
std::string command(const std::string& script, std::optional<std::string> lengthField = std::nullopt) {
  const std::string field = lengthField ? *lengthField : helpers::padLeft(std::to_string(script.size()), ' ', 10);
  return std::string(TInterpreter::kCommandStart) + field + script + TInterpreter::kCommandEnd;
}

// A response stream taken apart; `framed` is false when it is not one.
struct CResponse {
  bool framed = false;
  std::string lengthField;
  std::string xml;
};
CResponse parse(const std::string& stream) {
  const std::string start = TInterpreter::kResponseStart;
  const std::string end = TInterpreter::kResponseEnd;
  CResponse response;
  if (stream.size() < start.size() + 10 + end.size() || stream.compare(0, start.size(), start) != 0 ||
      stream.compare(stream.size() - end.size(), end.size(), end) != 0) {
    return response;
  }
  response.framed = true;
  response.lengthField = stream.substr(start.size(), 10);
  response.xml = stream.substr(start.size() + 10, stream.size() - start.size() - 10 - end.size());
  return response;
}
// The XML of a result, as the XML writer writes it.
std::string resultXml(const char* outcome, const std::vector<std::pair<std::string, std::string>>& variables) {
  std::string xml = "<Result ID=\"1 \"  VERSION=\"0 \">\r\n  <Successful>\"" + std::string(outcome) +
                    "\"</Successful>\r\n  <Variable SIZE=\"" + std::to_string(variables.size()) + " \">\r\n";
  if (variables.empty()) xml += "    ";
  bool first = true;
  for (const auto& [name, number] : variables) {
    xml += first ? "        " : "    ";
    first = false;
    xml += "<Key>\"" + name + "\"</Key>\r\n    <Value TYPE=\"CVariable\">\r\n      <VariableValue>" + number +
           " </VariableValue>\r\n    </Value>\r\n";
  }
  return xml + "\r\n  </Variable>\r\n</Result>\r\n";
}
// A port 22 request: one string.
std::string request(const std::string& text) {
  return vyxtest::message([&](SERI::CBinaryBufferWriter& w) { w.writeString(text); });
}
// The strings of a port 22 answer.
Texts strings(const std::string& stream) {
  SERI::CBinaryBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
  Texts texts;
  while (reader.getRemaining() > 0) {
    std::string text;
    reader.readString(text);
    if (!reader.isGood()) break;
    texts.push_back(text);
  }
  return texts;
}

// Notes how the phase tokens were answered.
class CPhaseAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { log.add("done"); }
  void confirmFatalError() override { log.add("fatal"); }
  vyxtest::CStringLog log;
};

// The interpreter's manager taken through its phases on its own thread, with
// the host played by the test.
class Interpreter : public vyxtest::ScriptRuntime {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    ScriptRuntime::SetUp();
    lines_.emplace();
    CSI::getTraceSource().setLevel(TCSI::eTraceInfo);
    host_ = std::make_unique<vyxtest::CHostDouble>();
    manager_ = std::make_unique<CSI::CCommandScriptInterpreterMGR>();
    manager_->registerWithThreadManager();
    csi_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
    bool resolved = false;
    csi_->run([&] {
      manager_->doCreateSubSystem();
      resolved = manager_->doReadConfiguration() && manager_->doResolveRelations();
      manager_->doInitialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers_)));
    });
    ASSERT_TRUE(resolved);
    ASSERT_EQ(answers_.log.entries(), Texts{"done"});
  }
  void TearDown() override {
    csi_->run([&] {
      manager_->doPrepareTerminate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers_)));
    });
    csi_->run([&] { manager_->doTerminate(); });
    csi_.reset();
    manager_.reset();
    host_.reset();
    CSI::getTraceSource().resetLevel();
    lines_.reset();
    ScriptRuntime::TearDown();
  }

  TInterpreter& interpreter() { return *manager_->getInterpreter(); }
  vyxtest::CHostPort& commands() { return *host_->port(2); }
  vyxtest::CHostPort& variables() { return *host_->port(22); }
  // The host sends a stream on port 2; the process comes to rest.
  void send(const std::string& stream) {
    commands().receive(stream);
    oxf::VirtualClock::drain();
  }
  void ask(const std::string& text) {
    variables().receive(request(text));
    oxf::VirtualClock::drain();
  }
  // The responses sent on port 2 since the last call.
  Texts responses() {
    Texts all = commands().sent();
    commands().clearSent();
    return all;
  }
  Texts answers() {
    Texts all;
    for (const std::string& stream : variables().sent()) {
      const Texts texts = strings(stream);
      std::string joined;
      for (const std::string& t : texts) joined += (joined.empty() ? "" : "|") + t;
      all.push_back(joined);
    }
    variables().clearSent();
    return all;
  }
  bool traced(const std::string& text) { return vyxtest::hasLineWith(*lines_, text); }

  std::optional<vyxtest::CLineCapture> lines_;
  std::unique_ptr<vyxtest::CHostDouble> host_;
  std::unique_ptr<CSI::CCommandScriptInterpreterMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> csi_;
  CPhaseAnswers answers_;
};

const std::string kTwoVariables =
    vyxtest::script({vyxtest::setVariable("b", "2"), vyxtest::setVariable("a", "1")});
const std::string kFailedWithout = resultXml(TInterpreter::kFailed, {});

// --- framing ---

TEST_F(Interpreter, AScriptRunsAndItsResultGoesBackFramedWithItsLength) {
  EXPECT_TRUE(traced("CSI/Info/Processing> CSI Running"));
  send(command(kTwoVariables));
  const Texts sent = responses();
  ASSERT_EQ(sent.size(), 1u);
  const CResponse response = parse(sent.front());
  ASSERT_TRUE(response.framed) << sent.front();
  EXPECT_EQ(response.xml, resultXml(TInterpreter::kSuccessful,
                                    {{"a", "1.000000e+000"}, {"b", "2.000000e+000"}}));
  EXPECT_EQ(response.lengthField, helpers::padLeft(std::to_string(response.xml.size()), ' ', 10));
  EXPECT_EQ(interpreter().getRunningScript(), nullptr) << "the next command may start a script";
  EXPECT_TRUE(traced("CSI/Info/Processing> CommandExecution Result:"));
}

TEST_F(Interpreter, AScriptWithoutVariablesAnswersAnEmptyMap) {
  send(command(vyxtest::script({vyxtest::wait("10")})));
  oxf::VirtualClock::advance(10);
  const Texts sent = responses();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(parse(sent.front()).xml, resultXml(TInterpreter::kSuccessful, {}));
}

TEST_F(Interpreter, CommandsInTheirAcceptedSpellingsRunTheirScript) {
  const std::string script = vyxtest::script({vyxtest::setVariable("x", "1")});
  const std::string length = std::to_string(script.size());
  const std::string trailing = script + " \r\n\r\n";
  const std::array<std::string, 5> streams{
      "garbage <<CSI <CSI_Comman<" + command(script),
      command(script, "0000000" + length),
      command(script, length + "       "),
      command(trailing, helpers::padLeft(std::to_string(trailing.size()), ' ', 10)),
      command(script) + "bytes after the end tag",
  };
  for (const std::string& stream : streams) {
    send(stream);
    const Texts sent = responses();
    ASSERT_EQ(sent.size(), 1u) << stream;
    EXPECT_EQ(parse(sent.front()).xml, resultXml(TInterpreter::kSuccessful, {{"x", "1.000000e+000"}}))
        << stream;
  }
}

TEST_F(Interpreter, AStreamThatIsNoCommandIsAnsweredAsFailedAndTheNextOneRuns) {
  const std::string script = vyxtest::script({vyxtest::setVariable("x", "1")});
  const std::string length = std::to_string(script.size());
  const std::array<std::string, 10> streams{
      "",
      "no command at all",
      "<CSI_Command>   12",
      command(script, "12abc     "),
      command(script, "-" + helpers::padLeft(length, ' ', 9)),
      command(script, "+" + helpers::padLeft(length, ' ', 9)),
      command(script, "9999999999"),
      command(script, helpers::padLeft(std::to_string(script.size() - 1), ' ', 10)),
      command(script).substr(0, command(script).size() - 1),
      command("<OBJECT><CCmdNobodyKnows/></OBJECT>"),
  };
  for (const std::string& stream : streams) {
    send(stream);
    const Texts sent = responses();
    ASSERT_EQ(sent.size(), 1u) << stream;
    EXPECT_EQ(parse(sent.front()).xml, kFailedWithout) << stream;
    EXPECT_TRUE(traced("CSI/Warning/Processing> Command not run: ")) << stream;
  }
  send(command(script));
  EXPECT_EQ(parse(responses().front()).xml, resultXml(TInterpreter::kSuccessful, {{"x", "1.000000e+000"}}));
}

// --- one script at a time ---

TEST_F(Interpreter, ASecondCommandAbortsTheRunningScriptAndIsNotRun) {
  send(command(vyxtest::script({vyxtest::setVariable("first", "1"), vyxtest::wait("1000")})));
  oxf::VirtualClock::advance(100);
  EXPECT_TRUE(responses().empty());
  send(command(vyxtest::script({vyxtest::setVariable("second", "1")})));
  const Texts sent = responses();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(parse(sent.front()).xml, resultXml(TInterpreter::kFailed, {{"first", "1.000000e+000"}}));
  oxf::VirtualClock::advance(2000);
  EXPECT_TRUE(responses().empty()) << "the second script never ran";
}

TEST_F(Interpreter, ALostConnectionOrAnUnsentStreamAbortsTheRunningScript) {
  for (const bool lost : {true, false}) {
    send(command(vyxtest::script({vyxtest::wait("1000")})));
    if (lost) {
      commands().loseConnection();
    } else {
      commands().failConnection();
    }
    oxf::VirtualClock::drain();
    const Texts sent = responses();
    ASSERT_EQ(sent.size(), 1u) << lost;
    EXPECT_EQ(parse(sent.front()).xml, kFailedWithout) << lost;
  }
  commands().failConnection();
  oxf::VirtualClock::drain();
  EXPECT_TRUE(responses().empty()) << "nothing runs, nothing to answer";
}

TEST_F(Interpreter, AfterPrepareTerminateCommandsAreNotServed) {
  csi_->run([&] {
    manager_->doPrepareTerminate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers_)));
  });
  EXPECT_FALSE(interpreter().isWorking());
  send(command(kTwoVariables));
  EXPECT_TRUE(responses().empty());
}

// --- port 22 ---

class InterpreterVariables : public Interpreter {
 protected:
  void SetUp() override {
    Interpreter::SetUp();
    send(command(vyxtest::script({vyxtest::setVariable("speed", "12.5"), vyxtest::setVariable("a", "-1"),
                                  {"CCmdCheckVariable", value("TimeoutMs", "-1") + value("Name", quoted("speed")) +
                                                            value("Value", "3.25")}})));
  }
};

TEST_F(InterpreterVariables, AQuestionMarkAnswersEveryVariableInNameOrder) {
  ask("?");
  EXPECT_EQ(answers(), (Texts{"a -1.000000", "speed 12.500000"}));
}

TEST_F(InterpreterVariables, ANameWithAQuestionMarkAnswersItsValueOrThreeDashes) {
  ask("speed ?");
  ask("nope ?");
  EXPECT_EQ(answers(), (Texts{"speed 12.500000", "nope| ---"}));
}

TEST_F(InterpreterVariables, ANameWithANumberSetsAnExistingVariable) {
  ask("a 7");
  ask("a not a number");
  ask("new 5");
  ask("?");
  EXPECT_EQ(answers(), (Texts{"a 0.000000", "speed 12.500000"}));
  ask("speed 3.25");
  const Texts sent = responses();
  ASSERT_EQ(sent.size(), 1u) << "the waiting check saw its value";
  EXPECT_EQ(parse(sent.front()).xml, resultXml(TInterpreter::kSuccessful,
                                               {{"a", "0.000000e+000"}, {"speed", "3.250000e+000"}}));
}

TEST_F(InterpreterVariables, AbortEndsTheScriptAsFailed) {
  ask("$abort 1");
  const Texts sent = responses();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(parse(sent.front()).xml, resultXml(TInterpreter::kFailed,
                                               {{"a", "-1.000000e+000"}, {"speed", "1.250000e+001"}}));
}

TEST_F(Interpreter, WithoutARunningScriptQuestionsFindNothing) {
  ask("?");
  ask("speed ?");
  ask("speed 3");
  EXPECT_EQ(answers(), Texts{"speed| ---"});
  variables().receive("\x05");
  oxf::VirtualClock::drain();
  EXPECT_TRUE(traced("Variable request not read"));
}

// --- life cycle ---

TEST_F(Interpreter, AResponseAfterTheHostLinkHasGoneIsOnlyTraced) {
  send(command(vyxtest::script({vyxtest::wait("100"), vyxtest::setVariable("x", "1")})));
  host_.reset();
  oxf::VirtualClock::advance(100);
  EXPECT_TRUE(traced("CSI/Warning/Processing> The response was not sent: port 2 is closed"));
}

TEST_F(Interpreter, RelationsNeedTheHostLinkAndBothPorts) {
  CSI::CCommandScriptInterpreterMGR other;
  other.registerWithThreadManager();
  vyxtest::CRunner onOther(other.getThread());
  bool resolved = true;
  onOther.run([&] {
    other.doCreateSubSystem();
    resolved = other.doResolveRelations();
  });
  EXPECT_FALSE(resolved) << "ports 2 and 22 are taken";
  host_.reset();
  onOther.run([&] { resolved = other.doResolveRelations(); });
  EXPECT_FALSE(resolved) << "no host link";
  onOther.run([&] { other.doTerminate(); });
}

}  // namespace
}  // namespace command_script_interpreter_test
