/*
 * Turns a design's entries, which hold absolute positions, into the feed's records, which hold
 * small offsets and a type. makeStitchData walks the entries once, splits long steps and closes a
 * layer record at each stop layer's end; positionBefore goes the other way and sums offsets back
 * into a position.
 */
#include "ui/embroidery/uiceby/eby_stitch_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace UICEby {
namespace {

std::uint8_t recordOf(const UEPI::IStitchCoord& entry) {
  // The kind is tested too, so a trim that does not count as a stitch still becomes a trim and not
  // a jump.
  if (!entry.isStitch() && entry.getKind() != UEPI::eStitchKindTrim) return eRecordJump;
  return entry.getKind() == UEPI::eStitchKindTrim ? eRecordTrim : eRecordStitch;
}

// Cuts toward zero, so -2.7 becomes -2. Positions are cut before they are subtracted, which keeps
// fractions from adding up along the design.
std::int32_t whole(float value) { return static_cast<std::int32_t>(std::trunc(value)); }

// The part of the rest that one record takes: the rest itself when it fits.
std::int8_t partOf(std::int64_t rest, std::int64_t longest) {
  if (longest <= 127) return static_cast<std::int8_t>(rest);
  // Scales both axes alike, so the jumps keep close to the straight line. A rest of 300, 100 gives
  // 127, 42, then 127, 42 again, and leaves 46, 16 for the last record.
  return static_cast<std::int8_t>(rest * 127 / longest);
}

}  // namespace

EBYI::CEbyStitches* makeStitchData(UEPI::IDesign& design) {
  const UEPI::TStitchIteratorAccess walk = design.getStitchIterator();
  UEPI::IStitchIterator* const entries = walk.get();
  if (entries == nullptr) return nullptr;
  const std::int32_t count = entries->getCount();
  if (count <= 0) return nullptr;
  entries->reset();
  UEPI::IStitchCoord* entry = entries->next();
  if (entry == nullptr) return nullptr;
  auto* const stitches = new EBYI::CEbyStitches(static_cast<std::uint32_t>(count) + 1);
  float fx = 0.0F;
  float fy = 0.0F;
  entry->getPosition(fx, fy);
  std::int32_t x = whole(fx);
  std::int32_t y = whole(fy);
  std::uint32_t layer = 0;
  std::int32_t firstOfLayer = 0;
  // Must run after the layer's last record was added, since it takes lastStitch from the current
  // count.
  const auto endLayer = [&] {
    EBYI::CEbyLayerRecord record;
    record.firstStitch = firstOfLayer;
    record.lastStitch = static_cast<std::int32_t>(stitches->getStitchCount()) - 1;
    stitches->addLayer(record);
    firstOfLayer = record.lastStitch + 1;
    ++layer;
  };
  const auto add = [&](std::int8_t dx, std::int8_t dy, std::uint8_t type) {
    stitches->addStitch({dx, dy, type, static_cast<std::uint8_t>(std::min<std::uint32_t>(layer, 255))});
  };
  bool lastOfLayer = entry->isLastOfLayer();
  while (UEPI::IStitchCoord* const to = entries->next()) {
    to->getPosition(fx, fy);
    std::int64_t restX = std::int64_t{whole(fx)} - x;
    std::int64_t restY = std::int64_t{whole(fy)} - y;
    // The flag belongs to the entry being left, not to the one reached.
    const std::uint8_t type = lastOfLayer ? std::uint8_t{eRecordLayerEnd} : recordOf(*to);
    for (;;) {
      const std::int64_t longest = std::max(std::llabs(restX), std::llabs(restY));
      if (longest <= 127) break;
      const std::int8_t dx = partOf(restX, longest);
      const std::int8_t dy = partOf(restY, longest);
      add(dx, dy, eRecordJump);
      restX -= dx;
      restY -= dy;
    }
    add(static_cast<std::int8_t>(restX), static_cast<std::int8_t>(restY), type);
    if (lastOfLayer) endLayer();
    x = whole(fx);
    y = whole(fy);
    lastOfLayer = to->isLastOfLayer();
  }
  add(0, 0, eRecordDesignEnd);
  endLayer();
  return stitches;
}

void positionBefore(const EBYI::CEbyStitches& stitches, std::uint32_t index, std::int32_t startX,
                    std::int32_t startY, std::int32_t& x, std::int32_t& y) {
  x = startX;
  y = startY;
  const std::uint32_t end = std::min(index, stitches.getStitchCount());
  for (std::uint32_t i = 0; i < end; ++i) {
    x += stitches.getStitch(i).offsetX;
    y += stitches.getStitch(i).offsetY;
  }
}

}  // namespace UICEby
