/*
 * Owns a linked list of embroidery designs and loads, copies, merges, recalculates, writes and
 * draws them. A load fills a new design from a stream or storage reader, then links it in at a
 * chosen place; a failed one is deleted and its reason kept. Several edits end by splitting long
 * moves, because the output stream stores a step as two signed bytes. Trim marks are set again
 * after plain designs are loaded or built and after layers are joined. Recalculation gathers the
 * callbacks of the designs into one answer for the client.
 */
#include "designs/uepexp/combined_design.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <new>
#include <string>

#include "designs/uepexp/design_iterator.h"
#include "designs/uepexp/dst_design.h"
#include "designs/uepexp/lettering_design.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "designs/uepexp/point_bounds.h"
#include "designs/uepexp/recalculate_stitch_data.h"
#include "designs/uepexp/stitch_iterator.h"
#include "designs/uepexp/stop_layer_iterator.h"
#include "designs/uepexp/stream_decoding.h"
#include "designs/uepexp/thread_colour_data.h"
#include "designs/uepexp/uepexp_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/clock.h"
#include "serialization/seri/streamer.h"
#include "storage/fsai/file_access.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_catalog_io.h"
#include "system/tcsi/assertion.h"

namespace UEPExp {
namespace {

constexpr const char* kSource = "uepexp/defaultconfig/ccombineddesign";

// The longest move the stream's byte pairs carry.
constexpr std::int32_t kMaximumStep = 127;

// As a signed byte this is -128, which no step within -127 to 127 produces. A reader can therefore
// tell a control code from the first byte of a plain step.
constexpr std::uint8_t kEscape = 0x80;
constexpr std::array<std::uint8_t, 2> kEndToken{kEscape, 0x81};
constexpr std::array<std::uint8_t, 4> kStop{kEscape, 0x80, 0x07, 0x00};
constexpr std::array<std::uint8_t, 4> kMarker{kEscape, 0x80, 0x20, 0x00};
// A control code the reader ignores: it ends a run of special stitches
// without adding anything, so that a plain stitch after the run stays plain.
constexpr std::array<std::uint8_t, 4> kRunEnd{kEscape, 0x80, 0x00, 0x00};
// A thread change without movement, then a stop: the reader starts the next
// design there.
constexpr std::array<std::uint8_t, 8> kDesignBoundary{kEscape, 0x01, 0x00, 0x00,
                                                      kEscape, 0x80, 0x07, 0x00};
// Each of these follows the escape byte and is itself followed by dx and dy, making a record of
// four bytes.
constexpr std::uint8_t kJumpToken = 0x02;
constexpr std::uint8_t kThreadChangeToken = 0x01;
constexpr std::uint8_t kGapToken = 0x04;
constexpr std::uint8_t kRunA1Token = 0xA1;
constexpr std::uint8_t kRunA0Token = 0xA0;

// How long the last design's progress waits after telling the caller that
// all have finished.
constexpr std::uint32_t kFinishedPauseMs = 500;

// Writes the stream's records byte by byte; the streamer is borrowed and must outlive the writer.
class CByteWriter {
 public:
  explicit CByteWriter(SERI::IOutputStreamer& out) noexcept : out_(out) {}
  template <std::size_t N>
  void put(const std::array<std::uint8_t, N>& bytes) {
    for (std::uint8_t byte : bytes) out_.writeUChar(byte);
  }
  void put(std::uint8_t token, std::int8_t dx, std::int8_t dy) {
    out_.writeUChar(kEscape);
    out_.writeUChar(token);
    putStep(dx, dy);
  }
  void putStep(std::int8_t dx, std::int8_t dy) {
    out_.writeUChar(static_cast<std::uint8_t>(dx));
    out_.writeUChar(static_cast<std::uint8_t>(dy));
  }

