// The element tree packer: the two stored forms of a program (patterns by
// reference in version 2, inline from version 3), round trips in every stream
// form, the hand-written XML form, the layer operations over the whole tree,
// the "Properties" buffer, and stored programs that fail to read.
#include "stitchprogram/model/rez/element_tree_packer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "packer_test_support.h"
#include "parameters/pari/param_ids.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/xmlenv_stream.h"
#include "stitchprogram/model/rez/pattern_reference.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace element_tree_packer_test {
namespace {

using REZ::CElementTreePacker;
using REZ::TElementPtr;
using reztest::newProgram;
using reztest::tempLongOf;
using reztest::tempParameter;
using vyxtest::EStreamForm;

// Stores programs with the tree packer and checks what a second packer reads back. The fixture
// supplies the process's packer and its element factory; a test fills that packer with a program,
// writes it in one or more stream forms, and compares the tree, version and references read. The
// packer's version is state that setCombination can raise and that then stays, so tests that need
// the reference form again set version 2 first. Other tests work on single parameter layers, or
// damage stored text and bytes and check that no pattern is kept from a failed read.
constexpr std::array kForms = {EStreamForm::eByteStream, EStreamForm::eAttributeXml,
                               EStreamForm::eXmlenv};

// The registrations are a member, so each test gets fresh ones. Tests that write and read use both
// packers side by side, with the same factory.
class ElementTreePacker : public testing::Test {
 protected:
  CElementTreePacker& packer() const { return *registrations.packer; }

  // A second packer that reads what the process's packer wrote.
  struct CReader {
    // Only the element factory is set. Title, version and children found in the reader must
    // therefore come from the stored program.
    explicit CReader(const reztest::CPackerRegistrations& registrations) {
      packer.setElementFactory(registrations.factory);
    }
    CElementTreePacker packer;
  };

  // The tree below the combination as read: titles, object ids and parents.
  static void expectProgramOf(const TElementPtr& combination, std::int32_t patterns,
                              std::int32_t segments, std::uint16_t firstId) {
    // A failed ASSERT leaves this helper alone, not the test that called it; it keeps the checks
    // below from using a null combination or a child that is not there.
    ASSERT_FALSE(combination.isNull());
    ASSERT_EQ(combination->getChildCount(), patterns);
    for (std::int32_t i = 0; i < patterns; ++i) {
      const TElementPtr pattern = combination->getChild(i);
      EXPECT_EQ(pattern->getTitle(), "pattern " + std::to_string(i));
      // Ids count up from firstId, so with 5 the second pattern has 6. Zero means that no pattern
      // has an id, not that counting starts at zero.
      EXPECT_EQ(pattern->getObjectId(), firstId == 0 ? 0 : firstId + i);
      // Compared by address, so a pattern that still pointed to another tree would be found out.
      EXPECT_EQ(pattern->getParent(), combination.get());
      ASSERT_EQ(pattern->getChildCount(), segments);
      for (std::int32_t j = 0; j < segments; ++j) {
        EXPECT_EQ(pattern->getChild(j)->getParent(), pattern.get());
        EXPECT_EQ(pattern->getChild(j)->getTitle(),
                  "segment " + std::to_string(i) + "." + std::to_string(j));
      }
    }
  }

