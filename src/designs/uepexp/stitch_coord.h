// One stitch entry of the design model: a node of the singly linked list of
// a stop layer, with its absolute position in 0.1 mm, its visibility and its
// kind (UEPI::EStitchKind).
//
// Entries come from one paged pool of blocks of the entry's own size, made at
// program start. `allocate` is the one way to a new entry: it watches the
// exception manager's low-memory flag every 1001 allocations, and once that
// flag was seen it refuses every entry for the rest of the run (one error
// line tells so). Every creator treats a refusal as lack of memory and stops
// building. The counter and the refusal are process-wide.
//
// Room. The pool holds at most `kCapacity` entries: beyond it an entry is
// refused as it is when memory is low, but only while the pool is full (one
// error line a time it fills up). A reader of a design file stops sooner, at
// `kReadRoom` live entries, so that a design whose stitches would not leave
// room for what placing, recalculating and stitching out need is refused
// whole before it comes near the machine's memory; the gap to the capacity
// is the room of the copies and recalculated stitches of the designs in the
// hoop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/mmu/paged_pool.h"
#include "designs/uepi/iterators.h"

namespace UEPExp {

class CStitchCoord {
 public:
  static constexpr std::uint8_t kVisible = 0x80;
  static constexpr std::size_t kCapacity = 450'000;
  static constexpr std::size_t kReadRoom = 150'000;

  // A visible plain stitch at (0, 0) without a next entry, or none when
  // entries are refused.
  static CStitchCoord* allocate();

  // Only blocks of the entry's own size: any other size is an assertion
  // failure.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;
  static MMU::CPagedPool& getPool();

  bool isVisible() const noexcept { return (flags & kVisible) != 0; }
  // Visible and not a jump.
  bool isStitch() const noexcept { return isVisible() && kind != UEPI::eStitchKindJump; }
  bool isStopMarker() const noexcept {
    return kind == UEPI::eStitchKindStop || kind == UEPI::eStitchKindTrim;
  }
  // An auxiliary jump: hidden, kind 1, at the given position.
  void makeHiddenJump(float atX, float atY) noexcept {
    x = atX;
    y = atY;
    flags = 0;
    kind = UEPI::eStitchKindJump;
  }

  // Forgets the allocations counted and a refusal: a fresh run.
  static void resetAllocationGuard() noexcept;
  // The entries made and not yet deleted, process-wide, with the blocks
  // that batches hold for entries still to come.
  static std::size_t getLiveCount() noexcept;
  // Deletes the chain that starts there (null: none), giving its blocks back
  // to the pool a batch at a time.
  static void deleteChain(CStitchCoord* first) noexcept;

  CStitchCoord* next = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t flags = kVisible;
  std::uint8_t kind = UEPI::eStitchKindStitch;

 private:
  friend class CStitchCoordBatch;
  CStitchCoord() = default;
};

// Entries for a reader that makes many in a row: their blocks come from the
// pool a batch at a time, one lock of the pool per batch instead of one per
// entry. Each entry is made as `CStitchCoord::allocate` makes it, counted by
// the low-memory watch and refused as it refuses; it is deleted as any other.
// The blocks taken and not used go back to the pool when the batch ends;
// so does their room, which the batch takes with them.
class CStitchCoordBatch {
 public:
  // Refuses entries once the pool holds `room` live ones (at most the
  // capacity).
  explicit CStitchCoordBatch(std::size_t room = CStitchCoord::kCapacity) noexcept : room_(room) {}
  ~CStitchCoordBatch();
  CStitchCoordBatch(const CStitchCoordBatch&) = delete;
  CStitchCoordBatch& operator=(const CStitchCoordBatch&) = delete;

  CStitchCoord* allocate();
  // Whether the last refusal was for want of room (rather than memory
  // found low).
  bool wasOutOfRoom() const noexcept { return outOfRoom_; }

 private:
  static constexpr std::size_t kBlocks = 64;
  std::array<void*, kBlocks> blocks_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  std::size_t room_;
  bool outOfRoom_ = false;
};

}  // namespace UEPExp
