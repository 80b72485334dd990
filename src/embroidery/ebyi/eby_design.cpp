/*
 * Holds the process's design feed as an unowned atomic pointer; a later install replaces it.
 */
#include "embroidery/ebyi/eby_design.h"

#include <atomic>

namespace EBYI {
namespace {
std::atomic<IEbyDesign*> gDesign{nullptr};
}

void IEbyDesign::setInstance(IEbyDesign* design) noexcept { gDesign.store(design); }

IEbyDesign* IEbyDesign::getInstance() noexcept { return gDesign.load(); }

}  // namespace EBYI