  reztest::CPackerRegistrations registrations;
};

// ---- the two forms ----

TEST_F(ElementTreePacker, PatternsWithObjectIdsAreStoredByReferenceInVersionTwo) {
  // Two patterns with two segments each, whose object ids start at 5. Ids other than zero are what
  // makes storing by reference possible.
  const TElementPtr program = newProgram(2, 2, 1, 5);
  packer().setCombination(program);
  EXPECT_EQ(packer().getVersion(), 2);
  ASSERT_EQ(packer().getPatternReferences().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const REZ::CPatternReference& reference = *packer().getPatternReferences()[i];
    EXPECT_EQ(reference.getAlias(), "Pattern");
    EXPECT_EQ(reference.getReferencedObjectId(), 5 + i);
    // The reference leads to the very pattern in the tree, not to a copy.
    EXPECT_EQ(reference.getObject(), program->getChild(static_cast<std::int32_t>(i)).get());
  }

  const std::string xml = vyxtest::writeInForm(EStreamForm::eXmlenv, packer());
  EXPECT_NE(xml.find("<PatternReference>"), std::string::npos) << xml;
  // The second reference names object 6, which is 5 + 1. Numbers are stored with a blank behind
  // them, so the search text needs it too.
  EXPECT_NE(xml.find("<Alias>Pattern</Alias>\r\n<ObjectId>6 </ObjectId>"), std::string::npos);
  // The order matters here: the patterns themselves follow once the list of references is closed.
  EXPECT_NE(xml.find("</PatternReference>\r\n<Pattern ID=\"5\">"), std::string::npos);
  EXPECT_NE(xml.find("<Pattern ID=\"6\">"), std::string::npos);
  EXPECT_EQ(xml.find("<Patterns>"), std::string::npos);

  for (const EStreamForm form : kForms) {
    const std::string stored = vyxtest::writeInForm(form, packer());
    // A new reader for each form, so nothing read in one form can make the next one pass.
    CReader reader(registrations);
    ASSERT_EQ(vyxtest::readInForm(form, stored, reader.packer), SERI::eStateOk) << stored;
    EXPECT_EQ(reader.packer.getVersion(), 2);
    EXPECT_EQ(reader.packer.getCombination()->getTitle(), std::string("program"));
    expectProgramOf(reader.packer.getCombination(), 2, 2, 5);
    // Reading rebuilds the references too, not just the children of the combination.
    ASSERT_EQ(reader.packer.getPatternReferences().size(), 2u);
  }
}

TEST_F(ElementTreePacker, APatternWithoutObjectIdSwitchesToVersionThreeForGood) {
  // First id 0: none of the three patterns can be named by a reference, so the packer has to go to
  // version 3.
  const TElementPtr program = newProgram(3, 1, 2, 0);
  packer().setCombination(program);
  EXPECT_EQ(packer().getVersion(), 3);
  EXPECT_TRUE(packer().getPatternReferences().empty());
  const std::string xml = vyxtest::writeInForm(EStreamForm::eXmlenv, packer());
  EXPECT_NE(xml.find("<Patterns>\r\n<Element v=\"Pattern\">"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("PatternReference"), std::string::npos);

  for (const EStreamForm form : kForms) {
    const std::string stored = vyxtest::writeInForm(form, packer());
    CReader reader(registrations);
    ASSERT_EQ(vyxtest::readInForm(form, stored, reader.packer), SERI::eStateOk) << stored;
    // A packer made anew is at version 2, so the 3 found here was taken over by the read.
    EXPECT_EQ(reader.packer.getVersion(), 3);
    expectProgramOf(reader.packer.getCombination(), 3, 1, 0);
  }

  // Stored patterns only: the version stays where it went.
  packer().setCombination(newProgram(1, 1, 1, 9));
  // The pattern just set has object id 9 and would be stored by reference at version 2. The packer
  // was raised to 3 earlier in this test and does not go back by itself.
  EXPECT_EQ(packer().getVersion(), 3);
  EXPECT_NE(vyxtest::writeInForm(EStreamForm::eXmlenv, packer()).find("<Patterns>"),
            std::string::npos);
}

// The XMLENV form stores no version: the collection found decides.
TEST_F(ElementTreePacker, AReaderTakesTheFormTheXmlenvObjectHolds) {
  struct SCase {
    std::uint16_t firstId;
    std::int32_t readerVersion;
    std::int32_t versionRead;
  };
  // The reader begins at the version opposite to the stored form. In the first case it is at 2 and
  // finds inline patterns, so it ends at 3; in the second it is at 3, finds references and ends at
  // 2.
  for (const SCase& c : {SCase{0, 2, 3}, SCase{4, 3, 2}}) {
    // Set before the program is given. The first case leaves the shared packer at 3, and without
    // this the second would be written inline despite its ids.
    packer().setVersion(2);
    packer().setCombination(newProgram(2, 1, 1, c.firstId));
    const std::string stored = vyxtest::writeInForm(EStreamForm::eXmlenv, packer());
    CReader reader(registrations);
    reader.packer.setVersion(c.readerVersion);
    ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, stored, reader.packer), SERI::eStateOk);
    EXPECT_EQ(reader.packer.getVersion(), c.versionRead);
    expectProgramOf(reader.packer.getCombination(), 2, 1, c.firstId);
  }
}

