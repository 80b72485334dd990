/*
 * Packs typed values into a zlib stream appended to a string, and unpacks them again from a block
 * of memory. The writer collects zlib's output in a fixed chunk and appends it to the target
 * whenever the chunk is full; the target holds a complete stream only after a flush, which the
 * destructor makes up for if needed. The reader inflates on demand, just as many bytes as each
 * value takes. Both keep zlib's last result as their status, and a failure stops further work.
 * Texts and byte arrays are preceded by a 16-bit length.
 */
#include "storage/pla/deflate_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "storage/pla/pla_trace.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

constexpr const char* kReaderSource = "pla/defaultconfig/cinflatebufferreader";
constexpr const char* kWriterSource = "pla/defaultconfig/cdeflatebufferwriter";
// No deflate stream packs more than this many bytes into one of its own.
constexpr std::int64_t kMostInflatedPerByte = 1032;
// What inflate may still hold back besides its input: a window's worth.
constexpr std::int64_t kMostHeldBack = 32768 + 258;

void traceZlibError(const char* text, int code) {
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
      ->writeCString(text)
      .writeLong(code);
}

}  // namespace

// ---- writer ----

CDeflateBufferWriter::CDeflateBufferWriter(std::string& target, bool compress) : target_(target) {
  // Without compression the output is still a zlib stream, made of stored blocks, so the reader
  // needs no separate path for it.
  status_ = deflateInit(&stream_, compress ? Z_DEFAULT_COMPRESSION : Z_NO_COMPRESSION);
  initialized_ = status_ == Z_OK;
  if (!initialized_) traceLine(TCSI::eTraceError, "PLA::CDeflateBufferWriter failed to init");
  stream_.next_out = chunk_;
  stream_.avail_out = kChunkSize;
}

// The last bytes may reach the target only here, so the target must outlive the writer.
CDeflateBufferWriter::~CDeflateBufferWriter() {
  if (!finished_) flush();
  if (initialized_) deflateEnd(&stream_);
}

// Appends the first `used` bytes of the chunk to the target and gives zlib the whole chunk again.
// The bytes are counted here because resetting the output pointers loses how much was filled.
void CDeflateBufferWriter::handOver(std::size_t used) {
  const std::size_t before = target_.size();
  target_.append(reinterpret_cast<const char*>(chunk_), used);
  if (target_.size() != before + used) status_ = Z_MEM_ERROR;
  handedOver_ += static_cast<std::int64_t>(used);
  stream_.next_out = chunk_;
  stream_.avail_out = kChunkSize;
}

void CDeflateBufferWriter::put(const void* data, std::size_t size) {
  // A streamer asks `isGood` before every value, so a write that finds the
  // writer failed is a caller that skipped the test.
  TCSI::assertThat(isGood(), kWriterSource);
  // New input reopens the stream, so the next flush has something to finish again.
  finished_ = false;
  // zlib takes its input as non-const; deflate never writes it.
  stream_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  stream_.avail_in = static_cast<uInt>(size);
  while (stream_.avail_in > 0 && status_ == Z_OK) {
    // The chunk is emptied before the call: with no output space deflate reports Z_BUF_ERROR,
    // which would end the loop as a failure.
    if (stream_.avail_out == 0) handOver(kChunkSize);
    if (status_ == Z_OK) status_ = deflate(&stream_, Z_NO_FLUSH);
  }
}

BTI::ITypedWriter& CDeflateBufferWriter::flush() {
  if (finished_) return *this;
  finished_ = true;
  // A failed writer adds nothing that would look like a complete stream.
  if (!isGood()) return *this;
  stream_.next_in = nullptr;
  stream_.avail_in = 0;
  // The result stays apart from the status because success ends in Z_STREAM_END, not Z_OK. Z_OK
  // only means that the chunk filled up and zlib has more to deliver, so the loop hands the chunk
  // over and calls again.
  int result = Z_OK;
  do {
    if (stream_.avail_out == 0) handOver(kChunkSize);
    result = deflate(&stream_, Z_FINISH);
  } while (result == Z_OK && status_ == Z_OK);
  if (result != Z_STREAM_END) status_ = result;
  const std::size_t used = kChunkSize - stream_.avail_out;
  if (used > 0) handOver(used);
  // Values written after a flush start a second stream, which is appended behind the first in the
  // same target.
  if (isGood()) status_ = deflateReset(&stream_);
  return *this;
}

