// The foot link's reader and writer on a scripted UART point: a read whose
// answer is there at once still completes through the reader's queue, once;
// a time-out resets the point once and reports once, and a late answer is
// ignored; UART errors are repeated up to the configured limit and reported
// with their kind's text; after prepare-terminate both ignore every request.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "klv_fixture.h"
#include "platform/oxf/virtual_clock.h"

namespace klv_link_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// A reader callback that writes down what it hears.
class CReadLog final : public ASL::IKLVReaderCB {
 public:
  void onStreamRead() override { log.add("read"); }
  void onTimeout() override { log.add("timeout"); }
  // The flag becomes part of the text, so a case can tell an error that allows another attempt
  // from the one that ends them.
  void onStreamError(bool repeat) override { log.add(repeat ? "error repeat" : "error give up"); }
  vyxtest::CStringLog log;
};

class CWriteLog final : public ASL::IKLVWriterCB {
 public:
  void onStreamSent() override { log.add("sent"); }
  vyxtest::CStringLog log;
};

// The buffer and both logs are members because the reader and writer get plain pointers to them
// and may still use them in a later dispatch, after the requesting call has returned.
class KlvLink : public vyxtest::asl::KlvLink {
 protected:
  // A request whose answer is already waiting is complete when this returns, without a drain,
  // because onAsl also handles the events the request posts. The length must not exceed the 16
  // bytes of the buffer.
  void read(std::int32_t length, std::uint32_t timeoutMs = ASL::CKLVReader::kDefaultTimeoutMs) {
    onAsl([&] { reader->read(buffer.data(), length, &readLog, timeoutMs); });
  }
  // The length is given explicitly, so a zero byte in an answer would not cut the text short.
  std::string buffered(std::size_t length) const { return {reinterpret_cast<const char*>(buffer.data()), length}; }

  std::array<std::uint8_t, 16> buffer{};
  CReadLog readLog;
  CWriteLog writeLog;
};

TEST_F(KlvLink, TheLinkIsSetUpAt19200Baud) {
  // Comparing the whole list shows that the rate was set exactly once, not just that it ended at
  // 19200.
  EXPECT_EQ(uart.baudrates(), std::vector<std::uint32_t>{19200});
  EXPECT_TRUE(reader->isIdle());
  EXPECT_TRUE(writer->isIdle());
  EXPECT_EQ(phase.fatal.load(), 0);
}

TEST_F(KlvLink, AnAnswerThatIsThereAtOnceCompletesThroughTheReaderOnce) {
  // The bytes are fed before the read, so the read finds its full answer at the moment it starts.
  uart.feed("xyz");
  read(3);
  EXPECT_EQ(readLog.log.entries(), Texts{"read"});
  EXPECT_EQ(buffered(3), "xyz");
  EXPECT_TRUE(reader->isIdle());
  EXPECT_EQ(reader->getPos(), 3);
  EXPECT_EQ(aslLines(), Texts{"4  itsIStreamReader->getPos() = 3"});
}

TEST_F(KlvLink, AnAnswerThatComesLaterCompletesTheRead) {
  read(2);
  EXPECT_TRUE(reader->isReading());
  uart.feed("a");
  VirtualClock::drain();
  // One of two bytes is not an answer: the read stays pending and must not call back until the
  // second byte is there.
  EXPECT_TRUE(readLog.log.entries().empty());
  uart.feed("b");
  VirtualClock::drain();
  EXPECT_EQ(readLog.log.entries(), Texts{"read"});
  EXPECT_EQ(buffered(2), "ab");
  // Within the time-out nothing else happens.
  VirtualClock::advance(200);
  EXPECT_EQ(readLog.log.entries(), Texts{"read"});
  // A time-out or an error would deactivate the point, as the cases below show, so zero means that
  // neither path ran after the completed read.
  EXPECT_EQ(uart.deactivations(), 0);
}

