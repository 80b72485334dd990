// The stitch regulator's sewing request and answer: their stream forms, the
// sender's sequence number as the request's Id, and the answer reaching its
// receiver.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/msgi/channel_fixture.h"
#include "regulator/asli/asl_sew_msgs.h"
#include "support/stream_forms.h"

namespace asl_sew_msgs_test {
namespace {

using vyxtest::EStreamForm;

// The base class sets up the runtime first, then message delivery is started on it. The two
// streaming tests need no threads of their own.
class RegulatorSewMessages : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
  }
};

TEST_F(RegulatorSewMessages, TheRequestStreamsItsCommandInEveryForm) {
  for (const EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    ASLI::CMsgASLSew message(3);
    const std::string text = vyxtest::writeInForm(form, message);
    // Built without a command, so the 3 can only come from the stream.
    ASLI::CMsgASLSew read;
    ASSERT_EQ(vyxtest::readInForm(form, text, read), SERI::eStateOk);
    EXPECT_EQ(read.getCommand(), 3);
  }
}

TEST_F(RegulatorSewMessages, TheAnswerStreamsResultThenId) {
  // Result and Id get different values, so an exchange of the two while streaming would be
  // noticed.
  ASLI::CMsgASLSewResult message(1, 4711);
  const std::string text = vyxtest::writeInForm(EStreamForm::eXmlenv, message);
  const std::size_t result = text.find("<Result>");
  const std::size_t id = text.find("<Id>");
  ASSERT_NE(result, std::string::npos) << text;
  ASSERT_NE(id, std::string::npos) << text;
  // The order is checked in the text itself; a round trip alone would also pass if writer and
  // reader both had it reversed.
  EXPECT_LT(result, id);
  for (const EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eXmlenv}) {
    ASLI::CMsgASLSewResult read;
    ASSERT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, message), read), SERI::eStateOk);
    EXPECT_EQ(read.getResult(), 1);
    EXPECT_EQ(read.getId(), 4711);
  }
}

// The regulator's side, as far as the answer goes: it keeps the request's
// sequence number and answers with it.
class CRegulatorDouble final : public ASLI::CMsgASLSew::CMsgASLSewReceiver,
                               public ASLI::CMsgASLSewResult::CMsgASLSewResultSender {
 public:
  // Answers from within the handler, while the request is at hand. The sequence number is unsigned
  // and the answer's Id signed, hence the cast, which the test repeats in its comparison.
  void onCMsgASLSew(ASLI::CMsgASLSew& message) override {
    (void)CMsgASLSewResultSender::send(1, static_cast<std::int32_t>(message.getSequenceNumber()));
  }
};

class CRequester final : public ASLI::CMsgASLSew::CMsgASLSewSender,
                         public ASLI::CMsgASLSewResult::CMsgASLSewResultReceiver {
 public:
  // Copies the Id out and does not hold on to the message.
  void onCMsgASLSewResult(ASLI::CMsgASLSewResult& message) override { answeredId = message.getId(); }
  std::int32_t answeredId = 0;
};

TEST_F(RegulatorSewMessages, TheSendersSequenceNumberComesBackAsTheAnswersId) {
  // Two threads, so that request and answer each pass from one thread to the other.
  vyxtest::CRunner& regulator = thread("REGULATOR", 12);
  vyxtest::CRunner& requester = thread("REQUESTER", 13);
  auto answering = makeOn<CRegulatorDouble>(regulator);
  auto asking = makeOn<CRequester>(requester);
  std::uint32_t sent = 0;
  requester.run([&] { sent = asking->send(2); });
  // answeredId starts at 0, so a sequence number of 0 would let the comparison below pass without
  // any answer.
  ASSERT_NE(sent, 0U);
  // Nothing is waited for here: the answer must have been handled by the time run() returns.
  EXPECT_EQ(asking->answeredId, static_cast<std::int32_t>(sent));
  // Each side is destroyed on the thread it was made on, while both threads still exist.
  requester.run([&] { asking.reset(); });
  regulator.run([&] { answering.reset(); });
}

}  // namespace
}  // namespace asl_sew_msgs_test
