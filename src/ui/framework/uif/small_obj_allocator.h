// The small-object allocator of the UI framework: one pool per object size,
// from which every `CUIFSmallObject` of up to 64 bytes takes its memory.
//
// How it works. A pool (`CUIFFixedAllocator`) carves blocks of its one size
// out of chunks of about 2048 bytes (2048 / size blocks, at most 255: block
// indices are single bytes). The free blocks of a chunk form a list through
// their first byte, so a pop or a push costs a few byte operations. A pool
// remembers the chunk that served the last allocation and the one that took
// the last free; a free searches outward from the latter. When a chunk
// becomes wholly free the pool keeps at most one such chunk, always last.
//
// The allocator (`CUIFSmallObjAllocator`) keeps its pools sorted by block
// size, each held by pointer, and remembers the pools of the last allocation
// and the last free, so that runs of one size skip the search. Larger
// objects go to the global allocation.
//
// Threads: none. Every UI object is made, shared and destroyed on the screen
// window thread, so nothing here takes a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace UIF {

// The pool of one block size.
class CUIFFixedAllocator {
 public:
  // One chunk of the pool: its storage, the first free block and the count
  // of free blocks.
  struct CChunk {
    unsigned char* data = nullptr;
    std::uint8_t firstAvailable = 0;
    std::uint8_t blocksAvailable = 0;

    void init(std::size_t blockSize, std::uint8_t blockCount);
    void* allocate(std::size_t blockSize) noexcept;
    void deallocate(void* p, std::size_t blockSize);
    void release() noexcept;
    bool holds(const void* p, std::size_t blockSize, std::uint8_t blockCount) const noexcept;
  };

  // A block size of 0 is an assertion failure.
  explicit CUIFFixedAllocator(std::size_t blockSize);
  // The last chunk with a live block is an assertion failure.
  ~CUIFFixedAllocator();
  CUIFFixedAllocator(const CUIFFixedAllocator&) = delete;
  CUIFFixedAllocator& operator=(const CUIFFixedAllocator&) = delete;

  void* allocate();
  // A pointer in none of the pool's chunks, or not on a block boundary, is
  // an assertion failure.
  void deallocate(void* p);

  std::size_t getBlockSize() const noexcept { return blockSize_; }
  std::uint8_t getBlockCount() const noexcept { return blockCount_; }
  std::size_t getChunkCount() const noexcept { return chunks_.size(); }
  // The index of the chunk that holds the block, or -1.
  std::int32_t getChunkIndexOf(const void* p) const noexcept;
  std::uint8_t getBlocksAvailable(std::size_t chunk) const noexcept {
    return chunks_[chunk].blocksAvailable;
  }

  // Blocks per chunk for a block size: 2048 / size, at most 255.
  static std::size_t blockCountFor(std::size_t blockSize) noexcept;

  friend bool operator<(const CUIFFixedAllocator& pool, std::size_t size) noexcept {
    return pool.blockSize_ < size;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t blockSize_;
  std::uint8_t blockCount_;
  std::vector<CChunk> chunks_;
  // Positions in `chunks_`, or kNone.
  std::size_t allocChunk_ = kNone;
  std::size_t deallocChunk_ = kNone;
};

// The allocator of the process: pools per size up to the maximum object size.
class CUIFSmallObjAllocator {
 public:
  static constexpr std::size_t kMaxObjectSize = 64;

  explicit CUIFSmallObjAllocator(std::size_t maxObjectSize = kMaxObjectSize);
  ~CUIFSmallObjAllocator();
  CUIFSmallObjAllocator(const CUIFSmallObjAllocator&) = delete;
  CUIFSmallObjAllocator& operator=(const CUIFSmallObjAllocator&) = delete;

  // The one allocator of the process, built on first use.
  static CUIFSmallObjAllocator& instance();

  void* allocate(std::size_t size);
  // A size without a pool is an assertion failure.
  void deallocate(void* p, std::size_t size);

  std::size_t getPoolCount() const noexcept { return pools_.size(); }
  const CUIFFixedAllocator& getPool(std::size_t i) const noexcept { return *pools_[i]; }
  // The pools of the last allocation and the last free (null when none).
  const CUIFFixedAllocator* getLastAlloc() const noexcept { return lastAlloc_; }
  const CUIFFixedAllocator* getLastDealloc() const noexcept { return lastDealloc_; }

 private:
  using TPools = std::vector<std::unique_ptr<CUIFFixedAllocator>>;
  TPools::iterator findPool(std::size_t size);

  TPools pools_;
  CUIFFixedAllocator* lastAlloc_ = nullptr;
  CUIFFixedAllocator* lastDealloc_ = nullptr;
  std::size_t maxObjectSize_;
};

// The root of the UI framework's objects: their memory comes from the
// small-object allocator, and goes back to it with the object's own size.
class CUIFSmallObject {
 public:
  CUIFSmallObject() = default;
  virtual ~CUIFSmallObject() = default;

  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

}  // namespace UIF
