/*
 * Decodes typed values from a binary buffer, a text buffer or a file seen through a window. The
 * two binary readers share one decoding: a number is taken whole or not at all through
 * takeValueBytes, while texts and arrays take a 16-bit length and then raw bytes, which may come
 * up short at the end of the input. The text reader scans numbers in place, and scanned() then
 * either moves on or tells the end of the input from a bad format. Callers read first and ask
 * isGood afterwards, since failures are kept as state in the reader and not thrown from here.
 */
#include "serialization/seri/buffer_readers.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/helpers/number_text.h"
#include "serialization/seri/trace.h"
#include "serialization/seri/utilities.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {
constexpr const char* kBinarySource = "seri/defaultconfig/cbinarybufferreader";
constexpr const char* kStringSource = "seri/defaultconfig/cstringbufferreader";
constexpr const char* kFileSource = "seri/defaultconfig/cbinaryreader";
// Keeps a decoded length within the 16 bits that readByteArray passes to attach.
constexpr std::int32_t kMaxDecodedArray = 65534;
}  // namespace

// --- CBinaryBufferReader ---

CBinaryBufferReader::CBinaryBufferReader(const void* data, std::int32_t length) {
  setBuffer(data, length);
}

void CBinaryBufferReader::setBuffer(const void* data, std::int32_t length) {
  TCSI::assertThat(data != nullptr && length >= 0, kBinarySource);
  start_ = static_cast<const std::uint8_t*>(data);
  read_ = start_;
  length_ = length;
  // An empty buffer is not good from the start, and without a trace, because checkForRead reports
  // only while good_ is still set.
  good_ = length > 0;
}

// --- ABinaryTypedReader ---

BTI::ITypedReader& ABinaryTypedReader::readBool(bool& v) {
  std::int16_t raw = v ? 1 : 0;
  readShort(raw);
  v = raw != 0;
  return *this;
}

BTI::ITypedReader& ABinaryTypedReader::readString(std::string& v) {
  v.clear();
  // Stays 0 when the prefix cannot be read, so the result is then an empty text.
  std::uint16_t length = 0;
  readUShort(length);
  if (length > 0) {
    v.resize(length);
    // Cuts the text to the bytes that arrived: a prefix of 10 with 4 bytes left gives a text of 4
    // characters and a reader that is no longer good. The max keeps a negative answer from turning
    // into a huge size.
    v.resize(static_cast<std::size_t>(std::max(0, readRaw(v.data(), length))));
  }
  return *this;
}

BTI::ITypedReader& ABinaryTypedReader::readByteArray(BTI::CByteArray& v) {
  std::uint16_t size = 0;
  readUShort(size);
  if (size > 0) {
    v.allocate(size);
    readBytes(v.getData(), size);
  }
  return *this;
}

bool CBinaryBufferReader::checkForRead(std::int32_t count) {
  // The trace marks the change from good to not good, so further failing reads stay silent. With 3
  // bytes left, a request for 4 fails and the 3 bytes stay unread.
  if (good_ && getRemaining() < count) {
    good_ = false;
    traceLine(TCSI::eTraceError, "CBinaryBufferReader::checkForRead tried to read behind end!");
  }
  return good_;
}

std::int32_t CBinaryBufferReader::getPosition() const {
  return static_cast<std::int32_t>(read_ - start_);
}

std::int32_t CBinaryBufferReader::getRemaining() const {
  return start_ == nullptr ? 0 : std::max(0, length_ - getPosition());
}

void CBinaryBufferReader::takeValueBytes(void* target, std::int32_t size) {
  if (start_ != nullptr && checkForRead(size)) {
    std::memcpy(target, read_, static_cast<std::size_t>(size));
    read_ += size;
  }
}

