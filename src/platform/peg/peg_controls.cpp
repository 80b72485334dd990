#include "platform/peg/peg_controls.h"

#include <algorithm>

#include "platform/peg/peg_desktop.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_window.h"

namespace peg {

namespace {

constexpr std::uint32_t kWhite = kPegWhite;
constexpr std::uint32_t kGrey = kPegGrey;
constexpr std::uint32_t kDarkGrey = kPegDarkGrey;
constexpr std::uint32_t kBlack = kPegBlack;
constexpr std::uint32_t kSelectBlue = kPegBlue;
constexpr int kTextInset = 2;

constexpr std::int16_t s16(int v) noexcept { return static_cast<std::int16_t>(v); }

}  // namespace

// ---- text things ----

PegTextThing::PegTextThing(const PegRect& rect, const char* text, std::uint16_t id, std::uint32_t style)
    : PegThing(rect, id, style), text_(text != nullptr ? text : ""), fill_(kGrey), font_(builtinFont13()) {
  const int f = frameWidth();
  setClient(PegRect(rect.left + f, rect.top + f, rect.right - f, rect.bottom - f));
}

void PegTextThing::setText(const char* text) { text_ = text != nullptr ? text : ""; }

int PegTextThing::frameWidth() const noexcept { return frameWidthOfStyle(style() & eControlFrameMask); }

void PegTextThing::drawFrame(bool sunken) {
  // The low three bits of a control's style are a window's frame styles.
  drawFrameOfStyle(*this, real(), style() & eControlFrameMask, fill_, sunken);
}

void PegTextThing::drawTextLine(const PegColor& color) {
  const PegRect c = client();
  const int width = textWidth(text_, font_);
  const int x = (style() & eTextCenter) != 0 ? c.left + (c.width() - width) / 2 : c.left + kTextInset;
  const int y = c.top + (c.height() - peg::textHeight(font_)) / 2;
  drawText(PegPoint{s16(x), s16(y)}, text_, color, font_);
}

// ---- prompt ----

PegPrompt::PegPrompt(const PegRect& rect, const char* text, std::uint16_t id, std::uint32_t style)
    : PegTextThing(rect, text, id, style) {}

void PegPrompt::setSelected(bool selected) noexcept {
  if ((style() & eTextSelectable) != 0) selected_ = selected;
}

void PegPrompt::draw() {
  beginDraw();
  const std::uint32_t back = selected_ ? kSelectBlue : fillColor();
  const std::uint32_t ink = selected_ ? kWhite : kBlack;
  if ((style() & eTextFill) != 0 || selected_) rectangle(real(), PegColor(back, back, eColorFill), 0);
  drawFrame(false);
  drawTextLine(PegColor(ink, back, eColorNoFill));
  endDraw();
}

// ---- text button ----

PegTextButton::PegTextButton(const PegRect& rect, const char* text, std::uint16_t id, std::uint32_t style)
    : PegTextThing(rect, text, id, style | eTextCenter) {}

int PegTextButton::message(const PegMessage& m) {
  switch (m.type) {
    case eMsgLButtonDown:
      pressed_ = true;
      capturePointer();
      invalidate();
      draw();
      return 0;
    case eMsgLButtonUp: {
      if (!pressed_) return 0;
      pressed_ = false;
      releasePointer();
      invalidate();
      draw();
      // A press that the pointer took off the button is no click.
      if (clip().contains(m.point)) sendSignal(eSignalClicked);
      return 0;
    }
    case eMsgPointerMove:
      return 0;
    default:
      return PegTextThing::message(m);
  }
}

void PegTextButton::draw() {
  beginDraw();
  rectangle(real(), PegColor(kBlack, fillColor(), eColorFill), 1);
  if ((style() & eButtonFace) != 0) {
    const PegRect r(real().left + 1, real().top + 1, real().right - 1, real().bottom - 1);
    const std::uint32_t light = pressed_ ? kDarkGrey : kWhite;
    const std::uint32_t dark = pressed_ ? kWhite : kDarkGrey;
    line(r.left, r.top, r.right, r.top, PegColor(light, 0, 0));
    line(r.left, r.top, r.left, r.bottom, PegColor(light, 0, 0));
    line(r.left, r.bottom, r.right, r.bottom, PegColor(dark, 0, 0));
    line(r.right, r.top, r.right, r.bottom, PegColor(dark, 0, 0));
  }
  drawTextLine(PegColor(kBlack, fillColor(), eColorNoFill));
  endDraw();
}

// ---- string ----

PegString::PegString(const PegRect& rect, const char* text, std::uint16_t id, std::uint32_t style)
    : PegTextThing(rect, text, id, style) {
  setFillColor(kWhite);
}

int PegString::message(const PegMessage& m) {
  const bool editable = (style() & eStringEditable) != 0;
  switch (m.type) {
    case eMsgLButtonDown:
      if (!editable) return 0;
      // A field of a desktop takes that desktop's keys, not the screen's.
      if (PegDesktop* desktop = PegDesktop::of(this)) {
        desktop->setKeyTarget(this);
      } else if (presentation() != nullptr) {
        presentation()->setKeyTarget(this);
      }
      return 0;
    case eMsgLButtonUp:
    case eMsgPointerMove:
      return 0;
    case eMsgKeyDown: {
      if (!editable) return 0;
      const int key = m.value();
      std::string t = text();
      if (key == '\r' || key == '\n') {
        sendSignal(eSignalTextDone);
        return 0;
      }
      if (key == 8) {
        if (t.empty()) return 0;
        t.pop_back();
      } else if (key >= 0x20 && key < 0x7F) {
        t.push_back(static_cast<char>(key));
      } else {
        return 0;
      }
      setText(t.c_str());
      redraw();
      sendSignal(eSignalTextChanged);
      return 0;
    }
    case eMsgHide:
      if (presentation() != nullptr && presentation()->keyTarget() == this) presentation()->setKeyTarget(nullptr);
      // Removed from its desktop's tree before this comes: no desktop holds
      // it any longer.
      PegDesktop::forgetEverywhere(this);
      return PegTextThing::message(m);
    default:
      return PegTextThing::message(m);
  }
}

void PegString::draw() {
  beginDraw();
  rectangle(real(), PegColor(fillColor(), fillColor(), eColorFill), 0);
  drawFrame(false);
  drawTextLine(PegColor(kBlack, fillColor(), eColorNoFill));
  endDraw();
}

// ---- group ----

PegGroup::PegGroup(const PegRect& rect, const char* text, std::uint32_t style) : PegTextThing(rect, text, 0, style) {
  const int h = peg::textHeight(font());
  setClient(PegRect(rect.left + 2, rect.top + h, rect.right - 2, rect.bottom - 2));
}

void PegGroup::draw() {
  beginDraw();
  const PegRect r = real();
  const int h = peg::textHeight(font());
  const int y = r.top + h / 2;
  rectangle(PegRect(r.left, y, r.right, r.bottom), PegColor(kDarkGrey, 0, eColorNoFill), 1);
  const int w = textWidth(text(), font());
  rectangle(PegRect(r.left + 6, r.top, r.left + 6 + w + 3, r.top + h - 1),
            PegColor(fillColor(), fillColor(), eColorFill), 0);
  drawText(PegPoint{s16(r.left + 8), r.top}, text(), PegColor(kBlack, fillColor(), eColorNoFill), font());
  drawChildren();
  endDraw();
}

// ---- vertical list ----

class PegVertList::CScrollBar final : public PegThing {
 public:
  explicit CScrollBar(PegVertList& list) : list_(list) { addStatus(eStatusNonClient); }

