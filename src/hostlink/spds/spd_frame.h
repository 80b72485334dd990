// The frame of the host protocol: a message of a port travels as one or more
// frames, each a 7-byte header (port, reserved 0, last 1 or 0, payload length
// as 4 bytes little-endian) and a slice of the message. A frame is at most
// 1893 bytes, header included; on the carrier port of the nested Monitor
// channel (89) at most 1900, so that one whole inner frame fits into one
// carrier message. Nothing else (no checksum, no sequence number) is sent:
// the channel underneath is a reliable, ordered byte stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hostlink/spdi/protokoll_port.h"

namespace SPDS {

inline constexpr std::size_t kHeaderSize = 7;
inline constexpr std::uint8_t kCarrierPort = 89;
inline constexpr std::size_t kMaxFrameSize = 1893;
inline constexpr std::size_t kMaxCarrierFrameSize = 1900;

// The largest payload a frame of the port carries.
constexpr std::size_t maxPayloadOf(std::uint8_t port) noexcept {
  return (port == kCarrierPort ? kMaxCarrierFrameSize : kMaxFrameSize) - kHeaderSize;
}

struct CSpdFrameHeader {
  std::uint8_t port = 0;
  std::uint8_t reserved = 0;
  std::uint8_t last = 0;
  std::uint32_t length = 0;

  // Reads the 7 header bytes (the view must hold at least 7).
  static CSpdFrameHeader parse(std::string_view bytes) noexcept;
  // Writes the 7 header bytes.
  void appendTo(std::string& out) const;
  void writeTo(char* out) const noexcept;
  // A length a frame of this port may announce (1 up to its largest payload).
  bool hasLengthInBounds() const noexcept {
    return length != 0 && length <= maxPayloadOf(port);
  }
  // What a header looks like when the stream is searched for one: the
  // reserved byte 0, last 0 or 1, a length in bounds.
  bool isPlausible() const noexcept { return reserved == 0 && last <= 1 && hasLengthInBounds(); }
};

// One message queued at a channel sender, cut into frames one at a time.
//
// The first frame is built apart (header and first slice); every later one is
// framed in place, without a copy: its header takes the 7 bytes in front of
// its slice, the tail of the slice before, which has left already. Those
// bytes are kept aside and put back before the next frame is built or the
// message starts again.
class CSpdOutgoingMessage {
 public:
  // `endsMessage` false: a part of a message that goes on, whose last frame
  // is no last frame of the port's message.
  CSpdOutgoingMessage(std::uint8_t port, std::string&& payload, SPDI::IProtokollCB* callback,
                      bool endsMessage = true)
      : payload_(std::move(payload)), port_(port), callback_(callback), endsMessage_(endsMessage) {}
  ~CSpdOutgoingMessage();
  CSpdOutgoingMessage(const CSpdOutgoingMessage&) = delete;
  CSpdOutgoingMessage& operator=(const CSpdOutgoingMessage&) = delete;

  // Builds the first frame again, from the start of the message.
  void restart();
  // Builds the next frame; false when the last one was built already. The
  // frame before must no longer be in use (the channel confirmed it).
  bool nextFrame();

  // The frame built last; valid until the next call of restart or nextFrame.
  std::string_view getFrame() const noexcept { return frame_; }
  std::size_t getSize() const noexcept { return payload_.size(); }
  std::uint8_t getPort() const noexcept { return port_; }
  SPDI::IProtokollCB* getCallback() const noexcept { return callback_; }
  bool isLast() const noexcept { return last_; }

 private:
  // Puts back the payload bytes a header framed in place covers.
  void restoreCovered() noexcept;

  std::string payload_;
  std::string first_;
  std::string_view frame_;
  std::uint8_t port_;
  SPDI::IProtokollCB* callback_;
  bool endsMessage_;
  bool last_ = false;
  std::size_t offset_ = 0;
  // Where a header framed in place lies in the payload, and the bytes it
  // covers (npos: none).
  std::size_t covered_ = std::string::npos;
  char coveredBytes_[kHeaderSize] = {};
};

}  // namespace SPDS
