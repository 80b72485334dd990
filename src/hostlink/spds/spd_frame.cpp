#include "hostlink/spds/spd_frame.h"

#include <algorithm>

namespace SPDS {

CSpdFrameHeader CSpdFrameHeader::parse(std::string_view bytes) noexcept {
  CSpdFrameHeader h;
  const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  h.port = byteAt(0);
  h.reserved = byteAt(1);
  h.last = byteAt(2);
  h.length = static_cast<std::uint32_t>(byteAt(3)) | static_cast<std::uint32_t>(byteAt(4)) << 8 |
             static_cast<std::uint32_t>(byteAt(5)) << 16 | static_cast<std::uint32_t>(byteAt(6)) << 24;
  return h;
}

void CSpdFrameHeader::appendTo(std::string& out) const {
  const char bytes[kHeaderSize] = {static_cast<char>(port),
                                   static_cast<char>(reserved),
                                   static_cast<char>(last),
                                   static_cast<char>(length & 0xFFu),
                                   static_cast<char>((length >> 8) & 0xFFu),
                                   static_cast<char>((length >> 16) & 0xFFu),
                                   static_cast<char>((length >> 24) & 0xFFu)};
  out.append(bytes, kHeaderSize);
}

void CSpdOutgoingMessage::restart() {
  last_ = false;
  offset_ = 0;
  (void)nextFrame();
}

bool CSpdOutgoingMessage::nextFrame() {
  if (last_) return false;
  const std::size_t remaining = payload_.size() - offset_;
  const std::size_t room = maxPayloadOf(port_);
  const std::size_t count = std::min(room, remaining);
  last_ = count == remaining;
  frame_.clear();
  frame_.reserve(kHeaderSize + count);
  CSpdFrameHeader{port_, 0, static_cast<std::uint8_t>(last_ ? 1 : 0), static_cast<std::uint32_t>(count)}
      .appendTo(frame_);
  frame_.append(payload_, offset_, count);
  offset_ += count;
  return true;
}

}  // namespace SPDS
