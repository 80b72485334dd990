// The designs in the hoop as the design feed takes them: one stitch record
// per step of the combined design's stitch stream, and a layer record per
// stop layer.
//
// A step to an entry becomes a record of the same offsets: to a stitch an
// ordinary stitch, to a jump (or a hidden entry) a jump, to a trim a trim,
// the step into the next stop layer the end of the layer it leaves; after
// the last entry the end of the design. A stop, a marker and the special
// runs are stitched as ordinary stitches. A step longer than a record holds
// (127 in either direction, as between two designs) is led by jumps that
// cover all but its last part. So a design of steps that fit has as many
// records as entries, and the position before record i is that of entry i.
//
// Threads: on the thread that owns the designs (the embroidery control's).
#pragma once

#include <cstdint>

#include "embroidery/ebyi/eby_stitches.h"
#include "designs/uepi/design.h"

namespace UICEby {

// Record types of the feed's stitch records.
enum EStitchRecord : std::uint8_t {
  eRecordStitch = 0,
  eRecordJump = 1,
  eRecordLayerEnd = 2,
  eRecordDesignEnd = 3,
  eRecordTrim = 4,
};

// A new list (no reference held yet) of the design's steps; none when the
// design has no entry.
EBYI::CEbyStitches* makeStitchData(UEPI::IDesign& design);

// Where the entry before record `index` lies (the start of the design for
// 0), summed from the design's first entry `startX`, `startY`.
void positionBefore(const EBYI::CEbyStitches& stitches, std::uint32_t index, std::int32_t startX,
                    std::int32_t startY, std::int32_t& x, std::int32_t& y);

}  // namespace UICEby
