// The pages of "3 Sensors" and the presser-foot position's page, as rows
// on their test-page cards, each with its title, its badge, its signals
// over the parameters the machine control publishes and OK, which confirms
// the test: "3a Threader Switch" (42), "3b Presser Foot Lever" (44, its OK
// also saves the settings), "3c Lower Bobbin" (47: the three lower-thread
// signals and the value "BQ:"), "3d Feed Dog Drop" (46: green "ON" while the
// feed dog is down; its OK also saves), "3e Upper Thread" (48), "3f Bobbin
// Winder Switch" (45) and "Presser Foot Position" (65, which no button
// opens: the machine enters its sub mode by itself). "3c" and "3e" start
// their test each time they show.
//
// Threads: the screen window thread, while the window's rows are made.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/service/svc_rows.h"

namespace UICMirel1::service {

// The sub modes of the pages, and the parameter of the feed dog's position
// (`VYX_FEED_DOG_IS_UP`).
inline constexpr std::int32_t kThreaderPage = 42;
inline constexpr std::int32_t kPresserFootLeverPage = 44;
inline constexpr std::int32_t kLowerBobbinPage = 47;
inline constexpr std::int32_t kFeedDogPage = 46;
inline constexpr std::int32_t kUpperThreadPage = 48;
inline constexpr std::int32_t kBobbinWinderSwitchPage = 45;
inline constexpr std::int32_t kPresserFootPositionPage = 65;
inline constexpr std::int32_t kFeedDogUp = 55;

// The actions the card of the sub mode runs as it shows (none for a page of
// another group).
std::span<const builder::SAction> sensorPageActions(std::int32_t subMode);
// The page of the sub mode appended on its card, when it is one of these;
// whether it was.
bool appendSensorPage(const CRows& page, std::int32_t subMode);

}  // namespace UICMirel1::service
