/*
 * Turns a text into one layer of stitches by stringing together the steps of font glyphs, straight
 * or along an arc. Reading moves the font's layers into a separate glyph list that runs parallel
 * to the list of character codes; a lookup goes from code to index to layer, so both lists have to
 * change together. A layout notes the start position, clears the design, appends glyph after glyph
 * through a shared pen, then drops the unused glyphs. The kept transformation is applied to the
 * new stitches through the base class, so that it is not stored a second time.
 */
#include "designs/uepexp/lettering_design.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "designs/uepexp/point_bounds.h"
#include "designs/uepexp/stitch_coord.h"
#include "designs/uepexp/stitch_iterator.h"
#include "designs/uepexp/stream_decoding.h"
#include "designs/uepexp/uepexp_trace.h"
#include "system/tcsi/trace_source.h"

namespace UEPExp {
namespace {

// The longest step of the stitch stream.
constexpr std::int32_t kMaximumStep = 127;
// The most a position may reach in either axis.
constexpr std::int64_t kPositionLimit = internal::CStreamDecoder::kPositionLimit;

constexpr std::int32_t kEuroByte = 0x80;
constexpr std::int32_t kEuroSign = 0x20AC;
// The most digits a character reference carries.
constexpr std::size_t kMaximumReferenceDigits = 9;

// The digit "1", whose height tells a vertical font, and the digit "0",
// whose width or height makes the space.
constexpr std::int32_t kDigitOne = 0x31;
constexpr std::int32_t kDigitZero = 0x30;
// A "1" whose ends lie further apart in y than this (0.1 mm) is upright in
// a font whose characters follow each other downwards.
constexpr float kVerticalOneHeight = 30.0f;
constexpr double kSpaceWidthShare = 0.6;
constexpr double kSpaceHeightShare = 0.7;

// The arc: its radius from the curvature, and how much of the difference
// between the outer and inner arc a later glyph is moved by.
constexpr double kArcRadiusScale = 350.0;
// Keeps the divisor above zero, so the radius is at most 350 / 0.04 = 8750; a curvature of 1 or -1
// gives 350 / 1.04, about 336.5.
constexpr double kArcCurvatureOffset = 0.04;
constexpr double kArcShareHorizontal = 0.75;
constexpr double kArcShareVertical = 0.4;
constexpr double kPi = 3.141592653589793;

constexpr const char* kFurtherDesigns =
    "CLetteringDesign::read: the font file holds further designs, which are deleted";
constexpr const char* kOutOfRange =
    "CLetteringDesign: the text leaves the range of design positions; its layout ends there";
constexpr const char* kCurvatureNotANumber = "CLetteringDesign::setArc: the curvature is not a finite number";

// A value that is not a number fails the comparison and so counts as out of range.
bool isInRange(double value) noexcept { return std::fabs(value) <= static_cast<double>(kPositionLimit); }

// Whether every entry of the layer lies within the range of positions.
bool isInRange(const CStopLayer& layer) noexcept {
  for (const CStitchCoord* entry = layer.getFirstEntry(); entry != nullptr; entry = entry->next) {
    if (!isInRange(entry->x) || !isInRange(entry->y)) return false;
  }
  return true;
}

}  // namespace

// The position is whole and 64 bits wide, so adding a step or the 32-bit spacing cannot overflow
// before the range check. It may lie away from the last entry, as spacing moves the pen without
// adding a stitch.
struct CLetteringDesign::SPen {
  std::int64_t x = 0;
  std::int64_t y = 0;
  CStitchCoord* last = nullptr;
};

// The glyph layers are outside the design's own layer list and have to be deleted separately.
CLetteringDesign::~CLetteringDesign() { deleteGlyphs(); }

void CLetteringDesign::deleteGlyphs() noexcept {
  while (glyphs_ != nullptr) {
    CStopLayer* const layer = glyphs_;
    glyphs_ = layer->getNext();
    delete layer;
  }
}

// ---- character codes ----

std::vector<std::int32_t> CLetteringDesign::decodeText(const std::string& text) {
  std::vector<std::int32_t> codes;
  const std::size_t size = text.size();
  const auto byteAt = [&text](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
  for (std::size_t at = 0; at < size && byteAt(at) != 0;) {
    if (byteAt(at) == '&' && at + 1 < size && byteAt(at + 1) == '#') {
      std::size_t end = at + 2;
      std::int32_t value = 0;
      // Reads one digit more than allowed, so that ten digits are told apart from nine and
      // refused. The value takes only the first nine and stays within 999,999,999, which fits 32
      // bits.
      while (end < size && end - (at + 2) <= kMaximumReferenceDigits && byteAt(end) >= '0' && byteAt(end) <= '9') {
        if (end - (at + 2) < kMaximumReferenceDigits) value = value * 10 + (byteAt(end) - '0');
        ++end;
      }
      const std::size_t digits = end - (at + 2);
      // A reference with the digits 8364 becomes the single code 0x20AC. One without digits or
      // without its semicolon falls through and is taken byte by byte.
      if (digits >= 1 && digits <= kMaximumReferenceDigits && end < size && byteAt(end) == ';') {
        codes.push_back(value);
        at = end + 1;
        continue;
      }
    }
    codes.push_back(byteAt(at) == kEuroByte ? kEuroSign : byteAt(at));
    ++at;
  }
  return codes;
}

void CLetteringDesign::setSupportedCharacters(const std::string& characters) { characters_ = decodeText(characters); }

std::int32_t CLetteringDesign::indexOfCharacter(std::int32_t code) const noexcept {
  const auto found = std::find(characters_.begin(), characters_.end(), code);
  return found == characters_.end() ? -1 : static_cast<std::int32_t>(found - characters_.begin());
}

// The index of the code is the number of layers to step down the glyph list: index 2 gives the
// third layer. If there are fewer layers than codes the walk ends early and answers none.
CStopLayer* CLetteringDesign::findGlyph(std::int32_t code) const noexcept {
  std::int32_t index = indexOfCharacter(code);
  if (index < 0) return nullptr;
  CStopLayer* layer = glyphs_;
  while (layer != nullptr && index-- > 0) layer = layer->getNext();
  return layer;
}

// ---- the font ----

SERI::IInputStreamer& CLetteringDesign::read(SERI::IInputStreamer& streamer) {
  // The design that followed before the read marks where the font file's further designs end. Each
  // one in between is unlinked before it is deleted, so that the list stays whole.
  CDesign* const following = getNext();
  CDesign::read(streamer);
  if (getNext() != following) {
    traceLine(TCSI::eTraceWarning, kFurtherDesigns);
    while (getNext() != following) {
      CDesign* const further = getNext();
      setNext(further->getNext());
      delete further;
    }
  }
  deleteGlyphs();
  glyphs_ = takeLayers();
  // Each glyph on its own: a split across the layers would put jumps
  // between the glyphs that the layout would take as steps.
  for (CStopLayer* glyph = glyphs_; glyph != nullptr; glyph = glyph->getNext()) {
    CStitchIterator(glyph->getFirstEntry()).splitLongStitches(kMaximumStep, false);
  }
  prepareFont();
  return streamer;
}

void CLetteringDesign::prepareFont() {
  const CStopLayer* const one = findGlyph(kDigitOne);
  if (one != nullptr && one->getFirstEntry() != nullptr) {
    const CStitchCoord* const last = CStitchIterator(one->getFirstEntry()).getLastEntry();
    // Compares the two ends of the digit's stitch path, not its extent: ends 45 apart in y make
    // the font vertical, exactly 30 do not.
    if (std::fabs(last->y - one->getFirstEntry()->y) > kVerticalOneHeight) vertical_ = true;
  }

  CStopLayer* const zero = findGlyph(kDigitZero);
  if (findGlyph(kSpace) != nullptr || glyphs_ == nullptr || zero == nullptr) return;
  const UEPI::CDesignRect extent = zero->getExtent(true);
  auto* const space = new (std::nothrow) CStopLayer();
  if (space == nullptr) return;
  CStitchCoord* const start = CStitchCoord::allocate();
  CStitchCoord* const end = start != nullptr ? CStitchCoord::allocate() : nullptr;
  if (end == nullptr) {
    delete start;
    delete space;
    return;
  }
  start->kind = UEPI::eStitchKindJump;
  end->kind = UEPI::eStitchKindJump;
  // The space is a pure displacement between two jumps: a zero 50 wide gives 30 to the right, a
  // zero 50 high in a vertical font gives 35 downwards (negative y).
  if (vertical_) {
    end->y = static_cast<float>(-kSpaceHeightShare * extent.getHeight());
  } else {
    end->x = static_cast<float>(kSpaceWidthShare * extent.getWidth());
  }
  start->next = end;
  space->setFirstEntry(start);
  CStitchIterator(space).splitLongStitches(kMaximumStep, true);
  space->setNext(glyphs_);
  glyphs_ = space;
  // The code goes to the front just as the layer did; otherwise every index would point one layer
  // off.
  characters_.insert(characters_.begin(), kSpace);
}

// Walks layers and codes side by side and goes by text_, which has to be the text just laid out.
// Layers beyond the last code are deleted too, and codes without a layer drop out. An empty text
// leaves only the space.
void CLetteringDesign::removeUnusedGlyphs() {
  std::vector<std::int32_t> used = decodeText(text_);
  std::sort(used.begin(), used.end());
  std::vector<std::int32_t> kept;
  CStopLayer* previous = nullptr;
  std::size_t index = 0;
  for (CStopLayer* glyph = glyphs_; glyph != nullptr; ++index) {
    CStopLayer* const next = glyph->getNext();
    const bool coded = index < characters_.size();
    if (coded && (characters_[index] == kSpace ||
                  std::binary_search(used.begin(), used.end(), characters_[index]))) {
      kept.push_back(characters_[index]);
      previous = glyph;
    } else {
      if (previous != nullptr) {
        previous->setNext(next);
      } else {
        glyphs_ = next;
      }
      glyph->setNext(nullptr);
      delete glyph;
    }
    glyph = next;
  }
  characters_ = std::move(kept);
}

// ---- design operations ----

void CLetteringDesign::clear() {
  // Has to come before the base class clears, as the colour is taken from the text layer.
  if (glyphs_ != nullptr && getFirstLayer() != nullptr) glyphs_->takeThreadOf(*getFirstLayer());
  CDesign::clear();
}

void CLetteringDesign::transform(const UEPI::CDesignTransformation& transformation) {
  if (transformation.hasIdentityLinearPart()) {
    stored_.translate(transformation.getDx(), transformation.getDy());
  } else {
    stored_.multiply(transformation);
  }
  CDesign::transform(transformation);
}

void CLetteringDesign::applyStoredTransformation() {
  // The identity changes nothing: a design that was never transformed needs
  // no owner to be laid out.
  if (stored_ == UEPI::CDesignTransformation()) return;
  // Calls the base class directly, as the override would work the transformation into the kept one
  // again.
  CDesign::transform(stored_);
}

// ---- lettering data ----

void CLetteringDesign::setArc(std::int32_t mode, float curvature) {
  if (!std::isfinite(curvature)) {
    traceLine(TCSI::eTraceError, kCurvatureNotANumber);
    return;
  }
  mode_ = mode;
  curvature_ = curvature;
  // A curvature of 0 gives the straight layout whatever the mode, and layoutStraight applies the
  // kept transformation itself; layoutArc leaves that to this method. With an empty text a bend is
  // only stored.
  if (curvature == 0.0f) {
    layoutStraight(text_);
  } else if (!text_.empty()) {
    layoutArc();
    applyStoredTransformation();
  }
}

void CLetteringDesign::setSpacing(std::int32_t spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  // A stored mode other than these two only keeps the new spacing. On the arc, a curvature of 0
  // leads back to the straight layout through setArc.
  if (mode_ == kLayoutStraight) {
    layoutStraight(text_);
  } else if (mode_ == kLayoutArc) {
    setArc(kLayoutArc, curvature_);
  }
}

void CLetteringDesign::setText(const std::string& text) {
  if (text == text_) return;
  layoutStraight(text);
}

// ---- layout ----

void CLetteringDesign::startTextLayer(SPen& pen) {
  if (getFirstLayer() != nullptr) return;
  auto* const layer = new (std::nothrow) CStopLayer();
  if (layer == nullptr) return;
  if (glyphs_ != nullptr) layer->takeThreadOf(*glyphs_);
  appendLayer(layer);
  for (int jump = 0; jump < 2; ++jump) {
    CStitchCoord* const entry = CStitchCoord::allocate();
    if (entry == nullptr) return;
    entry->x = static_cast<float>(pen.x);
    entry->y = static_cast<float>(pen.y);
    entry->kind = UEPI::eStitchKindJump;
    if (pen.last == nullptr) {
      layer->setFirstEntry(entry);
    } else {
      pen.last->next = entry;
    }
    pen.last = entry;
  }
}

CLetteringDesign::EAppend CLetteringDesign::appendSteps(SPen& pen, CStopLayer& glyph) {
  if (getFirstLayer() == nullptr) return EAppend::eRefused;
  CStitchIterator steps(glyph.getFirstEntry());
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::int32_t code = 0;
  while (steps.nextStep(dx, dy, code) && code != UEPI::eStepEnd) {
    // A jump that goes nowhere adds no entry but turns the entry before it into a jump.
    if (dx == 0 && dy == 0 && code == UEPI::eStitchKindJump) {
      if (pen.last != nullptr) pen.last->kind = UEPI::eStitchKindJump;
      continue;
    }
    const std::int64_t x = pen.x + dx;
    const std::int64_t y = pen.y + dy;
    if (!isInRange(static_cast<double>(x)) || !isInRange(static_cast<double>(y))) return EAppend::eOutOfRange;
    CStitchCoord* const entry = CStitchCoord::allocate();
    if (entry == nullptr) return EAppend::eRefused;
    // The pen moves only once the range check and the allocation have succeeded, so it does not
    // run ahead by a step that was not added.
    pen.x = x;
    pen.y = y;
    entry->x = static_cast<float>(x);
    entry->y = static_cast<float>(y);
    entry->kind = static_cast<std::uint8_t>(code);
    if (pen.last == nullptr) {
      getFirstLayer()->setFirstEntry(entry);
    } else {
      pen.last->next = entry;
    }
    pen.last = entry;
  }
  return EAppend::eDone;
}

// Reads the text that is about to be cleared, so it has to be called before clear(). Truncation
// goes toward zero: -12.7 becomes -12.
CLetteringDesign::SPen CLetteringDesign::startOfText() const noexcept {
  SPen pen;
  const CStopLayer* const text = getFirstLayer();
  if (text != nullptr && text->getFirstEntry() != nullptr) {
    pen.x = internal::whole(text->getFirstEntry()->x);
    pen.y = internal::whole(text->getFirstEntry()->y);
  }
  return pen;
}

CStopLayer* CLetteringDesign::glyphFor(std::int32_t code) const noexcept {
  CStopLayer* const glyph = findGlyph(code);
  return glyph != nullptr ? glyph : findGlyph(kSpace);
}

void CLetteringDesign::layoutStraight(const std::string& text) {
  SPen pen = startOfText();
  clear();
  // The parameter may be text_ itself, as setArc and setSpacing pass it; assigning it to itself
  // changes nothing.
  text_ = text;
  for (const std::int32_t code : decodeText(text_)) {
    CStopLayer* const glyph = glyphFor(code);
    if (glyph == nullptr) continue;
    startTextLayer(pen);
    if (appendSteps(pen, *glyph) == EAppend::eOutOfRange) {
      traceLine(TCSI::eTraceWarning, kOutOfRange);
      break;
    }
    // The next glyph's first step starts from the shifted position.
    if (vertical_) {
      pen.y -= spacing_;
    } else {
      // With the pen at 120 and a spacing of 5, a step of 3 puts the next entry at 128: the
      // spacing lengthens that step instead of adding one.
      pen.x += spacing_;
    }
    if (!isInRange(static_cast<double>(pen.x)) || !isInRange(static_cast<double>(pen.y))) {
      traceLine(TCSI::eTraceWarning, kOutOfRange);
      break;
    }
  }
  // Spacing can stretch a step beyond the limit, for example 120 + 20 = 140; without it the steps
  // are as short as the glyphs' own.
  if (spacing_ != 0 && getFirstLayer() != nullptr) {
    CStitchIterator(getFirstLayer()).splitLongStitches(kMaximumStep, true);
  }
  if (getFirstLayer() != nullptr) CStitchIterator(getFirstLayer()).markTrims(true);
  removeUnusedGlyphs();
  applyStoredTransformation();
  resetExtents();
}

bool CLetteringDesign::bendGlyph(CStopLayer& copy, const UEPI::CDesignRect& extent, double angle,
                                 double previousAngle, double radius) const {
  const bool up = curvature_ > 0.0f;
  const double spacing = spacing_;
  const double turned = std::fabs(previousAngle - angle);
  // The arc length at the full radius. The inner one uses a radius smaller by the glyph's height,
  // or by its width in a vertical font. For a height of 50 and a turn of 10 degrees they differ by
  // about 8.7, of which the horizontal share of 0.75 leaves 6 after truncation.
  const double outer = (2.0 * radius * kPi * turned) / 360.0;
  CStitchCoord* const first = copy.getFirstEntry();
  double cx = 0.0;
  double cy = 0.0;
  if (vertical_) {
    const double inner = ((radius - (extent.getRight() - extent.getLeft())) * 2.0 * kPi * turned) / 360.0;
    if (first != nullptr) {
      const double y = first->y + (std::trunc((outer - inner) * kArcShareVertical) + spacing);
      if (!isInRange(y)) return false;
      first->y = static_cast<float>(y);
    }
    cx = static_cast<double>((std::int64_t{extent.getLeft()} + extent.getRight()) / 2);
    cy = static_cast<double>((std::int64_t{extent.getBottom()} + extent.getTop() + spacing_) / 2);
  } else {
    double shift = 0.0;
    if (!up) {
      const double inner = ((radius - extent.getHeight()) * 2.0 * kPi * turned) / 360.0;
      shift = std::trunc((outer - inner) * kArcShareHorizontal) + spacing;
    } else if (spacing_ > 0) {
      // With a positive curvature there is no arc correction, and a negative spacing does not move
      // the entry, though it still shortens the advance in halfAdvance.
      shift = spacing;
    }
    if (first != nullptr) {
      // Only the steps are used later, so moving the first entry back lengthens the way to the
      // second and pushes the rest of the glyph onward.
      const double x = first->x - shift;
      if (!isInRange(x)) return false;
      first->x = static_cast<float>(x);
    }
    cx = static_cast<double>((std::int64_t{extent.getLeft()} + extent.getRight() + spacing_) / 2);
    cy = static_cast<double>((std::int64_t{extent.getBottom()} + extent.getTop()) / 2);
  }
  UEPI::CDesignTransformation rotation;
  rotation.rotate(cx, cy, angle);
  CStitchIterator(&copy).transformEntries(rotation);
  if (!isInRange(copy)) return false;
  // Turning can lengthen a step in one axis: (127, 127) turned by 45 degrees reaches about 180,
  // too much for the signed bytes that appendSteps reads.
  CStitchIterator(&copy).splitLongStitches(kMaximumStep, true);
  return true;
}

std::int64_t CLetteringDesign::halfAdvance(const UEPI::CDesignRect& extent) const noexcept {
  const std::int64_t size = vertical_ ? std::int64_t{extent.getHeight()}
                                      : std::int64_t{extent.getRight()} - extent.getLeft();
  return (size + spacing_) / 2;
}

void CLetteringDesign::layoutArc() {
  mode_ = kLayoutArc;
  SPen pen = startOfText();
  clear();
  const bool up = curvature_ > 0.0f;
  const double radius = kArcRadiusScale / (std::fabs(static_cast<double>(curvature_)) + kArcCurvatureOffset);
  std::int64_t position = 0;
  double previousAngle = 0.0;
  for (const std::int32_t code : decodeText(text_)) {
    CStopLayer* const glyph = glyphFor(code);
    if (glyph == nullptr) continue;
    EAppend appended = EAppend::eDone;
    if (getFirstLayer() == nullptr) {
      startTextLayer(pen);
      position = halfAdvance(glyph->getExtent(true));
      appended = appendSteps(pen, *glyph);
    } else {
      // Bending changes the entries, and a character that occurs twice uses the same glyph layer,
      // so a copy is bent and then deleted, whether or not it fitted.
      CStopLayer* const copy = glyph->copy();
      const UEPI::CDesignRect extent = copy->getExtent(true);
      // The position counts from the centre of the first glyph, which stays unturned. With
      // advances of 40 and 60 it is 20 after the first glyph, 50 at the centre of the second,
      // which turns by about 8.5 degrees at curvature 1, and 80 at its end.
      position += halfAdvance(extent);
      double angle = (static_cast<double>(position) * 360.0) / (2.0 * radius * kPi);
      if (up) angle = -angle;
      if (bendGlyph(*copy, extent, angle, previousAngle, radius)) {
        previousAngle = angle;
        position += halfAdvance(extent);
        appended = appendSteps(pen, *copy);
      } else {
        appended = EAppend::eOutOfRange;
      }
      delete copy;
    }
    if (appended == EAppend::eOutOfRange) {
      traceLine(TCSI::eTraceWarning, kOutOfRange);
      break;
    }
  }
  removeUnusedGlyphs();
  resetExtents();
  if (getFirstLayer() == nullptr) return;
  // Half the last angle back, so that the text stands level; this turn
  // belongs to the layout, not to the transformations kept.
  const UEPI::CDesignRect extent = getExtent(true);
  UEPI::CDesignTransformation turn;
  // With a last angle of -40 the whole text turns by 20, so the first glyph ends at 20 and the
  // last at -20.
  turn.rotate(extent.getCentreX(), extent.getCentreY(), -previousAngle / 2.0);
  CDesign::transform(turn);
  resetExtents();
  CStitchIterator(getFirstLayer()).markTrims(true);
}

}  // namespace UEPExp
