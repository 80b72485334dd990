// Pool handles of the parameter package's pooled classes: objects made after
// their pool ran dry come from the global allocation and still get a handle,
// so parameters, their extra data and observer lists work with them as with
// pooled ones, and their handles are given back when they go.
#include "parameters/pari/pool_handles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/mmu/pool_reports.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_observer_registry.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace pool_handles_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::kNoHandle;
using PARI::TParameterPtr;

// Takes every free block of a class's pool while it lives.
template <class T, class... Args>
class CPoolDrain {
 public:
  explicit CPoolDrain(Args... args) {
    while (T::getPool().getFreeCount() > 0) blocks_.emplace_back(new T(args...));
  }

 private:
  std::vector<std::unique_ptr<T>> blocks_;
};

// Every block of a pool, the first and the last among them, is found again
// by its handle, whichever blocks were taken before.
template <class T, class... Args>
void expectEveryPooledObjectFoundByItsHandle(Args... args) {
  std::vector<std::unique_ptr<T>> taken;
  while (T::getPool().getFreeCount() > 0) taken.emplace_back(new T(args...));
  ASSERT_FALSE(taken.empty());
  std::vector<bool> seen(T::kCapacity, false);
  for (const std::unique_ptr<T>& object : taken) {
    const std::uint16_t handle = T::toHandle(object.get());
    ASSERT_LT(handle, T::kCapacity);
    EXPECT_EQ(handle, T::getPool().indexOf(object.get()));
    EXPECT_EQ(T::fromHandle(handle), object.get()) << "handle " << handle;
    seen[handle] = true;
  }
  EXPECT_TRUE(seen.front() || T::getPool().getUsedCount() > static_cast<std::int32_t>(taken.size()));
  EXPECT_TRUE(seen.back() || T::getPool().getUsedCount() > static_cast<std::int32_t>(taken.size()));
  EXPECT_EQ(T::fromHandle(kNoHandle), nullptr);
}

TEST(PoolHandles, EveryPooledObjectIsFoundAgainByItsHandle) {
  vyxtest::CPoolReportRecorder reports;
  expectEveryPooledObjectFoundByItsHandle<CVariant>(std::int32_t{7});
  expectEveryPooledObjectFoundByItsHandle<CParameter>(PARI::SEW_PATTERN_TYPE);
}

TEST(PoolHandles, AVariantMadeAfterThePoolRanDryIsHeldByHandleLikeAnyOther) {
  vyxtest::CPoolReportRecorder reports;
  const CPoolDrain<CVariant> drain;
  auto* late = new CVariant(std::int32_t{42});
  EXPECT_EQ(CVariant::getPool().indexOf(late), kNoHandle) << "from the global allocation";
  const std::uint16_t handle = CVariant::toHandle(late);
  EXPECT_GE(handle, CVariant::kCapacity);
  EXPECT_NE(handle, kNoHandle);
  EXPECT_EQ(CVariant::fromHandle(handle), late);
  {
    const TParameterPtr parameter(new CParameter(PARI::SEW_PATTERN_TYPE, late));
    parameter->setTemp(new CVariant(std::int32_t{43}));
    EXPECT_EQ(parameter->getValue(PARI::DEFAULT, false), late);
    EXPECT_EQ(parameter->getValue(PARI::TEMP, true)->getLong(), 43);
    const TParameterPtr copy(CParameter::clone(parameter.get()));
    EXPECT_EQ(copy->getValue(PARI::DEFAULT, false)->getLong(), 42);
  }
  // Gone with the parameters: its handle names nothing, and handles are
  // given again (more objects come and go than there are handles).
  EXPECT_EQ(CVariant::fromHandle(handle), nullptr);
  for (int i = 0; i < 0x10000 - CVariant::kCapacity + 10; ++i) {
    const PARI::TVariantPtr next(new CVariant(std::int32_t{i}));
    ASSERT_NE(CVariant::toHandle(next.get()), kNoHandle);
  }
  ASSERT_EQ(reports.empty.size(), 1u);
  EXPECT_EQ(reports.empty.front().pool, "CVariant");
}

TEST(PoolHandles, ExtraDataFromTheGlobalAllocationServesItsParameter) {
  vyxtest::CPoolReportRecorder reports;
  const CPoolDrain<PARI::CParameterAdditionalData> drain;
  const TParameterPtr parameter(new CParameter(PARI::SEW_PATTERN_TYPE, new CVariant(std::int32_t{0}),
                                               new CVariant(std::int32_t{0}),
                                               new CVariant(std::int32_t{10})));
  parameter->setTemp(new CVariant(std::int32_t{9}));
  parameter->setMaxOverride(new CVariant(std::int32_t{8}));
  EXPECT_EQ(parameter->getMax()->getLong(), 8);
  EXPECT_EQ(parameter->getValue(PARI::TEMP, true)->getLong(), 8);
  struct CCounter final : CParameter::CParameterCB {
    void onParameterChanged(CParameter&) override { ++calls; }
    int calls = 0;
  } counter;
  parameter->addCallback(&counter);
  parameter->clearTemp();
  EXPECT_EQ(counter.calls, 1);
  ASSERT_EQ(reports.empty.size(), 1u);
  EXPECT_EQ(reports.empty.front().pool, "CParameterAdditionalData");
}

class CObserver final : public PARI::IParamObserver {
 public:
  void onParameterValue(const PARI::TParameterConstPtr& parameter) override {
    values.push_back(parameter->getId());
  }
  void onParameterIncrement(const PARI::TParameterConstPtr&) override {}
  std::vector<std::int32_t> values;
};

TEST(PoolHandles, AListNodeFromTheGlobalAllocationIsAListHeadLikeAnyOther) {
  vyxtest::CPoolReportRecorder reports;
  CObserver filler;
  const CPoolDrain<PARI::CLinkNode, PARI::CLinkNode*, PARI::IParamObserver*> drain(nullptr, &filler);
  PARI::CParameterObserverRegistry registry;
  CObserver first;
  CObserver second;
  EXPECT_TRUE(registry.registerObserver(59, &first));
  EXPECT_TRUE(registry.registerObserver(59, &second));
  registry.notifyValue(TParameterPtr(new CParameter(59)));
  EXPECT_EQ(first.values.size(), 1u);
  EXPECT_EQ(second.values.size(), 1u);
  EXPECT_TRUE(registry.unregisterObserver(59, &first));
  registry.notifyValue(TParameterPtr(new CParameter(59)));
  EXPECT_EQ(first.values.size(), 1u);
  EXPECT_EQ(second.values.size(), 2u);
  ASSERT_EQ(reports.empty.size(), 1u);
  EXPECT_EQ(reports.empty.front().pool, "CLinkNode");
}

}  // namespace
}  // namespace pool_handles_test
