/*
 * Checks the update package's event classes from four sides: the ids they carry, telling a type by
 * its id, the memory pool behind each class's new, and how an argument is held. The pool test
 * needs buildStatics() first, then swaps in its own memory callbacks, which note pool names in a
 * global list, and puts the former ones back at its end. The argument tests compare a counted
 * pointer, which the event shares, with a plain one.
 */
#include "update/auc/auc_events.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/mmu/bad_alloc.h"
#include "support/pooled_event.h"

#include "update/auc/auc_statics.h"

namespace auc_events_test {
namespace {

class CCountedReader final : public SDDI::CDeviceCatalogReader {
 public:
  bool read(SERI::ISerializable&) override { return true; }
};


TEST(AUCEvents, TheFifteenClassesCarryTheIds1401To1415InOrder) {
  const std::array<oxf::OMEventId, 15> ids = {
      AUC::evAUCStartMode::kId,
      AUC::evAUCDeviceNotificationReiveDevice::kId,
      AUC::evAUCLogicDeviceReceiveFolder::kId,
      AUC::evAUCGetNextChild::kId,
      AUC::evAUCLogicDeviceReceiveWriter::kId,
      AUC::evAUCLogicDeviceReceiveReader::kId,
      AUC::evAUCPrepareModeChange::kId,
      AUC::evAUCLogicDeviceReceiveEntry::kId,
      AUC::evAUCTaskSucceeded::kId,
      AUC::evAUCGetPreferredMode::kId,
      AUC::evAUCTaskStart::kId,
      AUC::evAUCTaskFailed::kId,
      AUC::evAUCEnterMode::kId,
      AUC::evAUCRestartSystem::kId,
      AUC::evAUCVisitEntry::kId,
  };
  // The list order is the expected order: index 0 must be 1401 and index 14 must be 1415. The
  // index in the message names the class that is off.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], 1401 + static_cast<oxf::OMEventId>(i)) << i;
}

TEST(AUCEvents, AnEventTellsItsTypeByItsId) {
  const AUC::evAUCTaskFailed failed(2);
  const AUC::evAUCTaskSucceeded succeeded;
  EXPECT_TRUE(AUC::evAUCTaskFailed::isTypeOf(failed));
  EXPECT_FALSE(AUC::evAUCTaskFailed::isTypeOf(succeeded));
  EXPECT_TRUE(AUC::evAUCTaskSucceeded::isTypeOf(succeeded));
  EXPECT_EQ(failed.getArgument(), 2);
}

std::vector<std::string> gEmptyPools;  // NOLINT: the pool callbacks are plain functions
void onPoolEmpty(const char* name, std::int32_t /*unused*/) { gEmptyPools.emplace_back(name); }
void onPoolLow(const char* /*name*/, std::int32_t /*free*/) {}

TEST(AUCEvents, EachClassHasAPoolOfEightNamedByItAndANinthEventComesFromTheHeap) {
  AUC::buildStatics();
  vyxtest::expectEventFromItsPool<AUC::evAUCTaskFailed>("evAUCTaskFailed", 8, 3);
  vyxtest::expectEventFromItsPool<AUC::evAUCVisitEntry>("evAUCVisitEntry", 8, AUC::TCatalogNodeConstPtr());
  vyxtest::expectEventFromItsPool<AUC::evAUCDeviceNotificationReiveDevice>(
      "evAUCDeviceNotificationReiveDevice", 8, nullptr);
  // The list is global, so a repeated run in the same process would still find the names of the
  // run before.
  gEmptyPools.clear();
  const auto emptyBefore = MMU::CBadAlloc::setMemoryPoolEmptyCallback(onPoolEmpty);
  const auto lowBefore = MMU::CBadAlloc::setMemoryPoolLowCallback(onPoolLow);
  ASSERT_EQ(AUC::evAUCGetNextChild::getFreeCount(), 8);
  std::vector<oxf::OMEvent*> alive;
  for (int i = 0; i < 8; ++i) alive.push_back(new AUC::evAUCGetNextChild());
  EXPECT_EQ(AUC::evAUCGetNextChild::getFreeCount(), 0);
  // Another class's pool is not touched.
  EXPECT_EQ(AUC::evAUCTaskStart::getFreeCount(), 8);
  // With 0 blocks free the ninth event still gets made, but its address lies outside the pool. Its
  // delete must not count as a returned block: the count ends at 8, not 9.
  oxf::OMEvent* ninth = new AUC::evAUCGetNextChild();
  EXPECT_EQ(AUC::evAUCGetNextChild::getPool().indexOf(ninth), MMU::CUntypedMemPool::kNoIndex);
  delete ninth;
  for (oxf::OMEvent* event : alive) delete event;
  EXPECT_EQ(AUC::evAUCGetNextChild::getFreeCount(), 8);
  MMU::CBadAlloc::setMemoryPoolEmptyCallback(emptyBefore);
  MMU::CBadAlloc::setMemoryPoolLowCallback(lowBefore);
  // Nine allocations give exactly one report.
  EXPECT_EQ(gEmptyPools, std::vector<std::string>{"evAUCGetNextChild"});
}

TEST(AUCEvents, ACountedArgumentIsHeldWhileTheEventLives) {
  auto* reader = new CCountedReader();
  const SDDI::TCatalogReaderPtr held(reader);
  ASSERT_EQ(reader->getRefCount(), 1);
  {
    const AUC::evAUCLogicDeviceReceiveReader event(held);
    // One count belongs to held, the second to the event; the event's end gives its own back.
    EXPECT_EQ(reader->getRefCount(), 2);
    EXPECT_EQ(event.getArgument().get(), reader);
  }
  EXPECT_EQ(reader->getRefCount(), 1);
}

TEST(AUCEvents, APlainPointerArgumentIsPassedAsItIs) {
  const AUC::evAUCDeviceNotificationReiveDevice none(nullptr);
  EXPECT_EQ(none.getArgument(), nullptr);
}

}  // namespace
}  // namespace auc_events_test
