// The module command executor: turns every `CMsgEBYSendData` into one
// exchange with the embroidery module on the UART point "uartEmbroidery" and
// publishes the reply, exactly `ResponseSize` bytes, as `CMsgEBYReceiveData`.
//
// It neither interprets nor times a command: whoever sends a request listens
// for the reply, judges it and runs its own time-out. One exchange at a time,
// no queue: a new request takes a fresh receive buffer and replaces a read
// still pending (a reply that never came stays pending until then). An
// exchange starts the read before it writes, because the module may answer
// inside the write; a request without bytes only reads, for a module's
// second reply.
//
// Requests are bounded by the point's stream buffer: a `ResponseSize` outside
// 1 to 4096, or more than 4096 bytes to send, is traced on "EMM" and nothing
// happens. A request while no point is held (before initialisation, or after
// it failed) is traced and dropped.
//
// Threads: the executor, its device's baud-rate receiver and its callback's
// statechart are made on the link's thread and run there. The point calls
// the callback on whatever thread it uses; the callback only posts events to
// its statechart, so the executor's fields are touched by the link's thread
// alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "io/iopi/uart_device.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace EMM {

class CModuleCmdExecutor : public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver,
                           public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender {
 public:
  // The most bytes one exchange sends or receives: the point's stream buffer.
  static constexpr std::int32_t kMaxTransferSize = 4096;
  // The baud rates the link accepts for its point.
  static constexpr std::int32_t kMinBaudrate = 1200;
  static constexpr std::int32_t kMaxBaudrate = 921600;

  // The executor's hold on the point "uartEmbroidery": finds it, takes it
  // for itself (`lock`), keeps its line settings and carries the exchanges'
  // reads and writes. A baud-rate message naming the point changes the
  // settings, and the point's too once it is held.
  //
  // The point's readiness is what its `initialize` and last `activate`
  // answered; resetting it (`deactivate`, `activate`) drops what it holds,
  // a pending read among it.
  class CUartDevice final : public EBYI::CMsgEBYSetUartDeviceBaudrate::CMsgEBYSetUartDeviceBaudrateReceiver {
   public:
    // Bound to the thread, attached to its channel from now on.
    explicit CUartDevice(oxf::OMThread* thread);
    // Takes the callback back from the point, resets it and unlocks it.
    ~CUartDevice() override;
    CUartDevice(const CUartDevice&) = delete;
    CUartDevice& operator=(const CUartDevice&) = delete;

    // Finds, takes and prepares the point (enable, settings, reset); true
    // when it and its streams are ready, at once when a point is held.
    // Otherwise the point is given back and false answered.
    bool connect();
    // Asks the point's reader for `length` bytes into the buffer.
    void startRead(char* buffer, std::int32_t length);
    // Resets the point for the next exchange and registers the callback; no
    // point, or a point not ready after the reset, is an assertion failure.
    void setCallback(IOPI::IUartDeviceCB* callback);
    // Gives the bytes to the point's writer.
    void write(const char* data, std::int32_t length);

    bool hasPoint() const noexcept { return point_ != nullptr; }
    const std::string& getPointName() const noexcept { return pointName_; }
    const IOPI::CUartSettings& getSettings() const noexcept { return settings_; }

    // A baud-rate change for the point of that name; other names are
    // ignored, rates outside 1200 to 921600 traced and not taken.
    void onMessage(EBYI::CMsgEBYSetUartDeviceBaudrate& message) override;

   private:
    void enable();
    void reset();
    bool isReady() const noexcept { return initialized_ && active_; }
    void release();

    const std::string pointName_;
    IOPI::CUartSettings settings_;
    IOPI::IUartDevice* point_ = nullptr;
    bool initialized_ = false;
    bool active_ = false;
  };

  // The point's callback: its completions and line errors become events of
  // its statechart (a single state, `CUartCallback_Idle`), taken on the
  // link's thread, where a completed read publishes the reply.
  class CUartCallback final : public oxf::OMReactive, public IOPI::IUartDeviceCB {
   public:
    // The executor is not owned.
    CUartCallback(CModuleCmdExecutor& executor, oxf::OMThread* thread);

    // Any thread: post an event and return (a full queue is an assertion
    // failure).
    void onError(std::int32_t errorCode) override;
    void onDataReceived() override;
    void onDataSent() override {}

    bool isIdle() const noexcept { return isIn(idle_); }

   private:
    oxf::TakeEventStatus inIdle(oxf::OMEvent& ev);
    void post(oxf::OMEvent* ev);

    CModuleCmdExecutor& executor_;
    oxf::OMComponentState root_{*this, "CUartCallback"};
    SYM::TLeaf<CUartCallback> idle_{*this, "Idle", root_, &CUartCallback::inIdle};
  };

  // Made on the link's thread (none is an assertion failure), with its
  // device and callback bound to it.
  explicit CModuleCmdExecutor(oxf::OMThread* thread);
  ~CModuleCmdExecutor() override;
  CModuleCmdExecutor(const CModuleCmdExecutor&) = delete;
  CModuleCmdExecutor& operator=(const CModuleCmdExecutor&) = delete;

  // Starts the callback's statechart and connects the device; either
  // failing confirms the token as a fatal error, else it is released.
  void initialize(SYMI::TConfirmationTokenPtr token);

  void onMessage(EBYI::CMsgEBYSendData& message) override { execute(message); }
  // One exchange.
  virtual void execute(EBYI::CMsgEBYSendData& request);
  // Line errors are dropped: the requester notices its own time-out.
  virtual void onUartError(std::int32_t errorCode);
  // Sends the receive buffer as `CMsgEBYReceiveData`.
  virtual void publishReply();

  CUartDevice& getDevice() noexcept { return *device_; }
  CUartCallback& getCallback() noexcept { return *callback_; }

 private:
  // Turns to the other receive buffer and clears the reply's bytes in it.
  char* clearReceiveBuffer(std::int32_t responseSize);

  std::unique_ptr<CUartCallback> callback_;
  std::unique_ptr<CUartDevice> device_;
  // The receive buffers, taken in turn: the present request's reply fills
  // the first `receiveLength_` bytes of `receiveBuffers_[receiving_]`. A
  // request without bytes does not reset the point, so a read still
  // pending from the request before may be filling its buffer from the
  // point's thread until the new read replaces it; the new read takes the
  // other one. The storage never moves: a read the point still holds writes
  // into it and nowhere else.
  std::array<std::array<char, kMaxTransferSize>, 2> receiveBuffers_{};
  std::size_t receiving_ = 0;
  std::int32_t receiveLength_ = 0;
  std::string sendData_;
};

}  // namespace EMM
