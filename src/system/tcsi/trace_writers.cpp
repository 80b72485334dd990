/*
 * Builds trace lines in two forms: a binary record of tagged values passed straight on to an inner
 * writer, and a text line gathered in a string. A writer's lifetime brackets its output: the
 * binary writer puts the record head in its constructor and the end tag in its destructor, while
 * the standard-output writer locks the shared mutex first and unlocks it after its last line is
 * out. Values written in between go through the same typed interface, so callers need not know
 * which form they are filling.
 */
#include "system/tcsi/trace_writers.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/os/os_thread.h"
#include "serialization/bti/byte_array.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace TCSI {
namespace detail {
void emitStdOutLine(std::string_view line);
}

namespace {
// Head, text and end of line of most lines.
constexpr std::size_t kUsualLineLength = 160;
}  // namespace

// --- CTraceWriter ---

CTraceWriter::CTraceWriter(std::uint32_t hash, std::int32_t level, std::int32_t kind,
                           const TInner& inner, ERawForm rawForm)
    : inner_(inner), rawForm_(rawForm) {
  writeHead(hash, osl::currentOsThreadId(), level, kind, nullptr);
}

CTraceWriter::CTraceWriter(std::uint32_t hash, std::uint32_t threadId, std::int32_t level,
                           std::int32_t kind, const TInner& inner, ITraceController* clock)
    : inner_(inner) {
  writeHead(hash, threadId, level, kind, clock);
}

// The four head fields go directly to the inner writer without tags, so a reader must take them by
// position: hash, level byte, kind byte, thread id. Tagged items start only after them.
void CTraceWriter::writeHead(std::uint32_t hash, std::uint32_t threadId, std::int32_t level,
                             std::int32_t kind, ITraceController* clock) {
  inner_->writeULong(hash)
      .writeChar(static_cast<char>(level))
      .writeChar(static_cast<char>(kind & 0xFF))
      .writeULong(threadId);
  // With neither a given clock nor an installed controller the record carries no stamp, and its
  // first tagged item is the caller's first value.
  if (ITraceController* controller = clock != nullptr ? clock : getCurrentTraceController()) {
    std::int32_t seconds = 0;
    std::uint32_t milliseconds = 0;
    controller->getTime(seconds, milliseconds);
    char stamp[32];
    // Milliseconds are padded to three digits: 12 s and 7 ms give "12.007 ". Two full-width
    // integers need at most 24 characters, so the stamp always fits.
    std::snprintf(stamp, sizeof stamp, "%d.%03d ", seconds, static_cast<int>(milliseconds));
    writeCString(stamp);
  }
}

// The body runs before the member `inner_` is released, so the end tag gets in before the inner
// writer can finish the record.
CTraceWriter::~CTraceWriter() { inner_->writeUChar(eTagEndOfRecord); }

// Returns the inner writer, not this one, so the value chained to it is written without a second
// tag. The public methods then return `*this`, which makes the next value in a caller's chain
// tagged again.
BTI::ITypedWriter& CTraceWriter::tag(std::uint8_t t) { return inner_->writeUChar(t); }

BTI::ITypedWriter& CTraceWriter::flush() {
  // A record is finished by its release, never flushed halfway.
  assertionFailed("tcsi/defaultconfig/ctracewriter", __LINE__);
}
std::int32_t CTraceWriter::getPosition() const { return inner_->getPosition(); }
bool CTraceWriter::isGood() const { return inner_->isGood(); }
void CTraceWriter::setPosition(std::int32_t position) { inner_->setPosition(position); }

