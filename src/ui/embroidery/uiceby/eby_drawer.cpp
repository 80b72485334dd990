#include "ui/embroidery/uiceby/eby_drawer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "designs/hgd/get_hoop.h"
#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/widget.h"

namespace UICEby {
namespace {

constexpr std::uint32_t kBackground = peg::pegRgb(255, 255, 255);
constexpr std::uint32_t kHoopColour = peg::pegRgb(96, 96, 96);
constexpr std::uint32_t kGridColour = peg::pegRgb(208, 208, 208);
constexpr std::uint32_t kFrameColour = peg::pegRgb(0, 0, 255);
constexpr std::uint32_t kReferenceColour = peg::pegRgb(255, 0, 0);
// The fixed scales of view modes 3 and 4, in pixels per 0.1 mm.
constexpr double kFixedScaleSmall = 0.1;
constexpr double kFixedScaleLarge = 0.2;
// The view mode of the whole hoop turned, x and y exchanged.
constexpr std::int32_t kRotatedMode = 7;
// What a fit leaves free at each edge of the widget, in pixels.
constexpr double kFitMargin = 2.0;
// How far the selection frame lies outside the selected design.
constexpr int kFrameGap = 2;

peg::PegColor lineColour(std::uint32_t colour) { return peg::PegColor(colour, colour, peg::eColorNoFill); }

int pixel(double value) { return static_cast<int>(std::lround(value)); }

double widthOf(const peg::PegRect& rect) { return rect.right - rect.left + 1; }
double heightOf(const peg::PegRect& rect) { return rect.bottom - rect.top + 1; }

void centreOf(const peg::PegRect& rect, SDrawerMapping& mapping) {
  mapping.screenX = (rect.left + rect.right) / 2.0;
  mapping.screenY = (rect.top + rect.bottom) / 2.0;
}

}  // namespace

// ---- mapping

void SDrawerMapping::toScreen(double x, double y, double& sx, double& sy) const {
  if (exchanged) {
    sx = screenX + (y - centreY) * scale;
    sy = screenY + (x - centreX) * scale;
  } else {
    sx = screenX + (x - centreX) * scale;
    sy = screenY - (y - centreY) * scale;
  }
}

void SDrawerMapping::toDesign(double sx, double sy, double& x, double& y) const {
  if (exchanged) {
    y = centreY + (sx - screenX) / scale;
    x = centreX + (sy - screenY) / scale;
  } else {
    x = centreX + (sx - screenX) / scale;
    y = centreY - (sy - screenY) / scale;
  }
}

// ---- the painter

class CUICEbyDrawer::CPainter final : public UIF::IUIFBitmapProvider {
 public:
  explicit CPainter(CUICEbyDrawer& drawer) : drawer_(drawer) {}
  peg::PegBitmap* getBitmap() override { return nullptr; }
  void drawMissing(peg::PegThing* caller) override {
    if (auto* const widget = dynamic_cast<UIF::CUIFWidget*>(caller)) drawer_.draw(widget);
  }

