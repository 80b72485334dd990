// The sewing window of the machine's screen, as far as it is built: the
// stand-in panel with the window's name (stand_in_windows.h), below it the
// preview of the combination the sewing controller holds, and two text
// fields under that with the stitch width and the stitch length as the
// sewing sub-application's models write them, and the button that opens the
// stitch editor's page (win_sewing_editor.h). It reaches the models through
// the sewing component's window adapter. The other widgets of the sewing
// screen come with the generated window.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/main/uicmirel1/stand_in_windows.h"
#include "ui/main/uicmirel1/win_sewing_editor.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/sew_win.h"

namespace UICMirel1 {

class CUIWinSewing final : public CUIWinStandIn, public UICSew::CUICSewWin {
 public:
  static constexpr const char* kName = "CUIWinSewing";
  // The width's and the length's text fields, side by side.
  static constexpr int kFieldTop = 200;
  static constexpr int kFieldHeight = 24;
  static constexpr int kFieldWidth = 100;
  static constexpr int kWidthFieldLeft = 130;
  static constexpr int kLengthFieldLeft = 250;
  // The combination preview: its distance from the top edge, its size and
  // its style (the whole stitches fitted).
  static constexpr int kPreviewTop = 40;
  static constexpr int kPreviewWidth = 410;
  static constexpr std::uint16_t kPreviewHeight = 60;
  static constexpr std::uint32_t kPreviewStyle = 0x2000;

  // The window reaches the sub-application's models through it; without
  // one (or before its models exist) it shows no text fields and no preview.
  explicit CUIWinSewing(UICSew::CUICSewApp* subApp) : CUIWinStandIn(subApp, kName), CUICSewWin(subApp) {}

  // As `hide`.
  void close() override { hide(); }
  UICSew::CUICSewApp* getSubApp() const noexcept { return CUICSewWin::getSubApp(); }
  // The text fields, children of the panel; none while hidden.
  peg::PegThing* getWidthField() const noexcept { return widthField_; }
  peg::PegThing* getLengthField() const noexcept { return lengthField_; }
  // The stitch editor's page (win_sewing_editor.h).
  CUIWinSewingEditorPage& getEditorPage() noexcept { return editorPage_; }

 private:
  void addWidgets(peg::PegThing* panel) override;
  void onHidden() override;

  peg::PegThing* widthField_ = nullptr;
  peg::PegThing* lengthField_ = nullptr;
  CUIWinSewingEditorPage editorPage_;
};

}  // namespace UICMirel1
