// The UI's script commands on virtual time: a message box ends only on the
// answer to its own box and succeeds when the answer is the expected one; an
// input check compares the last text before its start or, waiting, the
// first text after it, exactly. A fake box server on its own thread notes
// the shown boxes by the show message's serial number.
#include "ui/framework/uici/uic_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "scripts/script_fixture.h"
#include "support/stream_forms.h"

namespace uic_cmds_test {
namespace {

using UICI::CCmdUICInput;
using UICI::CCmdUICMessageBox;
using UICI::CMsgUICInput;
using UICI::CMsgUICMessageBoxResult;
using UICI::CMsgUICMessageBoxShow;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;

// Stands in for both ends of the box service: it receives the show messages and sends the results.
// It is created and destroyed on the "UIC" thread, and its answers are sent from there too.
class CBoxServer final : public CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                         public CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender {
 public:
  void onCMsgUICMessageBoxShow(CMsgUICMessageBoxShow& message) override {
    // The serial number of the show message serves as the box id, and an answer must carry it to
    // reach the right command.
    shown.push_back({static_cast<std::int32_t>(message.getSequenceNumber()), message.getBoxType(), message.getText()});
  }
  struct SBox {
    std::int32_t id;
    std::int32_t type;
    std::string text;
  };
  // Grows over a whole test, so a test that runs several commands looks at the last entry.
  std::vector<SBox> shown;
};

class CTypist final : public CMsgUICInput::CMsgUICInputSender {};

class UICCommands : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    ScriptRuntime::SetUp();
    MSGI::startMessageDelivery();
    machine_ = &thread("UIC", 10);
    server_ = makeOn<CBoxServer>(*machine_);
    typist_ = makeOn<CTypist>(*machine_);
  }
  // The server and the typist go away on the thread that created them, while the base class still
  // keeps that thread running.
  void TearDown() override {
    machine_->run([&] {
      server_.reset();
      typist_.reset();
    });
    ScriptRuntime::TearDown();
  }
  // Makes a command of box type 1 on the session without starting it. The requested result is the
  // one answer that lets the command succeed.
  CCmdUICMessageBox& box(std::int32_t requested, const char* text = "Go?") {
    CCmdUICMessageBox& command = makeOnSession<CCmdUICMessageBox>();
    command.BoxType = 1;
    command.Text = text;
    command.RequestedResult = requested;
    return command;
  }
  CCmdUICInput& input(const char* text, bool wait) {
    CCmdUICInput& command = makeOnSession<CCmdUICInput>();
    command.Text = text;
    command.WaitForInput = wait;
    return command;
  }
  // Sends from the server's thread, as a real answer would come from outside the session. The id
  // is passed freely, so tests can also answer a box that is not shown or belongs to another
  // command.
  void answer(std::int32_t boxId, std::int32_t result) {
    machine_->run([&] { server_->sendMsgUICMessageBoxResult(boxId, result); });
  }
  void type(const char* text) {
    machine_->run([&] { typist_->sendMsgUICInput(text); });
  }

  vyxtest::CRunner* machine_ = nullptr;
  std::unique_ptr<CBoxServer> server_;
  std::unique_ptr<CTypist> typist_;
};

TEST_F(UICCommands, AMessageBoxSucceedsOnlyOnTheRequestedResult) {
  struct SCase {
    std::int32_t result;
    vyxtest::ECmdOutcome outcome;
  };
  for (SCase c : {SCase{0, eCmdSucceeded}, SCase{1, eCmdFailed}}) {
    SCOPED_TRACE(c.result);
    CCmdUICMessageBox& command = box(0);
    // The recorder collects outcomes across both rows, so the test compares with the count taken
    // before the start instead of with a fixed number.
    const std::size_t ended = recorder().outcomes().size();
    start(command);
    EXPECT_EQ(recorder().outcomes().size(), ended) << "still waiting";
    ASSERT_FALSE(server_->shown.empty());
    const auto& shown = server_->shown.back();
    EXPECT_EQ(shown.id, command.getBoxId());
    EXPECT_EQ(shown.type, 1);
    EXPECT_EQ(shown.text, "Go?");
    answer(command.getBoxId(), c.result);
    EXPECT_EQ(recorder().outcomes().size(), ended + 1);
    EXPECT_EQ(recorder().last(), c.outcome);
  }
}

TEST_F(UICCommands, TwoBoxesEachEndOnlyOnTheirOwnAnswer) {
  CCmdUICMessageBox& first = box(0, "first");
  CCmdUICMessageBox& second = box(1, "second");
  start(first);
  start(second);
  ASSERT_EQ(server_->shown.size(), 2u);
  EXPECT_NE(first.getBoxId(), second.getBoxId());
  // The second box is answered first, so a command that took any answer, or answers in starting
  // order, would end the wrong box.
  answer(second.getBoxId(), 1);
  EXPECT_TRUE(first.isExecuting());
  EXPECT_FALSE(second.isExecuting());
  answer(first.getBoxId(), 0);
  EXPECT_FALSE(first.isExecuting());
  EXPECT_EQ(recorder().outcomes().size(), 2u);
}

