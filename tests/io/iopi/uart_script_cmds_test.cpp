// The UART and channel script commands in a session on virtual time,
// against a UART point whose scripted peer sends on a thread of its own:
// what they write and read, their time-outs, the frame analysis and its
// windows, the baud rate, the loop-back test, the channel test and the
// bobbin message.
#include "io/iopi/uart_script_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/msg_channel.h"
#include "io/iopi/communication_channel_abstract.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopi/iopi_trace.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/uart_peer.h"
#include "scripts/script_fixture.h"
#include "support/string_log.h"

namespace uart_script_cmds_test {
namespace {

using namespace IOPI;
using oxf::VirtualClock;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;
using Texts = std::vector<std::string>;
using namespace std::string_literals;

// Drives each command on the session's thread and lets a simulated UART peer answer from a second
// thread, while tests advance the virtual clock by hand to reach a time-out. Commands find their
// point by name, so registering the peer under this name in SetUp is what joins the two sides. A
// test makes a command, runs it, lets the peer send, then compares the recorded outcomes, the
// script variables, the captured trace lines and the peer's own record of writes, lock and
// callback. The lock and the callback are separate: some commands drop the callback when they end
// but keep the lock until they are aborted.
constexpr const char* kUart = "uartEmbroidery";

// Every change of the variables whose names start with the prefix, as
// "<name>=<value>".
class CVariableLog final : public CMDI::CVariableContext::IVariableChangedCB {
 public:
  explicit CVariableLog(std::string prefix) : prefix_(std::move(prefix)) {}
  void onVariableChanged(const std::string& name, double value) override {
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test: the prefix "Trace" takes "TraceW1" and passes over "W1".
    if (name.rfind(prefix_, 0) == 0) changes.push_back({name, value});
  }
  // Values come back in the order they were reported, one for each report, so the size of the
  // result counts the reports under that name.
  std::vector<double> valuesOf(const std::string& name) const {
    std::vector<double> out;
    for (const auto& [n, v] : changes) {
      if (n == name) out.push_back(v);
    }
    return out;
  }
  std::vector<std::pair<std::string, double>> changes;

 private:
  std::string prefix_;
};

// The peer is a member of the fixture, so it is still there in TearDown when the runtime and the
// manager that refer to it go.
class UartScriptCmds : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    ScriptRuntime::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    MSGI::startMessageDelivery();
    peerThread_ = &thread("PFE", 5);
    // Installing a second manager over an existing one asserts, so each SetUp relies on the
    // previous TearDown having called deleteIOPointMGR(), which also disposes of the object
    // allocated here.
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint(kUart, &peer);
  }
  void TearDown() override {
    // The script runtime ends first, while the manager and the line capture still exist; the
    // capture goes last so that it can take lines traced on the way down.
    ScriptRuntime::TearDown();
    IOPI::deleteIOPointMGR();
    for (TCSI::CTraceSource* source : {&CCmdIOPUartReadNumericValue::getTraceSource(),
                                       &CCmdIOPUartReadAndAnalyseThreadTension::getTraceSource()}) {
      // The trace sources are reached through static getters and outlive the test, so a level
      // raised in one test would otherwise carry over into the next.
      source->resetLevel();
    }
    lines_.reset();
  }

  template <class T, class... Args>
  T& make(Args... args) {
    return makeOnSession<T>(args...);
  }
  // The peer sends on its own thread.
  void peerSends(const std::string& bytes) {
    // The bytes are captured by value, so the closure run on the peer's thread does not depend on
    // the caller's string.
    peerThread_->run([this, bytes] { peer.send(bytes); });
  }
  void abort(CMDI::ICmd& cmd) { abortOnSession(cmd); }
  bool traced(const std::string& text) { return lines_->has(text); }
  vyxtest::CRunner* peerThreadRunner() { return peerThread_; }
  // Outcomes gather over the whole test. Comparing this count before and after a run shows whether
  // the command ended, even when an earlier one already did.
  std::size_t outcomeCount() { return recorder().outcomes().size(); }
  // The last outcome with the virtual time it came at.
  std::string lastOutcome() {
    const Texts all = recorder().outcomes();
    // With no outcome yet the text is empty, so a comparison fails cleanly instead of calling
    // back() on an empty vector.
    return all.empty() ? "" : all.back();
  }
  // The variable context is reached on the session's thread. The log is a local of the test and is
  // registered by address, so stopListening() must come before it goes out of scope.
  void listen(CVariableLog& log) {
    sessionRunner().run([&] { session().getVariableContext(true)->addChangedCB(&log); });
  }
  void stopListening(CVariableLog& log) {
    sessionRunner().run([&] { session().getVariableContext(true)->removeChangedCB(&log); });
  }

