// The module command executor on a scripted UART point: one exchange per
// request (the read started before the write, a request without bytes only
// reading, a reply in pieces, line errors, a request that replaces a pending
// read), the bounds of a request, baud-rate changes, and the hold on the
// point from initialisation to the executor's end.
#include "embroidery/emm/module_cmd_executor.h"

#include <gtest/gtest.h>

#include <string>

#include "emm_fixture.h"
#include "support/assertion_catcher.h"
#include "support/test_io_points.h"

namespace module_cmd_executor_test {
namespace {

using vyxtest::emm::CLoggedUart;
using vyxtest::emm::Texts;

// Fixture for a link that is already connected when a test body starts. The logs expected below
// begin with the request's own calls, so the calls made while connecting are no longer in the log
// once SetUp ends.
class ModuleExchange : public vyxtest::emm::LinkRuntime {
 protected:
  void SetUp() override {
    // The runtime of the base class has to stand first, because connectTo brings the link up on
    // it.
    vyxtest::emm::LinkRuntime::SetUp();
    connectTo(uart);
  }
  CLoggedUart uart;
};

// ---------------------------------------------------------------- exchanges

TEST_F(ModuleExchange, TheReadIsStartedBeforeTheWriteOnAFreshlyResetPoint) {
  // Armed before the request, since the answer arrives while the write is still running; a read
  // started after the write would come too late for it.
  uart.peer.replyToEveryWrite("\x06");
  request("4", 1);
  // The log shows written bytes in hexadecimal: the letter 4 is 0x34. The callback is set again
  // after each reset and before the read.
  EXPECT_EQ(uart.takeCalls(), (Texts{"deactivate", "activate", "callback set", "read 1", "write 34"}));
  EXPECT_EQ(replies(), Texts{"\x06"}) << "the module answers inside the write";
}

TEST_F(ModuleExchange, ARequestWithoutBytesOnlyReadsTheNextReply) {
  // Nothing answers this request, so its read of one byte is still open when the request without
  // bytes follows.
  request("D", 1);
  (void)uart.takeCalls();
  request("", 1);
  EXPECT_EQ(uart.takeCalls(), Texts{"read 1"}) << "no reset, no new callback, nothing written";
  EXPECT_EQ(replies(), Texts{});
  // The single byte yields a single reply, although two reads were asked for: the later read has
  // taken the place of the earlier one.
  emm_->run([this] { uart.peer.send("\x06"); });
  EXPECT_EQ(replies(), Texts{"\x06"});
}

TEST_F(ModuleExchange, ARequestWithoutBytesLeavesTheBufferOfAnIncompleteReadAlone) {
  // A port that fills the buffer as bytes arrive, on a thread of its own.
  uart.peer.fillsReadsDirectly = true;
  vyxtest::CRunner& port = thread("Port", 15);
  // Four bytes are asked for and only two will come, which leaves the port holding a half-filled
  // buffer.
  request("E1", 4);
  port.run([this] { uart.peer.send("01"); });
  (void)uart.takeCalls();
  request("", 1);
  EXPECT_EQ(uart.takeCalls(), Texts{"read 1"});
  EXPECT_EQ(uart.peer.heldBufferOverwrites(), 0) << "the link cleared the buffer the port was filling";
  // The reply is "O" and not "01O": the two bytes that came for the earlier read stay in that
  // read's buffer and do not leak into the new one.
  port.run([this] { uart.peer.send("O"); });
  EXPECT_EQ(replies(), Texts{"O"}) << "the new read, of its own size";
  // This read is left incomplete as well, with one byte of two, so the next request must again
  // find a buffer other than the one the port is filling.
  request("", 2);
  port.run([this] { uart.peer.send("P"); });
  request("", 3);
  EXPECT_EQ(uart.peer.heldBufferOverwrites(), 0) << "the buffers are taken in turn";
  port.run([this] { uart.peer.send("QRS"); });
  EXPECT_EQ(replies(), Texts{"QRS"});
}

TEST_F(ModuleExchange, AReplyInTwoPiecesIsPublishedOnceItIsWhole) {
  request("E1", 4);
  emm_->run([this] { uart.peer.send("01"); });
  // A partial reply raises no event, so whoever sent the request sees nothing until the requested
  // count is reached.
  EXPECT_EQ(replies(), Texts{}) << "two of four bytes";
  emm_->run([this] { uart.peer.send("2O"); });
  EXPECT_EQ(replies(), Texts{"012O"});
}

TEST_F(ModuleExchange, ReplyBytesMayBeZero) {
  // The length is given explicitly because a string made from the bare literal would end at its
  // first zero byte. The reply is thus measured by its count, never by a terminator.
  uart.peer.replyToEveryWrite(std::string("\x00\x00O", 3));
  request("E9", 3);
  EXPECT_EQ(replies(), Texts{std::string("\x00\x00O", 3)});
}

TEST_F(ModuleExchange, ALineErrorChangesNothing) {
  request("A", 1);
  // Two codes the interface names and 99, which stands for a code the callback has no name for;
  // all three must have the same lack of effect.
  for (std::int32_t code : {std::int32_t{IOPI::IUartDeviceCB::eError_Parity},
                            std::int32_t{IOPI::IUartDeviceCB::eError_BufferOverflow}, std::int32_t{99}}) {
    // The error is handed straight to the callback the executor registered, on the link's own
    // thread, without any change to the peer's pending read.
    emm_->run([&] { uart.peer.callback()->onError(code); });
  }
  EXPECT_EQ(replies(), Texts{});
  // The callback counts as idle even though a read is still open, as the byte sent below proves,
  // so isIdle() does not tell whether a reply is awaited.
  EXPECT_TRUE(executor_->getCallback().isIdle());
  EXPECT_EQ(uart.takeCalls(), (Texts{"deactivate", "activate", "callback set", "read 1", "write 41"}))
      << "nothing is retried or reset";
  emm_->run([this] { uart.peer.send("\xC0"); });
  EXPECT_EQ(replies(), Texts{"\xC0"}) << "the read still waits for its byte";
}

TEST_F(ModuleExchange, ANewRequestReplacesAPendingRead) {
  // Four of the eleven bytes arrive, so both a partial buffer and an open read are there to be
  // dropped.
  request("E1", 11);
  emm_->run([this] { uart.peer.send("0123"); });
  (void)uart.takeCalls();
  // Set only now, so that the first request stayed without an automatic answer.
  uart.peer.replyToEveryWrite("\x06");
  request("4", 1);
  EXPECT_EQ(uart.takeCalls(), (Texts{"deactivate", "activate", "callback set", "read 1", "write 34"}));
  EXPECT_EQ(replies(), Texts{"\x06"}) << "the reset dropped the first request's bytes and its read";
}

// Both requests are sent from the link's own thread, so both are queued
// before the first reply event can be taken, whatever the threads' timing.
TEST_F(ModuleExchange, TwoRequestsWithoutAWaitPublishTheSecondReplyTwice) {
  uart.peer.echo();
  emm_->run([] {
    EBYI::CMsgEBYSendData::CMsgEBYSendDataSender sender;
    (void)sender.send("a", 1);
    (void)sender.send("b", 1);
  });
  // An event carries no copy of its reply: the buffer is read when the event is handled. By then
  // "b" has replaced "a", so both events deliver "b" and "a" is lost. A sender has to wait for one
  // reply before it sends the next request.
  EXPECT_EQ(replies(), (Texts{"b", "b"})) << "the first reply event finds the second request's buffer";
}

// ---------------------------------------------------------------- bounds

TEST_F(ModuleExchange, RequestsOutsideTheStreamBufferAreTracedAndLeftAlone) {
  // One request at or just beyond a limit. Both sizes are limited to 4096; the reply must have at
  // least one byte even when nothing is sent, which is why the last case is refused.
  struct SCase {
    const char* name;
    std::size_t dataSize;
    std::int32_t responseSize;
    bool exchanged;
  };
  const SCase cases[] = {
      {"reply -1", 1, -1, false},      {"reply 0", 1, 0, false},          {"reply 1", 1, 1, true},
      {"reply 4096", 1, 4096, true},   {"reply 4097", 1, 4097, false},    {"5000 bytes", 5000, 1, false},
      {"4096 bytes", 4096, 1, true},   {"no bytes, reply 0", 0, 0, false},
  };
  (void)emmLines();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the max, a response size of -1 would turn into an enormous length. The reply is
    // armed for refused requests too, so a write that slipped through would show up as a published
    // reply.
    uart.peer.replyToEveryWrite(std::string(static_cast<std::size_t>(std::max(c.responseSize, 0)), 'R'));
    request(std::string(c.dataSize, 'x'), c.responseSize);
    const Texts calls = uart.takeCalls();
    const Texts published = replies();
    if (c.exchanged) {
      ASSERT_EQ(published.size(), 1U);
      EXPECT_EQ(published[0].size(), static_cast<std::size_t>(c.responseSize));
      EXPECT_EQ(emmLines(), Texts{});
    } else {
      EXPECT_EQ(calls, Texts{}) << "nothing read or written";
      EXPECT_EQ(published, Texts{});
      // The message names both sizes whichever of them is at fault: 5000 bytes with a reply of 1
      // gives "ResponseSize 1, DataToSend 5000 bytes".
      EXPECT_EQ(emmLines(), Texts{"Error> Request refused: ResponseSize " + std::to_string(c.responseSize) +
                                  ", DataToSend " + std::to_string(c.dataSize) +
                                  " bytes; each must lie within 1 to 4096 (no bytes to send: only a read)"});
    }
    // The reset goes to the peer directly and so bypasses the log; made through the logged point,
    // its calls would appear in the next case, where a refused request must leave the log empty.
    emm_->run([this] { (void)uart.peer.deactivate(), (void)uart.peer.activate(); });
  }
}

// ---------------------------------------------------------------- baud rates

TEST_F(ModuleExchange, BaudRatesForThePointAreAppliedOthersIgnored) {
  // The rate asked for and the rate in force afterwards. The cases build on each other: 1199
  // leaves the initial 57600, while 921601 leaves the 921600 set by the case before it.
  struct SCase {
    const char* name;
    std::int32_t baudrate;
    std::uint32_t kept;
  };
  const SCase cases[] = {
      {"-1", -1, 57600},       {"0", 0, 57600},         {"1199", 1199, 57600},     {"1200", 1200, 1200},
      {"115200", 115200, 115200}, {"921600", 921600, 921600}, {"921601", 921601, 921600},
  };
  // A rate is matched by the name of its point; one meant for another point changes neither the
  // port nor the stored settings.
  setBaudrate("uartKlv", 19200);
  EXPECT_EQ(uart.takeCalls(), Texts{}) << "another point's rate";
  EXPECT_EQ(executor_->getDevice().getSettings().getUartSettingsBaudrate(), 57600U);
  (void)emmLines();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the request, because a refusal reports the rate that was in force and stays so.
    const std::uint32_t before = executor_->getDevice().getSettings().getUartSettingsBaudrate();
    setBaudrate("uartEmbroidery", c.baudrate);
    EXPECT_EQ(executor_->getDevice().getSettings().getUartSettingsBaudrate(), c.kept);
    // A rate counts as accepted when it equals the one kept. For -1 the cast gives 4294967295,
    // which matches no kept rate, so the case takes the refusal branch.
    if (c.kept == static_cast<std::uint32_t>(c.baudrate)) {
      EXPECT_EQ(uart.takeCalls(), Texts{"configure " + std::to_string(c.baudrate)});
      EXPECT_EQ(emmLines(), Texts{});
    } else {
      EXPECT_EQ(uart.takeCalls(), Texts{});
      EXPECT_EQ(emmLines(), Texts{"Error> Baud rate " + std::to_string(c.baudrate) +
                                  " for uartEmbroidery refused: it must lie within 1200 to 921600; the rate stays " +
                                  std::to_string(before)});
    }
  }
}

