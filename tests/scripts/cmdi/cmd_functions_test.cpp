// Functions, script files and command locks, run as whole scripts.
#include "scripts/cmdi/cmd_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/data_root.h"

namespace cmd_functions_test {
namespace {

using vyxtest::CXmlCommand;
using vyxtest::nested;
using vyxtest::quoted;
using vyxtest::value;
using vyxtest::variableOf;
using Outcomes = std::vector<std::string>;

CXmlCommand define(const std::string& name, const CXmlCommand& body) {
  return {"CCmdFunctionDefine", value("FunctionName", quoted(name)) + nested("Commands", body)};
}
CXmlCommand call(const std::string& name) {
  return {"CCmdFunctionExecute", value("FunctionName", quoted(name))};
}
CXmlCommand increment(const std::string& name) {
  return {"CCmdIncrementVariable", value("Name", quoted(name)) + value("Value", "1")};
}
CXmlCommand fromFile(const std::string& fileName) {
  return {"CCmdFromFile", value("FileName", quoted(fileName))};
}
CXmlCommand underLock(const std::string& id, const std::optional<CXmlCommand>& body) {
  return {"CCmdLock", value("Id", id) + (body ? nested("NestedCommands", *body) : "")};
}
CXmlCommand tryCatch(const CXmlCommand& body) {
  return {"CCmdTryCatch", nested("CommandTry", body)};
}
// Backslashes as a script's text values write them.
std::string escaped(const std::string& path) {
  std::string text;
  for (char c : path) {
    if (c == '\\') text += '\\';
    text += c;
  }
  return text;
}

class ScriptFunctions : public vyxtest::ScriptRuns {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }
};

// --- functions ---

TEST_F(ScriptFunctions, AFunctionCalledBeforeItsDefinitionRunsItsBody) {
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer = start(
      vyxtest::script({vyxtest::setVariable("x", "0"), call("f"), call("f"),
                       define("f", vyxtest::sequence({increment("x"), vyxtest::wait("10")}))}),
      outcome);
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@20"});
  EXPECT_EQ(variableOf(executer, "x"), 2);
}

TEST_F(ScriptFunctions, AfterTheScriptItsFunctionsAreGoneFromItsSession) {
  vyxtest::CExecuterRecorder first;
  CMDI::CCmdExecuter& executer =
      start(vyxtest::script({define("f", vyxtest::setVariable("x", "1")), call("f")}), first);
  EXPECT_EQ(first.outcomes(), Outcomes{"successful@0"});
  const std::int32_t session = executer.getSession()->getSessionId();
  EXPECT_EQ(CMDI::CFunctionTable::find(session), nullptr);

  sessionRunner().run([&] { ASSERT_TRUE(executer.loadScriptString(vyxtest::script({call("f")}))); });
  vyxtest::CExecuterRecorder second;
  execute(executer, &second);
  EXPECT_EQ(second.outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CCmdFunctionExecute: No Function!"));
}

TEST_F(ScriptFunctions, SessionsRunTheirOwnFunctionOfTheSameName) {
  vyxtest::CRunner& other = thread("OTHER", 15);
  vyxtest::CExecuterRecorder one, two;
  CMDI::CCmdExecuter& first = start(
      vyxtest::script({define("f", vyxtest::setVariable("x", "1")), vyxtest::wait("10"), call("f")}),
      one);
  CMDI::CCmdExecuter& second = start(
      vyxtest::script({define("f", vyxtest::setVariable("x", "2")), vyxtest::wait("10"), call("f")}),
      two, &other);
  oxf::VirtualClock::advance(10);
  EXPECT_EQ(one.outcomes(), Outcomes{"successful@10"});
  EXPECT_EQ(two.outcomes(), Outcomes{"successful@10"});
  EXPECT_EQ(variableOf(first, "x"), 1);
  EXPECT_EQ(variableOf(second, "x"), 2);
}

TEST_F(ScriptFunctions, ASecondDefinitionOfANameFailsAndTheFirstStays) {
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer =
      start(vyxtest::script({define("f", vyxtest::setVariable("x", "1")),
                             tryCatch(define("f", vyxtest::setVariable("x", "2"))), call("f")}),
            outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(variableOf(executer, "x"), 1);
  EXPECT_TRUE(traced("CCmdFunctionDefine: Function defined twice: f"));
}

TEST_F(ScriptFunctions, AFunctionThatCallsItselfFailsInsteadOfRunningItsBodyTwice) {
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer = start(
      vyxtest::script({vyxtest::setVariable("n", "0"),
                       define("f", vyxtest::sequence({increment("n"), call("f")})), call("f")}),
      outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@0"});
  EXPECT_EQ(variableOf(executer, "n"), 1);
  EXPECT_TRUE(traced("CCmdFunctionExecute: Function is running already: f"));
}

TEST_F(ScriptFunctions, ADefinitionWithoutBodyFailsAndEntersNothing) {
  vyxtest::CExecuterRecorder outcome;
  start(vyxtest::script({{"CCmdFunctionDefine", value("FunctionName", quoted("f"))}}), outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@0"});
  EXPECT_TRUE(traced("CCmdFunctionDefine: No Commands for Function: f"));
}

TEST(FunctionTable, OnlyTheDefineThatEnteredANameTakesItOut) {
  CMDI::CCmdXXXYYY first, second, body;
  ASSERT_TRUE(CMDI::CFunctionTable::defineFunction(9101, "f", &first, &body));
  EXPECT_FALSE(CMDI::CFunctionTable::defineFunction(9101, "f", &second, &body));
  CMDI::CFunctionTable::undefineFunction(9101, "f", &second);
  EXPECT_EQ(CMDI::CFunctionTable::lookUpFunction(9101, "f"), &body);
  CMDI::CFunctionTable::undefineFunction(9101, "f", &first);
  EXPECT_EQ(CMDI::CFunctionTable::lookUpFunction(9101, "f"), nullptr);
  EXPECT_EQ(CMDI::CFunctionTable::find(9101), nullptr);
}

// --- script files ---

class ScriptFiles : public ScriptFunctions {
 protected:
  void SetUp() override {
    ScriptFunctions::SetUp();
    root_.emplace();
    std::filesystem::create_directories(root_->file("sub/deeper"));
    root_->write("inc.xml", vyxtest::script({increment("y")}));
    root_->write("sub/deeper/inc.xml", vyxtest::script({increment("y"), increment("y")}));
  }
  void TearDown() override {
    ScriptFunctions::TearDown();
    root_.reset();
  }
  std::optional<vyxtest::CDataRoot> root_;
};

TEST_F(ScriptFiles, AFileOfTheDataRootOrBelowAFolderRunsInPlace) {
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer =
      start(vyxtest::script({vyxtest::setVariable("y", "0"), fromFile("inc.xml"),
                             fromFile(escaped("V:\\sub\\deeper\\inc.xml")),
                             fromFile(escaped("sub\\deeper\\inc.xml"))}),
            outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(variableOf(executer, "y"), 5);
}

TEST_F(ScriptFiles, AFileIsReadOnceForEveryRunOfItsCommand) {
  vyxtest::CExecuterRecorder first;
  CMDI::CCmdExecuter& executer =
      start(vyxtest::script({vyxtest::setVariable("y", "0"), fromFile("inc.xml")}), first);
  root_->write("inc.xml", vyxtest::script({{"CCmdFail", ""}}));
  vyxtest::CExecuterRecorder second;
  execute(executer, &second);
  EXPECT_EQ(first.outcomes(), Outcomes{"successful@0"});
  EXPECT_EQ(second.outcomes(), Outcomes{"successful@0"});
}

TEST_F(ScriptFiles, AFileThatDoesNotLoadFailsItsCommandWhenItRuns) {
  const std::string outside = (std::filesystem::path(root_->path()).parent_path() / "outside.xml").string();
  std::filesystem::remove(outside);
  {
    std::ofstream(outside) << vyxtest::script({vyxtest::setVariable("stolen", "1")});
  }
  for (const std::string& name : std::vector<std::string>{"missing.xml", escaped("..\\outside.xml"), "../outside.xml",
                                 outside, "broken.xml"}) {
    root_->write("broken.xml", "<OBJECT><CCmdComposite");
    vyxtest::CExecuterRecorder outcome;
    CMDI::CCmdExecuter& executer = start(
        vyxtest::script({vyxtest::setVariable("before", "1"), vyxtest::wait("10"), fromFile(name),
                         vyxtest::setVariable("after", "1")}),
        outcome);
    EXPECT_TRUE(traced("Failed to load: ")) << name;
    EXPECT_TRUE(outcome.outcomes().empty()) << name;
    oxf::VirtualClock::advance(10);
    EXPECT_EQ(outcome.outcomes().size(), 1u);
    EXPECT_EQ(outcome.outcomes().front().rfind("failed", 0), 0u) << name;
    EXPECT_EQ(variableOf(executer, "before"), 1) << name;
    EXPECT_TRUE(std::isnan(variableOf(executer, "after"))) << name;
    EXPECT_TRUE(std::isnan(variableOf(executer, "stolen"))) << name;
  }
  std::filesystem::remove(outside);
}

TEST_F(ScriptFiles, AFileThatIncludesItselfStopsAtTheNestingLimit) {
  root_->write("loop.xml", vyxtest::script({increment("y"), fromFile("loop.xml")}));
  vyxtest::CExecuterRecorder outcome;
  CMDI::CCmdExecuter& executer =
      start(vyxtest::script({vyxtest::setVariable("y", "0"), fromFile("loop.xml")}), outcome);
  EXPECT_EQ(outcome.outcomes(), Outcomes{"failed@0"});
  EXPECT_EQ(variableOf(executer, "y"), CMDI::CCmdFromFile::kMaxNesting);
  EXPECT_TRUE(traced("Failed to load: loop.xml (script files nested too deep)"));
}

// --- locks ---

class ScriptLocks : public ScriptFunctions {
 protected:
  void SetUp() override {
    ScriptFunctions::SetUp();
    for (const char* name : {"S1", "S2", "S3"}) runners_.push_back(&thread(name, 15));
  }
  std::vector<vyxtest::CRunner*> runners_;
};

TEST_F(ScriptLocks, SessionsWithTheSameIdRunOneAfterTheOtherOthersAtOnce) {
  vyxtest::CExecuterRecorder one, two, three;
  start(vyxtest::script({underLock("5", vyxtest::wait("100"))}), one, runners_[0]);
  start(vyxtest::script({underLock("5", vyxtest::wait("10"))}), two, runners_[1]);
  start(vyxtest::script({underLock("6", vyxtest::wait("10"))}), three, runners_[2]);
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(one.outcomes(), Outcomes{"successful@100"});
  EXPECT_EQ(two.outcomes(), Outcomes{"successful@110"});
  EXPECT_EQ(three.outcomes(), Outcomes{"successful@10"});
}

TEST_F(ScriptLocks, AnAbortedWaiterLetsTheNextOneGo) {
  vyxtest::CExecuterRecorder one, two, three;
  start(vyxtest::script({underLock("5", vyxtest::wait("100"))}), one, runners_[0]);
  CMDI::CCmdExecuter& waiting =
      start(vyxtest::script({underLock("5", vyxtest::setVariable("ran", "1"))}), two, runners_[1]);
  start(vyxtest::script({underLock("5", vyxtest::wait("10"))}), three, runners_[2]);
  oxf::VirtualClock::advance(50);
  waiting.setSessionVariable("$abort", 1);
  oxf::VirtualClock::advance(150);
  EXPECT_EQ(one.outcomes(), Outcomes{"successful@100"});
  EXPECT_EQ(two.outcomes(), Outcomes{"failed@50"});
  EXPECT_EQ(three.outcomes(), Outcomes{"successful@110"});
  EXPECT_TRUE(std::isnan(variableOf(waiting, "ran")));
}

TEST_F(ScriptLocks, AFailingNestedCommandReleasesTheLock) {
  vyxtest::CExecuterRecorder one, two;
  start(vyxtest::script({underLock("5", {{"CCmdFail", ""}})}), one, runners_[0]);
  start(vyxtest::script({underLock("5", vyxtest::wait("10"))}), two, runners_[1]);
  oxf::VirtualClock::advance(20);
  EXPECT_EQ(one.outcomes(), Outcomes{"failed@0"});
  EXPECT_EQ(two.outcomes(), Outcomes{"successful@10"});
}

TEST_F(ScriptLocks, ALockWithoutNestedCommandSucceedsOnceItIsGranted) {
  vyxtest::CExecuterRecorder one, two;
  start(vyxtest::script({underLock("5", vyxtest::wait("100"))}), one, runners_[0]);
  start(vyxtest::script({underLock("5", std::nullopt), underLock("5", std::nullopt)}), two, runners_[1]);
  oxf::VirtualClock::advance(200);
  EXPECT_EQ(two.outcomes(), Outcomes{"successful@100"});
}

}  // namespace
}  // namespace cmd_functions_test