 private:
  SERI::IOutputStreamer& out_;
};

// The steps of one design, from its first entry to its last.
void encodeDesign(CDesign& design, CByteWriter& out) {
  CStitchIterator walk(design.getFirstLayer());
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::int32_t code = 0;
  bool inRun = false;
  while (walk.nextStep(dx, dy, code)) {
    // Remembers whether the previous step was special, then assumes this one is not; the two
    // special cases set the flag again. Two A1 steps of (3, 0) and a stitch of (5, 0) come out as
    // 80 A1 03 00, 80 A1 03 00, 80 80 00 00, 05 00.
    const bool wasInRun = inRun;
    inRun = false;
    switch (code) {
      case UEPI::eStitchKindStitch:
      // A trim leaves as a plain step, so its mark is not in the stream; readAndAdd calls
      // markTrims after loading.
      case UEPI::eStitchKindTrim:
        if (wasInRun) out.put(kRunEnd);
        out.putStep(dx, dy);
        break;
      case UEPI::eStitchKindJump:
        out.put(kJumpToken, dx, dy);
        break;
      case UEPI::eStepThreadChange:
        out.put(kThreadChangeToken, dx, dy);
        break;
      // Nothing is written per design, because the end token belongs once at the end of the whole
      // stream.
      case UEPI::eStepEnd:
        break;
      case UEPI::eStitchKindStop:
        out.put(kStop);
        break;
      case UEPI::eStitchKindMarker:
        out.put(kMarker);
        break;
      case UEPI::eStitchKindSpecialA1:
        out.put(kRunA1Token, dx, dy);
        inRun = true;
        break;
      case UEPI::eStitchKindSpecialA0:
        out.put(kRunA0Token, dx, dy);
        inRun = true;
        break;
      default:
        TCSI::assertThat(false, kSource);
        break;
    }
  }
}

// The first and the last entry of a design's walk (none when it has none).
CStitchCoord* firstEntryOf(const CDesign& design) {
  CStitchIterator walk(design.getFirstLayer());
  UEPI::IStitchCoord* const coord = walk.current();
  // The cast relies on CStitchIterator handing out its own wrapper objects.
  return coord != nullptr ? static_cast<CStitchIterator::CStitchWrapper*>(coord)->getEntry() : nullptr;
}
CStitchCoord* lastEntryOf(const CDesign& design) {
  return CStitchIterator(design.getFirstLayer()).getLastEntry();
}

// A design read from a streamer, which read it unless the design refused
// it; or through a storage reader, which tells whether it could.
std::function<bool(CDesign&)> readingFrom(SERI::IInputStreamer& input) {
  // The stream is captured by reference, so the function must not be kept beyond the load call it
  // is made for. Success is judged by the stream's state after the read.
  return [&input](CDesign& design) {
    design.read(input);
    return input.getState() == SERI::eStateOk;
  };
}
std::function<bool(CDesign&)> readingFrom(const UEPI::ICombinedDesign::TCatalogReaderPtr& reader) {
  return [&reader](CDesign& design) {
    // A reader that reports failure still counts as successful when the design itself was read to
    // its end. A null reader is a failed load.
    return !reader.isNull() && (reader->read(design) || design.wasReadToTheEnd());
  };
}

// The set's parameter of the id, or none (also without a set).
PARI::TParameterConstPtr propertyOf(PARI::IParameterSet* properties, std::int32_t id) {
  return properties != nullptr ? properties->getParameterById(id) : PARI::TParameterConstPtr();
}

// The entry's name, for the lines about it; empty without an entry.
std::string nameOf(const UEPI::ICombinedDesign::TCatalogEntryPtr& entry) {
  return entry.isNull() ? std::string() : entry->getName();
}

bool endsWithDst(const std::string& name) {
  static constexpr std::string_view kExtension = ".dst";
  // The length must be checked before stepping back from the end of the name. Names such as
  // "ROSE.DST" match, as each character is lowered first; the cast to unsigned char keeps tolower
  // defined for characters above 127.
  if (name.size() < kExtension.size()) return false;
  return std::equal(kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
                    [](char a, char b) {
                      return a == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

CCombinedDesign::~CCombinedDesign() { clear(); }

SERI::IInputStreamer& CCombinedDesign::read(SERI::IInputStreamer& streamer) {
  // The container cannot be read as a whole; designs enter it one load at a time through the
  // loadAndAdd methods.
  TCSI::assertThat(false, kSource);
  return streamer;
}

void CCombinedDesign::clear() {
  while (first_ != nullptr) {
    CDesign* const design = first_;
    // The head moves on before the delete, since the next pointer is lost with the design.
    first_ = design->getNext();
    delete design;
  }
}

UEPI::CDesignRect CCombinedDesign::getExtent(bool stitchesOnly) {
  UEPI::CDesignRect extent;
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    if (design == first_) {
      // The first extent replaces the default rectangle instead of being united with it, so the
      // default cannot influence the result. Without designs the default is returned.
      extent = design->getExtent(stitchesOnly);
    } else {
      extent.unite(design->getExtent(stitchesOnly));
    }
  }
  return extent;
}

UEPI::TStitchIteratorAccess CCombinedDesign::getStitchIterator() {
  return UEPI::TStitchIteratorAccess(new CStitchIterator(first_));
}

void CCombinedDesign::setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) {
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    design->setRecalculationParameters(parameters);
  }
}

std::int32_t CCombinedDesign::countLeadingMoves() {
  return first_ != nullptr ? first_->countLeadingMoves() : 0;
}

UEPI::TStopLayerIteratorAccess CCombinedDesign::getStopLayerIterator() {
  return UEPI::TStopLayerIteratorAccess(new CStopLayerIterator(first_));
}

void CCombinedDesign::transform(const UEPI::CDesignTransformation& transformation) {
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    design->transform(transformation);
  }
}

void CCombinedDesign::removeDesign(std::int32_t designId) {
  CDesign* previous = nullptr;
  for (CDesign* design = first_; design != nullptr; previous = design, design = design->getNext()) {
    // Continuing still runs the loop's step, which keeps previous one design behind. An unknown id
    // leaves the list as it was.
    if (design->getDesignId() != designId) continue;
    if (previous != nullptr) {
      previous->setNext(design->getNext());
    } else {
      first_ = design->getNext();
    }
    delete design;
    // The designs on both sides of the gap are now neighbours, and the move between them may be
    // longer than one step can carry, so the list is tidied and split again.
    CStitchIterator(first_).removeHiddenEntries();
    splitLongMoves();
    return;
  }
}

UEPI::ICombinedDesign::TParameterPtr CCombinedDesign::getColourInformation() {
  auto* const bytes = new BTI::CByteArray();
  // Until the variant takes the byte array, this method owns it and must delete it when there is
  // no colour data.
  if (!internal::buildColourData(first_, *bytes)) {
    delete bytes;
    return {};
  }
  return TParameterPtr(new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(bytes)));
}

