// The pattern reference: its identity, what it attaches and what it leaves
// to the combination, and a stored reference read back into a fresh pattern.
#include "stitchprogram/model/rez/pattern_reference.h"

#include <gtest/gtest.h>

#include <string>

#include "pattern_test_support.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "support/assertion_catcher.h"

namespace pattern_reference_test {
namespace {

using REZ::CPattern;
using REZ::CPatternReference;
using REZ::TElementPtr;

class PatternReference : public testing::Test {
 protected:
  PatternReference() { reference.setElementFactory(&tree.registrations.factory); }

  reztest::CPatternTree tree;
  CPatternReference reference;
};

TEST_F(PatternReference, ANewReferenceNamesThePatternAliasAndHoldsNothing) {
  EXPECT_STREQ(reference.getClassName(), "PatternReference");
  EXPECT_EQ(reference.getAlias(), "Pattern");
  EXPECT_EQ(reference.getReferencedObjectId(), 0);
  EXPECT_EQ(reference.getObject(), nullptr);
}

TEST_F(PatternReference, AnAttachedPatternGivesItsObjectIdAndIsAnsweredBack) {
  tree.p().setObjectId(7);
  reference.setObject(&tree.p());
  EXPECT_EQ(reference.getReferencedObjectId(), 7);
  EXPECT_EQ(reference.getObject(), &tree.p());
  reference.setObject(nullptr);
  EXPECT_EQ(reference.getObject(), nullptr);
  EXPECT_EQ(reference.getReferencedObjectId(), 7) << "detaching keeps the stored id";
}

TEST_F(PatternReference, OnlyAPatternCanBeAttached) {
  const TElementPtr others[] = {reztest::newRealSegment({{1.0F, 1.0F}, {2.0F, 2.0F}}),
                                reztest::newAction(), reztest::newCombination()};
  for (const TElementPtr& other : others) {
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { reference.setObject(other.get()); }),
              "rez/defaultconfig/cpatternreference")
        << other->getClassName();
    EXPECT_EQ(reference.getObject(), nullptr);
  }
}

// The combination owns the pattern: releasing or destroying the reference
// must leave it alive (the sanitizer sees a second delete when the tree goes).
TEST_F(PatternReference, ReleasingOrDestroyingTheReferenceLeavesThePatternToItsOwner) {
  reference.setObject(&tree.p());
  reference.releaseObject();
  EXPECT_EQ(reference.getObject(), &tree.p());
  {
    CPatternReference other;
    other.setObject(&tree.p());
  }
  EXPECT_EQ(tree.combination->getChild(0).get(), tree.pattern.get());
  EXPECT_STREQ(tree.p().getTitle(), "(pattern)");
}

TEST_F(PatternReference, WithoutAFactoryNothingIsCreated) {
  CPatternReference bare;
  EXPECT_EQ(bare.createObject(), nullptr);
}

// Stored as a reference, the pattern follows as an object of its own; read
// back, the reference makes a fresh pattern, which is filled and attached.
TEST_F(PatternReference, AStoredReferenceIsReadBackIntoAFreshAttachedPattern) {
  tree.add({{1.0F, 2.0F}, {-3.0F, 1.0F}});
  tree.pattern->setTitle("zigzag");
  tree.p().setObjectId(9);
  reference.setObject(&tree.p());
  std::string bytes;
  {
    SERI::TReferenceList references;
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream streamer(&writer, &references);
    streamer.doWriteObject(reference);
    streamer.writeReferences();
    ASSERT_EQ(streamer.getState(), SERI::eStateOk);
  }
  CPatternReference read;
  read.setElementFactory(&tree.registrations.factory);
  SERI::TReferenceList references;
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader, &references);
  streamer.doReadObject(read);
  streamer.readReferences();
  ASSERT_EQ(streamer.getState(), SERI::eStateOk);
  ASSERT_NE(read.getObject(), nullptr);
  const TElementPtr pattern(dynamic_cast<CPattern*>(read.getObject()));
  ASSERT_FALSE(pattern.isNull());
  EXPECT_NE(pattern.get(), tree.pattern.get());
  EXPECT_EQ(read.getReferencedObjectId(), 9);
  EXPECT_EQ(pattern->getObjectId(), 9);
  EXPECT_STREQ(pattern->getTitle(), "zigzag");
  EXPECT_EQ(pattern->getChildCount(), 1);
}

}  // namespace
}  // namespace pattern_reference_test
