#include "hostlink/adx/adx_input_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <memory>
#include <vector>

#include "core/helpers/number_text.h"
#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/cmd_base.h"
#include "hostlink/spdi/serial_protokoll_mgr.h"
#include "serialization/seri/utilities.h"

namespace ADX {
namespace {

bool isNumberChar(std::uint8_t c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// What a forward move reads at a time.
constexpr std::int32_t kSkipChunk = 4096;

}  // namespace

CADXInputStream::CADXInputStream(IDataReceivedCB* callback) : callback_(callback) {
  if (SPDI::ISerialProtokollMGR::getInstance() == nullptr) {
    traceError("CADXInputStream: there is no serial protocol; the data exchange has no port.");
    return;
  }
  if (!port_.open(kDataExchangePort, this)) {
    traceError("CADXInputStream: protocol port 4 cannot be opened; the data exchange has no port.");
  }
}

CADXInputStream::~CADXInputStream() {
  writer_ = {};
  reader_ = {};
  port_.close();
}

bool CADXInputStream::hasPort() { return port_.isOpen(); }

void CADXInputStream::onPortClosed() { port_.forget(); }

void CADXInputStream::onMessageDropped() {
  {
    std::lock_guard lk(notifyLock_);
    ++droppedWaiting_;
  }
  onReceived();
}

void CADXInputStream::onReceived() {
  {
    std::lock_guard lk(notifyLock_);
    ++waiting_;
    if (!armed_) return;
    armed_ = false;
    ++announced_;
  }
  callback_->dataReceived();
}

void CADXInputStream::enableDataNotification() {
  {
    std::lock_guard lk(notifyLock_);
    // A message announced already is not announced twice.
    if (waiting_ <= announced_) {
      armed_ = true;
      return;
    }
    armed_ = false;
    ++announced_;
  }
  callback_->dataReceived();
}

bool CADXInputStream::hasWaitingMessage() {
  // A closed port gives nothing more, whatever it was told before.
  if (!port_.isOpen()) return false;
  std::lock_guard lk(notifyLock_);
  return waiting_ > 0;
}

void CADXInputStream::dropAnnouncement() {
  std::lock_guard lk(notifyLock_);
  if (announced_ > 0) --announced_;
}

bool CADXInputStream::readFromPort(void* data, std::int32_t length) {
  if (reader_.isNull()) return false;
  if (reader_->getRemaining() < length) return false;
  return reader_->readRaw(data, length) == length;
}

bool CADXInputStream::readNextMessage() {
  messageSize_ = 0;
  position_ = 0;
  // What the ring holds ahead belonged to the last message.
  readIndex_ = writeIndex_;
  reader_ = {};
  dropped_ = false;
  if (!port_.isOpen()) return false;
  reader_ = port_.take();
  {
    std::lock_guard lk(notifyLock_);
    // A message the port holds goes before the news of a dropped one.
    if (reader_.isNull() && droppedWaiting_ > 0) {
      --droppedWaiting_;
      dropped_ = true;
    }
    if (reader_.isNull() && !dropped_) return true;
    if (waiting_ > 0) --waiting_;
    if (announced_ > 0) --announced_;
  }
  if (dropped_) {
    traceError("CADXInputStream::readNextMessage: a request larger than the link takes was dropped on its way.");
    return true;
  }
  std::size_t matched = 0;
  std::uint8_t byte = 0;
  bool have = readFromPort(&byte, 1);
  while (have && matched < kFrameMagic.size()) {
    if (byte == kFrameMagic[matched]) {
      ++matched;
      if (matched < kFrameMagic.size()) have = readFromPort(&byte, 1);
    } else if (matched > 0) {
      matched = 0;
    } else {
      have = readFromPort(&byte, 1);
    }
  }
  char length[4];
  if (matched < kFrameMagic.size() || !readFromPort(length, 4)) {
    traceError("CADXInputStream::readNextMessage: the message holds no complete frame header; it is dropped.");
    return true;
  }
  const std::uint32_t size = decodeUInt32(length);
  const auto received = static_cast<std::uint32_t>(reader_->getRemaining());
  if (size > received) {
    traceError("CADXInputStream::readNextMessage: the frame's payload length " + std::to_string(size) +
               " exceeds the " + std::to_string(received) + " bytes received; the message is dropped.");
    return true;
  }
  messageSize_ = size;
  traceInfo("CADXInputStream::readNextMessage: request message received, size: " + std::to_string(size) + ".");
  return true;
}

void CADXInputStream::remember(const std::uint8_t* data, std::int32_t length) {
  if (length >= kRingSize) {
    std::copy_n(data + (length - kRingSize), kRingSize, ring_.begin());
    writeIndex_ = 0;
    readIndex_ = 0;
    return;
  }
  for (std::int32_t i = 0; i < length; ++i) {
    ring_[static_cast<std::size_t>(writeIndex_)] = data[i];
    writeIndex_ = (writeIndex_ + 1) % kRingSize;
  }
  readIndex_ = writeIndex_;
}

std::int32_t CADXInputStream::readRaw(void* data, std::int32_t length) {
  if (length < 1) return 0;
  length = std::min(length, getRemaining());
  auto* out = static_cast<std::uint8_t*>(data);
  std::int32_t delivered = 0;
  while (delivered < length && readIndex_ != writeIndex_) {
    out[delivered++] = ring_[static_cast<std::size_t>(readIndex_)];
    readIndex_ = (readIndex_ + 1) % kRingSize;
    ++position_;
  }
  std::int32_t read = 0;
  if (delivered < length && !reader_.isNull()) {
    read = std::max(0, reader_->readRaw(out + delivered, length - delivered));
    position_ += read;
    remember(out + delivered, read);
  }
  return delivered + read;
}

bool CADXInputStream::nextByte(std::uint8_t& byte) {
  if (!isGood()) return false;
  if (readIndex_ == writeIndex_) {
    std::uint8_t fresh = 0;
    if (reader_.isNull() || reader_->readRaw(&fresh, 1) != 1) return false;
    ring_[static_cast<std::size_t>(writeIndex_)] = fresh;
    writeIndex_ = (writeIndex_ + 1) % kRingSize;
  }
  byte = ring_[static_cast<std::size_t>(readIndex_)];
  readIndex_ = (readIndex_ + 1) % kRingSize;
  ++position_;
  return true;
}

void CADXInputStream::setCurrentPos(std::int32_t target) {
  const std::int64_t d = static_cast<std::int64_t>(target) - position_;
  if (d < 0) {
    // Only bytes of this message that the ring still holds can be read again.
    if (d < -(kRingSize - 1) || -d > position_ || -d + pendingInRing() > kRingSize - 1) {
      traceError("setCurrentPos called on CADXInputStream with invalid offer: " + std::to_string(d));
      return;
    }
    readIndex_ = static_cast<std::int32_t>((readIndex_ + d + kRingSize) % kRingSize);
    position_ += static_cast<std::int32_t>(d);
    return;
  }
  std::int64_t left = std::min<std::int64_t>(d, getRemaining());
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(left, kSkipChunk)));
  while (left > 0) {
    const std::int32_t got = readRaw(chunk.data(), static_cast<std::int32_t>(std::min<std::int64_t>(left, kSkipChunk)));
    if (got <= 0) break;
    left -= got;
  }
}

