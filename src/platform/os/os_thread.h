// Thread facts of the host OS that the rest of the system speaks of in the
// machine's own terms: thread ids, thread names and the six priority levels.
#pragma once

#include <cstdint>
#include <string>

namespace osl {

// The OS id of the calling thread (the kernel's thread id on Linux).
std::uint32_t currentOsThreadId() noexcept;

// While the statechart runtime runs one of its threads on this OS thread (a
// fiber, see the runtime's cooperative threads), the code that runs is that
// thread: `currentOsThreadId` and `currentThreadName` answer its id and
// name, and `setCurrentThreadName` leaves the OS thread's name alone. 0 and
// null give the OS thread its own back.
void actAsThread(std::uint32_t id, const std::string* name) noexcept;

// Names the calling thread, as debuggers and `top -H` show it. The kernel keeps
// at most 15 characters; longer names are cut.
void setCurrentThreadName(const std::string& name) noexcept;

// The name the calling thread carries now.
std::string currentThreadName();

// One step of a short busy wait for something another processor is about to
// do: tells the processor that the thread is spinning, so it neither floods
// the memory system with reads nor takes the core from a sibling hardware
// thread. About as long as a few dozen instructions.
inline void relaxWhileSpinning() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// The machine's thread priority levels, as the configuration speaks of them.
enum EThreadPriority : int {
  eThreadPriorityHighest = 2,
  eThreadPriorityAboveNormal = 1,
  eThreadPriorityNormal = 0,
  eThreadPriorityBelowNormal = -1,
  eThreadPriorityLowest = -2,
  eThreadPriorityIdle = -15,
};

// The nice value that stands for a priority level on Linux (other values are
// clamped to the nearest level).
int niceForPriority(int level) noexcept;

// Applies a priority level to an OS thread as far as the process may: raising
// above normal needs privileges; when they are missing the thread keeps the
// normal level and false is returned. The logical level is what the system
// compares, never the OS value.
bool applyThreadPriority(std::uint32_t osThreadId, int level) noexcept;

}  // namespace osl
