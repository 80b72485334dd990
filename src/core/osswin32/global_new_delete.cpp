// The replacement of every form of the global operator new and delete by the
// counted allocation (see global_allocation.h for the rules).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/osswin32/global_allocation.h"

// Referenced by the link options of the core library, so that this object
// file is part of every program that links it.
extern "C" void vyxCountedAllocationLinked() {}

namespace {
using OSSWin32::kBlockHeaderSize;

// In front of every block: the requested size and the distance back to the
// start of the C-heap block (16, or more for an over-aligned request).
struct SBlockHeader {
  // Must stay the first field: getBlockSize reads it as the first eight bytes of the header.
  std::uint64_t size;
  std::uint64_t offset;
};
static_assert(sizeof(SBlockHeader) == kBlockHeaderSize);

constexpr std::size_t kBaseAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
// With a header at least as large as the default alignment, the first possible block address, 16
// bytes past the heap block's start, is still aligned.
static_assert(kBaseAlignment <= kBlockHeaderSize);

SBlockHeader* headerOf(void* block) noexcept {
  return reinterpret_cast<SBlockHeader*>(static_cast<unsigned char*>(block) - kBlockHeaderSize);
}

// One attempt; null when the C heap has nothing.
void* tryAllocate(std::size_t size, std::size_t alignment) noexcept {
  // Room for header and padding together. The heap start is a multiple of 16, so rounding up to a
  // larger alignment never moves the block further than that alignment from the start.
  const std::size_t front = alignment > kBlockHeaderSize ? alignment : kBlockHeaderSize;
  // Keeps size + front from wrapping to a small request. It returns before anything is counted, so
  // there is nothing to undo.
  if (size > SIZE_MAX - front) return nullptr;
  auto& counter = OSSWin32::globalAllocationCounter();
  // Counted before the heap is asked, so the callback may run even for an attempt that then fails.
  // The count takes the low 32 bits of the size, and release subtracts the same low bits.
  counter.countAllocation(static_cast<std::uint32_t>(size));
  void* raw = std::calloc(1, size + front);  // zero-filled, header included
  if (raw == nullptr) {
    counter.countRelease(static_cast<std::uint32_t>(size));
    return nullptr;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  // Skips the header, then rounds up to the alignment, which must be a power of two for the mask
  // to work. For alignment 64 and a start of 4112: 4112 + 16 + 63 = 4191, masked to 4160, so the
  // offset is 48 and the header occupies 4144 to 4159.
  const std::uintptr_t user =
      (start + kBlockHeaderSize + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
  void* block = reinterpret_cast<void*>(user);
  SBlockHeader header{size, user - start};
  std::memcpy(headerOf(block), &header, sizeof(header));
  return block;
}

// Retries until a block is found or the new-handler ends the loop by throwing or not returning;
// with no handler installed it throws bad_alloc. The handler is fetched anew each round because it
// may have replaced itself.
void* allocate(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* block = tryAllocate(size, alignment)) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

// Goes through the same handler loop, and turns whatever it throws, bad_alloc included, into null.
void* allocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
  try {
    return allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void release(void* block) noexcept {
  if (block == nullptr) return;
  SBlockHeader header;
  // The header is copied out before free, since it lies inside the heap block being given back.
  std::memcpy(&header, headerOf(block), sizeof(header));
  OSSWin32::globalAllocationCounter().countRelease(static_cast<std::uint32_t>(header.size));
  // free needs the address calloc returned, which is the stored offset below the block, not always
  // 16 bytes.
  std::free(static_cast<unsigned char*>(block) - header.offset);
}

// Raises small alignments to the default, so every request reaches tryAllocate with at least that.
std::size_t alignmentOf(std::align_val_t a) noexcept {
  const auto n = static_cast<std::size_t>(a);
  return n < kBaseAlignment ? kBaseAlignment : n;
}
}  // namespace

// A request for 0 bytes still takes a 16-byte header from the heap, so it gets a non-null address
// of its own and adds 0 to the count.
void* operator new(std::size_t size) { return allocate(size, kBaseAlignment); }
void* operator new[](std::size_t size) { return allocate(size, kBaseAlignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocateNoThrow(size, kBaseAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateNoThrow(size, kBaseAlignment);
}
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, alignmentOf(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocate(size, alignmentOf(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateNoThrow(size, alignmentOf(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateNoThrow(size, alignmentOf(a));
}

// All forms of delete end in the same release: size and alignment arguments are ignored because
// the header already records the size and the way back to the heap block.
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  release(block);
}
