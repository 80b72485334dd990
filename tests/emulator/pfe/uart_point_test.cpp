// The byte streams of a simulated UART: pending reads completed by answers,
// answers of another length, the buffers' bounds, and emptying by
// `deactivate`.
#include "emulator/pfe/uart_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "uart_fixture.h"

namespace uart_point_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders and byte helpers

// Answers every write with the answer set by the test; takes nothing while
// `takes` is false.
class CScriptedDevice final : public PFE::CUartDevicePoint {
 public:
  // Runs inside the write itself, so a scripted answer is already in the receive stream, or in a
  // pending read, when the write returns. With `takes` false it returns before takeAll(), so the
  // bytes stay buffered and nothing is recorded or answered.
  void onWritten(std::int32_t) override {
    if (!takes) return;
    commands.push_back(takeAll());
    if (!answer.empty()) (void)feed(answer);
  }
  bool takes = true;
  Bytes answer;
  std::vector<Bytes> commands;
};

class UartStreams : public UartRuntime {
 protected:
  void SetUp() override {
    UartRuntime::SetUp();
    device_.setCallback(&callback_);
  }
  void TearDown() override {
    // callback_ is declared after device_ and therefore destroyed before it; clearing the pointer
    // here keeps the device from holding the address of a destroyed object.
    device_.setCallback(nullptr);
    UartRuntime::TearDown();
  }
  // Returns the number of bytes copied, or -1 while the read stays pending. A later feed() then
  // writes into destination_, so the buffer has to outlive the pending read, and `length` must not
  // exceed its 64 bytes.
  std::int32_t read(std::uint32_t length) {
    return device_.getStreamReader()->read(reinterpret_cast<char*>(destination_.data()), length);
  }
  std::int32_t write(const Bytes& data) {
    return device_.getStreamWriter()->write(reinterpret_cast<const char*>(data.data()),
                                            static_cast<std::int32_t>(data.size()));
  }

  CScriptedDevice device_;
  CCountingUartCB callback_;
  // Parentheses matter: Bytes{64, 0xEE} would be a vector of two bytes. The filler differs from
  // the bytes the tests feed, so an untouched place can't pass for an answer.
  Bytes destination_ = Bytes(64, 0xEE);
};

TEST_F(UartStreams, AReadOfNoBytesCompletesAtOnce) {
  EXPECT_EQ(read(0), 0);
  EXPECT_EQ(callback_.received, 1);
}

TEST_F(UartStreams, AnAnswerOfTheRequestedLengthCompletesAPendingReadBehindTheBytesCopiedBefore) {
  (void)device_.feed(Bytes{1, 2});
  // Two of the six bytes are waiting. They are copied at once, yet the read stays pending and no
  // completion is counted.
  EXPECT_EQ(read(6), -1);
  EXPECT_EQ(callback_.received, 0);
  EXPECT_EQ(Bytes(destination_.begin(), destination_.begin() + 2), (Bytes{1, 2}));
  // The answer's length, 6, is compared with the 6 requested, not with the 4 still missing. Bytes
  // 3 to 6 fill the read behind 1 and 2; 7 and 8 stay in the stream.
  EXPECT_EQ(device_.feed(Bytes{3, 4, 5, 6, 7, 8}), 6);
  EXPECT_EQ(callback_.received, 1);
  EXPECT_EQ(Bytes(destination_.begin(), destination_.begin() + 6), (Bytes{1, 2, 3, 4, 5, 6}));
  // An empty command writes nothing and just collects what is waiting.
  EXPECT_EQ(exchange(device_, {}), (Bytes{7, 8}));
}

TEST_F(UartStreams, AnAnswerWithNoReadPendingWaitsForTheNextRead) {
  (void)device_.feed(Bytes{9, 8, 7});
  EXPECT_EQ(read(3), 3);
  EXPECT_EQ(callback_.received, 1);
  EXPECT_EQ(Bytes(destination_.begin(), destination_.begin() + 3), (Bytes{9, 8, 7}));
  EXPECT_EQ(device_.available(), 0U);
}

TEST_F(UartStreams, AnAnswerOfAnotherLengthDropsThePendingReadAndStays) {
  EXPECT_EQ(read(4), -1);
  (void)device_.feed(Bytes{1, 2});
  (void)device_.feed(Bytes{3, 4, 5, 6});
  // The first answer has 2 bytes where 4 were requested, which drops the read. The second has
  // exactly 4 but finds no read to complete, so 2 + 4 = 6 bytes wait.
  EXPECT_EQ(callback_.received, 0);
  EXPECT_EQ(device_.available(), 6U);
}

TEST_F(UartStreams, TheAnswerToAWriteCompletesTheReadBeforeTheWriteReturns) {
  device_.answer = {0x06, 'c', 0x00};
  // The read has to be pending before the write, because the answer arrives during the write.
  EXPECT_EQ(read(3), -1);
  EXPECT_EQ(write(bytes("C")), 1);
  EXPECT_EQ(callback_.sent, 1);
  EXPECT_EQ(callback_.received, 1);
  EXPECT_EQ(device_.commands, (std::vector<Bytes>{bytes("C")}));
  EXPECT_EQ(Bytes(destination_.begin(), destination_.begin() + 3), device_.answer);
}

