// The command factory, the script form and the value tables.
#include "scripts/cmdi/cmd_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmd_value_mapping.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/xmlenv_stream.h"
#include "support/data_root.h"
#include "support/trace_capture.h"

namespace cmd_factory_test {
namespace {

using vyxtest::eCmdFailed;
using vyxtest::eCmdSucceeded;

TEST(CommandFactory, ALaterRegistrationReplacesAnEarlierOne) {
  CMDI::ICmdFactory factory;
  factory.registerCreator("CCmdX", []() -> CMDI::ICmd* { return new CMDI::CCmdFail; });
  factory.registerCreator("CCmdX", []() -> CMDI::ICmd* { return new CMDI::CCmdXXXYYY; });
  std::unique_ptr<SERI::IComplexType> made(factory.create("CCmdX"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->getClassName(), "CCmdXXXYYY");
  EXPECT_EQ(factory.getClassNames(), std::vector<std::string>{"CCmdX"});
}

// A cleared factory is as a new process's: it makes none of the classes
// it knew, and a registration after the clearing makes its class again.
TEST(CommandFactory, AClearedFactoryKnowsNoClassUntilItIsRegisteredAgain) {
  CMDI::ICmdFactory factory;
  factory.registerCreator("CCmdX", []() -> CMDI::ICmd* { return new CMDI::CCmdFail; });
  factory.registerCreator("CCmdY", []() -> CMDI::ICmd* { return new CMDI::CCmdXXXYYY; });
  factory.clear();
  EXPECT_EQ(factory.getClassNames(), std::vector<std::string>{});
  {
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(factory.create("CCmdX"), nullptr);
  }
  factory.registerCreator("CCmdY", []() -> CMDI::ICmd* { return new CMDI::CCmdXXXYYY; });
  std::unique_ptr<SERI::IComplexType> made(factory.create("CCmdY"));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->getClassName(), "CCmdXXXYYY");
  EXPECT_EQ(factory.getClassNames(), std::vector<std::string>{"CCmdY"});
}

TEST(CommandFactory, AnUnknownClassGivesNoCommandAndAnErrorLineNamingIt) {
  CMDI::ICmdFactory factory;
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(factory.create("CCmdMissing"), nullptr);
  EXPECT_EQ(trace.lines, std::vector<std::string>{"CMDI/Error/Default> CMDI::ICmdFactory: no class "
                                                  "creator registered for class: CCmdMissing"});
}

TEST(CommandFactory, RegistersEveryCommandOfThePackage) {
  CMDI::registerCommands();
  for (const char* name :
       {"CCmdWaitVariable", "CCmdObserveVariable", "CCmdTimeToVariable", "CCmdCopyFile",
        "CCmdMapVariableValues", "CCmdCalculateVariable", "CCmdSendVariable", "CCmdAbortSession",
        "CCmdCalculateVariablePermanent", "CCmdConditional", "CCmdRepeat", "CCmdWait", "CCmdXXXYYY",
        "CCmdTryCatch", "CCmdIncrementVariable", "CCmdCompareVariable", "CCmdParallel", "CCmdFail",
        "CCmdCheckVariable", "CCmdSetVariable", "CCmdComposite", "CCmdValueMapping"}) {
    std::unique_ptr<CMDI::ICmd> made(CMDI::getCmdFactory().createCommand(name));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->getClassName(), name);
  }
}

class ScriptForm : public vyxtest::ScriptRuntime {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }

  // The command read from one element of its class.
  template <class T>
  T& read(const std::string& element) {
    auto& root = keep(new CMDI::CCmdComposite);
    const std::string text = vyxtest::script(element, 1);
    SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    streamer.doReadObject(root);
    EXPECT_EQ(streamer.getState(), SERI::eStateOk) << text;
    return dynamic_cast<T&>(*root.getCommands().at(0));
  }
};

