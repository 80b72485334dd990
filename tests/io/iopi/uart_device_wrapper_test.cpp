// The UART device wrapper on a user's thread against a point whose peer
// sends on a thread of its own: how it acquires, locks and releases the
// point, what its transfer lines say, and which completions reach the user.
#include "io/iopi/uart_device_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopi/iopi_trace.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/uart_peer.h"
#include "support/assertion_catcher.h"
#include "support/string_log.h"

namespace uart_device_wrapper_test {
namespace {

using IOPI::CUartDevice;
using Texts = std::vector<std::string>;

// The transfer and error lines expected below contain this name, so the two must change together.
constexpr const char* kUart = "uartEmbroidery";

// Notes every completion with what the transfer held, and whether it came
// on the user's thread.
class CTransfers final : public CUartDevice::CUartDeviceReadCB, public CUartDevice::CUartDeviceWriteCB {
 public:
  // The thread must be the one handed to the wrapper, since completions are compared with it.
  explicit CTransfers(oxf::OMThread* userThread) : userThread_(userThread) {}
  void onReadDone() override {
    check();
    // The length is passed along, so bytes that are not text, even a zero, enter the log
    // unchanged.
    log.add("read " + std::string(getReadBuffer(), getReadLength()));
  }
  void onWriteDone() override {
    check();
    log.add("written " + std::string(getWriteData(), static_cast<std::size_t>(getWriteLength())));
  }
  vyxtest::CStringLog log;
  // A completion may set this on one thread while the test reads it on another, hence the atomic.
  // It is not set back, so one stray completion marks the whole test.
  std::atomic<bool> elsewhere{false};

 private:
  void check() {
    if (oxf::OMThread::getCurrentThread() != userThread_) elsewhere = true;
  }
  oxf::OMThread* userThread_;
};

class UartDeviceWrapper : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    // The level belongs to a trace source outside the fixture, so TearDown has to reset it for the
    // tests that follow.
    IOPI::getTraceSource().setLevel(TCSI::eTraceInfo);
    user_ = &thread("SCRIPT", 15);
    peerThread_ = &thread("PFE", 5);
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint(kUart, &peer);
    transfers_ = std::make_unique<CTransfers>(user_->getReactiveThread());
  }
  void TearDown() override {
    // The wrappers go on their user's thread and before the manager, because a wrapper that is
    // destroyed still takes its callback back from the point and unlocks it.
    onUser([this] { devices_.clear(); });
    IOPI::deleteIOPointMGR();
    IOPI::getTraceSource().resetLevel();
    ChannelRuntime::TearDown();
    lines_.reset();
  }

  void onUser(std::function<void()> job) { user_->run(std::move(job)); }
  // The peer sends on its own thread.
  void peerSends(const std::string& bytes) {
    // The bytes are copied into the job, so it does not depend on the caller's string.
    peerThread_->run([this, bytes] { peer.send(bytes); });
  }
  // A connected wrapper of the name, kept to the end of the test.
  CUartDevice& connected(const char* name = kUart) {
    // The wrapper is made and connected on the thread it reports to. The reference returned stays
    // valid until TearDown clears the list.
    CUartDevice* made = nullptr;
    onUser([&] {
      made = new CUartDevice(name, user_->getReactiveThread());
      made->connect();
    });
    devices_.emplace_back(made);
    return *made;
  }
  // The bytes arrive after this call has returned, so the caller's buffer must live until the read
  // completes or is cancelled.
  void read(CUartDevice& device, char* buffer, std::uint32_t length) {
    onUser([&] { device.read(buffer, length, transfers_.get()); });
  }
  bool traced(const std::string& text) { return lines_->has(text); }
  CTransfers& transfers() { return *transfers_; }
  vyxtest::CRunner& peerThread() { return *peerThread_; }
  vyxtest::CRunner* userRunner() { return user_; }

  vyxtest::CUartPeer peer;

 private:
  std::unique_ptr<vyxtest::CLineCapture> lines_;
  vyxtest::CRunner* user_ = nullptr;
  vyxtest::CRunner* peerThread_ = nullptr;
  std::unique_ptr<CTransfers> transfers_;
  std::vector<std::unique_ptr<CUartDevice>> devices_;
};

TEST_F(UartDeviceWrapper, AReadCompletesOnTheUsersThreadAfterItsTransferLine) {
  CUartDevice& device = connected();
  char buffer[3] = {};
  read(device, buffer, 3);
  EXPECT_TRUE(transfers().log.entries().empty());
  peerSends(std::string("\x01\x41\xff", 3));
  // The length is 8: five characters of "read " and the three bytes received.
  EXPECT_EQ(transfers().log.entries(), Texts{std::string("read \x01\x41\xff", 8)});
  EXPECT_FALSE(transfers().elsewhere);
  // Bytes are traced in hex, padded to two places with a blank and followed by another, so 0x01
  // appears as " 1 ".
  EXPECT_TRUE(traced("Uartdevice: uartEmbroidery received H' 1 41 ff "));
  EXPECT_FALSE(device.isReadPending());
}

