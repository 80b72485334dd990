// How the update controller restarts the machine: through one replaceable
// hook of the process. The program entry installs one that ends the system
// in order and has the process ask to be started again; tests install one
// that only notes the call. Without a hook nothing happens, and the
// controller shows, 3000 ms later, that the restart failed.
//
// Threads: set before the system runs (or by a test between its runs); the
// controller calls it on its own thread.
#pragma once

namespace AUC {

using TRestartHook = void (*)();

// Null takes the hook away.
void setRestartHook(TRestartHook hook) noexcept;
// Calls the hook, when one is set.
void restartMachine();

}  // namespace AUC