 private:
  CUICEbyDrawer& drawer_;
};

// ---- views

void CUICEbyDrawer::CView::CModelZoomIn::setValue(float value) { view_.setLevel(static_cast<double>(value) / 5.0); }

void CUICEbyDrawer::CView::CModelIsPanning::setValue(float value) { view_.allowPanning(value == 1.0F); }

CUICEbyDrawer::CView::CView(CUICEbyDrawer& drawer, std::string name)
    : drawer_(drawer), name_(std::move(name)), zoomIn_(new CModelZoomIn(*this)), isPanning_(new CModelIsPanning(*this)) {}

CUICEbyDrawer::CView::~CView() = default;

double CUICEbyDrawer::CView::getLargestScale() const noexcept {
  const double largest = UIF::isLargeScreen() ? kLargestScaleLarge : kLargestScale;
  return std::max(largest, smallest_ + 1.0);
}

double CUICEbyDrawer::CView::getScale() const noexcept {
  return smallest_ + (getLargestScale() - smallest_) * zoomFactor(level_);
}

void CUICEbyDrawer::CView::attach(UIF::CUIFWidget* widget) {
  if (widget == nullptr) return;
  const double previous = widget_ != nullptr || level_ > 0.0 ? getScale() : 0.0;
  widget_ = widget;
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  double top = 0.0;
  if (!drawer_.hoopBounds(left, bottom, right, top)) {
    left = bottom = -1000.0;
    right = top = 1000.0;
  }
  // The widget of the rotated mode shows the hoop turned, whoever frames it.
  const bool turned = static_cast<std::int32_t>(widget->getValueFloat()) == kRotatedMode;
  mapping_ = drawer_.fit(widget, left, bottom, right, top, turned);
  smallest_ = mapping_.scale;
  // The zoom level that gives the scale the view had, where one gives it.
  const double share = previous > 0.0 ? (previous - smallest_) / (getLargestScale() - smallest_) : 0.0;
  level_ = share <= zoomFactor(0.8) ? std::max(0.0, share / 0.25) : share > 0.8 ? std::min(1.0, share) : 0.8;
  if (level_ <= 0.0001) level_ = 0.0;
  mapping_.scale = getScale();
  keepHoopInside();
  changed();
}

void CUICEbyDrawer::CView::detach(UIF::CUIFWidget* widget) {
  if (widget_ != widget || widget == nullptr) return;
  widget_ = nullptr;
  changed();
}

void CUICEbyDrawer::CView::setLevel(double level) {
  level = std::clamp(level, 0.0, 1.0);
  if (level <= 0.0001) level = 0.0;
  level_ = level;
  mapping_.scale = getScale();
  if (level_ == 0.0 && widget_ != nullptr) {
    // Zoomed out the whole hoop is shown again.
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    if (drawer_.hoopBounds(left, bottom, right, top)) {
      mapping_.centreX = (left + right) / 2.0;
      mapping_.centreY = (bottom + top) / 2.0;
    }
  }
  keepHoopInside();
  changed();
}

void CUICEbyDrawer::CView::zoomAt(double change, std::int32_t x, std::int32_t y) {
  double beforeX = 0.0;
  double beforeY = 0.0;
  mapping_.toDesign(x, y, beforeX, beforeY);
  setLevel(level_ + change);
  if (change <= 0.0 || level_ == 0.0) return;
  double afterX = 0.0;
  double afterY = 0.0;
  mapping_.toDesign(x, y, afterX, afterY);
  mapping_.centreX += beforeX - afterX;
  mapping_.centreY += beforeY - afterY;
  keepHoopInside();
  changed();
}

void CUICEbyDrawer::CView::allowPanning(bool allowed) {
  panAllowed_ = allowed;
  changed();
}

void CUICEbyDrawer::CView::pan(std::int32_t dx, std::int32_t dy) {
  if (!isPanning()) return;
  mapping_.toDesign(mapping_.screenX - dx, mapping_.screenY - dy, mapping_.centreX, mapping_.centreY);
  keepHoopInside();
  changed();
}

void CUICEbyDrawer::CView::keepHoopInside() {
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  double top = 0.0;
  if (widget_ == nullptr || !drawer_.hoopBounds(left, bottom, right, top)) return;
  centreOf(widget_->real(), mapping_);
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  mapping_.toScreen(left, bottom, x1, y1);
  mapping_.toScreen(right, top, x2, y2);
  const peg::PegRect& area = widget_->real();
  // How far the hoop must move (in pixels) so that a margin of it stays
  // in the widget, or all of it where it is smaller.
  const auto shift = [](double low, double high, double areaLow, double areaHigh) {
    if (low > high) std::swap(low, high);
    const double margin = std::min<double>(kPanMargin, high - low);
    if (high < areaLow + margin) return areaLow + margin - high;
    if (low > areaHigh - margin) return areaHigh - margin - low;
    return 0.0;
  };
  const double sx = shift(x1, x2, area.left, area.right);
  const double sy = shift(y1, y2, area.top, area.bottom);
  if (sx != 0.0 || sy != 0.0) {
    mapping_.toDesign(mapping_.screenX - sx, mapping_.screenY - sy, mapping_.centreX, mapping_.centreY);
  }
}

void CUICEbyDrawer::CView::changed() {
  zoomIn_->notifyChanged();
  isPanning_->notifyChanged();
  drawer_.notifyChanged();
}

// ---- the drawer

CUICEbyDrawer::CUICEbyDrawer(CUICEbyCombinedDesign& designs)
    : designs_(designs),
      painter_(new CPainter(*this)),
      text_(new CUICEbyCombinedDesign::CText()),
      changes_(designs.getModelChanges(), this) {}

CUICEbyDrawer::~CUICEbyDrawer() = default;

void CUICEbyDrawer::setHoopType(std::int32_t type) {
  hoopType_ = std::max(0, type);
  notifyChanged();
}

void CUICEbyDrawer::setDefaultViewMode(std::int32_t mode) {
  defaultViewMode_ = mode;
  notifyChanged();
}

void CUICEbyDrawer::panBy(std::int32_t dx, std::int32_t dy) {
  panX_ = std::clamp(panX_ + dx, -kPanLimit, kPanLimit);
  panY_ = std::clamp(panY_ + dy, -kPanLimit, kPanLimit);
  notifyChanged();
}

void CUICEbyDrawer::setText(const std::string& text) {
  text_->set(text);
  notifyChanged();
}

void CUICEbyDrawer::setThumbnail(std::int32_t design) {
  thumbnail_ = std::max(kNoThumbnail, design);
  notifyChanged();
}

std::int32_t CUICEbyDrawer::shownHoopType() const {
  return hoopType_ > 0 ? hoopType_ : designs_.getSnapshot().hoopType;
}

bool CUICEbyDrawer::hoopBounds(double& left, double& bottom, double& right, double& top) const {
  const std::int32_t type = shownHoopType();
  if (type <= 0) return false;
  const HGD::THoopPtr hoop = HGD::getHoop(type);
  if (hoop.isNull() || hoop->getSize().getX() <= 0 || hoop->getSize().getY() <= 0) return false;
  left = 0.0;
  bottom = 0.0;
  right = hoop->getSize().getX();
  top = hoop->getSize().getY();
  return true;
}

SDrawerMapping CUICEbyDrawer::fit(UIF::CUIFWidget* widget, double left, double bottom, double right, double top,
                                  bool exchanged) const {
  SDrawerMapping mapping;
  mapping.exchanged = exchanged;
  const peg::PegRect& area = widget->real();
  centreOf(area, mapping);
  mapping.centreX = (left + right) / 2.0;
  mapping.centreY = (bottom + top) / 2.0;
  double width = std::max(1.0, right - left);
  double height = std::max(1.0, top - bottom);
  if (exchanged) std::swap(width, height);
  const double freeWidth = std::max(1.0, widthOf(area) - 2.0 * kFitMargin);
  const double freeHeight = std::max(1.0, heightOf(area) - 2.0 * kFitMargin);
  mapping.scale = std::min(freeWidth / width, freeHeight / height);
  return mapping;
}

SDrawerMapping CUICEbyDrawer::mappingFor(UIF::CUIFWidget* widget) {
  if (CView* const view = findViewOf(widget)) {
    SDrawerMapping mapping = view->getMapping();
    centreOf(widget->real(), mapping);
    return mapping;
  }
  const SDesignSnapshot& snapshot = designs_.getSnapshot();
  const auto value = static_cast<std::int32_t>(widget->getValueFloat());
  std::int32_t mode = value > 0 ? value : defaultViewMode_;
  if (thumbnail_ >= 0 && thumbnail_ < static_cast<std::int32_t>(snapshot.designs.size())) {
    const UEPI::CDesignRect& extent = snapshot.designs[static_cast<std::size_t>(thumbnail_)].extent;
    return fit(widget, extent.getLeft(), extent.getBottom(), extent.getRight(), extent.getTop(), false);
  }
  if (thumbnail_ != kNoThumbnail) mode = 0;
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  double top = 0.0;
  const bool hoop = hoopBounds(left, bottom, right, top);
  UEPI::CDesignRect all;
  for (const SDesignView& design : snapshot.designs) all.unite(design.extent);
  const SDesignView* const selected = snapshot.selectedDesign();
  const auto fitRect = [&](const UEPI::CDesignRect& rect) {
    return fit(widget, rect.getLeft(), rect.getBottom(), rect.getRight(), rect.getTop(), false);
  };
  switch (mode) {
    case 1:
      if (selected != nullptr) return fitRect(selected->extent);
      break;
    case 3:
    case 4: {
      SDrawerMapping mapping = fit(widget, left, bottom, right, top, false);
      mapping.scale = mode == 3 ? kFixedScaleSmall : kFixedScaleLarge;
      return mapping;
    }
    case 5:
      if (!snapshot.designs.empty()) return fitRect(all);
      break;
    case 6: {
      SDrawerMapping mapping = fit(widget, left, bottom, right, top, false);
      mapping.scale = std::max(kLargestScale, mapping.scale + 1.0);
      if (selected != nullptr) {
        mapping.centreX = selected->extent.getCentreX();
        mapping.centreY = selected->extent.getCentreY();
      }
      mapping.centreX -= panX_ / mapping.scale;
      mapping.centreY += panY_ / mapping.scale;
      return mapping;
    }
    case kRotatedMode:
      if (hoop) return fit(widget, left, bottom, right, top, true);
      break;
    default:
      break;
  }
  if (hoop) return fit(widget, left, bottom, right, top, false);
  if (!snapshot.designs.empty()) return fitRect(all);
  return fit(widget, -1000.0, -1000.0, 1000.0, 1000.0, false);
}

void CUICEbyDrawer::draw(UIF::CUIFWidget* widget) {
  const peg::PegRect area = widget->real();
  widget->rectangle(area, peg::PegColor(kBackground, kBackground, peg::eColorFill), 0);
  const SDrawerMapping mapping = mappingFor(widget);
  const std::uint32_t options = thumbnail_ == kNoThumbnail ? widget->style()
                                 : thumbnail_ == kAllDesigns ? eOptionHoop | eOptionNoFrame
                                                             : eOptionNoFrame;
  const auto drawLine = [&](double x1, double y1, double x2, double y2, std::uint32_t colour) {
    double sx1 = 0.0;
    double sy1 = 0.0;
    double sx2 = 0.0;
    double sy2 = 0.0;
    mapping.toScreen(x1, y1, sx1, sy1);
    mapping.toScreen(x2, y2, sx2, sy2);
    widget->line(pixel(sx1), pixel(sy1), pixel(sx2), pixel(sy2), lineColour(colour));
  };
  const HGD::THoopPtr hoop = shownHoopType() > 0 ? HGD::getHoop(shownHoopType()) : HGD::THoopPtr();
  if (!hoop.isNull()) {
    const auto drawLines = [&](const HGD::CLineCollection& lines, std::uint32_t colour) {
      for (const HGD::CLine* line : lines.getLines()) {
        drawLine(line->getStartPoint().getX(), line->getStartPoint().getY(), line->getEndPoint().getX(),
                 line->getEndPoint().getY(), colour);
      }
    };
    if ((options & eOptionGrid) != 0) {
      drawLines(hoop->getGridVertical(), kGridColour);
      drawLines(hoop->getGridHorizontal(), kGridColour);
    }
    if ((options & eOptionHoop) != 0) drawLines(hoop->getOutline(), kHoopColour);
  }
  const SDesignSnapshot& snapshot = designs_.getSnapshot();
  for (std::size_t index = 0; index < snapshot.designs.size(); ++index) {
    const SDesignView& design = snapshot.designs[index];
    if ((options & eOptionSelectedOnly) != 0 && static_cast<std::int32_t>(index) != snapshot.selected) continue;
    if (thumbnail_ >= 0 && static_cast<std::int32_t>(index) != thumbnail_) continue;
    for (std::int32_t layer = design.firstLayer; layer < design.firstLayer + design.layerCount; ++layer) {
      const SStopLayerView& stops = snapshot.stopLayers[static_cast<std::size_t>(layer)];
      const std::uint32_t colour = peg::pegRgb(stops.thread.red, stops.thread.green, stops.thread.blue);
      const SStitchPoint* previous = nullptr;
      for (const SStitchPoint& point : stops.points) {
        if (previous != nullptr && !point.jump) drawLine(previous->x, previous->y, point.x, point.y, colour);
        previous = &point;
      }
    }
  }
  if (const SDesignView* const selected = snapshot.selectedDesign(); selected != nullptr && (options & eOptionNoFrame) == 0) {
    // Just outside the extent, so that the outermost stitches show.
    const UEPI::CDesignRect& e = selected->extent;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    mapping.toScreen(e.getLeft(), e.getBottom(), x1, y1);
    mapping.toScreen(e.getRight(), e.getTop(), x2, y2);
    const int left = pixel(std::min(x1, x2)) - kFrameGap;
    const int right = pixel(std::max(x1, x2)) + kFrameGap;
    const int top = pixel(std::min(y1, y2)) - kFrameGap;
    const int bottom = pixel(std::max(y1, y2)) + kFrameGap;
    widget->rectangle(peg::PegRect(left, top, right, bottom), lineColour(kFrameColour), 1);
  }
  if ((options & eOptionReferencePoints) != 0 && snapshot.referencesSet) {
    for (const SStitchPoint& point : {snapshot.referenceStart, snapshot.referenceEnd}) {
      double sx = 0.0;
      double sy = 0.0;
      mapping.toScreen(point.x, point.y, sx, sy);
      widget->line(pixel(sx) - 3, pixel(sy), pixel(sx) + 3, pixel(sy), lineColour(kReferenceColour));
      widget->line(pixel(sx), pixel(sy) - 3, pixel(sx), pixel(sy) + 3, lineColour(kReferenceColour));
    }
  }
}

CUICEbyDrawer::CView* CUICEbyDrawer::getView(const std::string& name) {
  std::unique_ptr<CView>& view = views_[name];
  if (view == nullptr) view = std::make_unique<CView>(*this, name);
  return view.get();
}

CUICEbyDrawer::CView* CUICEbyDrawer::findViewOf(UIF::CUIFWidget* widget) {
  if (widget == nullptr) return nullptr;
  for (auto& [name, view] : views_) {
    if (view->getWidget() == widget) return view.get();
  }
  return nullptr;
}

// ---- touches

std::int32_t CUICEbyDrawer::selectRadius() { return UIF::isLargeScreen() ? 20 : 12; }

bool CUICEbyDrawer::selectStitchAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) {
  if (widget == nullptr) return false;
  const SDrawerMapping mapping = mappingFor(widget);
  double px = 0.0;
  double py = 0.0;
  mapping.toDesign(x, y, px, py);
  // The radius in design units.
  const double radius = selectRadius() / mapping.scale;
  double nearest = radius * radius;
  std::int32_t found = -1;
  const SDesignSnapshot& snapshot = designs_.getSnapshot();
  for (std::size_t index = 0; index < snapshot.designs.size(); ++index) {
    const SDesignView& design = snapshot.designs[index];
    for (std::int32_t layer = design.firstLayer; layer < design.firstLayer + design.layerCount; ++layer) {
      for (const SStitchPoint& point : snapshot.stopLayers[static_cast<std::size_t>(layer)].points) {
        if (point.jump) continue;
        const double dx = point.x - px;
        const double dy = point.y - py;
        if (dx * dx + dy * dy <= nearest) {
          nearest = dx * dx + dy * dy;
          found = static_cast<std::int32_t>(index);
        }
      }
    }
  }
  if (found < 0) return false;
  designs_.selectDesign(found);
  return true;
}