std::int32_t CBinaryBufferReader::readRaw(void* data, std::int32_t length) {
  // Returns before the assertion, so a null target is accepted together with a zero length.
  if (length <= 0) return 0;
  TCSI::assertThat(data != nullptr, kBinarySource);
  if (start_ == nullptr) return 0;
  const std::int32_t left = getRemaining();
  if (left <= 0) {
    good_ = false;
    return 0;
  }
  const std::int32_t count = std::min(length, left);
  std::memcpy(data, read_, static_cast<std::size_t>(count));
  read_ += count;
  // A raw read hands over what there is, unlike a typed value: 10 asked with 4 left copies 4,
  // answers 4 and ends the good state. Asking for exactly the 4 keeps the reader good.
  if (count < length) good_ = false;
  return count;
}

std::int32_t CBinaryBufferReader::readBytes(void* data, std::int32_t length) {
  return readRaw(data, length);
}

std::int32_t CBinaryBufferReader::peekHeld(const std::uint8_t*& bytes) {
  if (!isGood()) return 0;
  bytes = read_;
  return getRemaining();
}

void CBinaryBufferReader::skipHeld(std::int32_t count) {
  TCSI::assertThat(count >= 0 && count <= getRemaining(), kBinarySource);
  // Repeats the asserted range, so that read_ cannot leave the buffer even if the assertion
  // returns.
  if (isGood() && count > 0 && count <= getRemaining()) read_ += count;
}

void CBinaryBufferReader::setPosition(std::int32_t position) {
  TCSI::assertThat(position >= 0, kBinarySource);
  if (start_ == nullptr) return;
  // The end itself is refused too: in a buffer of 8 bytes, 7 is the last position accepted. A
  // refused move leaves read_ where it was.
  if (position >= length_) {
    good_ = false;
    return;
  }
  good_ = true;
  read_ = start_ + position;
}

// --- CStringBufferReader ---

CStringBufferReader::CStringBufferReader(const char* data, std::int32_t length) {
  setBuffer(data, length);
}

void CStringBufferReader::setBuffer(const char* data, std::int32_t length) {
  TCSI::assertThat(data != nullptr && length >= 0, kStringSource);
  start_ = data;
  read_ = data;
  length_ = length;
  badFormat_ = false;
}

std::int32_t CStringBufferReader::getPosition() const {
  return static_cast<std::int32_t>(read_ - start_);
}

std::int32_t CStringBufferReader::getRemaining() const {
  return start_ == nullptr ? 0 : std::max(0, length_ - getPosition());
}

bool CStringBufferReader::isGood() const {
  // Derived from the position, so this reader stops being good as soon as the last character is
  // consumed, even by a read that succeeded. The binary readers stay good in that case.
  return start_ != nullptr && !badFormat_ && getPosition() < length_;
}

