// The setup pages of the update and the settings transfers, and the two
// pages the setup is entered on by its sub mode, as rows of the window
// builder.
//
// The update page shows the software, data and bootloader versions; its
// update, save and restore items open the update software, save and
// restore pages. Each of these three asks for its sub mode as it shows and
// has a progress deck on the transfer's state: half a second after the
// deck shows "not started", the transfer is started (once per showing);
// while it runs the hourglass shows; passed shows OK for 1.2 s and failed
// the escape mark for 2 s, then (or at a touch of the mark) the update page
// is back. Only the update software page's update item stops a running
// transfer (and starts one when none runs); on the save and restore pages
// their own item shows their page again. Leaving a page stops nothing.
//
// The memory stick transfer page (after an automatic update): the
// hourglass over a dot that jumps between the memory stick and the machine
// every 1.2 s. The home page: sewing, embroidery, and the home button back
// to the run mode before the setup.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::setup {

// Setup deck cards 13 to 16.
void appendTransferPages(std::vector<builder::SWidget>& rows, std::uint8_t depth);
// Entry deck cards 1 and 2.
void appendStickTransferPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendHomePage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::setup
