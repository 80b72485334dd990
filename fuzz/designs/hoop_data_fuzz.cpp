// A hoop's geometry is whatever its stored record held: the first byte
// chooses the class (bit 1: the multi-position hoop "VastrimData", else
// "HoopData") and whether the record is compressed (bit 0), the rest is the
// record. Whatever the bytes, loading never crashes; a hoop that loads
// writes a stored form that reads back to the same bytes, and its edges are
// built and asked about points at the centre and the 16-bit extremes.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "designs/hgd/hoop.h"
#include "designs/hgd/vastrim.h"
#include "fuzz_target.h"

namespace hoop_data_fuzz {

namespace {

constexpr std::uint16_t kHoopDataClassId = 2101;
constexpr std::uint16_t kVastrimDataClassId = 2102;
constexpr const char* kArchive = "MachineConfig.oba";

void askAbout(HGD::CHoop& hoop) {
  hoop.rebuildEdges();
  const HGD::CPoint& size = hoop.getSize();
  const std::int16_t points[][2] = {{static_cast<std::int16_t>(size.getX() / 2), static_cast<std::int16_t>(size.getY() / 2)},
                                    {0, 0},
                                    {-32768, -32768},
                                    {32767, 32767},
                                    {-32768, 32767}};
  const bool single = dynamic_cast<HGD::CVastrim*>(&hoop) == nullptr;
  const std::int32_t own = hoop.getObjectId();
  for (const auto& p : points) {
    const bool inside = hoop.contains(p[0], p[1]);
    const std::int32_t type = hoop.getHoopTypeAt(HGD::CPoint(p[0], p[1]));
    if (single) vyxfuzz::check(type == (inside && HGD::CHoop::isValidType(own) ? own : HGD::CHoop::kNoHoop));
    vyxfuzz::check(inside || type == HGD::CHoop::kNoHoop);
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  if ((data[0] & 2) != 0) {
    HGD::CVastrim first(6);
    HGD::CVastrim second(6);
    if (vyxfuzz::loadAndRoundTrip(kVastrimDataClassId, kArchive, data + 1, size - 1, compressed, first, second)) {
      askAbout(first);
    }
  } else {
    HGD::CHoop first(4);
    HGD::CHoop second(4);
    if (vyxfuzz::loadAndRoundTrip(kHoopDataClassId, kArchive, data + 1, size - 1, compressed, first, second)) {
      askAbout(first);
    }
  }
  return 0;
}

VYX_FUZZ_TARGET(hoop_data_fuzz, fuzzOneInput, nullptr);

}  // namespace hoop_data_fuzz
