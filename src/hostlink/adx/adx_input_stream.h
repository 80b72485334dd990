// The streams of the data exchange on protocol port 4.
//
// Frame: the magic bytes AA 77 23 55, the payload length L (u32
// little-endian), then L bytes of payload. One port message carries one
// frame; bytes before the magic are skipped, bytes after the payload are
// never read.
//
// `CADXInputStream` reads the payload of one received message at a time as
// a typed reader (position and good count payload bytes only) and writes
// outgoing frames through the port. It keeps the last 256 bytes it read in a
// history ring, so that a reader may move back by up to 255 bytes and read
// them again; forward moves skip. A frame that the port message cannot hold
// (no complete header, or a payload length beyond the bytes received) is
// traced as an error and read as an empty payload.
//
// A message the protocol dropped on its way in (larger than the link takes)
// counts as a received one: it is announced and taken in its turn, as a
// message without bytes that `wasDropped` tells apart, so that the host's
// request gets its answer all the same.
//
// The data notification is one-shot: the first message received while it is
// armed is announced to the data callback, and disarms it. Arming again
// announces at once a message that is already waiting in the port, so that
// nothing a host sent while the notification was off stays unannounced.
//
// Threads: reads, writes and moves run on the service's thread. The port's
// callbacks come from the protocol's threads: they only count, announce (the
// callback posts an event) or signal the send flag. The port is used under a
// lock of its own; when the protocol closes it under the stream, the stream
// lets go of it and reads and writes nothing from then on.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "hostlink/spdi/port_use.h"
#include "hostlink/spdi/protokoll_port.h"
#include "platform/oxf/event_flag.h"
#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"

namespace ADX {

class CCmdBase;

inline constexpr std::uint8_t kDataExchangePort = 4;
inline constexpr std::array<std::uint8_t, 4> kFrameMagic{0xAA, 0x77, 0x23, 0x55};
// How long a send waits for the port to confirm it.
inline constexpr std::int32_t kSendWaitMs = 2000;

class IDataReceivedCB {
 public:
  virtual ~IDataReceivedCB() = default;
  virtual void dataReceived() = 0;
};

class CADXInputStream final : public BTI::ITypedReader, public SPDI::IProtokollCB {
 public:
  static constexpr std::int32_t kRingSize = 256;
  static constexpr std::int32_t kMaxByteArray = 65534;

  // Opens port 4 with the protocol's manager; without one, or when the port
  // cannot be opened, the stream traces an error and has no port.
  explicit CADXInputStream(IDataReceivedCB* callback);
  ~CADXInputStream() override;

  // Takes the oldest received message and reads its frame header; false only
  // without a port.
  bool readNextMessage();
  std::uint32_t getMessageSize() const noexcept { return messageSize_; }
  // Whether the last `readNextMessage` found a message in the port, and
  // whether that one was a message the protocol dropped.
  bool hasMessage() const noexcept { return !reader_.isNull() || dropped_; }
  bool wasDropped() const noexcept { return dropped_; }
  bool hasPort();

  // ITypedReader
  std::int32_t getPosition() const override { return position_; }
  bool isGood() const override { return static_cast<std::uint32_t>(position_) < messageSize_; }
  std::int32_t getRemaining() const override {
    return static_cast<std::int32_t>(messageSize_ - static_cast<std::uint32_t>(position_));
  }
  ITypedReader& readChar(char& value) override;
  ITypedReader& readByteArray(BTI::CByteArray& value) override;
  ITypedReader& readUShort(std::uint16_t& value) override;
  ITypedReader& readULong(std::uint32_t& value) override;
  ITypedReader& readString(std::string& value) override;
  ITypedReader& readShort(std::int16_t& value) override;
  ITypedReader& readLong(std::int32_t& value) override;
  ITypedReader& readFloat(float& value) override;
  ITypedReader& readDouble(double& value) override;
  ITypedReader& readUChar(std::uint8_t& value) override;
  ITypedReader& readBool(bool& value) override;
  std::int32_t readRaw(void* data, std::int32_t length) override;
  std::int32_t readBytes(void* data, std::int32_t length) override { return readRaw(data, length); }
  void setPosition(std::int32_t position) override { setCurrentPos(position); }
  void setCurrentPos(std::int32_t target);

