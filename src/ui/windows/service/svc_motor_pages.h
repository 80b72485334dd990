// The pages of "5 Motors", as rows on their test-page cards: "5a" (71, the
// stitch-width stepping motor), "5c" (74, the thread tension's), "5e" (78,
// all stepping motors into their pinning position), "5f" (84, the bobbin
// winder) and "5g Motoric" (70, the stitch length's), one layout: the
// title, the caption that names the motor, the lettered button that starts
// the motor's test and, once the test runs, stops it (it steps its model
// round from 1 to 0), the end button, hidden while the test runs, that
// shows OK but cancels the test, and the status line with the script
// runner's text. Showing a page starts nothing.
//
// Threads: the screen window thread, while the window's rows are made.
#pragma once

#include <cstdint>

#include "ui/windows/service/svc_rows.h"

namespace UICMirel1::service {

// The page of the sub mode appended on its card, when it is one of these;
// whether it was.
bool appendMotorPage(const CRows& page, std::int32_t subMode);

}  // namespace UICMirel1::service