  vyxtest::CUartPeer peer;

 private:
  std::unique_ptr<vyxtest::CLineCapture> lines_;
  vyxtest::CRunner* peerThread_ = nullptr;
};

// --- writing ---

TEST_F(UartScriptCmds, AWrittenTextIsTakenAndTheWrapperLetsGoOfThePoint) {
  auto& cmd = make<CCmdIOPUartWriteAsciiString>(std::string(kUart), std::string("ID?\r"));
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_EQ(peer.written(), "ID?\r");
  EXPECT_EQ(peer.callback(), nullptr) << "disconnected";
  EXPECT_TRUE(peer.isLocked()) << "held until the command goes";
  // The second run starts while the lock of the first is still held, so the command has to accept
  // a point it already owns. Only the callback is connected anew.
  EXPECT_EQ(run(cmd), eCmdSucceeded) << "again, as in a repeat";
  EXPECT_EQ(peer.written(), "ID?\rID?\r");
  abort(cmd);
  EXPECT_FALSE(peer.isLocked());
}

TEST_F(UartScriptCmds, AWriteThatIsNotTakenFailsAfter100ms) {
  // The peer does not take the text, so nothing but the time-out can end the command. The two
  // advances straddle the limit: still running at 90 ms, failed at exactly 100 ms.
  peer.keepWrites = true;
  EXPECT_EQ(run(make<CCmdIOPUartWriteAsciiString>(std::string(kUart), std::string("x"))), eCmdRunning);
  VirtualClock::advance(90);
  EXPECT_EQ(recorder().last(), eCmdRunning);
  VirtualClock::advance(10);
  EXPECT_EQ(lastOutcome(), "failed@100");
  EXPECT_TRUE(traced("CCmdIOPUartWriteAsciiString/Error/Default> Uart write timeout "));
}

TEST_F(UartScriptCmds, AWriteToAMissingPointEndsThroughItsTimeout) {
  // An unknown name is traced at once but does not end the command at once: it stays running until
  // the same 100 ms limit as an untaken write. The baud rate and loop-back commands below fail
  // immediately instead.
  EXPECT_EQ(run(make<CCmdIOPUartWriteAsciiString>(std::string("uartMissing"), std::string("x"))),
            eCmdRunning);
  EXPECT_TRUE(traced("IOPI/Error/Default> Failed to find IOPoint: uartMissing"));
  VirtualClock::advance(100);
  EXPECT_EQ(lastOutcome(), "failed@100");
}

// --- reading a number ---

