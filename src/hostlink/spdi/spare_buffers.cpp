/*
 * Keeps a small pool of large string buffers behind one lock: `give` puts a buffer in, `take` and
 * `takeWithBytes` hand out the best fit, and `keptBytes_` follows each change. The kept ones fill
 * the first `count_` places.
 */
#include "hostlink/spdi/spare_buffers.h"

#include <utility>

namespace SPDI {

std::string CSpareBuffers::take(std::size_t size) {
  std::string taken = takeWithBytes(size);
  taken.clear();
  return taken;
}

std::string CSpareBuffers::takeWithBytes(std::size_t size) {
  std::string taken;
  {
    const std::lock_guard lock(mutex_);
    std::size_t best = count_;
    for (std::size_t i = 0; i < count_; ++i) {
      const std::size_t room = kept_[i].capacity();
      // `count_` stands for none found yet; with rooms of 64, 20 and 32 KiB, a request for 24 KiB
      // picks the 32.
      if (room >= size && (best == count_ || room < kept_[best].capacity())) best = i;
    }
    if (best == count_) return taken;
    taken.swap(kept_[best]);
    keptBytes_ -= taken.capacity();
    --count_;
    // The last kept buffer fills the gap, so the places in use stay without holes.
    kept_[best].swap(kept_[count_]);
  }
  return taken;
}

void CSpareBuffers::give(std::string&& bytes) noexcept {
  // Declared before the lock, so a buffer refused under it is freed after the unlock.
  std::string gone = std::move(bytes);
  const std::size_t room = gone.capacity();
  if (room < kSmallestKept || room > kMaxKeptBytes) return;
  const std::lock_guard lock(mutex_);
  if (count_ == kMaxKept || keptBytes_ + room > kMaxKeptBytes) return;
  kept_[count_].swap(gone);
  ++count_;
  keptBytes_ += room;
}

std::size_t CSpareBuffers::getCount() {
  const std::lock_guard lock(mutex_);
  return count_;
}

std::size_t CSpareBuffers::getKeptBytes() {
  const std::lock_guard lock(mutex_);
  return keptBytes_;
}

void CSpareBuffers::clear() noexcept {
  std::array<std::string, kMaxKept> gone;
  {
    const std::lock_guard lock(mutex_);
    gone.swap(kept_);
    count_ = 0;
    keptBytes_ = 0;
  }
}

CSpareBuffers& spareBuffers() noexcept {
  static CSpareBuffers* const buffers = new CSpareBuffers;
  return *buffers;
}

}  // namespace SPDI
