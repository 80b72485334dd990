/*
 * Exercises the counted pointer for objects that carry their own count, in its writable and its
 * const form. The pointers call addRef and release on the pointee, and the test class deletes
 * itself when the count reaches zero. Reading the count after each step shows whether a copy, move
 * or assignment took or gave up a reference, while a global counter shows the deletion. The last
 * test drops copies on several threads at once.
 */
#include "core/mmu/rc_ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "core/ossi/os_service_mgr.h"
#include "support/assertion_catcher.h"

namespace rc_ptr_test {
namespace {

std::atomic<int> gDeleted{0};

// A pointee that counts itself, as the parameters and catalog nodes do.
class CCounted {
 public:
  void addRef() { OSSI::IOSServiceMGR::lockedIncrement16(count_); }
  void release() {
    // The decision uses the value returned by the decrement and does not read count_ again.
    // Otherwise two threads releasing together could both see 0 and delete twice.
    if (OSSI::IOSServiceMGR::lockedDecrement16(count_) == 0) delete this;
  }
  std::int16_t count() const { return count_; }
  int value = 42;

 private:
  // Private, so code outside the class can neither delete an object directly nor create one on the
  // stack; release() is the way to end it.
  ~CCounted() { ++gDeleted; }
  std::int16_t count_ = 0;
};

class CRcPtrTest : public ::testing::Test {
 protected:
  void SetUp() override { gDeleted = 0; }
};

TEST_F(CRcPtrTest, CountsCopiesAndDeletesWithTheLast) {
  auto* object = new CCounted;
  {
    MMU::CRcPtr<CCounted> a(object);
    EXPECT_EQ(object->count(), 1);
    MMU::CRcPtr<CCounted> b(a);
    EXPECT_EQ(object->count(), 2);
    EXPECT_EQ(b->value, 42);
  }
  EXPECT_EQ(gDeleted, 1);
}

TEST_F(CRcPtrTest, AssigningTheObjectHeldChangesNothing) {
  auto* object = new CCounted;
  MMU::CRcPtr<CCounted> p(object);
  // Releasing first would take the count from 1 to 0 and delete the object before it could be
  // taken again.
  p = object;
  EXPECT_EQ(object->count(), 1);
  const auto& same = p;  // self-assignment reaches code through an alias
  p = same;
  EXPECT_EQ(object->count(), 1);
}

TEST_F(CRcPtrTest, AssigningAnotherObjectReleasesTheOld) {
  auto* second = new CCounted;
  MMU::CRcPtr<CCounted> p(new CCounted);
  MMU::CRcPtr<CCounted> q(second);
  // The first object was held by p alone and is deleted; the second is now held by p and q, hence
  // 2.
  p = q;
  EXPECT_EQ(gDeleted, 1);
  EXPECT_EQ(second->count(), 2);
  p = nullptr;
  EXPECT_TRUE(p.isNull());
  EXPECT_EQ(second->count(), 1);
}

TEST_F(CRcPtrTest, MovingKeepsTheCount) {
  auto* object = new CCounted;
  MMU::CRcPtr<CCounted> a(object);
  // The reference changes hands: a becomes empty and the count stays 1, where a copy would have
  // made it 2.
  MMU::CRcPtr<CCounted> b(std::move(a));
  EXPECT_TRUE(a.isNull());
  EXPECT_EQ(object->count(), 1);
  MMU::CRcPtr<CCounted> c;
  c = std::move(b);
  EXPECT_EQ(c.get(), object);
  EXPECT_EQ(object->count(), 1);
}

TEST_F(CRcPtrTest, ReleaseEmptiesThePointer) {
  MMU::CRcPtr<CCounted> p(new CCounted);
  p.release();
  EXPECT_TRUE(p.isNull());
  EXPECT_EQ(gDeleted, 1);
  // The pointer is already empty, so a second release must not reach the deleted object.
  p.release();
  EXPECT_EQ(gDeleted, 1);
}

TEST_F(CRcPtrTest, ConstPointerSharesTheCountReadOnly) {
  auto* object = new CCounted;
  MMU::CRcPtr<CCounted> writable(object);
  {
    // The const form counts on the same object, so it keeps the object alive just as a writable
    // pointer does.
    MMU::CRcPtrConst<CCounted> readable(writable);
    EXPECT_EQ(object->count(), 2);
    EXPECT_EQ(readable->value, 42);
    static_assert(std::is_same_v<decltype(readable.get()), const CCounted*>);
  }
  EXPECT_EQ(object->count(), 1);
}

TEST_F(CRcPtrTest, DereferencingEmptyIsAnAssertionButGetIsNot) {
  MMU::CRcPtr<CCounted> empty;
  MMU::CRcPtrConst<CCounted> emptyConst;
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)empty->value; }), "mmu/defaultconfig/crcptr");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)emptyConst->value; }),
            "mmu/defaultconfig/crcptrconst");
}

TEST_F(CRcPtrTest, CopiesDroppedOnManyThreadsDeleteOnce) {
  MMU::CRcPtr<CCounted> shared(new CCounted);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    // The captured copy is made on the main thread as the closure is built, so the references are
    // counted before shared is emptied below.
    threads.emplace_back([copy = shared]() mutable {
      for (int i = 0; i < 500; ++i) {
        MMU::CRcPtr<CCounted> local(copy);
        MMU::CRcPtrConst<CCounted> view(local);
      }
    });
  }
  // From here the threads own the object, and whichever drops its last copy deletes it.
  shared = nullptr;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(gDeleted, 1);
}

}  // namespace
}  // namespace rc_ptr_test
