// The table of message timers: 60 entries, free ones linked through the
// entries themselves, counted down by the framework's tick.
//
// So far only the free list exists; arming timers and counting them down come
// with the message channels.
#pragma once

#include <array>
#include <cstdint>

namespace MSGI {

class CTimerCBMgr {
 public:
  static constexpr std::uint8_t kEntryCount = 60;
  static constexpr std::uint8_t kEndOfList = 0xFF;

  // Links the free entries 0 -> 1 -> ... -> 59 once; later calls change
  // nothing.
  static void initFreeList();
  static std::uint8_t getFreeCount();
  // The index after `entry` in the free list (kEndOfList after the last).
  static std::uint8_t getNextFree(std::uint8_t entry);
  static std::uint8_t getFreeListHead();
};

}  // namespace MSGI