UEPI::TDesignIteratorAccess CCombinedDesign::getDesignIterator() {
  return UEPI::TDesignIteratorAccess(new CDesignIterator(first_));
}

// Takes over the design, which may be null after a failed allocation. The owner is set before the
// read, the colours are applied after it, and the design is linked in once both are done, so a
// failed read never touches the list. Missing colours give a warning but do not stop the load.
UEPI::IDesign* CCombinedDesign::readAndAdd(CDesign* design,
                                           const std::function<bool(CDesign&)>& readDesign,
                                           const std::string& name, const PARI::CParameter* colours,
                                           std::int32_t afterDesignId) {
  if (design == nullptr) return nullptr;
  design->setOwner(this);
  if (!readOrDelete(design, readDesign, "CCombinedDesign::loadAndAddDesign", "design", name)) return nullptr;
  const PARI::CVariant* const value = colours != nullptr ? colours->getValue(PARI::TEMP, true) : nullptr;
  if (value != nullptr && value->isByteArray()) {
    design->setupThreadDataFromINFData(value->getByteArray());
  } else {
    traceLine(TCSI::eTraceWarning,
              "CCombinedDesign::loadAndAddDesign: property EBY_DESIGN_COLOR_INFORMATION is not available!");
  }
  insertDesign(design, afterDesignId);
  // Runs over the whole list and not just the new design.
  markTrims();
  return design;
}

// Reads the design and, on failure, deletes it, so the caller must drop its pointer when this
// returns false. Both failure fields are reset first and thus describe the latest load.
bool CCombinedDesign::readOrDelete(CDesign* design, const std::function<bool(CDesign&)>& readDesign,
                                   const char* who, const char* what, const std::string& name) {
  loadFailure_.clear();
  loadFailedForMemory_ = false;
  if (readDesign(*design)) return true;
  // The reason is copied out now because the design that holds it is deleted below.
  const std::string why = design->getReadFailure();
  const bool noRoom = internal::CStreamDecoder::isOutOfMemory(why);
  // A design the reader could not read, with any it started, is no design.
  while (design != nullptr) {
    CDesign* const next = design->getNext();
    delete design;
    design = next;
  }
  // With the name rose.dst and a reason that is not about memory, the traced line reads "the
  // design <rose.dst> is damaged:" and then the reason. The stored text leaves out the caller and
  // the name.
  const std::string said = why.empty() ? "could not be read!" : noRoom ? "does not fit: " + why : "is damaged: " + why;
  traceLine(TCSI::eTraceError, std::string(who) + ": the " + what + (name.empty() ? "" : " <" + name + ">") + " " + said);
  loadFailure_ = said;
  loadFailedForMemory_ = noRoom;
  return false;
}

