/*
 * Converts between a packed array of thread colours and the stop layers of a design chain. Reading
 * checks each record's length against the bytes left before touching its contents, then passes the
 * decoded record to a visitor. Building walks the chain twice, first to work out the exact size
 * and then to write, so the layers must not change in between. Both directions share the size
 * constants, which have to stay in step with the byte offsets used in the code.
 */
#include "designs/uepexp/thread_colour_data.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "designs/uepexp/design.h"
#include "designs/uepexp/uepexp_trace.h"
#include "system/tcsi/trace_source.h"

namespace UEPExp::internal {
namespace {

constexpr const char* kReader = "CDesign::setupThreadDataFromINFData: ";
constexpr const char* kBuilder = "CCombinedDesign::getColourInformation: ";

// The smallest array that holds a header and one record with two empty texts.
constexpr std::int32_t kMinimumSize = 27;
constexpr std::int32_t kHeaderSize = 16;
// Length, number, red, green, blue, thread number, and both terminating zeros.
constexpr std::int32_t kMinimumRecord = 11;
// The bytes before the chart name: 2 for the length, 2 for the number, 3 for the colour and 2 for
// the thread number.
constexpr std::int32_t kFixedRecordPart = 9;
// A record that would start closer to the end than this is not looked at.
constexpr std::int32_t kMinimumTail = 6;
// The array size is passed to allocate as a 16-bit number.
constexpr std::int64_t kMaximumSize = 0xFFFF;
constexpr std::int32_t kMaximumCount = 255;

std::uint16_t bigEndian16(const std::uint8_t* at) noexcept {
  return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

void putBigEndian16(std::uint8_t* at, std::uint32_t value) noexcept {
  at[0] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

// The text from `from` up to its zero, which must lie before `end`; false
// when there is none.
bool takeText(const std::uint8_t* from, const std::uint8_t* end, std::string& text,
              const std::uint8_t*& after) {
  // When the first text's zero is the record's last byte, the second search covers no bytes and
  // finds none, so the record counts as unterminated.
  const void* zero = std::memchr(from, 0, static_cast<std::size_t>(end - from));
  if (zero == nullptr) return false;
  const auto* stop = static_cast<const std::uint8_t*>(zero);
  text.assign(reinterpret_cast<const char*>(from), static_cast<std::size_t>(stop - from));
  after = stop + 1;
  return true;
}

// The thread number of a layer as a 16-bit number: the decimal number the
// text starts with, 0 when it starts with none. One outside 0 … 65535 is
// written as 0, with a warning.
std::uint16_t threadNumberOf(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  // One sign at most is taken: "+-5" has no digit after its sign and gives 0 without a warning.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || std::isdigit(static_cast<unsigned char>(text[at])) == 0) return 0;
  std::int64_t value = 0;
  // Digits end the number at the first other character, so " 42a" gives 42. For "99999999" the
  // value stops growing at 99999, which is already out of range, so long texts cannot overflow it.
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
    // Saturated: all that matters beyond the range is that it is beyond.
    if (value <= std::numeric_limits<std::uint16_t>::max()) value = value * 10 + (text[at] - '0');
  }
  if (negative) value = -value;
  if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) {
    traceLine(TCSI::eTraceWarning,
              std::string(kBuilder) + "thread number \"" + text + "\" out of range, written as 0");
    return 0;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

bool readColourRecords(const BTI::CByteArray& data,
                       const std::function<void(std::int32_t, const SColourRecord&)>& visit) {
  const std::int32_t size = data.getSize();
  const std::uint8_t* const bytes = data.getDataPtr();
  if (size < kMinimumSize || bytes == nullptr) {
    traceLine(TCSI::eTraceWarning, std::string(kReader) + "invalid inf-data format!");
    return false;
  }
  // The size check above also covers this prefix: with it, the highest header byte read is at
  // offset 18, inside the 27 bytes required.
  const std::int32_t base = std::memcmp(bytes, "inf", 3) == 0 ? 3 : 0;
  const std::int32_t count = bytes[base + 15];
  // The distance byte comes from the data and may point past the end. The bytes left then turn out
  // negative, and the first check in the loop stops there.
  std::int32_t at = base + 8 + bytes[base + 7];
  for (std::int32_t index = 0; index < count; ++index) {
    if (size - at < kMinimumRecord) {
      traceLine(TCSI::eTraceWarning,
                std::string(kReader) + "record " + std::to_string(index + 1) + " runs past the end!");
      // The answer is still true, since the records before this one have already been visited.
      return true;
    }
    const std::int32_t length = bigEndian16(bytes + at);
    // The minimum length keeps the fixed fields inside the record and makes the position advance
    // on each pass.
    if (length < kMinimumRecord) {
      traceLine(TCSI::eTraceWarning, std::string(kReader) + "record " + std::to_string(index + 1) +
                                         " is too short (" + std::to_string(length) + " bytes)!");
      return true;
    }
    if (length > size - at) {
      traceLine(TCSI::eTraceWarning,
                std::string(kReader) + "record " + std::to_string(index + 1) + " runs past the end!");
      return true;
    }
    // From here on the whole record is known to lie inside the array. Its own number in bytes 2
    // and 3 is not read; the index is counted by position.
    const std::uint8_t* const record = bytes + at;
    const std::uint8_t* const end = record + length;
    SColourRecord colour;
    colour.red = record[4];
    colour.green = record[5];
    colour.blue = record[6];
    colour.threadNumber = bigEndian16(record + 7);
    const std::uint8_t* after = nullptr;
    if (takeText(record + kFixedRecordPart, end, colour.chartName, after) &&
        takeText(after, end, colour.threadName, after)) {
      visit(index, colour);
    } else {
      traceLine(TCSI::eTraceWarning, std::string(kReader) + "record " + std::to_string(index + 1) +
                                         " has a text without its end, skipped!");
    }
    // A record passed over still uses up its index and its length, so later records keep their
    // place.
    at += length;
    // Fewer than 6 bytes left end the reading quietly; 6 to 10 bytes, with records still due, lead
    // to the warning at the top of the loop.
    if (size - at < kMinimumTail) break;
  }
  return true;
}

bool buildColourData(const CDesign* first, BTI::CByteArray& data) {
  // Emptied first, so that a refusal leaves no old colour data behind.
  data = BTI::CByteArray();
  std::int64_t layers = 0;
  std::int64_t texts = 0;
  for (const CDesign* design = first; design != nullptr; design = design->getNext()) {
    for (const CStopLayer* layer = design->getFirstLayer(); layer != nullptr; layer = layer->getNext()) {
      ++layers;
      // The 2 stands for the zeros that end both texts.
      texts += static_cast<std::int64_t>(layer->getChartName().size() + layer->getThreadName().size() + 2);
    }
  }
  // One layer with the chart name "Default" and no thread name gives 16 + 9 + 7 + 2 = 34 bytes.
  const std::int64_t size = kHeaderSize + kFixedRecordPart * layers + texts;
  if (size > kMaximumSize) {
    traceLine(TCSI::eTraceError, std::string(kBuilder) + "colour data of " + std::to_string(size) +
                                     " bytes exceeds 65535 bytes, none made!");
    return false;
  }
  if (layers > kMaximumCount) {
    traceLine(TCSI::eTraceWarning, std::string(kBuilder) + std::to_string(layers) +
                                       " stop layers exceed 255, the count is written modulo 256!");
  }
  // The zeros behind the texts and the remaining header bytes are not written below; the code
  // relies on the allocated bytes being zero.
  data.allocate(static_cast<std::uint16_t>(size));
  std::uint8_t* const bytes = data.getData();
  bytes[3] = 1;
  bytes[7] = 8;
  putBigEndian16(bytes + 10, static_cast<std::uint32_t>(size - 8));
  // With 300 layers this is 44, and readColourRecords would then visit only the first 44 of the
  // records written.
  bytes[15] = static_cast<std::uint8_t>(layers & 0xFF);
  std::uint8_t* at = bytes + kHeaderSize;
  std::uint32_t number = 1;
  for (const CDesign* design = first; design != nullptr; design = design->getNext()) {
    for (const CStopLayer* layer = design->getFirstLayer(); layer != nullptr; layer = layer->getNext()) {
      const std::string& chart = layer->getChartName();
      const std::string& name = layer->getThreadName();
      putBigEndian16(at, static_cast<std::uint32_t>(kMinimumRecord + chart.size() + name.size()));
      // The number runs on across designs. It fits 16 bits, since 65535 bytes hold fewer than 6000
      // records of at least 11 bytes.
      putBigEndian16(at + 2, number++);
      at[4] = layer->getRed();
      at[5] = layer->getGreen();
      at[6] = layer->getBlue();
      putBigEndian16(at + 7, threadNumberOf(layer->getThreadNumber()));
      at += kFixedRecordPart;
      std::memcpy(at, chart.data(), chart.size());
      // The extra step leaves room for the text's terminating zero, already counted in the record
      // length.
      at += chart.size() + 1;
      std::memcpy(at, name.data(), name.size());
      at += name.size() + 1;
    }
  }
  return true;
}

}  // namespace UEPExp::internal
