// Test support: checks that an event class takes its objects from a pool of
// its own, named by the class and sized by the capacity table, and gives
// them back when the runtime deletes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "core/mmu/untyped_mem_pool.h"
#include "platform/oxf/om_event.h"

namespace vyxtest {

// Makes one event from the arguments and deletes it through `OMEvent`, as
// the runtime does: the pool's used count must rise by one and fall back.
template <class TEvent, class... TArgs>
void expectEventFromItsPool(const char* name, std::int32_t capacity, TArgs&&... args) {
  SCOPED_TRACE(name);
  MMU::CUntypedMemPool& pool = TEvent::getPool();
  EXPECT_STREQ(pool.getName(), name);
  EXPECT_EQ(pool.getCapacity(), capacity);
  EXPECT_EQ(pool.getElementSize(), sizeof(TEvent));
  const std::int32_t before = pool.getUsedCount();
  oxf::OMEvent* event = new TEvent(std::forward<TArgs>(args)...);
  EXPECT_NE(pool.indexOf(dynamic_cast<void*>(event)), MMU::CUntypedMemPool::kNoIndex);
  EXPECT_EQ(pool.getUsedCount(), before + 1);
  delete event;
  EXPECT_EQ(pool.getUsedCount(), before);
}

}  // namespace vyxtest
