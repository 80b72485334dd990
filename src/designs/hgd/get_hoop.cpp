/*
 * Answers hoop requests from a map of shared hoops. A request is checked, reduced to its map key
 * and served under the mutex; the first one for a key also creates the hoop, loads it and builds
 * its edges. Requests for a single position go through the multi-position hoop and pick one of its
 * three parts.
 */
#include "designs/hgd/get_hoop.h"

#include "designs/hgd/vastrim.h"
#include "storage/plai/persistence_mgr.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace HGD {
namespace {

// The multi-position hoop and its positions, counted from the family's base.
constexpr std::int32_t kMultiPosition = 6;
constexpr std::int32_t kLower = 7;
constexpr std::int32_t kMiddle = 9;
constexpr std::int32_t kUpper = 11;

std::int32_t familyOf(std::int32_t type) noexcept { return type >= 200 ? 200 : type >= 100 ? 100 : 0; }

}  // namespace

THoopPtr getHoop(std::int32_t type) { return internal::CHoopCache::process().getHoop(type); }

namespace internal {

CHoopCache& CHoopCache::process() {
  static CHoopCache cache;
  return cache;
}

void CHoopCache::forgetEntries() {
  BTI::CMutexGuard guard(mutex_);
  entries_.clear();
}

THoopPtr CHoopCache::getHoop(std::int32_t type) {
  if (!CHoop::isValidType(type)) return {};
  const std::int32_t family = familyOf(type);
  const std::int32_t inFamily = type - family;
  const bool multiPosition = inFamily == kMultiPosition || inFamily == kLower ||
                             inFamily == kMiddle || inFamily == kUpper;
  // Type 109 splits into family 100 and position 9, so its key is 106; type 104 is no position and
  // keeps 104.
  const std::int32_t key = multiPosition ? family + kMultiPosition : type;

  // Trying the lock and letting it go again only tells whether to call the hook; the guard below
  // does the real locking.
  if (waitHook_) {
    if (mutex_.tryLock()) {
      mutex_.unlock();
    } else {
      waitHook_();
    }
  }
  BTI::CMutexGuard guard(mutex_);
  THoopPtr& entry = entries_[key];
  const bool created = entry.isNull();
  if (created) {
    const auto id = static_cast<std::uint16_t>(key);
    entry = multiPosition ? static_cast<CHoop*>(new CVastrim(id)) : new CHoop(id);
  }
  // Picked before the load, yet filled by it, because the position hoops are parts of the entry
  // that is loaded.
  THoopPtr result = entry;
  if (multiPosition && inFamily != kMultiPosition) {
    const auto& whole = static_cast<const CVastrim&>(*entry);
    result = inFamily == kLower ? whole.getLowerHoop()
             : inFamily == kMiddle ? whole.getMiddleHoop()
                                   : whole.getUpperHoop();
  }
  if (!created) return result;

  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  TCSI::assertThat(persistence != nullptr, "hgd/defaultconfig/choop");
  if (persistence->loadObject(*entry)) {
    entry->rebuildEdges();
    return result;
  }
  EXMI::raise(new EXMI::CVYX_DataNotFound(kNotFound, EXMI::eSeverityError, 1));
  return {};
}

}  // namespace internal
}  // namespace HGD
