// The OS service manager of this build: the OS services on the Linux host,
// with the high-resolution counter taken from the process clock.
#pragma once

#include <cstdint>
#include <string>

#include "core/ossi/os_service_mgr.h"

namespace OSSWin32 {

class COSServiceMGR final : public OSSI::IOSServiceMGR {
 public:
  // Installs the hooks and reads the counter frequency once.
  COSServiceMGR();
  ~COSServiceMGR() override;

  std::string getName() const override;
  // limit := 46,000,000; usage := the bytes in use beyond the first
  // 10,000,000 (see global_allocation.h).
  void getMemoryUsage(std::uint32_t& limit, std::uint32_t& usage) const override;
  // "Linux <major>.<minor, two digits> Build <patch>" from the running kernel.
  std::string getOSVersion() const override;
  // Names an OS thread of this process as debuggers and `top -H` show it
  // (at most 15 characters). Unknown threads and failures are ignored.
  void setThreadName(std::uint32_t osThreadId, const char* name) override;
};

// The time conversions behind the hooks, for a counter of the given
// frequency (counts per second, not 0). Exposed for their edge cases.

// Microseconds from one stamp to the other: each stamp is turned into whole
// microseconds (truncated) without overflowing for any stamp value, and the
// difference is answered as a signed 32-bit number.
std::int32_t timeStampDiffUs(OSSI::TTimeStamp from, OSSI::TTimeStamp to,
                             std::uint64_t frequency) noexcept;

// The time value of a counter reading: whole seconds, and the rest of the
// second in whole microseconds (always below 1,000,000).
OSSI::timeValue timeValueOfCounter(OSSI::TTimeStamp counter, std::uint64_t frequency) noexcept;

// to − from, exactly: seconds and microseconds both truncated toward zero and
// carrying the sign of the difference.
OSSI::timeValue subtractTimeValues(const OSSI::timeValue& from, const OSSI::timeValue& to) noexcept;

// The OS version text for a kernel release such as "6.1.0-18-amd64".
std::string osVersionText(const char* kernelRelease);

}  // namespace OSSWin32
