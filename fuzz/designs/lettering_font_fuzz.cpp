// Embroidery fonts come from cards and hosts like any design file, with their
// supported characters beside them: whatever the bytes, the font is read
// (or refused as a damaged design, which adds nothing) and a text is laid
// out straight and on arcs, turned and written, without a crash or a broken
// assertion, every position within the design range.
//
// Input: a length byte and that many bytes of supported characters, a
// length byte and that many bytes of text, the spacing (a signed byte), the
// curvature (a signed byte, in 32ths), a turn (a byte, in degrees times 2),
// and the rest the font file.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design_stream.h"
#include "designs/uepexp/lettering_design.h"
#include "designs/uepexp/stitch_iterator.h"
#include "designs/uepexp/uepexp_trace.h"
#include "fuzz_target.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "round_trip_rule.h"
#include "serialization/seri/trace.h"

namespace lettering_font_fuzz {

namespace {

class CInput {
 public:
  CInput(const std::uint8_t* data, std::size_t size) noexcept : data_(data), size_(size) {}
  std::uint8_t byte() noexcept { return at_ < size_ ? data_[at_++] : 0; }
  std::string text() {
    const std::size_t length = std::min<std::size_t>(byte(), size_ - at_);
    std::string taken(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return taken;
  }
  const std::uint8_t* rest() const noexcept { return data_ + at_; }
  std::size_t restSize() const noexcept { return size_ - at_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Every entry of the text is a number within the design range.
void checkPositions(const UEPExp::CLetteringDesign& design) {
  for (const UEPExp::CStopLayer* layer = design.getFirstLayer(); layer != nullptr; layer = layer->getNext()) {
    for (const UEPExp::CStitchCoord* entry = layer->getFirstEntry(); entry != nullptr; entry = entry->next) {
      vyxfuzz::check(std::isfinite(entry->x) && std::isfinite(entry->y));
      vyxfuzz::check(std::fabs(entry->x) <= 1.0e8f && std::fabs(entry->y) <= 1.0e8f);
    }
  }
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  UEPExp::traceSource().setLevel(TCSI::eTraceOff);
  // A damaged design's refusal is the streamer's warning.
  SERI::getTraceSource().setLevel(TCSI::eTraceOff);
  return 0;
}

void layOut(const std::uint8_t* data, std::size_t size);

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  // Every entry made is given back with the design.
  const std::size_t used = UEPExp::CStitchCoord::getPool().getUsedCount();
  layOut(data, size);
  vyxfuzz::check(UEPExp::CStitchCoord::getPool().getUsedCount() == used);
  return 0;
}

void layOut(const std::uint8_t* data, std::size_t size) {
  CInput input(data, size);
  const std::string characters = input.text();
  const std::string text = input.text();
  const auto spacing = static_cast<std::int8_t>(input.byte());
  const float curvature = static_cast<float>(static_cast<std::int8_t>(input.byte())) / 32.0f;
  const double degrees = static_cast<double>(input.byte()) * 2.0;

  static const std::uint8_t kNothing = 0;
  SERI::CBinaryBufferReader reader(input.restSize() == 0 ? &kNothing : input.rest(),
                                   static_cast<std::int32_t>(input.restSize()));
  SERI::CByteStream2Obj stream(&reader);
  PARI::CRwParamSet properties;
  properties.addParameter(
      new PARI::CParameter(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS, new PARI::CVariant(characters)));
  UEPExp::CCombinedDesign combined;
  auto* const design =
      dynamic_cast<UEPExp::CLetteringDesign*>(combined.loadAndAddLetteringDesign(stream, &properties, 0));
  if (stream.getState() != SERI::eStateOk) {
    vyxfuzz::check(design == nullptr && combined.getFirstDesign() == nullptr);
    return;
  }
  vyxfuzz::check(design != nullptr);
  vyxfuzz::check(design->getFirstLayer() == nullptr);

  design->setText(text);
  checkPositions(*design);
  design->setSpacing(spacing);
  checkPositions(*design);
  design->setArc(1, curvature);
  checkPositions(*design);
  UEPI::CDesignTransformation turn;
  turn.rotate(0.0, 0.0, degrees);
  design->transform(turn);
  design->setArc(1, -curvature);
  checkPositions(*design);
  design->setText(std::string(text.rbegin(), text.rend()));
  checkPositions(*design);
  design->setArc(0, 0.0f);
  checkPositions(*design);

  // What is laid out can be written, and reads back entry for entry.
  const vyxtest::TBytes written = vyxtest::encode(combined);
  const std::int32_t entries = UEPExp::CStitchIterator(combined.getFirstDesign()).getCount();
  auto again = vyxtest::decodeBytes(written);
  vyxfuzz::check(entries == 0 || UEPExp::CStitchIterator(again->getFirstDesign()).getCount() == entries);
}

VYX_FUZZ_TARGET(lettering_font_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace lettering_font_fuzz