// ---------------------------------------------------------------- life cycle

class ModuleLinkLife : public vyxtest::emm::LinkRuntime {
 protected:
  // Not connected by the fixture: each test decides whether, when and in what state the point is
  // registered.
  CLoggedUart uart;
};

TEST_F(ModuleLinkLife, ConnectingEnablesConfiguresAndResetsTheLockedPoint) {
  IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
  create();
  EXPECT_EQ(initialize(), "done");
  // The lock comes before anything else touches the point. The rate is configured on the active
  // point, and the reset that follows is the same deactivate and activate pair that precedes a
  // request with bytes.
  EXPECT_EQ(uart.takeCalls(), (Texts{"lock", "initialize", "activate", "configure 57600", "deactivate", "activate"}));
  EXPECT_TRUE(executor_->getCallback().isIdle());
  EXPECT_TRUE(uart.peer.isLocked());
}

TEST_F(ModuleLinkLife, ABaudRateBeforeConnectingIsAppliedByTheConnection) {
  IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
  create();
  // With no point held the rate only goes into the settings. Connecting then configures 115200
  // straight away, without first applying the 57600 a link starts with.
  setBaudrate("uartEmbroidery", 115200);
  EXPECT_EQ(uart.takeCalls(), Texts{}) << "no point held yet";
  EXPECT_EQ(initialize(), "done");
  EXPECT_EQ(uart.takeCalls(), (Texts{"lock", "initialize", "activate", "configure 115200", "deactivate", "activate"}));
}