// As the embedded stitch editor writes it, one element per line.
constexpr const char* kHandWrittenHead =
    "<root>\r\n"
    "<ElementTreePacker ID='1' VERSION='%'>\r\n"
    "<Combination TYPE='Combination'>\r\n"
    "<Title>border</Title>\r\n"
    "<Property TYPE='ParameterSet'><Content>\r\n"
    "<Element v='Parameter'><ID>22 </ID><Def>2 </Def></Element>\r\n"
    "</Content></Property></Combination>\r\n";
// A fragment that is not balanced on its own: the pattern's opening tag is absent and its Child is
// still open at the end. Each text built from it adds both, with the closing tags its form needs.
constexpr const char* kHandWrittenPattern =
    "<Title>wave</Title><Property TYPE='ParameterSet'><Content>"
    "<Element v='Parameter'><ID>23 </ID><Def>3 </Def></Element></Content></Property>\r\n"
    "<Child><Element v='Segment'><Title>up</Title><Property v='ParameterSet'><Content>"
    "</Content></Property><Child><Element v='Action'><X>1.5 </X><Y>2 </Y></Element>"
    "<Element v='Action'><X>-1 </X><Y>1 </Y></Element></Child></Element>"
    "<Element v='Segment'><Title>down</Title><Property v='ParameterSet'><Content>"
    "</Content></Property><Child><Element v='Action'><X>0.5 </X><Y>1 </Y></Element>"
    "</Child></Element>\r\n";
// Closes the packer object and the root. The user properties are empty, so the values checked come
// from the definitions in the text.
constexpr const char* kHandWrittenTail =
    "<UserProperties>\r\n</UserProperties>\r\n"
    "</ElementTreePacker>\r\n"
    "</root>\r\n";

