// The stitch editor's page of the sewing window: the sewer opens it with the
// panel key of the editor (the sewing sub-application binds its function)
// and draws a stitch in its "EditorView" widget (a touch places a point, a
// drag draws a stroke, as the touch mode says);
// apply hands the drawing to the sewing controller, which loads it as the
// combination to sew. Clear, playback and the touch mode sit beside the
// drawing, and back returns to the window.
//
// The page covers the window's panel while open. It is built with the
// window's widgets and deleted with them; while closed it is out of the
// kit's tree and the page deletes it itself.
//
// Threads: the screen window thread only.
#pragma once

#include <array>

#include "platform/peg/peg_thing.h"

namespace UICSew {
class CUIStitchEditor;
}

namespace UICMirel1 {

class CUIWinSewingEditorPage {
 public:
  // The stitch view the drawing widget is styled after, and the view's
  // scale: 1 pixel per 100 µm.
  static constexpr const char* kViewName = "EditorView";
  static constexpr int kViewMicronsPerPixel = 100;
  // The drawing widget left, the buttons in one column right of it (apply,
  // clear, playback, touch mode, back).
  static constexpr int kViewLeft = 10;
  static constexpr int kViewTop = 34;
  static constexpr int kViewWidth = 360;
  static constexpr int kViewHeight = 228;
  static constexpr int kButtonLeft = 380;
  static constexpr int kButtonWidth = 90;
  static constexpr int kButtonHeight = 40;
  static constexpr int kButtonGap = 7;
  enum EButton : int { eButtonApply, eButtonClear, eButtonPlay, eButtonMode, eButtonBack, eButtonCount };

  CUIWinSewingEditorPage() = default;
  ~CUIWinSewingEditorPage();
  CUIWinSewingEditorPage(const CUIWinSewingEditorPage&) = delete;
  CUIWinSewingEditorPage& operator=(const CUIWinSewingEditorPage&) = delete;

  // Builds the page over the editor, to cover the window's panel while it is
  // open; without an editor nothing.
  void build(peg::PegThing& panel, UICSew::CUIStitchEditor* editor);
  // The window's widgets are gone (the open page with them).
  void onHidden() noexcept;

  void open();
  void close();
  bool isOpen() const noexcept { return open_; }
  // Null before the page is built.
  peg::PegThing* getPage() const noexcept { return page_; }
  peg::PegThing* getEditorView() const noexcept { return editorView_; }
  peg::PegThing* getButton(EButton which) const noexcept { return buttons_[which]; }

 private:
  void buildPage(const peg::PegRect& area, UICSew::CUIStitchEditor& editor);

  peg::PegThing* panel_ = nullptr;
  peg::PegThing* page_ = nullptr;
  peg::PegThing* editorView_ = nullptr;
  std::array<peg::PegThing*, eButtonCount> buttons_{};
  bool open_ = false;
};

}  // namespace UICMirel1