TEST_F(ScriptForm, AScriptNamingAnUnknownClassDoesNotLoadAndTheLineNamesIt) {
  vyxtest::CLineCapture lines;
  CMDI::CCmdExecuter* executer = nullptr;
  bool loaded = true;
  sessionRunner().run([&] {
    executer = new CMDI::CCmdExecuter();
    loaded = executer->loadScriptString(vyxtest::script("<Element TYPE=\"CCmdNoSuch\"/>", 1));
  });
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(lines.has("CMDI::ICmdFactory: no class creator registered for class: CCmdNoSuch"));
  EXPECT_TRUE(lines.has("Failed to load in ScriptString"));
  terminate(*executer);
}

TEST_F(ScriptForm, AValueTableMapsItsKeysExactly) {
  auto& table = read<CMDI::CCmdValueMapping>(
      "<Element TYPE=\"CCmdValueMapping\"><Name>\"t\"</Name><Type>3</Type><Size>3</Size>"
      "<Key>2</Key><Value>20</Value><Key>1</Key><Value>10</Value><Key>2</Key><Value>22</Value>"
      "</Element>");
  EXPECT_EQ(table.name, "t");
  EXPECT_EQ(table.type, 3);
  double value = 0;
  EXPECT_TRUE(table.lookup(1, value));
  EXPECT_EQ(value, 10);
  EXPECT_TRUE(table.lookup(2, value));
  EXPECT_EQ(value, 22) << "a later pair with an equal key replaces the earlier one";
  EXPECT_FALSE(table.lookup(1.5, value));
  EXPECT_FALSE(table.lookup(std::nan(""), value));
}

TEST_F(ScriptForm, AValueTableIsWrittenInAscendingKeyOrderAndReadsBackTheSame) {
  CMDI::CCmdValueMapping table;
  table.name = "t";
  table.table = {{2.0, 20.0}, {-1.0, 5.0}};
  std::string text = "<OBJECT>";
  {
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLENVStreamer streamer(&writer);
    streamer.doWriteObject(table);
  }
  text += "</OBJECT>";
  EXPECT_LT(text.find("-1.000000e+000"), text.find("2.000000e+000"));
  CMDI::CCmdValueMapping back;
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  streamer.doReadObject(back);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk) << text;
  EXPECT_EQ(back.table, table.table);
}

TEST_F(ScriptForm, ASizeLargerThanThePairsGivenFailsTheReadAtOnce) {
  CMDI::CCmdValueMapping table;
  const std::string text =
      "<OBJECT><CCmdValueMapping><Name>t</Name><Type>0</Type><Size>2147483647</Size>"
      "<Key>1</Key><Value>1</Value></CCmdValueMapping></OBJECT>";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  streamer.doReadObject(table);
  EXPECT_EQ(streamer.getState(), SERI::eStateBadFormat);
}

TEST_F(ScriptForm, TheTableExecutedLastIsFoundAndAbortingEitherRemovesTheName) {
  auto& first = keep(new CMDI::CCmdValueMapping);
  auto& second = keep(new CMDI::CCmdValueMapping);
  first.name = second.name = "t";
  EXPECT_EQ(run(first), eCmdSucceeded);
  EXPECT_EQ(run(second), eCmdSucceeded);
  CMDI::CCmdValueMapping::CValueMappingContext* tables = first.getMappingContext();
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->findMapping("t"), &second);
  sessionRunner().run([&] { first.abort(); });
  EXPECT_EQ(tables->findMapping("t"), nullptr);
  sessionRunner().run([&] { second.abort(); });
  EXPECT_EQ(tables->findMapping("t"), nullptr);
}

TEST_F(ScriptForm, TheDictionaryHoldsOneCommandOfEveryRegisteredClass) {
  vyxtest::CDataRoot root;
  ASSERT_TRUE(CMDI::writeCmdDictionary());
  const std::string text = root.read("CmdXMLDictionary.xml");
  std::size_t last = 0;
  for (const std::string& name : CMDI::getCmdFactory().getClassNames()) {
    const std::size_t at = text.find("v=\"" + name + "\"");
    EXPECT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name << " in name order";
    last = at;
  }
}

}  // namespace
}  // namespace cmd_factory_test