void CUICEbyDrawer::moveSelectedDesign(UIF::CUIFWidget* widget, std::int32_t dx, std::int32_t dy) {
  if (widget == nullptr || (dx == 0 && dy == 0)) return;
  const SDrawerMapping mapping = mappingFor(widget);
  double fromX = 0.0;
  double fromY = 0.0;
  double toX = 0.0;
  double toY = 0.0;
  mapping.toDesign(mapping.screenX, mapping.screenY, fromX, fromY);
  mapping.toDesign(mapping.screenX + dx, mapping.screenY + dy, toX, toY);
  designs_.transform(4, std::round(toX - fromX), std::round(toY - fromY));
}

namespace {

class CActionInitView final : public UIF::IUIFActionCB {
 public:
  explicit CActionInitView(CUICEbyDrawer::CView& view) : view_(view) {}
  void execute(peg::PegThing* source) override { view_.attach(dynamic_cast<UIF::CUIFWidget*>(source)); }

 private:
  CUICEbyDrawer::CView& view_;
};

class CActionExitView final : public UIF::IUIFActionCB {
 public:
  explicit CActionExitView(CUICEbyDrawer::CView& view) : view_(view) {}
  void execute(peg::PegThing* source) override { view_.detach(dynamic_cast<UIF::CUIFWidget*>(source)); }