UEPI::IDesign* CCombinedDesign::readAndAddLettering(const std::function<bool(CDesign&)>& readDesign,
                                                    const std::string& name, const PARI::CParameter* characters,
                                                    std::int32_t afterDesignId) {
  auto* const design = new (std::nothrow) CLetteringDesign(recalculationThread_);
  if (design == nullptr) return nullptr;
  design->setOwner(this);
  const PARI::CVariant* const value = characters != nullptr ? characters->getValue(PARI::TEMP, true) : nullptr;
  if (value != nullptr && value->isString()) {
    // The supported characters are set before the read, unlike the colours of a plain design,
    // which follow it. Without them an error is traced and the load goes on.
    design->setSupportedCharacters(value->getString());
  } else {
    traceLine(TCSI::eTraceError,
              "CCombinedDesign::loadAndAddLetteringDesign: property EBY_FONT_FILE_SUPPORTED_CHARACTERS is not "
              "available!");
  }
  if (!readOrDelete(design, readDesign, "CCombinedDesign::loadAndAddLetteringDesign", "font", name)) return nullptr;
  insertDesign(design, afterDesignId);
  return design;
}

UEPI::IDesign* CCombinedDesign::loadAndAddLetteringDesign(SERI::IInputStreamer& input,
                                                          PARI::IParameterSet* properties,
                                                          std::int32_t afterDesignId) {
  // The temporary parameter pointer lives until the whole call has returned, so the raw pointer
  // taken from it stays valid throughout. A stream has no name, and the trace lines then omit it.
  return readAndAddLettering(readingFrom(input), std::string(),
                             propertyOf(properties, PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS).get(), afterDesignId);
}

UEPI::IDesign* CCombinedDesign::loadAndAddLetteringDesign(const TCatalogReaderPtr& reader,
                                                          const TCatalogEntryPtr& entry,
                                                          std::int32_t afterDesignId) {
  // This local reference keeps the parameter alive while the call below works with the raw
  // pointer.
  MMU::CRcPtrConst<PARI::CParameter> characters;
  if (!entry.isNull()) characters = entry->getProperty(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS);
  return readAndAddLettering(readingFrom(reader), nameOf(entry), characters.get(), afterDesignId);
}

UEPI::IDesign* CCombinedDesign::loadAndAddDesign(SERI::IInputStreamer& input,
                                                 PARI::IParameterSet* properties,
                                                 std::int32_t afterDesignId) {
  return readAndAdd(new (std::nothrow) CDesign(recalculationThread_), readingFrom(input), std::string(),
                    propertyOf(properties, PARI::EBY_DESIGN_COLOR_INFORMATION).get(), afterDesignId);
}

UEPI::IDesign* CCombinedDesign::loadAndAddDesign(const TCatalogReaderPtr& reader,
                                                 const TCatalogEntryPtr& entry,
                                                 std::int32_t afterDesignId) {
  CDesign* design = nullptr;
  // The name alone chooses the class: an ending of .dst asks for CDSTDesign, and other names, or a
  // missing entry, lead to CDesign.
  if (!entry.isNull() && endsWithDst(entry->getName())) {
    design = new (std::nothrow) CDSTDesign(recalculationThread_);
  }
  if (design == nullptr) design = new (std::nothrow) CDesign(recalculationThread_);
  MMU::CRcPtrConst<PARI::CParameter> colours;
  if (!entry.isNull()) colours = entry->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION);
  return readAndAdd(design, readingFrom(reader), nameOf(entry), colours.get(), afterDesignId);
}

void CCombinedDesign::writeTo(SERI::IOutputStreamer& output) { write(output); }

void CCombinedDesign::writeTo(const TCatalogWriterPtr& writer) {
  if (!writer.isNull()) writer->write(*this);
}

SERI::IOutputStreamer& CCombinedDesign::write(SERI::IOutputStreamer& streamer) {
  // Writing can change the designs: moves over 127 units are split first, because each step must
  // fit its two bytes.
  if (hasLongMoves()) splitLongMoves();
  CByteWriter out(streamer);
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    encodeDesign(*design, out);
    CDesign* const next = design->getNext();
    if (next == nullptr) break;
    const CStitchCoord* const last = lastEntryOf(*design);
    const CStitchCoord* const start = firstEntryOf(*next);
    if (last != nullptr && start != nullptr) {
      // The cast to 8 bits relies on the split above. From a last entry at (100, 50) to a start at
      // (130, 45) the gap is (30, -5), written as 80 04 1E FB. A gap of (0, 0) is not written, but
      // the boundary still is.
      const auto dx = static_cast<std::int8_t>(internal::whole(start->x) - internal::whole(last->x));
      const auto dy = static_cast<std::int8_t>(internal::whole(start->y) - internal::whole(last->y));
      if (dx != 0 || dy != 0) out.put(kGapToken, dx, dy);
    }
    out.put(kDesignBoundary);
  }
  out.put(kEndToken);
  return streamer;
}

// Links in a design together with any that follow it, since one read can produce a chain. A
// negative id puts the chain in front and 0 puts it at the end. With designs 5, 7 and 9, an id of
// 7 places it between 7 and 9, while an unknown id such as 4 runs to the last design and appends
// there.
void CCombinedDesign::insertDesign(CDesign* design, std::int32_t afterDesignId) {
  TCSI::assertThat(design != nullptr, kSource);
  if (design == nullptr) return;
  CDesign* last = design;
  for (CDesign* d = design; d != nullptr; d = d->getNext()) {
    d->setOwner(this);
    last = d;
  }
  if (afterDesignId < 0 || first_ == nullptr) {
    last->setNext(first_);
    first_ = design;
    return;
  }
  CDesign* after = first_;
  while (after->getNext() != nullptr && (afterDesignId == 0 || after->getDesignId() != afterDesignId)) {
    after = after->getNext();
  }
  last->setNext(after->getNext());
  after->setNext(design);
}

void CCombinedDesign::setRecalculationThread(oxf::OMThread* thread) {
  if (thread == recalculationThread_) return;
  // Kept for later as well: designs created from now on receive this thread in their constructor.
  recalculationThread_ = thread;
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    design->setRecalculationThread(thread);
  }
}

// Tells whether any move is too long for the stream. Each axis is checked by itself, so (127, 127)
// still fits while (128, 0) does not. The differences are taken between whole coordinates, the
// same way write computes its gaps.
bool CCombinedDesign::hasLongMoves() const {
  CStitchIterator walk(first_);
  const CStitchCoord* previous = nullptr;
  while (UEPI::IStitchCoord* const coord = walk.next()) {
    const CStitchCoord* const entry = static_cast<CStitchIterator::CStitchWrapper*>(coord)->getEntry();
    if (previous != nullptr) {
      const std::int32_t dx = internal::whole(entry->x) - internal::whole(previous->x);
      const std::int32_t dy = internal::whole(entry->y) - internal::whole(previous->y);
      if (std::abs(dx) > kMaximumStep || std::abs(dy) > kMaximumStep) return true;
    }
    previous = entry;
  }
  return false;
}

CDesign* CCombinedDesign::designWithId(std::int32_t designId) const noexcept {
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    if (design->getDesignId() == designId) return design;
  }
  return nullptr;
}

// ---- designs from stitches, copies and merges ----

UEPI::IDesign* CCombinedDesign::addDesignFromStitches(UEPI::TStitchIteratorAccess stitches,
                                                      std::int32_t afterDesignId) {
  auto* const design = new (std::nothrow) CDesign(recalculationThread_);
  if (design == nullptr) return nullptr;
  design->setOwner(this);
  auto* const layer = new (std::nothrow) CStopLayer();
  if (layer == nullptr) {
    delete design;
    return nullptr;
  }
  // The layer joins the design before it has entries, so deleting the design is the single
  // clean-up needed if a later allocation fails.
  design->appendLayer(layer);
  CStitchCoord* last = nullptr;
  UEPI::IStitchIterator* const walk = stitches.get();
  // A missing iterator is treated like an empty one and gives a design with one empty layer.
  for (UEPI::IStitchCoord* coord = walk != nullptr ? walk->next() : nullptr; coord != nullptr;
       coord = walk->next()) {
    CStitchCoord* const entry = CStitchCoord::allocate();
    if (entry == nullptr) {
      delete design;
      return nullptr;
    }
    coord->getPosition(entry->x, entry->y);
    entry->kind = static_cast<std::uint8_t>(coord->getKind());
    if (last == nullptr) {
      layer->setFirstEntry(entry);
    } else {
      last->next = entry;
    }
    last = entry;
  }
  insertDesign(design, afterDesignId);
  // Splitting comes before marking, so that the marks are set on the final sequence of entries.
  splitLongMoves();
  markTrims();
  return design;
}

// A positive id copies that one design. Zero or a negative id gathers copies of all designs into
// one new design, so two designs with three and two layers become one with five.
UEPI::IDesign* CCombinedDesign::copyDesign(std::int32_t designId, std::int32_t afterDesignId) {
  if (designId > 0) {
    const CDesign* const original = designWithId(designId);
    if (original == nullptr) return nullptr;
    CDesign* const copy = original->copy();
    if (copy != nullptr) insertDesign(copy, afterDesignId);
    return copy;
  }
  if (first_ == nullptr) return nullptr;
  auto* const whole = new (std::nothrow) CDesign(recalculationThread_);
  if (whole == nullptr) return nullptr;
  for (const CDesign* design = first_; design != nullptr; design = design->getNext()) {
    CDesign* const copy = design->copy();
    if (copy == nullptr) continue;
    // Taking the layers empties the copy, so deleting it right after does not delete what the new
    // design now holds.
    CStopLayer* const layers = copy->takeLayers();
    if (layers != nullptr) whole->appendLayer(layers);
    delete copy;
  }
  // The new design is linked in after the loop; otherwise the walk could meet the design it is
  // filling.
  insertDesign(whole, afterDesignId);
  return whole;
}

// Moves the layers of the other design behind those of the first and then removes the emptied one.
// Unknown ids, or the same id twice, change nothing and give false.
bool CCombinedDesign::mergeDesigns(std::int32_t designId, std::int32_t otherDesignId) {
  CDesign* const design = designWithId(designId);
  CDesign* const other = designWithId(otherDesignId);
  if (design == nullptr || other == nullptr || design == other) return false;
  if (design->getSourceLayers() != nullptr) design->appendSourceLayers(other->takeSourceLayers());
  if (design->getFirstLayer() == nullptr) return false;
  CStopLayer* const layers = other->takeLayers();
  if (layers != nullptr) design->appendLayer(layers);
  // The layers must have been taken by now, since this deletes the design. It also splits the move
  // where the two parts meet.
  removeDesign(otherDesignId);
  design->resetExtents();
  return true;
}

// Brings all layers into the first design in thread order and joins neighbours with the same
// thread. Layers with threads A, B, A and the order 0, 2, 1 become A, A, B and finally A, B.
// Returns false, with nothing moved, when there is no design or no order can be computed.
bool CCombinedDesign::mergeSameThreadLayers() {
  std::vector<std::int32_t> order;
  if (first_ == nullptr || !CStopLayerIterator(first_).computeThreadOrder(order)) return false;
  CStitchIterator(first_).removeHiddenEntries();
  CStitchIterator(first_).markTrims(false);

  std::vector<CStopLayer*> layers;
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    for (CStopLayer* layer = design->takeLayers(); layer != nullptr;) {
      CStopLayer* const next = layer->getNext();
      // Each layer is cut loose so that appendLayer later adds just this one and not the rest of
      // its old chain.
      layer->setNext(nullptr);
      layers.push_back(layer);
      layer = next;
    }
  }
  // The order names every layer once, as the stop-layer walk met them; a
  // layer it does not name (an empty one ends that walk) keeps its place
  // behind the ordered ones.
  std::vector<bool> placed(layers.size(), false);
  for (std::int32_t index : order) {
    // Indexes out of range and repeated ones are skipped; appending a layer twice would corrupt
    // the chain.
    if (index < 0 || static_cast<std::size_t>(index) >= layers.size() || placed[index]) continue;
    placed[index] = true;
    first_->appendLayer(layers[index]);
  }
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (!placed[i]) first_->appendLayer(layers[i]);
  }
  // The other designs have lost their layers and are deleted; each is unlinked first so that the
  // list stays intact.
  while (CDesign* const other = first_->getNext()) {
    first_->setNext(other->getNext());
    other->setNext(nullptr);
    delete other;
  }

  for (CStopLayer* layer = first_->getFirstLayer(); layer != nullptr; layer = layer->getNext()) {
    // The same layer is compared again after each join, so three neighbours with one thread
    // collapse into one layer.
    while (CStopLayer* const following = layer->getNext()) {
      if (!following->hasSameThread(*layer)) break;
      CStitchCoord* last = layer->getFirstEntry();
      while (last != nullptr && last->next != nullptr) last = last->next;
      if (last == nullptr) {
        layer->setFirstEntry(following->getFirstEntry());
      } else {
        // The thread's next part may start elsewhere, so a plain stitch at the seam becomes a
        // trim.
        if (last->kind == UEPI::eStitchKindStitch) last->kind = UEPI::eStitchKindTrim;
        last->next = following->getFirstEntry();
      }
      // The entries now belong to the joined layer; clearing both pointers keeps the delete from
      // reaching them or the layers behind.
      following->setFirstEntry(nullptr);
      layer->setNext(following->getNext());
      following->setNext(nullptr);
      delete following;
    }
  }
  splitLongMoves();
  markTrims();
  first_->resetExtents();
  return true;
}

// ---- recalculation ----

CCombinedDesign::CRecalculateStitchDataProgressCB::CRecalculateStitchDataProgressCB(std::int32_t count,
                                                                                  UEPI::IUepProgressCB* client)
    : remaining_(count), total_(count), client_(client) {
  // At least one design is required: the total is used as a divisor, and the object deletes itself
  // when the last design reports.
  TCSI::assertThat(count > 0, kSource);
}

void CCombinedDesign::CRecalculateStitchDataProgressCB::onProgress(std::int32_t percent) {
  TCSI::assertThat(total_ >= 1 && remaining_ > 0, kSource);
  if (client_ == nullptr) return;
  // The share of one design stays single precision, as it always was: with
  // three designs half of the second gives 49, not 50.
  const float share = 100.0f / static_cast<float>(total_);
  // Finished designs count in full and the reporting one by its percentage. With four designs, two
  // finished and one at 50, this is 50 + 12.5, passed on as 62.
  const double done = static_cast<double>(total_ - remaining_) * share +
                      static_cast<double>(percent) * share / 100.0;
  client_->onProgress(static_cast<std::int32_t>(done));
}

void CCombinedDesign::CRecalculateStitchDataProgressCB::onFinished(bool success) {
  --remaining_;
  TCSI::assertThat(remaining_ >= 0, kSource);
  // One failure is remembered for the whole batch: if the first of two designs fails and the
  // second succeeds, the client still gets false, once.
  if (!success) success_ = false;
  if (remaining_ != 0) return;
  if (client_ != nullptr) {
    client_->onFinished(success_);
    oxf::clock::sleepMs(kFinishedPauseMs);
  }
  // The object must come from new, and nothing may use it after the last design has reported.
  delete this;
}

// Starts the designs that need recalculation and sends one request for all of them. Returns this
// object as the handle for stopping, or null when there was nothing to do; in that case the client
// has already been told of success.
UEPI::IUepStopWorkCB* CCombinedDesign::recalculateStitchData(UEPI::IUepProgressCB* client) {
  splitLongMoves();
  std::int32_t count = 0;
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    if (design->needsRecalculation()) ++count;
  }
  stopWork_.clear();
  if (count == 0) {
    if (client != nullptr) client->onFinished(true);
    return nullptr;
  }
  TCSI::assertThat(CUepRecalculateStitchData::getPendingBatchRequest() == nullptr, kSource);
  auto* const request = new MSBI::CMsgEbyRecalculateStitchData();
  // The request is pending just while the designs are started, so that their work can find it; it
  // is withdrawn before being sent.
  CUepRecalculateStitchData::setPendingBatchRequest(request);
  auto* const progress = new CRecalculateStitchDataProgressCB(count, client);
  // The designs to recalculate are chosen first: a design that finishes at
  // once may already end the progress object.
  std::vector<CDesign*> designs;
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    if (design->needsRecalculation()) designs.push_back(design);
  }
  for (CDesign* design : designs) {
    if (UEPI::IUepStopWorkCB* const stop = design->recalculateStitchData(progress)) stopWork_.push_back(stop);
  }
  CUepRecalculateStitchData::setPendingBatchRequest(nullptr);
  MSBI::sendOnBus(request, traceSource());
  return this;
}

void CCombinedDesign::stopWork() {
  std::vector<UEPI::IUepStopWorkCB*> stops;
  // The list is emptied before the calls, so a second or nested stop finds nothing and each
  // callback is called once.
  stops.swap(stopWork_);
  for (UEPI::IUepStopWorkCB* stop : stops) stop->stopWork();
}

// ---- the picture ----

namespace {

constexpr const char* kSvgHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-flat-20030114.dtd\">\r\n";
constexpr const char* kSvgRoot =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%dmm\" height=\"%dmm\" viewBox=\"0 0 %d %d\" "
    "preserveAspectRatio=\"none\">\r\n";
constexpr const char* kSvgGroup = "<g>\r\n";
constexpr const char* kSvgPolygon = "<polygon points=\"\r\n";
constexpr const char* kSvgPoint = "%d,%d ";
constexpr const char* kSvgPolygonEnd = "\" style=\"fill:rgb(250,250,250);stroke:black;stroke-width:2\"/>\r\n";
constexpr const char* kSvgPolyline = "<polyline points=\"\r\n";
constexpr const char* kSvgPolylineEnd = "\" style=\"fill:none;stroke: rgb(%d,%d,%d);stroke-width:2\"/>\r\n";
constexpr const char* kSvgCircle =
    "<circle cx=\"%d\" cy=\"%d\" r=\"5\" stroke=\"black\" stroke-width=\"1.5\" fill=\"rgb(%d,%d,%d)\"/>\r\n";
constexpr const char* kSvgEnd = "</g>\r\n</svg>";

void writeText(FSAI::IWriter& writer, const std::string& text) {
  writer.write(text.data(), static_cast<std::int32_t>(text.size()));
}

template <class... T>
std::string format(const char* pattern, T... values) {
  // snprintf returns the full length even when it cuts the text, so a pattern with its numbers has
  // to stay below 256 characters.
  char buffer[256];
  const int length = std::snprintf(buffer, sizeof buffer, pattern, values...);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0U);
}

}  // namespace

void CCombinedDesign::exportSvg(FSAI::IWriter& writer, UEPI::TStitchIteratorAccess outline) {
  if (!writer.isOk()) {
    outline = nullptr;
    return;
  }
  const UEPI::CDesignRect extent = getExtent(false);
  std::int32_t width = extent.getRight();
  std::int32_t height = extent.getTop();
  UEPI::IStitchIterator* const border = outline.get();
  std::int32_t corners = 0;
  // A first pass over the border counts the corners and widens the picture where needed. With a
  // width of 900, a corner at x = 1000 makes it 1002, and a later one at 1001 changes nothing.
  if (border != nullptr) {
    while (UEPI::IStitchCoord* const coord = border->next()) {
      float x = 0.0f;
      float y = 0.0f;
      coord->getPosition(x, y);
      if (internal::whole(x) > width) width = internal::whole(x) + 2;
      if (internal::whole(y) > height) height = internal::whole(y) + 2;
      ++corners;
    }
    // The border is walked a second time when the polygon is drawn, so it has to start over.
    border->reset();
  }
  writeText(writer, kSvgHead);
  // Ten units make a millimetre and the division drops the rest: a width of 1002 gives 100mm with
  // a view box of 1002.
  writeText(writer, format(kSvgRoot, width / 10, height / 10, width, height));
  writeText(writer, kSvgGroup);
  // SVG counts y downwards, so heights are flipped: with a height of 800, y = 300 is drawn at 500.
  const auto point = [height](float x, float y) {
    return format(kSvgPoint, internal::whole(x), height - internal::whole(y));
  };
  if (corners > 0) {
    writeText(writer, kSvgPolygon);
    while (UEPI::IStitchCoord* const coord = border->next()) {
      float x = 0.0f;
      float y = 0.0f;
      coord->getPosition(x, y);
      writeText(writer, point(x, y));
    }
    writeText(writer, kSvgPolygonEnd);
  }
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    for (CStopLayer* layer = design->getFirstLayer(); layer != nullptr; layer = layer->getNext()) {
      std::string points;
      // Ends the polyline in the colour of the current layer and empties the buffer, so that the
      // next point opens a new one.
      const auto flush = [&]() {
        writeText(writer, points);
        writeText(writer, format(kSvgPolylineEnd, layer->getRed(), layer->getGreen(), layer->getBlue()));
        points.clear();
      };
      for (const CStitchCoord* entry = layer->getFirstEntry(); entry != nullptr; entry = entry->next) {
        if (entry->isStitch()) {
          // The opening tag waits for the first point, which avoids empty polylines. Entries that
          // are not stitches add no point, and without a stop marker the line runs on past them.
          if (points.empty()) writeText(writer, kSvgPolyline);
          points += point(entry->x, entry->y);
        }
        if (entry->isStopMarker() && !points.empty()) flush();
      }
      if (!points.empty()) flush();
    }
  }
  // The stop circles need their own pass after all the lines, because SVG paints later elements
  // over earlier ones.
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    for (CStopLayer* layer = design->getFirstLayer(); layer != nullptr; layer = layer->getNext()) {
      for (const CStitchCoord* entry = layer->getFirstEntry(); entry != nullptr; entry = entry->next) {
        if (!entry->isStopMarker()) continue;
        writeText(writer, format(kSvgCircle, internal::whole(entry->x), height - internal::whole(entry->y),
                                 layer->getRed(), layer->getGreen(), layer->getBlue()));
      }
    }
  }
  writeText(writer, kSvgEnd);
}

void CCombinedDesign::splitLongMoves() { CStitchIterator(first_).splitLongStitches(kMaximumStep, true); }

void CCombinedDesign::markTrims() { CStitchIterator(first_).markTrims(true); }

}  // namespace UEPExp