  int message(const PegMessage& m) override {
    if (m.type == eMsgLButtonDown) {
      const PegRect thumb = thumbRect();
      const int page = std::max(1, list_.rowsPerPage());
      if (m.point.y < thumb.top) list_.scrollTo(list_.firstShown() - page);
      if (m.point.y > thumb.bottom) list_.scrollTo(list_.firstShown() + page);
      return 0;
    }
    if (m.type == eMsgLButtonUp || m.type == eMsgPointerMove) return 0;
    return PegThing::message(m);
  }

  void draw() override {
    beginDraw();
    rectangle(real(), PegColor(kDarkGrey, kGrey, eColorFill), 1);
    const PegRect thumb = thumbRect();
    rectangle(thumb, PegColor(kBlack, kWhite, eColorFill), 1);
    endDraw();
  }

  PegRect thumbRect() const noexcept {
    const PegRect r = real();
    const int rows = static_cast<int>(list_.rows().size());
    const int page = list_.rowsPerPage();
    if (rows <= page || rows == 0) return PegRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    const int span = r.height() - 2;
    const int size = std::min(span, std::max(8, span * page / rows));
    const int top = r.top + 1 + (span - size) * list_.firstShown() / std::max(1, rows - page);
    return PegRect(r.left + 1, top, r.right - 1, top + size - 1);
  }

