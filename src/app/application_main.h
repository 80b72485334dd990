// The emulator's program entry: builds the whole system in its fixed order,
// hands control to the system manager, waits until every subsystem has
// terminated and tears the core services down again.
#pragma once

namespace VYX {

// Builds, runs and tears down the system; 0 after an orderly end, 1 when the
// statechart runtime cannot be initialised (nothing is created then).
int applicationMain(int argc, char** argv);

}  // namespace VYX
