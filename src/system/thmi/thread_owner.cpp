/*
 * Hands out the stored thread only after asserting that one was set.
 */
#include "system/thmi/thread_owner.h"

#include "system/tcsi/assertion.h"

namespace THMI {

oxf::OMThread* IThreadOwner::getThread() const {
  TCSI::assertThat(thread_ != nullptr, "thmi/defaultconfig/ithreadowner");
  return thread_;
}

}  // namespace THMI
