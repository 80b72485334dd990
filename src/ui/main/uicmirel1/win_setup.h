// The setup window of the machine's screen, as far as it is built: the
// stand-in panel with the window's name (stand_in_windows.h) and over it a
// deck of pages that follows the setup sub mode the sub-application shows.
// Its pages (made only with a setup component): the reference point of the
// embroidery module (sub mode 125): eight arrows, repeating while held,
// move the module's correction offsets X (133) and Y (134) by 5 from their
// last published values, Y first; the values shown when the page showed are
// remembered, Cancel sends them back and OK saves the settings; both then
// ask for the embroidery settings (Setup sub mode 139), which takes the
// page away. And the deletion of the personal sewing programs (sub mode
// 102): its button, enabled only while there are personal entries, asks
// "Do you really want to delete?", whose OK deletes them (the setup
// component's action) and turns back to the button. The window reaches the actions through the setup
// component's window adapter; the menus and the other pages of the setup
// screen come with the generated window.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_thing.h"
#include "ui/main/uicmirel1/stand_in_windows.h"
#include "ui/service/uicstp/stp_app.h"
#include "ui/service/uicstp/stp_win.h"

namespace UIF {
class CUIFCardDeck;
}  // namespace UIF

namespace UICMirel1 {

class CUIWinSetup final : public CUIWinStandInWithCalibration, public UICStp::CUICStpWinSetup {
 public:
  static constexpr const char* kName = "CUIWinSetup";
  // The sub modes of the reference-point page and of the embroidery
  // settings that OK and Cancel go to.
  static constexpr std::int32_t kReferencePoint = 125;
  static constexpr std::int32_t kSettingsEmbroidery = 139;
  // The correction offsets and their step.
  static constexpr std::int32_t kOffsetX = 133;
  static constexpr std::int32_t kOffsetY = 134;
  static constexpr float kStep = 5.0F;

  // An arrow of the offset pad: its place, its picture and its two
  // parameters with their steps, -1 for none.
  struct SArrow {
    std::int16_t left;
    std::int16_t top;
    const char* picture;
    const char* text;
    std::int32_t firstId;
    float firstStep;
    std::int32_t secondId;
    float secondStep;
  };
  static constexpr std::uint16_t kArrowSide = 50;
  static constexpr SArrow kArrows[] = {
      {134, 9, "AS6-H2", "Y+ X-", kOffsetY, kStep, kOffsetX, -kStep},
      {221, 9, "AS6-H3", "Y+", kOffsetY, kStep, -1, 0.0F},
      {307, 9, "AS6-H4", "Y+ X+", kOffsetY, kStep, kOffsetX, kStep},
      {134, 80, "AS6-H5", "X-", kOffsetX, -kStep, -1, 0.0F},
      {307, 80, "AS6-H7", "X+", kOffsetX, kStep, -1, 0.0F},
      {134, 151, "AS6-H8", "Y- X-", kOffsetY, -kStep, kOffsetX, -kStep},
      {221, 151, "AS6-H9", "Y-", kOffsetY, -kStep, -1, 0.0F},
      {307, 151, "AS6-H10", "Y- X+", kOffsetY, -kStep, kOffsetX, kStep},
  };
  // The page that deletes the personal sewing programs (the sub mode of the
  // reset to factory settings): the offer, the question and its OK.
  static constexpr std::int32_t kDeletePersonal = 102;
  static constexpr const char* kDeleteText = "Delete personal programs";
  static constexpr const char* kDeleteQuestion = "Do you really want to delete?";
  static constexpr std::int16_t kDeleteLeft = 40;
  static constexpr std::int16_t kDeleteTop = 100;
  static constexpr std::uint16_t kDeleteWidth = 400;
  static constexpr std::uint16_t kDeleteHeight = 60;
  static constexpr std::int16_t kQuestionOkLeft = 320;
  // OK and Cancel, 60 x 50.
  static constexpr std::int16_t kOkLeft = 343;
  static constexpr std::int16_t kCancelLeft = 413;
  static constexpr std::int16_t kButtonTop = 213;

  CUIWinSetup(UICStp::CUICStpApp* subApp, UICI::IUIAction* calibrate);
  // The widgets go before the sub-mode model they follow.
  ~CUIWinSetup() override;

  // As `hide`.
  void close() override { hide(); }
  UICStp::CUICStpApp* getSubApp() const noexcept { return CUICStpWinSetup::getSubApp(); }
  // The sub mode the sub-application shows; the pages follow it.
  void setSubMode(std::int32_t subMode);
  // The deck of pages; none while hidden.
  UIF::CUIFCardDeck* getPages() const noexcept { return pages_; }

 private:
  void addWidgets(peg::PegThing* panel) override;
  void onHidden() override { pages_ = nullptr; }

  MMU::CRcPtr<UIF::CUIFValueModel> subMode_;
  UIF::CUIFCardDeck* pages_ = nullptr;
};

}  // namespace UICMirel1
