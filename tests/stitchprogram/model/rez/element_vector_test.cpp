// The element vector: references, the level rule, insertion, toggling,
// assignment and the stored form.
#include "stitchprogram/model/rez/element_vector.h"

#include <gtest/gtest.h>

#include <string>

#include "element_test_support.h"
#include "serialization/seri/streamer.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace element_vector_test {
namespace {

// A vector's text without the object id the writer gives every object: a
// vector takes none.
std::string withoutObjectId(std::string text) {
  // Only the first match is replaced, and a text without it comes back unchanged. The pattern
  // names the vector, so ids written for its child elements stay in the text.
  const std::string id = "<ElementVector ID=\"0\">";
  const auto at = text.find(id);
  if (at != std::string::npos) text.replace(at, id.size(), "<ElementVector>");
  return text;
}

using REZ::CElementVector;
using REZ::TElementPtr;
using vyxtest::EStreamForm;

// What assertionSourceOf must return when the vector itself raised the assertion; another source
// would mean that a different check had failed.
constexpr const char* kVectorSource = "rez/defaultconfig/celementvector";

// The first element fixes the level: an action gives 4, so a segment, which is of level 3, is
// refused by add and insert alike. Null is refused even while the vector is empty and its level is
// 0.
TEST(ElementVectorLevels, OnlyElementsOfTheFirstOnesLevelJoin) {
  CElementVector vector;
  EXPECT_EQ(vector.getLevel(), 0);
  EXPECT_FALSE(vector.add(TElementPtr()));
  EXPECT_FALSE(vector.isSameLevel(TElementPtr()));
  const TElementPtr segment = reztest::newSegment();
  EXPECT_TRUE(vector.isSameLevel(segment)) << "an empty vector takes any level";
  const TElementPtr action = reztest::newAction();
  ASSERT_TRUE(vector.add(action));
  EXPECT_EQ(vector.getLevel(), 4);
  EXPECT_FALSE(vector.add(segment));
  EXPECT_FALSE(vector.insert(segment, 0));
  EXPECT_EQ(vector.size(), 1u);
  // The one reference left is the local pointer's. A refusal that had already counted the segment
  // would keep it alive for good.
  EXPECT_EQ(segment->getRefCount(), 1) << "refused: not counted";
  EXPECT_TRUE(vector.isUniform());
  EXPECT_FALSE(CElementVector().isUniform());
}

// The count of kept runs 1 with held, 2 with vector, 3 with copy, 2 after the removal from copy
// and 1 after the block.
TEST(ElementVectorReferences, AreTakenOnEntryAndGivenBackOnLeaving) {
  auto* kept = new REZ::CAction(0.0F, 0.0F, 0);
  const TElementPtr held(kept);
  // Read after kept was made, so kept is included and the later checks depend only on the second
  // action.
  const std::uint32_t before = REZ::CAction::getPool().getUsedCount();
  {
    CElementVector vector;
    vector.add(kept);
    vector.add(new REZ::CAction(1.0F, 0.0F, 0));  // held by the vector alone
    EXPECT_EQ(kept->getRefCount(), 2);
    CElementVector copy(vector);
    EXPECT_EQ(kept->getRefCount(), 3);
    EXPECT_TRUE(copy.remove(kept));
    // The second removal finds nothing and must not release again, or the count below would be 1
    // instead of 2.
    EXPECT_FALSE(copy.remove(kept));
    EXPECT_EQ(kept->getRefCount(), 2);
    // Copying a vector shares its elements instead of cloning them: two vectors hold the second
    // action, yet the pool has handed out only one more.
    EXPECT_EQ(REZ::CAction::getPool().getUsedCount(), before + 1);
  }
  EXPECT_EQ(kept->getRefCount(), 1) << "each vector released it once";
  EXPECT_EQ(REZ::CAction::getPool().getUsedCount(), before) << "the other one went with them";
}

TEST(ElementVectorPositions, InsertAtTheSizeAppendsAndBeyondIsRefused) {
  CElementVector vector;
  const TElementPtr a = reztest::newAction();
  const TElementPtr b = reztest::newAction();
  const TElementPtr c = reztest::newAction();
  EXPECT_TRUE(vector.insert(a, 0));
  EXPECT_TRUE(vector.insert(b, 1));
  // The size is 2 here, so 2 is the last position allowed; 3 would leave a gap.
  EXPECT_FALSE(vector.insert(c, 3));
  EXPECT_FALSE(vector.insert(c, -1));
  // The order is now c, a, b, which the lookups below rely on; reverse() turns it into b, a, c.
  EXPECT_TRUE(vector.insert(c, 0));
  EXPECT_EQ(vector.at(0).get(), c.get());
  EXPECT_EQ(vector.at(2).get(), b.get());
  EXPECT_TRUE(vector.at(3).isNull()) << "the size";
  EXPECT_TRUE(vector.at(-1).isNull());
  EXPECT_EQ(vector.indexOf(a), 1);
  EXPECT_EQ(vector.indexOf(TElementPtr()), -1);
  EXPECT_EQ(vector.find(b).get(), b.get());
  // An action made by the same call as the others is not found: the search goes by the object, not
  // by its content.
  EXPECT_TRUE(vector.find(reztest::newAction()).isNull());
  vector.reverse();
  EXPECT_EQ(vector.at(0).get(), b.get());
  vector.clear();
  EXPECT_TRUE(vector.isEmpty());
  EXPECT_EQ(a->getRefCount(), 1);
}

TEST(ElementVectorToggle, TakesOutWhatIsThereAndAddsWhatIsNot) {
  const TElementPtr present = reztest::newAction();
  const TElementPtr absent = reztest::newAction();
  CElementVector vector;
  vector.add(present);
  CElementVector other;
  other.add(present);
  other.add(absent);
  // Of present and absent, the first is in the vector and leaves, the second is not and joins, so
  // absent alone remains.
  vector.toggle(other);
  ASSERT_EQ(vector.size(), 1u);
  EXPECT_EQ(vector.at(0).get(), absent.get());
  EXPECT_EQ(present->getRefCount(), 2) << "held by the pointer and the other vector";

  CElementVector segments;
  segments.add(reztest::newSegment());
  vector.toggle(segments);
  EXPECT_EQ(vector.size(), 1u) << "the level rule applies";
  // Argument and target are one object here, so the argument loses its elements while the toggling
  // is under way.
  vector.toggle(vector);
  EXPECT_TRUE(vector.isEmpty()) << "toggling itself empties it";
}

TEST(ElementVectorAssign, ReplacesTheElementsByTheOthersAndRefusesItself) {
  const TElementPtr action = reztest::newAction();
  const TElementPtr segment = reztest::newSegment();
  CElementVector actions;
  actions.add(action);
  CElementVector segments;
  segments.add(segment);
  segments.assign(actions);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments.at(0).get(), action.get()) << "the level of the old content is no rule";
  EXPECT_EQ(segment->getRefCount(), 1) << "the old content was released";
  // Counted by the local pointer, by actions and by segments: assigning shares the element and
  // leaves the source as it was.
  EXPECT_EQ(action->getRefCount(), 3);
  CElementVector& same = segments;
  // The operator accepts itself and keeps the content, while assign() called with itself, as
  // below, is an assertion failure.
  segments = same;  // a copy of itself is no copy
  EXPECT_EQ(segments.size(), 1u);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { segments.assign(segments); }), kVectorSource);
}

