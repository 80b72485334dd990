// The help-page panel: loading by name, history, links and scrolling.
#include "ui/framework/uif/html_panel.h"

#include <algorithm>
#include <cstdlib>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/uif_trace.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/visual_aspect.h"

namespace UIF {

namespace {

// Whether the pointer has moved since the last press, for all panels.
bool gDragged = false;

// followLink() looks for this anywhere in the address and passes on what comes after it.
constexpr std::string_view kScript = "script://";

}  // namespace

// --- history controls ------------------------------------------------------

CUIFHTMLPanel::CScrollHistoryItem::CScrollHistoryItem(CUIFHTMLPanel* panel, CUIFButton* button,
                                                      EDirection direction)
    : direction_(direction), button_(button), panel_(panel) {
  // Checked before the button is used. Both are kept as plain pointers and must stay alive as long
  // as execute() or update() can run.
  TCSI::assertThat(panel != nullptr && button != nullptr, "cuifhtmlpanel");
  button->addAction(this);
}

void CUIFHTMLPanel::CScrollHistoryItem::execute(peg::PegThing*) {
  if (direction_ == eBack) panel_->goBack();
  else panel_->goForward();
}

void CUIFHTMLPanel::CScrollHistoryItem::update() {
  CUIFPresentationModel* model = button_->getModel();
  if (model == nullptr) return;
  // Both buttons appear as soon as either direction is possible, so they come and go as a pair.
  // With two pages and the second shown, back is enabled and forward is visible but disabled; with
  // a single page both are hidden.
  if (panel_->canGoBack() || panel_->canGoForward()) {
    model->setVisible(true);
    model->setEnabled(direction_ == eBack ? panel_->canGoBack() : panel_->canGoForward());
  } else {
    model->setVisible(false);
  }
}

void CUIFHTMLPanel::CActionClearHistory::execute(peg::PegThing*) { panel_->clearHistory(); }

// --- help over a widget ----------------------------------------------------

void CUIFWidget::showHelpPanel(const char* page) {
  addStatus(0x8000);
  CUIFVisualAspect* aspect = currentVisualAspect();
  const int mode = aspect != nullptr ? aspect->drawMode() : 0;
  // Draw modes other than 0 and 1 get a margin of 3 on each side, so a widget 100 wide holds a
  // panel 94 wide. The max with 0 below keeps a widget narrower than 6 from wrapping to a huge
  // unsigned size.
  const int inset = mode == 0 || mode == 1 ? 0 : 3;
  auto* panel = new CUIFHTMLPanel(static_cast<std::int16_t>(inset), static_cast<std::int16_t>(inset),
                                  static_cast<std::uint16_t>(std::max(0, getWidth() - 2 * inset)),
                                  static_cast<std::uint16_t>(std::max(0, getHeight() - 2 * inset)), 0, 0);
  add(panel, true);
  // A null page becomes an empty name, which loadPage() ignores, so the panel stays empty.
  panel->loadPage(page != nullptr ? page : "", true);
}

// --- the panel -------------------------------------------------------------

CUIFHTMLPanel::CUIFHTMLPanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                             std::uint16_t id, std::uint32_t style)
    : CUIFClassPooled(x, y, width, height, id, style), minHeight_(height) {}

CUIFHTMLPanel::CUIFHTMLPanel(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                             CUIFPresentationModel* model, std::uint16_t id, std::uint32_t style)
    : CUIFClassPooled(x, y, width, height, nullptr, id, style), minHeight_(height) {
  addVisualAspect(new CUIFVisualAspect(0));
  setModel(model);
}

CUIFHTMLPanel::~CUIFHTMLPanel() { root_.reset(); }

// Only selects the page and drops the old tree; updateRect() does the fetching and parsing. The
// name is copied into page first, as the members it may point into change below.
void CUIFHTMLPanel::loadPage(std::string_view name, bool record) {
  std::string page(name);
  if (page.find('.') == std::string::npos) page += ".htm";
  // An empty name, or the stored name of the current page, changes nothing: no reload and no
  // history entry. Callers that want a reload clear pageName_ first.
  if (name.empty() || name == pageName_) return;
  const std::size_t slash = page.rfind('/');
  // Only the part after the last slash is kept, for the history too: "help/intro" is stored as
  // "intro.htm".
  pageName_ = slash == std::string::npos ? page : page.substr(slash + 1);
  if (record) {
    // A new page replaces everything ahead of the current one: with a, b, c and a shown, loading d
    // leaves a, d and index 1.
    if (index_ + 1 < static_cast<int>(history_.size())) history_.resize(static_cast<std::size_t>(index_ + 1));
    history_.push_back(pageName_);
    index_ = static_cast<int>(history_.size()) - 1;
    updateControls();
  }
  CUIFHTMLItem::registerHTMLTags();
  // An empty root_ is what makes updateRect() parse again. The old items go here, so no pointer to
  // one of them may be used after a load.
  root_.reset();
  laidOut_ = false;
  // A hidden panel stops here and parses at a later updateRect().
  if (isShown() && isVisible()) {
    updateRect();
    onModelChanged();
  }
}

