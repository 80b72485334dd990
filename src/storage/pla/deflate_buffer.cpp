#include "storage/pla/deflate_buffer.h"

#include <limits>

#include "storage/pla/pla_trace.h"

namespace PLA {
namespace {

constexpr std::size_t kStep = 4096;

// The 16-bit length of a text, little-endian.
void putLength(unsigned char (&bytes)[2], std::size_t length) {
  bytes[0] = static_cast<unsigned char>(length & 0xFF);
  bytes[1] = static_cast<unsigned char>((length >> 8) & 0xFF);
}

}  // namespace

// ---- writer ----

CDeflateBufferWriter::CDeflateBufferWriter(std::string& output, bool compress) : output_(output) {
  const int level = compress ? Z_DEFAULT_COMPRESSION : Z_NO_COMPRESSION;
  initialized_ = deflateInit(&stream_, level) == Z_OK;
  good_ = initialized_;
  if (!initialized_) traceLine(TCSI::eTraceError, "PLA::CDeflateBufferWriter failed to init");
}

CDeflateBufferWriter::~CDeflateBufferWriter() {
  if (initialized_) deflateEnd(&stream_);
}

bool CDeflateBufferWriter::deflateAll(const void* data, std::size_t size, int flush) {
  // zlib takes its input as non-const; it never writes it.
  stream_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  stream_.avail_in = static_cast<uInt>(size);
  unsigned char out[kStep];
  int result = Z_OK;
  do {
    stream_.next_out = out;
    stream_.avail_out = kStep;
    result = deflate(&stream_, flush);
    if (result == Z_STREAM_ERROR) return false;
    output_.append(reinterpret_cast<const char*>(out), kStep - stream_.avail_out);
  } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  return stream_.avail_in == 0;
}

bool CDeflateBufferWriter::writeString(const std::string& text) {
  if (!good_ || text.size() > std::numeric_limits<std::uint16_t>::max()) return good_ = false;
  unsigned char length[2];
  putLength(length, text.size());
  good_ = deflateAll(length, sizeof(length), Z_NO_FLUSH) &&
          deflateAll(text.data(), text.size(), Z_NO_FLUSH);
  return good_;
}

bool CDeflateBufferWriter::finish() {
  if (!good_) return false;
  good_ = deflateAll(nullptr, 0, Z_FINISH);
  const bool made = good_;
  // Nothing more may follow the end of the stream.
  good_ = false;
  return made;
}

// ---- reader ----

CInflateBufferReader::CInflateBufferReader(const void* data, std::size_t length) {
  stream_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  stream_.avail_in = static_cast<uInt>(length);
  const int result = inflateInit(&stream_);
  initialized_ = result == Z_OK;
  good_ = initialized_;
  if (!initialized_ && TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
        ->writeCString("PLA::CInflateBufferReader constructor failed - invalid data! z_err: ")
        .writeLong(result);
  }
}

CInflateBufferReader::~CInflateBufferReader() {
  if (initialized_) inflateEnd(&stream_);
}

bool CInflateBufferReader::inflateExactly(void* target, std::size_t size) {
  stream_.next_out = static_cast<Bytef*>(target);
  stream_.avail_out = static_cast<uInt>(size);
  while (stream_.avail_out > 0 && !ended_) {
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      ended_ = true;
    } else if (result != Z_OK) {
      // Damaged data, or no input left (Z_BUF_ERROR): no more comes.
      return false;
    }
  }
  return stream_.avail_out == 0;
}

bool CInflateBufferReader::readString(std::string& text) {
  unsigned char length[2] = {0, 0};
  if (good_ && inflateExactly(length, sizeof(length))) {
    text.resize(static_cast<std::size_t>(length[0]) | (static_cast<std::size_t>(length[1]) << 8));
    if (text.empty() || inflateExactly(text.data(), text.size())) return true;
  }
  text.clear();
  good_ = false;
  return false;
}

bool CInflateBufferReader::finish() {
  if (!good_) return false;
  // One byte of room: a stream that goes on beyond the texts fills it.
  unsigned char extra = 0;
  if (inflateExactly(&extra, 1) || !ended_) good_ = false;
  return good_;
}

}  // namespace PLA
