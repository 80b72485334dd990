// The registration of the module script commands with the command factory,
// which the program entry calls at start-up.
#pragma once

namespace EMMCmd {

void registerCommands();

}  // namespace EMMCmd
