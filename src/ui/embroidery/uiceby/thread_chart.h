// A thread chart: the threads of one brand, read from its chart file. A
// chart file is text, one thread a line:
//
//   number,name,#RRGGBB
//
// the thread's number (1 to 8 digits), its name (1 to 40 characters, no
// comma) and its colour; spaces round a field do not count. Empty lines and
// lines starting with ';' are left out. A line that cannot be read is left
// out as well, with a warning that names the chart, the line and what is
// wrong with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace UICEby {

struct SThreadChartEntry {
  std::string number;
  std::string name;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const SThreadChartEntry&) const = default;
};

struct SThreadChart {
  // The file's name without ".txt".
  std::string name;
  std::vector<SThreadChartEntry> threads;
};

// The threads of the chart's text, in the order of its lines.
std::vector<SThreadChartEntry> readThreadChart(std::string_view text, const std::string& chartName);

// The entry of the chart nearest to the colour (by the squared distance of
// red, green and blue; the first of equals), or none in an empty chart.
const SThreadChartEntry* nearestThread(const SThreadChart& chart, std::uint8_t red, std::uint8_t green,
                                       std::uint8_t blue);

}  // namespace UICEby