TEST_F(UartScriptCmds, ANumberEndedByACarriageReturnGoesIntoTheVariable) {
  struct SCase {
    std::string bytes;
    double value;
    const char* invalid;  // the report of a skipped byte, or ""
  };
  // Skipped bytes do not end a number. In the last case "\000" is a zero byte followed by the
  // digit 1, and the s suffix keeps the text's length across that zero, so 4 and 1 join to 41. The
  // report pads a one-digit code with a space, hence "0x 7". A lone carriage return is a valid
  // number, 0.
  const std::array kCases{
      SCase{"12.5g\r"s, 12.5, ""},
      SCase{"-3\r"s, -3, ""},
      SCase{"\r"s, 0, ""},
      SCase{"A7\r"s, 7, "Invalid char received: 0x41"},
      SCase{"+4;\x07 \n\0001\r"s, 41, "Invalid char received: 0x 7"},
  };
  auto& cmd = make<CCmdIOPUartReadNumericValue>(std::string(kUart), std::string("Tension"));
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.bytes);
    const std::size_t before = outcomeCount();
    run(cmd);
    EXPECT_EQ(outcomeCount(), before) << "waits for its number";
    // All at once: the number is read byte by byte all the same.
    peerSends(c.bytes);
    EXPECT_EQ(outcomeCount(), before + 1);
    EXPECT_EQ(recorder().last(), eCmdSucceeded);
    EXPECT_EQ(variable("Tension"), c.value);
    // Captured lines are not cleared between cases, but the two expected reports differ, so
    // neither case can pass on the other's line.
    if (*c.invalid != '\0') {
      EXPECT_TRUE(traced(std::string("CCmdIOPUartReadNumericValue/Error/Default> ") + c.invalid));
    }
    EXPECT_EQ(peer.callback(), nullptr) << "disconnected after the number";
  }
}

TEST_F(UartScriptCmds, EveryByteOfANumberMayComeAloneAndTheValueIsTraced) {
  CCmdIOPUartReadNumericValue::getTraceSource().setLevel(TCSI::eTraceInfo);
  auto& cmd = make<CCmdIOPUartReadNumericValue>(std::string(kUart), std::string("Tension"));
  run(cmd);
  for (const char* byte : {"1", "2", ".", "5", "\r"}) {
    // Each pause of 400 ms is below the 500 ms limit although the five add up to 2000 ms, so the
    // limit has to start afresh with every byte.
    VirtualClock::advance(400);
    peerSends(byte);
  }
  EXPECT_EQ(variable("Tension"), 12.5);
  EXPECT_TRUE(traced("CCmdIOPUartReadNumericValue/Info/Default> CCmdIOPUartReadNumericValue: 12.5"));
}

TEST_F(UartScriptCmds, ANumberThatStopsFor500msFailsAndKeepsTheVariable) {
  setVariable("Tension", 7);
  auto& cmd = make<CCmdIOPUartReadNumericValue>(std::string(kUart), std::string("Tension"));
  run(cmd);
  peerSends("12");
  // The limit counts from the last byte received. "12" came at 0 ms, so the command still runs at
  // 490 ms and fails at 500 ms.
  VirtualClock::advance(490);
  EXPECT_EQ(recorder().last(), eCmdRunning);
  VirtualClock::advance(10);
  EXPECT_EQ(lastOutcome(), "failed@500");
  EXPECT_TRUE(traced("CCmdIOPUartReadNumericValue/Error/Default> Uart read timeout "));
  EXPECT_EQ(variable("Tension"), 7.0);
  peerSends("3\r");
  EXPECT_EQ(variable("Tension"), 7.0) << "nobody reads any more";
  run(cmd);
  EXPECT_EQ(outcomeCount(), 1u) << "a new number";
  // The result must be 8, not 128 or 38: neither the digits from before the time-out nor those
  // sent while nobody was reading may leak into the new number.
  peerSends("8\r");
  EXPECT_EQ(variable("Tension"), 8.0);
}

TEST_F(UartScriptCmds, ANumberNeverGrowsPast64Characters) {
  auto& cmd = make<CCmdIOPUartReadNumericValue>(std::string(kUart), std::string("Long"));
  run(cmd);
  // This is 72 characters before the carriage return. Once the buffer is full even a valid digit
  // such as '0' (0x30) is reported and dropped, yet the carriage return still ends the number, and
  // 1.0 is stored.
  peerSends("1." + std::string(70, '0') + "\r");
  EXPECT_EQ(variable("Long"), 1.0);
  EXPECT_TRUE(traced("CCmdIOPUartReadNumericValue/Error/Default> Invalid char received: 0x30"));
}

// --- reading a frame ---

