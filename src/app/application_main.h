// The emulator's program entry: builds the whole system in its fixed order,
// hands control to the system manager, waits until every subsystem has
// terminated and tears the core services down again.
#pragma once

namespace TCS {
class CTraceControlMGR;
}

namespace VYX {

// The exit status of an orderly end that the update controller asked for as
// a restart: the run command starts the emulator again.
inline constexpr int kRestartExitStatus = 75;

// Builds, runs and tears down the system; 0 after an orderly end,
// `kRestartExitStatus` after one that restarts the machine, 1 when the
// statechart runtime cannot be initialised, another process works in the
// data root (nothing of the system is created then) or the simulated machine
// has no network, as in a data root without the factory data (no subsystem
// is created then, and nothing is stored but the class catalog taken in from
// its import); the reason is printed on standard
// error. When the data root is not "AppData" for want of a usable
// one, a line on standard output names it.
int applicationMain(int argc, char** argv);

// For process tests of the fatal path: the next `applicationMain` raises a
// fatal exception during start-up. It is sent as an exception message as
// soon as the exception manager exists, and raised when the held messages
// are delivered at the end of initialisation, so that the system manager
// takes it into its fatal-error state; the run then waits for the user's
// stop request like any fatal error.
void injectStartupFault() noexcept;

// The text of that exception.
inline constexpr const char* kInjectedFaultText = "injected start-up fault";

// Creates the subsystem managers in their fixed order, gives each its thread
// and hands it to its package, which registers it with the system manager
// (the thread manager and the system manager must exist). Answers the trace
// control manager, which is not run through the phases and which the caller
// deletes after the run.
TCS::CTraceControlMGR* createSubsystemManagers();

// Registers every channel message class that scripts and the host name with
// the message factory, under its class name (the classes that only their
// senders make are left out).
void registerMessageClasses();

// Registers the command classes and the types that scripts name, with the
// script factory: once in a process, before the first script is loaded.
void registerCommandClasses();

}  // namespace VYX
