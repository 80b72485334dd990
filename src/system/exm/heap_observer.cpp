/*
 * Publishes the heap usage as text that is worked out afresh on each read, so nothing is cached
 * between reads.
 */
#include "system/exm/heap_observer.h"

#include <cinttypes>
#include <cstdio>

#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/trace_source.h"

namespace EXM {

CHeapObserver::CHeapObserver(std::uint32_t sourceHash) : sourceHash_(sourceHash) {
  TCSI::CObservablesAdmin::instance().addValue(this);
}

CHeapObserver::~CHeapObserver() {
  // The observables may already be gone when this object is destroyed; then there is nothing to
  // leave.
  if (TCSI::CObservablesAdmin::exists()) TCSI::CObservablesAdmin::instance().removeValue(this);
}

std::string CHeapObserver::formatUsage(std::uint32_t limit, std::uint32_t usage) {
  // Keeps the division below from dividing by zero.
  if (limit == 0) limit = 1;
  // In 64 bits: usage × 100 does not fit 32 bits above 42,949,672 bytes.
  const std::uint64_t percent = static_cast<std::uint64_t>(usage) * 100U / limit;
  char text[64];
  // KB and percent are rounded down: usage 1,572,864 of limit 4,194,304 gives "1536 / 4096 (37
  // %)". The longest possible text, 34 characters, fits the buffer.
  std::snprintf(text, sizeof(text), "%" PRIu32 " / %" PRIu32 " (%" PRIu64 " %%)", usage / 1024U,
                limit / 1024U, percent);
  return text;
}

void CHeapObserver::writeTo(BTI::ITypedWriter& writer) {
  std::uint32_t limit = 0;
  std::uint32_t usage = 0;
  OSSI::IOSServiceMGR::instance()->getMemoryUsage(limit, usage);
  const std::string text = formatUsage(limit, usage);
  writer.writeULong(sourceHash_)
      .writeCString("HeapUsageKB")
      .writeChar(static_cast<char>(TCSI::eTagText))
      .writeCString(text.c_str());
}

}  // namespace EXM
