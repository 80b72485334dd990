#include "system/tcs/log_decoder.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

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

// Reads one tagged value into the text; false when the record ends.
bool decodeValue(SERI::CBinaryBufferReader& reader, std::string& text) {
  std::uint8_t tag = 0;
  reader.readUChar(tag);
  if (!reader.isGood()) return false;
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
      if (!reader.isGood() && v.empty()) return false;
      const std::size_t at =
          v.size() > static_cast<std::size_t>(kSyncMarkerLength) ? v.find(kSyncMarker) : std::string::npos;
      if (at != std::string::npos) {
        // Cut right after the marker; go on one byte past the marker's end
        // in the bytes (past the sync record's end tag).
        const std::size_t cut = at + kSyncMarkerLength;
        const std::int32_t back = static_cast<std::int32_t>(v.size() - cut);
        const std::int32_t resume = reader.getPosition() - back + 1;
        text.append(v, 0, cut);
        reader.setPosition(resume);
        return false;
      }
      text += v;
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
      return false;
    default:
      break;  // unknown tags carry no value
  }
  return reader.isGood();
}

}  // namespace

void decodeTraceLog(const void* data, std::int32_t length, const TNameOf& sourceName,
                    const TNameOf& threadName, std::vector<TCSI::TraceLogEntry>& entries) {
  if (data == nullptr || length <= 0) return;
  SERI::CBinaryBufferReader reader(data, length);
  // A clean end is not a reading error worth a trace line.
  while (reader.isGood() && reader.getRemaining() > 0) {
    std::uint32_t hash = 0;
    char level = 0;
    char kind = 0;
    std::uint32_t threadId = 0;
    reader.readULong(hash).readChar(level).readChar(kind).readULong(threadId);
    if (!reader.isGood()) break;
    std::string text;
    while (decodeValue(reader, text)) {
    }
    entries.push_back(TCSI::TraceLogEntry{sourceName(hash), static_cast<std::int32_t>(level),
                                          std::move(text), threadName(threadId),
                                          static_cast<std::int32_t>(static_cast<std::uint8_t>(kind))});
  }
}

}  // namespace TCS
