// Ports of the framed host protocol, as their users see them: a port number
// with a callback that hears about the port's traffic, a writer that sends
// what is written as one message per flush, and a queue of received messages
// taken one at a time.
//
// Threads: the callback is called on the protocol's threads and should only
// hand the news on (post an event). `takeMessage` and `openWriter` may be
// called from any thread; a writer belongs to the thread that opened it.
// Messages are in the binary buffer form (little-endian numbers in their own
// widths, texts behind a 16-bit length).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/mmu/generic_rc_ptr.h"
#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"
#include "serialization/seri/buffer_readers.h"
#include "hostlink/spdi/spare_buffers.h"
#include "serialization/seri/buffer_writers.h"
#include "system/tcsi/forwarding_writer.h"

namespace SPDI {

using TWriterPtr = MMU::CGenericRcPtr<BTI::ITypedWriter>;
using TReaderPtr = MMU::CGenericRcPtr<BTI::ITypedReader>;

// Implemented by the user of a port.
class IProtokollCB {
 public:
  virtual ~IProtokollCB() = default;
  // The port's connection failed: a message of the port was not sent (also
  // told for every message still waiting when the connection goes down).
  virtual void onConnectionFailed() = 0;
  // The channel's connection was lost; nothing by default.
  virtual void onConnectionLost() {}
  // A message for the port waits for `takeMessage`.
  virtual void onReceived() = 0;
  // A message for the port was dropped whole on its way in (it broke the
  // link's bounds, which the protocol's trace names), after its last frame;
  // nothing by default. A user that answers every message answers it here.
  virtual void onMessageDropped() {}
  // A message of the port has been sent.
  virtual void onSent() = 0;
  // The manager closes the port as the host link ends: from the return on,
  // the user no longer touches it.
  virtual void onPortClosed() {}
};

class IProtokollPort {
 public:
  virtual ~IProtokollPort() = default;
  virtual std::uint8_t getNumber() const = 0;
  // A new writer; each flush (and the release) sends what was written since
  // the previous one as one message, nothing when nothing was written.
  virtual TWriterPtr openWriter() = 0;
  // The oldest received message not yet taken, or an empty pointer.
  virtual TReaderPtr takeMessage() = 0;
};

// Where a port's messages leave: the channel sender of the port's context.
// `send` queues the bytes as one message of the port and returns at once; the
// outcome reaches the callback later (`onSent` or `onConnectionFailed`). Any
// thread. False when the message was refused without a callback.
//
// A message too large to hold at once goes in parts (`sendPart`): each part
// is queued and confirmed (`onSent`) as a message is, but only the last one
// (`endsMessage`) ends the message the host joins. A port sends the parts of
// one message one after the other, nothing of its own between them.
class CSpdSender {
 public:
  virtual ~CSpdSender() = default;
  virtual bool send(std::uint8_t port, std::string&& message, IProtokollCB* callback) = 0;
  virtual bool sendPart(std::uint8_t port, std::string&& part, IProtokollCB* callback, bool endsMessage) = 0;
};

// The writer a port hands out: values staged in the binary buffer form; each
// flush (and the release) hands what was written since the previous one to
// the sender as one message, nothing when nothing was written. A large raw
// write finds room in a spare buffer (spare_buffers.h) when one is kept.
class CSpdWriter final : public TCSI::CForwardingWriter {
 public:
  CSpdWriter(std::uint8_t port, IProtokollCB* callback, CSpdSender& sender)
      : port_(port), callback_(callback), sender_(sender) {}
  ~CSpdWriter() override { flush(); }

