/*
 * Lays copies of the selected design in a centred column down the hoop, previews them and requests
 * the fill from the combined design. The count, gap, fit and marker models hold the input; the
 * preview listens to those it draws and computes its geometry afresh at every draw. Initialising
 * sets the count from the hoop and lets it follow later design changes, and applying ends that.
 * Selecting a link point requests the start and end at which the next part joins.
 */
#include "ui/embroidery/uiceby/eby_endless.h"

#include <algorithm>
#include <cmath>

#include "designs/hgd/get_hoop.h"
#include "platform/peg/peg_thing.h"
#include "system/tcsi/trace_source.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {
namespace {

constexpr const char* kSourcePath = "uiceby/defaultconfig/cuicebyendlesseby";
constexpr std::uint32_t kCopyColour = peg::pegRgb(0, 0, 255);
constexpr std::uint32_t kMarkerColour = peg::pegRgb(255, 0, 0);
constexpr int kMarkerArm = 3;
// The markers set when the page starts: bottom right and bottom left.
constexpr bool startsSet(std::int32_t point) { return point == 5 || point == 7; }

class CFillHoopPainter final : public UIF::IUIFBitmapProvider {
 public:
  explicit CFillHoopPainter(CUICEbyEndlessEby::CModelFillHoop& model) : model_(model) {}
  peg::PegBitmap* getBitmap() override { return nullptr; }
  void drawMissing(peg::PegThing* caller) override {
    if (caller != nullptr) model_.draw(caller);
  }

 private:
  CUICEbyEndlessEby::CModelFillHoop& model_;
};

}  // namespace

// ---- values

CUICEbyEndlessEby::CValue::CValue(float minimum, float maximum, float byDefault)
    : minimum_(minimum), maximum_(maximum), default_(byDefault), value_(byDefault) {}

void CUICEbyEndlessEby::CValue::setValue(float value) {
  // NaN would pass through clamp unchanged and differ from every value, itself included, so each
  // call would notify. Infinities are dropped too rather than clamped.
  if (!std::isfinite(value)) return;
  value = std::clamp(value, minimum_, maximum_);
  if (value == value_) return;
  value_ = value;
  notifyChanged();
}

void CUICEbyEndlessEby::CValue::setDefault(float value) {
  if (!std::isfinite(value)) return;
  value = std::clamp(value, minimum_, maximum_);
  // Compared after clamping, as in setValue(). The value stays as it is, but isSelected() depends
  // on the default, so observers are told.
  if (value == default_) return;
  default_ = value;
  notifyChanged();
}

// ---- the picture

CUICEbyEndlessEby::CModelFillHoop::CModelFillHoop(CUICEbyEndlessEby& owner)
    : owner_(owner), painter_(new CFillHoopPainter(*this)) {
  for (UIF::CUIFModel* const source : sources()) source->addCallback(this);
}

CUICEbyEndlessEby::CModelFillHoop::~CModelFillHoop() {
  for (UIF::CUIFModel* const source : sources()) source->removeCallback(this);
}

// Fit is left out because draw() does not read it, and point 0 because it gets no cross. The
// destructor calls this again, so the owner's models must still exist then.
std::vector<UIF::CUIFModel*> CUICEbyEndlessEby::CModelFillHoop::sources() {
  std::vector<UIF::CUIFModel*> all{owner_.getModelRepeatCount(), owner_.getModelGap(),
                                   owner_.getDesigns().getModelChanges()};
  for (std::int32_t point = 1; point < kLinkPoints; ++point) all.push_back(owner_.getModelMarker(point));
  return all;
}

