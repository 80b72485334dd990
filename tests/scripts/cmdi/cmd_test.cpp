// The command base: start and end through events, the time-out, the trace
// lines, variable bindings and the callback's notifier.
#include "scripts/cmdi/cmd.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/oxf/event_flag.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/xmlenv_stream.h"
#include "support/assertion_catcher.h"

namespace cmd_test {
namespace {

using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;
using Outcomes = std::vector<std::string>;

// A command the test steers, with an attribute of every kind a binding can
// fill.
class CProbe final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CProbe"; }
  void describe(SERI::ISerContext& context) override {
    describeValue(context, "Long", longValue);
    describeValue(context, "Flag", flag);
    describeValue(context, "Count", count);
    describeValue(context, "Small", small);
    describeValue(context, "Ratio", ratio);
    describeValue(context, "Exact", exact);
    describeValue(context, "Label", label);
  }
  void doExecute() override {
    ++works;
    if (endAtOnce) {
      notifySuccessful();
      return;
    }
    if (timeoutMs > 0) startTimeout(timeoutMs);
    if (secondTimeoutMs > 0) startTimeout(secondTimeoutMs);
  }
  void onTimeout() override {
    ++timeouts;
    notifySuccessful();
  }

  // Attributes.
  std::int32_t longValue = 0;
  bool flag = false;
  std::uint16_t count = 0;
  std::int16_t small = 0;
  float ratio = 0;
  double exact = 0;
  std::string label;
  // Behaviour.
  bool endAtOnce = false;
  std::int32_t timeoutMs = 0;
  std::int32_t secondTimeoutMs = 0;
  int works = 0;
  int timeouts = 0;
};

class CommandBase : public vyxtest::ScriptRuntime {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    CMDI::getCmdFactory().registerCreator("CProbe", []() -> CMDI::ICmd* { return new CProbe; });
  }

  // The composite of a script text (read on the test thread).
  CMDI::CCmdComposite& read(const std::string& text) {
    auto& root = keep(new CMDI::CCmdComposite);
    SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    streamer.doReadObject(root);
    EXPECT_EQ(streamer.getState(), SERI::eStateOk) << text;
    return root;
  }
};

// One probe element whose attributes are all bound to the variables of the
// same names.
const std::string kBoundProbe =
    "<Element TYPE=\"CProbe\"><Long alias=\"Long\">0</Long><Flag alias=\"Flag\">0</Flag>"
    "<Count alias=\"Count\">0</Count><Small alias=\"Small\">0</Small>"
    "<Ratio alias=\"Ratio\">0</Ratio><Exact alias=\"Exact\">0</Exact>"
    "<Label>\"x\"</Label></Element>";

TEST_F(CommandBase, OutcomeArrivesThroughTheCallbacksQueueNeverInsideExecute) {
  auto& probe = keep(new CProbe);
  probe.endAtOnce = true;
  int worksDuringExecute = -1;
  Outcomes outcomesDuringExecute{"none asked"};
  sessionRunner().run([&] {
    probe.prepare(&session());
    probe.execute(&recorder());
    worksDuringExecute = probe.works;
    outcomesDuringExecute = recorder().outcomes();
  });
  EXPECT_EQ(worksDuringExecute, 0);
  EXPECT_TRUE(outcomesDuringExecute.empty());
  EXPECT_EQ(recorder().outcomes(), Outcomes{"successful@0"});
  EXPECT_TRUE(recorder().calledOnItsThread());
}

TEST_F(CommandBase, OutcomeIsDeliveredOnTheCallbacksOwnThread) {
  auto& other = thread("OTHER", 12);
  vyxtest::CCmdRecorder elsewhere(other.getReactiveThread());
  auto& probe = keep(new CProbe);
  probe.endAtOnce = true;
  sessionRunner().run([&] {
    probe.prepare(&session());
    probe.execute(&elsewhere);
  });
  EXPECT_EQ(elsewhere.outcomes(), Outcomes{"successful@0"});
  EXPECT_TRUE(elsewhere.calledOnItsThread());
}

TEST_F(CommandBase, EndingBeforeTheTimeoutCancelsIt) {
  auto& probe = keep(new CProbe);
  probe.timeoutMs = 100;
  start(probe);
  oxf::VirtualClock::advance(50);
  sessionRunner().run([&] { probe.notifySuccessful(); });
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(probe.timeouts, 0);
  EXPECT_EQ(recorder().outcomes(), Outcomes{"successful@50"});
}

TEST_F(CommandBase, TimeoutAfterAnAbortCallsNothing) {
  auto& probe = keep(new CProbe);
  probe.timeoutMs = 100;
  start(probe);
  oxf::VirtualClock::advance(50);
  sessionRunner().run([&] { probe.abort(); });
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(probe.timeouts, 0);
  EXPECT_TRUE(recorder().outcomes().empty());
}

TEST_F(CommandBase, EachExecutionArmsAFreshTimeout) {
  auto& probe = keep(new CProbe);
  probe.timeoutMs = 100;
  start(probe);
  oxf::VirtualClock::advance(100);
  sessionRunner().run([&] { probe.execute(&recorder()); });
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(probe.timeouts, 2);
  EXPECT_EQ(recorder().outcomes(), (Outcomes{"successful@100", "successful@200"}));
}

