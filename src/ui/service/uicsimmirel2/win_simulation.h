// The emulator's front panel "CUIWinSimulation": the window manager of the
// screen window thread while the simulation UI runs. The one screen window
// becomes 1020 x 735, a picture of the machine's front panel and sewing
// area, and every window of the machine's user interface goes into the
// 480 x 272 machine screen at (258, 61) of it.
//
// The simulation UI's manager makes it over the simulation panel's
// application and installs it during the resolve-relations phase, before
// the window thread opens the window; the window thread then asks it for
// the size, the title (none: the version text) and, once the window is
// shown, to build its widgets (`update`): the rows of sim_panel_rows.h with
// the looks of sim_panel_looks.h. After the build the presser foot's and
// the needle bar's pictures follow their items (12 pixels lower while the
// presser foot is down, 55 pixels up per unit of the needle bar), and the
// help panel's model searches the widgets around the screen too.
//
// Before its widgets exist the root window is the kit's presentation
// manager; the desktop is the developer's desktop window when one is open
// (VYX_DEVELOPER_WINDOW=1), else none. A violated sewing condition changes
// nothing here.
//
// Threads: the screen window thread; it lives until the process ends.
#pragma once

#include "emulator/pfei/item_messages.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "ui/service/uicsim/sim_track_mgr.h"
#include "ui/service/uicsim/sim_win.h"

namespace UIF {
class CUIFPanel;
class CUIFWidget;
}  // namespace UIF

namespace UICSimMirel2 {

class CUIWinSimulation final : public UICSim::CUISimWin,
                               public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
                               public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  explicit CUIWinSimulation(UICSim::CUISimulation* application);
  ~CUIWinSimulation() override;

  // The panel is never closed.
  void close() override {}
  // Becomes the window thread's window manager; true. False only without
  // the window thread's manager.
  bool install();

  const char* getName() const override { return nullptr; }
  void getScreenSize(int& width, int& height) const override;
  // The machine screen once built, else the kit's presentation manager.
  peg::PegThing* getRootWindow() const override;
  peg::PegThing* getDesktop() const override;
  // Builds the panel into the kit's presentation manager (once).
  void update() override;

  void onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message) override;

  UIF::CUIFPanel* getOuterPanel() const noexcept { return outer_; }
  UIF::CUIFPanel* getScreenPanel() const noexcept { return screen_; }
  // A widget the window wires by its row's key (sim_panel_rows.h), or none.
  UIF::CUIFWidget* findWidget(int key) const;

 private:
  UIF::CUIFPanel* screen_ = nullptr;
  UIF::CUIFPanel* outer_ = nullptr;
  static constexpr int kKeyCount = 8;
  UIF::CUIFWidget* keyed_[kKeyCount] = {};
};

}  // namespace UICSimMirel2
