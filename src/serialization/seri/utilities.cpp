/*
 * Converts bytes to and from Base64, copies files, and scans or writes the small pieces of text
 * that a streamer needs. The functions share no state: what lasts from one call to the next lives
 * in the strings, lists, readers and writers passed in. Bad input is answered with false or -1,
 * and the caller has to test for it. The XML writers answer nothing, so their caller checks the
 * writer afterwards. The file copy builds the new content completely before it commits it.
 */
#include "serialization/seri/utilities.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/helpers/number_text.h"
#include "storage/fsai/file_access.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {

constexpr const char* kSource = "seri/defaultconfig/cutilities";
// The position of a character is its six-bit value, so the order must agree with the ranges in
// base64Value, or encoded data would not decode to the same bytes.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of four, so that a line break falls between groups and the padding, which is appended
// without a column check, still fits on the line.
constexpr std::int32_t kLineLength = 76;

// Works on ASCII ranges and not on the locale, so names compare alike on every machine and bytes
// of 128 or more pass unchanged.
char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void base64Encode(const std::uint8_t* data, std::int32_t length, std::string& target) {
  TCSI::assertThat(data != nullptr, kSource);
  target.clear();
  if (length <= 0) return;
  // The casts come before the multiplication, because a length above 536870911 times four would
  // overflow 32 bits.
  target.reserve(static_cast<std::size_t>(length) * 4 / 3 + static_cast<std::size_t>(length) / 38 + 8);
  std::int32_t column = 0;
  auto put = [&](std::uint32_t sixBits) {
    // The break is written just before the character that needs a new line, which is why none
    // follows the last line: 57 bytes give 76 characters and no break, 58 bytes give 76, a break
    // and 4 more.
    if (column == kLineLength) {
      target += "\r\n";
      column = 0;
    }
    // The mask lets callers pass a shifted group with its higher bits still in place.
    target += kAlphabet[sixBits & 0x3F];
    ++column;
  };
  std::int32_t i = 0;
  for (; i + 3 <= length; i += 3) {
    // Three bytes form 24 bits, which are cut into four sixes: 4D 61 6E gives 19, 22, 5, 46, that
    // is "TWFu".
    const std::uint32_t group = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) |
                                std::uint32_t{data[i + 2]};
    put(group >> 18);
    put(group >> 12);
    put(group >> 6);
    put(group);
  }
  const std::int32_t rest = length - i;
  // A single byte fills one six and two bits of the next, the rest being zero: 4D gives "TQ==".
  if (rest == 1) {
    const std::uint32_t group = std::uint32_t{data[i]} << 16;
    put(group >> 18);
    put(group >> 12);
    target += "==";
  } else if (rest == 2) {
    const std::uint32_t group = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
    put(group >> 18);
    put(group >> 12);
    put(group >> 6);
    target += '=';
  }
}