TEST_F(KlvLink, ATimeOutResetsThePointOnceReportsOnceAndALateAnswerIsIgnored) {
  read(1, 100);
  // The two steps bracket the limit: at 90 ms nothing may have happened, and at 90 + 10 = 100 ms
  // the time-out is due.
  VirtualClock::advance(90);
  EXPECT_TRUE(readLog.log.entries().empty());
  VirtualClock::advance(10);
  EXPECT_EQ(readLog.log.entries(), Texts{"timeout"});
  // One reset shows up on the point as one deactivation and one initialization.
  EXPECT_EQ(uart.deactivations(), 1);
  EXPECT_EQ(uart.initializations(), 1);
  EXPECT_EQ(aslLines(), (Texts{"4  CKLVReader::onTimeout gekommen!", "4 doResetUartDevice"}));
  // The trace is emptied here so that the final check covers only what the late answer causes.
  clearLines();
  // The port reports an answer after all: the reader is idle and takes no notice.
  deviceCB->onDataReceived();
  VirtualClock::advance(500);
  EXPECT_EQ(readLog.log.entries(), Texts{"timeout"});
  EXPECT_TRUE(reader->isIdle());
  EXPECT_TRUE(aslLines().empty());
}

TEST_F(KlvLink, AResetEndsAPendingReadWithoutCallingBack) {
  read(1);
  onAsl([&] {
    // A reset leaves the read without calling back; the callback stays.
    reader->resetUartDevice();
  });
  EXPECT_TRUE(reader->isIdle());
  EXPECT_EQ(uart.deactivations(), 1);
  EXPECT_FALSE(uart.isReadPending());
  // Time passes so that a timer left over from the abandoned read would get its chance to fire and
  // show up in the log.
  VirtualClock::advance(500);
  EXPECT_TRUE(readLog.log.entries().empty());
}

// The kind is a plain integer so that the table can also hold values outside the named errors; the
// text is what follows the common prefix of the report.
struct SErrorKind {
  std::int32_t kind;
  const char* text;
};

// Kinds 1 to 5 have a text of their own. Zero and the values outside the range on both sides, 6,
// -1 and the largest 32-bit integer, all fall back to the text of eError_None.
constexpr auto kErrorKinds = std::to_array<SErrorKind>({
    {0, "IOPI::IUartDeviceCB::eError_None!"},
    {1, "IOPI::IUartDeviceCB::eError_Parity!"},
    {2, "IOPI::IUartDeviceCB::eError_Frame!"},
    {3, "IOPI::IUartDeviceCB::eError_Overrun!"},
    {4, "IOPI::IUartDeviceCB::eError_Break!"},
    {5, "IOPI::IUartDeviceCB::eError_BufferOverflow!"},
    {6, "IOPI::IUartDeviceCB::eError_None!"},
    {-1, "IOPI::IUartDeviceCB::eError_None!"},
    {0x7FFFFFFF, "IOPI::IUartDeviceCB::eError_None!"},
});

TEST_F(KlvLink, ThreeErrorsInARowAreRepeatedTwiceAndEndTheThirdWithTheirKindsText) {
  for (const SErrorKind& c : kErrorKinds) {
    SCOPED_TRACE(c.kind);
    const std::string text = std::string("Error: KLV Serial Interface: ") + c.text;
    // An error ends the read it hits, so each attempt needs a new read. The callback hears repeat
    // for errors one and two, and give up for the third.
    for (int i = 0; i < 3; ++i) {
      read(1);
      uart.raiseError(c.kind);
      VirtualClock::drain();
    }
    EXPECT_EQ(readLog.log.take(), (Texts{"error repeat", "error repeat", "error give up"}));
    // The leading digit of the report is 0 while the read may be repeated and 1 for the error that
    // ends the attempts. The trace follows the same split, two lines beginning with 3 and one with
    // 2.
    EXPECT_EQ(exceptions.take(), (Texts{"0 " + text, "0 " + text, "1 " + text}));
    EXPECT_EQ(countLines("3 Exception occurred: " + text), 2U);
    EXPECT_EQ(countLines("2 Exception occurred: " + text), 1U);
    // Giving up also sets the counter back to zero; without that, the next kind in the table would
    // not get its two repeats.
    EXPECT_EQ(reader->getStreamErrorCounter(), 0);
    EXPECT_TRUE(reader->isIdle());
    clearLines();
  }
}

TEST_F(KlvLink, ASuccessfulReadStartsTheErrorCountAgain) {
  // The count runs 1, 2, back to 0 on the successful read, then 1, 2, 3. If the success did not
  // clear it, the first error after it would already be the third and give up.
  for (const char* step : {"error", "error", "read", "error", "error", "error"}) {
    read(1);
    if (std::string(step) == "read") {
      uart.feed("x");
    } else {
      uart.raiseError(IOPI::IUartDeviceCB::eError_Frame);
    }
    VirtualClock::drain();
  }
  EXPECT_EQ(readLog.log.entries(),
            (Texts{"error repeat", "error repeat", "read", "error repeat", "error repeat", "error give up"}));
}

