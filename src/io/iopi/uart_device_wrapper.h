// The UART device wrapper: how a user on a framework thread (a script
// command on its session's thread) reads from and writes to a UART point
// found by name, and hears of completed transfers on its own thread.
//
// `connect` starts the wrapper's statechart, acquires the point once (looks
// it up, locks it for this user, initialises it, takes its streams) and puts
// it back into service with the wrapper as its callback; later calls only
// renew the callback and restart the point, which drops what it held. A
// point that cannot be found, or that another user holds locked, is traced
// on "IOPI" and leaves the wrapper without a point: its reads and writes
// start nothing and complete nothing, so their callers end through their own
// time-outs.
//
// One read and one write may be pending at a time (a second of the same
// direction is an assertion failure). The point's completions arrive on its
// own thread and only post an event to the wrapper; on the wrapper's thread
// the pending transfer's callback then gets `onReadDone` or `onWriteDone`,
// after a transfer line at level 4 ("Uartdevice: <name> received H'" or
// " sent H'", then every byte as "%2x "). A completion that finds no
// transfer pending (one that was cancelled, or a second report of the same)
// calls nobody. `cancelRead` and `cancelWrite` forget the pending transfer
// and restart the point.
//
// `disconnect` takes the wrapper back as the point's callback and takes the
// point out of service; the destructor does the same and unlocks the point,
// so a point never calls a wrapper that has gone.
//
// Threads: every operation on the wrapper's thread (the one given to the
// constructor); only the point's completions come from elsewhere. A
// transfer callback may start the next transfer or disconnect, but must not
// delete the wrapper that calls it.
#pragma once

#include <cstdint>
#include <string>

#include "io/iopi/uart_device.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"

namespace IOPI {

class CUartDevice final : public oxf::OMReactive, public IUartDeviceCB {
 public:
  // The caller's side of a read; `read` fills in the buffer and length.
  class CUartDeviceReadCB {
   public:
    virtual ~CUartDeviceReadCB() = default;
    // On the wrapper's thread: every byte asked for is in the buffer.
    virtual void onReadDone() = 0;
    char* getReadBuffer() const noexcept { return buffer_; }
    std::uint32_t getReadLength() const noexcept { return length_; }

   private:
    friend class CUartDevice;
    char* buffer_ = nullptr;
    std::uint32_t length_ = 0;
  };

  // The caller's side of a write; `write` fills in the data and length.
  class CUartDeviceWriteCB {
   public:
    virtual ~CUartDeviceWriteCB() = default;
    // On the wrapper's thread: the point took the bytes.
    virtual void onWriteDone() = 0;
    const char* getWriteData() const noexcept { return data_; }
    std::int32_t getWriteLength() const noexcept { return length_; }

   private:
    friend class CUartDevice;
    const char* data_ = nullptr;
    std::int32_t length_ = 0;
  };

  // Built for the thread without starting; `connect` starts it.
  CUartDevice(std::string name, oxf::OMThread* thread);
  explicit CUartDevice(oxf::OMThread* thread);
  // Takes itself back from the point, takes it out of service and unlocks
  // it ("UartDevice could not be unlocked: <name>" when it refuses).
  ~CUartDevice() override;

  void connect();
  // Asks for exactly `length` bytes; answers how many were there at once (0
  // without a point, and then nothing completes).
  std::int32_t read(char* buffer, std::uint32_t length, CUartDeviceReadCB* readCB);
  // Hands the bytes over; answers how many were taken at once (0 without a
  // point, and then nothing completes).
  std::int32_t write(const char* data, std::int32_t length, CUartDeviceWriteCB* writeCB);
  void cancelRead();
  void cancelWrite();
  void disconnect();

  const std::string& getName() const noexcept { return name_; }
  // Whether the wrapper holds its point.
  bool hasPoint() const noexcept { return device_ != nullptr; }
  bool isReadPending() const noexcept { return readPending_; }
  bool isWritePending() const noexcept { return writePending_; }

  // The point's side, on the point's thread: completions are posted to the
  // wrapper, line errors ignored.
  void onError(std::int32_t errorCode) override;
  void onDataReceived() override;
  void onDataSent() override;

 private:
  oxf::TakeEventStatus inRunning(oxf::OMEvent& ev);
  void acquire();
  void restart();
  void post(oxf::OMEvent* ev);
  // The transfer line of the bytes, at level 4.
  void traceTransfer(const char* word, const char* bytes, std::int64_t length) const;

  std::string name_;
  bool readPending_ = false;
  bool writePending_ = false;
  CUartDeviceReadCB* readCB_ = nullptr;
  CUartDeviceWriteCB* writeCB_ = nullptr;
  IStreamReader* reader_ = nullptr;
  IStreamWriter* writer_ = nullptr;
  IUartDevice* device_ = nullptr;
  // Held but never applied: the system sets line settings through the
  // baud-rate command, on the point.
  CUartSettings settings_;

  oxf::OMComponentState root_{*this, "CUartDevice"};
  SYM::TLeaf<CUartDevice> running_{*this, "running", root_, &CUartDevice::inRunning};
};

}  // namespace IOPI
