// The bus message types: names, ids, the dump text of every type and the
// numbering of message boxes.
#include "core/msbi/msg_types.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/msbi/sew_msg_types.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"

namespace msg_types_test {
namespace {

// The text that dumpMsg writes for the message.
std::string dumpText(MSBI::IMsg& msg) {
  // The sink holds this string by reference and replaces its content with every line, so after a
  // dump of several lines just the last would remain.
  std::string text;
  TCSI::setStdOutLineSink([&](std::string_view line) { text.assign(line); });
  {
    // The writer lives in its own block so that it is gone before the sink is taken away.
    TCSI::CStdOutWriter writer;
    MSBI::dumpMsg(writer, msg);
  }
  // The sink must be cleared before the function returns, since its lambda refers to the local
  // string and would otherwise write into a dead object on the next trace line.
  TCSI::setStdOutLineSink(nullptr);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Only line ends are trimmed. The two spaces that follow the name of a message without details
  // stay, which is why so many expected texts end in blanks.
  return text;
}

struct CDumpCase {
  // A factory instead of a finished message: the object is created when its row is checked, and
  // the caller owns what it returns.
  std::function<MSBI::IMsg*()> make;
  std::int32_t typeId;
  const char* dump;
};

TEST(BusMessage, EveryTypeHasItsIdNameAndDump) {
  // Declared ahead of the table because the message box row captures it by reference and the
  // constructor stores the new id in it.
  std::int32_t boxId = 0;
  // The size must match the rows: one row too many does not compile, one too few leaves an empty
  // factory whose call throws. Types whose text depends on a value have several rows, among them
  // values outside the known range: command 3 gives "invalid command", while status 3 and
  // confirmation 2 give an empty text after the label. The ids have gaps, with no row for 19 and
  // 27.
  const std::array<CDumpCase, 41> kCases{{
      {[] { return new MSBI::CMsgException(1, 2, "x"); }, 1, "MsgException  "},
      {[] { return new MSBI::CMsgEbyLoadStitchData(); }, 2, "MsgEbyLoadStitchData  "},
      {[] { return new MSBI::CMsgEbyRecalculateStitchData(7, {}, 1.0f, 1.0f, 0.0f, 1.0f); }, 3,
       "MsgEbyRecalculateStitchData  "},
      {[] { return new MSBI::CMsgEbyRecalculateStitchDataResult(7, {}); }, 4,
       "MsgEbyRecalculateStitchDataResult  "},
      {[] { return new MSBI::CMsgEbyRecalculateStitchDataProgress(7, 50); }, 5,
       "MsgEbyRecalculateStitchDataProgress  "},
      {[] { return new MSBI::CMsgEbyRecalculateStitchDataAbort(7); }, 6,
       "MsgEbyRecalculateStitchDataAbort  "},
      {[] { return new MSBI::CMsgSrcCommand(0); }, 7, "MsgSrcCommand  eStart"},
      {[] { return new MSBI::CMsgSrcCommand(2); }, 7, "MsgSrcCommand  eStop"},
      {[] { return new MSBI::CMsgSrcCommand(3); }, 7, "MsgSrcCommand  invalid command"},
      {[] { return new MSBI::CMsgSrcResponse(3); }, 8, "MsgSrcResponse  eTestPassed"},
      {[] { return new MSBI::CMsgSrcResponse(5); }, 8, "MsgSrcResponse  invalid response!"},
      {[] { return new MSBI::CMsgSimKeyPressed(0xFFFF); }, 9, "MsgSimKeyPressed  "},
      {[] { return new MSBI::CMsgSimKeyReleased(1); }, 10, "MsgSimKeyReleased  "},
      {[] { return new MSBI::CMsgSimEncoderValueChanged(1, -3); }, 11,
       "MsgSimEncoderValueChanged  "},
      {[] { return new MSBI::CMsgSystemInitialized(nullptr); }, 12, "MsgSystemInitialized  "},
      {[] { return new MSBI::CMsgEnterInitialMode(); }, 13, "MsgEnterInitialMode  "},
      {[] { return new MSBI::CMsgEnterSewingMode(); }, 14, "MsgEnterSewingMode  "},
      {[] { return new MSBI::CMsgEnterEmbroideryMode(); }, 15, "MsgEnterEmbroideryMode  "},
      {[] { return new MSBI::CMsgEnterSetupMode(1); }, 16, "MsgEnterSetupMode   SubMode: Idle"},
      {[] { return new MSBI::CMsgEnterServiceMode(); }, 17,
       "MsgEnterServiceMode   SubMode: Default"},
      {[] { return new MSBI::CMsgEnterProductionTestMode(); }, 18,
       "MsgEnterProductionTestMode   SubMode: Default"},
      {[] { return new MSBI::CMsgEnterPreviousRunMode(); }, 20, "MsgEnterPreviousRunMode  "},
      {[] { return new MSBI::CMsgEnterStitchRegulatorMode(); }, 21,
       "MsgEnterStitchRegulatorMode   SubMode: Default"},
      {[] { return new MSBI::CMsgTerminateSystem(); }, 22, "MsgTerminateSystem  "},
      {[] { return new MSBI::CMsgAllowChangeRunMode(true); }, 23, "MsgAllowChangeRunMode  Allowed"},
      {[] { return new MSBI::CMsgAllowChangeRunMode(false); }, 23,
       "MsgAllowChangeRunMode  NOT Allowed"},
      {[] { return new MSBI::CMsgSewLoadNewCombination({}); }, 24, "MsgSewLoadNewCombination  "},
      {[] { return new MSBI::CMsgSewLoadAndInsertCombination({}, -1); }, 25,
       "MsgSewLoadAndInsertCombination  InsertAfterIndex: -1"},
      {[] { return new MSBI::CMsgSewLoadCombinationAndReplacePattern({}, 4); }, 26,
       "MsgSewLoadCombinationAndReplacePattern  ReplaceIndex: 4"},
      {[] { return new MSBI::CMsgSewRemovePatternFromCombination(2); }, 28,
       "MsgSewRemovePatternFromCombination  PatternIndex: 2"},
      {[] { return new MSBI::CMsgSewSaveCombination({}); }, 29, "MsgSewSaveCombination  "},
      {[] { return new MSBI::CMsgSewRewindToStart(); }, 30, "MsgSewRewindToStart  "},
      {[] { return new MSBI::CMsgSewSaveStitchSettings(); }, 31, "MsgSewSaveStitchSettings  "},
      {[] { return new MSBI::CMsgSewResetStitchSettings(1, 0); }, 32,
       "MsgSewResetStitchSettings  Layer: USER"},
      {[] { return new MSBI::CMsgSewResetStitchSettings(5, 0); }, 32,
       "MsgSewResetStitchSettings  Layer: invalid layer!"},
      {[] { return new MSBI::CMsgPTStatus(1, true, 1); }, 33,
       "MsgPTStatus  Test: Idle  Enabled: True  Status: eStatusPassed"},
      {[] { return new MSBI::CMsgPTStatus(0, false, 3); }, 33,
       "MsgPTStatus  Test: Default  Enabled: False  Status: "},
      {[] { return new MSBI::CMsgPTUserConfirmed(1); }, 34,
       "MsgPTUserConfirmed   Confirmation: eConfirmedCancelled"},
      {[] { return new MSBI::CMsgPTUserConfirmed(2); }, 34, "MsgPTUserConfirmed   Confirmation: "},
      {[] { return new MSBI::CMsgAppModeStarted(0, 0); }, 35, "MsgAppModeStarted  "},
      {[&boxId] { return new MSBI::CMsgUIMessageBox(1, "t", boxId); }, 36, "MsgUIMessageBox  "},
  }};
  for (const CDumpCase& c : kCases) {
    // No reference is taken on the message here, so the unique pointer deletes it directly through
    // the base class instead of a last release.
    std::unique_ptr<MSBI::IMsg> msg(c.make());
    // The expected dump is added to a failure so that the row can be told from the others, as
    // several rows share a type id.
    EXPECT_EQ(msg->getTypeId(), c.typeId) << c.dump;
    EXPECT_EQ(dumpText(*msg), c.dump);
  }
  // Checked apart from the table as a local object, which needs no factory.
  MSBI::CMsgUIMessageBoxResult result(3, 1);
  EXPECT_EQ(result.getTypeId(), 37);
  EXPECT_EQ(dumpText(result), "MsgUIMessageBoxResult  ");
}

TEST(BusMessage, EachMessageBoxConstructorCountsItsOwnIds) {
  std::int32_t placed = 0;
  MSBI::CMsgUIMessageBox firstWithKind(1, "a", placed);
  // Kept now because the later box with a kind overwrites the variable. The number itself is not
  // checked, as boxes made by earlier tests in the same process have already moved the counter.
  const std::int32_t firstKindId = firstWithKind.getMessageBoxId();
  EXPECT_EQ(placed, firstKindId);
  MSBI::CMsgUIMessageBox firstPlain("b");
  // With or without a text id, a box without a kind takes its number from the same counter.
  MSBI::CMsgUIMessageBox secondPlain("c", "key");
  MSBI::CMsgUIMessageBox secondWithKind(0, "d", placed);
  EXPECT_EQ(secondPlain.getMessageBoxId(), firstPlain.getMessageBoxId() + 1);
  // Two plain boxes were made in between. A counter shared by both constructors would give
  // firstKindId + 3 here, separate counters give firstKindId + 1.
  EXPECT_EQ(secondWithKind.getMessageBoxId(), firstKindId + 1);
  EXPECT_EQ(placed, firstKindId + 1);
  EXPECT_EQ(firstPlain.getKind(), 0);
  EXPECT_EQ(secondPlain.getTextId(), "key");
  EXPECT_EQ(firstPlain.getTextId(), "") << "the text id defaults to empty";
  EXPECT_EQ(firstPlain.getText(), "b");
}

// The counters start with the process: the threadsafe death-test style runs
// this check in a fresh process in which no other test has made a box.
TEST(BusMessage, TheFirstBoxOfEachConstructorIsNumberOne) {
  // The default style may fork the running process and so inherit counters that are already
  // advanced; this style starts the test program anew for the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The boxes are made in the child, so the parent's counters do not move. The ids go to stderr
  // because that is the stream the pattern is matched against, and the explicit exit supplies the
  // code 0 that is expected.
  EXPECT_EXIT(
      {
        std::int32_t placed = 0;
        MSBI::CMsgUIMessageBox withKind(1, "a", placed);
        MSBI::CMsgUIMessageBox plain("b");
        std::fprintf(stderr, "ids %d %d %d\n", static_cast<int>(withKind.getMessageBoxId()),
                     static_cast<int>(plain.getMessageBoxId()), static_cast<int>(placed));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "ids 1 1 1");
}

// The reset actions of the user interface send the message as it is made
// without arguments.
TEST(BusMessage, AResetOfStitchSettingsMadeWithoutArgumentsResetsTheTempLayerWithOne) {
  MSBI::CMsgSewResetStitchSettings msg;
  EXPECT_EQ(msg.getLayer(), MSBI::CMsgSewResetStitchSettings::eTemp);
  EXPECT_EQ(msg.getSecondValue(), 1);
  EXPECT_EQ(dumpText(msg), "MsgSewResetStitchSettings  Layer: TEMP");
}

TEST(BusMessage, LastReleaseDeletesTheMessage) {
  // The count starts at 0, not 1: two addRef calls raise it to 2, the first release lowers it to 1
  // and the second to 0, which deletes the object. After that the pointer must not be used.
  auto* msg = new MSBI::CMsgSrcCommand(0);
  msg->addRef();
  msg->addRef();
  msg->release();
  EXPECT_EQ(msg->getRefCount(), 1);
  msg->release();  // deleted here; the leak check would see it otherwise
}

}  // namespace
}  // namespace msg_types_test
