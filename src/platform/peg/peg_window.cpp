/*
 * Draws framed windows, dialogs with a title bar and message boxes, and runs a window modally. The
 * frame width and title height set the client area, which bounds the fill and the children, so
 * both are worked out before anything is drawn. A modal run pumps the shared queue until a close
 * message for the window has been dispatched, and the message box ends its run by queueing just
 * that message to itself.
 */
#include "platform/peg/peg_window.h"

#include <algorithm>

#include "platform/peg/peg_presentation_manager.h"

namespace peg {

namespace {

constexpr std::uint32_t kWhite = kPegWhite;
constexpr std::uint32_t kBlack = kPegBlack;
constexpr std::uint32_t kTitleBlue = kPegBlue;
constexpr int kMessagePad = 10;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 22;

}  // namespace

PegWindow::PegWindow(const PegRect& rect, std::uint32_t style) : PegThing(rect, 0, style) {
  initClient();
}

// These widths have to agree with what drawFrameOfStyle paints; otherwise the frame would overlap
// the client area or leave a gap around it.
int frameWidthOfStyle(std::uint32_t frameStyle) noexcept {
  switch (frameStyle & eFrameMask) {
    case eFrameThin:
      return 1;
    case eFrameRaised:
    case eFrameRecessed:
      return 2;
    case eFrameThick:
      return 3;
    default:
      return 0;
  }
}

int PegWindow::frameWidth() const noexcept { return frameWidthOfStyle(style()); }

// Real (0, 0, 99, 49) with a frame of 2 and no title gives client (2, 2, 97, 47).
void PegWindow::initClient() {
  const int f = frameWidth();
  setClient(PegRect(real().left + f, real().top + f + titleHeight(), real().right - f,
                    real().bottom - f));
}

void PegWindow::resize(const PegRect& rect) {
  PegThing::resize(rect);
  // The base class carries the old insets over; this works them out again, so a style changed
  // since then takes effect.
  initClient();
}

int PegWindow::message(const PegMessage& m) {
  if (m.type == eMsgClose) {
    // A modal window must outlive its close message, because execute still uses it after the
    // dispatch; it just answers. Any other window destroys itself.
    if (isModal()) return eMsgClose;
    destroy(this);
    return 0;
  }
  return PegThing::message(m);
}

void drawFrameOfStyle(PegThing& on, const PegRect& r, std::uint32_t frameStyle, std::uint32_t fill, bool sunken) {
  switch (frameStyle & eFrameMask) {
    case eFrameThin:
      on.rectangle(r, PegColor(kPegBlack, fill, eColorNoFill), 1);
      break;
    case eFrameThick:
      on.rectangle(r, PegColor(kPegDarkGrey, fill, eColorNoFill), 3);
      break;
    case eFrameRaised:
    case eFrameRecessed: {
      // Sunken swaps the two looks: a raised frame drawn sunken gets the dark edge at the top and
      // left, a recessed one the light edge.
      const bool raised = ((frameStyle & eFrameMask) == eFrameRaised) != sunken;
      const std::uint32_t light = raised ? kPegWhite : kPegDarkGrey;
      const std::uint32_t dark = raised ? kPegDarkGrey : kPegWhite;
      for (int i = 0; i < 2; ++i) {
        on.line(r.left + i, r.top + i, r.right - i, r.top + i, PegColor(light, 0, 0));
        on.line(r.left + i, r.top + i, r.left + i, r.bottom - i, PegColor(light, 0, 0));
        on.line(r.left + i, r.bottom - i, r.right - i, r.bottom - i, PegColor(dark, 0, 0));
        on.line(r.right - i, r.top + i, r.right - i, r.bottom - i, PegColor(dark, 0, 0));
      }
      break;
    }
    default:
      break;
  }
}

void PegWindow::drawFrame() { drawFrameOfStyle(*this, real(), style(), fill_); }

void PegWindow::draw() {
  beginDraw();
  rectangle(client(), PegColor(fill_, fill_, eColorFill), 0);
  drawFrame();
  drawChildren();
  endDraw();
}

// Answers 0 when there is no manager or queue, or when the queue stops giving messages. A window
// without a parent is added to the manager first. At the end it is taken out of its parent but not
// deleted, so the caller can still read it.
int PegWindow::execute() {
  PegPresentationManager* pm = presentation();
  PegMessageQueue* queue = messageQueue();
  if (!pm || !queue) return 0;
  if (!parent()) pm->add(this);
  addStatus(eStatusModal);
  pm->pushModal(this);
  int result = 0;
  PegMessage m;
  while (queue->pop(m)) {
    if (m.type == eMsgExit) {
      // The whole loop ends: leave the exit for the presentation manager's.
      queue->push(m);
      result = eMsgExit;
      break;
    }
    const int answer = pm->dispatch(m);
    // Tested after the dispatch, so the window's handler has seen the close and its answer becomes
    // the result. A close for another thing does not end the run.
    if (m.target == this && m.type == eMsgClose) {
      result = answer;
      break;
    }
  }
  pm->popModal(this);
  removeStatus(eStatusModal);
  if (parent()) parent()->remove(this);
  return result;
}

// A null title means no title bar, while an empty one still gets a bar.
PegDialog::PegDialog(const PegRect& rect, const char* title, PegThing* owner, std::uint32_t style)
    : PegWindow(rect, style), title_(title ? title : ""), hasTitle_(title != nullptr), owner_(owner) {
  // Repeated because the base constructor ran before hasTitle_ was set and could not count the
  // title bar.
  initClient();
}

// The 4 is two pixels above and two below the text, matching the + 2 in drawTitle.
int PegDialog::titleHeight() const noexcept { return hasTitle_ ? peg::textHeight(builtinFont16()) + 4 : 0; }

void PegDialog::drawTitle() {
  if (!hasTitle_) return;
  const int f = frameWidth();
  // Fills the rows between the frame and the client area: with a frame of 1, a title height of 20
  // and top 0, the bar covers 1 to 20 and the client area starts at 21.
  const PegRect bar(real().left + f, real().top + f, real().right - f, real().top + f + titleHeight() - 1);
  rectangle(bar, PegColor(kTitleBlue, kTitleBlue, eColorFill), 0);
  drawText(PegPoint{static_cast<std::int16_t>(bar.left + 4), static_cast<std::int16_t>(bar.top + 2)},
           title_, PegColor(kWhite, kTitleBlue, eColorNoFill), builtinFont16());
}

void PegDialog::draw() {
  beginDraw();
  rectangle(client(), PegColor(fillColor(), fillColor(), eColorFill), 0);
  drawFrame();
  drawTitle();
  drawChildren();
  endDraw();
}

// Starts from an empty rectangle, since the size depends on the texts, and ends up at (0, 0) for
// the caller to place.
PegMessageWindow::PegMessageWindow(const char* title, const char* text, std::uint32_t style,
                                   PegThing* owner)
    : PegDialog(PegRect(), title, owner, (style & eMessageThickFrame) ? eFrameThick : eFrameThin),
      text_(text ? text : "") {
  // The base got the frame bits alone; okButton needs the message bits as well, so this comes
  // before the sizing.
  setStyle(style | ((style & eMessageThickFrame) ? eFrameThick : eFrameThin));
  const PegFont* font = builtinFont16();
  const int f = frameWidth();
  // A text 100 wide, a title 50 wide and a thin frame give max(100, 58, 60) + 2 x 11 = 122.
  const int w = std::max({textWidth(text_, font), textWidth(this->title(), font) + 8, kButtonWidth}) +
                2 * (kMessagePad + f);
  const int h = titleHeight() + 2 * f + kMessagePad * 3 + peg::textHeight(font) +
                ((style & eMessageOkButton) ? kButtonHeight : 0);
  resize(PegRect(0, 0, w - 1, h - 1));
}

// Worked out from the client area on each call, so drawing and clicks agree after a move. With a
// client width of 120 the button starts 30 in. Without the button style the rectangle is empty and
// contains no point.
PegRect PegMessageWindow::okButton() const noexcept {
  if (!(style() & eMessageOkButton)) return PegRect();
  const PegRect c = client();
  const int left = c.left + (c.width() - kButtonWidth) / 2;
  return PegRect(left, c.bottom - kMessagePad - kButtonHeight + 1, left + kButtonWidth - 1,
                 c.bottom - kMessagePad);
}

int PegMessageWindow::message(const PegMessage& m) {
  if (m.type == eMsgLButtonUp && okButton().contains(m.point)) {
    // Queued and not handled directly, because execute watches for a close message that it popped
    // itself.
    if (PegMessageQueue* queue = messageQueue()) queue->push(PegMessage(eMsgClose, this));
    return 0;
  }
  // The keys close the box even when it has no OK button.
  if (m.type == eMsgKeyDown && (m.value() == '\r' || m.value() == 27)) {
    if (PegMessageQueue* queue = messageQueue()) queue->push(PegMessage(eMsgClose, this));
    return 0;
  }
  // Pointer messages end here; the base would pass them on to the parent behind the box.
  if (m.type == eMsgLButtonDown || m.type == eMsgLButtonUp || m.type == eMsgPointerMove) return 0;
  return PegDialog::message(m);
}

void PegMessageWindow::draw() {
  beginDraw();
  // Comes first, since its background fill would cover the text and button. It opens a drawing
  // bracket of its own inside this one.
  PegDialog::draw();
  const PegFont* font = builtinFont16();
  const PegRect c = client();
  drawText(PegPoint{static_cast<std::int16_t>(c.left + kMessagePad),
                    static_cast<std::int16_t>(c.top + kMessagePad)},
           text_, PegColor(kBlack, fillColor(), eColorNoFill), font);
  const PegRect ok = okButton();
  if (!ok.isEmpty()) {
    rectangle(ok, PegColor(kBlack, kWhite, eColorFill), 1);
    const int tx = ok.left + (ok.width() - textWidth("OK", font)) / 2;
    const int ty = ok.top + (ok.height() - peg::textHeight(font)) / 2;
    drawText(PegPoint{static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ty)}, "OK",
             PegColor(kBlack, kWhite, eColorNoFill), font);
  }
  endDraw();
}

}  // namespace peg