TEST_F(ElementTreePacker, TheHandWrittenXmlFormIsReadInBothVersions) {
  std::string inline3 = kHandWrittenHead;
  // The head holds one percent sign, in the place of the packer's version, and it is replaced
  // before anything is appended.
  inline3.replace(inline3.find('%'), 1, "3");
  inline3 += std::string("<Patterns>\r\n<Element TYPE='Pattern' VERSION='2'>") +
             kHandWrittenPattern + "</Child></Element>\r\n</Patterns>\r\n" + kHandWrittenTail;
  std::string referenced2 = kHandWrittenHead;
  referenced2.replace(referenced2.find('%'), 1, "2");
  // The reference names object 1 and the pattern after it carries ID='1', which is how the two
  // find each other.
  referenced2 += std::string("<PatternReference>\r\n<Element v='PatternReference'>\r\n"
                             "<Alias>Pattern</Alias>\r\n<ObjectId>1 </ObjectId>\r\n"
                             "</Element>\r\n</PatternReference>\r\n<Pattern ID='1'>\r\n") +
                 kHandWrittenPattern + "</Child>\r\n</Pattern>\r\n" + kHandWrittenTail;
  struct SCase {
    // Refers to the two local strings, which outlive the loop.
    const std::string& text;
    std::int32_t version;
    std::uint16_t patternId;
  };
  for (const SCase& c : {SCase{inline3, 3, 0}, SCase{referenced2, 2, 1}}) {
    // Both texts are read into the same packer. The second read meets version 3 and a program with
    // one pattern; version 2 and again one child show that the old program was replaced, not added
    // to.
    ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, c.text, packer()), SERI::eStateOk)
        << c.text;
    // Taken from the ID attribute of the packer element, in both texts.
    EXPECT_EQ(packer().getObjectId(), 1);
    EXPECT_EQ(packer().getVersion(), c.version);
    const TElementPtr combination = packer().getCombination();
    EXPECT_STREQ(combination->getTitle(), "border");
    // The combination's parameter 22 has the definition 2, and that is the repeat count; the
    // pattern's parameter 23 gives 3 in the same way.
    EXPECT_EQ(combination->getRepeatCount(), 2);
    ASSERT_EQ(combination->getChildCount(), 1);
    const TElementPtr pattern = packer().getPattern(0);
    EXPECT_STREQ(pattern->getTitle(), "wave");
    // The inline pattern carries no ID and so has object id 0, while the referenced one has 1.
    EXPECT_EQ(pattern->getObjectId(), c.patternId);
    // Only the inline text states VERSION='2'. The referenced pattern must come to the same
    // version without it.
    EXPECT_EQ(pattern->getVersion(), 2);
    EXPECT_EQ(pattern->getRepeatCount(), 3);
    ASSERT_EQ(pattern->getChildCount(), 2);
    EXPECT_STREQ(pattern->getChild(1)->getTitle(), "down");
    ASSERT_EQ(pattern->getChild(0)->getChildCount(), 2);
    EXPECT_EQ(pattern->getChild(0)->getChild(0)->getX(), 1.5F);
    EXPECT_EQ(pattern->getChild(0)->getParent(), pattern.get());
  }
}

// ---- the user's values ----

TEST_F(ElementTreePacker, UserPropertiesBringBackTheTempValuesByPosition) {
  const TElementPtr program = newProgram(2, 2, 3, 0);
  // Three different numbers at three places in the tree, so a value that returned to the wrong
  // element would show.
  program->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 700));
  program->getChild(1)->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 500));
  program->getChild(1)->getChild(0)->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 300));
  packer().setCombination(program);
  for (const EStreamForm form : kForms) {
    const std::string stored = vyxtest::writeInForm(form, packer());
    CReader reader(registrations);
    ASSERT_EQ(vyxtest::readInForm(form, stored, reader.packer), SERI::eStateOk) << stored;
    const TElementPtr read = reader.packer.getCombination();
    EXPECT_EQ(tempLongOf(*read, PARI::SEW_MAX_SPEED), 700);
    EXPECT_EQ(tempLongOf(*read->getChild(1), PARI::SEW_MAX_SPEED), 500);
    EXPECT_EQ(tempLongOf(*read->getChild(1)->getChild(0), PARI::SEW_MAX_SPEED), 300);
    // Pattern 0 was given no speed, and -1 is the expected answer for that. A value shifted by one
    // position would turn up here.
    EXPECT_EQ(tempLongOf(*read->getChild(0), PARI::SEW_MAX_SPEED), -1);
  }
}

// ---- the layer operations ----