std::int32_t base64Value(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::int32_t base64Decode(const std::string& text, std::uint8_t*& out) {
  out = nullptr;
  // First pass: check the form and count the bytes, so that the buffer is
  // made once, exactly as large as the result.
  std::size_t members = 0;   // alphabet characters and "=" so far
  std::size_t padding = 0;
  for (const char c : text) {
    // The cast matters where char is signed, since such a byte would otherwise be negative and
    // pass the test.
    if (static_cast<unsigned char>(c) >= 128) return -1;
    if (c == '=') {
      // Padding fills the third or fourth place of a group only.
      if (members % 4 < 2) return -1;
      ++padding;
      ++members;
    } else if (base64Value(c) >= 0) {
      if (padding > 0) return -1;  // data after padding
      ++members;
    }
  }
  if (members % 4 != 0) return -1;
  // Cannot go below zero, as the first pass lets at most two "=" through, both in the last group:
  // "TQ==" has 4 members and 2 padding, so 3 - 2 = 1 byte.
  const std::size_t length = members / 4 * 3 - padding;
  if (length > static_cast<std::size_t>(INT32_MAX)) return -1;
  if (length == 0) return 0;
  out = new std::uint8_t[length];
  std::size_t written = 0;
  auto put = [&](std::uint32_t byte) {
    // The padded places of the last group carry no byte.
    if (written < length) out[written] = static_cast<std::uint8_t>(byte);
    ++written;
  };
  std::uint32_t group = 0;
  std::int32_t inGroup = 0;
  for (const char c : text) {
    std::int32_t value;
    if (c == '=') {
      // Padding counts as six zero bits, so that the last group also reaches four places and is
      // written out.
      value = 0;
    } else {
      value = base64Value(c);
      if (value < 0) continue;
    }
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (++inGroup == 4) {
      put(group >> 16);
      put(group >> 8);
      put(group);
      group = 0;
      inGroup = 0;
    }
  }
  return static_cast<std::int32_t>(length);
}

namespace {

// The whole content of the reader into the writer; false when the reader
// gives fewer bytes than its size (a file that shrinks while it is copied is
// a failed copy, not a reason to stop the program) or a write fails.
bool copyContent(FSAI::IReader& reader, FSAI::IWriter& writer) {
  if (!reader.seek(0, FSAI::eSeekEnd)) return false;
  // The position at the end serves as the size; the reader must then go back to the start before
  // the loop.
  std::int32_t remaining = reader.tell();
  if (remaining < 0 || !reader.seek(0, FSAI::eSeekStart)) return false;
  constexpr std::int32_t kChunk = 4096;
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kChunk]);
  while (remaining > 0) {
    // The last piece may be shorter: 5000 bytes are copied as 4096 and 904. An empty file skips
    // the loop and counts as copied.
    const std::int32_t n = std::min(remaining, kChunk);
    if (reader.read(buffer.get(), n) != n) return false;
    if (writer.write(buffer.get(), n) != n) return false;
    remaining -= n;
  }
  return true;
}

}  // namespace

bool copyFile(const std::string& sourcePath, const std::string& targetPath) {
  FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory();
  if (factory == nullptr) return false;
  auto kindOf = [](const std::string& path) {
    // Gives 1 for a path with a slash or backslash in it and 0 for a bare name.
    return static_cast<std::int32_t>(path.find_first_of("/\\") != std::string::npos);
  };
  // The source is opened first, so a source that cannot be read ends the call before a writer for
  // the target exists.
  std::unique_ptr<FSAI::IReader> reader(factory->createReader(kindOf(sourcePath), sourcePath));
  if (reader == nullptr || !reader->isOk()) return false;
  // A truncating writer makes the new content beside the target and puts it
  // in the target's place only when it is committed: a copy that fails part
  // way gives it up, and the target stays as it was.
  std::unique_ptr<FSAI::IWriter> writer(
      factory->createWriter(kindOf(targetPath), targetPath, true));
  if (writer == nullptr || !writer->isOk()) return false;
  if (!copyContent(*reader, *writer)) {
    writer->discard();
    return false;
  }
  return writer->commit();
}

bool endsWithNoCase(const std::string& text, const std::string& suffix) {
  // Keeps the unsigned subtraction below from wrapping round. An empty suffix matches any text.
  if (suffix.size() > text.size()) return false;
  const std::size_t offset = text.size() - suffix.size();
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (lower(text[offset + i]) != lower(suffix[i])) return false;
  }
  return true;
}

void toLowerCase(std::string& text) {
  for (char& c : text) c = lower(c);
}

void toUpperCase(std::string& text) {
  for (char& c : text) c = upper(c);
}

bool splitAtSeparator(const std::string& text, char separator, std::vector<std::string>& parts) {
  std::size_t found = text.find(separator);
  if (found == std::string::npos) return false;
  std::size_t start = 0;
  while (found != std::string::npos) {
    parts.push_back(text.substr(start, found - start));
    start = found + 1;
    found = text.find(separator, start);
  }
  // With '|', "a|b" gives "a" and "b"; "a|" adds just "a", so with a list empty at the start the
  // answer is false although the list has changed. Entries already in the list count towards the
  // two.
  if (start < text.size()) parts.push_back(text.substr(start));
  return parts.size() >= 2;
}

