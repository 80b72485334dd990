// The test pages of "6 Adjustments", as rows on their test-page cards:
// - "6b Balance Adjustment" (92): the feed-dog balance with its bars, its
//   minus, plus and reset (the minus and the plus stop at the limits and
//   repeat while held), the stitch-width knob bound to it while the page
//   shows, the combinations six at a time and the permanent reverse; OK
//   confirms, records the balance and the regulator foot as adjusted and
//   saves; ESC cancels and drops the unsaved changes;
// - "6c Adjustments" (93): the buttonhole sensor's calibration script run
//   at each showing, the two signals and sensitivities, the test's state at
//   the bottom; OK confirms, records the calibration and saves; ESC (unless
//   the test runs) cancels and drops the changes;
// - "6d Thread Clamping magnet" (86): the button that starts and stops the
//   test, the script's status and OK;
// - "6e Test Thread Cutter" (87): the test started at each showing and
//   stopped at each leaving, the cutter's position, the tension, the
//   feature text and the steps of the test at the bottom, with ESC and,
//   after a pass, OK;
// - "6f Reset Thread Tensions" (99) and "6g Reset All Settings" (102): OK
//   asks "Do you really want to reset?", whose OK resets (the thread
//   tensions; every setting and then the stitch settings) and cancels the
//   test; ESC only cancels; each showing starts on the first OK;
// - "6j Adjust Thread Tension" (105) and "6l Calibrate Start-Stop Unit"
//   (81, started at each showing): OK only after a pass (it confirms,
//   records the adjustment and saves), ESC unless the test runs;
// - "6m Start/Stop Unit" (82): started at each showing, the motor's power
//   and speed, the script's status and OK;
// - "6o KLV Firmware Update" (103, no control of the window leads there):
//   the update's button, its three steps, its state and ESC.
//
// Threads: the screen window thread, while the window's rows are made.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/service/svc_rows.h"

namespace UICMirel1::service {

// The sub modes of the pages.
inline constexpr std::int32_t kBalancePage = 92;
inline constexpr std::int32_t kButtonholePage = 93;
inline constexpr std::int32_t kClampMagnetPage = 86;
inline constexpr std::int32_t kThreadCutterPage = 87;
inline constexpr std::int32_t kResetTensionPage = 99;
inline constexpr std::int32_t kResetAllPage = 102;
inline constexpr std::int32_t kThreadTensionPage = 105;
inline constexpr std::int32_t kStartStopCalibrationPage = 81;
inline constexpr std::int32_t kStartStopTestPage = 82;
inline constexpr std::int32_t kFirmwarePage = 103;
// The flags the pages' OK sets: the balance and the regulator foot
// adjusted, the buttonhole sensor, the thread tension and the start/stop
// unit calibrated.
inline constexpr std::int32_t kBalanceDone = 263;
inline constexpr std::int32_t kRegulatorFootDone = 326;
inline constexpr std::int32_t kButtonholeDone = 264;
inline constexpr std::int32_t kThreadTensionDone = 429;
inline constexpr std::int32_t kStartStopDone = 270;
// The feed-dog balance and the permanent reverse of "6b".
inline constexpr std::int32_t kFeedDogBalance = 161;
inline constexpr std::int32_t kPermanentReverse = 226;

// The actions the card of the sub mode runs as it shows and hides (none
// for a page of another group).
std::span<const builder::SAction> adjustmentPageActions(std::int32_t subMode);
// The page of the sub mode appended on its card, when it is one of these;
// whether it was.
bool appendAdjustmentPage(const CRows& page, std::int32_t subMode);

}  // namespace UICMirel1::service
