// Texts in a zlib stream (RFC 1950): how the EEPROM's parameter block, and
// stored objects the class catalog marks compressed, are kept small.
//
// A writer appends each text as its 16-bit length and its bytes to one
// compressed stream, and `finish` ends the stream into the output string.
// A reader inflates such a stream from bytes in memory and gives the texts
// back in the same order. The reader never produces more than it is asked
// for (a text is at most 65535 bytes), so a stream that would inflate to
// much more costs no more than that; `finish` tells whether the stream ended
// right after the texts read, with a good checksum.
//
// Failures are answered by results (and the initialisation failures traced
// on "PLA"); neither side throws. Each belongs to one thread.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace PLA {

class CDeflateBufferWriter {
 public:
  // Compresses at zlib's default level, or stores only (level 0).
  CDeflateBufferWriter(std::string& output, bool compress);
  ~CDeflateBufferWriter();
  CDeflateBufferWriter(const CDeflateBufferWriter&) = delete;
  CDeflateBufferWriter& operator=(const CDeflateBufferWriter&) = delete;

  // Appends the 16-bit length and the bytes; false for a text longer than
  // 65535 bytes or after any failure.
  bool writeString(const std::string& text);
  // Ends the stream: everything is in the output afterwards. Answers whether
  // the whole stream was made; nothing can be written after it.
  bool finish();
  bool isGood() const noexcept { return good_; }

 private:
  bool deflateAll(const void* data, std::size_t size, int flush);

  std::string& output_;
  z_stream stream_{};
  bool initialized_ = false;
  bool good_ = false;
};

class CInflateBufferReader {
 public:
  // The bytes must outlive the reader.
  CInflateBufferReader(const void* data, std::size_t length);
  ~CInflateBufferReader();
  CInflateBufferReader(const CInflateBufferReader&) = delete;
  CInflateBufferReader& operator=(const CInflateBufferReader&) = delete;

  // The next text: its 16-bit length, then that many bytes. When fewer
  // arrive the text is emptied and the reader is no longer good.
  bool readString(std::string& text);
  // Whether the stream ends here, its checksum included.
  bool finish();
  bool isGood() const noexcept { return good_; }

 private:
  // Inflates exactly `size` bytes into the target; false when fewer come.
  bool inflateExactly(void* target, std::size_t size);

  z_stream stream_{};
  bool initialized_ = false;
  bool ended_ = false;
  bool good_ = false;
};

}  // namespace PLA