TEST_F(ElementTreePacker, ClearingALayerAndSavingTempReachEveryElementAndOnlyTheirLayer) {
  const TElementPtr program = newProgram(1, 2, 1, 0);
  const TElementPtr action = program->getChild(0)->getChild(1)->getChild(0);
  const PARI::TParameterPtr kept = tempParameter(PARI::SEW_MAX_SPEED, 0);
  // The parameter is made with a TEMP value, which is removed again. What remains is a USER value
  // of 40 and no TEMP, the case in which saving has nothing to copy.
  kept->clearLayer(PARI::TEMP);
  kept->setUserLong(40);
  program->setProperty(kept);
  // Placed on an action, the lowest level, so that the walk has to go through the whole depth of
  // the tree.
  action->setProperty(tempParameter(PARI::SEW_BALANCE_X, 0.25F));
  packer().setCombination(program);

  packer().saveParameterLayerTempToUser();
  // Fetched once and used again after the clearing below, so the later checks look at the same
  // parameter object.
  const PARI::TParameterConstPtr balance = action->getConstProperty(PARI::SEW_BALANCE_X);
  ASSERT_NE(balance->getValue(PARI::USER, false), nullptr);
  // 0.25 has an exact binary form, so comparing floats for equality is fine here.
  EXPECT_EQ(balance->getValue(PARI::USER, false)->getFloat(), 0.25F);
  EXPECT_EQ(kept->getValue(PARI::USER, false)->getLong(), 40) << "no TEMP: untouched";
  EXPECT_FALSE(kept->hasLayerValue(PARI::TEMP));

  // Runs after the saving, so both layers of the balance hold a value. TEMP must go and USER must
  // stay, which shows that clearing keeps to the layer named.
  packer().clearParameterLayer(PARI::TEMP);
  EXPECT_FALSE(balance->hasLayerValue(PARI::TEMP));
  EXPECT_TRUE(balance->hasLayerValue(PARI::USER));
  EXPECT_EQ(kept->getValue(PARI::USER, false)->getLong(), 40);

  CElementTreePacker empty;
  // Without a program both operations have nothing to do, and neither makes one.
  empty.clearParameterLayer(PARI::TEMP);
  empty.saveParameterLayerTempToUser();
  EXPECT_TRUE(empty.getCombination().isNull());
}

TEST_F(ElementTreePacker, PatternsAreAnsweredByIndexAndCopiedApart) {
  // Without a program there is no pattern at any index, and the answer is a null pointer, not an
  // assertion.
  EXPECT_TRUE(packer().getPattern(0).isNull());
  EXPECT_TRUE(packer().copyPattern(0).isNull());
  const TElementPtr program = newProgram(1, 2, 2, 3);
  packer().setCombination(program);
  EXPECT_EQ(packer().getPattern(0).get(), program->getChild(0).get());
  // Index 1 is one past the single pattern.
  EXPECT_TRUE(packer().getPattern(1).isNull());
  EXPECT_TRUE(packer().copyPattern(1).isNull());
  const TElementPtr copy = packer().copyPattern(0);
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy.get(), program->getChild(0).get());
  // Index -1 means that the copy is no child of the program, so changing it leaves the packer's
  // tree alone.
  EXPECT_EQ(program->getChildIndex(copy.get()), -1);
  EXPECT_STREQ(copy->getTitle(), "pattern 0");
  // The copy keeps the object id of its source, so two patterns with id 3 exist at this point.
  EXPECT_EQ(copy->getObjectId(), 3);
  EXPECT_EQ(copy->getChildCount(), 2);
}

TEST_F(ElementTreePacker, ClearingKeepsTheVersionAndLetsTheProgramGo) {
  packer().setCombination(newProgram(1, 1, 1, 0));
  packer().clear();
  EXPECT_TRUE(packer().getCombination().isNull());
  EXPECT_TRUE(packer().getPatternReferences().empty());
  // The pattern without an id had raised the version to 3, and clear() does not take that back.
  EXPECT_EQ(packer().getVersion(), 3);
}

// ---- the "Properties" buffer ----

// Layer 2 of a program of one pattern of one segment, byte by byte: the
// entry count, then per element its value count and each value's id and
// variant (class name, type code, value).
std::string handMadeProperties() {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  // Three entries: the combination, the pattern and the segment.
  writer.writeLong(3);
  writer.writeLong(1);
  writer.writeShort(PARI::SEW_MAX_SPEED);
  writer.writeString("VARIANT");
  // Type code 2 goes with a long; the float further down has code 3.
  writer.writeUShort(2);
  writer.writeLong(700);
  // The pattern has no value in the layer but still gets its entry, with the count 0. Entries name
  // no element and are matched by position, so leaving it out would move the segment's value up to
  // the pattern.
  writer.writeLong(0);
  writer.writeLong(1);
  writer.writeShort(PARI::SEW_SEGMENT_SCALE_X);
  writer.writeString("VARIANT");
  writer.writeUShort(3);
  writer.writeFloat(1.5F);
  // Flushed before the string is returned, because the writer fills it by reference.
  writer.flush();
  return bytes;
}

