/*
 * Brackets a blocking call: construction notes the calling thread's record as blocking,
 * destruction notes that same record as woken.
 */
#include "platform/oxf/om_outside_wait.h"

#include <cstdio>
#include <cstdlib>

#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/internal/quiescence.h"

namespace oxf {

OMOutsideWait::OMOutsideWait(const char* what) noexcept : record_(internal::Quiescence::current()) {
  // Checked before anything is noted, so a fiber ends the process without being counted as
  // blocked.
  if (internal::FiberThread* fiber = internal::Cooperative::current()) {
    // The call would hold up the OS thread and every fiber on it.
    std::fprintf(stderr,
                 "oxf: thread '%s' waits on %s but runs as a fiber: such a thread must stay "
                 "native\n",
                 internal::Cooperative::nameOf(fiber).c_str(), what);
    // abort need not flush open streams, so the report is pushed out first.
    std::fflush(stderr);
    std::abort();
  }
  internal::Quiescence::noteBlocking(static_cast<internal::ThreadRecord*>(record_), what);
}

OMOutsideWait::~OMOutsideWait() {
  internal::Quiescence::noteWoken(static_cast<internal::ThreadRecord*>(record_));
}

}  // namespace oxf
