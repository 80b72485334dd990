// A simulated UART: the network node that the machine software finds as a
// serial port, with a device at its far end that answers inside the call.
//
// Streams. The transmit stream (`CStreamWriter`) carries the machine's bytes
// to the device, the receive stream (`CStreamReader`) the device's answers to
// the machine. A stream and a point are connected both ways; a device class
// is transmit stream, receive stream and point at once and connects its own
// streams to itself. Each stream holds a buffer of `kBufferSize` bytes whose
// indices return to 0 once every byte was taken or read, so the buffer
// bounds one write or the answers not yet read, never a whole run.
//
// A write stores the bytes, tells the callback `onDataSent` and lets the
// device react (`onWritten`) before it returns: the device takes the bytes
// and feeds its answer, which completes a pending read of exactly that
// length. A write that does not fit fails with a trace and stores nothing;
// answer bytes that do not fit are dropped with one trace per overrun.
//
// Threads and locks: the machine software's link thread writes, reads and
// deactivates; a device may also feed from the emulator's thread. Each stream
// has a re-entrant lock of its own; a write holds the transmit lock while the
// device feeds, so the order is always transmit, then receive. Callbacks run
// under the lock of the stream that calls them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "emulator/pfe/io_points.h"
#include "io/iopi/uart_device.h"
#include "platform/oxf/os_mutex.h"

namespace PFE {

// The characters of a device's fixed answer as bytes.
inline std::vector<std::uint8_t> toBytes(std::string_view text) { return {text.begin(), text.end()}; }

class CUartOutputPoint : public TSimNumericPoint<IOPI::IUartDevice>, public CExpression {
 public:
  static constexpr const char* kClassName = "UartOutputPoint";
  static constexpr std::size_t kBufferSize = 4096;

  // The machine-to-device direction.
  class CStreamWriter : public IOPI::IStreamWriter {
   public:
    CStreamWriter();
    ~CStreamWriter() override;
    CStreamWriter(const CStreamWriter&) = delete;
    CStreamWriter& operator=(const CStreamWriter&) = delete;

    bool isReady() override { return true; }
    // Stores the bytes, reports them sent and lets the device react; -1 and
    // nothing stored when they do not fit.
    std::int32_t write(const char* data, std::int32_t length) override;
    // The device's reaction to a write of `length` bytes.
    virtual void onWritten(std::int32_t /*length*/) {}

    // Device side: copies up to `length` written bytes not yet taken into
    // `destination`; answers how many.
    std::int32_t take(std::uint8_t* destination, std::int32_t length);
    // All bytes not yet taken, as one command.
    std::vector<std::uint8_t> takeAll();
    // Drops every byte.
    void clear();

   private:
    friend class CUartOutputPoint;
    oxf::OMOSMutex lock_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t writeIndex_ = 0;
    std::size_t takeIndex_ = 0;
    CUartOutputPoint* point_ = nullptr;
  };

  // The device-to-machine direction.
  class CStreamReader : public IOPI::IStreamReader {
   public:
    CStreamReader();
    ~CStreamReader() override;
    CStreamReader(const CStreamReader&) = delete;
    CStreamReader& operator=(const CStreamReader&) = delete;

    bool isReady() override { return true; }
    // Delivers `length` bytes at once (answers `length`) or the ones there
    // and leaves the read pending for the rest (answers -1).
    std::int32_t read(char* destination, std::uint32_t length) override;
    // Drops every byte and the pending read.
    virtual void reset();
    // Told the result of every read.
    virtual void onRead(std::int32_t /*count*/) {}

    // Answer bytes not yet read.
    std::size_t available();

    // Device side: appends the answer and completes a pending read of that
    // length; answers `length`.
    std::int32_t feed(const std::uint8_t* bytes, std::int32_t length);
    std::int32_t feed(const std::vector<std::uint8_t>& bytes) {
      return feed(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

   protected:
    oxf::OMOSMutex& receiveLock() noexcept { return lock_; }

   private:
    friend class CUartOutputPoint;
    // With the lock held: copies into the pending destination, or into
    // `destination` from `copied` on, until `wanted` bytes are there.
    std::size_t copyOut(char* destination, std::size_t copied, std::size_t wanted);
    void emptyWhenRead();
    void reportReceived();

    oxf::OMOSMutex lock_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t readIndex_ = 0;
    std::size_t fillIndex_ = 0;
    char* pendingDestination_ = nullptr;
    std::size_t pendingLength_ = 0;
    std::size_t delivered_ = 0;
    bool pending_ = false;
    bool overrun_ = false;
    CUartOutputPoint* point_ = nullptr;
  };

  CUartOutputPoint() = default;
  ~CUartOutputPoint() override;

  const char* getClassName() const override { return kClassName; }
  double evaluate() override { return 0.0; }
  // PointId (while empty), Description, RangeMin, RangeMax.
  void resolve() override;
  void registerPoints() override;

  IOPI::IStreamReader* getStreamReader() override { return reader_; }
  IOPI::IStreamWriter* getStreamWriter() override { return writer_; }
  bool setCallback(IOPI::IUartDeviceCB* callback) override;
  // The line settings mean nothing to a simulated device.
  bool configure(IOPI::CUartSettings& /*settings*/) override { return true; }
  // Empties both streams (transmit first, the lock order).
  bool deactivate() override;

  // Connects the stream both ways; the stream connected before is let go.
  void connectStream(CStreamWriter& writer);
  void connectStream(CStreamReader& reader);

 protected:
  IOPI::IUartDeviceCB* callback() const noexcept { return callback_.load(std::memory_order_acquire); }
  CStreamWriter* writer() const noexcept { return writer_; }
  CStreamReader* reader() const noexcept { return reader_; }

 private:
  std::atomic<IOPI::IUartDeviceCB*> callback_{nullptr};
  CStreamWriter* writer_ = nullptr;
  CStreamReader* reader_ = nullptr;
};

// A device at the far end of a simulated UART: it is transmit stream,
// receive stream and point at once.
class CUartDevicePoint : public CUartOutputPoint::CStreamWriter,
                         public CUartOutputPoint::CStreamReader,
                         public CUartOutputPoint {
 public:
  CUartDevicePoint();
  ~CUartDevicePoint() override;

  using CUartOutputPoint::CStreamReader::feed;
  using CUartOutputPoint::CStreamReader::read;
  using CUartOutputPoint::CStreamWriter::write;
};

}  // namespace PFE