TEST_F(UICCommands, AnAnswerBeforeTheStartIsIgnoredAndTheBoxWaitsOn) {
  CCmdUICMessageBox& command = box(0);
  // Serial numbers start at 1 in each test: this answer takes 1, so the
  // show message and its box take 2.
  answer(2, 0);
  // The early answer carried the very id this box gets, so the command keeps running only because
  // that answer came before the start.
  EXPECT_EQ(run(command), eCmdRunning);
  EXPECT_EQ(command.getBoxId(), 2);
  answer(command.getBoxId() + 1, 0);  // another box
  EXPECT_EQ(recorder().last(), eCmdRunning);
  answer(command.getBoxId(), 0);
  EXPECT_EQ(recorder().last(), eCmdSucceeded);
}

TEST_F(UICCommands, AnAbortLeavesTheBoxUnansweredAndLateAnswersChangeNothing) {
  CCmdUICMessageBox& command = box(0);
  start(command);
  abortOnSession(command);
  answer(command.getBoxId(), 0);
  // The last recorded state is still the running one: the abort reports neither success nor
  // failure, and the late answer with the matching id does not add an outcome.
  EXPECT_EQ(recorder().last(), eCmdRunning);
  EXPECT_EQ(server_->shown.size(), 1u);
}

struct SInputCase {
  const char* typedBefore;  // null: nothing typed
  const char* expected;
  vyxtest::ECmdOutcome outcome;
};

TEST_F(UICCommands, WithoutWaitingTheLastInputBeforeTheStartDecides) {
  // With nothing typed the last input counts as empty, so an expected "" succeeds and "abc" fails.
  // These two rows must stay first, since later rows type text in the same test.
  constexpr std::array<SInputCase, 6> cases{{
      {nullptr, "", eCmdSucceeded},
      {nullptr, "abc", eCmdFailed},
      {"abc", "abc", eCmdSucceeded},
      {"ABC", "abc", eCmdFailed},
      {"abc", "", eCmdFailed},
      {"", "", eCmdSucceeded},
  }};
  for (const SInputCase& c : cases) {
    SCOPED_TRACE(std::string(c.typedBefore ? c.typedBefore : "(none)") + " / " + c.expected);
    // Made before the typing, so the text arrives while the command exists but has not yet
    // started.
    CCmdUICInput& command = input(c.expected, false);
    if (c.typedBefore != nullptr) {
      // An earlier text shows that the last one decides: in the row "abc" / "abc" a command that
      // kept the first text would compare "older" and fail.
      type("older");
      type(c.typedBefore);
    }
    EXPECT_EQ(run(command), c.outcome);
  }
}

TEST_F(UICCommands, WaitingTheFirstInputAfterTheStartDecides) {
  // In these rows typedBefore is the text typed after the start, in spite of its name. It must not
  // be null here, because it goes straight to the trace and to type().
  constexpr std::array<SInputCase, 3> cases{{
      {"hello", "hello", eCmdSucceeded},
      {"Hello", "hello", eCmdFailed},
      {"", "hello", eCmdFailed},
  }};
  for (const SInputCase& c : cases) {
    SCOPED_TRACE(c.typedBefore);
    CCmdUICInput& command = input(c.expected, true);
    // The early text is the expected one on purpose. In the row "Hello" / "hello" a command that
    // used it would succeed, where a failure is required.
    type(c.expected);  // before the start: not used
    const std::size_t ended = recorder().outcomes().size();
    start(command);
    EXPECT_EQ(recorder().outcomes().size(), ended) << "still waiting";
    type(c.typedBefore);
    EXPECT_EQ(recorder().last(), c.outcome);
    // In the failing rows this is the text that would have matched, so it also shows that an ended
    // command cannot be turned into a success.
    type(c.expected);  // after the end: changes nothing
    EXPECT_EQ(recorder().outcomes().size(), ended + 1);
  }
}

TEST_F(UICCommands, AttributesStreamInTheirOrder) {
  CCmdUICMessageBox& message = box(1, "page.htm");
  CCmdUICInput& typed = input("x", true);
  const std::string boxXml = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, message);
  const std::string inputXml = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, typed);
  // find() gives npos, the largest value, for a missing name, and the order checks below would
  // then pass for a missing last attribute. This check has to stop the test first.
  ASSERT_NE(boxXml.find("RequestedResult"), std::string::npos) << boxXml;
  EXPECT_LT(boxXml.find("BoxType"), boxXml.find("Text"));
  EXPECT_LT(boxXml.find("Text"), boxXml.find("RequestedResult"));
  ASSERT_NE(inputXml.find("WaitForInput"), std::string::npos) << inputXml;
  EXPECT_LT(inputXml.find("Text"), inputXml.find("WaitForInput"));
  // Read back into fresh commands, every attribute arrives.
  CCmdUICMessageBox& readBox = box(0, "");
  vyxtest::readInForm(vyxtest::EStreamForm::eAttributeXml, boxXml, readBox);
  EXPECT_EQ(readBox.BoxType, 1);
  // The fresh command began with an empty text and a requested result of 0, so "page.htm" and 1
  // can only have come from the stream.
  EXPECT_EQ(readBox.Text, "page.htm");
  EXPECT_EQ(readBox.RequestedResult, 1);
}

}  // namespace
}  // namespace uic_cmds_test
