#include "platform/oxf/om_outside_wait.h"

#include "platform/oxf/internal/quiescence.h"

namespace oxf {

OMOutsideWait::OMOutsideWait(const char* what) noexcept : record_(internal::Quiescence::current()) {
  internal::Quiescence::markWaitsOutside(static_cast<internal::ThreadRecord*>(record_));
  internal::Quiescence::noteBlocking(static_cast<internal::ThreadRecord*>(record_), what);
}

OMOutsideWait::~OMOutsideWait() {
  internal::Quiescence::noteWoken(static_cast<internal::ThreadRecord*>(record_));
}

}  // namespace oxf