BTI::ITypedWriter& CTraceWriter::writeChar(char v) { tag(eTagChar).writeChar(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeCString(const char* v) { tag(eTagText).writeCString(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeString(const std::string& v) { tag(eTagText).writeString(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeByteArray(const BTI::CByteArray& v) { tag(eTagBytes).writeByteArray(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeUShort(std::uint16_t v) { tag(eTagUShort).writeUShort(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeULong(std::uint32_t v) { tag(eTagULong).writeULong(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeShort(std::int16_t v) { tag(eTagShort).writeShort(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeLong(std::int32_t v) { tag(eTagLong).writeLong(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeFloat(float v) { tag(eTagFloat).writeFloat(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeDouble(double v) { tag(eTagDouble).writeDouble(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeUChar(std::uint8_t v) { tag(eTagUChar).writeUChar(v); return *this; }
BTI::ITypedWriter& CTraceWriter::writeBool(bool v) { tag(eTagBool).writeBool(v); return *this; }

std::int32_t CTraceWriter::writeRaw(const void* data, std::int32_t length) {
  return writeRawValue(data, length, false);
}

std::int32_t CTraceWriter::writeBytes(const void* data, std::int32_t length) {
  return writeRawValue(data, length, true);
}

// Shared by `writeRaw` and `writeBytes`; `asBytes` only picks the inner call in the
// length-prefixed form and has no effect on byte arrays.
std::int32_t CTraceWriter::writeRawValue(const void* data, std::int32_t length, bool asBytes) {
  if (rawForm_ == eRawWithLength) {
    tag(eTagBytes).writeLong(length);
    return asBytes ? inner_->writeBytes(data, length) : inner_->writeRaw(data, length);
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::int32_t rest = length > 0 && data != nullptr ? length : 0;
  // The body runs at least once, so empty, negative or null input still leaves one empty byte
  // array in the record. A length of 70000 gives two pieces, 65535 and 4465 bytes, each with its
  // own tag.
  do {
    const auto piece = static_cast<std::uint16_t>(std::min<std::int32_t>(rest, 0xFFFF));
    tag(eTagBytes).writeByteArray(BTI::CByteArray(bytes, piece));
    bytes += piece;
    rest -= piece;
  } while (rest > 0);
  return length;
}

// --- CTextLineWriter, CStdOutWriter ---

CTextLineWriter::CTextLineWriter() { line_.reserve(kUsualLineLength); }

// The view given to `lineDone` is valid only during that call, since the text is cleared right
// after. `lineDone` is pure virtual in this class, so the last line must be ended while the
// derived object still exists.
void CTextLineWriter::endLine() {
  line_ += '\n';
  lineDone(line_);
  line_.clear();
}

// The writer stays usable, but the next line starts empty, without a head. Releasing it straight
// after a flush therefore yields one more line holding just the end of line.
BTI::ITypedWriter& CTextLineWriter::flush() {
  endLine();
  return *this;
}

CStdOutWriter::CStdOutWriter() { getStdOutMutex().lock(); }

// Delegating first means the mutex is held before the head is built. It also makes the object
// count as constructed, so the destructor unlocks the mutex even if adding the head throws.
CStdOutWriter::CStdOutWriter(const CTraceSource& source, std::int32_t level, std::int32_t kind)
    : CStdOutWriter() {
  appendLineHead(lineText(), source, level, kind);
}

CStdOutWriter::~CStdOutWriter() {
  endLine();
  getStdOutMutex().unlock();
}

void CStdOutWriter::lineDone(std::string_view line) { detail::emitStdOutLine(line); }

namespace {
template <class... A>
void appendf(std::string& out, const char* format, A... args) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, format, args...);
  // `snprintf` returns the length the full text would have had, so it is capped at the 63
  // characters the buffer can hold; a negative result adds nothing.
  if (n > 0) out.append(buf, static_cast<std::size_t>(std::min<int>(n, sizeof buf - 1)));
}
}  // namespace

BTI::ITypedWriter& CTextLineWriter::writeChar(char v) { line_ += v; return *this; }
// Appended as a character, not as digits: 65 shows up as "A".
BTI::ITypedWriter& CTextLineWriter::writeUChar(std::uint8_t v) { line_ += static_cast<char>(v); return *this; }
BTI::ITypedWriter& CTextLineWriter::writeString(const std::string& v) { line_ += v; return *this; }
BTI::ITypedWriter& CTextLineWriter::writeByteArray(const BTI::CByteArray& v) {
  if (v.getSize() != 0) line_.append(reinterpret_cast<const char*>(v.getDataPtr()), v.getSize());
  return *this;
}
BTI::ITypedWriter& CTextLineWriter::writeUShort(std::uint16_t v) { appendf(line_, "%u", unsigned{v}); return *this; }
BTI::ITypedWriter& CTextLineWriter::writeULong(std::uint32_t v) { appendf(line_, "%u", v); return *this; }
BTI::ITypedWriter& CTextLineWriter::writeShort(std::int16_t v) { appendf(line_, "%d", int{v}); return *this; }
BTI::ITypedWriter& CTextLineWriter::writeLong(std::int32_t v) { appendf(line_, "%d", v); return *this; }
// The stream defaults: six significant digits, fixed or scientific as shorter.
BTI::ITypedWriter& CTextLineWriter::writeFloat(float v) { appendf(line_, "%g", static_cast<double>(v)); return *this; }
// For example, 1234567.0 prints as "1.23457e+06" and 0.1 as "0.1".
BTI::ITypedWriter& CTextLineWriter::writeDouble(double v) { appendf(line_, "%g", v); return *this; }
BTI::ITypedWriter& CTextLineWriter::writeBool(bool v) { line_ += v ? '1' : '0'; return *this; }

// A zero or negative length adds nothing and is returned unchanged; for a positive one `data` must
// point to that many readable bytes.
std::int32_t CTextLineWriter::writeRaw(const void* data, std::int32_t length) {
  if (length > 0) line_.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}
std::int32_t CTextLineWriter::writeBytes(const void* data, std::int32_t length) {
  return writeRaw(data, length);
}

}  // namespace TCSI
