// The fiber running on the calling OS thread, and whether the runtime's
// threads are cooperative, as words that are read inline: every delivery of
// an event asks them, and a call for each would cost more than the read.
#pragma once

#include <atomic>

namespace oxf::internal {

class FiberThread;

namespace detail {
// Set by the fiber's host as it switches to it, null on an OS thread's own
// stack (see cooperative.h).
extern constinit thread_local FiberThread* tCurrentFiber;
// Whether counted threads started from now on become fibers (see
// `Cooperative::active`); switched only while no runtime thread runs.
extern constinit std::atomic<bool> gCooperativeActive;
}  // namespace detail

}  // namespace oxf::internal
