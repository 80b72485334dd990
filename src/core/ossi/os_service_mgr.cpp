/*
 * Holds the process-wide service hooks and the pointer to the one installed manager, and supplies
 * the portable functions that the ring and counter hooks start with. Constructing a manager
 * overwrites the hooks it has functions for; the header's wrappers load a hook on each call, so a
 * replacement takes effect from the next call on. Installing is a separate, later step that only
 * publishes the pointer which instance() hands out.
 */
#include "core/ossi/os_service_mgr.h"

namespace OSSI {
namespace detail {
constinit std::atomic<TGetTimeStampHook> gGetTimeStamp{nullptr};
constinit std::atomic<TGetTimeStampDiffHook> gGetTimeStampDiff{nullptr};
constinit std::atomic<TSubtractTimeHook> gSubtractTime{nullptr};
constinit std::atomic<TGetTimeHook> gGetTime{nullptr};
constinit std::atomic<TRingPushHook> gRingPush{&defaultRingPush};
constinit std::atomic<TRingPopHook> gRingPop{&defaultRingPop};
constinit std::atomic<TInterlockedHook> gInterlockedIncrement{&defaultInterlockedIncrement};
constinit std::atomic<TInterlockedHook> gInterlockedDecrement{&defaultInterlockedDecrement};
constinit std::atomic<TLocked16Hook> gLockedIncrement16{&defaultLockedIncrement16};
constinit std::atomic<TLocked16Hook> gLockedDecrement16{&defaultLockedDecrement16};
constinit std::atomic<TLockingSuppressedHook> gLockingSuppressed{nullptr};
}  // namespace detail

namespace {
constexpr const char* kRingSource = "osswin32/defaultconfig/cosservicemgr";

constinit std::atomic<IOSServiceMGR*> gInstance{nullptr};

// The release store pairs with the acquire loads in the wrappers, so a thread that sees the new
// function also sees what was written before it was installed.
template <class F>
void installIfGiven(std::atomic<F>& hook, F f) {
  if (f != nullptr) hook.store(f, std::memory_order_release);
}
}  // namespace

bool defaultRingPush(std::uint16_t* values, std::uint16_t& writeIndex, std::uint16_t& readIndex,
                     std::uint16_t value, std::uint16_t size) {
  const bool inside = values != nullptr && writeIndex < size;
  // The step runs only for a valid index, ahead of the assertion, so a bad index never writes to
  // the array. With size 4, write index 3 and read index 0, the value lands in slot 3, the write
  // index wraps to 0 and meets the read index, and the answer is false.
  const bool stillRoom = inside && detail::ringPushStep(values, writeIndex, readIndex, value, size);
  TCSI::assertThat(inside, kRingSource);
  return stillRoom;
}

std::int16_t defaultRingPop(std::uint16_t* values, std::uint16_t& readIndex,
                            std::uint16_t& writeIndex, std::uint16_t size) {
  const bool inside = values != nullptr && readIndex < size;
  // A rejected index gives the same -1 as an empty ring. Stored values of 32768 and above come
  // back negative through the 16-bit cast.
  const std::int16_t value = inside ? detail::ringPopStep(values, readIndex, writeIndex, size) : std::int16_t{-1};
  TCSI::assertThat(inside, kRingSource);
  return value;
}

std::int32_t defaultInterlockedIncrement(std::int32_t& counter) { return detail::atomicStep(counter, 1); }

std::int32_t defaultInterlockedDecrement(std::int32_t& counter) { return detail::atomicStep(counter, -1); }

std::int16_t defaultLockedIncrement16(std::int16_t& counter) {
  // fetch_add answers the old value, so one is added again for the result. That sum is an int and
  // the cast wraps it: 32767 gives 32768, returned as -32768, which matches the stored counter.
  return static_cast<std::int16_t>(std::atomic_ref<std::int16_t>(counter).fetch_add(1) + 1);
}

std::int16_t defaultLockedDecrement16(std::int16_t& counter) {
  return static_cast<std::int16_t>(std::atomic_ref<std::int16_t>(counter).fetch_sub(1) - 1);
}

IOSServiceMGR::IOSServiceMGR(const CServiceHooks& hooks) {
  using namespace detail;
  installIfGiven(gGetTimeStamp, hooks.getTimeStamp);
  installIfGiven(gGetTimeStampDiff, hooks.getTimeStampDiff);
  installIfGiven(gSubtractTime, hooks.subtractTime);
  installIfGiven(gGetTime, hooks.getTime);
  installIfGiven(gRingPush, hooks.ringPush);
  installIfGiven(gRingPop, hooks.ringPop);
  installIfGiven(gInterlockedIncrement, hooks.interlockedIncrement);
  installIfGiven(gInterlockedDecrement, hooks.interlockedDecrement);
  installIfGiven(gLockedIncrement16, hooks.lockedIncrement16);
  installIfGiven(gLockedDecrement16, hooks.lockedDecrement16);
  installIfGiven(gLockingSuppressed, hooks.lockingSuppressed);
}

IOSServiceMGR::~IOSServiceMGR() = default;

void IOSServiceMGR::getMemoryUsage(std::uint32_t&, std::uint32_t&) const {}
void IOSServiceMGR::setAbortHandler(TAbortHandler) {}
void IOSServiceMGR::setNotifyHandler(TNotifyHandler) {}

void IOSServiceMGR::install(IOSServiceMGR* manager) {
  TCSI::assertThat(manager != nullptr, detail::kHookSource);
  IOSServiceMGR* expected = nullptr;
  // Only a null pointer is replaced, in one atomic step: a second install leaves the first manager
  // in place.
  TCSI::assertThat(gInstance.compare_exchange_strong(expected, manager), detail::kHookSource);
}

IOSServiceMGR* IOSServiceMGR::instance() {
  IOSServiceMGR* manager = gInstance.load();
  TCSI::assertThat(manager != nullptr, detail::kHookSource);
  return manager;
}

// The pointer is cleared before the destructor runs, and a repeated call deletes null, which does
// nothing. The manager must come from new.
void IOSServiceMGR::uninstall() { delete gInstance.exchange(nullptr); }

std::int16_t IOSServiceMGR::lockedIncrement16(std::int16_t* counter) {
  TCSI::assertThat(counter != nullptr, detail::kHookSource);
  return lockedIncrement16(*counter);
}

std::int16_t IOSServiceMGR::lockedDecrement16(std::int16_t* counter) {
  TCSI::assertThat(counter != nullptr, detail::kHookSource);
  return lockedDecrement16(*counter);
}

}  // namespace OSSI