void CUIFHTMLPanel::goBack() {
  if (!canGoBack()) return;
  // Loaded without recording, so the history keeps its entries and the name passed in stays valid.
  // The index moves separately afterwards, even when loadPage() returns early because that page is
  // already shown.
  loadPage(history_[static_cast<std::size_t>(index_ - 1)], false);
  --index_;
  updateControls();
}

void CUIFHTMLPanel::goForward() {
  if (!canGoForward()) return;
  loadPage(history_[static_cast<std::size_t>(index_ + 1)], false);
  ++index_;
  updateControls();
}

// The shown page stays but is no longer an entry. The next recorded page becomes index 0, so there
// is no way back to this one.
void CUIFHTMLPanel::clearHistory() {
  history_.clear();
  index_ = -1;
  updateControls();
}

void CUIFHTMLPanel::setForwardButton(CUIFButton* button) {
  setControl(forward_, button, CScrollHistoryItem::eForward);
}

void CUIFHTMLPanel::setBackButton(CUIFButton* button) { setControl(back_, button, CScrollHistoryItem::eBack); }

void CUIFHTMLPanel::setControl(MMU::CRcPtr<CScrollHistoryItem>& control, CUIFButton* button,
                               CScrollHistoryItem::EDirection direction) {
  control = nullptr;
  control = new CScrollHistoryItem(this, button, direction);
  // Brings the button in line with the history at once, instead of at the next page change.
  control->update();
}

void CUIFHTMLPanel::updateControls() {
  if (!forward_.isNull()) forward_->update();
  if (!back_.isNull()) back_->update();
}

// Works in stages: parse if there is no tree, lay out once, then fit the height. Each stage can be
// left for a later call, so this may run before a page, a factory or a width exists.
void CUIFHTMLPanel::updateRect() {
  IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance();
  if (root_ == nullptr && factory != nullptr && !pageName_.empty()) {
    MMU::CRcPtr<IUIFTextProvider> page(factory->getPage(pageName_));
    const char* text = page.isNull() ? nullptr : page->getText();
    // A failed load leaves root_ empty, so the next call asks the factory again.
    if (text == nullptr) {
      TCSI::CTraceSource& source = getTraceSource();
      if (TCSI::isTraceEnabled(source, TCSI::eTraceError)) {
        TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)
            ->writeString("Failed to load HTM-Page: " + pageName_);
      }
    } else {
      std::size_t length = std::char_traits<char>::length(text);
      bool cut = false;
      root_.reset(CUIFHTMLItem::parseItem(text, length, &cut));
      laidOut_ = false;
      TCSI::CTraceSource& source = getTraceSource();
      // A cut page is still shown as far as it was parsed; the trace line is the only sign of it.
      if (cut && TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) {
        TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault)
            ->writeString("HTM-Page " + pageName_ + " nests deeper than " + std::to_string(CUIFHTMLItem::kMaxDepth) +
                          " levels or holds more than " + std::to_string(CUIFHTMLItem::kMaxItems) +
                          " items: shown up to there");
      }
    }
  }
  const int clientWidth = client().width();
  // With no client width yet, laidOut_ stays false and layout is tried again next time. Laying out
  // at width 0 would fix the wrong sizes for good, since items only grow.
  if (root_ != nullptr && clientWidth > 0 && !laidOut_) {
    (void)root_->layout(peg::PegPoint{}, clientWidth);
    root_->resolve();
    laidOut_ = true;
  }
  const int content = root_ != nullptr ? std::max<int>(root_->getHeight(), 0) : 0;
  // The constructed height is the lower bound: content of 120 in a panel made 300 high gives 300,
  // content of 900 gives 900. Set before the base call, so that the base works with the new
  // height.
  setHeight(static_cast<std::uint16_t>(std::min(std::max<int>(content, minHeight_), 0xFFFF)));
  CUIFPanel::updateRect();
}

