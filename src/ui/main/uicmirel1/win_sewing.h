// The sewing window of the machine's screen, as far as it is built: one
// panel over the whole parent that shows the wallpaper of the current skin
// (white without one) with the window's name on it in the 16-pixel font,
// centred along the top edge, below it the preview of the combination the
// sewing controller holds, and two text fields under that with the stitch
// width and the stitch length as the sewing sub-application's models write
// them. The other widgets of the sewing screen come with the generated
// window.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/sew_win.h"

namespace UICMirel1 {

class CUIWinSewing : public UICSew::CUICSewWin {
 public:
  static constexpr const char* kName = "CUIWinSewing";
  // The name's distance from the top edge, in pixels.
  static constexpr int kNameTop = 8;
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
  // one (or before its models exist) it shows no text fields.
  explicit CUIWinSewing(UICSew::CUICSewApp* subApp) : CUICSewWin(subApp) {}
  ~CUIWinSewing() override;
  CUIWinSewing(const CUIWinSewing&) = delete;
  CUIWinSewing& operator=(const CUIWinSewing&) = delete;

  // Builds the window's widgets into the parent (a null parent builds
  // nothing); a window already shown stays where it is.
  void createWidgets(peg::PegThing* parent);
  // Takes the widgets off the screen and deletes them, when there are any;
  // the screen is redrawn.
  void hide();
  // As `hide`.
  void close() override { hide(); }

  bool isShown() const noexcept { return panel_ != nullptr; }
  peg::PegThing* getPanel() const noexcept { return panel_; }
  // The text fields, children of the panel; none while hidden.
  peg::PegThing* getWidthField() const noexcept { return widthField_; }
  peg::PegThing* getLengthField() const noexcept { return lengthField_; }

 private:
  void addCombinationPreview(peg::PegThing& panel);

  peg::PegThing* panel_ = nullptr;
  peg::PegThing* widthField_ = nullptr;
  peg::PegThing* lengthField_ = nullptr;
};

}  // namespace UICMirel1
