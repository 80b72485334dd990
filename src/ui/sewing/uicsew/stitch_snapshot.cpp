/*
 * Draws a stitch pattern into a widget or a bitmap and supplies the mapping from micrometres to
 * pixels that this needs. A drawer object receives the paint call and either goes through a view
 * registered under the widget's style name or draws directly. The direct path computes a transform
 * from the extent and the style bits, then lays down forbidden bands, grid and stitches before a
 * pixel pass finishes the edges. That order matters, because the pass works on pixels already
 * drawn. The needle range width, the colours and the pattern type icons are shared by all
 * snapshots.
 */
#include "ui/sewing/uicsew/stitch_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/l32_screen.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/bitmap_drawer.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/sewing/uicsew/published_value.h"

namespace UICSew {

namespace {

constexpr const char* kSource = CUICSewStitchSnapshot::kAssertSource;

// The width the needle range never falls below, micrometres.
constexpr std::int32_t kMinNeedleRangeWidth = 5500;
// Holds the width as it was set; the floor is applied by getNeedleRangeWidth, so readers should go
// through that function.
std::int32_t gNeedleRangeWidth = kMinNeedleRangeWidth;

// The colours of the grid and of the embossed edge.
const UIF::CUIFColor kGridColor(180, 180, 180);
constexpr std::uint32_t kEdgeBlue = 0x000000FFu;
constexpr std::uint32_t kEdgeWhite = 0x00FFFFFFu;
constexpr std::uint32_t kEdgeGreen = 0x0000DD00u;
constexpr std::uint32_t kEdgeLight = 0x00F0F0F0u;
constexpr std::uint32_t kEdgeGrey = 0x00A0A0A0u;

// The kit's integer scale: the numerator with the zoom, cut toward zero.
std::int64_t zoomed(std::int32_t num, float zoom) noexcept {
  // Zoom enters only the numerator, and the fraction is cut: 300 at zoom 1.5 gives 450, while 3 at
  // zoom 0.25 gives 0. A result of 0 collapses the mapping to a single point, which unmap and
  // drawGrid both have to handle.
  return static_cast<std::int64_t>(std::trunc(static_cast<double>(num) * static_cast<double>(zoom)));
}

// The last published parameter of the id.
PARI::TParameterConstPtr lastPublished(std::int32_t id) { return PARI::getLastParameterChanged(id); }
// A last published flag or number that is not 0; false without a value.
bool isPublishedNonZero(std::int32_t id) {
  // The parameter is kept in a local for as long as the value taken from it is in use.
  const PARI::TParameterConstPtr parameter = lastPublished(id);
  const PARI::CVariant* value = effectiveValue(parameter);
  if (value == nullptr) return false;
  if (value->isBool()) return value->getBool();
  return value->isNumeric() && value->getLong() != 0;
}

peg::PegColor fillOf(const UIF::CUIFColor& color) {
  return peg::PegColor(color.getValue(), color.getValue(), peg::eColorFill);
}

// Works on a copy, so the shared colour passed in keeps its own alpha.
UIF::CUIFColor withAlpha(const UIF::CUIFColor& color, std::uint8_t alpha) {
  UIF::CUIFColor c = color;
  c.setAlpha(alpha);
  return c;
}

// Null when the current screen is of another type; callers then leave out their pixel pass.
peg::L32Screen* pixelScreen() { return dynamic_cast<peg::L32Screen*>(peg::PegThing::screen()); }

// The icon of a forbidden foot range, for the program's life.
UIF::CUIFLoadableBitmapProvider* footRangeIcon() {
  // Created on the first call. The reference taken here is never released, so callers can use the
  // pointer without counting.
  static UIF::CUIFLoadableBitmapProvider* icon = [] {
    auto* p = new UIF::CUIFLoadableBitmapProvider("forbiddenfootrange", nullptr);
    p->addRef();
    return p;
  }();
  return icon;
}

}  // namespace

// ---------------------------------------------------------------- transform

void CSnapshotTransform::setScale(std::int32_t num, std::int32_t den) noexcept {
  // One ratio for both axes, so shapes keep their proportions.
  numX_ = numY_ = num;
  denX_ = denY_ = den;
}

// Scales the distance from the source centre and adds the target centre. With scale 300/5500,
// source centre 0 and target centre 160, x = 2500 gives 750000 / 5500 = 136 and so pixel 296.
// Multiplying before dividing keeps the precision, and 64 bits keep the product from overflowing
// for far points. The denominators must not be 0.
SStitchPoint CSnapshotTransform::map(std::int32_t x, std::int32_t y) const noexcept {
  std::int64_t sx = x;
  std::int64_t sy = y;
  // A quarter turn: y runs along the target's width and x along its height, mirrored within the
  // box. With limits -1000 and 3000, x = -1000 becomes 3000 and x = 3000 becomes -1000.
  if (rotated_) {
    sx = y;
    sy = static_cast<std::int64_t>(rotMinX_) + rotMaxX_ - x;
  }
  const std::int64_t px = (sx - srcCx_) * zoomed(numX_, zoom_) / denX_ + dstCx_;
  const std::int64_t py = (sy - srcCy_) * zoomed(numY_, zoom_) / denY_ + dstCy_;
  return {static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
}

// Undoes the scale and the centres. Whole-number division loses a little each way: with the scale
// 300/5500 and centre 160, pixel 296 comes back as 2493 and not as 2500. A numerator of 0 cannot
// be divided by, so the source centre is returned instead.
SStitchPoint CSnapshotTransform::unmap(std::int32_t x, std::int32_t y) const noexcept {
  const std::int64_t nx = zoomed(numX_, zoom_);
  const std::int64_t ny = zoomed(numY_, zoom_);
  const std::int64_t sx = nx == 0 ? srcCx_ : (static_cast<std::int64_t>(x) - dstCx_) * denX_ / nx + srcCx_;
  const std::int64_t sy = ny == 0 ? srcCy_ : (static_cast<std::int64_t>(y) - dstCy_) * denY_ / ny + srcCy_;
  return {static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy)};
}

namespace {
// The sizes of a box and a target, each at least 1.
struct SSizes {
  std::int32_t sw, sh, tw, th;
};
SSizes sizesOf(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, std::int32_t left,
               std::int32_t top, std::int32_t right, std::int32_t bottom) {
  // Both edges belong to the box, hence the + 1: 0 to 99 is 100 wide. An inverted box is raised to
  // 1, so these sizes can serve as divisors and denominators.
  const auto atLeastOne = [](std::int64_t v) { return static_cast<std::int32_t>(std::max<std::int64_t>(v, 1)); };
  return {atLeastOne(static_cast<std::int64_t>(maxX) - minX + 1), atLeastOne(static_cast<std::int64_t>(maxY) - minY + 1),
          atLeastOne(static_cast<std::int64_t>(right) - left + 1), atLeastOne(static_cast<std::int64_t>(bottom) - top + 1)};
}
// The sum is formed in 64 bits so that two large coordinates cannot overflow. Division cuts toward
// zero: -3 and 0 give -1.
std::int32_t half(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
}
}  // namespace

void CSnapshotTransform::fit(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY,
                             std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                             bool keepAspect) noexcept {
  const SSizes s = sizesOf(minX, minY, maxX, maxY, left, top, right, bottom);
  if (keepAspect) {
    // The axis with more source units per pixel sets the scale, so the other one fits as well. A
    // box of 9000 by 3000 in a target of 300 by 200 needs 30 and 15 units per pixel; the width
    // wins, and the height takes 100 pixels.
    if (static_cast<double>(s.sh) / s.th < static_cast<double>(s.sw) / s.tw) {
      setScale(s.tw, s.sw);
    } else {
      setScale(s.th, s.sh);
    }
  } else {
    // Each axis gets its own ratio, so the box fills the target and may be distorted.
    numX_ = s.tw;
    numY_ = s.th;
    denX_ = s.sw;
    denY_ = s.sh;
  }
  // The centre of the box lands on the centre of the target, which spreads spare room evenly on
  // both sides.
  dstCx_ = half(left, right);
  dstCy_ = half(top, bottom);
  srcCx_ = half(minX, maxX);
  srcCy_ = half(minY, maxY);
}

void CSnapshotTransform::fitRotated(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY,
                                    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                    bool keepAspect) noexcept {
  // The turn and its mirror limits stay in the transform, and fit does not clear them. A transform
  // that was turned once should not be reused for an upright picture.
  rotated_ = true;
  rotMinX_ = minX;
  rotMaxX_ = maxX;
  const SSizes s = sizesOf(minX, minY, maxX, maxY, left, top, right, bottom);
  if (keepAspect) {
    // The comparison is crossed, because the box's height now lies along the target's width. A box
    // of 3000 by 9000 in 300 by 200 compares 15 with 30 and scales by 300/9000: 300 pixels wide
    // and 100 high.
    if (static_cast<double>(s.sw) / s.th < static_cast<double>(s.sh) / s.tw) {
      setScale(s.tw, s.sh);
    } else {
      setScale(s.th, s.sw);
    }
    // The source centres are swapped to match map, where the horizontal value comes from y.
    // Mirroring x within its limits leaves its middle where it was.
    dstCx_ = half(left, right);
    dstCy_ = half(top, bottom);
    srcCx_ = half(minY, maxY);
    srcCy_ = half(minX, maxX);
  } else {
    // Without keepAspect the box's width fills the target's height, and the same ratio is used
    // along the length. The pattern starts at the left edge with minY, so a long one can run past
    // the right edge.
    setScale(s.th, s.sw);
    dstCx_ = left;
    dstCy_ = half(top, bottom);
    srcCx_ = minY;
    srcCy_ = half(minX, maxX);
  }
}

// ---------------------------------------------------------------- package values

std::int32_t getNeedleRangeWidth() noexcept { return std::max(gNeedleRangeWidth, kMinNeedleRangeWidth); }

// The result tells whether the stored width differs from the previous one.
bool setNeedleRangeWidth(std::int32_t width) {
  TCSI::assertThat(width > 0, kSource);
  const bool changed = width != gNeedleRangeWidth;
  gNeedleRangeWidth = width;
  return changed;
}

UIF::CUIFColor CUICSewStitchSnapshot::s_forbiddenRangeColor(180, 180, 180);
UIF::CUIFColor CUICSewStitchSnapshot::s_stitchColor(50, 50, 50);
// One table for all snapshots; the actions made by createSetPatternTypeIconAction fill it.
CUICSewStitchSnapshot::CPatternTypeIcons CUICSewStitchSnapshot::s_patternTypeIcons;

// ---------------------------------------------------------------- nested classes

CUICSewStitchSnapshot::CDrawer::CDrawer(CUICSewStitchSnapshot* snapshot) : snapshot_(snapshot) {
  // drawMissing uses this pointer without a check, so null is refused here. The link back to the
  // snapshot is a plain pointer.
  TCSI::assertThat(snapshot != nullptr, kSource);
}

// Entry point for painting. A caller that is not a widget is ignored; a view registered under the
// widget's style name takes precedence over the direct drawing.
void CUICSewStitchSnapshot::CDrawer::drawMissing(peg::PegThing* caller) {
  auto* widget = dynamic_cast<UIF::CUIFWidget*>(caller);
  if (widget == nullptr) return;
  if (CUICSewStitchView* view = CUICSewStitchView::find(widget->getStyleName())) {
    snapshot_->drawThroughView(widget, view);
  } else {
    snapshot_->draw(widget);
  }
}

CUICSewStitchSnapshot::CTextProviderExtent::CTextProviderExtent(CUICSewStitchSnapshot* snapshot)
    : snapshot_(snapshot) {
  TCSI::assertThat(snapshot != nullptr, kSource);
}

// Gives the size as width x length in rounded millimetres. An extent of -2700 to 2700 by 0 to
// 12600 yields 5900 / 1000 = 5 and 13100 / 1000 = 13, so "5x13". The text lives in a member, and
// the next call overwrites it.
const char* CUICSewStitchSnapshot::CTextProviderExtent::getText() {
  std::int32_t minX = 0;
  std::int32_t maxX = 0;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  // The argument order here is minX, maxX, minY, maxY, whereas fit and fitRotated take minX, minY,
  // maxX, maxY.
  snapshot_->getExtent(minX, maxX, minY, maxY, false, true);
  const auto millimetres = [](std::int32_t low, std::int32_t high) {
    return static_cast<long long>((static_cast<std::int64_t>(high) - low + 500) / 1000);
  };
  std::snprintf(text_, sizeof text_, "%lldx%lld", millimetres(minX, maxX), millimetres(minY, maxY));
  return text_;
}

// Each icon holds its own reference on the provider and gives it back in the destructor; a null
// provider is tolerated in both places.
CUICSewStitchSnapshot::CPatternTypeIcons::CIcon::CIcon(std::int32_t patternType, UIF::IUIFBitmapProvider* provider)
    : patternType_(patternType), provider_(provider) {
  if (provider_ != nullptr) provider_->addRef();
}

CUICSewStitchSnapshot::CPatternTypeIcons::CIcon::~CIcon() {
  if (provider_ != nullptr) provider_->release();
}

CUICSewStitchSnapshot::CPatternTypeIcons::~CPatternTypeIcons() { clear(); }

// The table owns its entries, so deleting them also releases the providers they hold.
void CUICSewStitchSnapshot::CPatternTypeIcons::clear() {
  for (CIcon* icon : icons_) delete icon;
  icons_.clear();
}

void CUICSewStitchSnapshot::CPatternTypeIcons::setIcon(std::int32_t patternType, UIF::IUIFBitmapProvider* provider) {
  if (provider == nullptr) return;
  if (findIcon(patternType) != nullptr) {
    // The first registration stays; the new provider is let go as a holder
    // would let go of it.
    provider->addRef();
    provider->release();
    return;
  }
  icons_.push_back(new CIcon(patternType, provider));
}

// Linear search by pattern type. The provider is returned without an added reference, and an
// unknown type gives null.
UIF::IUIFBitmapProvider* CUICSewStitchSnapshot::CPatternTypeIcons::findIcon(std::int32_t patternType) const {
  for (const CIcon* icon : icons_) {
    if (icon->getPatternType() == patternType) return icon->getProvider();
  }
  return nullptr;
}

// The action takes its own reference so that the provider still exists when execute runs, which
// may be much later.
CUICSewStitchSnapshot::CActionSetPatternTypeIcon::CActionSetPatternTypeIcon(CPatternTypeIcons* icons,
                                                                           std::int32_t patternType,
                                                                           UIF::IUIFBitmapProvider* provider)
    : icons_(icons), patternType_(patternType), provider_(provider) {
  TCSI::assertThat(icons != nullptr, kSource);
  if (provider_ != nullptr) provider_->addRef();
}

CUICSewStitchSnapshot::CActionSetPatternTypeIcon::~CActionSetPatternTypeIcon() {
  if (provider_ != nullptr) provider_->release();
}

// The value is not used. Running the action again changes nothing, since setIcon keeps the first
// icon of a type.
void CUICSewStitchSnapshot::CActionSetPatternTypeIcon::execute(float /*value*/) {
  icons_->setIcon(patternType_, provider_);
}

// ---------------------------------------------------------------- snapshot

CUICSewStitchSnapshot::CUICSewStitchSnapshot() : drawer_(new CDrawer(this)) { drawer_->addRef(); }

// Drops the references taken in the constructor and in getExtentTextProvider; the text provider
// exists only if it was once asked for.
CUICSewStitchSnapshot::~CUICSewStitchSnapshot() {
  if (drawer_ != nullptr) drawer_->release();
  drawer_ = nullptr;
  if (extentText_ != nullptr) extentText_->release();
  extentText_ = nullptr;
}

// Created on first use and the same object afterwards. The snapshot keeps the counted reference,
// and none is added for the caller.
UIF::IUIFTextProvider* CUICSewStitchSnapshot::getExtentTextProvider() {
  if (extentText_ == nullptr) {
    extentText_ = new CTextProviderExtent(this);
    extentText_->addRef();
  }
  return extentText_;
}

// A callback is listed at most once, so adding it twice still needs only one removal. Null and the
// removal of an unknown callback have no effect.
void CUICSewStitchSnapshot::registerCallback(ISewStitchSnapshotCB* callback, bool add) {
  if (callback == nullptr) return;
  if (add) {
    if (std::find(callbacks_.begin(), callbacks_.end(), callback) == callbacks_.end()) callbacks_.push_back(callback);
  } else {
    callbacks_.erase(std::remove(callbacks_.begin(), callbacks_.end(), callback), callbacks_.end());
  }
}

CUICSewStitchSnapshot::CActionSetPatternTypeIcon* CUICSewStitchSnapshot::createSetPatternTypeIconAction(
    std::int32_t patternType, UIF::IUIFBitmapProvider* provider) {
  // The action points at the shared table, so an icon set through it applies to every snapshot. No
  // reference is taken here on the new action.
  return new CActionSetPatternTypeIcon(&s_patternTypeIcons, patternType, provider);
}

// Draws nothing at this level; draw calls it after the grid and before the pixel pass.
void CUICSewStitchSnapshot::drawStitches(const CSnapshotTransform& /*transform*/, UIF::CUIFWidget* /*widget*/,
                                         bool /*singleRepeat*/) {}

// The counterpart for drawing through a view, also empty here; drawThroughView calls it once the
// view is prepared.
void CUICSewStitchSnapshot::drawInView(UIF::CUIFWidget* /*widget*/, CUICSewStitchView* /*view*/) {}

// Chooses between three mappings: turned, the whole pattern fitted in, or a fixed scale given by
// the needle range. Style bits decide first, then the extent.
void CUICSewStitchSnapshot::computeTransform(UIF::CUIFWidget* widget, CSnapshotTransform& transform) {
  const std::uint32_t style = widget->style();
  std::int32_t minX = 0;
  std::int32_t maxX = 0;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  getExtent(minX, maxX, minY, maxY, (style & eStyleBalanceReference) != 0, (style & eStyleFitWhole) != 0);

  const bool turned = (style & (eStyleTurned | eStyleTurnedStretched)) != 0;
  // A turned style takes the small margin even if the wide one is also set, and keeps it when
  // rotation turns out not to be allowed and an upright mapping is used.
  const std::int32_t margin = turned ? 2 : (style & eStyleWideMargin) != 0 ? 8 : 5;
  const peg::PegRect& client = widget->client();
  const std::int32_t left = client.left + margin;
  const std::int32_t top = client.top + margin;
  const std::int32_t right = client.right - margin;
  const std::int32_t bottom = client.bottom - margin;
  const std::int32_t tw = right - left + 1;
  const std::int32_t n = getNeedleRangeWidth();
  // Half the needle range plus 300 µm of tolerance: a width of 5500 gives 3050. A pattern reaching
  // further to either side is fitted in whole, unless the outline style is set.
  const std::int32_t reach = (n + 600) / 2;

  if (turned && isRotationAllowed()) {
    // If both turned styles are set, the proportions are kept.
    transform.fitRotated(minX, minY, maxX, maxY, left, top, right, bottom, (style & eStyleTurned) != 0);
  } else if (((minX < -reach || maxX > reach) && (style & eStyleOutline) == 0) || (style & eStyleFitWhole) != 0) {
    transform.fit(minX, minY, maxX, maxY, left, top, right, bottom, true);
    // 20 % room, rounded down to a multiple of a fifth of it in whole
    // millimetres.
    std::int64_t d = transform.getDenX();
    d += d / 5;
    // A larger denominator shrinks the picture. Traced for 10001: adding a fifth gives 12001, the
    // step is 2000, and the result is 12000. For 4001 the enlarged value is 4801, a fifth of it is
    // below one millimetre, and the step of 1 leaves 4801 unchanged.
    const std::int64_t step = std::max<std::int64_t>(((d / 5) / 1000) * 1000, 1);
    d = (d / step) * step;
    if (d > 0) {
      // Both axes get the same denominator, which keeps the proportions that fit has just set.
      transform.setDenX(static_cast<std::int32_t>(d));
      transform.setDenY(static_cast<std::int32_t>(d));
    }
  } else {
    // The usable width stands for the needle range, with needle position 0 in the middle. With 300
    // pixels for 5500 µm, a stitch at 2750 lies 150 pixels right of the middle. Patterns of
    // different widths thus appear at the same scale.
    transform.setScale(tw, n);
    transform.setDstCx((left + right) / 2);
    transform.setSrcCx(0);
    const PARI::TParameterConstPtr reverseParameter = lastPublished(PARI::SEW_PERMANENT_REVERSE_Y);
    const PARI::CVariant* reverseValue = effectiveValue(reverseParameter);
    const bool reverse = reverseValue != nullptr && reverseValue->isBool() && reverseValue->getBool();
    // With permanent reverse the pattern is anchored by its largest y at the bottom edge,
    // otherwise by its smallest y at the top. Only the opposite end can then overflow, and that is
    // the end tested below.
    if (reverse) {
      transform.setDstCy(bottom);
      transform.setSrcCy(maxY);
    } else {
      transform.setDstCy(top);
      transform.setSrcCy(minY);
    }
    if ((style & eStyleRefitVertically) != 0) {
      // Captures by reference, so the second call tests the extent that getExtent has written in
      // the meantime.
      const auto overflows = [&] {
        return reverse ? transform.map(0, minY).y < top : transform.map(0, maxY).y > bottom;
      };
      // On overflow the extent is fetched again with the flag that eStyleFitWhole would set. The
      // needle range scale is given up only if that extent does not fit either.
      if (overflows()) {
        getExtent(minX, maxX, minY, maxY, false, true);
        if (overflows()) transform.fit(minX, minY, maxX, maxY, left, top, right, bottom, true);
      }
    }
  }
  // Comes last because it replaces the vertical anchor chosen above; the scale stays as it is.
  if ((style & eStyleTopAligned) != 0) {
    transform.setDstCy(top);
    transform.setSrcCy(minY);
  }
}

void CUICSewStitchSnapshot::draw(UIF::CUIFWidget* widget) {
  const std::uint32_t style = widget->style();
  // Without stitches there is work left only if the forbidden ranges were asked for.
  if ((style & eStyleNoStitches) != 0 && (style & eStyleForbidden) == 0) return;
  // By default the bands show for upright pictures without sideways motion. The outline style
  // overrides this and goes by eStyleForbidden alone.
  bool showForbidden =
      (style & (eStyleTurned | eStyleTurnedStretched | eStyleFitWhole)) != 0 ? false : !hasSidewayMotion();
  if ((style & eStyleOutline) != 0) showForbidden = (style & eStyleForbidden) != 0;
  // A new transform for every drawing, so no turn or scale is left over from an earlier one.
  CSnapshotTransform transform;
  computeTransform(widget, transform);
  // Bands go first so that grid and stitches lie on top of them. The pixel pass comes last,
  // because it needs the finished stitches.
  if (showForbidden) drawForbiddenRanges(widget, transform);
  if ((style & eStyleNoStitches) != 0) return;
  if ((style & eStyleGrid) != 0) drawGrid(widget, transform, kGridColor);
  drawStitches(transform, widget, (style & eStyleFitWhole) != 0);
  finishImage(widget, false);
}

// The published value lists allowed ranges as pairs of lower and upper limit in millimetres. What
// gets painted is the space between and beside them. With no value, or one of another type,
// nothing is drawn.
void CUICSewStitchSnapshot::drawForbiddenRanges(UIF::CUIFWidget* widget, const CSnapshotTransform& transform) {
  const peg::PegRect& client = widget->client();
  const std::int32_t left = client.left + 5;
  const std::int32_t right = client.right - 5;
  const std::int32_t top = client.top;
  const std::int32_t bottom = client.bottom;
  const PARI::TParameterConstPtr penetration = lastPublished(PARI::VYX_ALLOWED_NEEDLE_PENETRATION_RANGE);
  const PARI::CVariant* allowed = effectiveValue(penetration);
  if (allowed == nullptr || !allowed->isDoubleVector()) return;
  const std::vector<double>& p = allowed->getDoubleVector();
  const auto micrometres = [](double millimetres) {
    return static_cast<std::int32_t>(std::trunc(millimetres * 1000.0));
  };

  bool show = true;
  bool hasIcon = false;
  peg::PegPoint icon;
  if (p.size() == 2) {
    // A single allowed range gives bands only if it is narrower than the needle range: -2.0 to 2.0
    // is 4000 and below 5500, while -2.75 to 2.75 is not.
    show = micrometres(p[1] - p[0]) < getNeedleRangeWidth();
    const PARI::TParameterConstPtr barRange = lastPublished(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE);
    const PARI::CVariant* bar = effectiveValue(barRange);
    if (!show && bar != nullptr && bar->isDoubleVector()) {
      // The penetration range is wide enough here, so the needle bar range decides: if published
      // as a vector it puts the icon in the top left corner, and the bands are drawn only if that
      // vector is empty.
      show = bar->getDoubleVector().empty();
      hasIcon = true;
      icon = peg::PegPoint{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top)};
    }
  }
  if (show) {
    const peg::PegColor fill = fillOf(s_forbiddenRangeColor);
    const auto band = [&](std::int32_t from, std::int32_t to) {
      widget->rectangle(peg::PegRect(static_cast<std::int16_t>(from), static_cast<std::int16_t>(top),
                                     static_cast<std::int16_t>(to), static_cast<std::int16_t>(bottom)),
                        fill, 0);
      // The icon goes to the first band drawn, unless the corner was already chosen above.
      if (!hasIcon) {
        hasIcon = true;
        icon = peg::PegPoint{static_cast<std::int16_t>(from), static_cast<std::int16_t>(top)};
      }
    };
    // Walks from left to right and paints each gap before the next allowed range, so the pairs
    // must be in ascending order. With edges 5 and 315 and ranges at 60 to 100 and 140 to 260, the
    // bands are 5 to 60, 100 to 140 and 260 to 315. An empty list makes the full width one band,
    // and an unpaired last value is ignored.
    std::int32_t prev = left;
    for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
      const std::int32_t a = transform.map(micrometres(p[i]), 0).x;
      const std::int32_t b = transform.map(micrometres(p[i + 1]), 0).x;
      if (a > prev) band(prev, a);
      prev = b;
    }
    if (prev < right) band(prev, right);
  }
  // The icon is left out where only the bands are wanted, and also when its bitmap cannot be had.
  if (hasIcon && (widget->style() & eStyleNoStitches) == 0) {
    UIF::CUIFLoadableBitmapProvider* provider = footRangeIcon();
    provider->setTransparentColor(255, 255, 255);
    if (peg::PegBitmap* bitmap = provider->getBitmap()) {
      widget->bitmap(peg::PegPoint{static_cast<std::int16_t>(icon.x + 2), static_cast<std::int16_t>(icon.y + 2)},
                     *bitmap);
    }
  }
}

