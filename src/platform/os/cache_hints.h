// Hints to the processor about memory a thread is about to use: they change
// no value and no order, only when a cache line travels. A thread that will
// soon write to a line another processor wrote last asks for it early, so
// that the transfer overlaps its work instead of stalling the write.
#pragma once

namespace osl {

// Fetches the line of `address` for writing: the line arrives owned, so the
// write that follows needs no second trip to take it from the readers. The
// address need not be valid; nothing is read.
inline void prefetchForWriting(const void* address) noexcept {
#if defined(__x86_64__) || defined(__i386__)
  // The write-intent prefetch is an instruction of its own on x86, which the
  // compiler only emits for processors it is told have it; every x86-64
  // processor of our hosts runs it, older ones take it as a no-op.
  asm volatile("prefetchw (%0)" : : "r"(address));
#else
  __builtin_prefetch(address, 1, 3);
#endif
}

}  // namespace osl
