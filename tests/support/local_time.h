// Test support: the process's local time, the machine's own clock (an
// offset to the host's, which no test sets), set to a time of today or of
// a given day, and
// kept: put back as it was when a test ends, moved on by the virtual time
// that passed meanwhile.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/oxf/clock.h"
#include "platform/oxf/virtual_clock.h"

namespace vyxtest {

// The local time of those parts (tm_isdst left to the library).
inline void setLocalTime(std::tm parts) {
  parts.tm_isdst = -1;
  oxf::clock::setLocalTime(static_cast<std::int64_t>(std::mktime(&parts)));
}

// Today at that local time.
inline void setTimeOfDay(int hour, int minute, int second = 0) {
  const std::time_t now = static_cast<std::time_t>(oxf::clock::localTimeSeconds());
  std::tm parts{};
  (void)localtime_r(&now, &parts);
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  setLocalTime(parts);
}

// That day (month 1 to 12) at that local time.
inline void setDateAndTime(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  setLocalTime(parts);
}

class CLocalTimeKept {
 public:
  CLocalTimeKept() : local_(oxf::clock::localTimeSeconds()), virtualMs_(oxf::VirtualClock::nowMs()) {}
  ~CLocalTimeKept() {
    oxf::clock::setLocalTime(local_ + static_cast<std::int64_t>((oxf::VirtualClock::nowMs() - virtualMs_) / 1000));
  }
  CLocalTimeKept(const CLocalTimeKept&) = delete;
  CLocalTimeKept& operator=(const CLocalTimeKept&) = delete;

 private:
  std::int64_t local_;
  std::uint64_t virtualMs_;
};

}  // namespace vyxtest
