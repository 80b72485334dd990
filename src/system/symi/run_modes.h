// The machine's run modes and sub modes, and their names.
//
// A run mode is what the machine does as a whole (sewing, embroidery,
// service ...); a sub mode refines it (a service page, a calibration). Any run
// mode may be combined with any sub mode; which combinations a subsystem
// accepts is its own business. A mode's text is the run mode's name followed,
// when the sub mode is not Default, by "::" and the sub mode's name.
#pragma once

#include <cstdint>
#include <string>

namespace CMDI {
class ICmd;
}

namespace SYMI {

enum ERunModes : std::int32_t {
  eSewing = 0,
  eEmbroidery = 1,
  eService = 2,
  eSetup = 3,
  eProductionTest = 4,
  eUICalibration = 5,
  eStitchRegulator = 6,
  eQuiltMotion = 7,  // named, but cannot be entered
  eLastRunMode = 8,
};

// Sub modes are the ids 0 ("Default") to 160 ("OilHook"); the names table
// holds them all.
using ESYMISubModes = std::int32_t;
inline constexpr ESYMISubModes eSubModeDefault = 0;
inline constexpr ESYMISubModes eSubModeIdle = 1;
// The sub modes the screen chooses its sub-application and keys by.
inline constexpr ESYMISubModes eSubModeStitchRegulatorFreeHand = 5;
inline constexpr ESYMISubModes eSubModeStitchRegulatorKLVSewing = 6;
inline constexpr ESYMISubModes eSubModeUserSewing = 91;
inline constexpr ESYMISubModes eSubModeUserEbyTestPattern = 129;
inline constexpr ESYMISubModes eSubModeUserEmbroidery = 130;
inline constexpr ESYMISubModes eSubModeHome = 158;
inline constexpr ESYMISubModes eLastSubMode = 161;

// The name of a run mode id 0-8 ("LAST_RUNMODE" for 8); null outside.
const char* getRunModeText(std::int32_t runMode) noexcept;
// The name of a sub-mode id 0-161 ("LAST_SUBMODE" for 161); null outside.
const char* getSubModeText(std::int32_t subMode) noexcept;
// "Service", "Sewing::Idle" ...; an id outside the tables shows as its number.
std::string getRunModeName(std::int32_t runMode, std::int32_t subMode);
// The id of the sub mode with exactly this name (0-160), or -1.
std::int32_t findSubModeId(const std::string& name) noexcept;
// The id of the run mode with exactly this name (0-7), or -1.
std::int32_t findRunModeId(const std::string& name) noexcept;

// Whether the modes match a mode pattern: a run-mode text and a sub-mode
// text, each empty or exactly "*" for any value, or a list of names
// separated by "," (blanks around a name allowed). The items of a list are
// tried in order until one names the mode; an item that names no mode at
// all (end markers count as names here) is reported through the command's
// trace at level Error. Both parts are always evaluated.
bool matchesModePattern(const std::string& runModePattern, const std::string& subModePattern,
                        std::int32_t runMode, std::int32_t subMode, CMDI::ICmd& reporter);

}  // namespace SYMI
