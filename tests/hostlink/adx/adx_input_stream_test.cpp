// The frame on port 4 as the input stream reads and writes it: the search
// for the magic, bounded payload lengths, the history ring, raw and text
// reads, the one-shot data notification, and the counting writer.
#include "hostlink/adx/adx_input_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>

#include "adx_fixture.h"
#include "serialization/bti/byte_array.h"

namespace adx_input_stream_test {
namespace {

using vyxtest::AdxRuntime;
using vyxtest::adxFrame;

// Stands in for the stream's client: a test compares the count before and after an event to see
// whether that event was announced.
class CCountingCallback final : public ADX::IDataReceivedCB {
 public:
  void dataReceived() override { ++count; }
  // Atomic, so a test can read the count even if the notification arrives on another thread.
  std::atomic<int> count{0};
};

class InputStream : public AdxRuntime {
 protected:
  void SetUp() override {
    AdxRuntime::SetUp();
    // The stream gets a bare pointer to callback_. That member is declared before stream_ and so
    // is destroyed after it.
    stream_ = std::make_unique<ADX::CADXInputStream>(&callback_);
  }
  void TearDown() override {
    // The stream goes before the base class takes down what its SetUp built, the reverse of the
    // order of construction.
    stream_.reset();
    AdxRuntime::TearDown();
  }
  // The host sends the bytes as one port message; the stream reads its frame.
  void receiveAndRead(const std::string& bytes) {
    port().receive(bytes);
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on with its next
    // line.
    ASSERT_TRUE(stream_->readNextMessage());
  }
  std::string readRaw(std::int32_t count) {
    std::string out(static_cast<std::size_t>(count), '\0');
    // The buffer is made for the full count and then cut to the number of bytes delivered, so a
    // short read yields a short string instead of trailing zeros.
    out.resize(static_cast<std::size_t>(stream_->readRaw(out.data(), count)));
    return out;
  }

