/*
 * Tests the base classes that give a class its own pool for new and delete, one kind with a fixed
 * pool and one with a paged pool. The class name passed as template argument names the pool and
 * selects its capacity. A static object uses such a pool before main starts, and a later test
 * examines what it recorded. The other tests follow objects in and out of their pools through used
 * counts and indexes.
 */
#include "core/mmu/pooled.h"

#include <gtest/gtest.h>

#include <string>

#include "core/mmu/generic_rc_ptr.h"
#include "support/assertion_catcher.h"

namespace pooled_test {
namespace {

class CPooledThing : public MMU::CPooled<CPooledThing, "CPooledThing"> {
 public:
  explicit CPooledThing(int v) : value(v) {}
  virtual ~CPooledThing() = default;
  int value;
};

class CBiggerThing : public CPooledThing {
 public:
  CBiggerThing() : CPooledThing(0) {}
  // Makes the object larger than CPooledThing, so the inherited operator new is asked for a size
  // that its pool's blocks do not have.
  char more[64] = {};
};

// A class whose name has a row of its own in the capacity table.
class CPage : public MMU::CPooled<CPage, "CPage"> {
 public:
  int value = 0;
};

class CPagedThing : public MMU::CPagePooled<CPagedThing, "CPagedThing"> {
 public:
  double payload[5] = {};
};

// A static of this translation unit that takes pooled objects and counted
// pointers while the program's statics are still being built.
struct CStaticUser {
  CStaticUser() {
    auto* thing = new CPooledThing(7);
    // The index has to be read before the delete, while the block still belongs to this object.
    indexDuringStaticInit = CPooledThing::getPool().indexOf(thing);
    delete thing;
    MMU::CGenericRcPtr<std::string> text(new std::string("built before main"));
    textDuringStaticInit = *text;
  }
  // Starts at a value other than the expected 0, so an index that was never stored would be
  // noticed.
  std::uint16_t indexDuringStaticInit = 0xFFFF;
  std::string textDuringStaticInit;
};
// Built during static initialisation, so getPool() must deliver a working pool whatever the order
// in which the program's statics are constructed.
const CStaticUser gStaticUser;

TEST(ClassPool, ObjectsComeFromThePoolOfTheirClass) {
  MMU::CUntypedMemPool& pool = CPooledThing::getPool();
  EXPECT_STREQ(pool.getName(), "CPooledThing");
  EXPECT_EQ(pool.getCapacity(), MMU::kDefaultPoolCapacity);
  EXPECT_EQ(pool.getElementSize(), sizeof(CPooledThing));
  auto* a = new CPooledThing(1);
  auto* b = new CPooledThing(2);
  EXPECT_NE(pool.indexOf(a), MMU::CUntypedMemPool::kNoIndex);
  EXPECT_NE(pool.indexOf(b), MMU::CUntypedMemPool::kNoIndex);
  EXPECT_EQ(CPooledThing::getUsedCount(), 2);
  delete a;
  delete b;
  EXPECT_EQ(CPooledThing::getUsedCount(), 0);
}

TEST(ClassPool, CapacityIsTheTablesForTheClassName) {
  // 64 is this name's own row; a name without one would get 8.
  EXPECT_EQ(CPage::getPool().getCapacity(), 64);
  EXPECT_EQ(CPage::getPool().getElementSize(), sizeof(CPage));
  EXPECT_EQ(CPooledThing::getPool().getCapacity(), 8) << "a class without a row";
}

TEST(ClassPool, DerivedClassOfAnotherSizeIsRefused) {
  // The size is refused in operator new, before the constructor runs, so there is no object to
  // delete and the used count stays 0.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { delete new CBiggerThing; }), "mmu/defaultconfig/cpooled");
  EXPECT_EQ(CPooledThing::getUsedCount(), 0);
}

TEST(ClassPool, PoolsWorkDuringStaticConstruction) {
  // A fresh pool hands out its blocks in index order, so 0 shows that the static object was the
  // first to use it.
  EXPECT_EQ(gStaticUser.indexDuringStaticInit, 0);
  EXPECT_EQ(gStaticUser.textDuringStaticInit, "built before main");
}

TEST(ClassPool, PagedClassesComeFromTheirPagedPool) {
  auto* a = new CPagedThing;
  auto* b = new CPagedThing;
  EXPECT_EQ(CPagedThing::getPool().getElementSize(), sizeof(CPagedThing));
  EXPECT_EQ(CPagedThing::getPool().getUsedCount(), 2u);
  EXPECT_EQ(CPagedThing::getPool().getPageIndexOf(a), 0);
  delete a;
  delete b;
  EXPECT_EQ(CPagedThing::getPool().getUsedCount(), 0u);
}

}  // namespace
}  // namespace pooled_test
