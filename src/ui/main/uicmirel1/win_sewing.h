// The sewing window of the machine's screen, as far as it is built: the
// stand-in panel with the window's name (stand_in_windows.h) and two text
// fields below it with the stitch width and the stitch length as the sewing
// sub-application's models write them. The other widgets of the sewing
// screen come with the generated window.
//
// Threads: the screen window thread only.
#pragma once

#include "platform/peg/peg_thing.h"
#include "ui/main/uicmirel1/stand_in_windows.h"
#include "ui/sewing/uicsew/sew_app.h"

namespace UICMirel1 {

class CUIWinSewing final : public CUIWinStandIn {
 public:
  static constexpr const char* kName = "CUIWinSewing";
  // The width's and the length's text fields, side by side.
  static constexpr int kFieldTop = 200;
  static constexpr int kFieldHeight = 24;
  static constexpr int kFieldWidth = 100;
  static constexpr int kWidthFieldLeft = 130;
  static constexpr int kLengthFieldLeft = 250;

  // The window reaches the sub-application's models through it; without
  // one (or before its models exist) it shows no text fields.
  explicit CUIWinSewing(UICSew::CUICSewApp* subApp) : CUIWinStandIn(subApp, kName), sewApp_(subApp) {}

  UICSew::CUICSewApp* getSubApp() const noexcept { return sewApp_; }
  // The text fields, children of the panel; none while hidden.
  peg::PegThing* getWidthField() const noexcept { return widthField_; }
  peg::PegThing* getLengthField() const noexcept { return lengthField_; }

 private:
  void addWidgets(peg::PegThing* panel) override;
  void onHidden() override;

  UICSew::CUICSewApp* const sewApp_;
  peg::PegThing* widthField_ = nullptr;
  peg::PegThing* lengthField_ = nullptr;
};

}  // namespace UICMirel1