class UartFrame : public UartScriptCmds {
 protected:
  // By default both windows have position 210 and size 0, which selects sample 0 alone. The size
  // reaches on from the position: in a frame of four, 210 with size 5 covers samples 0 to 2, and
  // 215 with size 0 is sample 2.
  CCmdIOPUartReadAndAnalyseThreadTension& frame(std::int32_t frameSize, std::int32_t window1 = 210,
                                                std::int32_t size1 = 0, std::int32_t window2 = 210,
                                                std::int32_t size2 = 0) {
    auto& cmd = make<CCmdIOPUartReadAndAnalyseThreadTension>();
    cmd.UartDeviceName = kUart;
    cmd.Window1 = window1;
    cmd.Window1Size = size1;
    cmd.Window1Variable = "W1";
    cmd.Window2 = window2;
    cmd.Window2Size = size2;
    cmd.Window2Variable = "W2";
    cmd.ActualValueTraceVariable = "TraceActual";
    cmd.Window1TraceVariable = "TraceW1";
    cmd.Window2TraceVariable = "TraceW2";
    cmd.FrameSize = frameSize;
    return cmd;
  }
  static std::string samples(std::initializer_list<const char*> values) {
    std::string out;
    for (const char* v : values) {
      out += v;
      // Each sample is a text closed by a zero byte; the line feed that ends the frame is added by
      // the test. Appending the character matters, since appending the literal "\0" would add
      // nothing.
      out += '\0';
    }
    return out;
  }
};

TEST_F(UartFrame, NeighbouringEqualSamplesAreToldApart) {
  CVariableLog log("Trace");
  listen(log);
  auto& cmd = frame(4);
  EXPECT_EQ(run(cmd), eCmdRunning);
  peerSends(samples({"1.0", "1.0", "2.0", "3.0"}) + "\n");
  EXPECT_EQ(recorder().last(), eCmdSucceeded);
  const std::vector<double> actual = log.valuesOf("TraceActual");
  ASSERT_EQ(actual.size(), 4u);
  EXPECT_EQ(actual[0], 1.0);
  // The second of two equal neighbours is raised by 0.00001, so the trace variable takes a new
  // value for every sample and four samples show up as four changes.
  EXPECT_DOUBLE_EQ(actual[1], 1.00001);
  EXPECT_EQ(actual[2], 2.0);
  EXPECT_EQ(actual[3], 3.0);
  stopListening(log);
}

TEST_F(UartFrame, TheMeansOfTheWindowsGoIntoTheirVariables) {
  CVariableLog log("Trace");
  listen(log);
  // Window 1 = samples 0 to 2, window 2 = sample 2 alone.
  auto& cmd = frame(4, 210, 5, 215, 0);
  run(cmd);
  // The carriage return before the line feed adds no sample: the traces below still hold four
  // values.
  peerSends(samples({"1", "2", "3", "4"}) + "\r\n");
  EXPECT_EQ(recorder().last(), eCmdSucceeded);
  EXPECT_EQ(variable("W1"), 2.0);
  EXPECT_EQ(variable("W2"), 3.0);
  const std::vector<double> w1 = log.valuesOf("TraceW1");
  const std::vector<double> w2 = log.valuesOf("TraceW2");
  ASSERT_EQ(w1.size(), 4u);
  ASSERT_EQ(w2.size(), 4u);
  // A window trace carries the sample divided by 1,000,000, plus 100 while the sample lies inside
  // the window. Sample 1 inside gives 100.000001, sample 4 outside gives 0.000004. The tolerance
  // is far below that millionth.
  EXPECT_NEAR(w1[0], 100.000001, 1e-9);
  EXPECT_NEAR(w1[2], 100.000003, 1e-9);
  EXPECT_NEAR(w1[3], 0.000004, 1e-9);
  EXPECT_NEAR(w2[1], 0.000002, 1e-9);
  EXPECT_NEAR(w2[2], 100.000003, 1e-9);
  stopListening(log);
  // The next frame starts afresh.
  run(cmd);
  peerSends(samples({"5", "5", "5", "5"}) + "\n");
  // The raised values enter the mean. The second 5 becomes 5.00001; the third differs from that
  // neighbour and stays 5.
  EXPECT_NEAR(variable("W1"), (5 + 5.00001 + 5) / 3, 1e-9);
  EXPECT_EQ(variable("W2"), 5.0);
}

