#include "parameters/pari/variant.h"

#include "core/helpers/helpers.h"
#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"

namespace PARI {

CVariant::CVariant(const CVariant& other) noexcept : type_(other.type_), long_(other.long_) {
  if (type_ == eVariantFloat) float_ = other.float_;
}

void CVariant::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void CVariant::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

std::int32_t CVariant::getLong() const {
  switch (type_) {
    case eVariantBool:
    case eVariantLong:
      return long_;
    case eVariantFloat:
      // A float outside the 32-bit range has no long of its own; the
      // nearest one is the least surprising answer.
      return helpers::truncateToInt32(float_);
    case eVariantNull:
      break;
  }
  TCSI::assertionFailed("pari/defaultconfig/cvariant", __LINE__);
}

}  // namespace PARI
