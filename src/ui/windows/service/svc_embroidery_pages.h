// The pages of "7 Embroidery", as rows:
// - the two "7a)" pages on their cards of the chapter's page deck: the
//   module's application version and purchase date (a touch opens its
//   editor), and its operation times;
// - the test pages on their test-page cards, each with the button that
//   starts the module's test and stops it while it runs, the script's
//   status and OK (which confirms): "7b Embroidery Free Arm" (119) and "7c
//   Check Embroidery X-Axis" (120) with the sensor's ON/OFF, "7d Check
//   Embroidery y-Axis" (121) with the Y sensor's and the pictures of the
//   four hoops, the attached one highlighted (hoops 4 and 5 as the fourth,
//   none without a hoop), "7e" to "7g" (122 to 124) for the motors;
// - "7h Calibrate Embroidery Reference Point" (125): with the oval hoop
//   (hoop 2) attached, the jog pad of eight buttons that move the module's
//   reference point by 5 (both offsets at once on a diagonal), repeating
//   while held; with any other hoop only the grey of the pad's deck. OK
//   confirms and saves the offsets, ESC cancels and drops them.
//
// Threads: the screen window thread, while the window's rows are made.
#pragma once

#include <cstdint>

#include "ui/windows/service/svc_rows.h"

namespace UICMirel1::service {

// The sub modes of the test pages.
inline constexpr std::int32_t kFreeArmPage = 119;
inline constexpr std::int32_t kXAxisPage = 120;
inline constexpr std::int32_t kYAxisPage = 121;
inline constexpr std::int32_t kModuleMotorsPage = 122;
inline constexpr std::int32_t kModuleMotorXPage = 123;
inline constexpr std::int32_t kModuleMotorYPage = 124;
inline constexpr std::int32_t kReferencePointPage = 125;
// The hoop whose jog pad "7h" shows (the oval hoop).
inline constexpr std::int32_t kJogHoop = 2;

// The "7a)" pages appended as the cards of their deck.
void appendModulePages(const CRows& deck);
// The page of the sub mode appended on its card, when it is one of these;
// whether it was.
bool appendEmbroideryPage(const CRows& page, std::int32_t subMode);

}  // namespace UICMirel1::service
