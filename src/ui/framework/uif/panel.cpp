/*
 * Shows a panel through three observed models: one for its states, one for scrolling a background
 * bitmap and one for scrolling the panel inside its parent. Setters and getters attach the models
 * through replaceObservedModel; a change then arrives at onModelChanged, which turns the scroll
 * value into a new rectangle. updateRect starts the panel's scroll range again at 0, while the
 * bitmap's range is set at each drawing.
 */
#include "ui/framework/uif/panel.h"

#include <cmath>

#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/visual_aspect.h"

namespace UIF {

CUIFPanel::CUIFPanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
                     std::uint32_t style)
    : CUIFPanel(x, y, width, height, new CUIFDefaultPresentationModel(), id, style) {}

CUIFPanel::CUIFPanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                     CUIFPresentationModel* model, std::uint16_t id, std::uint32_t style)
    : CUIFClassPooled(x, y, width, height, id, style) {
  (void)replaceObservedModel(model_, model, this);
}

// Detaches the models, since a model that others still hold would otherwise go on calling a
// destroyed panel.
CUIFPanel::~CUIFPanel() {
  (void)replaceObservedModel<CUIFPresentationModel>(model_, nullptr, this);
  (void)replaceObservedModel<CUIFValueModel>(bitmapScrollModel_, nullptr, this);
  (void)replaceObservedModel<CUIFValueModel>(scrollModel_, nullptr, this);
}

void CUIFPanel::setModel(CUIFPresentationModel* model) {
  // The model is replaced on a hidden panel too; the test of isShown comes second and holds back
  // just the update.
  if (replaceObservedModel(model_, model, this) && isShown()) onModelChanged();
}

void CUIFPanel::setBitmapScrollModel(CUIFValueModel* model) {
  if (replaceObservedModel(bitmapScrollModel_, model, this) && isShown()) onModelChanged();
}

void CUIFPanel::setScrollModel(CUIFValueModel* model) {
  if (replaceObservedModel(scrollModel_, model, this) && isShown()) onModelChanged();
}

CUIFValueModel* CUIFPanel::getBitmapScrollModel() {
  if (bitmapScrollModel_.isNull()) {
    (void)replaceObservedModel<CUIFValueModel>(bitmapScrollModel_, new CUIFDefaultValueModel(), this);
  }
  return bitmapScrollModel_.get();
}

CUIFValueModel* CUIFPanel::getScrollModel() {
  // A panel that holds a help page scrolls the page.
  if (auto* page = dynamic_cast<CUIFHTMLPanel*>(first())) return page->getScrollModel();
  if (scrollModel_.isNull()) {
    // The range is set before the panel observes the model, so these first settings do not call
    // back into the panel.
    MMU::CRcPtr<CUIFValueModel> made(new CUIFDefaultValueModel());
    if (isTallerThanParent()) resetScrollRange(made.get());
    (void)replaceObservedModel(scrollModel_, made.get(), this);
  }
  return scrollModel_.get();
}

bool CUIFPanel::isTallerThanParent() const {
  return parent() != nullptr && real().height() > parent()->client().height();
}

// Needs a parent, so callers test isTallerThanParent first. A panel 500 high in a client area 300
// high gets the range 0 to 200.
void CUIFPanel::resetScrollRange(CUIFValueModel* model) {
  model->setMin(0.0f);
  model->setMax(static_cast<float>(real().height() - parent()->client().height()));
  model->setValue(0.0f);
}

void CUIFPanel::updateRect() {
  CUIFWidget::updateRect();
  if (!scrollModel_.isNull() && isTallerThanParent()) resetScrollRange(scrollModel_.get());
}

void CUIFPanel::onModelChanged() {
  if (!scrollModel_.isNull() && isShown() && isTallerThanParent()) {
    const int value = static_cast<int>(std::trunc(scrollModel_->getValue()));
    const peg::PegPoint& at = getPosition();
    // Computed from the stored position, not from the present rectangle, so repeated changes do
    // not add up. With y 10, height 500, value 30 and a parent client top of 100, the panel runs
    // from 80 to 579; edges are inclusive, hence the -1.
    peg::PegRect r(at.x, at.y - value, at.x + real().width() - 1, at.y - value + real().height() - 1);
    r.shift(parent()->client().left, parent()->client().top);
    if (!(r == real())) resize(r);
  }
  CUIFWidget::onModelChanged();
}

void CUIFPanel::drawBitmap(peg::PegThing* thing, CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* provider,
                           const peg::PegRect& area, peg::PegRect* remaining) {
  if (bitmapScrollModel_.isNull()) {
    CUIFWidget::drawBitmap(thing, descriptor, provider, area, remaining);
    return;
  }
  // The descriptor's own provider goes before the one passed in.
  IUIFBitmapProvider* used =
      descriptor != nullptr && descriptor->getProvider() != nullptr ? descriptor->getProvider() : provider;
  if (used == nullptr) return;
  const peg::PegBitmap* b = used->getBitmap();
  if (b == nullptr) {
    used->drawMissing(thing);
    return;
  }
  bitmapScrollModel_->setMin(0.0f);
  // The part of the bitmap that does not fit: height 400 in an area of 150 gives 250.
  bitmapScrollModel_->setMax(static_cast<float>(b->height - area.height()));
  const CUIFAlignment alignment = descriptor != nullptr ? descriptor->getAlignment() : CUIFAlignment();
  const peg::PegRect p = alignment.computeRect(area, b->width, b->height, remaining);
  const int value = static_cast<int>(std::trunc(bitmapScrollModel_->getValue()));
  thing->bitmap(peg::PegPoint{p.left, static_cast<std::int16_t>(p.top - value)}, *b);
}

}  // namespace UIF
