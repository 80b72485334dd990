// The fiber running on the calling OS thread, as a word that is read inline:
// every delivery of an event asks it, and a call for each would cost more
// than the read.
#pragma once

namespace oxf::internal {

class FiberThread;

namespace detail {
// Set by the fiber's host as it switches to it, null on an OS thread's own
// stack (see cooperative.h).
extern constinit thread_local FiberThread* tCurrentFiber;
}  // namespace detail

}  // namespace oxf::internal