  void enableDataNotification();
  // Whether a message (announced or not, a dropped one too) waits in the
  // port, not yet taken; false once the port is closed.
  bool hasWaitingMessage();
  // The user dropped an announcement without reading its message: the
  // message counts as unannounced again, so that the next arming announces it.
  void dropAnnouncement();
  // Writes the bytes into the current outgoing message; `last` sends it and
  // waits up to 2000 ms for the port's confirmation. False only when the
  // link said the message was not sent (no host connected, or the
  // connection went down under it): a message that went nowhere.
  bool write(const void* bytes, std::int32_t count, bool last);
  // The same with the command's response stream as the bytes. A long one
  // leaves in parts of at most 64 KiB, each confirmed by the port before
  // the next is written, so that what waits to be sent stays bounded
  // whatever the response's size; once a part is not confirmed (the link
  // went), the rest of the stream is dropped.
  bool writeResponse(CCmdBase& command, bool last);
  static constexpr std::size_t kPartBytes = 64 * 1024;
  // How long a part waits for its confirmation: beyond the protocol's frame
  // time-out, after which the link is dropped and the part fails.
  static constexpr std::int32_t kPartWaitMs = 12000;
  // Ends the current message and wakes a reader.
  void cancel();

  // IProtokollCB
  void onConnectionFailed() override {
    partFailed_.store(true);
    sendFailed_.store(true);
    sendFlag_.signal();
  }
  void onReceived() override;
  void onMessageDropped() override;
  void onSent() override { sendFlag_.signal(); }
  void onPortClosed() override;

 private:
  // The next byte of the message into `byte`; false at its end.
  bool nextByte(std::uint8_t& byte);
  // Reads from the port's message (the frame header's bytes, not counted).
  bool readFromPort(void* data, std::int32_t length);
  std::int32_t pendingInRing() const noexcept { return (writeIndex_ - readIndex_ + kRingSize) % kRingSize; }
  void remember(const std::uint8_t* data, std::int32_t length);
  // Skips up to a double quote; false when the message ends first.
  bool skipToQuote();
  // The next number text (skipping what cannot be part of one).
  std::string readNumberText();
  // Hands the writer to `fill`, then sends when last.
  template <class Fill>
  bool writeWith(Fill&& fill, bool last);
  class CPartWriter;
  // Sends what the writer holds as a part and waits for it; false once a
  // part failed.
  bool sendPart(SPDI::CSpdWriter& writer);

  IDataReceivedCB* callback_;
  std::array<std::uint8_t, kRingSize> ring_{};
  std::int32_t writeIndex_ = 0;
  std::int32_t readIndex_ = 0;
  std::int32_t position_ = 0;
  std::uint32_t messageSize_ = 0;
  SPDI::TReaderPtr reader_;
  SPDI::TWriterPtr writer_;
  oxf::OMOSEventFlag readFlag_;
  oxf::OMOSEventFlag sendFlag_;
  // Set by the port when the message being sent failed.
  std::atomic<bool> sendFailed_{false};

  std::mutex notifyLock_;
  bool armed_ = true;
  // Messages in the port not yet taken, and how many of them were announced;
  // the dropped ones among those waiting, and whether the one taken last
  // was dropped.
  std::int32_t waiting_ = 0;
  std::int32_t announced_ = 0;
  std::int32_t droppedWaiting_ = 0;
  bool dropped_ = false;
  std::atomic<bool> partFailed_{false};

  SPDI::CPortUse port_;
};

// Counts what a typed writer would write, to size a response stream before
// its frame header goes out.
class CADXOutputStreamCounter final : public BTI::ITypedWriter {
 public:
  ITypedWriter& flush() override { return *this; }
  std::int32_t getPosition() const override { return counter_; }
  bool isGood() const override { return true; }
  ITypedWriter& writeChar(char) override { return add(1); }
  ITypedWriter& writeCString(const char* text) override;
  ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
  ITypedWriter& writeUShort(std::uint16_t value) override { return addUnsigned(value); }
  ITypedWriter& writeULong(std::uint32_t value) override { return addUnsigned(value); }
  ITypedWriter& writeString(const std::string& value) override {
    return add(static_cast<std::int32_t>(value.size()) + 2);
  }
  ITypedWriter& writeShort(std::int16_t value) override { return addSigned(value); }
  ITypedWriter& writeLong(std::int32_t value) override { return addSigned(value); }
  ITypedWriter& writeFloat(float value) override { return addScientific(value); }
  ITypedWriter& writeDouble(double value) override { return addScientific(value); }
  ITypedWriter& writeUChar(std::uint8_t) override { return add(1); }
  ITypedWriter& writeBool(bool value) override { return addSigned(value ? 1 : 0); }
  void setPosition(std::int32_t position) override { counter_ = position; }
  std::int32_t writeRaw(const void*, std::int32_t length) override {
    add(length);
    return length;
  }
  std::int32_t writeBytes(const void* data, std::int32_t length) override { return writeRaw(data, length); }

 private:
  ITypedWriter& add(std::int32_t count) {
    counter_ += count;
    return *this;
  }
  // The number's text and its trailing blank.
  ITypedWriter& addSigned(std::int64_t value);
  ITypedWriter& addUnsigned(std::uint64_t value);
  ITypedWriter& addScientific(double value);

  std::int32_t counter_ = 0;
};

}  // namespace ADX
