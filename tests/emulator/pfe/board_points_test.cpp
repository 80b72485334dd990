// The simulated controller board (counter frames across a wrap, the command
// set with its page memory, completion of every transfer) and the latching
// digital input.
#include "emulator/pfe/board_points.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "points_fixture.h"
#include "support/assertion_catcher.h"
#include "support/streamer_callbacks.h"

namespace board_points_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using Bytes = std::vector<std::uint8_t>;

using CTransfers = vyxtest::CCountingStreamerCB;

class Board : public PointsRuntime {
 protected:
  void SetUp() override {
    PointsRuntime::SetUp();
    build(network(entry("Counter", testInput()) +
                  entry("Board", node("NgAtmelOutputPoint",
                                      text("PointId", "IO_Board") + text("Description", "board"),
                                      entry("BobbinCaseCover", constant("0")) +
                                          entry("HookSwingPosition", constant("0")) +
                                          entry("LtoAbCounter", reference("Counter")) +
                                          entry("LtoCSignal", constant("0"))))));
    board_ = point<IOPI::IIicDevice>("IO_Board");
    ASSERT_NE(board_, nullptr);
  }
  // The buffer after the exchange of the command.
  Bytes exchange(Bytes buffer) {
    board_->exchange(buffer.data(), static_cast<std::int32_t>(buffer.size()), &transfers_);
    return buffer;
  }
  Bytes frame(std::size_t length = 8) {
    Bytes buffer(length, 0xEE);
    board_->read(0, buffer.data(), static_cast<std::int32_t>(length), &transfers_);
    return buffer;
  }

  IOPI::IIicDevice* board_ = nullptr;
  CTransfers transfers_;
};

struct SCounterStep {
  double counter;
  std::array<std::uint8_t, 4> count;  // least significant byte first
};

constexpr auto kCounterSteps = std::to_array<SCounterStep>({
    {7, {0x17, 0x27, 0x00, 0x00}},    // 10007
    {250, {0x0A, 0x28, 0x00, 0x00}},  // 10250
    {3, {0x0F, 0x28, 0x00, 0x00}},    // wrapped: 10255
    {5, {0x14, 0x28, 0x00, 0x00}},    // 10260
});

TEST_F(Board, AReadDeliversTheCounterFrameAcrossAWrapOfTheCounter) {
  for (const SCounterStep& step : kCounterSteps) {
    SCOPED_TRACE(step.counter);
    input("Counter").set(step.counter);
    const Bytes expected{0x00, 0x00, 0x10, 0x05, step.count[0], step.count[1], step.count[2],
                         step.count[3], 0x00, 0x00};
    EXPECT_EQ(frame(10), expected);
  }
  EXPECT_EQ(transfers_.reads, static_cast<int>(kCounterSteps.size()));
}

TEST_F(Board, AShortBufferTakesTheStartOfTheFrame) {
  input("Counter").set(7);
  EXPECT_EQ(frame(5), (Bytes{0x00, 0x00, 0x10, 0x05, 0x17}));
  EXPECT_EQ(transfers_.reads, 1);
}

struct SCommand {
  const char* what;
  Bytes command;
  Bytes answer;
};

TEST_F(Board, PagesAreWrittenWithMAndReadBackTwoBytesAtATimeWithR) {
  const std::vector<SCommand> steps{
      {"choose page 0x0100", {0x40, 0x00, 0x01}, {0x06, 0x00, 0x01}},
      {"write four bytes", {'M', 4, 0x11, 0x22, 0x33, 0x44}, {0x04, 0x00, 0x01, 0x04, 0x01, 0x44}},
      {"read the first two", {'R', 0}, {0x11, 0x22}},
      {"read the next two", {'R', 0}, {0x33, 0x44}},
      {"bytes never written read as 0", {'R', 0}, {0x00, 0x00}},
      {"another page", {0x40, 0x02, 0x00}, {0x06, 0x02, 0x00}},
      {"its bytes", {'R', 0}, {0x00, 0x00}},
      {"back to the first page, read from its start", {0x40, 0x00, 0x01}, {0x06, 0x00, 0x01}},
      {"the page is kept", {'R', 0}, {0x11, 0x22}},
  };
  for (const SCommand& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(exchange(step.command), step.answer);
  }
  EXPECT_EQ(transfers_.reads, static_cast<int>(steps.size()));
}

TEST_F(Board, TheSmallCommandsAnswerInTheBuffer) {
  const std::vector<SCommand> commands{
      {"version", {'A', 0, 0, 0, 0, 0}, {'A', '0', '1', '0', '0', 0}},
      {"L", {'L', 9}, {'L', 9}},
      {"page size", {'S', 0}, {'S', 0x40}},
      {"e", {'e', 9}, {0x06, 9}},
      {"m", {'m', 9}, {0x06, 9}},
      {"w", {'w', 9}, {'w', 9}},
      {"an unknown command", {'Z', 9}, {'Z', 9}},
  };
  for (const SCommand& c : commands) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(exchange(c.command), c.answer);
  }
}