void CUICEbyEndlessEby::CModelFillHoop::draw(peg::PegThing* widget) {
  const peg::PegRect area = widget->real();
  const std::uint32_t white = peg::pegRgb(255, 255, 255);
  widget->rectangle(area, peg::PegColor(white, white, peg::eColorFill), 0);
  std::int32_t hoopWidth = 0;
  std::int32_t hoopHeight = 0;
  const SDesignView* const design = owner_.getDesigns().getSnapshot().selectedDesign();
  // The white ground is already painted, so without a usable hoop or a design the picture is blank
  // rather than stale.
  if (!owner_.usableHoop(hoopWidth, hoopHeight) || design == nullptr) return;
  // The smaller ratio lets the whole hoop fit undistorted. An area 203 wide and 303 high with a
  // hoop of 1000 by 1000 gives min(0.2, 0.3) = 0.2, a frame of 200 by 200.
  const double scale = std::min((area.right - area.left - 3) / static_cast<double>(hoopWidth),
                                (area.bottom - area.top - 3) / static_cast<double>(hoopHeight));
  const auto count = static_cast<std::int32_t>(owner_.getModelRepeatCount()->getValue());
  const auto gap = static_cast<std::int32_t>(owner_.getModelGap()->getValue());
  const std::int32_t width = design->extent.getWidth();
  const std::int32_t height = design->extent.getHeight();
  // One gap fewer than copies: 3 copies of height 200 with gap 50 make 700, and in a hoop 1000
  // high they start at 150, 400 and 650. A negative gap makes them overlap; a column longer than
  // the hoop starts above the frame.
  const double column = count * height + (count - 1.0) * gap;
  const int left = area.left + 1;
  const int top = area.top + 1;
  const peg::PegColor frame(peg::pegRgb(96, 96, 96), 0, peg::eColorNoFill);
  widget->rectangle(peg::PegRect(left, top, left + static_cast<int>(hoopWidth * scale), top + static_cast<int>(hoopHeight * scale)),
                    frame, 1);
  const peg::PegColor copy(kCopyColour, 0, peg::eColorNoFill);
  const peg::PegColor marker(kMarkerColour, kMarkerColour, peg::eColorNoFill);
  const double x0 = (hoopWidth - width) / 2.0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double y0 = (hoopHeight - column) / 2.0 + i * (height + gap);
    const peg::PegRect box(left + static_cast<int>(x0 * scale), top + static_cast<int>(y0 * scale),
                           left + static_cast<int>((x0 + width) * scale), top + static_cast<int>((y0 + height) * scale));
    widget->rectangle(box, copy, 1);
    // The screen's y grows downwards: the box's top is the smaller y.
    const UEPI::CDesignRect outline(box.left, box.top, box.right, box.bottom);
    for (std::int32_t point = 1; point < kLinkPoints; ++point) {
      if (owner_.getModelMarker(point)->getValue() <= 0.0F) continue;
      std::int32_t x = 0;
      std::int32_t y = 0;
      linkPointOf(outline, point, x, y);
      widget->line(x - kMarkerArm, y, x + kMarkerArm, y, marker);
      widget->line(x, y - kMarkerArm, x, y + kMarkerArm, marker);
    }
  }
}

// ---- the endless embroidery

CUICEbyEndlessEby::CUICEbyEndlessEby(CUICEbyCombinedDesign& designs)
    : designs_(designs),
      count_(new CValue(1.0F, 80.0F, 1.0F)),
      gap_(new CValue(-3000.0F, 3000.0F, 0.0F)),
      fit_(new CValue(0.0F, 1.0F, 0.0F)) {
  for (std::int32_t point = 0; point < kLinkPoints; ++point) {
    const float start = startsSet(point) ? 1.0F : 0.0F;
    markers_[static_cast<std::size_t>(point)] = new CValue(0.0F, 1.0F, start);
    references_[static_cast<std::size_t>(point)] = new CModelReferenceLinkPoint(*this, point);
  }
  designs_.getModelChanges()->addCallback(&watch_);
}

CUICEbyEndlessEby::~CUICEbyEndlessEby() {
  designs_.getModelChanges()->removeCallback(&watch_);
  // If this is the last reference, the picture's destructor runs here and unregisters from its
  // sources while they still exist.
  fillHoop_ = nullptr;
}

