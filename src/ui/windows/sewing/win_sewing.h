// The sewing window: the screen of the run mode Sewing. The sewing
// sub-application makes it once, builds its widget tree into the screen's
// root window each time the run mode is entered and takes the tree down
// again when it is left. The class is thin: it holds the root panel and
// reaches every model and action it shows through the sewing window adapter
// it derives from; the tree itself is tables read by the window builder
// (sewing_frame.h, the left information panel in left_panel.h).
//
// Life: a build while a tree exists only asks for a redraw of the screen.
// Taking the tree down removes the root panel from the screen at once, the
// kit deletes it (and every widget below it) later on the window thread, and
// the screen is redrawn. The widgets' models belong to the sub-application
// and outlive the tree.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/panel.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/sew_win.h"

namespace UICMirel1 {

class CUIWinSewing final : public UICSew::CUICSewWin {
 public:
  // Where a window without a sub-application is reported.
  static constexpr const char* kAssertSource = "uicmirel1\\defaultconfig\\cuiwinsewing";
  static constexpr std::int32_t kAssertLine = 224;

  // A null sub-application is an assertion failure.
  explicit CUIWinSewing(UICSew::CUICSewApp* subApp);
  // The tree is not touched: the sub-application takes it down first.
  ~CUIWinSewing() override;

  // Builds the tree into the parent and shows it there, centred; with a tree
  // already built, only the screen's redraw is asked for. No parent builds
  // nothing.
  void createWidgets(peg::PegThing* parent);
  // Takes the tree off the screen; nothing without one.
  void destroyWidgets();
  // As `destroyWidgets`.
  void close() override { destroyWidgets(); }

  // The root panel, none while no tree is built.
  UIF::CUIFPanel* getRootWidget() const noexcept { return root_; }

 private:
  UICSew::CUICSewApp* const subApp_;
  UIF::CUIFPanel* root_ = nullptr;
};

}  // namespace UICMirel1