TEST_F(UartFrame, AFrameOfAnotherSizeStoresNoMeansButReplaysItsSamples) {
  CVariableLog log("Trace");
  listen(log);
  // No mean of the samples sent here can be -1, so finding it afterwards proves that W1 was never
  // written.
  setVariable("W1", -1);
  auto& cmd = frame(4);
  for (const std::initializer_list<const char*>& values :
       {std::initializer_list<const char*>{"1", "2", "3"}, {"1", "2", "3", "4", "5", "6"}}) {
    run(cmd);
    peerSends(samples(values) + "\n");
    EXPECT_EQ(recorder().last(), eCmdSucceeded);
    EXPECT_TRUE(traced("CCmdIOPUartReadAndAnalyseThreadTension/Error/Default> received only: " +
                       std::to_string(values.size()) + " values!"));
  }
  EXPECT_EQ(variable("W1"), -1.0);
  // Six samples are reported as received, but only the frame size plus one, 4 + 1 = 5, are
  // replayed; the short frame replays its 3. Both runs end as succeeded, so the outcome alone does
  // not tell that the means are missing.
  EXPECT_EQ(log.valuesOf("TraceActual").size(), 3u + 5u)
      << "a frame too long keeps one sample more than fits";
  stopListening(log);
}

TEST_F(UartFrame, WindowsOutsideTheFrameFailTheCommandBeforeItReads) {
  struct SCase {
    std::int32_t frameSize, window1, size1, window2, size2;
    const char* text;
  };
  constexpr std::array kCases{
      SCase{0, 210, 0, 210, 0, "FrameSize 0 outside 1 to 4096"},
      SCase{5000, 210, 0, 210, 0, "FrameSize 5000 outside 1 to 4096"},
      SCase{4, 205, 0, 210, 0, "Window1 205 with size 0 lies outside the frame of 4 samples"},
      SCase{4, 210, 0, 215, 10, "Window2 215 with size 10 lies outside the frame of 4 samples"},
      SCase{4, 210, -1, 210, 0, "Window1Size -1 is negative"},
  };
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // The check happens inside the run itself: the failure arrives without any advance of the
    // clock, and no read is left pending on the point.
    EXPECT_EQ(run(frame(c.frameSize, c.window1, c.size1, c.window2, c.size2)), eCmdFailed);
    EXPECT_TRUE(traced(std::string("CCmdIOPUartReadAndAnalyseThreadTension/Error/Default> ") + c.text));
    EXPECT_FALSE(peer.isReadPending());
  }
  // The last sample of a frame of 4 is still inside.
  const std::size_t before = outcomeCount();
  // A refused frame would have added an outcome at once, so an unchanged count means the command
  // accepted the windows and is waiting for bytes.
  run(frame(4, 210, 7, 218, 0));
  EXPECT_EQ(outcomeCount(), before);
}

TEST_F(UartFrame, AnAbortedFrameCommandReadsAgainWhenExecuted) {
  auto& cmd = frame(2);
  run(cmd);
  // There is no line feed, so the command is stopped in the middle of a frame with one sample
  // already collected.
  peerSends(samples({"9"}));
  abort(cmd);
  EXPECT_FALSE(peer.isLocked());
  // Executed again without a new initialisation, as a parent may.
  sessionRunner().run([&] { cmd.execute(&recorder()); });
  EXPECT_EQ(recorder().last(), eCmdRunning);
  peerSends(samples({"1", "3"}) + "\n");
  EXPECT_EQ(recorder().last(), eCmdSucceeded);
  // With the 9 left over, the frame would hold three samples instead of two, and W1 would not
  // become 1.
  EXPECT_EQ(variable("W1"), 1.0) << "the sample before the abort is gone";
}

// --- baud rate ---

