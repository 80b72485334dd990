// Sends arbitrary `CMsgEBYSendData` requests (any bytes, any reply size)
// through the module command executor into the simulated ANS module, between
// changes of the module's inputs, baud-rate messages and time passing.
// Whatever the input: no crash, no assertion, no leak, no more replies than
// accepted requests, and every published reply exactly as long as the
// `ResponseSize` of the request accepted last (one within 1 to 4096 bytes,
// with at most 4096 bytes to send). As the module's commands do, the host
// sends its next request only once the link has taken the last one; the
// simulated module answers inside the link's write, so every reply is
// published, and reaches the host, before the host sends again.
//
// Input: a sequence of operations, each one byte op (two bits kind, six bits
// argument) and its operands:
//   0: a request of `argument` bytes (the bytes that follow; 63: 4000 plus
//      8 x the next byte, padded with zeros) and the reply size of the two
//      bytes after, as a signed 16-bit number;
//   1: the module's input `argument` (modulo their count) takes the next
//      byte, as a signed value divided by 8;
//   2: time moves on by 5 x `argument` ms;
//   3: a baud-rate message of the next four bytes, for "uartEmbroidery"
//      (`argument` even) or "uartKlv" (odd).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "../emulator/uart_fuzz_harness.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emm/module_cmd_executor.h"
#include "fuzz_target.h"
#include "support/phase_recorder.h"
#include "system/symi/sub_system_mgr.h"

namespace module_link_fuzz {

namespace {

using uartfuzz::check;

// The host's requests and the replies, on the host's thread: every reply is
// as long as the request accepted last asked, and none comes without one.
class CReplies final : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver {
 public:
  // A request is sent; the link accepts it when both its sizes lie within
  // the stream buffer's.
  void sent(const std::string& data, std::int32_t responseSize) {
    constexpr std::int32_t kMax = EMM::CModuleCmdExecutor::kMaxTransferSize;
    if (responseSize < 1 || responseSize > kMax || data.size() > static_cast<std::size_t>(kMax)) return;
    acceptedSize_ = static_cast<std::size_t>(responseSize);
    ++accepted_;
  }
  void onMessage(EBYI::CMsgEBYReceiveData& message) override {
    check(++replies_ <= accepted_);
    check(message.getDataReceived().size() == acceptedSize_);
  }

 private:
  std::size_t acceptedSize_ = 0;
  std::uint64_t accepted_ = 0;
  std::uint64_t replies_ = 0;
};

class CLinkHarness {
 public:
  CLinkHarness()
      : module_("EmbroideryModuleANSOutputPoint", "uartEmbroidery", {"Connected", "FreearmAttached", "HoopType",
                                                                     "EFControl"}) {
    THM::CThreadMgr::instance().registerThreadOwner(&emmOwner_);
    THM::CThreadMgr::instance().registerThreadOwner(&hostOwner_);
    emm_ = new uartfuzz::CRunner(emmOwner_.getThread());
    host_ = new uartfuzz::CRunner(hostOwner_.getThread());
    host_->run([&] {
      requests_ = new EBYI::CMsgEBYSendData::CMsgEBYSendDataSender();
      baudrates_ = new EBYI::CMsgEBYSetUartDeviceBaudrate::CMsgEBYSetUartDeviceBaudrateSender();
      replies_ = new CReplies();
    });
    emm_->run([&] {
      executor_ = new EMM::CModuleCmdExecutor(emmOwner_.getThread());
      executor_->initialize(phase_.token());
    });
    check(phase_.done && !phase_.fatal);
  }

  void play(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
      const std::uint8_t op = next();
      const std::uint8_t argument = op & 0x3F;
      switch (op >> 6) {
        case 0: {
          std::string bytes;
          if (argument == 63) {
            bytes.assign(4000U + 8U * next(), '\0');
          } else {
            const std::size_t length = std::min<std::size_t>(argument, size - at);
            bytes.assign(reinterpret_cast<const char*>(data + at), length);
            at += length;
          }
          const auto high = next();
          const auto replySize = static_cast<std::int16_t>((high << 8) | next());
          host_->run([&] {
            replies_->sent(bytes, replySize);
            (void)requests_->send(bytes, replySize);
          });
          settle();
          break;
        }
        case 1: {
          const std::uint8_t value = next();
          module_.setInput(argument, static_cast<std::int8_t>(value) / 8.0);
          break;
        }
        case 2:
          oxf::VirtualClock::advance(5U * argument);
          break;
        default: {
          std::int32_t baudrate = 0;
          for (int i = 0; i < 4; ++i) baudrate = static_cast<std::int32_t>((static_cast<std::uint32_t>(baudrate) << 8) | next());
          host_->run([&] { (void)baudrates_->send((argument & 1) == 0 ? "uartEmbroidery" : "uartKlv", baudrate); });
          settle();
          break;
        }
      }
    }
    // A move still running ends before the next input.
    oxf::VirtualClock::advance(200);
  }

 private:
  // The link has taken what was sent: a requester waits for its exchange
  // before it sends the next (a move's write waits on the clock meanwhile).
  void settle() {
    emm_->run([] {});
  }

  uartfuzz::CHarness module_;
  uartfuzz::COwner emmOwner_{"EMM", 20};
  uartfuzz::COwner hostOwner_{"Host", 12};
  uartfuzz::CRunner* emm_ = nullptr;
  uartfuzz::CRunner* host_ = nullptr;
  vyxtest::CPhaseRecorder phase_;
  EMM::CModuleCmdExecutor* executor_ = nullptr;
  EBYI::CMsgEBYSendData::CMsgEBYSendDataSender* requests_ = nullptr;
  EBYI::CMsgEBYSetUartDeviceBaudrate::CMsgEBYSetUartDeviceBaudrateSender* baudrates_ = nullptr;
  CReplies* replies_ = nullptr;
};

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static CLinkHarness harness;
  harness.play(data, size);
  return 0;
}

VYX_FUZZ_TARGET(module_link_fuzz, fuzzOneInput, nullptr);

}  // namespace module_link_fuzz
