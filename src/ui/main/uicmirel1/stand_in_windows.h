// The windows of the machine's screen, as far as they are built: each is
// one panel over the whole parent that shows the wallpaper of the current
// skin (white without one) with the window's class name on it in the
// 16-pixel font, centred along the top edge. The widgets of each screen
// come with its generated window.
//
// Each window is made with its sub-application, through which it will reach
// the sub-application's models and actions.
//
// Threads: the screen window thread only.
#pragma once

#include "platform/peg/peg_thing.h"
#include "ui/framework/uici/ui_main_app.h"

namespace UICMirel1 {

class CUIWinStandIn {
 public:
  // The name's distance from the top edge, in pixels.
  static constexpr int kNameTop = 8;

  virtual ~CUIWinStandIn();
  CUIWinStandIn(const CUIWinStandIn&) = delete;
  CUIWinStandIn& operator=(const CUIWinStandIn&) = delete;

  // Builds the window's widgets into the parent (a null parent builds
  // nothing); a window already shown stays where it is.
  void createWidgets(peg::PegThing* parent);
  // Takes the widgets off the screen and deletes them, when there are any;
  // the screen is redrawn.
  void hide();

  bool isShown() const noexcept { return panel_ != nullptr; }
  peg::PegThing* getPanel() const noexcept { return panel_; }
  UICI::IUISubApp* getSubApp() const noexcept { return subApp_; }
  const char* getName() const noexcept { return name_; }

 protected:
  CUIWinStandIn(UICI::IUISubApp* subApp, const char* name) : subApp_(subApp), name_(name) {}
  // Adds a window's own widgets to the panel before it is shown; the panel
  // deletes them when the window is hidden.
  virtual void addWidgets(peg::PegThing* /*panel*/) {}
  virtual void onHidden() {}

 private:
  UICI::IUISubApp* const subApp_;
  const char* const name_;
  peg::PegThing* panel_ = nullptr;
};

}  // namespace UICMirel1
