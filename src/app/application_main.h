// The emulator's program entry: builds the whole system in its fixed order,
// hands control to the system manager, waits until every subsystem has
// terminated and tears the core services down again.
#pragma once

namespace TCS {
class CTraceControlMGR;
}

namespace VYX {

// Builds, runs and tears down the system; 0 after an orderly end, 1 when the
// statechart runtime cannot be initialised (nothing is created then).
int applicationMain(int argc, char** argv);

// Creates the subsystem managers in their fixed order, gives each its thread
// and hands it to its package, which registers it with the system manager
// (the thread manager and the system manager must exist). Answers the trace
// control manager, which is not run through the phases and which the caller
// deletes after the run.
TCS::CTraceControlMGR* createSubsystemManagers();

}  // namespace VYX
