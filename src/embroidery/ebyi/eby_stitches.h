// The stitch data of one design as the embroidery user interface hands it to
// the design feed: the stitch records and the layer records, in order.
//
// The list is counted: the count starts at 0, every holder adds a reference
// and the last release deletes it (interlocked, so holders on several threads
// may share it). Only the user interface fills a list, before it sends it;
// from then on it is read only.
//
// A stitch record carries its layer's index up to 254; a stitch of layer 255
// or above carries 255, and its layer is found among the layer records from
// index 255 on by their stitch ranges.
#pragma once

#include <cstdint>
#include <vector>

#include "parameters/pari/parameter_set.h"

namespace EBYI {

// One stitch, 4 bytes.
struct CEbyStitchRecord {
  // Offsets from the previous stitch.
  std::int8_t offsetX = 0;
  std::int8_t offsetY = 0;
  // 0 ordinary stitch, 1 jump, 2 end of layer, 3 end of design, 4 trim,
  // 5 auto-trim, 6 sequin, 7 looping stitch, 8 tacking stitch.
  std::uint8_t type = 0;
  // The layer index, 255 for layer 255 and above.
  std::uint8_t layer = 0;
};
static_assert(sizeof(CEbyStitchRecord) == 4);

// One layer.
struct CEbyLayerRecord {
  // Seconds from the start of this layer to the end of the design, and of
  // this layer (both filled by the design feed).
  std::int32_t timeToEnd = 0;
  std::int32_t time = 0;
  // 0 standard, 1 to 4 cutting, 5 paint, 6 to 9 crystal, 20 looping,
  // 21 punching.
  std::int32_t type = 0;
  // Applied for crystal layers.
  PARI::CRwParamSet parameters;
  // The indexes of the layer's first and last stitch records (the last is
  // its end-of-layer or end-of-design record).
  std::int32_t firstStitch = 0;
  std::int32_t lastStitch = 0;
};

class CEbyStitches {
 public:
  // Records are reserved for that many stitches.
  static constexpr std::uint32_t kDefaultStitchCount = 5000;
  // The layer byte of a stitch whose layer is found by its stitch range.
  static constexpr std::uint8_t kFarLayer = 255;

  explicit CEbyStitches(std::uint32_t stitchCount = kDefaultStitchCount);
  CEbyStitches(const CEbyStitches&) = delete;
  CEbyStitches& operator=(const CEbyStitches&) = delete;

  // The record at the index; an index at or beyond the count is traced
  // ("index <i> exceeds stitch-count of <n>", level 1) and an assertion.
  const CEbyStitchRecord& getStitch(std::uint32_t index) const;
  // The record at the index; an index at or beyond the count is an
  // assertion.
  const CEbyLayerRecord& getLayer(std::uint32_t index) const;
  // The same, for the design feed, which fills in the layer times.
  CEbyLayerRecord& getLayer(std::uint32_t index);
  // The stitch's layer byte below 255; else the first layer from 255 on
  // whose range holds the stitch, or the layer count when none does.
  std::uint32_t getLayerIndexOfStitch(std::uint32_t index) const;
  // Copies the record.
  void addLayer(const CEbyLayerRecord& layer);
  void addStitch(const CEbyStitchRecord& stitch);
  std::uint32_t getStitchCount() const noexcept { return static_cast<std::uint32_t>(stitches_.size()); }
  std::uint32_t getLayerCount() const noexcept { return static_cast<std::uint32_t>(layers_.size()); }
  std::int32_t getRefCount() const noexcept { return refCount_; }

  void addRef() noexcept;
  // Deletes the list at the last reference.
  void release();

 private:
  ~CEbyStitches() = default;

  std::vector<CEbyLayerRecord> layers_;
  std::vector<CEbyStitchRecord> stitches_;
  std::int32_t refCount_ = 0;
};

}  // namespace EBYI