 private:
  CUICEbyDrawer::CView& view_;
};

class CActionZoomAtPoint final : public UIF::IUIFActionPosCB {
 public:
  CActionZoomAtPoint(CUICEbyDrawer::CView& view, double amount) : view_(view), amount_(amount) {}
  void executeAt(UIF::CUIFWidget* /*widget*/, std::int32_t x, std::int32_t y) override { view_.zoomAt(amount_, x, y); }

 private:
  CUICEbyDrawer::CView& view_;
  double amount_;
};

class CActionMoveDesign final : public UIF::IUIFActionPosCB {
 public:
  explicit CActionMoveDesign(CUICEbyDrawer& drawer) : drawer_(drawer) {}
  void execute(UIF::CUIFWidget* widget, const UIF::CUIFActionPos& position) override {
    if (!position.pressed) return;
    if (drawer_.isPanning()) {
      drawer_.panBy(position.dx, position.dy);
    } else {
      drawer_.moveSelectedDesign(widget, position.dx, position.dy);
    }
  }

 private:
  CUICEbyDrawer& drawer_;
};

class CActionMoveOrPan final : public UIF::IUIFActionPosCB {
 public:
  CActionMoveOrPan(CUICEbyDrawer& drawer, CUICEbyDrawer::CView& view) : drawer_(drawer), view_(view) {}
  void execute(UIF::CUIFWidget* widget, const UIF::CUIFActionPos& position) override {
    if (!position.pressed) return;
    if (view_.isPanning()) {
      view_.pan(position.dx, position.dy);
    } else {
      drawer_.moveSelectedDesign(widget, position.dx, position.dy);
    }
  }

