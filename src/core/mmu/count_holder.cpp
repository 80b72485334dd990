/*
 * Counts references with the OS services' locked 16-bit counters and serves the holders from a
 * pool of their own.
 */
#include "core/mmu/count_holder.h"

#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"

namespace MMU {
namespace {
constexpr const char* kSource = "mmu/defaultconfig/ccountholder";
}

std::int16_t CCountHolder::addRef() { return OSSI::IOSServiceMGR::lockedIncrement16(count_); }

bool CCountHolder::release() {
  // `CGenericRcPtr` skips `addRef` for an empty holder, so its count stays 0 and its single
  // owner's release is the last.
  if (object_ == nullptr) {
    TCSI::assertThat(count_ == 0, kSource);
    return true;
  }
  return OSSI::IOSServiceMGR::lockedDecrement16(count_) == 0;
}

CUntypedMemPool& CCountHolder::getPool() {
  // Built on the first call, so a holder made during static initialisation already finds its pool.
  static CUntypedMemPool pool(kPoolCapacity, sizeof(CCountHolder), "CCountHolder");
  return pool;
}

void* CCountHolder::operator new(std::size_t size) {
  TCSI::assertThat(size == sizeof(CCountHolder), kSource);
  return getPool().allocate();
}

void CCountHolder::operator delete(void* block) noexcept { getPool().free(block); }

}  // namespace MMU