TEST_F(ElementTreePacker, ThePropertiesBufferIsTheBareListOfLayerEntries) {
  const TElementPtr program = newProgram(1, 1, 2, 0);
  program->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 700));
  program->getChild(0)->getChild(0)->setProperty(tempParameter(PARI::SEW_SEGMENT_SCALE_X, 1.5F));
  packer().setCombination(program);
  std::string buffer;
  ASSERT_TRUE(packer().writePropertyLayer(PARI::TEMP, buffer));
  // Compared as a whole, so the order of the entries and the width of every field are held fixed,
  // not just the values.
  EXPECT_EQ(buffer, handMadeProperties());

  const TElementPtr fresh = newProgram(1, 1, 2, 0);
  // Both parameters begin with values other than the stored ones, 1 against 700 and 0.5 against
  // 1.5, so the checks below pass only if the layer was really read.
  fresh->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 1));
  fresh->getChild(0)->getChild(0)->setProperty(tempParameter(PARI::SEW_SEGMENT_SCALE_X, 0.5F));
  packer().setCombination(fresh);
  EXPECT_TRUE(packer().readPropertyLayer(PARI::TEMP, handMadeProperties()));
  EXPECT_EQ(tempLongOf(*fresh, PARI::SEW_MAX_SPEED), 700);
  const PARI::TParameterConstPtr scale =
      fresh->getChild(0)->getChild(0)->getConstProperty(PARI::SEW_SEGMENT_SCALE_X);
  EXPECT_EQ(scale->getValue(PARI::TEMP, false)->getFloat(), 1.5F);
}

TEST_F(ElementTreePacker, WithoutAProgramOrWithADamagedBufferTheLayerIsNotTaken) {
  std::string buffer;
  EXPECT_FALSE(packer().writePropertyLayer(PARI::TEMP, buffer));
  // The refused write leaves the caller's buffer as it was.
  EXPECT_TRUE(buffer.empty());
  // Made before the calls that fail, since it has to be in place to capture their trace lines.
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(packer().readPropertyLayer(PARI::TEMP, handMadeProperties()));
  EXPECT_EQ(trace.count("no program to read the layer into"), 1u);

  const TElementPtr program = newProgram(1, 1, 1, 0);
  program->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 1));
  packer().setCombination(program);
  // A layer number the parameters do not have is refused although there is a program.
  EXPECT_FALSE(packer().writePropertyLayer(7, buffer));
  // The count at the front still promises three entries, but the bytes end early, so the reader
  // has to notice the missing rest.
  const std::string cut = handMadeProperties().substr(0, 20);
  EXPECT_FALSE(packer().readPropertyLayer(PARI::TEMP, cut));
  EXPECT_EQ(trace.count("the stored layer 2 is damaged"), 1u);
}

// ---- stored programs that do not read ----

