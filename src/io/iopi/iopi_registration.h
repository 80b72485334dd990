// The script commands and message classes of the I/O point package, entered
// with their factories while the program starts.
#pragma once

namespace IOPI {

// A creator for every command class of the package, under its class name.
void registerCommands();

// A creator for every message class of the package, under its class name.
void registerMessages();

}  // namespace IOPI
