// A design read from a DST file: a design like any other, whose stitch
// stream is decoded from the DST records instead of the expanded format.
//
// A DST file is a 512-byte header (not used) and records of three bytes,
// each moving the position by the sum of its set movement bits and being a
// stitch, a jump, a thread change or the end. Every thread starts a new stop
// layer with a derived colour; the file is always one design. DST is only
// read, never written.
//
// A file cut inside its header or a record, or whose records end without
// the end record, is a damaged design: the stream is refused with the
// reason, the design keeping what was decoded.
#pragma once

#include <cstdint>

#include "designs/uepexp/design.h"

namespace UEPExp {

class CDSTDesign final : public CDesign {
 public:
  explicit CDSTDesign(oxf::OMThread* recalculationThread = nullptr) : CDesign(recalculationThread) {}

  // Decodes the records from the start position; answers none, as the
  // stream holds one design. The position is not handed back.
  CDesign* decode(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) override;
};

}  // namespace UEPExp