TEST_F(ElementTreePacker, ADamagedReferencedPatternFailsTheReadAndIsNotKept) {
  // Object ids from 5 give the reference form, in which the patterns are read after the list of
  // references.
  packer().setCombination(newProgram(2, 2, 2, 5));
  const std::string stored = vyxtest::writeInForm(EStreamForm::eByteStream, packer());
  // The titles stand as plain text in the byte form, so the second pattern can be found by its
  // title.
  const std::size_t second = stored.find("pattern 1");
  ASSERT_NE(second, std::string::npos);
  // Counted while the packer still holds its own two patterns. They belong to the baseline, and
  // only what the read adds would raise the number.
  const std::size_t patternsBefore = REZ::CPattern::getPool().getUsedCount();
  {
    // The block ends the reader's life before the pool is counted again; a pattern it still held
    // would otherwise be taken for a leftover.
    CReader reader(registrations);
    vyxtest::CTraceCapture trace;
    // The title is 9 characters long, so the cut leaves 11 bytes after it. The first pattern is
    // whole, the second breaks off inside.
    EXPECT_NE(vyxtest::readInForm(EStreamForm::eByteStream, stored.substr(0, second + 20),
                                  reader.packer),
              SERI::eStateOk);
    // The combination comes before the patterns and had been read completely, so it stays with its
    // title. The whole first pattern is dropped all the same, which leaves no half-filled program.
    ASSERT_FALSE(reader.packer.getCombination().isNull());
    EXPECT_STREQ(reader.packer.getCombination()->getTitle(), "program");
    EXPECT_EQ(reader.packer.getCombination()->getChildCount(), 0);
    EXPECT_TRUE(reader.packer.getPatternReferences().empty());
  }
  EXPECT_EQ(REZ::CPattern::getPool().getUsedCount(), patternsBefore)
      << "every pattern read, whole or not, is gone with the failed read";
}

// A stream whose reference pass attaches nothing (as a store that lost the
// referenced objects).
class CLosingStreamer final : public SERI::CByteStream2Obj {
 public:
  using SERI::CByteStream2Obj::CByteStream2Obj;
  // Does nothing on purpose, so a reference keeps its object id but never gets an object.
  void readReferences() override {}
};

TEST_F(ElementTreePacker, AReferenceThatResolvesToNoPatternFailsTheRead) {
  packer().setCombination(newProgram(1, 1, 1, 5));
  const std::string stored = vyxtest::writeInForm(EStreamForm::eByteStream, packer());
  // The streamer is put together by hand because a class of its own is needed here. The reader
  // works on the bytes of the stored string, which must live as long as it does.
  SERI::CBinaryBufferReader bytes(stored.data(), static_cast<std::int32_t>(stored.size()));
  // Owned by the test, so that it can be looked at after the read.
  SERI::TReferenceList references;
  CLosingStreamer streamer(&bytes, &references);
  CReader reader(registrations);
  vyxtest::CTraceCapture trace;
  streamer.doReadObject(reader.packer);
  EXPECT_EQ(streamer.getState(), SERI::eStateBadFormat);
  // The text names object 5, the id the single pattern was stored under, so a failed read can be
  // traced to its pattern.
  EXPECT_EQ(streamer.getFailureText(),
            "CElementTreePacker::read()  the pattern reference to object 5 resolves to no "
            "pattern");
  EXPECT_EQ(trace.count("REZ/Error/Default> CElementTreePacker::read()  the pattern reference"),
            1u);
  EXPECT_EQ(reader.packer.getCombination()->getChildCount(), 0);
  EXPECT_TRUE(references.empty()) << "no later pass meets the packer's references";
}

// One damage to a stored text: the label for failure messages, the text to find and its
// replacement. The search is literal, so the blank behind a number belongs to it.
struct SRefusedCase {
  const char* what;
  const char* from;
  const char* to;
};

