/*
 * Exercises counted objects and class-pooled widgets through plain new, addRef, release and
 * delete. Counted objects report their destruction through an outside counter, so a test can still
 * check the result once the object is gone. The pool tests compare the number of free or used
 * blocks before and after one object's life. Misuse is checked either by catching the assertion's
 * source or, for a destructor, by letting a child process die.
 */
#include "ui/framework/uif/reference_counted.h"

#include <gtest/gtest.h>

#include "support/assertion_catcher.h"
#include "ui/framework/uif/class_pooled.h"

namespace reference_counted_test {
namespace {

constexpr const char* kSource = "uif/iuifreferencecounted";

class CCounted : public UIF::IUIFReferenceCounted {
 public:
  // The counter is held by reference and raised in the destructor, so it must outlive the object.
  explicit CCounted(int& deletions) : deletions_(deletions) {}
  ~CCounted() override { ++deletions_; }

 private:
  int& deletions_;
};

TEST(ReferenceCounted, StartsAtZeroAndCountsItsHolders) {
  int deletions = 0;
  auto* object = new CCounted(deletions);
  EXPECT_EQ(object->getRefCount(), 0);
  object->addRef();
  object->addRef();
  EXPECT_EQ(object->getRefCount(), 2);
  object->release();
  EXPECT_EQ(object->getRefCount(), 1);
  EXPECT_EQ(deletions, 0);
  object->release();
  EXPECT_EQ(deletions, 1);
}

TEST(ReferenceCounted, AReleaseAtOneDeletesOnce) {
  int deletions = 0;
  auto* object = new CCounted(deletions);
  object->addRef();
  object->release();
  EXPECT_EQ(deletions, 1);
}

TEST(ReferenceCounted, AReleaseAtZeroAsserts) {
  int deletions = 0;
  auto* object = new CCounted(deletions);
  // The refused release must leave the count at 0 and not go negative or delete.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { object->release(); }), kSource);
  EXPECT_EQ(object->getRefCount(), 0);
  EXPECT_EQ(deletions, 0);
  delete object;  // nobody took a reference: a direct delete is allowed
  EXPECT_EQ(deletions, 1);
}

TEST(ReferenceCounted, TheObjectLivesInTheSmallObjectPoolOfItsSize) {
  int deletions = 0;
  auto& allocator = UIF::CUIFSmallObjAllocator::instance();
  auto* object = new CCounted(deletions);
  // Read straight after the new, because another small allocation could change which pool was used
  // last.
  const UIF::CUIFFixedAllocator* pool = allocator.getLastAlloc();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->getBlockSize(), sizeof(CCounted));
  ASSERT_GE(pool->getChunkIndexOf(object), 0);
  // The chunk index is taken while the object lives; after the release only the pool is asked.
  const auto chunk = static_cast<std::size_t>(pool->getChunkIndexOf(object));
  const std::uint8_t freeBefore = pool->getBlocksAvailable(chunk);
  object->addRef();
  object->release();
  EXPECT_EQ(pool->getBlocksAvailable(chunk), freeBefore + 1);
}

TEST(ReferenceCountedDeathTest, DestroyingAReferencedObjectStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        int deletions = 0;
        auto* object = new CCounted(deletions);
        object->addRef();
        delete object;
      },
      "Assertion failed! \\(uif/iuifreferencecounted:");
}

// A large widget's class pool, and a derived class that brings no class
// allocation of its own.
class CLargeBase : public UIF::CUIFSmallObject {
 public:
  // Sets the first element to v and the other 19 to zero.
  explicit CLargeBase(int v) : values{v} {}
  int values[20];
};
class CPooledWidget : public UIF::CUIFClassPooled<CPooledWidget, "CPooledWidget", CLargeBase> {
 public:
  using CUIFClassPooled::CUIFClassPooled;
};
class CWiderWidget : public CPooledWidget {
 public:
  CWiderWidget() : CPooledWidget(1) {}
  int more[4] = {};
};

TEST(ClassPooled, ObjectsComeFromTheClassPoolOfTheirExactSize) {
  auto& pool = CPooledWidget::getPool();
  EXPECT_EQ(pool.getElementSize(), sizeof(CPooledWidget));
  const std::size_t before = pool.getUsedCount();
  auto* widget = new CPooledWidget(7);
  EXPECT_EQ(widget->values[0], 7);
  EXPECT_EQ(pool.getUsedCount(), before + 1);
  EXPECT_GE(pool.getPageIndexOf(widget), 0);
  // Deleting through the base pointer must still reach the class pool's own deallocation.
  UIF::CUIFSmallObject* asBase = widget;
  delete asBase;
  EXPECT_EQ(pool.getUsedCount(), before);
}

TEST(ClassPooled, ALargerRequestAsserts) {
  // CWiderWidget inherits the pool's operator new but asks for more than one element's size.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { delete new CWiderWidget(); }), "uif/cuifclasspooled");
  EXPECT_EQ(CPooledWidget::getPool().getUsedCount(), 0u);
}

}  // namespace
}  // namespace reference_counted_test