 private:
  PegVertList& list_;
};

PegVertList::PegVertList(const PegRect& rect, std::uint16_t id, std::uint32_t style) : PegThing(rect, id, style) {
  const int f = (style & eControlFrameMask) != 0 ? 1 : 0;
  setClient(PegRect(rect.left + f, rect.top + f, rect.right - f, rect.bottom - f));
  const PegRect c = client();
  bar_ = new CScrollBar(*this);
  bar_->resize(PegRect(c.right - kScrollBarWidth + 1, c.top, c.right, c.bottom));
  PegThing::addToEnd(bar_, false);
}

void PegVertList::add(PegThing* what, bool redraw) {
  if (what == nullptr) return;
  PegThing::addToEnd(what, false);
  layout();
  if (redraw) this->redraw();
}

std::vector<PegThing*> PegVertList::rows() const {
  std::vector<PegThing*> out;
  for (PegThing* c = first(); c != nullptr; c = c->next()) {
    if ((c->status() & eStatusNonClient) == 0) out.push_back(c);
  }
  return out;
}

int PegVertList::rowHeight() const noexcept {
  for (PegThing* c = first(); c != nullptr; c = c->next()) {
    if ((c->status() & eStatusNonClient) == 0) return std::max(1, c->real().height());
  }
  return 1;
}

int PegVertList::rowsPerPage() const noexcept { return std::max(1, client().height() / rowHeight()); }

void PegVertList::layout() {
  const std::vector<PegThing*> all = rows();
  const PegRect c = client();
  const bool scrolls = static_cast<int>(all.size()) > rowsPerPage();
  const int right = scrolls ? c.right - kScrollBarWidth : c.right;
  int y = c.top - first_ * rowHeight();
  for (PegThing* row : all) {
    const int h = row->real().height();
    row->resize(PegRect(c.left, y, right, y + h - 1));
    y += h;
  }
  if (scrolls) {
    if (!bar_->isShown() && isShown()) bar_->message(PegMessage(eMsgShow, bar_));
  } else if (bar_->isShown()) {
    bar_->message(PegMessage(eMsgHide, bar_));
  }
}

void PegVertList::scrollTo(int index) {
  if (moveFirstTo(index)) redraw();
}

bool PegVertList::moveFirstTo(int index) {
  const int count = static_cast<int>(rows().size());
  const int last = std::max(0, count - rowsPerPage());
  const int next = std::clamp(index, 0, last);
  if (next == first_) return false;
  first_ = next;
  layout();
  return true;
}

PegThing* PegVertList::rowAt(PegPoint p) const noexcept {
  for (PegThing* c = first(); c != nullptr; c = c->next()) {
    if ((c->status() & eStatusNonClient) == 0 && c->clip().contains(p)) return c;
  }
  return nullptr;
}

void PegVertList::select(PegThing* row) {
  if (row != nullptr && row->parent() != this) return;
  if (auto* old = dynamic_cast<PegPrompt*>(selected_)) old->setSelected(false);
  selected_ = row;
  if (auto* now = dynamic_cast<PegPrompt*>(row)) now->setSelected(true);
  if (row != nullptr) {
    const std::vector<PegThing*> all = rows();
    const int index = static_cast<int>(std::find(all.begin(), all.end(), row) - all.begin());
    if (index < first_) (void)moveFirstTo(index);
    if (index >= first_ + rowsPerPage()) (void)moveFirstTo(index - rowsPerPage() + 1);
  }
  redraw();
}

void PegVertList::unlink(PegThing* what) {
  PegThing::unlink(what);
  if (what == selected_) selected_ = nullptr;
  const int last = std::max(0, static_cast<int>(rows().size()) - rowsPerPage());
  first_ = std::min(first_, last);
  layout();
}

int PegVertList::message(const PegMessage& m) {
  switch (m.type) {
    case eMsgLButtonDown: {
      PegThing* row = rowAt(m.point);
      if (row == nullptr) return 0;
      select(row);
      sendSignal(eSignalSelect);
      return 0;
    }
    case eMsgLButtonUp:
    case eMsgPointerMove:
      return 0;
    case eMsgShow: {
      const int result = PegThing::message(m);
      layout();
      return result;
    }
    default:
      return PegThing::message(m);
  }
}

void PegVertList::draw() {
  beginDraw();
  rectangle(client(), PegColor(kWhite, kWhite, eColorFill), 0);
  if ((style() & eControlFrameMask) != 0) rectangle(real(), PegColor(kBlack, kWhite, eColorNoFill), 1);
  drawChildren();
  endDraw();
}

// ---- notebook ----

PegNotebook::PegNotebook(const PegRect& rect, std::uint16_t id, std::uint32_t style, int tabs)
    : PegThing(rect, id, style),
      tabs_(static_cast<std::size_t>(std::max(0, tabs))),
      pages_(static_cast<std::size_t>(std::max(0, tabs)), nullptr) {
  setClient(PegRect(rect.left + 2, rect.top + kTabHeight + 2, rect.right - 2, rect.bottom - 2));
}

PegNotebook::~PegNotebook() {
  // The page shown is a child and goes with the children.
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i] != nullptr && pages_[i]->parent() != this) delete pages_[i];
  }
}

