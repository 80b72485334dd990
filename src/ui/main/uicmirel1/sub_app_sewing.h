// The sub-application of the Sewing run mode: the sewing component with the
// machine's sewing window, which it builds into the screen's root window
// while it is initialized and takes off the screen again when it is
// deinitialized. Keys 6 and 7 step `SEW_OFFSET_X` by -0.2 and +0.2, again
// every 200 ms until their release (8 and 9). While it is active it keeps
// the sewing-advice window's factory registered. While the Setup run mode is
// shown over it, its key bindings are off.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/main/uicmirel1/win_sewing.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/util/uicutil/action_alter_parameter.h"

namespace UICMirel1 {

class CUISubAppSewing final : public UICSew::CUICSewApp {
 public:
  CUISubAppSewing() = default;
  ~CUISubAppSewing() override;

  // The offset's step and the repeat of its keys.
  static constexpr float kOffsetStep = 0.2f;
  static constexpr std::uint32_t kRepeatMs = 200;

  // The component's create, then, only when it succeeded, the window and
  // the two increment actions (children).
  bool create() override;
  // The component's activate, then the window into the root window, the
  // key bindings on and the offset's keys bound.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  // The component's deactivate, then the window is hidden.
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void onEnterSetup() override;
  void onExitSetup() override;

  CUIWinSewing* getWindow() const noexcept { return window_.get(); }
  // Deleted by their terminate with the other children.
  UICUtil::CUIActionIncrementParameter* getDecrementAction() const noexcept { return decrement_; }
  UICUtil::CUIActionIncrementParameter* getIncrementAction() const noexcept { return increment_; }

 private:
  std::unique_ptr<CUIWinSewing> window_;
  UICUtil::CUIActionIncrementParameter* decrement_ = nullptr;
  UICUtil::CUIActionIncrementParameter* increment_ = nullptr;
};

}  // namespace UICMirel1