TEST_F(KlvLink, AnErrorWhileNoReadIsPendingIsCountedAndReportedWithoutCallback) {
  // No read was ever requested here, so the reader has no callback to tell. It still counts the
  // error, reports it and resets the point, which is the one deactivation checked below.
  uart.raiseError(IOPI::IUartDeviceCB::eError_Parity);
  VirtualClock::drain();
  EXPECT_EQ(reader->getStreamErrorCounter(), 1);
  EXPECT_EQ(exceptions.entries(), Texts{"0 Error: KLV Serial Interface: IOPI::IUartDeviceCB::eError_Parity!"});
  EXPECT_EQ(uart.deactivations(), 1);
  EXPECT_TRUE(readLog.log.entries().empty());
}

TEST_F(KlvLink, AWriteIsConfirmedToItsCallbackAndTheNextIsTakenAfterwards) {
  // Static storage keeps the bytes valid while the confirmation is outstanding, whatever the
  // writer does with the pointer it is given.
  static constexpr std::array<std::uint8_t, 2> kFirst{'l', 1};
  static constexpr std::uint8_t kSecond = 'J';
  // Holding the confirmations keeps the writer in its waiting state, which would otherwise be over
  // before the case could look at it.
  uart.holdWriteConfirmations(true);
  onAsl([&] { writer->write(kFirst.data(), 2, &writeLog); });
  EXPECT_TRUE(writer->isWriting());
  EXPECT_TRUE(writeLog.log.entries().empty());
  uart.confirmWrites();
  VirtualClock::drain();
  EXPECT_EQ(writeLog.log.entries(), Texts{"sent"});
  EXPECT_TRUE(writer->isIdle());
  uart.holdWriteConfirmations(false);
  onAsl([&] { writer->write(&kSecond, 1, &writeLog); });
  EXPECT_EQ(uart.writes(), (Texts{std::string("l\x01", 2), "J"}));
  EXPECT_EQ(writeLog.log.entries(), (Texts{"sent", "sent"}));
}

TEST_F(KlvLink, AStreamSentEventBringsAWaitingWriterBackToIdle) {
  static constexpr std::uint8_t kRequest = 'J';
  uart.holdWriteConfirmations(true);
  onAsl([&] { writer->write(&kRequest, 1, &writeLog); });
  // The event is given to the writer directly while the point still holds its own confirmation.
  // That one is let go afterwards, when it must not produce a second "sent".
  onAsl([&] { writer->notifyStreamSent(); });
  EXPECT_TRUE(writer->isIdle());
  EXPECT_EQ(writeLog.log.entries(), Texts{"sent"});
  // In idle a confirmation changes nothing.
  uart.confirmWrites();
  VirtualClock::drain();
  EXPECT_EQ(writeLog.log.entries(), Texts{"sent"});
}

TEST_F(KlvLink, AfterPrepareTerminateBothIgnoreEveryRequest) {
  static constexpr std::uint8_t kRequest = 'J';
  // A recorder of its own keeps the count apart from the fixture's phase. Two tokens are drawn
  // from it, one for each object, hence the expected count of 2.
  vyxtest::CPhaseRecorder ending;
  onAsl([&] {
    reader->prepareTerminate(ending.token());
    writer->prepareTerminate(ending.token());
  });
  EXPECT_EQ(ending.done.load(), 2);
  EXPECT_TRUE(reader->isTerminationPrepared());
  EXPECT_TRUE(writer->isTerminationPrepared());
  // With a byte already waiting, a read that was wrongly accepted would complete at once and be
  // seen in the log.
  uart.feed("x");
  onAsl([&] {
    writer->write(&kRequest, 1, &writeLog);
    reader->read(buffer.data(), 1, &readLog);
    reader->resetUartDevice();
  });
  uart.raiseError(IOPI::IUartDeviceCB::eError_Break);
  VirtualClock::advance(500);
  EXPECT_TRUE(uart.writes().empty());
  EXPECT_FALSE(uart.isReadPending());
  // Neither the requested reset nor the raised error may touch the point any more; either would
  // have counted as a deactivation.
  EXPECT_EQ(uart.deactivations(), 0);
  EXPECT_TRUE(readLog.log.entries().empty());
  EXPECT_TRUE(exceptions.entries().empty());
}

}  // namespace
}  // namespace klv_link_test