 private:
  CUICEbyDrawer& drawer_;
  CUICEbyDrawer::CView& view_;
};

class CActionSelectStitch final : public UIF::IUIFActionPosCB {
 public:
  explicit CActionSelectStitch(CUICEbyDrawer& drawer) : drawer_(drawer) {}
  void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override {
    (void)drawer_.selectStitchAt(widget, x, y);
  }

 private:
  CUICEbyDrawer& drawer_;
};

class CActionSelectBorderRefEndPoint final : public UIF::IUIFActionPosCB {
 public:
  explicit CActionSelectBorderRefEndPoint(CUICEbyDrawer& drawer) : drawer_(drawer) {}
  void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override {
    if (widget == nullptr) return;
    double px = 0.0;
    double py = 0.0;
    drawer_.mappingFor(widget).toDesign(x, y, px, py);
    const auto ix = static_cast<std::int32_t>(std::lround(px));
    const auto iy = static_cast<std::int32_t>(std::lround(py));
    const SDesignView* const design = drawer_.getDesigns().getSnapshot().selectedDesign();
    if (design == nullptr || ix < design->extent.getLeft() || ix > design->extent.getRight() ||
        iy < design->extent.getBottom() || iy > design->extent.getTop()) {
      return;
    }
    drawer_.getDesigns().request(
        [ix, iy](CUICEbyDesignSide& side, CUICEbyControl&) { side.setBorderReferenceEnd(ix, iy); });
  }

