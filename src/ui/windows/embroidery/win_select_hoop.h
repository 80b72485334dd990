// The hoop selection window: a dialog over the whole screen in which the
// user chooses the embroidery hoop (hoop_dialog.h). The embroidery
// sub-application makes it the first time the hoop selection is asked for,
// keeps it, and builds it into the screen's root window each time; the
// dialog hides what the root window showed and shows it again when it goes.
// It reaches the hoop model and the module's moves through the embroidery
// window adapter it derives from.
//
// Life: a build while the dialog is shown does nothing. Closing (the leave
// button, a hoop button, or the sub-application) only queues the
// destruction of the dialog's content, so a button may close the dialog
// from its own click and its later click actions still run; the kit deletes
// the widgets when it handles the message, and the window may be built
// again at once. At the UI's end the content is deleted at once.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/embroidery/uiceby/eby_app.h"
#include "ui/embroidery/uiceby/eby_win_main.h"
#include "ui/framework/uif/panel.h"

namespace UICMirel1 {

class CUIWinEmbroiderySelectHoop final : public UICEby::CUICEbyWinMain {
 public:
  // Where a window without a sub-application is reported.
  static constexpr const char* kAssertSource = "uicmirel1/defaultconfig/cuiwinembroideryselecthoop";
  static constexpr std::int32_t kAssertLine = 1;

  // A null sub-application is an assertion failure.
  explicit CUIWinEmbroiderySelectHoop(UICEby::CUICEbyApp* subApp);
  ~CUIWinEmbroiderySelectHoop() override;

  // Builds the dialog and attaches it to the root window; nothing while it
  // is shown or without a root window.
  void createWidgets(peg::PegThing* root);
  // Queues the destruction of the dialog's content; nothing while it is not
  // shown.
  void close() override;
  // At the UI's end: the shown content taken off and deleted at once.
  void deleteWidgetsNow();

  // The dialog's content panel, none while the dialog is not shown.
  UIF::CUIFPanel* getPanel() const noexcept { return panel_; }
  UICEby::CUICEbyApp* getSubApp() const noexcept { return subApp_; }

 private:
  UICEby::CUICEbyApp* const subApp_;
  UIF::CUIFPanel* panel_ = nullptr;
};

}  // namespace UICMirel1
