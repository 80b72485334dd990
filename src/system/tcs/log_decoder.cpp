#include "system/tcs/log_decoder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "serialization/bti/byte_array.h"
#include "serialization/seri/buffer_readers.h"
#include "system/tcsi/trace_source.h"

namespace TCS {
namespace {

constexpr std::int32_t kSyncMarkerLength = 13;

// Every rendered number fits in this many characters.
constexpr std::size_t kNumberTextSize = 44;

template <class... A>
void appendf(std::string& out, const char* format, A... args) {
  char buf[kNumberTextSize + 1];
  const int n = std::snprintf(buf, sizeof buf, format, args...);
  if (n > 0) out.append(buf, std::min<std::size_t>(static_cast<std::size_t>(n), kNumberTextSize));
}

// Beyond the single-precision range a number would not fit its text.
void appendReal(std::string& out, double value) {
  if (value > static_cast<double>(FLT_MAX) || value < -static_cast<double>(FLT_MAX)) {
    out += " --NAN-- ";
  } else {
    appendf(out, "%.3f", value);
  }
}

// How reading one value went: read (more may follow), the end tag, or cut
// short by the end of the bytes.
enum class EValue { eRead, eEndOfRecord, eCutShort };

// Reads one tagged value into the text.
EValue decodeValue(SERI::CBinaryBufferReader& reader, std::string& text) {
  std::uint8_t tag = 0;
  reader.readUChar(tag);
  if (!reader.isGood()) return EValue::eCutShort;
  switch (tag) {
    case TCSI::eTagBool: {
      bool v = false;
      reader.readBool(v);
      if (reader.isGood()) text += v ? "true" : "false";
      break;
    }
    case TCSI::eTagBytes: {
      BTI::CByteArray v;
      reader.readByteArray(v);
      if (reader.isGood()) text += "[Smoked CByteArray...]";
      break;
    }
    case TCSI::eTagUChar: {
      std::uint8_t v = 0;
      reader.readUChar(v);
      if (reader.isGood()) text += static_cast<char>(v);
      break;
    }
    case TCSI::eTagChar: {
      char v = 0;
      reader.readChar(v);
      if (reader.isGood()) text += v;
      break;
    }
    case TCSI::eTagText: {
      std::string v;
      reader.readString(v);
      text += v;  // a text cut short keeps what there was of it
      break;
    }
    case TCSI::eTagDouble: {
      double v = 0;
      reader.readDouble(v);
      if (reader.isGood()) appendReal(text, v);
      break;
    }
    case TCSI::eTagFloat: {
      float v = 0;
      reader.readFloat(v);
      if (reader.isGood()) appendReal(text, static_cast<double>(v));
      break;
    }
    case TCSI::eTagLong: {
      std::int32_t v = 0;
      reader.readLong(v);
      if (reader.isGood()) appendf(text, "%d", v);
      break;
    }
    case TCSI::eTagShort: {
      std::int16_t v = 0;
      reader.readShort(v);
      if (reader.isGood()) appendf(text, "%d", int{v});
      break;
    }
    case TCSI::eTagULong: {
      std::uint32_t v = 0;
      reader.readULong(v);
      if (reader.isGood()) appendf(text, "%d", static_cast<std::int32_t>(v));
      break;
    }
    case TCSI::eTagUShort: {
      std::uint16_t v = 0;
      reader.readUShort(v);
      if (reader.isGood()) appendf(text, "%d", int{v});
      break;
    }
    case TCSI::eTagEndOfRecord:
      return EValue::eEndOfRecord;
    default:
      break;  // unknown tags carry no value
  }
  return reader.isGood() ? EValue::eRead : EValue::eCutShort;
}

// Where the bytes of the next sync marker at or after `from` begin, or
// `length` when there is none.
std::int32_t findSyncMarker(const char* bytes, std::int32_t length, std::int32_t from) {
  const std::string_view all(bytes, static_cast<std::size_t>(length));
  const std::size_t at = all.find(std::string_view(kSyncMarker, kSyncMarkerLength),
                                  static_cast<std::size_t>(from));
  return at == std::string_view::npos ? length : static_cast<std::int32_t>(at);
}

// A record cut short by a start: its text ends with the marker.
void endWithSyncMarker(std::string& text) {
  const std::size_t at = text.find(kSyncMarker);
  if (at == std::string::npos) {
    text += kSyncMarker;
  } else {
    text.resize(at + kSyncMarkerLength);
  }
}

}  // namespace

// Records are read in windows that end one byte past the next sync marker,
// where the end tag of the start's sync record stands. The sync record
// itself ends right there. A record that reaches the end of its window
// without its end tag was cut short by the start (or is no record at all,
// such as bytes that stood in the file before the log): its text ends with
// the marker and reading goes on after the window. So whatever stands before
// a start, it cannot swallow the start's records.
void decodeTraceLog(const void* data, std::int32_t length, const TNameOf& sourceName,
                    const TNameOf& threadName, std::vector<TCSI::TraceLogEntry>& entries) {
  if (data == nullptr || length <= 0) return;
  const auto* bytes = static_cast<const char*>(data);
  std::int32_t position = 0;
  std::int32_t marker = -1;
  while (position < length) {
    if (marker < position) marker = findSyncMarker(bytes, length, position);
    const bool beforeAStart = marker < length;
    const std::int32_t windowEnd =
        beforeAStart ? std::min(length, marker + kSyncMarkerLength + 1) : length;
    SERI::CBinaryBufferReader reader(bytes + position, windowEnd - position);
    std::uint32_t hash = 0;
    char level = 0;
    char kind = 0;
    std::uint32_t threadId = 0;
    reader.readULong(hash).readChar(level).readChar(kind).readULong(threadId);
    const bool hasHead = reader.isGood();
    std::string text;
    EValue last = EValue::eCutShort;
    if (hasHead) {
      do {
        last = decodeValue(reader, text);
      } while (last == EValue::eRead);
    }
    if (last != EValue::eEndOfRecord && !beforeAStart && !hasHead) break;
    if (last != EValue::eEndOfRecord && beforeAStart) endWithSyncMarker(text);
    entries.push_back(TCSI::TraceLogEntry{sourceName(hash), static_cast<std::int32_t>(level),
                                          std::move(text), threadName(threadId),
                                          static_cast<std::int32_t>(static_cast<std::uint8_t>(kind))});
    if (last != EValue::eEndOfRecord && !beforeAStart) break;  // the end of the bytes
    position = last == EValue::eEndOfRecord ? position + reader.getPosition() : windowEnd;
  }
}

}  // namespace TCS
