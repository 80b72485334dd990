// A thread chart file is outside input: whatever its bytes, reading it ends
// without a crash, and every thread it yields has a number of 1 to 8
// digits, a name of 1 to 40 characters without a comma or a line break, and
// a nearest thread is found for any colour of a chart that has threads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_target.h"
#include "ui/embroidery/uiceby/thread_chart.h"

namespace eby_thread_chart_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  UICEby::SThreadChart chart{"fuzz", UICEby::readThreadChart(text, "fuzz")};
  for (const UICEby::SThreadChartEntry& thread : chart.threads) {
    if (thread.number.empty() || thread.number.size() > 8) std::abort();
    for (const char c : thread.number) {
      if (c < '0' || c > '9') std::abort();
    }
    if (thread.name.empty() || thread.name.size() > 40) std::abort();
    if (thread.name.find_first_of(",\n") != std::string::npos) std::abort();
  }
  const std::uint8_t red = size > 0 ? data[0] : 0;
  const std::uint8_t green = size > 1 ? data[1] : 0;
  const std::uint8_t blue = size > 2 ? data[2] : 0;
  const UICEby::SThreadChartEntry* const nearest = UICEby::nearestThread(chart, red, green, blue);
  if ((nearest == nullptr) != chart.threads.empty()) std::abort();
  return 0;
}

VYX_FUZZ_TARGET(eby_thread_chart_fuzz, fuzzOneInput, nullptr);

}  // namespace eby_thread_chart_fuzz
