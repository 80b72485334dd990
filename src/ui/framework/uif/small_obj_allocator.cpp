/*
 * Serves small objects from pools of equal blocks and passes larger ones to the global allocation.
 * A request goes from CUIFSmallObject to the one allocator, on to the pool of its size and down to
 * a chunk, which pops a block from its free list; a free takes the same way back. Remembered pools
 * and chunks are shortcuts that must stay valid whenever a vector grows, shrinks or is reordered.
 */
#include "ui/framework/uif/small_obj_allocator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "system/tcsi/assertion.h"

namespace UIF {

namespace {

constexpr const char* kSource = "uif/cuifsmallobjallocator";
constexpr std::size_t kChunkBytes = 2048;

}  // namespace

// ---- CChunk -------------------------------------------------------------

void CUIFFixedAllocator::CChunk::init(std::size_t blockSize, std::uint8_t blockCount) {
  TCSI::assertThat(blockSize > 0 && blockCount > 0, kSource);
  // Tested by division, because the product itself could overflow.
  TCSI::assertThat(blockSize <= std::numeric_limits<std::size_t>::max() / blockCount, kSource);
  data = new unsigned char[blockSize * blockCount];
  firstAvailable = 0;
  blocksAvailable = blockCount;
  unsigned char* p = data;
  // Links the free list: block 0 names block 1, block 1 names block 2 and so on. The last block
  // names an index past the end, which is not followed because blocksAvailable is 0 by then.
  for (std::size_t i = 0; i < blockCount; p += blockSize) *p = static_cast<unsigned char>(++i);
}

void* CUIFFixedAllocator::CChunk::allocate(std::size_t blockSize) noexcept {
  if (blocksAvailable == 0) return nullptr;
  unsigned char* result = data + firstAvailable * blockSize;
  // The block's first byte holds the index of the next free block; it must be read before the
  // caller overwrites it.
  firstAvailable = *result;
  --blocksAvailable;
  return result;
}

void CUIFFixedAllocator::CChunk::deallocate(void* p, std::size_t blockSize) {
  auto* block = static_cast<unsigned char*>(p);
  TCSI::assertThat(block >= data, kSource);
  const auto offset = static_cast<std::size_t>(block - data);
  TCSI::assertThat(offset % blockSize == 0, kSource);
  const std::size_t index = offset / blockSize;
  TCSI::assertThat(index <= std::numeric_limits<std::uint8_t>::max(), kSource);
  *block = firstAvailable;
  // The freed block becomes the head of the list, so it is the next one handed out.
  firstAvailable = static_cast<std::uint8_t>(index);
  ++blocksAvailable;
}

// A chunk has no destructor, so it can be copied and swapped inside the vector; the pool must
// release it by hand before dropping it.
void CUIFFixedAllocator::CChunk::release() noexcept {
  delete[] data;
  data = nullptr;
}

bool CUIFFixedAllocator::CChunk::holds(const void* p, std::size_t blockSize,
                                       std::uint8_t blockCount) const noexcept {
  const auto* block = static_cast<const unsigned char*>(p);
  // The function objects give a total order even for pointers into different arrays, where the
  // plain operators do not promise one.
  return std::less_equal<const unsigned char*>()(data, block) &&
         std::less<const unsigned char*>()(block, data + blockSize * blockCount);
}

// ---- CUIFFixedAllocator -------------------------------------------------

std::size_t CUIFFixedAllocator::blockCountFor(std::size_t blockSize) noexcept {
  if (blockSize == 0) return 0;
  // Size 24 gives 85 blocks and size 64 gives 32; size 8 would give 256 and is held to 255. Sizes
  // above 2048 give 0, which the pool's constructor rejects.
  return std::min<std::size_t>(kChunkBytes / blockSize, std::numeric_limits<std::uint8_t>::max());
}

CUIFFixedAllocator::CUIFFixedAllocator(std::size_t blockSize) : blockSize_(blockSize), blockCount_(0) {
  TCSI::assertThat(blockSize > 0, kSource);
  const std::size_t count = blockCountFor(blockSize);
  TCSI::assertThat(count > 0 && count <= std::numeric_limits<std::uint8_t>::max(), kSource);
  blockCount_ = static_cast<std::uint8_t>(count);
}

CUIFFixedAllocator::~CUIFFixedAllocator() {
  for (const CChunk& chunk : chunks_) TCSI::assertThat(chunk.blocksAvailable == blockCount_, kSource);
  for (CChunk& chunk : chunks_) chunk.release();
}

void* CUIFFixedAllocator::allocate() {
  if (allocChunk_ == kNone || chunks_[allocChunk_].blocksAvailable == 0) {
    allocChunk_ = kNone;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
      if (chunks_[i].blocksAvailable > 0) {
        allocChunk_ = i;
        break;
      }
    }
    if (allocChunk_ == kNone) {
      // Room is made first, so that push_back cannot throw and lose the storage that init has just
      // allocated.
      chunks_.reserve(chunks_.size() + 1);
      CChunk chunk;
      chunk.init(blockSize_, blockCount_);
      chunks_.push_back(chunk);
      allocChunk_ = chunks_.size() - 1;
      // Gives deallocate a valid place to start its search, also after the very first chunk.
      deallocChunk_ = 0;
    }
  }
  TCSI::assertThat(allocChunk_ != kNone && chunks_[allocChunk_].blocksAvailable > 0, kSource);
  return chunks_[allocChunk_].allocate(blockSize_);
}