int CUIFHTMLPanel::handleMessage(const peg::PegMessage& m) {
  switch (m.type) {
    case peg::eMsgHide: {
      const int result = CUIFPanel::handleMessage(m);
      root_.reset();
      laidOut_ = false;
      // Copied before the history is cleared, which destroys the entry. pageName_ must be empty as
      // well, or loadPage() would return early when the first page is the current one. From a, b,
      // c the panel ends with a alone at index 0.
      const std::string first = history_.empty() ? pageName_ : history_.front();
      pageName_.clear();
      history_.clear();
      index_ = -1;
      loadPage(first, true);
      return result;
    }
    case peg::eMsgShow: {
      CUIFPresentationModel* model = getModel();
      // The model's text names the page to open. History and page name are cleared first, so the
      // named page is loaded afresh and becomes the only entry.
      if (IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr) {
        MMU::CRcPtr<IUIFTextProvider> held(provider);
        clearHistory();
        pageName_.clear();
        const char* text = held->getText();
        loadPage(text != nullptr ? text : "", true);
      }
      return CUIFPanel::handleMessage(m);
    }
    case peg::eMsgPointerMove: {
      if (m.value() != 1 || root_ == nullptr) return 0;
      const int dx = m.userMove[0];
      const int dy = m.userMove[1];
      CUIFHTMLItem* hit = rootHit(m.point);
      // The item under the pointer may take the drag, as an image does to seek its animation;
      // otherwise the panel scrolls.
      if (hit == nullptr || !hit->onDrag(true, m.point, dx, dy)) {
        CUIFValueModel* scroll = getScrollModel();
        // Content follows the pointer: a value of 50 and a move down by 10 give 40. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
        const float value = std::clamp(scroll->getValue() - static_cast<float>(dy), scroll->getMin(),
                                       std::max(scroll->getMin(), scroll->getMax()));
        scroll->setValue(value);
      }
      // Once set, the flag holds until the next press, so a slow end to a drag does not turn it
      // back into a click. Horizontal movement does not count.
      gDragged = gDragged || std::abs(dy) > kDragThreshold;
      return 0;
    }
    case peg::eMsgLButtonDown:
      gDragged = false;
      return 0;
    case peg::eMsgLButtonUp: {
      if (root_ == nullptr || gDragged) return 0;
      CUIFHTMLItem* hit = rootHit(m.point);
      // An item that handles the click itself ends it here, and no link is looked for.
      if (hit == nullptr || hit->onClick(m.point)) return 0;
      // The nearest enclosing href wins, so a click on bold text inside a link still finds the
      // link.
      for (CUIFHTMLItem* item = hit; item != nullptr; item = item->getParent()) {
        const std::string href = CUIFHTMLItem::getAttribute(item->getAttributes(), "href");
        if (!href.empty()) {
          followLink(item, href);
          // Required after followLink(): loading a page destroys the tree, and item with it. href
          // is a copy and survives that.
          break;
        }
      }
      return 0;
    }
    default:
      return CUIFPanel::handleMessage(m);
  }
}

// root_ must not be null; both callers check it first.
CUIFHTMLItem* CUIFHTMLPanel::rootHit(peg::PegPoint point) {
  // The page stands where the panel is now, also when it has moved since
  // it was last drawn.
  root_->setPosition(client().left, client().top);
  return root_->hitTest(point);
}

void CUIFHTMLPanel::followLink(CUIFHTMLItem* item, const std::string& href) {
  runGlobalActions(this);
  const peg::PegPoint at = item->getAbsolutePosition();
  // The centre of the clicked item: one at 100, 40 and 60 by 20 in size gives 130, 50. The point
  // is set only around the invalidate call, as drawContent() shows the icon whenever both
  // coordinates are positive.
  hourglass_ = peg::PegPoint{static_cast<std::int16_t>(at.x + item->getWidth() / 2),
                             static_cast<std::int16_t>(at.y + item->getHeight() / 2)};
  invalidate(true);
  hourglass_ = peg::PegPoint{};
  const std::size_t script = href.find(kScript);
  if (script != std::string::npos) {
    if (IUIFBitmapStreamFactory* factory = IUIFBitmapStreamFactory::getInstance()) {
      factory->runScript(std::string_view(href).substr(script + kScript.size()));
    }
    // The page stays after a script, so it has to be redrawn without the icon.
    invalidate(false);
    return;
  }
  loadPage(href, true);
}

void CUIFHTMLPanel::drawContent() {
  if (root_ != nullptr) {
    // The root carries the panel's place and drawing starts from origin 0, 0, so drawn positions
    // agree with getAbsolutePosition().
    root_->setPosition(client().left, client().top);
    root_->draw(peg::PegPoint{}, this);
  }
  if (hourglass_.x > 0 && hourglass_.y > 0) {
    CUIFLoadableBitmapProvider* icon = CUIFStreamedBitmapProvider::getDecoration("hourglass_small");
    if (const peg::PegBitmap* b = icon->getBitmap()) {
      // Centres the icon on the point: 32 wide at x 130 starts at 114.
      bitmap(peg::PegPoint{static_cast<std::int16_t>(hourglass_.x - b->width / 2),
                           static_cast<std::int16_t>(hourglass_.y - b->height / 2)},
             *b);
    }
  }
}

}  // namespace UIF
