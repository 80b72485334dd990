// The stitch editor's drawing as a stitch program: one combination holding
// one pattern holding one segment of stitch actions, in the compact XML form
// of the serialization layer. The inline form is kept for the sewing
// controller; the by-reference form goes to "seamcraft.usd" in the data root.
#include <cstdlib>
#include <memory>

#include "core/helpers/number_text.h"
#include "serialization/seri/xmlenv_parser.h"
#include "serialization/seri/xmlenv_stream.h"
#include "storage/fsai/file_access.h"
#include "ui/sewing/uicsew/stitch_editor.h"

namespace UICSew {

namespace {

// The sideways feed moves at most this far with one stitch, µm.
constexpr std::int32_t kMaxFeedPerStitch = 1080;

// The helper's return value is the number of characters to append, so the local buffer needs no
// terminator for this call.
void appendNumber(std::string& text, float value) {
  char buffer[helpers::kNumberTextCapacity];
  text.append(buffer, helpers::formatFixed(static_cast<double>(value), buffer));
}

// Editor coordinates are whole micrometres while the program text holds millimetres: 1080 is
// written as the value 1.08.
void appendMillimetres(std::string& text, std::int32_t micrometres) {
  appendNumber(text, static_cast<float>(micrometres) / 1000.0f);
}

// Leaves the Element tag open after the ID. Each caller has to append its value tags and the
// closing tag itself, or the tree is no longer well formed.
void appendId(std::string& text, std::int32_t id) {
  char buffer[helpers::kNumberTextCapacity];
  text += "<Element v='Parameter'><ID>";
  text.append(buffer, helpers::formatSigned(id, buffer));
  text += "</ID>";
}

// The bounds surround the default, so the argument order is minimum, default, maximum. A call with
// a single value picks the overload below, which writes no bounds at all.
void parameter(std::string& text, std::int32_t id, float min, float def, float max) {
  appendId(text, id);
  text += "<Min>";
  appendNumber(text, min);
  text += "</Min><Def>";
  appendNumber(text, def);
  text += "</Def><Max>";
  appendNumber(text, max);
  text += "</Max></Element>";
}

void parameter(std::string& text, std::int32_t id, float def) {
  appendId(text, id);
  text += "<Def>";
  appendNumber(text, def);
  text += "</Def></Element>";
}

// The value goes into the text without escaping, so it has to be free of markup characters such as
// < and &.
void textParameter(std::string& text, std::int32_t id, const char* value) {
  appendId(text, id);
  text += "<Def>";
  text += value;
  text += "</Def></Element>";
}

void combinationElement(std::string& text) {
  text += "<Combination TYPE='Combination'><Title>'Created by embedded Seamcraft'</Title>"
          "<Property TYPE='ParameterSet'><Content>";
  parameter(text, 22, 0, 0, 9);
  parameter(text, 168, 0, 1, 65536);
  text += "</Content></Property></Combination>";
}

// Sideways patterns differ in more than one place: the default of 1 falls from 9999 to 500, 217
// and 120 take other values, and 408 and 520 are left out. The flag therefore has to be known
// before this runs. The large limits, such as 65536 and 1000000, are whole numbers that a float
// holds exactly.
void patternParameters(std::string& text, bool sideways) {
  text += "<Title>'Seamcraft Pattern'</Title><Property TYPE='ParameterSet'><Content>";
  parameter(text, 1, 0, sideways ? 500.0f : 9999.0f, 9999);
  parameter(text, 6, 1);
  parameter(text, 7, 0, 1, 1);
  parameter(text, 8, -1, 0, 1);
  parameter(text, 12, -0.5f, 0, 0.5f);
  parameter(text, 13, -0.5f, 0, 0.5f);
  parameter(text, 14, 0, 0.225f, 1);
  parameter(text, 23, 0, 0, 9);
  parameter(text, 28, 0);
  parameter(text, 29, 0);
  parameter(text, 34, 0);
  parameter(text, 37, 0);
  parameter(text, 56, 0);
  parameter(text, 58, 1, 1, 3);
  parameter(text, 114, 0);
  parameter(text, 116, 1);
  parameter(text, 168, 0, 1, 65536);
  textParameter(text, 169, "Embedded Seamcraft");
  textParameter(text, 170, "0000");
  parameter(text, 617, -1, 0, 1);
  parameter(text, 213, 0, 0, 1);
  parameter(text, 334, 0, 0, 359.9f);
  if (sideways) {
    textParameter(text, 217, "F9M");
    parameter(text, 120, 1);
  } else {
    parameter(text, 120, 0);
    textParameter(text, 217, "F7K");
    parameter(text, 408, -0.5f, 0, 0.5f);
    parameter(text, 520, 0.1f, 1, 10);
  }
  textParameter(text, 218, "F7K,F9M");
  parameter(text, 382, -1000000, 0, 1000000);
  parameter(text, 383, -1000000, 0, 1000000);
  parameter(text, 404, -1000000, 0, 1000000);
  parameter(text, 405, -1000000, 0, 1000000);
  parameter(text, 519, 0, 0.5f, 1);
  text += "</Content></Property>";
}

// Writes one needle movement, split up where the feed is too long for one stitch. Without feed the
// FFX tag is left out entirely instead of being written as 0.
void action(std::string& text, std::int32_t dx, std::int32_t dy, std::int32_t df) {
  const auto stitch = [&](std::int32_t feed, bool withFeed) {
    text += "<Element TYPE='Action'><X>";
    appendMillimetres(text, dx);
    text += "</X><Y>";
    appendMillimetres(text, dy);
    text += "</Y>";
    if (withFeed) {
      text += "<FFX>";
      appendMillimetres(text, feed);
      text += "</FFX>";
    }
    text += "</Element>";
  };
  if (df == 0) {
    stitch(0, false);
    return;
  }
  if (std::abs(df) <= kMaxFeedPerStitch) {
    stitch(df, true);
    return;
  }
  // The surplus goes out first as elements without needle movement, and the real stitch comes last
  // with a full feed step. For df = 2500 the rest starts at 1420: feeds of 1080 and 340 are
  // written, then the stitch with 1080, which adds up to 2500. A negative df runs through the same
  // steps with the sign put back.
  const std::int32_t sign = df > 0 ? 1 : -1;
  for (std::int32_t rest = std::abs(df) - kMaxFeedPerStitch; rest > 0; rest -= kMaxFeedPerStitch) {
    text += "<Element TYPE='Action'><X>0</X><Y>0</Y><FFX>";
    appendMillimetres(text, sign * std::min(rest, kMaxFeedPerStitch));
    text += "</FFX>  <Property v='ParameterSet'><Content><Element v='Parameter'><ID>127</ID><Def>1</Def>"
            "</Element></Content></Property>   </Element>";
  }
  stitch(sign * kMaxFeedPerStitch, true);
}

// Turns absolute points into relative actions. The list must hold at least one point, since the
// first is read without a check.
void segment(std::string& text, const CUIStitchEditor::CPoint* first) {
  text += "<Child><Element v='Segment'><Title>'Created by Stitcheditor'</Title>"
          "<Property v='ParameterSet'><Content>";
  parameter(text, 9, 1);
  parameter(text, 10, 0, 1, 1);
  parameter(text, 11, -1, 0, 1);
  text += "</Content></Property><Child>";
  // A point's x includes the feed reached so far, so the needle's own position is the difference:
  // x = 2000 with feedX = 500 puts the needle at 1500.
  const auto needle = [](const CUIStitchEditor::CPoint* p) { return p->x - p->feedX; };
  const CUIStitchEditor::CPoint* last = first;
  while (last->next != nullptr) last = last->next;
  // The needle starts from 0 but y and feed start from the first point. The first action therefore
  // carries the needle's absolute position, with no y and no feed movement.
  std::int32_t previousNeedle = 0;
  std::int32_t previousY = first->y;
  std::int32_t previousFeed = first->feedX;
  std::int32_t feedSum = 0;
  for (const CUIStitchEditor::CPoint* p = first; p != nullptr; p = p->next) {
    const std::int32_t dx = needle(p) - previousNeedle;
    const std::int32_t dy = p->y - previousY;
    const std::int32_t df = p->feedX - previousFeed;
    action(text, dx, dy, df);
    // A triple stitch goes forward, back and forward again: the feed ends
    // where one pass does.
    if (p->hasFlag(CUIStitchEditor::CPoint::ePointTriple)) {
      action(text, -dx, -dy, -df);
      action(text, dx, dy, df);
    }
    // A triple stitch counts once here, because its backward pass cancels one of the two forward
    // ones.
    feedSum += df;
    previousNeedle = needle(p);
    previousY = p->y;
    previousFeed = p->feedX;
  }
  // The closing action brings the needle back to its first position and takes back the summed
  // feed, with no y movement. With needle positions 1500 at the start and -500 at the end, dx is
  // 2000. It is written only if the two positions differ.
  if (needle(last) != needle(first)) action(text, needle(first) - needle(last), 0, -feedSum);
  text += "</Child></Element></Child>";
}

}  // namespace

// Needs a non-null first point. The sideways flag is settled before any text is written, because
// the pattern parameters depend on it; one point whose feedX differs from the first is enough to
// set it.
std::string CUIStitchEditor::CUSPReader::build(const CPoint* first, bool inlinePatterns, bool& sidewaysMotion) {
  sidewaysMotion = false;
  for (const CPoint* p = first; p != nullptr; p = p->next) sidewaysMotion = sidewaysMotion || p->feedX != first->feedX;
  std::string text = "<root>";
  text += inlinePatterns ? "<ElementTreePacker ID='1' VERSION='3'>" : "<ElementTreePacker ID='1' VERSION='2'>";
  combinationElement(text);
  // Both forms carry the same parameters and segment. They differ in the packer version and in
  // whether the pattern sits inside the list or behind a reference, whose ObjectId has to match
  // the Pattern ID.
  if (inlinePatterns) {
    text += "<Patterns><Element TYPE='Pattern' VERSION='2'>";
    patternParameters(text, sidewaysMotion);
    segment(text, first);
    text += "</Element></Patterns>";
  } else {
    text += "<PatternReference><Element v='PatternReference'><Alias>Pattern</Alias><ObjectId>1 </ObjectId>"
            "</Element></PatternReference><Pattern ID='1'>";
    patternParameters(text, sidewaysMotion);
    segment(text, first);
    text += "</Pattern>";
  }
  text += "<UserProperties></UserProperties></ElementTreePacker></root>";
  return text;
}

// An empty list gives an empty text; the check is needed because build reads the first point.
std::string CUIStitchEditor::CUSPReader::buildStoredText(const CPoint* first) {
  bool sideways = false;
  return first != nullptr ? build(first, false, sideways) : std::string();
}

// Builds the program twice: the inline form stays in text_ for read, the by-reference form goes to
// the file. Without points neither is made. Without a file factory or a writer only the file is
// left out, and text_ remains usable.
CUIStitchEditor::CUSPReader::CUSPReader(const CPoint* first) {
  if (first == nullptr) return;
  text_ = build(first, true, sidewaysMotion_);
  const std::string stored = buildStoredText(first);
  if (FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory()) {
    const std::unique_ptr<FSAI::IWriter> writer(files->createWriter(false, kFileName, true));
    if (writer != nullptr) writer->write(stored.data(), static_cast<std::int32_t>(stored.size()));
  }
}

// Parses the inline text and streams the tree into the object. A text that yields no tree ends in
// false before the object is touched.
bool CUIStitchEditor::CUSPReader::read(SERI::ISerializable& object) {
  SERI::CXMLENVParser parser;
  SERI::CXMLENVNode* const top = parser.parse(text_.data(), static_cast<std::int32_t>(text_.size()));
  if (top == nullptr) return false;
  SERI::CXMLENV2ObjStreamer streamer(top);
  auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
  if (streamer.isGood() && complex != nullptr) streamer.doReadObject(*complex);
  return streamer.isGood();
}

}  // namespace UICSew
