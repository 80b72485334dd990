// Three pages of the setup deck:
//
// - card 7, the audio page: the switch of the machine's audio output and,
//   while it is on, the beep types of the stitch selection, of the function
//   selection and of the warning that the fabric moved too fast; each touch
//   of a beep-type button steps its type on and wraps from the last to the
//   first, and lifting the finger saves the settings;
// - card 8, the test script page: the scripts of "testscripts.zip", six
//   rows at a time; a touched row runs its script, a second touch stops it
//   (no control of the window opens the page);
// - card 9, the buttonhole calibration page: showing it enters the
//   calibration's sub mode and runs the calibration script, the two
//   sensitivities it finds show throughout, the state of the calibration
//   below them (a success saves the settings); leaving it asks for Idle,
//   also while the calibration runs.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::setup {

// The number a beep-type button carries: no click sound of its own.
inline constexpr float kNoKeySound = 10.0F;
// The rows of the test script list and the rows a scroll button moves it
// by.
inline constexpr std::int32_t kTestScriptRows = 6;

// Each at the depth of the setup deck's cards.
void appendAudioPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendTestScriptPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendCalibrationPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::setup