// Draws lines every 10 mm of the pattern, counted from its origin and not from the widget's edge,
// so the grid moves and scales with the stitches.
void CUICSewStitchSnapshot::drawGrid(UIF::CUIFWidget* widget, const CSnapshotTransform& transform,
                                     const UIF::CUIFColor& color) {
  const peg::PegRect& client = widget->client();
  const peg::PegColor pen(color.getValue(), color.getValue(), peg::eColorNoFill);
  constexpr std::int32_t kStep = 10000;
  const auto vertical = [&](std::int32_t px) { widget->line(px, client.top, px, client.bottom, pen, 1); };
  const auto horizontal = [&](std::int32_t py) { widget->line(client.left, py, client.right, py, pen, 1); };
  const auto xAt = [&](std::int32_t x) { return transform.map(x, 0).x; };
  const auto yAt = [&](std::int32_t y) { return transform.map(0, y).y; };
  // Each walk stops where the next line leaves the client area. Where the
  // lines do not move at all (a turned mapping, or a zoom that leaves no
  // scale) that would never happen: such a walk draws its first line only.
  constexpr std::int32_t kFar = 1000000000;
  // Compares two points very far apart, so that even a tiny scale counts as moving and only a
  // truly fixed position is reported as still.
  const bool xStill = xAt(kFar) == xAt(0);
  const bool yStill = yAt(kFar) == yAt(0);
  const auto walk = [](std::int32_t start, std::int32_t step, bool still, auto position, auto inside,
                       auto drawLine) {
    for (std::int64_t v = start;; v += step) {
      const std::int32_t at = position(static_cast<std::int32_t>(v));
      // Only the edge the walk is heading for is tested, and this happens before drawing. A start
      // beyond that edge ends the walk at once.
      if (!inside(at)) break;
      drawLine(at);
      if (still) break;
    }
  };
  walk(0, kStep, xStill, xAt, [&](std::int32_t at) { return at < client.right; }, vertical);
  // Starts one step away from 0, because the walk before it has already drawn the line at 0. The
  // horizontal pair is split the same way.
  walk(-kStep, -kStep, xStill, xAt, [&](std::int32_t at) { return at > client.left; }, vertical);
  walk(0, -kStep, yStill, yAt, [&](std::int32_t at) { return at > client.top; }, horizontal);
  walk(kStep, kStep, yStill, yAt, [&](std::int32_t at) { return at < client.bottom; }, horizontal);
}

