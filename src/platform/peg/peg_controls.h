// The kit's plain controls, for windows built from the kit alone rather than
// from the UI framework's widgets: a prompt (a line of text), a text button,
// an editable string, a group frame, a vertical list and a notebook of
// pages behind tabs.
//
// Style words. The low three bits are the frame (0 none, 1 thin, 2 raised,
// 3 recessed, 4 thick, as for windows); the other bits say how text is
// drawn and, per control, what it offers (the enums below). Every control
// keeps its own copy of its text.
//
// Signals. A control tells its parent what happened with a signal (message
// 128 + id x 16 + n, see `PegThing::sendSignal`): a button is clicked (n =
// 0), a list selects a row (1), a string's text changes (2) or is completed
// with Enter (3), a notebook shows another page (4). Signals go through the
// kit's queue, so they arrive after the pointer message that caused them.
//
// Threads: the window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/peg/peg_thing.h"

namespace peg {

enum PegSignal : std::uint8_t {
  eSignalClicked = 0,
  eSignalSelect = 1,
  eSignalTextChanged = 2,
  eSignalTextDone = 3,
  eSignalPageSelect = 4,
};

enum PegControlStyle : std::uint32_t {
  eControlFrameMask = 0x0007,
  // Text centred; else at the left, inset by two pixels.
  eTextCenter = 0x0008,
  eTextLeft = 0x0020,
  // A list row that shows when its list selects it (inverted colours).
  eTextSelectable = 0x0040,
  // Buttons: a raised face that sinks while pressed; else a flat one.
  eButtonFace = 0x0080,
  // Strings: the keyboard edits the text once the string is clicked.
  eStringEditable = 0x0100,
  // Notebooks: tabs along the top with text on them.
  eNotebookTabsOnTop = 0x0100,
  eNotebookTextTabs = 0x0400,
  // The text is drawn over the control's fill colour; else the parent shows
  // through.
  eTextFill = 0x2000,
  eTextCopy = 0x8000,
};

// A control with a line of text, a fill colour and a frame by its style.
class PegTextThing : public PegThing {
 public:
  PegTextThing(const PegRect& rect, const char* text, std::uint16_t id, std::uint32_t style);

  const std::string& text() const noexcept { return text_; }
  // Replaces the text; the caller redraws.
  virtual void setText(const char* text);
  std::uint32_t fillColor() const noexcept { return fill_; }
  void setFillColor(std::uint32_t color) noexcept { fill_ = color; }
  const PegFont* font() const noexcept { return font_; }

 protected:
  int frameWidth() const noexcept;
  void drawFrame(bool sunken);
  // The text inside the frame, by the style's alignment.
  void drawTextLine(const PegColor& color);

 private:
  std::string text_;
  std::uint32_t fill_;
  const PegFont* font_;
};

class PegPrompt : public PegTextThing {
 public:
  PegPrompt(const PegRect& rect, const char* text, std::uint16_t id = 0,
            std::uint32_t style = eTextCopy | eTextFill | 1);

  void draw() override;
  bool isSelected() const noexcept { return selected_; }
  // Only with `eTextSelectable`; the caller redraws.
  void setSelected(bool selected) noexcept;

 private:
  bool selected_ = false;
};

class PegTextButton : public PegTextThing {
 public:
  PegTextButton(const PegRect& rect, const char* text, std::uint16_t id, std::uint32_t style = eTextCopy | eButtonFace);

  int message(const PegMessage& m) override;
  void draw() override;
  bool isPressed() const noexcept { return pressed_; }

 private:
  bool pressed_ = false;
};

class PegString : public PegTextThing {
 public:
  PegString(const PegRect& rect, const char* text, std::uint16_t id,
            std::uint32_t style = eTextCopy | eTextFill | eStringEditable | 1);

  int message(const PegMessage& m) override;
  void draw() override;
  // The field's value: its text, read and set as a whole.
  const std::string& dataSet() const noexcept { return text(); }
  void setDataSet(const char* text) { setText(text); }
};

class PegGroup : public PegTextThing {
 public:
  PegGroup(const PegRect& rect, const char* text, std::uint32_t style = eTextCopy);

  void draw() override;
};

// Rows stacked top to bottom in the order added, each as high as it came
// and as wide as the list; a click on a row selects it. When the rows do
// not fit, a scroll bar (a part of the list's own, status
// `eStatusNonClient`) on the right moves them by a page per click above or
// below its thumb.
class PegVertList : public PegThing {
 public:
  static constexpr int kScrollBarWidth = 14;

  PegVertList(const PegRect& rect, std::uint16_t id, std::uint32_t style = 1);

  int message(const PegMessage& m) override;
  void draw() override;
  // Rows go after the last one; the scroll bar stays out of them.
  void add(PegThing* what, bool redraw = true) override;
  void addToEnd(PegThing* what, bool redraw = true) override { add(what, redraw); }

  // The rows, without the list's own parts.
  std::vector<PegThing*> rows() const;
  PegThing* selected() const noexcept { return selected_; }
  // Selects the row (null: none), scrolls it into view and redraws; no signal.
  void select(PegThing* row);
  int firstShown() const noexcept { return first_; }
  // Shows the rows from the index on (kept within the rows).
  void scrollTo(int index);
  // Rows that fit into the client area at once.
  int rowsPerPage() const noexcept;

 protected:
  // A row that goes is no longer the selected one, and the rows shown stay
  // within those left.
  void unlink(PegThing* what) override;

 private:
  class CScrollBar;
  void layout();
  // Makes the index (kept within the rows) the first row shown; false when
  // it already was. Draws nothing.
  bool moveFirstTo(int index);
  int rowHeight() const noexcept;
  PegThing* rowAt(PegPoint p) const noexcept;

  CScrollBar* bar_ = nullptr;
  PegThing* selected_ = nullptr;
  int first_ = 0;
};

// Pages behind tabs: one page at a time is a child of the notebook (the
// others wait, hidden, in the notebook's keeping); a click on a tab shows
// its page. The pages keep the rectangles they were made with.
class PegNotebook : public PegThing {
 public:
  static constexpr int kTabHeight = 21;

  PegNotebook(const PegRect& rect, std::uint16_t id, std::uint32_t style, int tabs);
  ~PegNotebook() override;

  int message(const PegMessage& m) override;
  void draw() override;

  void setTabString(int index, const char* text);
  // Takes the page over; the first page given to tab 0 is shown at once.
  void setPageClient(int index, PegThing* page);
  // Shows the tab's page (out of range: nothing).
  void selectPage(int index);
  int currentPage() const noexcept { return current_; }
  PegThing* page(int index) const noexcept;
  PegRect tabRect(int index) const noexcept;

 private:
  std::vector<std::string> tabs_;
  std::vector<PegThing*> pages_;
  int current_ = 0;
};

}  // namespace peg