TEST_F(CommandBase, ASecondTimeoutWhileOneIsArmedHasNoEffect) {
  auto& probe = keep(new CProbe);
  probe.timeoutMs = 100;
  probe.secondTimeoutMs = 30;
  start(probe);
  oxf::VirtualClock::advance(300);
  EXPECT_EQ(probe.timeouts, 1);
  EXPECT_EQ(recorder().outcomes(), Outcomes{"successful@100"});
}

TEST_F(CommandBase, TwoOutcomesForOneCallbackAtOnceAreBothDelivered) {
  auto& first = keep(new CProbe);
  auto& second = keep(new CProbe);
  first.timeoutMs = second.timeoutMs = 50;
  sessionRunner().run([&] {
    for (CProbe* probe : {&first, &second}) {
      probe->prepare(&session());
      probe->execute(&recorder());
    }
  });
  oxf::VirtualClock::advance(50);
  EXPECT_EQ(recorder().outcomes(), (Outcomes{"successful@50", "successful@50"}));
}

TEST_F(CommandBase, ACallbackMayGoWhileItsOutcomesAreQueued) {
  oxf::OMThread blocked("BLOCKED");
  blocked.start();
  vyxtest::CRunner blocker(&blocked);
  auto gone = std::make_unique<vyxtest::CCmdRecorder>(&blocked);
  auto& first = keep(new CProbe);
  auto& second = keep(new CProbe);
  first.endAtOnce = second.endAtOnce = true;
  oxf::OMOSEventFlag busy;
  blocker.post([&] { busy.wait(); });
  sessionRunner().run([&] {
    for (CProbe* probe : {&first, &second}) {
      probe->prepare(&session());
      probe->execute(gone.get());
    }
  });
  gone.reset();
  busy.signal();
  oxf::VirtualClock::drain();
  EXPECT_EQ(first.works + second.works, 2);
  blocked.end();
}

TEST_F(CommandBase, AnExecutionAbortedBeforeItsWorkNeverStartsIt) {
  auto& probe = keep(new CProbe);
  probe.endAtOnce = true;
  sessionRunner().run([&] {
    probe.prepare(&session());
    probe.execute(&recorder());
    probe.abort();
  });
  EXPECT_EQ(probe.works, 0);
  EXPECT_TRUE(recorder().outcomes().empty());
}

TEST_F(CommandBase, AnExecutionStartedAgainBeforeTheAbortedStartArrivedWorksOnce) {
  auto& probe = keep(new CProbe);
  probe.endAtOnce = true;
  sessionRunner().run([&] {
    probe.prepare(&session());
    probe.execute(&recorder());
    probe.abort();
    probe.execute(&recorder());
  });
  EXPECT_EQ(probe.works, 1);
  EXPECT_EQ(recorder().outcomes(), Outcomes{"successful@0"});
}

TEST_F(CommandBase, ACommandDeletedWhileItsStartAndTimeoutRequestAreQueuedIsNotReached) {
  auto* first = new CProbe;
  auto* second = new CProbe;
  first->timeoutMs = 100;
  sessionRunner().run([&] {
    first->prepare(&session());
    second->prepare(&session());
    first->execute(&recorder());
    second->execute(&recorder());
  });
  // The first one waits for its time-out; the second one's start and the
  // first one's cancel are queued when both go.
  sessionRunner().run([&] {
    second->abort();
    second->execute(&recorder());
    first->notifySuccessful();
    delete first;
    delete second;
  });
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(recorder().outcomes(), Outcomes{"successful@0"});
}

TEST_F(CommandBase, AnAbortedCommandThatEndsLaterWritesItsLineButTellsNobody) {
  TCSI::CTraceSource source("PROBE", TCSI::eTraceWarning);
  session().setTraceSource(&source);
  vyxtest::CLineCapture lines;
  auto& probe = keep(new CProbe);
  probe.timeoutMs = 100;
  start(probe);
  sessionRunner().run([&] {
    probe.abort();
    probe.notifyFailed();
  });
  oxf::VirtualClock::advance(200);
  session().setTraceSource(nullptr);
  EXPECT_TRUE(recorder().outcomes().empty());
  EXPECT_NE(lines.indexOf("PROBE/Warning/Default> failed:     CProbe  Long=0   Flag=0   Count=0   "
                          "Small=0   Ratio=0.000000e+000   Exact=0.000000e+000   Label=\"\""),
            -1)
      << "with the session's running count back at 0";
}

