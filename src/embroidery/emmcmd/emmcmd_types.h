// The stored types of the design feed's configuration, registered with the
// global factory under their class names: "EMM_DriveSpeedUtility",
// "CSpeedStitchLength", "EMM_EFSignalUtility" and "CEmmSpeedStrategyConfig".
#pragma once

namespace EMMCmd {

// Once; later calls change nothing.
void registerTypes();

}  // namespace EMMCmd