TEST_F(ElementTreePacker, StoredProgramsThatDoNotFitFailTheReadWithoutPatterns) {
  packer().setCombination(newProgram(2, 1, 1, 0));
  const std::string inlineForm = vyxtest::writeInForm(EStreamForm::eXmlenv, packer());
  // The first program had no ids and raised the packer to version 3. Without going back to 2, the
  // second text would be inline as well.
  packer().setVersion(2);
  packer().setCombination(newProgram(2, 1, 1, 4));
  const std::string referenceForm = vyxtest::writeInForm(EStreamForm::eXmlenv, packer());
  // Each case changes one place and leaves the rest of the text whole, so the failure can be put
  // down to that place.
  constexpr auto cases = std::to_array<SRefusedCase>({
      {"an unknown class", "<Element v=\"Pattern\">", "<Element v=\"Patern\">"},
      {"a segment for a pattern", "<Element v=\"Pattern\">", "<Element v=\"Segment\">"},
      {"a version on the combination", "<Combination v=\"Combination\">",
       "<Combination v=\"Combination\" VERSION=\"2\">"},
      {"a malformed coordinate", "<X>1.000000e+000 </X>", "<X>one</X>"},
      {"a malformed object id", "<ObjectId>5 </ObjectId>", "<ObjectId>five</ObjectId>"},
      {"a reference to a class that is none", "<Element v=\"PatternReference\">",
       "<Element v=\"Reference\">"},
  });
  for (const SRefusedCase& c : cases) {
    // Cases that speak of an object id or a reference need the text with references; the others
    // take the inline one.
    std::string text = std::string(c.from).find("Object") != std::string::npos ||
                               std::string(c.from).find("Reference") != std::string::npos
                           ? referenceForm
                           : inlineForm;
    // Without this check a text that is not found would make replace throw std::out_of_range, with
    // no hint at the case.
    ASSERT_NE(text.find(c.from), std::string::npos) << c.what;
    // Only the first match is changed. The patterns have the ids 4 and 5, so the malformed object
    // id belongs to the second reference, and the first, still sound, must bring in no pattern
    // either.
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    CReader reader(registrations);
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, reader.packer),
              SERI::eStateBadFormat)
        << c.what;
    // The combination itself is still there after the failed read, even when the damage was on its
    // own tag; it just has no children.
    EXPECT_EQ(reader.packer.getCombination()->getChildCount(), 0) << c.what;
    EXPECT_FALSE(trace.lines.empty()) << c.what << ": the reason is traced";
  }
}

// ---- life ----

TEST_F(ElementTreePacker, IsOneInstanceMadeOnFirstUseAndAnewAfterItsDestruction) {
  EXPECT_EQ(CElementTreePacker::getInstance(), &packer());
  EXPECT_STREQ(packer().getClassName(), "ElementTreePacker");
  // A new packer begins at version 2, with no object id and no program.
  EXPECT_EQ(packer().getVersion(), 2);
  EXPECT_EQ(packer().getObjectId(), 0);
  EXPECT_TRUE(packer().getCombination().isNull());
  EXPECT_EQ(packer().getElementFactory(), registrations.factory);
  // The reference that packer() gives is dead from here on, so the rest of the test uses the new
  // pointer.
  CElementTreePacker::destroyInstance();
  CElementTreePacker* const again = CElementTreePacker::getInstance();
  // The new instance starts without any registration. The addresses are not compared, since the
  // new object may lie where the old one was.
  EXPECT_EQ(again->getElementFactory(), nullptr);
  EXPECT_EQ(again->getErrorManager(), nullptr);
  EXPECT_EQ(again->getOperandFactory(), nullptr);
}

TEST_F(ElementTreePacker, ReadingWithoutAFactoryOrWritingWithoutAProgramIsAProgrammingError) {
  // A complete program is stored first, so that the reading below can fail for no other reason
  // than the factory that was not set.
  packer().setCombination(newProgram(1, 1, 1, 0));
  const std::string stored = vyxtest::writeInForm(EStreamForm::eByteStream, packer());
  CElementTreePacker bare;
  // The assertion is caught and answered as its source, so the test also checks that it was the
  // packer that raised it and not some class below.
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { vyxtest::readInForm(EStreamForm::eByteStream, stored, bare); }),
            CElementTreePacker::kAssertSource);
  // The same packer has no program either, since the read before did not get through, and writing
  // asserts instead of storing an empty form.
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { vyxtest::writeInForm(EStreamForm::eByteStream, bare); }),
            CElementTreePacker::kAssertSource);
}

}  // namespace
}  // namespace element_tree_packer_test
