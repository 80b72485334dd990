// The thread settings of one owner, thread or task: priority 0-31 (lower is
// more urgent), stack size, event-queue size, and whether the settings came
// from the configuration file. An item is never shareable: every owner that
// is not on the window thread gets a working thread of its own.
#pragma once

#include <cstdint>

namespace THM {

class CConfigurationItem {
 public:
  static constexpr std::uint32_t kDefaultEventQueueSize = 100;

  // The shareable argument is ignored: an item is never shareable.
  CConfigurationItem(std::uint32_t priority, bool shareable, bool configured,
                     std::uint32_t stackSize, std::uint32_t eventQueueSize) noexcept;
  // An item read from the configuration file.
  CConfigurationItem() noexcept;

  std::uint32_t getPriority() const noexcept { return priority_; }
  bool isShareable() const noexcept { return shareable_; }
  bool isConfigured() const noexcept { return configured_; }
  std::uint32_t getStackSize() const noexcept { return stackSize_; }
  std::uint32_t getEventQueueSize() const noexcept { return eventQueueSize_; }
  std::uint16_t getObjectId() const noexcept { return objectId_; }

  // The priority level of the thread: 0-10 -> 2, 11-20 -> 1, 21-26 -> 0,
  // 27-28 -> -1, 29-30 -> -2, 31 and above -> -15.
  std::int32_t getWindowsPriority() const noexcept;
  static std::int32_t windowsPriorityOf(std::uint32_t priority) noexcept;

 private:
  std::uint32_t eventQueueSize_;
  bool configured_;
  bool shareable_ = false;
  std::uint16_t objectId_ = 0;
  std::uint32_t priority_;
  std::uint32_t stackSize_;
};

}  // namespace THM