TEST_F(UartScriptCmds, ABaudRateIsAppliedToThePointWithoutLockingIt) {
  EXPECT_EQ(run(make<CCmdIOPUartDeviceSetBaudrate>(std::string(kUart), 57600)), eCmdSucceeded);
  EXPECT_EQ(peer.baudrates(), std::vector<std::uint32_t>{57600});
  // The point is brought up just for the new rate and taken down again, with no lock left behind.
  EXPECT_EQ(peer.life(), (Texts{"initialize", "activate", "deactivate"}));
  EXPECT_FALSE(peer.isLocked());
  peer.refuseConfigure = true;
  EXPECT_EQ(run(make<CCmdIOPUartDeviceSetBaudrate>(std::string(kUart), 9600)), eCmdFailed);
  // A missing point fails within the run, just like a point that refuses the rate; there is no
  // time-out to wait for.
  EXPECT_EQ(run(make<CCmdIOPUartDeviceSetBaudrate>(std::string("uartMissing"), 9600)), eCmdFailed);
  EXPECT_TRUE(traced("IOPMgr/Warning/Default> Unregistred IO-Point 'uartMissing' requested!"));
}

// --- loop-back test ---

TEST_F(UartScriptCmds, TheLoopBackTestWantsItsByteBack) {
  peer.echo();
  auto& cmd = make<CCmdIOPTestUART>(std::string(kUart), 100);
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_EQ(peer.written(), "B");
  // Unlike the write command, the loop-back test keeps both lock and callback after success, which
  // lets the second run below use the same connection.
  EXPECT_TRUE(peer.isLocked()) << "kept until the command is aborted";
  EXPECT_NE(peer.callback(), nullptr);
  // A wrong byte counts as an answer: the command fails during the run, without the 100 ms
  // passing.
  peer.answerWith('X');
  EXPECT_EQ(run(cmd), eCmdFailed);
}

TEST_F(UartScriptCmds, TheLoopBackTestsTimeoutDecidesHowLongItWaits) {
  auto& once = make<CCmdIOPTestUART>(std::string(kUart), 0);
  EXPECT_EQ(run(once), eCmdFailed) << "sent, then failed at once";
  EXPECT_EQ(peer.written(), "B");
  // The failed command still holds the point, so it must be aborted before the next one can lock
  // it.
  abort(once);
  auto& limited = make<CCmdIOPTestUART>(std::string(kUart), 200);
  run(limited);
  VirtualClock::advance(190);
  EXPECT_EQ(outcomeCount(), 1u);
  VirtualClock::advance(10);
  EXPECT_EQ(outcomeCount(), 2u);
  EXPECT_EQ(recorder().last(), eCmdFailed);
  abort(limited);
  // A negative time-out means no limit: after 10,000 ms the count is still the 2 of the earlier
  // commands.
  auto& unlimited = make<CCmdIOPTestUART>(std::string(kUart), -1);
  run(unlimited);
  VirtualClock::advance(10000);
  EXPECT_EQ(outcomeCount(), 2u);
  abort(unlimited);
}

TEST_F(UartScriptCmds, AnAbortedLoopBackTestGivesThePointBackAndCanRunAgain) {
  peer.echo();
  auto& cmd = make<CCmdIOPTestUART>(std::string(kUart), 100);
  run(cmd);
  // The command has already succeeded but still holds lock and callback. The abort gives both
  // back, so the next run has to lock and connect anew.
  abort(cmd);
  EXPECT_FALSE(peer.isLocked());
  EXPECT_EQ(peer.callback(), nullptr) << "the point does not call the context that went";
  EXPECT_EQ(run(cmd), eCmdSucceeded) << "initialised again, it prepares again";
}

TEST_F(UartScriptCmds, ALoopBackTestOnAPointThatIsNotReadyOrNotFreeFails) {
  peer.echo();
  peer.readerReady = false;
  auto& notReady = make<CCmdIOPTestUART>(std::string(kUart), 100);
  EXPECT_EQ(run(notReady), eCmdFailed);
  abort(notReady);
  // Ready again, so that the next failure can only come from the point being held by another
  // device.
  peer.readerReady = true;
  CUartDevice* holder = nullptr;
  sessionRunner().run([&] {
    holder = new CUartDevice(kUart, sessionThread());
    holder->connect();
  });
  EXPECT_EQ(run(make<CCmdIOPTestUART>(std::string(kUart), 100)), eCmdFailed);
  sessionRunner().run([&] { delete holder; });
  EXPECT_EQ(run(make<CCmdIOPTestUART>(std::string("uartMissing"), 100)), eCmdFailed);
}

