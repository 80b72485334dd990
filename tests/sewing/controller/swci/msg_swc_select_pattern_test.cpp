// The request to select a pattern by number: what its sender sends reaches
// the receivers with the number; the message factory makes it by class name,
// pooled or from the heap, and its text form carries the number as "Nr".
#include "sewing/controller/swci/msg_swc_select_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_factory.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/text_stream.h"
#include "support/string_log.h"

namespace msg_swc_select_pattern_test {
namespace {

using SWCI::CMsgSWCSelectPattern;

// Logs each number on arrival, so one send leaves as many entries as there are receivers sharing
// the log.
class CSelectReceiver final : public CMsgSWCSelectPattern::CMsgSWCSelectPatternReceiver {
 public:
  // The log is held by reference and must outlive the receiver; the tests pass it with `std::ref`,
  // so both receivers write to the fixture's one log.
  explicit CSelectReceiver(vyxtest::CStringLog& log) : log_(log) { setSynchronous(true); }
  void onMessage(CMsgSWCSelectPattern& message) override {
    log_.add("select " + std::to_string(message.getNr()));
  }

 private:
  vyxtest::CStringLog& log_;
};

class CSelectSender final : public CMsgSWCSelectPattern::CMsgSWCSelectPatternSender {};

class SelectPatternMessage : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    SWCI::registerMsgSWCSelectPattern();
  }
  vyxtest::CStringLog log;
};

TEST_F(SelectPatternMessage, SentNumberReachesEveryReceiver) {
  auto& t = thread("T", 10);
  auto first = makeOn<CSelectReceiver>(t, std::ref(log));
  auto second = makeOn<CSelectReceiver>(t, std::ref(log));
  auto sender = makeOn<CSelectSender>(t);
  // Counted before anything is sent: two receivers and one sender are known to the message class
  // as soon as they are made.
  EXPECT_EQ(CMsgSWCSelectPattern::getReceiverCount(), 2U);
  EXPECT_EQ(CMsgSWCSelectPattern::getSenderCount(), 1U);
  // Delivery is started before the send, in a run of its own on the same thread.
  t.run([] { MSGI::startMessageDelivery(); });
  t.run([&] { sender->sendMsgSWCSelectPattern(417); });
  // Two equal entries, one for each receiver; a single entry would mean that one of them was
  // passed over.
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"select 417", "select 417"}));
}

TEST_F(SelectPatternMessage, FactoryMakesItPooledOrFromTheHeap) {
  // The count is taken first and compared as a difference, so messages already in use do not
  // disturb the test.
  const std::int32_t before = CMsgSWCSelectPattern::getUsedCount();
  MSGI::IMessage* pooled = MSGI::IMsgFactory::instance().create("CMsgSWCSelectPattern");
  ASSERT_NE(pooled, nullptr);
  // This reference is paired with the release at the end, which brings the count back to `before`.
  pooled->addRef();
  EXPECT_TRUE(pooled->isPooled());
  EXPECT_EQ(CMsgSWCSelectPattern::getUsedCount(), before + 1);
  MSGI::IMessage* heap = MSGI::IMsgFactory::notPooledInstance().create("CMsgSWCSelectPattern");
  ASSERT_NE(heap, nullptr);
  heap->addRef();
  EXPECT_FALSE(heap->isPooled());
  // The heap message is alive here and still leaves the pool's count at `before + 1`.
  EXPECT_EQ(CMsgSWCSelectPattern::getUsedCount(), before + 1);
  heap->release();
  pooled->release();
  EXPECT_EQ(CMsgSWCSelectPattern::getUsedCount(), before);
}

TEST_F(SelectPatternMessage, TextFormCarriesTheNumberAsNr) {
  CMsgSWCSelectPattern message(23);
  std::string out;
  {
    SERI::CStringBufferWriter writer(out);
    SERI::CObj2StringStreamer streamer(&writer);
    streamer.doWriteObject(message);
    // Flushed before `out` is compared; the end of the block then destroys the writer and its
    // streamer.
    writer.flush();
  }
  EXPECT_EQ(out, "CMsgSWCSelectPattern 0 \r\n  Nr=23 \r\n\r\n");
  // A second message, so that the 23 comes from the parsed text and not from the object that was
  // written.
  CMsgSWCSelectPattern read;
  SERI::CStringBufferReader reader(out.data(), static_cast<std::int32_t>(out.size()));
  SERI::CString2ObjStreamer streamer(&reader, nullptr);
  streamer.doReadObject(read);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  EXPECT_EQ(read.getNr(), 23);
}

}  // namespace
}  // namespace msg_swc_select_pattern_test
