/*
 * Keeps a help panel on the page of the widget under the pointer, driven by draws, pointer events
 * and one cyclic timer. Until a draw has supplied the panel, the other two return at once. Pointer
 * events only restart the timer; the expiry does the search, the loading and the scrolling, and
 * picks the next period from the phase it is in.
 */
#include "ui/service/uicsim/sim_context_help.h"

#include <atomic>

#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget.h"

namespace UICSim {
namespace {

std::atomic<bool> gScrolling{false};
std::atomic<std::int32_t> gOriginX{0};
std::atomic<std::int32_t> gOriginY{0};

// A kit coordinate; a point far off the screen stays far off.
std::int16_t coordinate(std::int64_t value) noexcept {
  // Without the clamp 40000 would wrap to -25536 and land on the other side of the screen.
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int16_t>(value);
}

}  // namespace

void CUISimModelContextHelp::setScreenOrigin(std::int32_t x, std::int32_t y) noexcept {
  gOriginX.store(x);
  gOriginY.store(y);
}

bool CUISimModelContextHelp::isScrolling() noexcept { return gScrolling.load(); }

void CUISimModelContextHelp::resetScrolling() noexcept { gScrolling.store(false); }

void CUISimModelContextHelp::onDraw(UIF::CUIFWidget* widget) {
  if (panel_ != nullptr) return;
  if (auto* panel = dynamic_cast<UIF::CUIFHTMLPanel*>(widget)) panel_ = panel;
}

void CUISimModelContextHelp::onCMsgPDCPointingStateChanged(PDCI::CMsgPDCPointingStateChanged&) {
  if (panel_ == nullptr) return;
  // The scrolling flag is left alone, so over the same page scrolling goes on after the 600 ms.
  stop();
  startCyclic(kSettleMs);
}

const char* CUISimModelContextHelp::pageAt(std::int64_t x, std::int64_t y) {
  peg::PegPresentationManager* const presentation = peg::PegThing::presentation();
  if (presentation == nullptr) return nullptr;
  peg::PegThing* thing = presentation->thingAt(peg::PegPoint{coordinate(x), coordinate(y)});
  for (; thing != nullptr; thing = thing->parent()) {
    if (thing->type() != UIF::CUIFWidget::kWidgetType) continue;
    const char* const page = static_cast<UIF::CUIFWidget*>(thing)->getHelpPage();
    if (page != nullptr) return page;
  }
  return nullptr;
}

void CUISimModelContextHelp::onTimeout(MSGI::CMsgTimer&) {
  if (panel_ == nullptr) return;
  // Summed in 64 bits, so adding the origin cannot overflow before coordinate clamps the result.
  const std::int64_t x = std::int64_t{PDCI::CMsgPDCPointingStateChanged::getLastPositionX()} + gOriginX.load();
  const std::int64_t y = std::int64_t{PDCI::CMsgPDCPointingStateChanged::getLastPositionY()} + gOriginY.load();
  const char* const page = pageAt(x, y);
  if (page == nullptr) return;
  if (page_ != page) {
    page_ = page;
    panel_->loadPage(page_, true);
    gScrolling.store(false);
    // The timer keeps its period; the next expiry finds the same page and begins the rest at the
    // top.
    return;
  }
  UIF::CUIFValueModel* const scroll = panel_->getScrollModel();
  if (scroll == nullptr) return;
  stop();
  if (gScrolling.load()) {
    // With a range of 0 to 100, 99 becomes 100 and rests 4 s; the next expiry makes 101, goes back
    // to 0 and clears the flag, and the one 100 ms later begins the 8 s rest.
    float v = scroll->getValue() + 1.0f;
    if (v > scroll->getMax()) {
      gScrolling.store(false);
      v = scroll->getMin();
    }
    startCyclic(v == scroll->getMax() ? kEndRestMs : kStepMs);
    scroll->setValue(v);
  } else {
    startCyclic(kTopRestMs);
    gScrolling.store(true);
  }
}

}  // namespace UICSim
