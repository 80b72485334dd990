// The sub-application of the Sewing run mode: the sewing component with the
// machine's sewing window, which it builds into the screen's root window
// while it is initialized and takes off the screen again when it is
// deinitialized. While the Setup run mode is shown over it, its key
// bindings are off.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/main/uicmirel1/win_sewing.h"
#include "ui/sewing/uicsew/sew_app.h"

namespace UICMirel1 {

class CUISubAppSewing final : public UICSew::CUICSewApp {
 public:
  CUISubAppSewing() = default;
  ~CUISubAppSewing() override;

  // The component's create, then, only when it succeeded, the window.
  bool create() override;
  // The component's activate, then the window into the root window and the
  // key bindings on.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  // The component's deactivate, then the window is hidden.
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void onEnterSetup() override;
  void onExitSetup() override;

  CUIWinSewing* getWindow() const noexcept { return window_.get(); }

 private:
  std::unique_ptr<CUIWinSewing> window_;
};

}  // namespace UICMirel1