BTI::ITypedReader& CStringBufferReader::readChar(char& v) {
  if (getRemaining() > 0) {
    v = *read_++;
  } else {
    v = '\0';
  }
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readUChar(std::uint8_t& v) {
  char c = 0;
  readChar(c);
  v = static_cast<std::uint8_t>(c);
  return *this;
}

bool CStringBufferReader::scanned(std::size_t consumed) {
  // A scan that consumed nothing found no number at read_.
  if (consumed > 0) {
    read_ += consumed;
    return true;
  }
  // Only white space left is the end of the input; anything else is not the
  // number that the form wants here.
  const char* p = read_;
  const char* end = start_ + length_;
  while (p < end && helpers::isTextSpace(*p)) ++p;
  if (p == end) {
    // Standing at the end is what makes isGood answer false here; with only two blanks left, the
    // input has run out but its format is not bad.
    read_ = end;
  } else {
    // The position stays in front of the offending text, for instance when " x" is left where a
    // number is due.
    badFormat_ = true;
  }
  return false;
}

BTI::ITypedReader& CStringBufferReader::readShort(std::int16_t& v) {
  if (!isGood()) return *this;
  std::int64_t n = 0;
  // The scan is given the limits of the target type, so that an accepted number fits the cast. The
  // target is assigned only after success and otherwise keeps its value.
  if (scanned(helpers::scanSigned(read_, start_ + length_, INT16_MIN, INT16_MAX, n))) {
    v = static_cast<std::int16_t>(n);
  }
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readUShort(std::uint16_t& v) {
  if (!isGood()) return *this;
  std::uint64_t n = 0;
  if (scanned(helpers::scanUnsigned(read_, start_ + length_, UINT16_MAX, n))) {
    v = static_cast<std::uint16_t>(n);
  }
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readLong(std::int32_t& v) {
  if (!isGood()) return *this;
  std::int64_t n = 0;
  if (scanned(helpers::scanSigned(read_, start_ + length_, INT32_MIN, INT32_MAX, n))) {
    v = static_cast<std::int32_t>(n);
  }
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readULong(std::uint32_t& v) {
  if (!isGood()) return *this;
  std::uint64_t n = 0;
  if (scanned(helpers::scanUnsigned(read_, start_ + length_, UINT32_MAX, n))) {
    v = static_cast<std::uint32_t>(n);
  }
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readFloat(float& v) {
  if (!isGood()) return *this;
  float f = 0;
  if (scanned(helpers::scanFloat(read_, start_ + length_, f))) v = f;
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readDouble(double& v) {
  if (!isGood()) return *this;
  double d = 0;
  if (scanned(helpers::scanDouble(read_, start_ + length_, d))) v = d;
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readBool(bool& v) {
  if (!isGood()) return *this;
  std::int64_t n = 0;
  if (scanned(helpers::scanSigned(read_, start_ + length_, INT32_MIN, INT32_MAX, n))) {
    // Only the low byte counts: 256 reads as false, 257 and -1 as true. The cast to unsigned comes
    // first so that the mask works on the two's complement bits of a negative number.
    v = (static_cast<std::uint64_t>(n) & 0xFF) != 0;
  }
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readString(std::string& v) {
  v.clear();
  bool malformed = false;
  readQuotedString(v, *this, &malformed);
  // Only ever sets the flag, so a bad format met earlier is not forgotten by a later text that
  // reads well.
  if (malformed) badFormat_ = true;
  return *this;
}

BTI::ITypedReader& CStringBufferReader::readByteArray(BTI::CByteArray& v) {
  std::string text;
  readString(text);
  // Stops before decoding, since a text that was cut must not pass for a shorter array.
  if (badFormat_) return *this;
  std::uint8_t* decoded = nullptr;
  const std::int32_t length = base64Decode(text, decoded);
  if (length < 0 || length > kMaxDecodedArray) {
    // Until attach is reached, this method has to free the decoded bytes itself. Because v is
    // touched only by attach, a refused text leaves the caller's array unchanged.
    delete[] decoded;
    badFormat_ = true;
    return *this;
  }
  v.attach(decoded, static_cast<std::uint16_t>(length));
  return *this;
}

std::int32_t CStringBufferReader::readRaw(void* data, std::int32_t length) {
  TCSI::assertThat(data != nullptr, kStringSource);
  // A short read shows only in the answered count; no flag is set, and isGood turns false because
  // the position has reached the end.
  const std::int32_t count = std::min(length, getRemaining());
  if (count <= 0) return 0;
  std::memcpy(data, read_, static_cast<std::size_t>(count));
  read_ += count;
  return count;
}

std::int32_t CStringBufferReader::readBytes(void* data, std::int32_t length) {
  return readRaw(data, length);
}

void CStringBufferReader::setPosition(std::int32_t position) {
  if (position >= 0 && position < length_) {
    read_ = start_ + position;
    badFormat_ = false;
  }
}

// --- CBinaryReader ---

CBinaryReader::CBinaryReader(const TFileReader& file)
    : window_(new std::uint8_t[kWindowSize]), file_(file) {
  // Each early return leaves good_ false, so a reader whose file cannot be measured or rewound
  // refuses its reads.
  if (file_.isNull() || !file_->isOk()) return;
  if (!file_->seek(0, FSAI::eSeekEnd)) return;
  fileSize_ = std::max(0, file_->tell());
  if (!file_->seek(0, FSAI::eSeekStart)) return;
  // Set before load, which clears it again when its seek fails. An empty file also gets here and
  // stays good until a read asks for a byte.
  good_ = true;
  load(0);
}

void CBinaryReader::load(std::int32_t offset) {
  // The file position is windowOffset_ plus inWindow_ at all times. Setting both before the early
  // returns keeps the position at offset even when nothing is loaded, as at the end of the file.
  windowOffset_ = offset;
  inWindow_ = 0;
  windowFill_ = 0;
  const std::int32_t count = std::min(fileSize_ - offset, kWindowSize);
  if (count <= 0) return;
  if (!file_->seek(offset, FSAI::eSeekStart)) {
    good_ = false;
    return;
  }
  // The file may deliver fewer bytes than asked, so readers compare against windowFill_ and not
  // against count.
  windowFill_ = std::max(0, file_->read(window_.get(), count));
}

std::int32_t CBinaryReader::getPosition() const { return windowOffset_ + inWindow_; }

std::int32_t CBinaryReader::getRemaining() const {
  return std::max(0, fileSize_ - getPosition());
}

bool CBinaryReader::checkForRead(std::int32_t count) {
  if (!good_) return false;
  if (getRemaining() < count) {
    good_ = false;
    traceLine(TCSI::eTraceError, "CBinaryReader::checkForRead tried to read behind end!");
    return false;
  }
  if (count > kWindowSize) return false;
  // A value that crosses the window's end is not pieced together; the window is reloaded to start
  // at it. With 8190 of 8192 bytes used, a 4-byte value in a longer file loads the window at
  // offset 8190.
  if (inWindow_ + count > windowFill_) load(getPosition());
  return good_ && inWindow_ + count <= windowFill_;
}

void CBinaryReader::takeValueBytes(void* target, std::int32_t size) {
  if (checkForRead(size)) {
    std::memcpy(target, window_.get() + inWindow_, static_cast<std::size_t>(size));
    inWindow_ += size;
  }
}

std::int32_t CBinaryReader::readRaw(void* data, std::int32_t length) {
  if (!good_ || length < 1) return 0;
  TCSI::assertThat(data != nullptr, kFileSource);
  const std::int32_t left = getRemaining();
  if (left <= 0) {
    good_ = false;
    return 0;
  }
  const std::int32_t count = std::min(length, left);
  const std::int32_t position = getPosition();
  if (count <= kWindowSize) {
    if (inWindow_ + count > windowFill_) load(position);
    if (!good_ || inWindow_ + count > windowFill_) {
      // The file gave less than its measured size promised; nothing is copied and the reader ends
      // here.
      good_ = false;
      return 0;
    }
    std::memcpy(data, window_.get() + inWindow_, static_cast<std::size_t>(count));
    inWindow_ += count;
  } else {
    // Larger blocks go straight from the file; the window follows them.
    if (!file_->seek(position, FSAI::eSeekStart) || file_->read(data, count) != count) {
      good_ = false;
      return 0;
    }
    // Loading also sets the position: 10000 bytes read from position 100 put the window at 10100.
    // At the end of the file the window is just empty and the reader stays good.
    load(position + count);
  }
  if (count < length) good_ = false;
  return count;
}

std::int32_t CBinaryReader::readBytes(void* data, std::int32_t length) {
  return readRaw(data, length);
}

std::int32_t CBinaryReader::peekHeld(const std::uint8_t*& bytes) {
  if (!good_) return 0;
  bytes = window_.get() + inWindow_;
  // Answers 0 on a good reader when the window is used up, which does not mean the end of the
  // file; an ordinary read then reloads. The pointer shows the window itself, whose bytes the next
  // load overwrites.
  return windowFill_ - inWindow_;
}

void CBinaryReader::skipHeld(std::int32_t count) {
  TCSI::assertThat(count >= 0 && inWindow_ + count <= windowFill_, kFileSource);
  // A skip stays inside the loaded window and so never touches the file.
  if (good_ && count > 0 && inWindow_ + count <= windowFill_) inWindow_ += count;
}

void CBinaryReader::setPosition(std::int32_t position) {
  // A reader that is no longer good cannot be revived by moving, unlike CBinaryBufferReader.
  if (!good_) return;
  if (position < 0 || position >= fileSize_) {
    good_ = false;
    return;
  }
  load(position);
}

}  // namespace SERI