 private:
  CUICEbyDrawer& drawer_;
};

}  // namespace

UIF::IUIFActionCB* CUICEbyDrawer::createActionInitView(const std::string& name) {
  return new CActionInitView(*getView(name));
}

UIF::IUIFActionCB* CUICEbyDrawer::createActionExitView(const std::string& name) {
  return new CActionExitView(*getView(name));
}

UIF::IUIFActionPosCB* CUICEbyDrawer::createActionZoomAtPoint(const std::string& name, double amount) {
  return new CActionZoomAtPoint(*getView(name), amount);
}

UIF::IUIFActionPosCB* CUICEbyDrawer::createActionMoveDesign() { return new CActionMoveDesign(*this); }

UIF::IUIFActionPosCB* CUICEbyDrawer::createActionMoveOrPan(const std::string& name) {
  return new CActionMoveOrPan(*this, *getView(name));
}

UIF::IUIFActionPosCB* CUICEbyDrawer::createActionSelectStitch() { return new CActionSelectStitch(*this); }

UIF::IUIFActionPosCB* CUICEbyDrawer::getActionSelectBorderRefEndPoint() {
  if (borderRefEnd_.isNull()) borderRefEnd_ = new CActionSelectBorderRefEndPoint(*this);
  return borderRefEnd_.get();
}

}  // namespace UICEby