void PegNotebook::setTabString(int index, const char* text) {
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
  tabs_[static_cast<std::size_t>(index)] = text != nullptr ? text : "";
}

PegThing* PegNotebook::page(int index) const noexcept {
  return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

void PegNotebook::setPageClient(int index, PegThing* page) {
  if (index < 0 || index >= static_cast<int>(pages_.size()) || page == nullptr) return;
  PegThing*& slot = pages_[static_cast<std::size_t>(index)];
  if (slot != nullptr) {
    if (slot->parent() == this) remove(slot, false);
    delete slot;
  }
  slot = page;
  if (index == current_) PegThing::add(page, true);
}

void PegNotebook::selectPage(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size()) || index == current_) return;
  if (PegThing* old = page(current_); old != nullptr && old->parent() == this) remove(old, false);
  current_ = index;
  if (PegThing* now = page(current_)) PegThing::add(now, false);
  redraw();
}

PegRect PegNotebook::tabRect(int index) const noexcept {
  const int count = std::max(1, static_cast<int>(tabs_.size()));
  const PegRect r = real();
  const int width = r.width() / count;
  const int left = r.left + index * width;
  return PegRect(left, r.top, index == count - 1 ? r.right : left + width - 1, r.top + kTabHeight - 1);
}

int PegNotebook::message(const PegMessage& m) {
  switch (m.type) {
    case eMsgLButtonDown:
      for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        if (tabRect(i).contains(m.point)) {
          if (i != current_) {
            selectPage(i);
            sendSignal(eSignalPageSelect);
          }
          return 0;
        }
      }
      return 0;
    case eMsgLButtonUp:
    case eMsgPointerMove:
      return 0;
    default:
      return PegThing::message(m);
  }
}

void PegNotebook::draw() {
  beginDraw();
  const PegRect r = real();
  rectangle(PegRect(r.left, r.top, r.right, r.top + kTabHeight - 1), PegColor(kGrey, kGrey, eColorFill), 0);
  rectangle(PegRect(r.left, r.top + kTabHeight, r.right, r.bottom), PegColor(kBlack, kGrey, eColorFill), 1);
  const PegFont* font = builtinFont13();
  for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
    const PegRect tab = tabRect(i);
    const bool on = i == current_;
    const std::uint32_t back = on ? kGrey : kDarkGrey;
    const std::uint32_t ink = on ? kBlack : kWhite;
    rectangle(PegRect(tab.left, tab.top + (on ? 0 : 2), tab.right, tab.bottom + (on ? 1 : 0)),
              PegColor(kBlack, back, eColorFill), 1);
    if ((style() & eNotebookTextTabs) != 0) {
      const std::string& text = tabs_[static_cast<std::size_t>(i)];
      const int x = tab.left + (tab.width() - textWidth(text, font)) / 2;
      const int y = tab.top + (tab.height() - peg::textHeight(font)) / 2 + 1;
      drawText(PegPoint{s16(x), s16(y)}, text, PegColor(ink, back, eColorNoFill), font);
    }
  }
  drawChildren();
  endDraw();
}

}  // namespace peg