  ITypedWriter& flush() override {
    writer_.flush();
    if (!bytes_.empty()) {
      std::string message;
      message.swap(bytes_);
      if (inParts_) {
        inParts_ = false;
        (void)sender_.sendPart(port_, std::move(message), callback_, true);
      } else {
        (void)sender_.send(port_, std::move(message), callback_);
      }
    }
    return *this;
  }
  // Sends what was written since the last part as a part of a message that
  // goes on (see `CSpdSender`); the next flush (or the release) ends it, and
  // something must be written before it: a frame carries at least a byte.
  // Answers the bytes sent.
  std::size_t sendPart() {
    writer_.flush();
    if (bytes_.empty()) return 0;
    std::string part;
    part.swap(bytes_);
    const std::size_t size = part.size();
    inParts_ = true;
    (void)sender_.sendPart(port_, std::move(part), callback_, false);
    return size;
  }
  // What was written since the last part or flush.
  std::size_t getPending() {
    writer_.flush();
    return bytes_.size();
  }
  std::int32_t writeRaw(const void* data, std::int32_t length) override {
    makeRoom(length);
    return writer_.writeRaw(data, length);
  }
  std::int32_t writeBytes(const void* data, std::int32_t length) override {
    makeRoom(length);
    return writer_.writeBytes(data, length);
  }

 protected:
  BTI::ITypedWriter& target() override { return writer_; }

 private:
  // Before a raw write: room for it from a spare buffer when the message
  // would outgrow its own and is large enough.
  void makeRoom(std::int32_t length) {
    if (length <= 0) return;
    writer_.flush();
    const std::size_t needed = bytes_.size() + static_cast<std::size_t>(length);
    if (needed <= bytes_.capacity() || needed < CSpareBuffers::kSmallestKept) return;
    std::string room = spareBuffers().take(needed);
    if (room.capacity() < needed) return;
    room.append(bytes_);
    bytes_.swap(room);
    spareBuffers().give(std::move(room));
  }

  std::uint8_t port_;
  IProtokollCB* callback_;
  CSpdSender& sender_;
  std::string bytes_;
  SERI::CBinaryBufferWriter writer_{bytes_};
  // A part went out: the message is not ended yet.
  bool inParts_ = false;
};

// A received message as a typed reader that owns its bytes.
class CSpdReader final : public BTI::ITypedReader {
 public:
  explicit CSpdReader(std::string bytes)
      : bytes_(std::move(bytes)), reader_(bytes_.data(), static_cast<std::int32_t>(bytes_.size())) {}
  // The room of a large message is kept for the next (spare_buffers.h).
  ~CSpdReader() override { spareBuffers().give(std::move(bytes_)); }
  CSpdReader(const CSpdReader&) = delete;
  CSpdReader& operator=(const CSpdReader&) = delete;

  std::size_t size() const noexcept { return bytes_.size(); }
  std::size_t capacity() const noexcept { return bytes_.capacity(); }

  std::int32_t getPosition() const override { return reader_.getPosition(); }
  bool isGood() const override { return reader_.isGood(); }
  ITypedReader& readChar(char& v) override { reader_.readChar(v); return *this; }
  ITypedReader& readByteArray(BTI::CByteArray& v) override { reader_.readByteArray(v); return *this; }
  ITypedReader& readUShort(std::uint16_t& v) override { reader_.readUShort(v); return *this; }
  ITypedReader& readULong(std::uint32_t& v) override { reader_.readULong(v); return *this; }
  ITypedReader& readString(std::string& v) override { reader_.readString(v); return *this; }
  ITypedReader& readShort(std::int16_t& v) override { reader_.readShort(v); return *this; }
  ITypedReader& readLong(std::int32_t& v) override { reader_.readLong(v); return *this; }
  ITypedReader& readFloat(float& v) override { reader_.readFloat(v); return *this; }
  ITypedReader& readDouble(double& v) override { reader_.readDouble(v); return *this; }
  ITypedReader& readUChar(std::uint8_t& v) override { reader_.readUChar(v); return *this; }
  ITypedReader& readBool(bool& v) override { reader_.readBool(v); return *this; }
  std::int32_t readRaw(void* d, std::int32_t n) override { return reader_.readRaw(d, n); }
  std::int32_t readBytes(void* d, std::int32_t n) override { return reader_.readBytes(d, n); }
  void setPosition(std::int32_t p) override { reader_.setPosition(p); }
  std::int32_t getRemaining() const override { return reader_.getRemaining(); }

 private:
  std::string bytes_;
  SERI::CBinaryBufferReader reader_;
};

}  // namespace SPDI
