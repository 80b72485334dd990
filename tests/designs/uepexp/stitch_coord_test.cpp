#include "designs/uepexp/stitch_coord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "designs/uepexp/stop_layer.h"
#include "designs/uepexp/stitch_iterator.h"
#include "support/assertion_catcher.h"
#include "support/exm_mgr_double.h"
#include "support/trace_capture.h"
#include "system/sym/manager_slot.h"
#include "designs/uepexp/design_builder.h"
#include "designs/uepexp/design_stream.h"

namespace stitch_coord_test {
namespace {

using UEPExp::CStitchCoord;

constexpr const char* kRefusal = "UEPExp/Error/Default> Allocate UEPExp::CStitchCoord failed! Not enough Memory!";

// An exception manager in its slot whose low-memory flag the test sets, and
// a fresh allocation count.
class StitchCoordMemory : public testing::Test {
 protected:
  void SetUp() override {
    CStitchCoord::resetAllocationGuard();
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
  }
  void TearDown() override {
    for (CStitchCoord* entry : entries_) delete entry;
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    CStitchCoord::resetAllocationGuard();
  }
  // Allocates n entries; answers how many were refused.
  int allocate(int n) {
    int refused = 0;
    for (int i = 0; i < n; ++i) {
      CStitchCoord* const entry = CStitchCoord::allocate();
      if (entry == nullptr) {
        ++refused;
      } else {
        entries_.push_back(entry);
      }
    }
    return refused;
  }

