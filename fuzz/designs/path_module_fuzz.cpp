// Stitch records of any kind reach the path calculation module: whatever the
// bytes, a pass ends with exactly one end record, last; no record moves more
// than 127 units on an axis; and a design that stays well inside the range
// ends on its scaled last point; and a pass that recalculates nothing
// writes the same records straight from the block as through the run
// table. The first four bytes choose the scale
// factors, the length factor and the maximum length; every further three
// bytes are one record (dx, dy, type 0 to 8). Any broken rule aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "designs/esp/path_module.h"
#include "designs/esp/recording_provider.h"
#include "fuzz_target.h"

namespace path_module_fuzz {

namespace {

void check(bool rule) {
  if (!rule) std::abort();
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Scales 0.05 to 3.2 (a few beyond 3, which count as 1), length factors
  // 0.05 to 4.1; maximum length none (0 or below), tiny (1e-9 up to about
  // 0.1 mm, in steps of a factor of 10 per four values) or 0.1 to 16 mm.
  const float scaleX = 0.05f + static_cast<float>(data[0]) / 80.0f;
  const float scaleY = (data[1] & 0x80) != 0 ? scaleX : 0.05f + static_cast<float>(data[1] & 0x7F) / 40.0f;
  const float lengthFactor = 0.05f + static_cast<float>(data[2]) / 63.0f;
  float maximumLength = 0.0f;
  if (data[3] < 32) {
    maximumLength = -static_cast<float>(data[3]) / 4.0f;
  } else if (data[3] < 64) {
    maximumLength = 1e-9f * std::pow(10.0f, static_cast<float>(data[3] - 32) / 4.0f);
  } else {
    maximumLength = 0.1f + static_cast<float>(data[3] - 64) / 12.0f;
  }
  std::vector<vyxtest::SStitchRecord> input;
  int x = 0, y = 0;
  bool inside = true;
  for (std::size_t i = 4; i + 2 < size; i += 3) {
    const vyxtest::SStitchRecord r{static_cast<std::int8_t>(data[i]), static_cast<std::int8_t>(data[i + 1]),
                                   data[i + 2] % 9};
    input.push_back(r);
    x += r.dx;
    y += r.dy;
    inside = inside && std::abs(x) <= 10000 && std::abs(y) <= 10000;
  }
  vyxtest::CRecordingProvider provider(input);
  ESP::calculateStitchPath(scaleX, scaleY, lengthFactor, maximumLength, &provider);
  const auto& out = provider.output;
  check(!out.empty());
  int ends = 0, ox = 0, oy = 0;
  for (const vyxtest::SWrittenRecord& r : out) {
    check(std::abs(r.dx) <= 127 && std::abs(r.dy) <= 127);
    ends += r.code == 3 ? 1 : 0;
    ox += r.dx;
    oy += r.dy;
  }
  check(ends == 1 && out.back().code == 3 && out.back().dx == 0 && out.back().dy == 0);
  if (inside) {
    const ESP::PathState& s = ESP::pathState();
    const auto units = [](int v, float scale) {
      return static_cast<int>(ESP::roundHalfAway(static_cast<float>(v) / 10.0f * scale * 10.0f));
    };
    check(ox == units(x, s.scaleX) && oy == units(y, s.scaleY));
  }
  vyxtest::CRecordingProvider fromBlock(input), throughTable(input);
  ESP::calculateStitchPath(1.0f, 1.0f, 1.0f, 0.0f, &fromBlock);
  ESP::setCopyFromBlock(false);
  ESP::calculateStitchPath(1.0f, 1.0f, 1.0f, 0.0f, &throughTable);
  ESP::setCopyFromBlock(true);
  check(fromBlock.output == throughTable.output);
  return 0;
}

VYX_FUZZ_TARGET(path_module_fuzz, fuzzOneInput, nullptr);

}  // namespace path_module_fuzz
