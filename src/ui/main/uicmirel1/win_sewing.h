// The stand-in of the sewing window (the generated one is
// ui/windows/sewing/win_sewing.h, which the sub-application builds instead
// while `VYX_SEWING_WINDOW` is "generated"): over the stand-in panel with the window's name (stand_in_windows.h) one 480 x 272
// page built in code from the sewing sub-application's models, reached
// through the sewing component's window adapter, in the data set's
// pictures and fonts:
//
//   - left, the stitch width (top) and length (left) texts, the typed
//     pattern number under the length, the selected pattern's preview and,
//     beside it, the combination strip (a touch there selects a pattern);
//   - right, the stitch catalog of the current category as nine pattern
//     keys (each shows its pattern's thumbnail when the catalog has one,
//     and the pattern number);
//   - at the right edge, the tab of the practical patterns (the category the
//     data set holds);
//   - along the bottom, the pattern remover (combination mode only), the
//     combination-mode switch, the button of the stitch editor's page
//     (win_sewing_editor.h) and the advice button.
//
// The other category tabs and the other pages of the sewing screen come
// with the generated window.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_button.h"
#include "ui/main/uicmirel1/stand_in_windows.h"
#include "ui/main/uicmirel1/win_sewing_editor.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/sew_win.h"

namespace UICMirel1 {

class CUIWinSewingStandIn final : public CUIWinStandIn, public UICSew::CUICSewWin {
 public:
  static constexpr const char* kName = "CUIWinSewing";

  // A widget's place on the page: left, top, width, height.
  struct SPlace {
    std::int16_t x;
    std::int16_t y;
    std::uint16_t w;
    std::uint16_t h;
  };
  static constexpr SPlace kWidthText{79, 2, 84, 50};
  static constexpr SPlace kLengthText{2, 56, 68, 79};
  static constexpr SPlace kNumberText{2, 140, 68, 42};
  static constexpr SPlace kPatternPreview{76, 56, 60, 160};
  static constexpr SPlace kStrip{140, 56, 56, 160};
  static constexpr SPlace kKeys{253, 2, 165, 214};
  static constexpr SPlace kRemover{197, 218, 50, 50};
  static constexpr SPlace kModeSwitch{253, 218, 50, 50};
  static constexpr SPlace kAdvice{426, 218, 50, 50};
  static constexpr SPlace kPracticalTab{426, 1, 54, 45};
  // The pattern keys: three columns of three, each 50 x 68, in the keys'
  // area.
  static constexpr int kKeyColumns = 3;
  static constexpr int kKeyRows = 3;
  static constexpr std::uint16_t kKeyWidth = 50;
  static constexpr std::uint16_t kKeyHeight = 68;
  static constexpr int kKeyPitchX = 56;
  static constexpr int kKeyPitchY = 71;
  // The previews' kit styles: the selected pattern fitted whole; the strip
  // along the combination, scrolled with the selected pattern, which it
  // marks with a band.
  static constexpr std::uint32_t kPatternPreviewStyle = 0x2000;
  static constexpr std::uint32_t kStripStyle = 0x0005;

  // The window reaches the sub-application's models through it; without
  // one (or before its models exist) it shows only the stand-in panel.
  explicit CUIWinSewingStandIn(UICSew::CUICSewApp* subApp) : CUIWinStandIn(subApp, kName), CUICSewWin(subApp) {}

  // As `hide`.
  void close() override { hide(); }
  UICSew::CUICSewApp* getSubApp() const noexcept { return CUICSewWin::getSubApp(); }

  // The page's widgets, children of the panel; none while hidden (or
  // without the models they show).
  UIF::CUIFPanel* getPage() const noexcept { return page_; }
  UIF::CUIFPanel* getWidthField() const noexcept { return widthField_; }
  UIF::CUIFPanel* getLengthField() const noexcept { return lengthField_; }
  UIF::CUIFPanel* getNumberField() const noexcept { return numberField_; }
  UIF::CUIFPanel* getPatternPreview() const noexcept { return patternPreview_; }
  UIF::CUIFActionButton* getStrip() const noexcept { return strip_; }
  UIF::CUIFList* getPatternKeys() const noexcept { return keys_; }
  UIF::CUIFValueButton* getModeSwitch() const noexcept { return modeSwitch_; }
  UIF::CUIFActionButton* getRemover() const noexcept { return remover_; }
  UIF::CUIFActionButton* getAdviceButton() const noexcept { return advice_; }
  UIF::CUIFActionButton* getPracticalTab() const noexcept { return practicalTab_; }
  // The stitch editor's page (win_sewing_editor.h).
  CUIWinSewingEditorPage& getEditorPage() noexcept { return editorPage_; }
  // The screen point at the middle of a pattern key (0 to 8, row by row).
  static peg::PegPoint keyCentre(int key) noexcept;

 private:
  void addWidgets(peg::PegThing* panel) override;
  void onHidden() override;
  void addTexts(UIF::CUIFPanel* page);
  void addPreviews(UIF::CUIFPanel* page);
  void addPatternKeys(UIF::CUIFPanel* page);
  void addButtons(UIF::CUIFPanel* page);

  UIF::CUIFPanel* page_ = nullptr;
  UIF::CUIFPanel* widthField_ = nullptr;
  UIF::CUIFPanel* lengthField_ = nullptr;
  UIF::CUIFPanel* numberField_ = nullptr;
  UIF::CUIFPanel* patternPreview_ = nullptr;
  UIF::CUIFActionButton* strip_ = nullptr;
  UIF::CUIFList* keys_ = nullptr;
  UIF::CUIFValueButton* modeSwitch_ = nullptr;
  UIF::CUIFActionButton* remover_ = nullptr;
  UIF::CUIFActionButton* advice_ = nullptr;
  UIF::CUIFActionButton* practicalTab_ = nullptr;
  CUIWinSewingEditorPage editorPage_;
};

}  // namespace UICMirel1