void CUICSewStitchSnapshot::finishImage(UIF::CUIFWidget* widget, bool highlight) {
  // The pass is given the stitch colour, so drawStitches has to use exactly s_stitchColor for its
  // lines to be picked up. Outline style adds a translucent ring, stronger with highlight;
  // otherwise the lines get the embossed edge colours.
  const auto pass = [&](UIF::CUIFBitmapDrawer& drawer) {
    if ((widget->style() & eStyleOutline) != 0) {
      drawer.outlineColor(s_stitchColor.getValue(), withAlpha(s_stitchColor, 180).getValue(),
                          UIF::CUIFColor(0, 0, 0, highlight ? 230 : 160).getValue());
    } else {
      drawer.growRegion(s_stitchColor.getValue(), kEdgeBlue, kEdgeWhite, kEdgeGreen, kEdgeLight, kEdgeGrey);
    }
  };
  if (imageTarget_ != nullptr) {
    // A picture: the pass runs over the whole bitmap.
    UIF::CUIFBitmapDrawer drawer(imageTarget_);
    pass(drawer);
    return;
  }
  peg::L32Screen* screen = pixelScreen();
  if (screen == nullptr) return;
  peg::PegRect area = widget->client();
  UIF::CUIFVisualAspect* aspect = widget->currentVisualAspect();
  // Normally the area shrinks by 3 pixels on each side, which keeps the widget's border out of the
  // pass. The outline style, a missing aspect or draw mode 1 leave the full client area.
  if ((widget->style() & eStyleOutline) == 0 && aspect != nullptr && aspect->drawMode() != 1) {
    area = peg::PegRect(area.left + 3, area.top + 3, area.right - 3, area.bottom - 3);
  }
  UIF::CUIFBitmapDrawer drawer(screen, area);
  pass(drawer);
}