TEST_F(Board, ACommandBeyondItsBufferOrPageLeavesTheBufferAndIsTraced) {
  const std::vector<SCommand> refused{
      {"M before a page is chosen", {'M', 1, 0x11, 0, 0}, {}},
      {"R before a page is chosen", {'R', 0}, {}},
      {"choose a page", {0x40, 0x00, 0x00}, {0x06, 0x00, 0x00}},
      {"M of more than a page", Bytes(70, 0), {}},
      {"M of a negative count", {'M', 0x80, 0, 0, 0}, {}},
      {"M whose data is cut short", {'M', 4, 0x11, 0x22, 0x33}, {}},
      {"a version without room", {'A', 0, 0}, {}},
      {"a page address cut short", {0x40, 0x01}, {}},
  };
  for (const SCommand& c : refused) {
    SCOPED_TRACE(c.what);
    Bytes command = c.command;
    if (c.what == std::string("M of more than a page")) {
      command[0] = 'M';
      command[1] = 65;
    }
    EXPECT_EQ(exchange(command), c.answer.empty() ? command : c.answer);
  }
  EXPECT_TRUE(lines_.has("'Board': command M refused: the count lies outside 0 to 64"));
  EXPECT_TRUE(lines_.has("'Board': command R refused: no page is chosen"));
  EXPECT_EQ(transfers_.reads, static_cast<int>(refused.size()));
}

TEST_F(Board, RStopsAtTheEndOfThePage) {
  Bytes full(66, 0);
  full[0] = 'M';
  full[1] = 64;
  full[64] = 0xAB;
  full[65] = 0xCD;
  (void)exchange({0x40, 0x00, 0x00});
  (void)exchange(full);
  Bytes last;
  for (int i = 0; i < 32; ++i) last = exchange({'R', 0});
  EXPECT_EQ(last, (Bytes{0xAB, 0xCD}));
  EXPECT_EQ(exchange({'R', 0x77}), (Bytes{'R', 0x77}));
  EXPECT_TRUE(lines_.has("'Board': command R refused: the page is read to its end"));
}

TEST_F(Board, AWriteIsCompletedAndOnlyItsResetRequestIsTraced) {
  const Bytes reset{0x01};
  const Bytes other{0x02};
  board_->write(0, other.data(), 1, &transfers_);
  EXPECT_FALSE(lines_.has("(TODO) Reset on LTO Counter"));
  board_->write(0, reset.data(), 1, &transfers_);
  EXPECT_TRUE(lines_.has("(TODO) Reset on LTO Counter"));
  EXPECT_EQ(transfers_.writes, 2);
}

TEST_F(Board, ItsSizeIsAProgrammingError) {
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)board_->getSize(); }),
            "pfe/defaultconfig/cngatmeloutputpoint");
}

// --- latching digital input ---

class Latch : public PointsRuntime {
 protected:
  void SetUp() override {
    PointsRuntime::SetUp();
    build(network(entry("In", testInput()) +
                  entry("D", inputPoint("DigitalInputPointThreadPreload", "IO_D", reference("In")))));
    latch_ = point<IOPI::IDigitalInput>("IO_D");
    ASSERT_NE(latch_, nullptr);
  }
  std::int32_t read() {
    std::int32_t word = -1;
    EXPECT_TRUE(latch_->getValue(word));
    return word;
  }
  IOPI::IDigitalInput* latch_ = nullptr;
};

struct SLatchCase {
  const char* what;
  std::vector<double> values;  // after a first read
  std::int32_t read;
  std::int32_t readAfter;
};

TEST_F(Latch, AReadTellsTheLevelsAndEdgesSinceThePreviousRead) {
  const std::vector<SLatchCase> cases{
      {"a pulse", {0, 1, 0}, 0x1E, 0x04},
      {"a gap in a high input", {1, 0, 1}, 0x1F, 0x03},
      {"high without a change", {1, 1}, 0x03, 0x03},
      {"a fall: it was high at the last read", {0}, 0x16, 0x04},
  };
  for (const SLatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    (void)read();
    for (const double value : c.values) input("In").set(value);
    EXPECT_EQ(read(), c.read);
    EXPECT_EQ(read(), c.readAfter);
  }
}

TEST_F(Latch, EachChangeIsToldToTheCallbackUntilItIsRemoved) {
  CRecordingCB callback;
  ASSERT_TRUE(latch_->setInterruptCB(&callback));
  input("In").set(1);
  input("In").set(0);
  ASSERT_TRUE(latch_->removeInterruptCB(&callback));
  input("In").set(1);
  EXPECT_EQ(callback.interrupts, 2);
}

}  // namespace
}  // namespace board_points_test
