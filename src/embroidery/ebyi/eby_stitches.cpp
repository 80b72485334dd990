#include "embroidery/ebyi/eby_stitches.h"

#include <string>

#include "core/ossi/os_service_mgr.h"
#include "embroidery/ebyi/ebyi_statics.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace EBYI {
namespace {
constexpr const char* kSource = "ebyi/defaultconfig/cebystitches";
}

CEbyStitches::CEbyStitches(std::uint32_t stitchCount) { stitches_.reserve(stitchCount); }

const CEbyStitchRecord& CEbyStitches::getStitch(std::uint32_t index) const {
  if (index >= stitches_.size()) {
    TCSI::traceText(getTraceSource(), TCSI::eTraceFatalError, TCSI::eKindDefault,
                    "index " + std::to_string(index) + " exceeds stitch-count of " +
                        std::to_string(stitches_.size()));
    TCSI::assertThat(false, kSource);
  }
  return stitches_[index];
}

const CEbyLayerRecord& CEbyStitches::getLayer(std::uint32_t index) const {
  TCSI::assertThat(index < layers_.size(), kSource);
  return layers_[index];
}

CEbyLayerRecord& CEbyStitches::getLayer(std::uint32_t index) {
  TCSI::assertThat(index < layers_.size(), kSource);
  return layers_[index];
}

std::uint32_t CEbyStitches::getLayerIndexOfStitch(std::uint32_t index) const {
  const std::uint8_t layer = getStitch(index).layer;
  if (layer < kFarLayer) return layer;
  const auto stitch = static_cast<std::int64_t>(index);
  for (std::size_t i = kFarLayer; i < layers_.size(); ++i) {
    if (layers_[i].firstStitch <= stitch && stitch <= layers_[i].lastStitch) return static_cast<std::uint32_t>(i);
  }
  return getLayerCount();
}

void CEbyStitches::addLayer(const CEbyLayerRecord& layer) { layers_.push_back(layer); }

void CEbyStitches::addStitch(const CEbyStitchRecord& stitch) { stitches_.push_back(stitch); }

void CEbyStitches::addRef() noexcept { OSSI::ossInterlockedIncrement(refCount_); }

void CEbyStitches::release() {
  if (OSSI::ossInterlockedDecrement(refCount_) == 0) delete this;
}

}  // namespace EBYI