TEST_F(ModuleLinkLife, APointThatIsMissingOrNoUartOrNotReadyIsFatal) {
  // Declared outside the cases because it is registered by address and has to outlive its
  // registration.
  vyxtest::CTestDigitalInput input;
  // One way for the connection to fail: how the point is prepared, and the calls the link makes
  // before it gives up. "unlock" belongs only to the cases where the lock was obtained; a refused
  // lock must not be released.
  struct SCase {
    const char* name;
    std::function<void()> arrange;
    Texts calls;
  };
  const std::vector<SCase> cases = {
      {"no point", [] {}, {}},
      {"not a UART", [&] { IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &input); }, {}},
      {"locked by another",
       [&] {
         IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
         uart.peer.refuseLock = true;
       },
       {"lock"}},
      {"does not activate",
       [&] {
         IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
         // The log still runs on through the configuration and the reset, so a failed activation
         // does not cut the sequence short; the point is given up at its end.
         uart.activateFails = true;
       },
       {"lock", "initialize", "activate", "configure 57600", "deactivate", "activate", "unlock"}},
      {"reader not ready",
       [&] {
         IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
         uart.peer.readerReady = false;
       },
       {"lock", "initialize", "activate", "configure 57600", "deactivate", "activate", "unlock"}},
      {"writer not ready",
       [&] {
         IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
         uart.peer.writerReady = false;
       },
       {"lock", "initialize", "activate", "configure 57600", "deactivate", "activate", "unlock"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    create();
    EXPECT_EQ(initialize(), "fatal");
    EXPECT_FALSE(executor_->getDevice().hasPoint());
    EXPECT_EQ(uart.takeCalls(), c.calls);
    EXPECT_FALSE(uart.peer.isLocked()) << "a point that is not held is given back";
    // The executor ends on the link's own thread, and before the point is unregistered, so that
    // the next case creates a new one from scratch.
    emm_->run([this] { executor_.reset(); });
    (void)IOPI::getIOPointMGR()->unregisterIOPoint("uartEmbroidery");
    // The same uart serves every case, so each switch is put back or its failure would carry over
    // into the next case.
    uart.peer.refuseLock = false;
    uart.activateFails = false;
    uart.peer.readerReady = true;
    uart.peer.writerReady = true;
  }
}

TEST_F(ModuleLinkLife, ARequestWithoutAPointIsTracedAndDropped) {
  create();
  EXPECT_EQ(initialize(), "fatal");
  (void)emmLines();
  // A request with a byte to write and one that only reads must end in the same message; neither
  // may touch a point that is not there.
  for (const char* data : {"4", ""}) {
    request(data, 1);
    EXPECT_EQ(emmLines(), Texts{"Error> Request dropped: the point uartEmbroidery is not connected"}) << data;
  }
  EXPECT_EQ(replies(), Texts{});
}

TEST_F(ModuleLinkLife, AResetPointThatIsNotReadyIsAnAssertion) {
  connectTo(uart);
  // Switched on only after connecting, so that the reset made by the request is the first to meet
  // the failure.
  uart.activateFails = true;
  vyxtest::CAssertionReport report;
  emm_->run([&] {
    // Catcher and try block sit inside the function run on the link's thread, since an exception
    // can only be caught on the thread that throws it. The report is copied out for the checks
    // after the run.
    vyxtest::CAssertionCatcher catcher;
    try {
      EBYI::CMsgEBYSendData request("A", 1);
      // Called directly instead of through a message, so that the assertion unwinds into this try
      // block.
      executor_->execute(request);
    } catch (const vyxtest::CAssertionReport& caught) {
      report = caught;
    }
  });
  EXPECT_EQ(report.sourcePath, "emm/defaultconfig/cmodulecmdexecutor");
  // Readiness is judged after the callback is set and before the read is started.
  EXPECT_EQ(uart.takeCalls(), (Texts{"deactivate", "activate", "callback set"})) << "nothing read or written";
}

TEST_F(ModuleLinkLife, TheEndTakesTheCallbackBackResetsAndUnlocksThePoint) {
  connectTo(uart);
  emm_->run([this] { executor_.reset(); });
  // The callback goes first: while the point is reset and unlocked it no longer refers to an
  // executor that is being destroyed.
  EXPECT_EQ(uart.takeCalls(), (Texts{"callback cleared", "deactivate", "activate", "unlock"}));
  EXPECT_FALSE(uart.peer.isLocked());
  EXPECT_EQ(uart.peer.callback(), nullptr);
}

}  // namespace
}  // namespace module_cmd_executor_test
