// The version of the application: a name and three numbers, with its short
// text ("EmulatorOrvanelTavi_V33.20.31") and its long text (the same followed
// by the program's build date and time). A plain value: copied freely.
#pragma once

#include <cstdint>
#include <string>

namespace VER {

class CVersionInfo {
 public:
  // Each number must be below 100 (checked in the order major, minor, build;
  // a violation is an assertion failure).
  CVersionInfo(std::string name, std::uint16_t major, std::uint16_t minor, std::uint16_t build);

  std::uint16_t getMajor() const noexcept { return major_; }
  std::uint16_t getMinor() const noexcept { return minor_; }
  std::uint16_t getBuild() const noexcept { return build_; }
  std::string getName() const { return name_; }

  // "<name>_V<major>.<minor>.<build>", two digits each; more than 40
  // characters is an assertion failure.
  std::string toString() const;
  // toString(), a blank, the build date ("Mmm dd yyyy", as the compiler gives
  // it), a blank and the build time ("hh:mm:ss"); more than 80 characters is
  // an assertion failure.
  std::string toLongString() const;

  // Names compare exactly, with case.
  bool isSameMajorMinor(const CVersionInfo& other) const noexcept;
  bool isSameMajor(const CVersionInfo& other) const noexcept;
  bool isSame(const CVersionInfo& other) const noexcept;

 private:
  std::uint16_t build_;
  std::uint16_t minor_;
  std::uint16_t major_;
  std::string name_;
};

// The build date and time that `toLongString` appends.
const char* getBuildDate() noexcept;
const char* getBuildTime() noexcept;

}  // namespace VER