  vyxtest::CExmMGRDouble exm_{[](EXMI::IException&) {}};
  vyxtest::CTraceCapture trace_;
  std::vector<CStitchCoord*> entries_;
};

TEST_F(StitchCoordMemory, ANewEntryIsAVisiblePlainStitchAtTheOrigin) {
  CStitchCoord* const entry = CStitchCoord::allocate();
  ASSERT_NE(entry, nullptr);
  entries_.push_back(entry);
  EXPECT_EQ(entry->next, nullptr);
  EXPECT_EQ(entry->x, 0.0f);
  EXPECT_EQ(entry->y, 0.0f);
  EXPECT_EQ(entry->flags, 0x80);
  EXPECT_EQ(entry->kind, 0);
  EXPECT_EQ(CStitchCoord::getPool().getElementSize(), sizeof(CStitchCoord));
}

TEST_F(StitchCoordMemory, WithMemoryLowThe1001stAllocationSinceTheLastCheckAndAllLaterAreRefused) {
  EXPECT_EQ(allocate(1000), 0);
  exm_.setMemoryLow(true);
  EXPECT_EQ(allocate(1), 1);
  EXPECT_EQ(trace_.count(kRefusal), 1u);
  exm_.setMemoryLow(false);  // the refusal holds for the rest of the run
  EXPECT_EQ(allocate(2500), 2500);
  EXPECT_EQ(trace_.count(kRefusal), 1u);
  EXPECT_EQ(entries_.size(), 1000u);
}

TEST_F(StitchCoordMemory, TheFlagIsLookedAtOnlyEvery1001Allocations) {
  EXPECT_EQ(allocate(1001), 0);  // looked at once, not low
  exm_.setMemoryLow(true);
  EXPECT_EQ(allocate(1000), 0);
  EXPECT_EQ(trace_.count(kRefusal), 0u);
  EXPECT_EQ(allocate(1), 1);
  EXPECT_EQ(trace_.count(kRefusal), 1u);
}

TEST_F(StitchCoordMemory, WithoutAnExceptionManagerNothingIsRefused) {
  SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
  exm_.setMemoryLow(true);
  EXPECT_EQ(allocate(2002), 0);
  SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
  EXPECT_EQ(trace_.count(kRefusal), 0u);
}

TEST_F(StitchCoordMemory, ARefusedCopyEndsWithTheEntriesCopiedSoFar) {
  auto layer = vyxtest::makeLayer({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  layer->setRed(9);
  layer->setThreadNumber("1801");
  EXPECT_EQ(allocate(994), 0);  // 998 since the last look: two more are served
  exm_.setMemoryLow(true);
  const std::unique_ptr<UEPExp::CStopLayer> copy(layer->copy());
  EXPECT_EQ(vyxtest::pointsOf(*copy), (std::vector<vyxtest::SPoint>{{1, 1}, {2, 2}}));
  EXPECT_TRUE(copy->hasSameThread(*layer));
}

TEST_F(StitchCoordMemory, RefusedEntriesEndSplittingWithoutBreakingTheLists) {
  auto first = vyxtest::makeLayer({{0, 0}, {1000, 0}});
  auto second = vyxtest::makeLayer({{5000, 0, 1}, {5001, 0}});
  first->setNext(second.get());
  EXPECT_EQ(allocate(990), 0);  // 994 since the last look: six more are served
  exm_.setMemoryLow(true);
  UEPExp::CStitchIterator walk(first.get());
  walk.splitLongStitches(127, true);
  EXPECT_EQ(walk.getCount(), 4 + 6);
  walk.splitLongStitches(127, false);
  EXPECT_EQ(walk.getCount(), 4 + 6);
  EXPECT_EQ(trace_.count(kRefusal), 1u);
  walk.removeHiddenEntries();
  EXPECT_EQ(vyxtest::pointsOf(*first), (std::vector<vyxtest::SPoint>{{0, 0}, {1000, 0}}));
  EXPECT_EQ(vyxtest::pointsOf(*second), (std::vector<vyxtest::SPoint>{{5000, 0, 1}, {5001, 0}}));
}

// A batch's entries are plain new entries, counted and refused as single
// allocations are; the blocks it took and did not use go back when it ends,
// and a deleted chain gives every block back.
TEST_F(StitchCoordMemory, ABatchMakesEntriesAsSingleAllocationsDoAndGivesBackWhatItDidNotUse) {
  const std::size_t before = CStitchCoord::getPool().getUsedCount();
  CStitchCoord* first = nullptr;
  {
    UEPExp::CStitchCoordBatch batch;
    CStitchCoord* last = nullptr;
    EXPECT_EQ(allocate(997), 0);  // 997 since the last look: three more are served
    exm_.setMemoryLow(true);
    for (int i = 0; i < 5; ++i) {
      CStitchCoord* const entry = batch.allocate();
      if (entry == nullptr) continue;
      EXPECT_EQ(entry->next, nullptr);
      EXPECT_EQ(entry->x, 0.0f);
      EXPECT_EQ(entry->flags, 0x80);
      EXPECT_EQ(entry->kind, 0);
      entry->x = static_cast<float>(i);
      (last == nullptr ? first : last->next) = entry;
      last = entry;
    }
    EXPECT_EQ(trace_.count(kRefusal), 1u);
    EXPECT_EQ(allocate(1), 1);
  }
  std::vector<float> made;
  for (const CStitchCoord* e = first; e != nullptr; e = e->next) made.push_back(e->x);
  EXPECT_EQ(made, (std::vector<float>{0.0f, 1.0f, 2.0f}));
  EXPECT_EQ(CStitchCoord::getPool().getUsedCount(), before + 997 + 3);
  CStitchCoord::deleteChain(first);
  EXPECT_EQ(CStitchCoord::getPool().getUsedCount(), before + 997);
}

// The pool's capacity bounds the entries whatever makes them: a full pool
// refuses (one line each time it fills up) until an entry is deleted, and a
// batch with less room stops at its room.
TEST_F(StitchCoordMemory, AFullPoolRefusesEntriesWithOneLineUntilOneIsDeleted) {
  constexpr const char* kFull = "Allocate UEPExp::CStitchCoord failed! The pool is full (450000 entries)";
  const std::size_t before = CStitchCoord::getLiveCount();
  ASSERT_LT(before, CStitchCoord::kReadRoom);
  {
    UEPExp::CStitchCoordBatch reader(CStitchCoord::kReadRoom);
    std::vector<CStitchCoord*> read;
    for (std::size_t i = before; i < CStitchCoord::kReadRoom; ++i) read.push_back(reader.allocate());
    EXPECT_EQ(std::count(read.begin(), read.end(), nullptr), 0);
    EXPECT_EQ(reader.allocate(), nullptr) << "a reader stops at its room";
    EXPECT_TRUE(reader.wasOutOfRoom());
    EXPECT_EQ(trace_.count(kFull), 0u) << "the pool itself is not full";
    EXPECT_EQ(allocate(1), 0) << "others still have room";
    for (CStitchCoord* entry : read) delete entry;
  }
  EXPECT_EQ(CStitchCoord::getLiveCount(), before + 1);
  EXPECT_EQ(allocate(static_cast<int>(CStitchCoord::kCapacity - before - 1)), 0);
  EXPECT_EQ(CStitchCoord::getLiveCount(), CStitchCoord::kCapacity);
  EXPECT_EQ(allocate(3), 3);
  UEPExp::CStitchCoordBatch batch;
  EXPECT_EQ(batch.allocate(), nullptr);
  EXPECT_TRUE(batch.wasOutOfRoom());
  EXPECT_EQ(trace_.count(kFull), 1u);
  delete entries_.back();
  entries_.pop_back();
  EXPECT_EQ(allocate(1), 0) << "the room of the deleted entry";
  EXPECT_EQ(allocate(1), 1);
  EXPECT_EQ(trace_.count(kFull), 2u) << "filled up again";
  EXPECT_EQ(trace_.count(kRefusal), 0u) << "memory was never low";
}

// A design is read whole or not at all: entries refused for low memory
// refuse the stream instead of leaving a design cut short.
TEST_F(StitchCoordMemory, EntriesRefusedWhileADesignIsReadRefuseTheDesign) {
  vyxtest::TBytes bytes;
  for (int i = 0; i < 3000; ++i) bytes.insert(bytes.end(), {0x01, 0x00});
  EXPECT_EQ(vyxtest::refusalOf(bytes), "") << "memory not low";
  exm_.setMemoryLow(true);
  EXPECT_EQ(vyxtest::refusalOf(bytes), "Not enough Memory! The machine's memory is low.");
  EXPECT_EQ(trace_.count(kRefusal), 1u);
}

TEST(StitchCoord, TheEntryHasItsOwnSizeAndAnyOtherSizeIsAnAssertion) {
  // A pointer link, two floats and two bytes: 24 bytes on a 64-bit host.
  EXPECT_EQ(sizeof(CStitchCoord), sizeof(void*) == 8 ? 24u : 16u);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)CStitchCoord::operator new(16); }),
            sizeof(CStitchCoord) == 16 ? "" : "uepexp/defaultconfig/cstitchcoord");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)CStitchCoord::operator new(sizeof(CStitchCoord) + 8); }),
            "uepexp/defaultconfig/cstitchcoord");
}

TEST(StitchCoord, KnowsItsStitchesAndStopMarkers) {
  struct SCase {
    std::uint8_t flags, kind;
    bool stitch, stopMarker;
  };
  const SCase cases[] = {{0x80, 0, true, false}, {0x80, 1, false, false}, {0x00, 0, false, false},
                         {0x80, 4, true, true},  {0x80, 5, true, true},   {0x00, 1, false, false},
                         {0x80, 6, true, false}};
  for (const SCase& c : cases) {
    CStitchCoord* const entry = CStitchCoord::allocate();
    entry->flags = c.flags;
    entry->kind = c.kind;
    EXPECT_EQ(entry->isStitch(), c.stitch) << int{c.flags} << " " << int{c.kind};
    EXPECT_EQ(entry->isStopMarker(), c.stopMarker) << int{c.kind};
    delete entry;
  }
}

}  // namespace
}  // namespace stitch_coord_test
