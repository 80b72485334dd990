// The message that raises an exception: each delivery hands the exception
// manager a `CVYX_Info` of the message's numbers and text before the
// receivers see the message, whether it was sent by its sender or made by
// the message factory and read from text; without a manager only the
// receivers see it.
#include "system/exmi/exmi_messages.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_factory.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/text_stream.h"
#include "system/exmi/exm_mgr.h"
#include "system/sym/manager_slot.h"
#include "support/exm_mgr_double.h"
#include "support/string_log.h"

namespace exmi_messages_test {
namespace {

using EXMI::CMsgEXMThrowException;

using CLog = vyxtest::CStringLog;

// Names the handler operation an exception dispatches to.
class CDispatchProbe final : public EXMI::IExceptionHandler {
 public:
  void handle(EXMI::IException&) override {}
  void handleVYX_Info(EXMI::IException&) override { operation = "handleVYX_Info"; }
  void handleException(EXMI::IException&) override { operation = "handleException"; }
  std::string operation;
};

// Writes what it is handed: "exm:<type>/<severity>/<text>/<operation>".
vyxtest::CExmMGRDouble::THandler recordInto(CLog& log) {
  return [&log](EXMI::IException& exception) {
    CDispatchProbe probe;
    exception.dispatchTo(&probe);
    log.add("exm:" + std::to_string(exception.getTypeId()) + "/" +
            std::to_string(exception.getSeverity()) + "/" + exception.getText() + "/" +
            probe.operation);
  };
}

class CThrowReceiver final : public CMsgEXMThrowException::CMsgEXMThrowExceptionReceiver {
 public:
  explicit CThrowReceiver(CLog& log) : log_(log) { setSynchronous(true); }
  void onMessage(CMsgEXMThrowException& message) override {
    log_.add("receiver:" + std::to_string(message.ID) + "/" + std::to_string(message.Severity) +
             "/" + message.Info);
  }

 private:
  CLog& log_;
};

class CThrowSender final : public CMsgEXMThrowException::CMsgEXMThrowExceptionSender {};

class ThrowExceptionMessage : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    CMsgEXMThrowException::registerCreator();
  }
  void TearDown() override {
    EXMI::IExmMGR::clearInstance(&manager);
    ChannelRuntime::TearDown();
  }
  void installManager() { SYM::TManagerSlot<EXMI::IExmMGR>::keep(&manager, "test"); }

  CLog log;
  vyxtest::CExmMGRDouble manager{recordInto(log)};
};

TEST_F(ThrowExceptionMessage, SentMessageRaisesItsExceptionBeforeTheReceiversSeeIt) {
  installManager();
  auto& t = thread("T", 10);
  auto receiver = makeOn<CThrowReceiver>(t, std::ref(log));
  auto sender = makeOn<CThrowSender>(t);
  t.run([] { MSGI::startMessageDelivery(); });
  t.run([&] { sender->send(27, 1, "x"); });
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"exm:27/1/x/handleVYX_Info", "receiver:27/1/x"}));
}

TEST_F(ThrowExceptionMessage, HeldMessageRaisesOnceWhenDeliveryStarts) {
  installManager();
  auto& t = thread("T", 10);
  auto sender = makeOn<CThrowSender>(t);
  t.run([&] { sender->send(2, 2, "early"); });
  EXPECT_TRUE(log.entries().empty());
  t.run([] { MSGI::startMessageDelivery(); });
  EXPECT_EQ(log.entries(), std::vector<std::string>{"exm:2/2/early/handleVYX_Info"});
}

TEST_F(ThrowExceptionMessage, WithoutAManagerOnlyTheReceiversSeeIt) {
  auto& t = thread("T", 10);
  auto receiver = makeOn<CThrowReceiver>(t, std::ref(log));
  auto sender = makeOn<CThrowSender>(t);
  t.run([] { MSGI::startMessageDelivery(); });
  t.run([&] { sender->send(3, 0, "quiet"); });
  EXPECT_EQ(log.entries(), std::vector<std::string>{"receiver:3/0/quiet"});
}

TEST_F(ThrowExceptionMessage, FactoryMessageReadFromTextRaisesItsAttributes) {
  installManager();
  auto* message = static_cast<CMsgEXMThrowException*>(
      MSGI::IMsgFactory::instance().create("CMsgEXMThrowException"));
  ASSERT_NE(message, nullptr);
  message->addRef();
  EXPECT_EQ(message->ID, 0);
  EXPECT_EQ(message->Severity, 0);
  EXPECT_EQ(message->Info, "");
  const std::string text =
      "CMsgEXMThrowException 0 \r\n  ID=18 \r\n  Severity=1 \r\n  Info=\"not reached\"\r\n\r\n";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CString2ObjStreamer streamer(&reader, nullptr);
  streamer.doReadObject(*message);
  ASSERT_EQ(streamer.getState(), SERI::eStateOk);
  MSGI::startMessageDelivery();
  CMsgEXMThrowException::channel().send(*message, nullptr);
  message->release();
  EXPECT_EQ(log.entries(), std::vector<std::string>{"exm:18/1/not reached/handleVYX_Info"});
}

TEST_F(ThrowExceptionMessage, AttributesAreIdSeverityAndInfoInThatOrder) {
  CMsgEXMThrowException message(9, 2, "text");
  std::string out;
  {
    SERI::CStringBufferWriter writer(out);
    SERI::CObj2StringStreamer streamer(&writer);
    streamer.doWriteObject(message);
    writer.flush();
  }
  EXPECT_EQ(out, "CMsgEXMThrowException 0 \r\n  ID=9 \r\n  Severity=2 \r\n  Info=\"text\"\r\n\r\n");
}

}  // namespace
}  // namespace exmi_messages_test
