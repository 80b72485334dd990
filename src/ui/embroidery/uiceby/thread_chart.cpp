/*
 * Cuts chart text into lines, checks the three fields of each and keeps the good ones; a separate
 * search finds the entry closest to a colour. readThreadChart trims a line and hands it to
 * readLine, which either fills the entry or returns the reason that goes into the warning, so a
 * bad line costs only itself. No state is kept between calls.
 */
#include "ui/embroidery/uiceby/thread_chart.h"

#include <cctype>
#include <limits>

#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {
namespace {

constexpr std::size_t kLongestNumber = 8;
constexpr std::size_t kLongestName = 40;

// The result is a view into the caller's text, not a copy. The casts are needed because isspace is
// undefined for a negative char.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
  return text;
}

// Gives 0 to 15, or -1 for any other character, so test the sign before combining digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The entry of the line, or why there is none.
const char* readLine(std::string_view line, SThreadChartEntry& entry) {
  const std::size_t first = line.find(',');
  const std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
  if (second == std::string_view::npos || line.find(',', second + 1) != std::string_view::npos) {
    return "is not number, name and colour";
  }
  const std::string_view number = trimmed(line.substr(0, first));
  const std::string_view name = trimmed(line.substr(first + 1, second - first - 1));
  const std::string_view colour = trimmed(line.substr(second + 1));
  if (number.empty() || number.size() > kLongestNumber) return "has no thread number of 1 to 8 digits";
  // The number stays text, so leading zeros survive: 0015 and 15 are different numbers.
  for (const char c : number) {
    if (c < '0' || c > '9') return "has no thread number of 1 to 8 digits";
  }
  if (name.empty() || name.size() > kLongestName) return "has no thread name of 1 to 40 characters";
  if (colour.size() != 7 || colour[0] != '#') return "has no colour #RRGGBB";
  std::uint8_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    // The pairs sit at 1 and 2, 3 and 4, 5 and 6; the pair 1A gives 1 * 16 + 10 = 26.
    const int high = hexDigit(colour[1 + 2 * i]);
    const int low = hexDigit(colour[2 + 2 * i]);
    if (high < 0 || low < 0) return "has no colour #RRGGBB";
    parts[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  entry = {std::string(number), std::string(name), parts[0], parts[1], parts[2]};
  return nullptr;
}

}  // namespace

std::vector<SThreadChartEntry> readThreadChart(std::string_view text, const std::string& chartName) {
  std::vector<SThreadChartEntry> threads;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Trimming also drops the carriage return of a CRLF line. A last line without a newline gives
    // npos, which takes the whole rest and ends the loop.
    std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before the skip below, so that warnings match the line numbers of the file.
    ++lineNumber;
    if (line.empty() || line.front() == ';') continue;
    SThreadChartEntry entry;
    if (const char* const wrong = readLine(line, entry)) {
      traceLine(TCSI::eTraceWarning, "thread chart <" + chartName + ">: line " + std::to_string(lineNumber) + " " +
                                         wrong + "; it is left out.");
      continue;
    }
    threads.push_back(std::move(entry));
  }
  return threads;
}

// The pointer goes into chart.threads and holds only until that vector changes.
const SThreadChartEntry* nearestThread(const SThreadChart& chart, std::uint8_t red, std::uint8_t green,
                                       std::uint8_t blue) {
  const SThreadChartEntry* nearest = nullptr;
  std::int32_t best = std::numeric_limits<std::int32_t>::max();
  for (const SThreadChartEntry& entry : chart.threads) {
    const std::int32_t dr = entry.red - red;
    const std::int32_t dg = entry.green - green;
    const std::int32_t db = entry.blue - blue;
    // At most 3 * 255 * 255 = 195075, so it fits and the first entry beats the start value.
    const std::int32_t distance = dr * dr + dg * dg + db * db;
    if (distance < best) {
      best = distance;
      nearest = &entry;
    }
  }
  return nearest;
}

}  // namespace UICEby