std::int32_t CUIFFixedAllocator::getChunkIndexOf(const void* p) const noexcept {
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    if (chunks_[i].holds(p, blockSize_, blockCount_)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void CUIFFixedAllocator::deallocate(void* p) {
  TCSI::assertThat(!chunks_.empty() && deallocChunk_ < chunks_.size(), kSource);
  // Outward from the chunk of the last free: blocks freed close together in
  // time mostly lie in one chunk or its neighbours.
  std::size_t down = deallocChunk_;
  std::size_t up = deallocChunk_ + 1 < chunks_.size() ? deallocChunk_ + 1 : kNone;
  std::size_t owner = kNone;
  // Takes turns downward and upward until both ends are passed. With five chunks and a start at 2
  // the order is 2, 3, 1, 4, 0.
  while (owner == kNone && (down != kNone || up != kNone)) {
    if (down != kNone) {
      if (chunks_[down].holds(p, blockSize_, blockCount_)) {
        owner = down;
        break;
      }
      down = down == 0 ? kNone : down - 1;
    }
    if (up != kNone) {
      if (chunks_[up].holds(p, blockSize_, blockCount_)) {
        owner = up;
        break;
      }
      up = up + 1 < chunks_.size() ? up + 1 : kNone;
    }
  }
  TCSI::assertThat(owner != kNone, kSource);
  deallocChunk_ = owner;
  chunks_[owner].deallocate(p, blockSize_);
  if (chunks_[owner].blocksAvailable != blockCount_) return;

  // At most one wholly free chunk, and that one last.
  const std::size_t last = chunks_.size() - 1;
  if (owner == last) {
    if (chunks_.size() >= 2 && chunks_[last - 1].blocksAvailable == blockCount_) {
      chunks_[last].release();
      chunks_.pop_back();
      // Either position may have named the chunk just removed, so both go back to 0, which exists.
      allocChunk_ = deallocChunk_ = 0;
    }
  } else if (chunks_[last].blocksAvailable == blockCount_) {
    chunks_[last].release();
    chunks_.pop_back();
    // Two chunks were free and the last is dropped. The owner stays in its place and serves the
    // next allocation.
    allocChunk_ = deallocChunk_;
  } else {
    // Swaps the descriptions of the chunks, not their blocks, so pointers held by callers stay
    // valid.
    std::swap(chunks_[owner], chunks_[last]);
    allocChunk_ = last;
  }
}

// ---- CUIFSmallObjAllocator ----------------------------------------------

CUIFSmallObjAllocator::CUIFSmallObjAllocator(std::size_t maxObjectSize)
    : maxObjectSize_(maxObjectSize) {}

CUIFSmallObjAllocator::~CUIFSmallObjAllocator() = default;

CUIFSmallObjAllocator& CUIFSmallObjAllocator::instance() {
  static CUIFSmallObjAllocator allocator(kMaxObjectSize);
  return allocator;
}

CUIFSmallObjAllocator::TPools::iterator CUIFSmallObjAllocator::findPool(std::size_t size) {
  // Finds the first pool not smaller than the size, which is also where a new pool belongs: for
  // size 24 among pools 16 and 32 it gives the one of 32.
  return std::lower_bound(pools_.begin(), pools_.end(), size,
                          [](const std::unique_ptr<CUIFFixedAllocator>& pool, std::size_t s) {
                            return *pool < s;
                          });
}

void* CUIFSmallObjAllocator::allocate(std::size_t size) {
  if (size > maxObjectSize_) return ::operator new(size);
  if (lastAlloc_ && lastAlloc_->getBlockSize() == size) return lastAlloc_->allocate();
  auto it = findPool(size);
  if (it == pools_.end() || (*it)->getBlockSize() != size) {
    it = pools_.insert(it, std::make_unique<CUIFFixedAllocator>(size));
    // Pools are held by pointer, so lastAlloc_ survives the insertion. The front pool is a valid
    // value here because deallocate compares its block size before using it.
    lastDealloc_ = pools_.front().get();
  }
  lastAlloc_ = it->get();
  return lastAlloc_->allocate();
}

// The size must be the one given to allocate, since it alone decides between the global allocation
// and a pool.
void CUIFSmallObjAllocator::deallocate(void* p, std::size_t size) {
  if (size > maxObjectSize_) {
    ::operator delete(p);
    return;
  }
  if (lastDealloc_ && lastDealloc_->getBlockSize() == size) {
    lastDealloc_->deallocate(p);
    return;
  }
  auto it = findPool(size);
  TCSI::assertThat(it != pools_.end() && (*it)->getBlockSize() == size, kSource);
  lastDealloc_ = it->get();
  lastDealloc_->deallocate(p);
}

// ---- CUIFSmallObject ----------------------------------------------------

void* CUIFSmallObject::operator new(std::size_t size) {
  return CUIFSmallObjAllocator::instance().allocate(size);
}

// The virtual destructor makes the language pass the size of the complete object, even when it is
// deleted through a base pointer.
void CUIFSmallObject::operator delete(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  CUIFSmallObjAllocator::instance().deallocate(p, size);
}

}  // namespace UIF
