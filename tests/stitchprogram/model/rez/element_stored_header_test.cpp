// The header of a stored element (its object id and version) is input: a
// level takes what it keeps, takes the 0 that stands for none, and refuses
// anything else through the reader's failure, never through its fatal
// setters.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "segment_test_support.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/xml_stream.h"
#include "serialization/seri/xmlenv_stream.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace element_stored_header_test {
namespace {

using REZ::TElementPtr;

// Picks the concrete class by level number: 1 is a combination, 2 a pattern, 3 a segment, and
// every other number, 4 included, falls to the default and gives an action. Each call makes a new
// element owned by the returned pointer.
TElementPtr realElement(std::int32_t level) {
  switch (level) {
    case 1: return TElementPtr(new REZ::CCombination(0.0F, 0.0F));
    case 2: return TElementPtr(new REZ::CPattern(0.0F, 0.0F));
    case 3: return TElementPtr(new REZ::CSegment(0.0F, 0.0F));
    default: return TElementPtr(new REZ::CAction(0.0F, 0.0F, 0));
  }
}

// What one level is expected to do with a nonzero id and a nonzero version; a zero is accepted on
// every level, so it has no column.
struct SHeaderCase {
  std::int32_t level;
  bool keepsId;
  bool keepsVersion;
};

TEST(ElementStoredHeader, EachLevelTakesWhatItKeepsAndOnlyNoneOtherwise) {
  constexpr auto cases = std::to_array<SHeaderCase>({
      {1, true, false},
      {2, true, true},
      {3, false, false},
      {4, false, false},
  });
  for (const SHeaderCase& c : cases) {
    const TElementPtr element = realElement(c.level);
    // The zeros go first, while the element is untouched. For level 1 the calls then give true,
    // true, true for id 9 and false for version 5.
    EXPECT_TRUE(element->setReadObjectId(0)) << c.level;
    EXPECT_TRUE(element->setReadVersion(0)) << c.level;
    EXPECT_EQ(element->setReadObjectId(9), c.keepsId) << c.level;
    EXPECT_EQ(element->setReadVersion(5), c.keepsVersion) << c.level;
    // The getter is asked just where the setter is expected to accept. For a refusing level the
    // returned false is the whole check.
    if (c.keepsId) {
      EXPECT_EQ(element->getObjectId(), 9) << c.level;
    }
    if (c.keepsVersion) {
      EXPECT_EQ(element->getVersion(), 5) << c.level;
    }
  }
}

// A combination read on its own: the byte stream always carries a version,
// the 0 the combination writes reads back; another one fails the read.
TEST(ElementStoredHeader, ACombinationAloneReadsBackInEveryFormAndRefusesAVersion) {
  reztest::CSegmentRegistrations registrations;
  const TElementPtr stored = realElement(1);
  stored->setTitle("alone");
  // No version is set, so the round trip covers an element with an id and without a version.
  stored->setObjectId(4);
  for (const auto form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml,
                          vyxtest::EStreamForm::eXmlenv}) {
    const std::string text = vyxtest::writeInForm(form, *stored);
    // A new element for each form, so the title and the id can have come from nowhere but the text
    // just written.
    const TElementPtr read = realElement(1);
    ASSERT_EQ(vyxtest::readInForm(form, text, *read), SERI::eStateOk) << text;
    EXPECT_STREQ(read->getTitle(), "alone");
    EXPECT_EQ(read->getObjectId(), 4);
  }

  std::string bytes;
  {
    // A record written field by field, because a combination itself would write version 0. The 7
    // is the value that the failure text below names as the version. The block destroys the writer
    // before the reader takes the buffer's address and size.
    SERI::CBinaryBufferWriter writer(bytes);
    writer.writeString("Combination");
    writer.writeUShort(4);
    writer.writeLong(7);
  }
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  const TElementPtr read = realElement(1);
  vyxtest::CTraceCapture trace;
  streamer.doReadObject(*read);
  // The refusal shows in the streamer's state and text; doReadObject returns normally, so a caller
  // has to ask for the state.
  EXPECT_EQ(streamer.getState(), SERI::eStateBadFormat);
  EXPECT_EQ(streamer.getFailureText(), "a stored Combination keeps no version, found 7");
}

// One XML document and the complete failure text expected from reading it.
struct SMarkupCase {
  const char* text;
  const char* failure;
};

// Hand-written XML may put the markers anywhere; the reader's failure says
// which one a level cannot keep.
TEST(ElementStoredHeader, HandWrittenMarkersOnLevelsThatKeepNoneFailTheRead) {
  reztest::CSegmentRegistrations registrations;
  // In the first row the id 2 passes, since a combination keeps one, and version 3 fails the read.
  // In the second row the id 6 is already refused.
  constexpr auto cases = std::to_array<SMarkupCase>({
      {"<root><Combination ID=\"2\" VERSION=\"3\"><Title>x</Title></Combination></root>",
       "CXMLENV2ObjStreamer: a stored Combination keeps no version, found 3"},
      {"<root><Segment ID=\"6\"><Title>x</Title></Segment></root>",
       "CXMLENV2ObjStreamer: a stored Segment keeps no object id, found 6"},
  });
  for (const SMarkupCase& c : cases) {
    // The reader gets a bare pointer and a size, so this string has to live as long as the reader
    // does.
    const std::string text = c.text;
    SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    // The level follows from the markup: a text containing "Segment" reads into level 3, any other
    // into level 1. A row for another class needs this choice extended.
    const TElementPtr read = realElement(text.find("Segment") != std::string::npos ? 3 : 1);
    vyxtest::CTraceCapture trace;
    streamer.doReadObject(*read);
    EXPECT_EQ(streamer.getState(), SERI::eStateBadFormat) << c.text;
    EXPECT_EQ(streamer.getFailureText(), c.failure);
  }

  // The same refusal through the attribute form. Version 0 stands for none and passes, the id "6 "
  // is reported as 6 despite its trailing space, and the failure text carries no streamer name in
  // front.
  const std::string attributeXml = "<Segment ID=\"6 \" VERSION=\"0 \">\r\n</Segment>\r\n";
  SERI::CStringBufferReader reader(attributeXml.data(),
                                   static_cast<std::int32_t>(attributeXml.size()));
  SERI::CXML2ObjStreamer streamer(&reader);
  const TElementPtr segment = realElement(3);
  vyxtest::CTraceCapture trace;
  streamer.doReadObject(*segment);
  EXPECT_EQ(streamer.getState(), SERI::eStateBadFormat);
  EXPECT_EQ(streamer.getFailureText(), "a stored Segment keeps no object id, found 6");
}

}  // namespace
}  // namespace element_stored_header_test
