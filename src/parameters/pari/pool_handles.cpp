#include "parameters/pari/pool_handles.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace PARI::detail {

struct COverflowHandles::CState {
  explicit CState(std::uint16_t first) : firstHandle(first) {}

  mutable std::mutex lock;
  const std::uint16_t firstHandle;
  // By handle − firstHandle; null where the handle is free.
  std::vector<const void*> blocks;
  std::vector<std::uint16_t> freeHandles;
  std::unordered_map<const void*, std::uint16_t> handles;
};

COverflowHandles::COverflowHandles(std::uint16_t firstHandle) : state_(new CState(firstHandle)) {}

void COverflowHandles::enter(const void* block, const char* source) {
  CState& s = *state_;
  std::lock_guard guard(s.lock);
  std::uint16_t handle = kNoHandle;
  if (!s.freeHandles.empty()) {
    handle = s.freeHandles.back();
    s.freeHandles.pop_back();
    s.blocks[handle - s.firstHandle] = block;
  } else {
    const std::size_t next = s.firstHandle + s.blocks.size();
    TCSI::assertThat(next < kNoHandle, source);
    handle = static_cast<std::uint16_t>(next);
    s.blocks.push_back(block);
  }
  s.handles[block] = handle;
}

void COverflowHandles::leave(const void* block) {
  CState& s = *state_;
  std::lock_guard guard(s.lock);
  const auto it = s.handles.find(block);
  if (it == s.handles.end()) return;
  s.blocks[it->second - s.firstHandle] = nullptr;
  s.freeHandles.push_back(it->second);
  s.handles.erase(it);
}

std::uint16_t COverflowHandles::handleOf(const void* block) const {
  const CState& s = *state_;
  std::lock_guard guard(s.lock);
  const auto it = s.handles.find(block);
  return it != s.handles.end() ? it->second : kNoHandle;
}

void* COverflowHandles::blockAt(std::uint16_t handle) const {
  const CState& s = *state_;
  std::lock_guard guard(s.lock);
  if (handle < s.firstHandle || handle - s.firstHandle >= static_cast<int>(s.blocks.size())) {
    return nullptr;
  }
  return const_cast<void*>(s.blocks[handle - s.firstHandle]);
}

}  // namespace PARI::detail