BTI::ITypedReader& CADXInputStream::readChar(char& value) {
  std::uint8_t byte = 0;
  if (nextByte(byte)) value = static_cast<char>(byte);
  return *this;
}

BTI::ITypedReader& CADXInputStream::readUChar(std::uint8_t& value) {
  std::uint8_t byte = 0;
  if (nextByte(byte)) value = byte;
  return *this;
}

std::string CADXInputStream::readNumberText() {
  std::string text;
  std::uint8_t byte = 0;
  while (nextByte(byte)) {
    if (isNumberChar(byte)) {
      text.push_back(static_cast<char>(byte));
      break;
    }
  }
  if (text.empty()) return text;
  // The run ends at the first byte that cannot be part of a number, which
  // stays for the next read.
  while (text.size() < kRingSize - 1 && isGood()) {
    if (!nextByte(byte)) break;
    if (!isNumberChar(byte)) {
      setCurrentPos(position_ - 1);
      break;
    }
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

namespace {
template <class T>
void scanSignedInto(const std::string& text, T& value) {
  std::int64_t v = 0;
  if (helpers::scanSigned(text.data(), text.data() + text.size(), std::numeric_limits<T>::min(),
                          std::numeric_limits<T>::max(), v) > 0) {
    value = static_cast<T>(v);
  }
}
template <class T>
void scanUnsignedInto(const std::string& text, T& value) {
  std::uint64_t v = 0;
  if (helpers::scanUnsigned(text.data(), text.data() + text.size(), std::numeric_limits<T>::max(), v) > 0) {
    value = static_cast<T>(v);
  }
}
}  // namespace

BTI::ITypedReader& CADXInputStream::readUShort(std::uint16_t& value) {
  scanUnsignedInto(readNumberText(), value);
  return *this;
}
BTI::ITypedReader& CADXInputStream::readULong(std::uint32_t& value) {
  scanUnsignedInto(readNumberText(), value);
  return *this;
}
BTI::ITypedReader& CADXInputStream::readShort(std::int16_t& value) {
  scanSignedInto(readNumberText(), value);
  return *this;
}
BTI::ITypedReader& CADXInputStream::readLong(std::int32_t& value) {
  scanSignedInto(readNumberText(), value);
  return *this;
}
BTI::ITypedReader& CADXInputStream::readFloat(float& value) {
  const std::string text = readNumberText();
  (void)helpers::scanFloat(text.data(), text.data() + text.size(), value);
  return *this;
}
BTI::ITypedReader& CADXInputStream::readDouble(double& value) {
  const std::string text = readNumberText();
  (void)helpers::scanDouble(text.data(), text.data() + text.size(), value);
  return *this;
}
BTI::ITypedReader& CADXInputStream::readBool(bool& value) {
  std::int32_t number = 0;
  readLong(number);
  value = (number & 0xFF) != 0;
  return *this;
}

bool CADXInputStream::skipToQuote() {
  std::uint8_t byte = 0;
  while (nextByte(byte)) {
    if (byte == '"') return true;
  }
  return false;
}

BTI::ITypedReader& CADXInputStream::readString(std::string& value) {
  if (!skipToQuote()) return *this;
  std::string text;
  std::uint8_t byte = 0;
  while (nextByte(byte) && byte != '"') {
    if (byte == '\\' && !nextByte(byte)) break;
    text.push_back(static_cast<char>(byte));
  }
  value = std::move(text);
  return *this;
}

BTI::ITypedReader& CADXInputStream::readByteArray(BTI::CByteArray& value) {
  if (!skipToQuote()) return *this;
  std::string text;
  std::uint8_t byte = 0;
  while (nextByte(byte) && byte != '"') text.push_back(static_cast<char>(byte));
  std::uint8_t* decoded = nullptr;
  const std::int32_t length = SERI::base64Decode(text, decoded);
  std::unique_ptr<std::uint8_t[]> owned(decoded);
  if (length < 0 || length > kMaxByteArray) {
    traceError("CADXInputStream: a byte array of the message is no Base64 text of at most 65534 bytes.");
    return *this;
  }
  value = BTI::CByteArray(owned.get(), static_cast<std::uint16_t>(length));
  return *this;
}

template <class Fill>
bool CADXInputStream::writeWith(Fill&& fill, bool last) {
  if (writer_.isNull()) writer_ = port_.openWriter();
  if (writer_.isNull()) return true;
  fill(*writer_);
  if (!last) return true;
  sendFlag_.reset();
  sendFailed_.store(false);
  writer_ = {};
  // No word within the wait is no news: the message may still be on its way.
  (void)sendFlag_.wait(kSendWaitMs);
  return !sendFailed_.load();
}

bool CADXInputStream::write(const void* bytes, std::int32_t count, bool last) {
  return writeWith([&](BTI::ITypedWriter& w) { (void)w.writeRaw(bytes, count); }, last);
}

// The port's writer as the response stream sees it: before bytes are added
// to a part that holds its share already, that part goes.
class CADXInputStream::CPartWriter final : public TCSI::CForwardingWriter {
 public:
  CPartWriter(SPDI::CSpdWriter& writer, CADXInputStream& stream) : writer_(writer), stream_(stream) {}
  ITypedWriter& flush() override { return *this; }
  std::int32_t writeRaw(const void* data, std::int32_t length) override {
    return makeRoom(length) ? writer_.writeRaw(data, length) : length;
  }
  std::int32_t writeBytes(const void* data, std::int32_t length) override {
    return makeRoom(length) ? writer_.writeBytes(data, length) : length;
  }

 protected:
  BTI::ITypedWriter& target() override { return writer_; }

 private:
  // False once a part failed: the rest goes nowhere.
  bool makeRoom(std::int32_t length) {
    if (failed_) return false;
    if (length > 0 && writer_.getPending() >= kPartBytes) failed_ = !stream_.sendPart(writer_);
    return !failed_;
  }

  SPDI::CSpdWriter& writer_;
  CADXInputStream& stream_;
  bool failed_ = false;
};

bool CADXInputStream::sendPart(SPDI::CSpdWriter& writer) {
  sendFlag_.reset();
  partFailed_.store(false);
  (void)writer.sendPart();
  if (sendFlag_.wait(kPartWaitMs) && !partFailed_.load()) return true;
  traceError("CADXInputStream::writeResponse: a part of the reply was not sent; the rest of it is dropped.");
  return false;
}

bool CADXInputStream::writeResponse(CCmdBase& command, bool last) {
  return writeWith(
      [&](BTI::ITypedWriter& w) {
        auto* const parts = dynamic_cast<SPDI::CSpdWriter*>(&w);
        if (parts == nullptr) {
          command.writeResponseStream(w);
          return;
        }
        CPartWriter writer(*parts, *this);
        command.writeResponseStream(writer);
      },
      last);
}

void CADXInputStream::cancel() {
  messageSize_ = 0;
  readFlag_.signal();
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeCString(const char* text) {
  return add(text == nullptr ? 0 : static_cast<std::int32_t>(std::strlen(text)));
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeByteArray(const BTI::CByteArray& value) {
  std::string text;
  SERI::base64Encode(value.getDataPtr(), value.getSize(), text);
  return add(static_cast<std::int32_t>(text.size()));
}

BTI::ITypedWriter& CADXOutputStreamCounter::addSigned(std::int64_t value) {
  char buffer[helpers::kNumberTextCapacity];
  return add(static_cast<std::int32_t>(helpers::formatSigned(value, buffer)) + 1);
}

BTI::ITypedWriter& CADXOutputStreamCounter::addUnsigned(std::uint64_t value) {
  char buffer[helpers::kNumberTextCapacity];
  return add(static_cast<std::int32_t>(helpers::formatUnsigned(value, buffer)) + 1);
}

BTI::ITypedWriter& CADXOutputStreamCounter::addScientific(double value) {
  char buffer[helpers::kNumberTextCapacity];
  return add(static_cast<std::int32_t>(helpers::formatScientific(value, buffer)) + 1);
}

}  // namespace ADX
