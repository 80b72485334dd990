#include "hostlink/spds/spd_frame.h"

#include <algorithm>
#include <cstring>

#include "hostlink/spdi/spare_buffers.h"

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

void CSpdFrameHeader::writeTo(char* out) const noexcept {
  out[0] = static_cast<char>(port);
  out[1] = static_cast<char>(reserved);
  out[2] = static_cast<char>(last);
  out[3] = static_cast<char>(length & 0xFFu);
  out[4] = static_cast<char>((length >> 8) & 0xFFu);
  out[5] = static_cast<char>((length >> 16) & 0xFFu);
  out[6] = static_cast<char>((length >> 24) & 0xFFu);
}

void CSpdFrameHeader::appendTo(std::string& out) const {
  char bytes[kHeaderSize];
  writeTo(bytes);
  out.append(bytes, kHeaderSize);
}

CSpdOutgoingMessage::~CSpdOutgoingMessage() { SPDI::spareBuffers().give(std::move(payload_)); }

void CSpdOutgoingMessage::restoreCovered() noexcept {
  if (covered_ == std::string::npos) return;
  std::memcpy(payload_.data() + covered_, coveredBytes_, kHeaderSize);
  covered_ = std::string::npos;
}

void CSpdOutgoingMessage::restart() {
  restoreCovered();
  last_ = false;
  offset_ = 0;
  (void)nextFrame();
}

bool CSpdOutgoingMessage::nextFrame() {
  if (last_) return false;
  restoreCovered();
  const std::size_t remaining = payload_.size() - offset_;
  const std::size_t count = std::min(maxPayloadOf(port_), remaining);
  last_ = count == remaining;
  const CSpdFrameHeader header{port_, 0, static_cast<std::uint8_t>(last_ && endsMessage_ ? 1 : 0),
                               static_cast<std::uint32_t>(count)};
  if (offset_ < kHeaderSize) {
    // Nothing in front of the first slice: it is framed apart.
    first_.clear();
    first_.reserve(kHeaderSize + count);
    header.appendTo(first_);
    first_.append(payload_, offset_, count);
    frame_ = first_;
  } else {
    covered_ = offset_ - kHeaderSize;
    char* const at = payload_.data() + covered_;
    std::memcpy(coveredBytes_, at, kHeaderSize);
    header.writeTo(at);
    frame_ = std::string_view(at, kHeaderSize + count);
  }
  offset_ += count;
  return true;
}

}  // namespace SPDS
