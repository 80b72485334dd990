// The setup window, the screen of the run mode Setup. The setup
// sub-application makes it once, asks it for its tree each time it shows a
// setup sub mode and takes the tree down when it is deactivated; the tree
// lives as builder/built_tree.h says (hiding its root saves the parameter
// settings). The class only holds the tree: it reaches the setup
// component's models and actions through the setup window adapter it
// derives from; the rows are setup_frame.h's, dressed by the looks of
// setup_looks.h with the pictures of setup_pictures.h.
//
// The decks follow their models: the entry deck the component's entry page
// (set on every entry into a setup sub mode), the setup deck the controls
// that open its cards. A new tree starts on the main setup menu.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <map>

#include "ui/framework/uici/ui_action.h"
#include "ui/service/uicstp/stp_app.h"
#include "ui/service/uicstp/stp_win.h"
#include "ui/windows/builder/built_tree.h"

namespace UIF {
class CUIFCardDeck;
}  // namespace UIF

namespace UICMirel1 {

class CUIWinSetup final : public UICStp::CUICStpWinSetup {
 public:
  // Where a window without a sub-application is reported.
  static constexpr const char* kAssertSource = "uicmirel1/defaultconfig/cuiwinsetup";
  static constexpr std::int32_t kAssertLine = 184;

  // A null sub-application is an assertion failure; the touch calibration
  // is the sub-application's (none before it made one).
  explicit CUIWinSetup(UICStp::CUICStpApp* subApp, UICI::IUIAction* calibrate = nullptr);
  ~CUIWinSetup() override;

  // The tree built into the parent, or the screen redrawn.
  void createWidgets(peg::PegThing* parent);
  // The setup deck on a page of the sub mode entered: the page shown stays
  // when it is one, else the sub mode's own page shows.
  void showSubMode(std::int32_t subMode);
  void destroyWidgets();
  void close() override { destroyWidgets(); }
  void deleteWidgetsNow();

  UIF::IUIFActionCB* getActionCalibrateTouch() const noexcept { return calibrate_; }
  UIF::CUIFPanel* getRootWidget() const noexcept { return tree_.root(); }
  // The deck of a key of setup_frame.h, none while no tree is built.
  UIF::CUIFCardDeck* findDeck(std::int32_t key) const;

 private:
  UICI::IUIAction* const calibrate_;
  builder::CBuiltTree tree_;
  std::map<std::int32_t, UIF::CUIFCardDeck*> decks_;
};

}  // namespace UICMirel1