  CCountingCallback callback_;
  std::unique_ptr<ADX::CADXInputStream> stream_;
};

TEST_F(InputStream, FindsTheFrameAndBoundsItsPayloadByWhatTheMessageHolds) {
  struct Case {
    const char* what;
    std::string bytes;
    std::uint32_t size;
    const char* payload;
    const char* error;
  };
  // The second garbage byte equals the first byte of the magic. The search sees AA AA 77 23 55 and
  // must still take the second AA as a possible start.
  const std::string garbage("\x00\xAA", 2);
  std::string longer = adxFrame("abc");
  // Byte 4 is the low byte of the little-endian length after the four magic bytes: the frame now
  // claims 9 bytes while 3 follow.
  longer[4] = 9;
  const std::array<Case, 5> cases{{
      {"garbage before the magic", garbage + adxFrame("hello"), 5, "hello", nullptr},
      {"bytes after the payload", adxFrame("hi") + "tail", 2, "hi", nullptr},
      {"L = 0", adxFrame(""), 0, "", nullptr},
      {"no complete header", std::string("\xAA\x77\x23\x55\x01", 5), 0, "",
       "CADXInputStream::readNextMessage: the message holds no complete frame header; it is dropped."},
      {"L beyond the message", longer, 0, "",
       "CADXInputStream::readNextMessage: the frame's payload length 9 exceeds the 3 bytes received; the message "
       "is dropped."},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    capture_->clear();
    // readNextMessage must return true for the two dropped messages as well; they show up as a
    // size of 0, an empty read and a line in the log.
    receiveAndRead(c.bytes);
    EXPECT_EQ(stream_->getMessageSize(), c.size);
    EXPECT_EQ(readRaw(100), c.payload);
    // The read above asked for 100 bytes, more than any case holds, so the stream is no longer
    // good even where the frame was intact.
    EXPECT_FALSE(stream_->isGood());
    if (c.error != nullptr) {
      EXPECT_TRUE(logged(c.error));
    }
  }
}

TEST_F(InputStream, RawReadsDeliverAtMostWhatIsLeft) {
  receiveAndRead(adxFrame("0123456789"));
  EXPECT_EQ(readRaw(4), "0123");
  EXPECT_EQ(stream_->getPosition(), 4);
  EXPECT_EQ(stream_->getRemaining(), 6);
  // Asking for 50 with 6 left gives those 6, and the next read gives nothing; the position stops
  // at the payload's 10 bytes.
  EXPECT_EQ(readRaw(50), "456789");
  EXPECT_EQ(readRaw(1), "");
  EXPECT_EQ(stream_->getPosition(), 10);
}

TEST_F(InputStream, MovesBackBy255FromTheRingButNotBy256) {
  std::string payload;
  // 7 is odd, so 256 bytes in a row all differ modulo 256, and a ring that came back at a wrong
  // offset would show in the comparison.
  for (int i = 0; i < 300; ++i) payload.push_back(static_cast<char>(i * 7));
  receiveAndRead(adxFrame(payload));
  ASSERT_EQ(readRaw(300), payload);
  // From position 300, target 44 is an offset of -256: it is refused with a log line and the
  // position stays. Target 45 is -255, the furthest step back that works, and the 255 bytes up to
  // the end can be read again.
  stream_->setCurrentPos(300 - 256);
  EXPECT_TRUE(logged("setCurrentPos called on CADXInputStream with invalid offer: -256"));
  EXPECT_EQ(stream_->getPosition(), 300);
  stream_->setCurrentPos(300 - 255);
  EXPECT_EQ(stream_->getPosition(), 45);
  EXPECT_EQ(readRaw(255), payload.substr(45));
}

TEST_F(InputStream, MovesBackAndForwardWithinSmallReads) {
  receiveAndRead(adxFrame("abcdefghijklmnop"));
  EXPECT_EQ(readRaw(6), "abcdef");
  // The positions run 6, back to 2, 4 after "cd", forward to 10, 13 after "klm".
  stream_->setCurrentPos(2);
  EXPECT_EQ(readRaw(2), "cd");
  stream_->setCurrentPos(10);
  EXPECT_EQ(readRaw(3), "klm");
  // Not before the message's start.
  stream_->setCurrentPos(-1);
  EXPECT_EQ(stream_->getPosition(), 13);
  // A target past the end is not refused like one before the start: it stops at the end of the
  // 16-byte payload.
  stream_->setCurrentPos(40);
  EXPECT_EQ(stream_->getPosition(), 16);
}

TEST_F(InputStream, TextReadsSkipToTheirValues) {
  // Each read passes over what cannot begin its value: " x" before the number, " y" before the
  // opening quote. The escaped quote does not end the string, and the base64 text AQID stands for
  // the bytes 1, 2, 3.
  receiveAndRead(adxFrame(" x-12 y\"a\\\"b\" \"AQID\" 1.5e0"));
  std::int32_t number = 0;
  stream_->readLong(number);
  EXPECT_EQ(number, -12);
  std::string text;
  stream_->readString(text);
  EXPECT_EQ(text, "a\"b");
  BTI::CByteArray bytes;
  stream_->readByteArray(bytes);
  ASSERT_EQ(bytes.getSize(), 3);
  EXPECT_EQ(bytes.getDataPtr()[2], 3);
  double real = 0;
  stream_->readDouble(real);
  EXPECT_EQ(real, 1.5);
}

TEST_F(InputStream, AnnouncesOncePerArmingAndArmingAnnouncesAWaitingMessage) {
  // A new stream is already armed, so the first message is announced without a call to
  // enableDataNotification.
  port().receive(adxFrame("a"));
  EXPECT_EQ(callback_.count, 1);
  port().receive(adxFrame("b"));
  EXPECT_EQ(callback_.count, 1);
  ASSERT_TRUE(stream_->readNextMessage());
  // "b" is still waiting after "a" was read, so arming announces it at once. Without this a
  // message that came in between would never be noticed.
  stream_->enableDataNotification();
  EXPECT_EQ(callback_.count, 2);
  ASSERT_TRUE(stream_->readNextMessage());
  EXPECT_EQ(readRaw(1), "b");
  // Nothing waits now, so the count stays at 2, but the stream is armed and "c" raises it to 3.
  stream_->enableDataNotification();
  EXPECT_EQ(callback_.count, 2);
  port().receive(adxFrame("c"));
  EXPECT_EQ(callback_.count, 3);
}

TEST_F(InputStream, WritesOneFrameAndWaitsForItsConfirmation) {
  port().confirmSends(true);
  // The length field 0x0E is the 14 bytes of the text. Header and text are passed in two calls,
  // the second with true, and must reach the port as a single message.
  const std::string header("\xAA\x77\x23\x55\x0E\x00\x00\x00", 8);
  stream_->write(header.data(), 8, false);
  stream_->write("fourteen bytes", 14, true);
  ASSERT_EQ(port().sent().size(), 1u);
  EXPECT_EQ(port().sent()[0], header + "fourteen bytes");
}

TEST(OutputStreamCounter, CountsWhatEachWriteWouldWrite) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table can capture nothing.
    void (*write)(BTI::ITypedWriter&);
    std::int32_t count;
  };
  // The counts include what the text form adds: two quotes around a string, a space after a
  // number. 1.5f counts as "1.500000e+000 ", 14 characters; four bytes make 8 characters of
  // base64. A C string and raw bytes are counted bare.
  const std::array<Case, 10> cases{{
      {"char", [](BTI::ITypedWriter& w) { w.writeChar('x'); }, 1},
      {"C string", [](BTI::ITypedWriter& w) { w.writeCString("abc"); }, 3},
      {"string", [](BTI::ITypedWriter& w) { w.writeString("ab"); }, 4},
      {"long", [](BTI::ITypedWriter& w) { w.writeLong(-12); }, 4},
      {"unsigned long", [](BTI::ITypedWriter& w) { w.writeULong(7); }, 2},
      {"bool", [](BTI::ITypedWriter& w) { w.writeBool(true); }, 2},
      {"float", [](BTI::ITypedWriter& w) { w.writeFloat(1.5f); }, 14},
      {"double", [](BTI::ITypedWriter& w) { w.writeDouble(-2e-5); }, 15},
      {"byte array", [](BTI::ITypedWriter& w) { w.writeByteArray(BTI::CByteArray("\1\2\3\4", 4)); }, 8},
      {"raw", [](BTI::ITypedWriter& w) { (void)w.writeRaw("123456789", 9); }, 9},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new counter for each case, so its position is that one write's count.
    ADX::CADXOutputStreamCounter counter;
    c.write(counter);
    EXPECT_EQ(counter.getPosition(), c.count);
  }
}

}  // namespace
}  // namespace adx_input_stream_test