TEST(ElementVectorIdentity, HasObjectIdZeroAndGivingItOneIsAProgrammingError) {
  CElementVector vector;
  EXPECT_EQ(vector.getObjectId(), 0);
  EXPECT_EQ(vector.getVersion(), 0);
  vector.setReadVersion(3);
  EXPECT_STREQ(vector.getClassName(), "ElementVector");
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { vector.setObjectId(1); }), kVectorSource);
  // Comparing the whole list also proves that this is the only line written.
  EXPECT_EQ(trace.lines, std::vector<std::string>{
                             "REZ/Error/Default> CElementVector::setObjectId()  die ObjectID wird "
                             "anscheinend nicht benötigt, spart 2 bytes"});
}

// No factory exists here, whereas the tests below create one as a local. The vector is empty, so
// the failure does not depend on an element being written.
TEST(ElementVectorStored, WithoutAnElementFactoryIsAnAssertionFailure) {
  CElementVector vector;
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { vyxtest::writeInForm(EStreamForm::eXmlenv, vector); }),
            kVectorSource);
}

TEST(ElementVectorStored, IsReadBackWithItsChildrenOfOneLevel) {
  // Has to live through the writing and the reading, since a vector cannot be written without a
  // factory.
  reztest::CTestElementFactory factory;
  CElementVector written;
  for (const float x : {1.5F, -2.0F}) written.add(reztest::newAction(x, 0.25F));
  const std::string text = withoutObjectId(vyxtest::writeInForm(EStreamForm::eXmlenv, written));

  CElementVector read;
  // Left in place, this action would make the size 3 after reading.
  read.add(reztest::newAction(9.0F, 9.0F));
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk) << text;
  ASSERT_EQ(read.size(), 2u) << "the read elements replace the old ones";
  EXPECT_FLOAT_EQ(read.at(0)->getX(), 1.5F);
  EXPECT_FLOAT_EQ(read.at(1)->getX(), -2.0F);
  EXPECT_FLOAT_EQ(read.at(1)->getY(), 0.25F);
  EXPECT_EQ(read.at(0)->getRefCount(), 2) << "the vector's and the pointer's";
  EXPECT_EQ(withoutObjectId(vyxtest::writeInForm(EStreamForm::eXmlenv, read)), text);
}

TEST(ElementVectorStored, AStoredElementOfAnotherLevelIsLeftOutWithALine) {
  reztest::CTestElementFactory factory;
  CElementVector written;
  written.add(reztest::newSegment());
  written.add(reztest::newSegment());
  std::string text = withoutObjectId(vyxtest::writeInForm(EStreamForm::eXmlenv, written));
  // The second child becomes a pattern.
  const std::string segment = "v=\"Segment\"";
  // rfind picks the last child, so the first remains a segment. Were the word not in the text,
  // replace would throw on npos, and a changed stored form could not pass unnoticed.
  text.replace(text.rfind(segment), segment.size(), "v=\"Pattern\"");

  CElementVector read;
  vyxtest::CTraceCapture trace;
  // Leaving an element out is no read error: the state stays OK and only the trace line tells of
  // it.
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk) << text;
  // The segment read first sets level 3, and the pattern after it is refused by that level.
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at(0)->getLevel(), 3);
  EXPECT_EQ(trace.count("a stored \"Pattern\" cannot stand among elements of level 3"), 1u);
}

}  // namespace
}  // namespace element_vector_test
