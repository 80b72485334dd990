/*
 * Formats the version texts and compares versions. The constructor refuses numbers of 100 or more,
 * so the two-digit fields of both texts keep their width. Both texts go through one bounded
 * formatter. The comparisons are layered: each finer one calls the coarser one and adds a number,
 * so the name counts in all three.
 */
#include "core/ver/version_info.h"

#include <cstdio>
#include <utility>

#include "system/tcsi/assertion.h"

namespace VER {
namespace {
constexpr const char* kSource = "ver/defaultconfig/cversioninfo";
constexpr std::size_t kShortLimit = 40;
constexpr std::size_t kLongLimit = 80;
constexpr std::uint16_t kNumberLimit = 100;

// Formats into a buffer one larger than the limit; a longer text is refused
// rather than cut.
template <std::size_t Limit, class... Args>
std::string formatLimited(const char* format, Args... args) {
  char text[Limit + 1];
  const int length = std::snprintf(text, sizeof(text), format, args...);
  // snprintf returns the length the whole text needs, not what fitted: a 41-character short text
  // gives 41 and fails here. A negative value is a formatting error.
  TCSI::assertThat(length >= 0 && static_cast<std::size_t>(length) <= Limit, kSource);
  return std::string(text, static_cast<std::size_t>(length));
}
}  // namespace

// Both macros expand when this source is compiled, so rebuilding other sources alone leaves date
// and time as they were.
const char* getBuildDate() noexcept { return __DATE__; }
const char* getBuildTime() noexcept { return __TIME__; }

CVersionInfo::CVersionInfo(std::string name, std::uint16_t major, std::uint16_t minor,
                           std::uint16_t build)
    : build_(build), minor_(minor), major_(major), name_(std::move(name)) {
  TCSI::assertThat(major < kNumberLimit, kSource);
  TCSI::assertThat(minor < kNumberLimit, kSource);
  TCSI::assertThat(build < kNumberLimit, kSource);
}

std::string CVersionInfo::toString() const {
  // The part after the name takes 10 characters ("_V33.20.31"), so names of up to 30 characters
  // fit.
  return formatLimited<kShortLimit>("%s_V%02u.%02u.%02u", name_.c_str(), unsigned{major_},
                                    unsigned{minor_}, unsigned{build_});
}

std::string CVersionInfo::toLongString() const {
  return formatLimited<kLongLimit>("%s_V%02u.%02u.%02u %s %s", name_.c_str(), unsigned{major_},
                                   unsigned{minor_}, unsigned{build_}, getBuildDate(),
                                   getBuildTime());
}

bool CVersionInfo::isSameMajorMinor(const CVersionInfo& other) const noexcept {
  return isSameMajor(other) && minor_ == other.minor_;
}

bool CVersionInfo::isSameMajor(const CVersionInfo& other) const noexcept {
  return name_ == other.name_ && major_ == other.major_;
}

bool CVersionInfo::isSame(const CVersionInfo& other) const noexcept {
  return isSameMajorMinor(other) && build_ == other.build_;
}

}  // namespace VER