// A device that takes every command makes room for the next: the buffer
// bounds one write, not a whole firmware download.
TEST_F(UartStreams, WritesOfAFullBufferEachFitOnceTheDeviceTookThePreviousOne) {
  const Bytes block(PFE::CUartOutputPoint::kBufferSize, 0x5A);
  for (int round = 0; round < 3; ++round) EXPECT_EQ(write(block), static_cast<std::int32_t>(block.size()));
  EXPECT_EQ(device_.commands.size(), 3U);
  EXPECT_FALSE(lines_.has("do not fit"));
}

TEST_F(UartStreams, AWriteThatDoesNotFitFailsWithATraceAndStoresNothing) {
  device_.takes = false;
  EXPECT_EQ(write(Bytes(4000, 1)), 4000);
  // 4000 + 97 is one byte more than the 4096 that fit. The write is refused whole instead of being
  // cut, and the 96 bytes below then fill the buffer exactly.
  EXPECT_EQ(write(Bytes(97, 2)), -1);
  EXPECT_TRUE(lines_.has("UART write refused: 97 bytes do not fit behind the 4000 the device has not taken"));
  device_.takes = true;
  EXPECT_EQ(write(Bytes(96, 3)), 96);
  // The device took nothing before, so its single command holds both accepted writes: 4000 + 96
  // bytes. A last byte of 3 at that size shows that none of the refused 2s was stored.
  ASSERT_EQ(device_.commands.size(), 1U);
  EXPECT_EQ(device_.commands[0].size(), 4096U);
  EXPECT_EQ(device_.commands[0].back(), 3);
}

TEST_F(UartStreams, AnswersBeyondTheReceiveBufferAreDroppedWithOneTracePerOverrun) {
  const auto overruns = [&] {
    int count = 0;
    for (const std::string& line : lines_.lines()) count += line.find("UART receive stream full") != std::string::npos;
    return count;
  };
  (void)device_.feed(Bytes(4090, 1));
  (void)device_.feed(Bytes(10, 2));
  (void)device_.feed(Bytes(10, 3));
  // 4090 + 10 passes the bound by 4: six bytes are kept, four dropped and one trace written. The
  // third answer is dropped whole in the same overrun, without another trace.
  EXPECT_EQ(overruns(), 1);
  const Bytes kept = exchange(device_, {});
  ASSERT_EQ(kept.size(), 4096U);
  EXPECT_EQ(kept.back(), 2);
  (void)device_.feed(Bytes(4097, 4));
  // Emptying the stream ended the first overrun, so an answer one byte too long for the empty
  // buffer is traced anew.
  EXPECT_EQ(overruns(), 2);
}

TEST_F(UartStreams, DeactivateEmptiesBothStreamsAndDropsAPendingRead) {
  device_.takes = false;
  (void)write(Bytes(10, 1));
  (void)device_.feed(Bytes{1, 2});
  EXPECT_EQ(read(4), -1);
  EXPECT_TRUE(device_.deactivate());
  EXPECT_EQ(device_.available(), 0U);
  (void)device_.feed(Bytes{5, 6, 7, 8});
  // Four bytes are just what the pending read had asked for, so they would have completed it had
  // it survived `deactivate`.
  EXPECT_EQ(callback_.received, 0);
  device_.takes = true;
  EXPECT_EQ(write(bytes("X")), 1);
  // The ten bytes written earlier would stand in front of the "X" if the transmit buffer had kept
  // them.
  EXPECT_EQ(device_.commands, (std::vector<Bytes>{bytes("X")}));
}

TEST_F(UartStreams, APointWithoutCallbackStillDeliversItsAnswers) {
  device_.setCallback(nullptr);
  device_.answer = {0x06};
  EXPECT_EQ(write(bytes("Z")), 1);
  EXPECT_EQ(read(1), 1);
  EXPECT_EQ(callback_.sent + callback_.received, 0);
}

TEST_F(UartStreams, EachExchangeReachesTheCallbackSetLastWhetherSetAgainOrReplaced) {
  CCountingUartCB other;
  struct Step {
    const char* what;
    IOPI::IUartDeviceCB* set;
    int first, second;  // sent + received counted by each after the exchange
  };
  // The counts run on from step to step: one exchange adds one sent and one received, so 2, to the
  // callback in place and nothing to the other. With none set both stay as they were.
  const Step steps[] = {
      {"the same again", &callback_, 2, 0},  {"the same a third time", &callback_, 4, 0},
      {"another", &other, 4, 2},             {"the first back", &callback_, 6, 2},
      {"none", nullptr, 6, 2},               {"none again", nullptr, 6, 2},
      {"the other after none", &other, 6, 4},
  };
  device_.answer = {0x06};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_TRUE(device_.setCallback(step.set));
    // The one-byte answer to the write below completes this read, so the stream is empty again and
    // the next step's read is pending too.
    EXPECT_EQ(read(1), -1);
    EXPECT_EQ(write(bytes("4")), 1);
    EXPECT_EQ(callback_.sent + callback_.received, step.first);
    EXPECT_EQ(other.sent + other.received, step.second);
  }
}

// The scripted device overrides only onWritten(), so these answers come from its base classes.
TEST_F(UartStreams, APlainUartPointAnswersZeroAndItsOwnClassName) {
  EXPECT_EQ(device_.evaluate(), 0.0);
  EXPECT_STREQ(device_.getClassName(), "UartOutputPoint");
  IOPI::CUartSettings settings;
  EXPECT_TRUE(device_.configure(settings));
}

}  // namespace
}  // namespace uart_point_test