TEST_F(UartScriptCmds, ALoopBackTestThatGoesGivesBackOnlyAPointItLocked) {
  peer.echo();
  CUartDevice* holder = nullptr;
  sessionRunner().run([&] {
    holder = new CUartDevice(kUart, sessionThread());
    holder->connect();
  });
  // Taken after the holder has connected, so the holder's own start-up entries are not counted.
  const std::size_t lifeBefore = peer.life().size();
  auto* refused = new CCmdIOPTestUART(kUart, 100);
  EXPECT_EQ(run(*refused), eCmdFailed);
  // Deleted without an abort, on the session's thread. The refused command never got the lock, so
  // its destructor must leave the holder's lock and callback alone.
  sessionRunner().run([&] { delete refused; });
  EXPECT_EQ(peer.callback(), holder);
  EXPECT_TRUE(peer.isLocked());
  EXPECT_EQ(peer.life().size(), lifeBefore) << "not touched";
  sessionRunner().run([&] { delete holder; });
  // The opposite case: a command that did lock the point must release it when destroyed, even
  // though nobody aborted it.
  auto* owner = new CCmdIOPTestUART(kUart, 100);
  EXPECT_EQ(run(*owner), eCmdSucceeded);
  sessionRunner().run([&] { delete owner; });
  EXPECT_FALSE(peer.isLocked());
  EXPECT_EQ(peer.callback(), nullptr);
}

// --- channel test ---

class CCountedChannel final : public CCommunicationChannelAbstract {
 public:
  bool initialize() override {
    ++initializations;
    // Initialisation reports failure on purpose: the channel test succeeds all the same, so its
    // outcome does not depend on this result.
    return false;
  }
  int initializations = 0;
};

TEST_F(UartScriptCmds, TheChannelTestBindsARegisteredChannelAndSucceeds) {
  auto& missing = make<CCmdIOPTestCommunicationChannel>();
  missing.Name = "comMissing";
  // Success does not prove that a channel was found; only getChannel() tells, being null for an
  // unknown name.
  EXPECT_EQ(run(missing), eCmdSucceeded);
  EXPECT_EQ(missing.getChannel(), nullptr);
  CCountedChannel channel;
  IOPI::getIOPointMGR()->registerIOPoint("comHostViaTcpIp", &channel);
  auto& cmd = make<CCmdIOPTestCommunicationChannel>();
  cmd.Name = "comHostViaTcpIp";
  EXPECT_EQ(run(cmd), eCmdSucceeded);
  EXPECT_EQ(cmd.getChannel(), &channel);
  EXPECT_EQ(channel.initializations, 1);
  // The capture reaches back to the start of the test, so this also shows that asking for
  // "comMissing" gave no such warning.
  EXPECT_FALSE(traced("Unregistred IO-Point"));
}

// --- bobbin message ---

class CBobbinReceiver final : public CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedReceiver {
 public:
  void onMessage(CMsgIOPBobbinRecognition& message) override {
    log.add(message.BobbinRecognised ? "1" : "0");
  }
  vyxtest::CStringLog log;
};

TEST_F(UartScriptCmds, TheBobbinMessageReachesItsReceivers) {
  EXPECT_STREQ(CMsgIOPBobbinRecognition::getPool().getName(), "CMsgIOPBobbinRecognition");
  EXPECT_EQ(CMsgIOPBobbinRecognition::getPool().getCapacity(), 8);
  auto receiver = makeOn<CBobbinReceiver>(*peerThreadRunner());
  sessionRunner().run([] { CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedSender().send(true); });
  EXPECT_EQ(receiver->log.entries(), Texts{"1"});
  // The receiver was made on the peer's thread and is destroyed there too, while the message came
  // from the session's thread.
  peerThreadRunner()->run([&] { receiver.reset(); });
}

}  // namespace
}  // namespace uart_script_cmds_test