// Counts compressed bytes, those handed over plus those waiting in the chunk. Input that zlib
// still holds back is not in it, so the position can stand still while values are written.
std::int32_t CDeflateBufferWriter::getPosition() const {
  const std::int64_t position = handedOver_ + (kChunkSize - stream_.avail_out);
  return static_cast<std::int32_t>(std::min<std::int64_t>(position, INT32_MAX));
}

BTI::ITypedWriter& CDeflateBufferWriter::writeChar(char v) { return value(v); }
BTI::ITypedWriter& CDeflateBufferWriter::writeUChar(std::uint8_t v) { return value(v); }
BTI::ITypedWriter& CDeflateBufferWriter::writeShort(std::int16_t v) { return value(v); }
BTI::ITypedWriter& CDeflateBufferWriter::writeUShort(std::uint16_t v) { return value(v); }
BTI::ITypedWriter& CDeflateBufferWriter::writeLong(std::int32_t v) { return value(v); }
BTI::ITypedWriter& CDeflateBufferWriter::writeULong(std::uint32_t v) { return value(v); }
BTI::ITypedWriter& CDeflateBufferWriter::writeFloat(float v) { return value(v); }
BTI::ITypedWriter& CDeflateBufferWriter::writeDouble(double v) { return value(v); }

BTI::ITypedWriter& CDeflateBufferWriter::writeString(const std::string& v) {
  // The length must fit its 16-bit prefix: 65535 bytes pass, 65536 fail the writer before anything
  // of the text is written.
  if (v.size() > std::numeric_limits<std::uint16_t>::max()) {
    traceLine(TCSI::eTraceError, "PLA::CDeflateBufferWriter: text longer than 65535 bytes");
    status_ = -1;
    return *this;
  }
  writeUShort(static_cast<std::uint16_t>(v.size()));
  // Writing the length may itself have failed, and `put` asserts a good writer, hence the second
  // test.
  if (!v.empty() && isGood()) put(v.data(), v.size());
  return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::writeByteArray(const BTI::CByteArray& v) {
  writeUShort(v.getSize());
  if (v.getSize() > 0 && v.getDataPtr() != nullptr && isGood()) put(v.getDataPtr(), v.getSize());
  return *this;
}

std::int32_t CDeflateBufferWriter::writeRaw(const void* data, std::int32_t length) {
  if (length > 0) put(data, static_cast<std::size_t>(length));
  return length;
}

std::int32_t CDeflateBufferWriter::writeBytes(const void* data, std::int32_t length) {
  return writeRaw(data, length);
}

void CDeflateBufferWriter::setPosition(std::int32_t) {
  traceLine(TCSI::eTraceWarning, "operation setCurrentPos in DeflateBufferWriter not possible!");
  status_ = -1;
}

// ---- reader ----

CInflateBufferReader::CInflateBufferReader(const void* block, std::int32_t length, ETrace trace) : trace_(trace) {
  TCSI::assertThat(block != nullptr && length >= 0, kReaderSource);
  // The block is not copied; zlib reads from it directly, so it must stay valid as long as the
  // reader is used.
  stream_.next_in = static_cast<Bytef*>(const_cast<void*>(block));
  stream_.avail_in = static_cast<uInt>(length);
  status_ = inflateInit(&stream_);
  initialized_ = status_ == Z_OK;
  if (!isGood()) {
    traceRefusal("PLA::CInflateBufferReader constructor failed - invalid data! z_err: ");
  }
}

CInflateBufferReader::~CInflateBufferReader() {
  if (initialized_) inflateEnd(&stream_);
}

// Returns how many bytes were produced. If 4 are asked for and the stream ends after 2, both kinds
// return 2, but eWhole turns the status into an error while eUpTo leaves it at the normal end. A
// value whose last byte is also the stream's last is whole, since no output space is left over.
std::int32_t CInflateBufferReader::inflateInto(void* target, std::int32_t size, EReadKind kind) {
  if (!isGood() || size <= 0) return 0;
  // Raw bytes are read in pieces up to the end of the stream: one that
  // ends early, or finds the stream ended, is the last piece.
  if (kind == eUpTo && status_ == Z_STREAM_END) return 0;
  stream_.next_out = static_cast<Bytef*>(target);
  stream_.avail_out = static_cast<uInt>(size);
  // The stream has ended: whatever more is asked for is not there.
  if (status_ != Z_OK) status_ = Z_STREAM_ERROR;
  while (stream_.avail_out > 0 && status_ == Z_OK) status_ = inflate(&stream_, Z_NO_FLUSH);
  // A stream that ends before a value does is read past its end too.
  if (kind == eWhole && status_ == Z_STREAM_END && stream_.avail_out > 0) status_ = Z_STREAM_ERROR;
  if (!isGood()) traceRefusal("PLA::CInflateBufferReader failed - invalid data! z_err: ");
  return size - static_cast<std::int32_t>(stream_.avail_out);
}

// The bytes go through a local buffer so that a value cut short leaves the target as it was.
void CInflateBufferReader::takeValueBytes(void* target, std::int32_t size) {
  unsigned char bytes[sizeof(double)];
  if (size > static_cast<std::int32_t>(sizeof(bytes))) return;
  if (inflateInto(bytes, size, eWhole) == size) std::memcpy(target, bytes, static_cast<std::size_t>(size));
}

BTI::ITypedReader& CInflateBufferReader::readString(std::string& v) {
  if (!isGood()) return *this;
  std::uint16_t length = 0;
  readUShort(length);
  std::string text(length, '\0');
  // An empty text passes too: nothing is inflated and 0 equals the length. A text that is cut
  // short is cleared, not handed out in part.
  if (isGood() && inflateInto(text.data(), length, eWhole) == length) {
    v = std::move(text);
  } else {
    v.clear();
  }
  return *this;
}

BTI::ITypedReader& CInflateBufferReader::readByteArray(BTI::CByteArray& v) {
  if (!isGood()) return *this;
  std::uint16_t size = 0;
  readUShort(size);
  if (size > 0 && isGood()) {
    // The array is allocated before its bytes arrive, so after a failure only the status tells
    // that its content does not count.
    v.allocate(size);
    (void)inflateInto(v.getData(), size, eWhole);
  }
  return *this;
}

std::int32_t CInflateBufferReader::readRaw(void* data, std::int32_t length) {
  TCSI::assertThat(data != nullptr, kReaderSource);
  // With 40 bytes left, a request for 100 returns 40 and the next one 0. Bytes produced before an
  // error are reported as 0.
  const std::int32_t count = inflateInto(data, length, eUpTo);
  return isGood() ? count : 0;
}

std::int32_t CInflateBufferReader::readBytes(void* data, std::int32_t length) {
  return readRaw(data, length);
}

void CInflateBufferReader::setPosition(std::int32_t) {
  // Unlike the writer, the reader stays usable: neither position nor status changes.
  traceLine(TCSI::eTraceWarning, "operation setCurrentPos in InflateBufferReader not possible!");
}

std::int32_t CInflateBufferReader::getPosition() const {
  // This is the compressed input consumed, not the size of the values delivered.
  return static_cast<std::int32_t>(stream_.total_in);
}

std::int32_t CInflateBufferReader::getRemaining() const {
  if (!isGood() || status_ == Z_STREAM_END) return 0;
  // An upper limit, not a count, as the inflated size is unknown until the end. With 10 input
  // bytes left it gives 10 * 1032 + 33026 = 43346.
  const std::int64_t bound = std::int64_t{stream_.avail_in} * kMostInflatedPerByte + kMostHeldBack;
  return static_cast<std::int32_t>(std::min<std::int64_t>(bound, INT32_MAX));
}

void CInflateBufferReader::traceRefusal(const char* text) const {
  if (trace_ == eTraced) traceZlibError(text, status_);
}

// Reading the last value can leave the status at Z_OK with the end marker and checksum still
// unread. Asking for one more byte makes zlib process them: the stream ends here if it reports the
// end and the byte stays unfilled. If there is more data, that byte is consumed and lost, so this
// belongs after the last read.
bool CInflateBufferReader::endsHere() {
  if (status_ == Z_STREAM_END) return true;
  if (status_ != Z_OK) return false;
  unsigned char extra = 0;
  stream_.next_out = &extra;
  stream_.avail_out = 1;
  while (stream_.avail_out > 0 && status_ == Z_OK) status_ = inflate(&stream_, Z_NO_FLUSH);
  if (!isGood()) traceRefusal("PLA::CInflateBufferReader failed - invalid data! z_err: ");
  return status_ == Z_STREAM_END && stream_.avail_out == 1;
}

}  // namespace PLA
