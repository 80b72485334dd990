// The production-test window: the window of the run mode ProductionTest.
// It has no widgets of its own: its build makes nothing, so the run mode
// shows no window of its own (the production tests report through the
// service component). The service sub-application makes it beside the
// service window when it is created, builds it each time it shows
// ProductionTest and closes it before it shows Service and when it is
// deinitialized, as it does with any window.
//
// Life: a build makes nothing and leaves the screen as it is. Closing takes
// a built tree off the screen at once and asks for a redraw; without a tree
// (always, since the build makes none) it does nothing and asks for none.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/panel.h"
#include "ui/service/uicsrc/src_app.h"
#include "ui/service/uicsrc/src_win.h"

namespace UICMirel1 {

class CUIWinPTPAM final : public UICSrc::CUICSrcWinService {
 public:
  // Where a window without a sub-application is reported.
  static constexpr const char* kAssertSource = "uicmirel1/defaultconfig/cuiwinptpam";
  static constexpr std::int32_t kAssertLine = 181;

  // A null sub-application is an assertion failure. The touch calibration
  // is the sub-application's (none when it has none).
  explicit CUIWinPTPAM(UICSrc::CUICSrcApp* subApp, UICI::IUIAction* calibrate = nullptr);
  ~CUIWinPTPAM() override;

  // Builds nothing.
  void createWidgets(peg::PegThing* root);
  // Takes a built tree off the screen, with a redraw; nothing without one.
  void close() override;

  // The sub-application's touch calibration, none when it has none.
  UIF::IUIFActionCB* getCalibrateTouchAction() const noexcept { return calibrate_; }
  // The top panel: none, as no build makes one.
  UIF::CUIFPanel* getPanel() const noexcept { return panel_; }

 private:
  UICI::IUIAction* const calibrate_;
  UIF::CUIFPanel* panel_ = nullptr;
};

}  // namespace UICMirel1