TEST_F(UartDeviceWrapper, AWriteThePointTakesAtOnceIsReportedAfterTheCall) {
  CUartDevice& device = connected();
  std::int32_t taken = 0;
  onUser([&] {
    // The count comes back from the call itself, while the completion is delivered to the user's
    // thread once the running job is over.
    taken = device.write("AB\n", 3, &transfers());
    EXPECT_TRUE(transfers().log.entries().empty()) << "never inside the call";
  });
  EXPECT_EQ(taken, 3);
  EXPECT_EQ(peer.written(), "AB\n");
  EXPECT_EQ(transfers().log.entries(), Texts{"written AB\n"});
  // The line feed is 0x0a, which the padding turns into " a"; that accounts for the two blanks
  // after 42.
  EXPECT_TRUE(traced("Uartdevice: uartEmbroidery sent H'41 42  a "));
}

TEST_F(UartDeviceWrapper, ConnectingAcquiresThePointOnceAndRestartsItEveryTime) {
  CUartDevice& device = connected();
  EXPECT_TRUE(device.hasPoint());
  EXPECT_TRUE(peer.isLocked());
  EXPECT_EQ(peer.callback(), &device);
  // The first two entries come from acquiring the point, the other three from the restart that
  // ends a connect.
  EXPECT_EQ(peer.life(), (Texts{"initialize", "activate", "activate", "deactivate", "activate"}));
  onUser([&] { device.connect(); });
  // The second connect adds just the three entries of a restart, 5 + 3 = 8; acquiring the point
  // again would make it 10.
  EXPECT_EQ(peer.life().size(), 8u) << "no second initialisation";
  onUser([&] { device.disconnect(); });
  EXPECT_EQ(peer.callback(), nullptr);
  EXPECT_EQ(peer.life().back(), "deactivate");
}

TEST_F(UartDeviceWrapper, AMissingPointIsTracedAndNothingIsTransferred) {
  CUartDevice& device = connected("uartMissing");
  EXPECT_TRUE(traced("IOPI/Error/Default> Failed to find IOPoint: uartMissing"));
  EXPECT_FALSE(device.hasPoint());
  char buffer[1];
  // Starting from -1 shows that the 0 checked below really is the answer of read().
  std::int32_t answered = -1;
  onUser([&] {
    answered = device.read(buffer, 1, &transfers());
    device.write("x", 1, &transfers());
    // Disconnecting must also work for a wrapper that found no point.
    device.disconnect();
  });
  EXPECT_EQ(answered, 0);
  EXPECT_FALSE(device.isReadPending());
  EXPECT_TRUE(transfers().log.entries().empty());
}

TEST_F(UartDeviceWrapper, ASecondUserFindsThePointLocked) {
  CUartDevice& first = connected();
  CUartDevice& second = connected();
  EXPECT_TRUE(traced("IOPI/Error/Default> UartDevice is locked by another one: uartEmbroidery"));
  EXPECT_FALSE(second.hasPoint());
  // The failed attempt must not displace the first wrapper's callback.
  EXPECT_EQ(peer.callback(), &first);
}

TEST_F(UartDeviceWrapper, ACancelledReadAndASpuriousReportReachNobody) {
  CUartDevice& device = connected();
  char buffer[2] = {};
  read(device, buffer, 2);
  // One of the two bytes wanted has arrived, so the read is cancelled half filled.
  peerSends("x");
  onUser([&] { device.cancelRead(); });
  EXPECT_FALSE(peer.isReadPending()) << "the restart dropped it";
  // The point now reports a reception although no read is open, and the wrapper has to ignore it.
  peerThread().run([this] { peer.reportSpuriousReception(); });
  EXPECT_TRUE(transfers().log.entries().empty());
  // A completed read is reported once, however often the point says so.
  read(device, buffer, 2);
  peerSends("ab");
  peerThread().run([this] { peer.reportSpuriousReception(); });
  EXPECT_EQ(transfers().log.entries(), Texts{"read ab"});
}

TEST_F(UartDeviceWrapper, AReadWhileOneIsPendingIsAnImpossibleRequest) {
  CUartDevice& device = connected();
  char buffer[1];
  read(device, buffer, 1);
  std::string where;
  // The assertion is caught inside the job, on the thread where the forbidden read is made.
  onUser([&] { where = vyxtest::assertionSourceOf([&] { device.read(buffer, 1, &transfers()); }); });
  EXPECT_EQ(where, "iopi/defaultconfig/cuartdevice");
}

TEST_F(UartDeviceWrapper, AWrapperThatGoesTakesItselfBackFromThePointAndUnlocksIt) {
  {
    // The wrapper is made here and not through connected(), so that the test decides when it goes.
    auto device = makeOn<CUartDevice>(*userRunner(), std::string(kUart), userRunner()->getReactiveThread());
    userRunner()->run([&] { device->connect(); });
    // There is no disconnect() before this: destruction alone has to deactivate the point, remove
    // the callback and unlock.
    userRunner()->run([&] { device.reset(); });
  }
  EXPECT_EQ(peer.callback(), nullptr);
  EXPECT_FALSE(peer.isLocked());
  EXPECT_EQ(peer.life().back(), "deactivate");
  EXPECT_FALSE(traced("could not be unlocked"));
  // The refusal is set after the check above, which needs a capture without the unlock error. A
  // refused unlock is traced while the wrapper is being destroyed.
  peer.refuseUnlock = true;
  auto device = makeOn<CUartDevice>(*userRunner(), std::string(kUart), userRunner()->getReactiveThread());
  userRunner()->run([&] {
    device->connect();
    device.reset();
  });
  EXPECT_TRUE(traced("IOPI/Error/Default> UartDevice could not be unlocked: uartEmbroidery"));
}

}  // namespace
}  // namespace uart_device_wrapper_test