std::int32_t CUICEbyEndlessEby::checkedPoint(std::int32_t point) {
  TCSI::assertThat(point >= 0 && point < kLinkPoints, kSourcePath);
  // Keeps the array index in bounds if the assertion returns: -2 becomes 0 and 12 becomes 8.
  return std::clamp(point, 0, kLinkPoints - 1);
}

CUICEbyEndlessEby::CValue* CUICEbyEndlessEby::getModelMarker(std::int32_t point) {
  return markers_[static_cast<std::size_t>(checkedPoint(point))].get();
}

CUICEbyEndlessEby::CModelReferenceLinkPoint* CUICEbyEndlessEby::getModelReferenceLinkPoint(std::int32_t point) {
  return references_[static_cast<std::size_t>(checkedPoint(point))].get();
}

CUICEbyEndlessEby::CModelFillHoop* CUICEbyEndlessEby::getModelFillHoop() {
  if (fillHoop_.isNull()) fillHoop_ = new CModelFillHoop(*this);
  return fillHoop_.get();
}

CUICEbyEndlessEby::CActionSelectReferenceLinkPoint* CUICEbyEndlessEby::createActionSelectReferenceLinkPoint(
    std::int32_t point) {
  return new CActionSelectReferenceLinkPoint(*this, checkedPoint(point));
}

bool CUICEbyEndlessEby::usableHoop(std::int32_t& width, std::int32_t& height) const {
  const std::int32_t type = designs_.getSnapshot().hoopType;
  // A type of 0 or below is not looked up. On false the outputs keep the caller's values.
  const HGD::THoopPtr hoop = type > 0 ? HGD::getHoop(type) : HGD::THoopPtr();
  if (hoop.isNull() || hoop->getSize().getX() <= 0 || hoop->getSize().getY() <= 0) return false;
  width = hoop->getSize().getX();
  height = hoop->getSize().getY();
  return true;
}

void CUICEbyEndlessEby::initFillHoop() {
  for (std::int32_t point = 0; point < kLinkPoints; ++point) {
    markers_[static_cast<std::size_t>(point)]->setValue(startsSet(point) ? 1.0F : 0.0F);
  }
  gap_->setValue(0.0F);
  fit_->setValue(0.0F);
  const auto count = static_cast<float>(countTheHoopHolds());
  // Default and value get the same number and the same clamping, so they end up equal;
  // followDesigns() takes that equality as the sign that the user has not changed the count.
  count_->setDefault(count);
  count_->setValue(count);
  following_ = true;
}

std::int32_t CUICEbyEndlessEby::countTheHoopHolds() const {
  std::int32_t hoopWidth = 0;
  std::int32_t hoopHeight = 0;
  const SDesignView* const design = designs_.getSnapshot().selectedDesign();
  if (design == nullptr || !usableHoop(hoopWidth, hoopHeight) || design->extent.getHeight() <= 0) return 1;
  // Whole copies without a gap, as the init sets the gap to 0: a hoop 2600 high and a design of
  // 700 give 3. A design taller than the hoop gives 0, raised to 1.
  return std::max(1, hoopHeight / design->extent.getHeight());
}

void CUICEbyEndlessEby::followDesigns() {
  // A count the user chose stays; one made before the hoop or the design
  // was known is made again.
  if (!following_ || count_->getValue() != count_->getDefault()) return;
  const auto count = static_cast<float>(countTheHoopHolds());
  // A count above 80 never equals the clamped default, but the setters below then find nothing
  // changed and stay silent.
  if (count == count_->getDefault()) return;
  count_->setDefault(count);
  count_->setValue(count);
}

