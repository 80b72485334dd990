/*
 * Exercises the attribute, collection and reference objects through which a class describes its
 * members to a streamer. Most tests lay out a binary stream by hand, read it through a buffer
 * reader wrapped in an object streamer, and then check the members, the streamer's state and the
 * traces. Classes named in a stream are created by the global factory, so tests that rely on this
 * register the test types first. Misuse by the caller shows up as an assertion, while bad data
 * shows up as a state or a trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "stream_helpers.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"
#include "test_types.h"

namespace object_model_test {
namespace {

using seritest::CBytes;
using seritest::CReportCounter;

// --- attributes ---

TEST(SimpleAttributes, CloneKeepsMemberFlagDefaultAndAlias) {
  std::int32_t member = 4;
  // The third argument clears the mandatory flag. A copy that fell back to a default flag would be
  // caught by the check below.
  SERI::CSimpleAttribute<std::int32_t> mandatory("A", &member, false);
  mandatory.setAlias("var1");
  // clone returns a new object that the caller owns.
  std::unique_ptr<SERI::ISimpleAttribute> copy(mandatory.clone());
  EXPECT_STREQ(copy->getName(), "A");
  EXPECT_FALSE(copy->isMandatory());
  EXPECT_EQ(copy->getAlias(), "var1");

  std::string text = "x";
  SERI::CSimpleOptionalAttribute<std::string> optional("B", &text, std::string("dflt"));
  std::unique_ptr<SERI::ISimpleAttribute> optionalCopy(optional.clone());
  // The copy is bound to the same variable, not to a copy of its value: it reports set while text
  // is "x", and unset as soon as text equals the default.
  EXPECT_FALSE(optionalCopy->isUnset());
  text = "dflt";
  EXPECT_TRUE(optionalCopy->isUnset());
  EXPECT_EQ(static_cast<SERI::CSimpleOptionalAttribute<std::string>*>(optionalCopy.get())->getDefault(),
            "dflt");
}

TEST(SimpleAttributes, OptionalReadStartsFromTheDefault) {
  // A stream too short for the value: the member ends at the default.
  std::int32_t member = 99;
  SERI::CSimpleOptionalAttribute<std::int32_t> optional("O", &member, 5);
  // One byte where the integer needs four. The default is put into the member before the read is
  // tried, so the failed read leaves 5 and not the old 99.
  const char bytes[1] = {0};
  SERI::CBinaryBufferReader reader(bytes, 1);
  SERI::CByteStream2Obj streamer(&reader);
  optional.read(streamer);
  EXPECT_EQ(member, 5);
}

// The XML forms leave out an optional attribute that holds its default; an
// object read again from such a stream (a stored element loaded over the one
// in memory) must end with the defaults, not with what it held before.
TEST(SimpleAttributes, AnOptionalAttributeAbsentFromAnXmlFormTakesItsDefault) {
  for (const vyxtest::EStreamForm form :
       {vyxtest::EStreamForm::eAttributeXml, vyxtest::EStreamForm::eXmlenv}) {
    // A fresh object holds the default in each optional member, so none of them should be written.
    seritest::CAllValues defaults;
    const std::string text = vyxtest::writeInForm(form, defaults);
    // Makes sure that the names really are absent; otherwise the read below would pass without
    // testing the case.
    ASSERT_EQ(text.find("Opt"), std::string::npos) << text;
    seritest::CAllValues in;
    // Each optional member gets a value other than its default, so a member that the read leaves
    // alone is noticed.
    in.optBool = true;
    in.optLong = 13;
    in.optText = "kept";
    in.optFloat = 0.5F;
    ASSERT_EQ(vyxtest::readInForm(form, text, in), SERI::eStateOk) << text;
    EXPECT_FALSE(in.optBool) << text;
    EXPECT_EQ(in.optLong, 0) << text;
    // "none" and 1.0 are not the zero values of their types, so clearing the members would not be
    // enough: the declared defaults have to be applied.
    EXPECT_EQ(in.optText, "none") << text;
    EXPECT_EQ(in.optFloat, 1.0F) << text;
  }
}

TEST(SimpleAttributes, NullMemberIsACallersError) {
  // Building the attribute on a null member is accepted; the assertion comes only when the value
  // is used, here by write.
  SERI::CSimpleAttribute<std::int32_t> attribute("A", nullptr);
  std::string out;
  SERI::CBinaryBufferWriter writer(out);
  SERI::CObj2ByteStream streamer(&writer);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { attribute.write(streamer); }),
            "seri/defaultconfig/csimpleattribute");
}

// An attribute built on an object is bound to that object for good, while one built on a pointer
// slot may replace or empty what the slot holds.
TEST(ComplexAttributes, FormsAnswerTheirQuestions) {
  seritest::CPoint point;
  SERI::CComplexAttribute byReference("P", &point);
  EXPECT_FALSE(byReference.isPointer());
  EXPECT_FALSE(byReference.isNull());
  EXPECT_STREQ(byReference.getTypeName(), "TST::CPoint");
  // The class name is ignored here: the object already exists and is returned as it is.
  EXPECT_EQ(byReference.createObject("anything"), &point);
  // There is no slot to empty in this form, so asking for it is an error of the caller.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { byReference.resetPointer(); }),
            "seri/defaultconfig/ccomplexattribute");

  // createObject below looks its class up in the global factory, which has to know the name by
  // then.
  seritest::registerTestTypes();
  SERI::IComplexType* slot = new seritest::CPoint;
  SERI::CComplexAttribute byPointer("Q", &slot, &SERI::CGlobalFactory::getInstance());
  EXPECT_TRUE(byPointer.isPointer());
  EXPECT_FALSE(byPointer.isNull());
  // Replaces (and deletes) what the slot held.
  SERI::IComplexType* made = byPointer.createObject("TST::CNamedPoint");
  EXPECT_EQ(made, slot);
  // The type name follows the object now in the slot, not the one that the attribute was built on.
  EXPECT_STREQ(byPointer.getTypeName(), "TST::CNamedPoint");
  byPointer.resetPointer();
  EXPECT_TRUE(byPointer.isNull());
}

// Counts its deletions.
class CCountedObject final : public seritest::CTestObject {
 public:
  explicit CCountedObject(int& deleted) : deleted_(deleted) {}
  ~CCountedObject() override { ++deleted_; }
  const char* getClassName() const override { return "TST::CCountedObject"; }
  void describe(SERI::ISerContext&) override {}

 private:
  // Refers to the test's own counter, which can still be read after the object is gone.
  int& deleted_;
};

// The slot owns what it holds (a new object replaces and deletes it): a null
// marker read over a held object empties the slot and deletes the object,
// which would otherwise be lost.
TEST(ComplexAttributes, NullMarkerReadOverAHeldObjectDeletesIt) {
  int deleted = 0;
  SERI::IComplexType* slot = new CCountedObject(deleted);
  // The class is not registered with the factory, which does not matter here: a null marker
  // creates nothing.
  SERI::CComplexAttribute byPointer("Q", &slot, &SERI::CGlobalFactory::getInstance());
  // The null marker is the string "NULL" in the place where the class name would stand.
  const std::string bytes = CBytes().str("NULL").get();
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader, nullptr);
  streamer.readComplexAttribute(byPointer);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(deleted, 1);
}

// Unlike a simple attribute on a null member, this one is refused in the constructor.
TEST(ComplexAttributes, NullObjectIsACallersError) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SERI::CComplexAttribute attribute("P", nullptr); }),
            "seri/defaultconfig/ccomplexattribute");
}

// --- collections ---

TEST(Collections, ElementsOfAnotherClassAreLeftOutWithATrace) {
  vyxtest::CTraceCapture trace;
  seritest::registerTestTypes();
  // A registered class that is no tree node, then a tree node.
  const std::string bytes = CBytes()
                                .str("TST::CTreeNode").u16(0).i32(0)
                                .i32(1).i32(2)
                                .str("TST::CEmpty")
                                .str("TST::CTreeNode").i32(7).i32(0)
                                .get();
  seritest::CTreeNode in;
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(in);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  ASSERT_EQ(in.children.size(), 1u);
  EXPECT_EQ(in.children[0]->value, 7);
  EXPECT_EQ(trace.count("SERI/Error/Default> Failed to read a ComplexCollection-Item of Children"), 1u);
}

TEST(Collections, DroppedElementsTakeTheirReferenceRegistrationsWithThem) {
  vyxtest::CTraceCapture trace;
  seritest::registerTestTypes();
  // An element and a map value of a class that holds a reference but is no
  // point: read, registered, then dropped.
  seritest::CContainer stranger;
  std::string inner;
  {
    SERI::CBinaryBufferWriter writer(inner);
    SERI::CObj2ByteStream streamer(&writer);
    // Writes the members alone, without the header that doWriteObject puts in front. Elements
    // inside a collection have this form, preceded only by their class name.
    stranger.write(streamer);
  }
  seritest::CContainer out;
  std::string bytes;
  {
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream streamer(&writer);
    streamer.doWriteObject(out);
  }
  // After Extra's "NULL" come the empty Values, Ids and Names, then the
  // empty Points, ByName and ById that are replaced.
  const std::string emptyPoints = CBytes().i32(0).i32(0).i32(0).get();
  // Skips the 4 letters of the marker and then three counts of 4 bytes each, which leads to the
  // counts of Points, ByName and ById.
  const std::size_t at = bytes.find("NULL") + 4 + 12;
  // Guards the offset: if the layout of the container changes, the test stops here instead of
  // patching the wrong bytes.
  ASSERT_EQ(bytes.substr(at, 12), emptyPoints);
  // One stranger goes into Points and one under the key "k" into ByName; ById stays empty.
  const std::string replaced = CBytes().i32(1).str("TST::CContainer").get() + inner +
                               CBytes().i32(1).str("k").str("TST::CContainer").get() + inner +
                               CBytes().i32(0).get();
  bytes.replace(at, emptyPoints.size(), replaced);
  seritest::CContainer in;
  SERI::TReferenceList references;
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader, &references);
  streamer.doReadObject(in);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  EXPECT_TRUE(in.points.empty());
  EXPECT_TRUE(in.byName.empty());
  // Three references were read: the one of the container itself and one in each stranger. Only the
  // first may stay listed, because the later pass that resolves references would otherwise work on
  // members of objects that were dropped.
  ASSERT_EQ(references.size(), 1u);
  EXPECT_EQ(references[0], &in.ref);
  EXPECT_EQ(trace.count("Failed to read a ComplexMap-Value of ByName"), 1u);
}

// Three children are announced. The first is read with value 2, the second names a class that the
// factory does not know, and this ends the read as a bad format. Unlike an element of the wrong
// class, an unknown one cannot be skipped, since nothing tells how long it is.
TEST(Collections, ReadStopsWhenTheStreamerFailsAndKeepsWhatItRead) {
  vyxtest::CTraceCapture trace;
  seritest::registerTestTypes();
  CReportCounter reports;
  const std::string bytes = CBytes()
                                .str("TST::CTreeNode").u16(0).i32(0)
                                .i32(1).i32(3)
                                .str("TST::CTreeNode").i32(2).i32(0)
                                .str("TST::Unknown")
                                .get();
  seritest::CTreeNode in;
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(in);
  EXPECT_EQ(streamer.getState(), SERI::eStateBadFormat);
  // The child read before the failure stays in the collection and is not rolled back.
  ASSERT_EQ(in.children.size(), 1u);
  EXPECT_EQ(in.children[0]->value, 2);
  EXPECT_EQ(trace.count("Failed to read in ComplextCollection Children"), 1u);
}

TEST(Collections, ComplexCollectionReadNeedsAnEmptyVector) {
  // A single null pointer is enough: the check concerns the size of the vector, not what it holds.
  std::vector<seritest::CPoint*> points{nullptr};
  SERI::CComplexCollection<seritest::CPoint> collection("P", &points, nullptr);
  const char bytes[4] = {0};
  SERI::CBinaryBufferReader reader(bytes, 4);
  SERI::CByteStream2Obj streamer(&reader);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { collection.read(streamer); }),
            "seri/defaultconfig/ccomplexcollection");
}

// Values are stored as raw pointers, so the read has to delete the old ones before it fills the
// map. Of the two entries under "left" the first, with x = 1, stays and the second is dropped
// without failing the read.
TEST(Collections, MapReadDeletesOldValuesAndKeepsTheFirstOfTwoEqualKeys) {
  seritest::registerTestTypes();
  const std::string bytes = CBytes()
                                .str("left").str("TST::CPoint").i32(1).i32(1)
                                .str("left").str("TST::CPoint").i32(2).i32(2)
                                .get();
  std::map<std::string, seritest::CPoint*> map{{"old", new seritest::CPoint}};
  SERI::CComplexMap<std::string, seritest::CPoint> attribute(
      "M", &map, &SERI::CGlobalFactory::getInstance());
  // read is called directly here and the bytes begin with the first key, so the number of entries
  // has to be given by hand.
  attribute.setSize(2);
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  attribute.read(streamer);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.at("left")->x, 1);
  // The attribute does not free the values when it goes; what is left in the map belongs to the
  // test.
  for (auto& [k, v] : map) delete v;
}

// The size is checked in the base constructor, so the two overrides exist only to make the class
// concrete and are not reached.
TEST(Collections, NegativeSizeIsACallersError) {
  class CNegative final : public SERI::ICollectionAttribute {
   public:
    CNegative() : ICollectionAttribute("N", -1) {}
    SERI::IInputStreamer& read(SERI::IInputStreamer& s) override { return s; }
    SERI::IOutputStreamer& write(SERI::IOutputStreamer& s) override { return s; }
  };
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CNegative negative; }),
            "seri/defaultconfig/icollectionattribute");
}

// --- guard after failure ---

// Counts how often its describe ran.
class CCounting final : public seritest::CTestObject {
 public:
  const char* getClassName() const override { return "TST::CCounting"; }
  // Each attribute is a local bound to a member and handed over at once. The order of these calls
  // is the order in the stream: A, then Inner, then B.
  void describe(SERI::ISerContext& context) override {
    ++described;
    SERI::CSimpleAttribute<std::int32_t> a("A", &a_);
    context.addSimple(a);
    SERI::CComplexAttribute inner("Inner", &inner_);
    context.addComplex(inner);
    SERI::CSimpleAttribute<std::int32_t> b("B", &b_);
    context.addSimple(b);
  }
  int described = 0;
  std::int32_t a_ = 0;
  seritest::CCfg inner_;
  std::int32_t b_ = 0;
};

// The failure happens one level down, inside Inner, yet it must also stop the parent that is still
// going through its own members. What was read before it stays: A is 1 and the inner speed is 5.
TEST(Guard, EntriesAfterTheFirstFailureAreSkippedInEveryParent) {
  CReportCounter reports;
  // A, then the inner object, whose Name claims 200 bytes that are not there:
  // the reader runs out inside Inner, and B is never read.
  const std::string bytes = CBytes()
                                .str("TST::CCounting").u16(0).i32(0)
                                .i32(1)
                                .str("CCfg").i32(5).u16(200).get();
  CCounting in;
  // A value that the stream does not contain, so an attempt to read B, even one that only clears
  // it, would show.
  in.b_ = 77;
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(in);
  EXPECT_EQ(streamer.getState(), SERI::eStateReadWriteError);
  EXPECT_EQ(in.a_, 1);
  EXPECT_EQ(in.inner_.speed, 5);
  EXPECT_EQ(in.b_, 77);
  // Further guarded entries do nothing once the state is not 1.
  SERI::CSimpleAttribute<std::int32_t> later("L", &in.b_);
  streamer.readSimpleAttribute(later);
  EXPECT_EQ(in.b_, 77);
}

// --- references ---

TEST(References, DetachedAndReleasedStates) {
  seritest::CPointRef ref;
  ref.setReferencedObjectId(5);
  // Attaching null does not touch the id: the reference still knows which object it stands for,
  // only without having it.
  ref.setObject(nullptr);
  EXPECT_EQ(ref.getReferencedObjectId(), 5);
  // Releasing with nothing attached is allowed.
  ref.releaseObject();
  EXPECT_EQ(ref.getObject(), nullptr);
  auto* point = new seritest::CPoint;
  point->id = 8;
  // An attached object brings its own id, so 8 takes the place of 5.
  ref.setObject(point);
  EXPECT_EQ(ref.getReferencedObjectId(), 8);
  ref.releaseObject();
  EXPECT_EQ(ref.getObject(), nullptr);
}

// A reference that was never given an alias, an id or an object must still write a complete
// record, so that a reader finds each field in its place.
TEST(References, EmptyReferenceStreamsEmptyAliasAndIdZero) {
  class CBare final : public SERI::IReference {
   public:
    SERI::IComplexType* createObject() override { return nullptr; }
  } bare;
  std::string bytes;
  {
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream streamer(&writer);
    streamer.doWriteObject(bare);
  }
  // The first three fields are the object header, with an empty class name; the last two are the
  // reference's own alias and id.
  EXPECT_EQ(bytes, CBytes().str("").u16(0).i32(0).str("").u16(0).get());
}

// The pass goes through the list in order and asks each reference to create its object. One that
// yields null is left without an object but keeps its id 3, and the pass goes on to the next.
TEST(References, ReadPassAttachesNullWhenNothingCanBeCreated) {
  class CNothing final : public SERI::IReference {
   public:
    CNothing() : IReference("N", "a", 3) {}
    SERI::IComplexType* createObject() override { return nullptr; }
  } nothing;
  seritest::CPointRef second;
  SERI::TReferenceList references{&nothing, &second};
  // Holds a single object for two references. The first one takes no bytes, since otherwise the
  // second would find the stream used up.
  const std::string bytes = CBytes().str("TST::CPoint").u16(4).i32(0).i32(1).i32(2).get();
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader, &references);
  streamer.readReferences();
  EXPECT_EQ(nothing.getObject(), nullptr);
  EXPECT_EQ(nothing.getReferencedObjectId(), 3);
  ASSERT_NE(second.getObject(), nullptr);
  // The id comes from the header of the object that was read, the 4 after its class name.
  EXPECT_EQ(second.getReferencedObjectId(), 4);
  // The pass created this point and attached it, so the test lets go of it through the reference.
  second.releaseObject();
}

}  // namespace
}  // namespace object_model_test
