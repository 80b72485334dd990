#include "embroidery/emmcmd/module_cmd_creator.h"

#include <atomic>

#include "embroidery/ebyi/eby_hoop.h"
#include "system/tcsi/assertion.h"

namespace EMMCmd {
namespace {
std::atomic<IModuleCmdCreator*> gCreator{nullptr};
}

std::int32_t IEbyStartPositionIsInHoopArea::getStartHoopPosition(std::int32_t /*x*/, std::int32_t /*y*/,
                                                                 std::uint32_t /*stitchIndex*/) {
  return 1;
}

bool IEbyStartPositionIsInHoopArea::isInMultiPositionHoopArea(std::int32_t /*x*/, std::int32_t /*y*/) {
  return false;
}

bool IEbyStartPositionIsInHoopArea::isInCurrentHoop(std::int32_t x, std::int32_t y) const {
  EBYI::IEbyHoop* const hoop = EBYI::IEbyHoop::getInstance();
  return hoop != nullptr && hoop->isPositionInHoop(x, y);
}

void IModuleCmdCreator::setInstance(IModuleCmdCreator* creator) {
  constexpr const char* kSource = "emmcmd/defaultconfig/imodulecmdcreator";
  TCSI::assertThat(creator != nullptr, kSource);
  IModuleCmdCreator* expected = nullptr;
  TCSI::assertThat(gCreator.compare_exchange_strong(expected, creator), kSource);
}

IModuleCmdCreator* IModuleCmdCreator::getInstance() noexcept { return gCreator.load(); }

void IModuleCmdCreator::destroyInstance() { delete gCreator.exchange(nullptr); }

}  // namespace EMMCmd
