// The receiving side of the foot link: a statechart that asks the UART point
// "uartKlv" for an exact number of answer bytes, guards each request with a
// time-out, and turns the point's line errors into a bounded number of
// repetitions of the command that was reading.
//
// Threads: requests come on the regulator's thread, where the statechart
// runs. The point's completions and errors may come from any thread and only
// post events the reader made once (one completion, one error event per
// error kind); the time-out timer only posts an event too. So everything the
// reader does happens on the regulator's thread, in the order of its queue,
// which it shares with the writer and the command runners.
//
// The caller's buffer is filled in place: it must stay valid until the read
// is finished. The reader counts the bytes its completed reads delivered;
// that count is its stream position.
#pragma once

#include <array>
#include <cstdint>

#include "core/msgi/timer_cb_mgr.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "regulator/asl/asl_events.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace IOPI {
class IStreamReader;
class IUartDevice;
}  // namespace IOPI

namespace ASL {

class CAslConfigurations;
class IKLVReaderCB;

class CKLVReader final : public oxf::OMReactive, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kDefaultTimeoutMs = 100;
  static constexpr std::int32_t kErrorKinds = 6;

  // Made on the regulator's thread, which it is bound to (the framework's
  // main thread is an assertion failure).
  explicit CKLVReader(oxf::OMThread* thread);
  ~CKLVReader() override;
  CKLVReader(const CKLVReader&) = delete;
  CKLVReader& operator=(const CKLVReader&) = delete;

  // Finds the point "uartKlv" and its stream reader; false when there is no
  // point manager, no such point, or the point is no UART.
  bool connect();
  // The stream needs no opening: true once connected.
  bool openStream() const noexcept { return streamReader_ != nullptr; }
  // The configuration with the error limit (not owned; must be set before
  // the first error arrives).
  void setConfiguration(CAslConfigurations* configuration) noexcept { configuration_ = configuration; }
  // Starts the behaviour; a refusal is a fatal error on the token.
  void start(SYMI::TConfirmationTokenPtr token);
  // From now on every request is ignored; the token is answered once the
  // request has been taken.
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);

  // Reads exactly `length` bytes into the buffer and tells the callback how
  // it went (no callback is an assertion failure). The newest request's
  // callback replaces a pending one.
  void read(std::uint8_t* buffer, std::int32_t length, IKLVReaderCB* callback,
            std::uint32_t timeoutMs = kDefaultTimeoutMs);
  // The bytes that the completed reads delivered so far.
  std::int32_t getPos() const noexcept { return position_; }

  // From the point's callback: the requested bytes are in.
  void notifyStreamReceived();
  // From the point's callback: a line error of that kind (other kinds than
  // 1 to 5 count as 0).
  void onUartError(std::int32_t kind);
  // Asks for the point to drop what it holds and start afresh.
  void resetUartDevice();

  void startTimeoutTimer();
  void stopTimeoutTimer();
  void onTimerExpired();
  void onTimeout(MSGI::CMsgTimer& message) override;

  std::uint16_t getStreamErrorCounter() const noexcept { return streamErrorCounter_; }
  bool isIdle() const noexcept { return idle_.isActive(); }
  bool isReading() const noexcept { return reading_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

  // "Error: KLV Serial Interface: " and the text of the kind.
  static std::string errorText(std::int32_t kind);

 private:
  using TLeaf = SYM::TChartLeaf<CKLVReader>;
  using TComposite = SYM::TChartComposite<CKLVReader>;

  oxf::TakeEventStatus onReader(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onReading(oxf::OMEvent& ev);

  // A read completed.
  void onStreamRead();
  // No complete answer in time.
  void onTimeout();
  void handleStreamError(std::int32_t kind);
  void reportUartError(std::int32_t kind, std::int32_t severity);
  void doResetUartDevice();
  void post(oxf::OMEvent* event);

  std::int32_t position_ = 0;
  std::int32_t lastPosition_ = 0;
  std::int32_t pendingLength_ = 0;
  oxf::OMKeptEvent<evASLOnStreamReceived> streamReceived_;
  std::array<oxf::OMKeptEvent<evASLStreamErrorOccurred>, kErrorKinds> streamErrors_{
      {oxf::OMKeptEvent<evASLStreamErrorOccurred>{0}, oxf::OMKeptEvent<evASLStreamErrorOccurred>{1},
       oxf::OMKeptEvent<evASLStreamErrorOccurred>{2}, oxf::OMKeptEvent<evASLStreamErrorOccurred>{3},
       oxf::OMKeptEvent<evASLStreamErrorOccurred>{4}, oxf::OMKeptEvent<evASLStreamErrorOccurred>{5}}};
  std::uint16_t streamErrorCounter_ = 0;
  std::uint32_t timeoutMs_ = kDefaultTimeoutMs;
  CAslConfigurations* configuration_ = nullptr;
  IKLVReaderCB* callback_ = nullptr;
  IOPI::IStreamReader* streamReader_ = nullptr;
  IOPI::IUartDevice* device_ = nullptr;

  oxf::OMComponentState root_{*this, "CKLVReader"};
  TComposite reader_{*this, "Reader", root_, &CKLVReader::onReader};
  TLeaf idle_{*this, "idle", reader_, &CKLVReader::onIdle};
  TLeaf reading_{*this, "reading", reader_, &CKLVReader::onReading, &CKLVReader::startTimeoutTimer,
                 &CKLVReader::stopTimeoutTimer};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL
