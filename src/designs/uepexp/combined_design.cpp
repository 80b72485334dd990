#include "designs/uepexp/combined_design.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <string>

#include "designs/uepexp/design_iterator.h"
#include "designs/uepexp/dst_design.h"
#include "designs/uepexp/point_bounds.h"
#include "designs/uepexp/stitch_iterator.h"
#include "designs/uepexp/stop_layer_iterator.h"
#include "designs/uepexp/thread_colour_data.h"
#include "designs/uepexp/uepexp_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/streamer.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_catalog_io.h"
#include "system/tcsi/assertion.h"

namespace UEPExp {
namespace {

constexpr const char* kSource = "uepexp/defaultconfig/ccombineddesign";

// The longest move the stream's byte pairs carry.
constexpr std::int32_t kMaximumStep = 127;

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
constexpr std::uint8_t kJumpToken = 0x02;
constexpr std::uint8_t kThreadChangeToken = 0x01;
constexpr std::uint8_t kGapToken = 0x04;
constexpr std::uint8_t kRunA1Token = 0xA1;
constexpr std::uint8_t kRunA0Token = 0xA0;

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
    const bool wasInRun = inRun;
    inRun = false;
    switch (code) {
      case UEPI::eStitchKindStitch:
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
  return coord != nullptr ? static_cast<CStitchIterator::CStitchWrapper*>(coord)->getEntry() : nullptr;
}
CStitchCoord* lastEntryOf(const CDesign& design) {
  return CStitchIterator(design.getFirstLayer()).getLastEntry();
}

bool endsWithDst(const std::string& name) {
  static constexpr std::string_view kExtension = ".dst";
  if (name.size() < kExtension.size()) return false;
  return std::equal(kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
                    [](char a, char b) {
                      return a == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

CCombinedDesign::~CCombinedDesign() { clear(); }

SERI::IInputStreamer& CCombinedDesign::read(SERI::IInputStreamer& streamer) {
  TCSI::assertThat(false, kSource);
  return streamer;
}

void CCombinedDesign::clear() {
  while (first_ != nullptr) {
    CDesign* const design = first_;
    first_ = design->getNext();
    delete design;
  }
}

UEPI::CDesignRect CCombinedDesign::getExtent(bool stitchesOnly) {
  UEPI::CDesignRect extent;
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    if (design == first_) {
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
    if (design->getDesignId() != designId) continue;
    if (previous != nullptr) {
      previous->setNext(design->getNext());
    } else {
      first_ = design->getNext();
    }
    delete design;
    CStitchIterator(first_).removeHiddenEntries();
    splitLongMoves();
    return;
  }
}

UEPI::ICombinedDesign::TParameterPtr CCombinedDesign::getColourInformation() {
  auto* const bytes = new BTI::CByteArray();
  if (!internal::buildColourData(first_, *bytes)) {
    delete bytes;
    return {};
  }
  return TParameterPtr(new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(bytes)));
}

UEPI::TDesignIteratorAccess CCombinedDesign::getDesignIterator() {
  return UEPI::TDesignIteratorAccess(new CDesignIterator(first_));
}

UEPI::IDesign* CCombinedDesign::readAndAdd(CDesign* design,
                                           const std::function<void(CDesign&)>& readDesign,
                                           const PARI::CParameter* colours,
                                           std::int32_t afterDesignId) {
  if (design == nullptr) return nullptr;
  design->setOwner(this);
  readDesign(*design);
  const PARI::CVariant* const value = colours != nullptr ? colours->getValue(PARI::TEMP, true) : nullptr;
  if (value != nullptr && value->isByteArray()) {
    design->setupThreadDataFromINFData(value->getByteArray());
  } else {
    traceLine(TCSI::eTraceWarning,
              "CCombinedDesign::loadAndAddDesign: property EBY_DESIGN_COLOR_INFORMATION is not available!");
  }
  insertDesign(design, afterDesignId);
  markTrims();
  return design;
}

UEPI::IDesign* CCombinedDesign::loadAndAddDesign(SERI::IInputStreamer& input,
                                                 PARI::IParameterSet* properties,
                                                 std::int32_t afterDesignId) {
  const PARI::TParameterConstPtr colours =
      properties != nullptr ? properties->getParameterById(PARI::EBY_DESIGN_COLOR_INFORMATION)
                            : PARI::TParameterConstPtr();
  return readAndAdd(
      new (std::nothrow) CDesign(recalculationThread_), [&input](CDesign& design) { design.read(input); },
      colours.get(), afterDesignId);
}

UEPI::IDesign* CCombinedDesign::loadAndAddDesign(const TCatalogReaderPtr& reader,
                                                 const TCatalogEntryPtr& entry,
                                                 std::int32_t afterDesignId) {
  CDesign* design = nullptr;
  if (!entry.isNull() && endsWithDst(entry->getName())) {
    design = new (std::nothrow) CDSTDesign(recalculationThread_);
  }
  if (design == nullptr) design = new (std::nothrow) CDesign(recalculationThread_);
  MMU::CRcPtrConst<PARI::CParameter> colours;
  if (!entry.isNull()) colours = entry->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION);
  return readAndAdd(
      design,
      [&reader](CDesign& read) {
        // A stream that ends without its end token leaves the reader not
        // good; the design holds what was decoded all the same.
        if (!reader.isNull()) reader->read(read);
      },
      colours.get(), afterDesignId);
}

void CCombinedDesign::writeTo(SERI::IOutputStreamer& output) { write(output); }

void CCombinedDesign::writeTo(const TCatalogWriterPtr& writer) {
  if (!writer.isNull()) writer->write(*this);
}

SERI::IOutputStreamer& CCombinedDesign::write(SERI::IOutputStreamer& streamer) {
  if (hasLongMoves()) splitLongMoves();
  CByteWriter out(streamer);
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    encodeDesign(*design, out);
    CDesign* const next = design->getNext();
    if (next == nullptr) break;
    const CStitchCoord* const last = lastEntryOf(*design);
    const CStitchCoord* const start = firstEntryOf(*next);
    if (last != nullptr && start != nullptr) {
      const auto dx = static_cast<std::int8_t>(internal::whole(start->x) - internal::whole(last->x));
      const auto dy = static_cast<std::int8_t>(internal::whole(start->y) - internal::whole(last->y));
      if (dx != 0 || dy != 0) out.put(kGapToken, dx, dy);
    }
    out.put(kDesignBoundary);
  }
  out.put(kEndToken);
  return streamer;
}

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
  recalculationThread_ = thread;
  for (CDesign* design = first_; design != nullptr; design = design->getNext()) {
    design->setRecalculationThread(thread);
  }
}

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

void CCombinedDesign::splitLongMoves() { CStitchIterator(first_).splitLongStitches(kMaximumStep, true); }

void CCombinedDesign::markTrims() { CStitchIterator(first_).markTrims(true); }

}  // namespace UEPExp
