// Compressed buffers: zlib streams (RFC 1950) under the typed writer and
// reader of the serialization layer, so that any streamer writes or reads an
// object in compressed form without knowing it. The class entries keep their
// stored objects so, and the EEPROM keeps its parameter block so.
//
// Values have the binary encoding of the byte stream (little-endian numbers
// in their own widths, a bool as 16 bits, texts and byte arrays behind a
// 16-bit length); only the bytes pass through deflate or inflate.
//
// The writer appends its compressed bytes to the caller's string, 4096 at a
// time. `flush` completes the current stream; a write after a flush starts a
// new stream in the same string, so a string may hold several streams one
// after the other. A writer that met a zlib error (or a text too long for its
// length field, or a position change, which a compressed stream cannot make)
// is no longer good and writes nothing more; a flush then adds nothing.
//
// The reader inflates a block of the caller's memory while values are read
// from it and never produces more than it is asked for. It is good while
// zlib answers ok or stream end; a value read past the end of the stream
// (also one the stream ends inside of), damaged data or a block cut short
// make it not good, with an error trace, and every later read delivers
// nothing. Raw bytes are no value: a stored object may end in bytes that
// its reader takes in pieces until a short one, so a raw read gives what
// is left of the stream, and nothing once it has ended, and leaves the
// reader good.
//
// Neither copies the bytes it works on: the target string and the block must
// outlive the adapter. Each belongs to one thread. Failures are answered by
// goodness and traced on "PLA"; neither throws.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

#include "serialization/bti/typed_writer.h"
#include "serialization/seri/buffer_readers.h"

namespace PLA {

class CDeflateBufferWriter final : public BTI::ITypedWriter {
 public:
  static constexpr std::int32_t kChunkSize = 4096;

  // zlib's default level with compress, else level 0 (stored blocks, still a
  // valid zlib stream). A failed initialisation is traced; the writer is
  // then not good.
  CDeflateBufferWriter(std::string& target, bool compress);
  // Completes the stream unless it is, then ends zlib's state.
  ~CDeflateBufferWriter() override;
  CDeflateBufferWriter(const CDeflateBufferWriter&) = delete;
  CDeflateBufferWriter& operator=(const CDeflateBufferWriter&) = delete;

  // Completes the current stream into the target.
  ITypedWriter& flush() override;
  // Compressed bytes produced since construction, those not yet in the
  // target included.
  std::int32_t getPosition() const override;
  bool isGood() const override { return status_ == Z_OK; }
  ITypedWriter& writeChar(char value) override;
  ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
  ITypedWriter& writeUShort(std::uint16_t value) override;
  ITypedWriter& writeULong(std::uint32_t value) override;
  // A text longer than 65535 bytes makes the writer not good.
  ITypedWriter& writeString(const std::string& value) override;
  ITypedWriter& writeShort(std::int16_t value) override;
  ITypedWriter& writeLong(std::int32_t value) override;
  ITypedWriter& writeFloat(float value) override;
  ITypedWriter& writeDouble(double value) override;
  ITypedWriter& writeUChar(std::uint8_t value) override;
  // Not possible in a compressed stream: warns, and the writer is no longer
  // good.
  void setPosition(std::int32_t position) override;
  std::int32_t writeRaw(const void* data, std::int32_t length) override;
  std::int32_t writeBytes(const void* data, std::int32_t length) override;

  // The last zlib code (0 good); -1 after a refused text or position.
  int getStatus() const noexcept { return status_; }

 private:
  template <class T>
  ITypedWriter& value(T v) {
    put(&v, sizeof(v));  // the host is little-endian, like the stored form
    return *this;
  }
  // Deflates the bytes into the chunk, handing full chunks to the target.
  void put(const void* data, std::size_t size);
  // Appends the used part of the chunk and starts it anew.
  void handOver(std::size_t used);

  std::string& target_;
  bool initialized_ = false;
  bool finished_ = false;
  z_stream stream_{};
  unsigned char chunk_[kChunkSize];
  int status_ = Z_OK;
  std::int64_t handedOver_ = 0;
};

class CInflateBufferReader final : public SERI::ABinaryTypedReader {
 public:
  // A null block or a negative length is an assertion failure. A stream that
  // zlib refuses, at once or later, is traced unless the reader is quiet (a
  // check whose caller names what it checked); the reader is then not good.
  enum ETrace { eTraced, eQuiet };
  CInflateBufferReader(const void* block, std::int32_t length, ETrace trace = eTraced);
  ~CInflateBufferReader() override;
  CInflateBufferReader(const CInflateBufferReader&) = delete;
  CInflateBufferReader& operator=(const CInflateBufferReader&) = delete;

  // Bytes of the block consumed so far.
  std::int32_t getPosition() const override;
  // zlib answered ok or stream end.
  bool isGood() const override { return status_ == Z_OK || status_ == Z_STREAM_END; }
  // A text whose bytes cannot all be read comes out empty.
  ITypedReader& readString(std::string& value) override;
  // An array of length 0 is left as it was; one whose bytes cannot all be
  // read makes the reader not good.
  ITypedReader& readByteArray(BTI::CByteArray& value) override;
  // Assert a buffer; the bytes read, fewer at the end of the stream, or 0
  // when the reader is not good after.
  std::int32_t readRaw(void* data, std::int32_t length) override;
  std::int32_t readBytes(void* data, std::int32_t length) override;
  // Not possible in a compressed stream: only warns.
  void setPosition(std::int32_t position) override;
  // An upper bound of the bytes still to come (deflate never packs more
  // than 1032 bytes into one), so that a damaged count is refused before
  // anything of its size is made.
  std::int32_t getRemaining() const override;

  // Whether the stream ends right here, its checksum included. A stream
  // that goes on leaves the reader where it was but for the one byte
  // looked at; damage makes it not good.
  bool endsHere();
  // The last zlib code (0 ok, 1 stream end); -2 after a read past the end.
  int getStatus() const noexcept { return status_; }

 private:
  void takeValueBytes(void* target, std::int32_t size) override;
  // A value wants all its bytes; raw bytes take what the stream still has.
  enum EReadKind { eWhole, eUpTo };
  // Inflates up to `size` bytes into the target; answers how many came.
  std::int32_t inflateInto(void* target, std::int32_t size, EReadKind kind);

  // Traces zlib's refusal, unless quiet.
  void traceRefusal(const char* text) const;

  z_stream stream_{};
  bool initialized_ = false;
  int status_ = Z_OK;
  ETrace trace_ = eTraced;
};

}  // namespace PLA