void CUICEbyEndlessEby::applyFillHoop() {
  // Cleared before the checks, so an apply that fills nothing also stops the following, and later
  // design changes leave the count alone.
  following_ = false;
  const auto count = static_cast<std::int32_t>(count_->getValue());
  const auto gap = static_cast<std::int32_t>(gap_->getValue());
  const bool fit = fit_->getValue() > 0.0F;
  std::int32_t hoopWidth = 0;
  std::int32_t hoopHeight = 0;
  if (!usableHoop(hoopWidth, hoopHeight) || designs_.getSnapshot().selectedDesign() == nullptr) {
    traceLine(TCSI::eTraceError, "CUICEbyEndlessEby: no design is selected or the hoop is not known; nothing is filled.");
    return;
  }
  // All captures are copies, so later changes to the models do not alter the request.
  designs_.request([count, gap, fit, hoopWidth, hoopHeight](CUICEbyDesignSide& side, CUICEbyControl& control) {
    side.fillHoop(control, count, gap, fit, hoopWidth, hoopHeight);
  });
}

void CUICEbyEndlessEby::linkPointOf(const UEPI::CDesignRect& extent, std::int32_t point, std::int32_t& x,
                                    std::int32_t& y) {
  // Column and row of each point: 0 left, 1 centre, 2 right; 0 top, 1
  // centre, 2 bottom.
  constexpr std::int32_t kColumn[kLinkPoints] = {1, 0, 1, 2, 2, 2, 1, 0, 0};
  constexpr std::int32_t kRow[kLinkPoints] = {2, 0, 0, 0, 1, 2, 2, 2, 1};
  // Entry 0 of the tables repeats entry 6, the bottom centre. Point 5 has column 2 and row 2:
  // right and bottom.
  const auto index = static_cast<std::size_t>(std::clamp(point, 0, kLinkPoints - 1));
  x = kColumn[index] == 0 ? extent.getLeft() : kColumn[index] == 2 ? extent.getRight() : extent.getCentreX();
  y = kRow[index] == 0 ? extent.getTop() : kRow[index] == 2 ? extent.getBottom() : extent.getCentreY();
}

void CUICEbyEndlessEby::selectReferenceLinkPoint(std::int32_t point) {
  point = checkedPoint(point);
  const SDesignView* const design = designs_.getSnapshot().selectedDesign();
  if (design != nullptr) {
    // The end lies at the point, the start at the opposite one; the next
    // part begins the gap beyond the end, away from the start.
    const std::int32_t end = point == 0 ? 6 : point;
    // Four steps on round the ring 1 to 8 is the opposite point: 6 gives 9 % 8 + 1 = 2, and 1
    // gives 4 % 8 + 1 = 5.
    const std::int32_t start = (end + 3) % 8 + 1;
    SStitchPoint endPoint;
    SStitchPoint startPoint;
    linkPointOf(design->extent, end, endPoint.x, endPoint.y);
    linkPointOf(design->extent, start, startPoint.x, startPoint.y);
    const auto gap = static_cast<std::int32_t>(gap_->getValue());
    const std::int32_t dx = endPoint.x - startPoint.x;
    const std::int32_t dy = endPoint.y - startPoint.y;
    // The sign of the difference gives the direction. From top centre at y 0 to bottom centre at y
    // 200, a gap of 50 puts the end at y 250 and leaves x alone; a corner point moves on both
    // axes.
    endPoint.x += dx > 0 ? gap : dx < 0 ? -gap : 0;
    endPoint.y += dy > 0 ? gap : dy < 0 ? -gap : 0;
    designs_.request([startPoint, endPoint](CUICEbyDesignSide& side, CUICEbyControl&) {
      side.setReferencePoints(startPoint, endPoint);
    });
  }
  // Stored before the notifications, because each model compares its point with reference_ when
  // read. All of them are told, since the one chosen before has to fall back to 0. Without a
  // design the choice is kept though nothing is requested.
  reference_ = point;
  for (auto& model : references_) model->notifyChanged();
}

}  // namespace UICEby