// The path for widgets with a view: the view supplies transform, colours and segment choice, while
// the snapshot supplies the stitches through drawInView.
void CUICSewStitchSnapshot::drawThroughView(UIF::CUIFWidget* widget, CUICSewStitchView* view) {
  if ((widget->style() & eStyleNoStitches) != 0) return;
  // Comes before the view's transform is read for the grid and before drawInView.
  view->prepare(widget, this);
  // An invalid grid colour means no grid.
  if (view->getGridColor().isValid()) drawGrid(widget, view->getTransform(), view->getGridColor());
  bool temporary = false;
  // An index of -1 stands for no segment chosen in the view. While manual or tapering is active,
  // the published segment is put in for this one drawing. It is taken out again right after
  // drawInView, so the next drawing reads the current value and a fixed choice in the view is
  // never replaced.
  if (view->getSegmentIndex() == -1 &&
      (isPublishedNonZero(PARI::SEW_MANUAL_IS_ACTIVE) || isPublishedNonZero(PARI::SEW_TAPERING_IS_ACTIVE))) {
    const PARI::TParameterConstPtr segment = lastPublished(PARI::SEW_ELEMENT_SEGMENT_INDEX);
    const PARI::CVariant* value = effectiveValue(segment);
    if (value != nullptr && value->isNumeric()) {
      view->setSegmentIndex(value->getLong());
      temporary = true;
    }
  }
  drawInView(widget, view);
  if (temporary) view->setSegmentIndex(-1);
  // While a transition runs, the outline pass is skipped.
  if (view->isTransitionRunning()) return;
  // Mode 1 rings the stitches in their own colour, mode 2 in the highlight colour if that is
  // valid. In other cases the pointer stays null and no pass is made.
  const UIF::CUIFColor* ring = nullptr;
  if (view->getOutlineMode() == 1) ring = &view->getStitchColor();
  if (view->getOutlineMode() == 2 && view->getHighlightColor().isValid()) ring = &view->getHighlightColor();
  if (ring == nullptr) return;
  const auto outline = [ring](UIF::CUIFBitmapDrawer& drawer) {
    drawer.outlineColor(ring->getValue(), withAlpha(*ring, 180).getValue(), UIF::CUIFColor(0, 0, 0, 180).getValue());
  };
  // Same choice of target as in finishImage: a set bitmap is processed whole, otherwise the
  // widget's client area on the screen, here without the 3 pixel inset.
  if (imageTarget_ != nullptr) {
    UIF::CUIFBitmapDrawer drawer(imageTarget_);
    outline(drawer);
    return;
  }
  peg::L32Screen* screen = pixelScreen();
  if (screen == nullptr) return;
  UIF::CUIFBitmapDrawer drawer(screen, widget->client());
  outline(drawer);
}

}  // namespace UICSew
