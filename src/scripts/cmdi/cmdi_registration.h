// The command classes of the command-script package, entered with the
// command factory while the program starts.
#pragma once

namespace CMDI {

// Registers a creator for every command class of the package under its
// class name.
void registerCommands();

}  // namespace CMDI