TEST_F(CommandBase, LinesOfNestedCommandsAreIndentedOneStepMore) {
  TCSI::CTraceSource source("SCRIPT.XML", TCSI::eTraceInfo);
  session().setTraceSource(&source);
  auto& root = keep(new CMDI::CCmdComposite);
  auto* first = new CMDI::CCmdXXXYYY;
  auto* second = new CMDI::CCmdFail;
  root.addCommand(first);
  root.addCommand(second);
  vyxtest::CLineCapture lines;
  EXPECT_EQ(run(root), eCmdFailed);
  session().setTraceSource(nullptr);
  EXPECT_EQ(lines.lines(), (Outcomes{
                               "SCRIPT.XML/Info/Default> executing:  CCmdComposite",
                               "SCRIPT.XML/Info/Default>    executing:  CCmdXXXYYY  MyArgument=1 ",
                               "SCRIPT.XML/Info/Default>    successful: CCmdXXXYYY  MyArgument=1 ",
                               "SCRIPT.XML/Info/Default>    executing:  CCmdFail",
                               "SCRIPT.XML/Warning/Default>    failed:     CCmdFail",
                               "SCRIPT.XML/Warning/Default> failed:     CCmdComposite",
                           }));
}

TEST_F(CommandBase, MisuseIsAnAssertionFailure) {
  CProbe probe;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { probe.execute(&recorder()); }),
            "cmdi/defaultconfig/icmd");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { probe.prepare(nullptr); }), "cmdi/defaultconfig/icmd");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { probe.startTimeout(10); }), "cmdi/defaultconfig/icmd");
  probe.prepare(&session());
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { probe.startTimeout(0); }), "cmdi/defaultconfig/icmd");
}

TEST_F(CommandBase, BoundAttributesTakeTheVariablesConvertedToTheirType) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double longValue, flag, count, small, ratio, exact;
    std::int32_t wantLong;
    bool wantFlag;
    std::uint16_t wantCount;
    std::int16_t wantSmall;
  };
  constexpr std::array<Case, 4> kCases{{
      {2500.7, 0, 7.9, -3.9, 0.1, 0.1, 2500, false, 7, -3},
      {-2500.7, -0.5, -5, 40000, 1, 2, -2500, true, 0, 32767},
      {1e12, 1, 70000, -40000, 1, 2, 2147483647, true, 65535, -32768},
      {kNaN, kNaN, kNaN, kNaN, 1, 2, 0, true, 0, 0},
  }};
  CMDI::CCmdComposite& root = read(vyxtest::script(kBoundProbe, 1));
  auto& probe = static_cast<CProbe&>(*root.getCommands().front());
  probe.endAtOnce = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.longValue);
    setVariable("Long", c.longValue);
    setVariable("Flag", c.flag);
    setVariable("Count", c.count);
    setVariable("Small", c.small);
    setVariable("Ratio", c.ratio);
    setVariable("Exact", c.exact);
    EXPECT_EQ(run(root), eCmdSucceeded);
    EXPECT_EQ(probe.longValue, c.wantLong);
    EXPECT_EQ(probe.flag, c.wantFlag);
    EXPECT_EQ(probe.count, c.wantCount);
    EXPECT_EQ(probe.small, c.wantSmall);
    EXPECT_EQ(probe.ratio, static_cast<float>(c.ratio));
    EXPECT_EQ(probe.exact, c.exact);
  }
}

TEST_F(CommandBase, AMissingVariableFailsTheCommandBeforeItsWork) {
  vyxtest::CLineCapture lines;
  CMDI::CCmdComposite& root = read(vyxtest::script(kBoundProbe, 1));
  auto& probe = static_cast<CProbe&>(*root.getCommands().front());
  setVariable("Flag", 1);
  EXPECT_EQ(run(root), eCmdFailed);
  EXPECT_EQ(probe.works, 0);
  EXPECT_TRUE(lines.has("CProbe: Variable: Long for Attribute: Long not found"));
}

TEST_F(CommandBase, ATextCannotBeBound) {
  vyxtest::CLineCapture lines;
  CMDI::CCmdComposite& root = read(vyxtest::script(
      "<Element TYPE=\"CProbe\"><Long>0</Long><Flag>0</Flag><Count>0</Count><Small>0</Small>"
      "<Ratio>0</Ratio><Exact>0</Exact><Label alias=\"v\">\"x\"</Label></Element>",
      1));
  setVariable("v", 3);
  EXPECT_EQ(run(root), eCmdFailed);
  EXPECT_EQ(static_cast<CProbe&>(*root.getCommands().front()).works, 0);
  EXPECT_TRUE(lines.has("CProbe: String not supported"));
}

TEST_F(CommandBase, AParentKeepsTheBindingsOfEverythingInsideItTheCompositeNone) {
  CMDI::CCmdComposite& root = read(vyxtest::script(
      "<Element TYPE=\"CCmdRepeat\"><RepeatCount>1</RepeatCount><AbortOnFailure>0</AbortOnFailure>"
      "<CommandRepeat TYPE=\"CCmdComposite\"><Commands SIZE=\"1\">" +
          kBoundProbe + "</Commands></CommandRepeat></Element>",
      1));
  auto& repeat = static_cast<CMDI::CCmdRepeat&>(*root.getCommands().front());
  EXPECT_TRUE(root.getVariableBindings().empty());
  EXPECT_EQ(repeat.getVariableBindings().size(), 6u);
  EXPECT_TRUE(repeat.commandRepeat->getVariableBindings().empty());
}

}  // namespace
}  // namespace cmd_test