bool writeQuotedString(const std::string& text, BTI::ITypedWriter& writer) {
  if (!writer.isGood()) return false;
  writer.writeChar('"');
  for (const char c : text) {
    if (!writer.isGood()) return false;
    if (c == '"' || c == '\\') writer.writeChar('\\');
    writer.writeChar(c);
  }
  if (writer.isGood()) writer.writeChar('"');
  return writer.isGood();
}

// The characters are appended to the text, which is not emptied first, and *malformed is never set
// to false here, so the caller prepares both.
bool readQuotedString(std::string& text, BTI::ITypedReader& reader, bool* malformed) {
  char c = 0;
  do {
    if (!reader.isGood()) return false;
    reader.readChar(c);
  } while (c != '"');
  while (reader.isGood()) {
    reader.readChar(c);
    if (c == '"') break;
    if (c == '\\') {
      if (!reader.isGood()) {
        if (malformed != nullptr) *malformed = true;
        break;
      }
      reader.readChar(c);
    }
    text += c;
  }
  return reader.isGood();
}

char skipWhitespace(BTI::ITypedReader& reader) {
  char c = 0;
  while (reader.isGood()) {
    reader.readChar(c);
    if (!helpers::isTextSpace(c)) break;
  }
  return c;
}

bool scanXmlInteger(const std::string& text, bool hexadecimal, std::uint32_t& value) {
  // Decided on the whole text, before white space or a sign is skipped: "0x1F" gives 31, but
  // "-0x1F" is scanned as decimal, stops at the 'x' and gives 0.
  const bool hex = hexadecimal && text.size() >= 2 && (text[1] == 'x' || text[1] == 'X');
  std::size_t i = 0;
  while (i < text.size() && helpers::isTextSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  auto digit = [hex](char c) -> std::int32_t {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The prefix is skipped only when a hexadecimal digit follows it; otherwise the '0' itself is
  // the number, and "0x" gives 0.
  if (hex && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      digit(text[i + 2]) >= 0) {
    i += 2;
  }
  const std::uint64_t base = hex ? 16 : 10;
  std::uint64_t magnitude = 0;
  std::size_t digits = 0;
  for (; i < text.size() && digit(text[i]) >= 0; ++i, ++digits) {
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit(text[i]));
    // Testing after each digit keeps the magnitude within 32 bits before the next step, so the
    // 64-bit product cannot overflow however long the text is.
    if (magnitude > UINT32_MAX) return false;
  }
  if (digits == 0) return false;
  const auto low = static_cast<std::uint32_t>(magnitude);
  // "-1" becomes 4294967295, which a caller turns back into -1 by casting to a signed 32-bit type.
  value = negative ? static_cast<std::uint32_t>(0u - low) : low;
  return true;
}

void writeRawText(const char* text, BTI::ITypedWriter& writer) {
  if (text == nullptr) return;
  writer.writeBytes(text, static_cast<std::int32_t>(std::strlen(text)));
}

void writeXmlAttribute(const char* name, std::int32_t value, BTI::ITypedWriter& writer) {
  writer.writeChar(' ');
  writeRawText(name, writer);
  writer.writeChar('=');
  writer.writeChar('"');
  writer.writeLong(value);
  writer.writeChar('"');
}

// Unlike writeXmlAttribute, this adds no quotes of its own; how the value is delimited is left to
// writeString.
void writeXmlStringAttribute(const char* name, const std::string& value,
                             BTI::ITypedWriter& writer) {
  writer.writeChar(' ');
  writeRawText(name, writer);
  writer.writeChar('=');
  writer.writeString(value);
}

// The line end belongs to the tag, so callers go on with the next indent and write no break
// themselves.
void writeXmlEndTag(const char* name, BTI::ITypedWriter& writer) {
  writeRawText("</", writer);
  writeRawText(name, writer);
  writeRawText(">\r\n", writer);
}

void writeLineEnd(BTI::ITypedWriter& writer) {
  writer.writeChar('\r');
  writer.writeChar('\n');
}

}  // namespace SERI
