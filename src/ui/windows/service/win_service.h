// The service window: the screen of the run mode Service. The service
// sub-application makes it once, builds its tree into the screen's root
// window each time it shows the run mode Service and takes the tree down
// before it shows its production-test window and when it ends. The class is
// thin: it holds the root panel and reaches the service component's models
// and actions through the service window adapter it derives from; the tree
// is the rows of svc_frame.h, dressed by the looks of the window's look
// tables (svc_frame_looks.h, svc_menu_looks.h, svc_info_looks.h), whose
// pictures come from the window's table (svc_pictures.h).
//
// The window follows the service sub mode: in Default and Idle it shows its
// menus (the card of the menu deck last chosen), in another sub mode the
// test page of that sub mode, or nothing over its silver when it has none.
// A menu's controls move between menu cards inside the window; a test
// page's opener asks the machine for its sub mode.
//
// After the rows are built the window binds the page buttons to their decks.
//
// Life: a build while a tree exists only asks for a redraw of the screen.
// Taking the tree down removes the root panel from the screen at once, the
// kit deletes it (and every widget below it) later on the window thread, and
// the screen is redrawn; without a tree it does nothing. The destructor
// leaves the tree alone: the sub-application takes it down first.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <map>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/panel.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/service/uicsrc/src_win.h"

namespace UIF {
class CUIFCardDeck;
class CUIFWidget;
}  // namespace UIF

namespace UICMirel1 {

class CUIWinService final : public UICSrc::CUICSrcWinService {
 public:
  // Where a window without a sub-application is reported.
  static constexpr const char* kAssertSource = "uicmirel1/defaultconfig/cuiwinservice";
  static constexpr std::int32_t kAssertLine = 192;

  // A null sub-application is an assertion failure. The touch calibration
  // is the sub-application's (none before it made one).
  explicit CUIWinService(UICSrc::CUICSrcApp* subApp, UICI::IUIAction* calibrate = nullptr);
  ~CUIWinService() override;

  // Builds the tree into the parent and shows it there, centred; with a
  // tree already built, only the screen's redraw is asked for. No parent
  // builds nothing.
  void createWidgets(peg::PegThing* parent);
  // Takes the tree off the screen; nothing without one.
  void destroyWidgets();
  // As `destroyWidgets`.
  void close() override { destroyWidgets(); }
  // At the UI's end: the tree taken down, and deleted at once when the kit
  // has not deleted it yet.
  void deleteWidgetsNow();

  // The sub-application's touch calibration, none when it has none.
  UIF::IUIFActionCB* getActionCalibrateTouch() const noexcept { return calibrate_; }

  // The root panel, none while no tree is built.
  UIF::CUIFPanel* getRootWidget() const noexcept { return root_; }
  // The widget of a key of svc_frame.h, none while no tree is built.
  UIF::CUIFWidget* find(std::int32_t key) const;
  // The menu deck and the test-page deck; none while no tree is built.
  UIF::CUIFCardDeck* getMenuDeck() const;
  UIF::CUIFCardDeck* getTestPages() const;

 private:
  UICSrc::CUICSrcApp* const subApp_;
  UICI::IUIAction* const calibrate_;
  UIF::CUIFPanel* root_ = nullptr;
  // The tree last handed to the kit for deletion; only compared.
  peg::PegThing* takenDown_ = nullptr;
  // The keyed widgets of the tree built.
  std::map<std::int32_t, UIF::CUIFWidget*> keyed_;
};

}  // namespace UICMirel1
