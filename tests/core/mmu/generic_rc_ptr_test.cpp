/*
 * Exercises the counted pointer that keeps its count in a separate pooled holder, so the pointee
 * needs no counting code of its own. The tests watch two things: how many squares were deleted,
 * through a global counter, and how many holders are taken from the holder pool, relative to the
 * start of the test. Copies share a holder, reset and assignment let go of the old object, and the
 * last pointer deletes it. The closing tests address the holder class directly.
 */
#include "core/mmu/generic_rc_ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/assertion_catcher.h"

namespace generic_rc_ptr_test {
namespace {

// Atomic because the last release, and with it the destructor, may run on any thread of the
// threaded test.
std::atomic<int> gDeleted{0};

class IShape {
 public:
  // Objects are created as CSquare but held and deleted as IShape, so without a virtual destructor
  // the deletion would be undefined and the counter could miss it.
  virtual ~IShape() = default;
  virtual int corners() const = 0;
};

class CSquare final : public IShape {
 public:
  ~CSquare() override { ++gDeleted; }
  int corners() const override { return 4; }
};

class CGenericRcPtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDeleted = 0;
    // The holder pool is shared by the whole program, so tests compare against the count at their
    // start and not against zero.
    holdersBefore_ = MMU::CCountHolder::getPool().getUsedCount();
  }
  std::int32_t holdersInUse() const {
    return MMU::CCountHolder::getPool().getUsedCount() - holdersBefore_;
  }
  std::int32_t holdersBefore_ = 0;
};

TEST_F(CGenericRcPtrTest, NullPointersEachHaveAHolderOfTheirOwn) {
  MMU::CGenericRcPtr<IShape> a;
  EXPECT_TRUE(a.isNull());
  EXPECT_EQ(a.get(), nullptr);
  MMU::CGenericRcPtr<IShape> b(a);
  EXPECT_TRUE(b.isNull());
  // Copying a null pointer does not share its holder: a and b have taken one each.
  EXPECT_EQ(holdersInUse(), 2);
  b = a;  // two null pointers count as the same: nothing changes
  EXPECT_EQ(holdersInUse(), 2);
}

TEST_F(CGenericRcPtrTest, LastOfTheSharingPointersDeletesTheObjectOnce) {
  {
    MMU::CGenericRcPtr<IShape> first(new CSquare);
    EXPECT_EQ(first.getCount(), 1);
    {
      MMU::CGenericRcPtr<IShape> second(first);
      EXPECT_EQ(first.getCount(), 2);
      EXPECT_EQ(second.get(), first.get());
      EXPECT_EQ(second->corners(), 4);
      // Two pointers to one object use a single holder, which is where their common count of 2
      // lives.
      EXPECT_EQ(holdersInUse(), 1);
    }
    EXPECT_EQ(gDeleted, 0);
    EXPECT_EQ(first.getCount(), 1);
  }
  EXPECT_EQ(gDeleted, 1);
  EXPECT_EQ(holdersInUse(), 0);
}

TEST_F(CGenericRcPtrTest, ResetReleasesTheOldObject) {
  auto* square = new CSquare;
  MMU::CGenericRcPtr<IShape> p(square);
  p.reset(square);  // the object held: nothing changes
  EXPECT_EQ(p.getCount(), 1);
  EXPECT_EQ(gDeleted, 0);
  p.reset(new CSquare);
  EXPECT_EQ(gDeleted, 1);
  EXPECT_EQ(p.getCount(), 1);
  p.reset(nullptr);
  EXPECT_EQ(gDeleted, 2);
  EXPECT_TRUE(p.isNull());
  EXPECT_EQ(holdersInUse(), 1);  // the empty pointer's own holder
}

TEST_F(CGenericRcPtrTest, AssignmentSharesTheOtherObject) {
  MMU::CGenericRcPtr<IShape> a(new CSquare);
  MMU::CGenericRcPtr<IShape> b(new CSquare);
  // b was the sole owner of its square, so the assignment deletes that one and raises the count of
  // a's square to 2.
  b = a;
  EXPECT_EQ(gDeleted, 1);
  EXPECT_EQ(a.getCount(), 2);
  const auto& same = b;  // self-assignment reaches code through an alias
  b = same;
  EXPECT_EQ(a.getCount(), 2);
  MMU::CGenericRcPtr<IShape> empty;
  b = empty;
  EXPECT_TRUE(b.isNull());
  EXPECT_EQ(a.getCount(), 1);
}

TEST_F(CGenericRcPtrTest, DereferencingNullIsAnAssertion) {
  MMU::CGenericRcPtr<IShape> p;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { p->corners(); }), "mmu/defaultconfig/cgenericrcptr");
  EXPECT_EQ(p.get(), nullptr);
}

TEST_F(CGenericRcPtrTest, CopiesReleasedOnAnyThreadDeleteOnce) {
  constexpr int kThreads = 6;
  std::atomic<int> seenAlive{0};
  {
    MMU::CGenericRcPtr<IShape> shared(new CSquare);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The init-capture copies the pointer on the main thread while the closure is built, so each
      // thread's reference is counted before shared lets go below.
      threads.emplace_back([copy = shared, &seenAlive]() mutable {
        for (int i = 0; i < 500; ++i) {
          MMU::CGenericRcPtr<IShape> local(copy);
          MMU::CGenericRcPtr<IShape> another;
          another = local;
          // Each of the 6 threads adds one per turn if the square still answers and nothing has
          // been deleted, which makes 3000 in total.
          if (another->corners() == 4 && gDeleted == 0) ++seenAlive;
        }
      });
    }
    shared.reset(nullptr);  // the threads hold the last references now
    for (auto& thread : threads) thread.join();
  }
  EXPECT_EQ(gDeleted, 1);
  EXPECT_EQ(seenAlive, kThreads * 500);
  EXPECT_EQ(holdersInUse(), 0);
}

TEST(CountHolder, RequestOfAnotherSizeIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { MMU::CCountHolder::operator new(4); }),
            "mmu/defaultconfig/ccountholder");
}

TEST(CountHolder, PoolIsCountHolderWithFiveThousandBlocks) {
  MMU::CUntypedMemPool& pool = MMU::CCountHolder::getPool();
  EXPECT_STREQ(pool.getName(), "CCountHolder");
  EXPECT_EQ(pool.getCapacity(), 5000);
  EXPECT_EQ(pool.getElementSize(), sizeof(MMU::CCountHolder));
}

TEST(CountHolder, EmptyHolderWithACountIsAnAssertion) {
  // A local object does not go through the class's operator new, so this holder takes no block
  // from the pool.
  MMU::CCountHolder holder;
  holder.addRef();  // not what a pointer does with an empty holder
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { holder.release(); }), "mmu/defaultconfig/ccountholder");
}

}  // namespace
}  // namespace generic_rc_ptr_test
