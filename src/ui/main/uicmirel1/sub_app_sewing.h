// The sub-applications of the Sewing and StitchRegulator run modes: the
// sewing component with the machine's sewing window or stitch-regulator
// window, which each builds into the screen's root window while it is
// initialized and takes off the screen again when it is deinitialized.
//
// At activation each sets the sewing component's presentation (the
// personal catalogs by node index, the preview sizes 410 x 20 and 80 x 60,
// the preview colours 255, 0, 0 and 250, 250, 250), binds keys 6 and 7 to
// step `SEW_OFFSET_X` by -0.2 and +0.2, again every 200 ms until their
// release (8 and 9), and the machine's other keys of its run mode (Setup,
// Embroidery, rewind, clear or leave, tutorial and the stitch categories).
// The sewing one also hands the sewing history its published length,
// keeps every list's scroll controls shown and, while it is active, keeps
// the sewing-advice window's factory registered (function 38 opens it) and
// the stitch editor's page over its window (function 50 opens it, its back
// returns to the window). While the Setup run mode is
// shown over them, their key bindings are off.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "core/mmu/rc_ptr.h"
#include "ui/main/uicmirel1/win_sewing_editor.h"
#include "ui/windows/sewing/win_sewing.h"
#include "ui/windows/stitchregulator/win_klv.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/util/uicutil/action_alter_parameter.h"

namespace UICMirel1 {

// What the two sub-applications share.
class CUISubAppSewComponent : public UICSew::CUICSewApp {
 public:
  // The offset's step and the repeat of its keys.
  static constexpr float kOffsetStep = 0.2f;
  static constexpr std::uint32_t kRepeatMs = 200;
  // The sewing component's presentation while one of them is active.
  static constexpr std::int32_t kCombinationPreviewWidth = 410;
  static constexpr std::int32_t kCombinationPreviewHeight = 20;
  static constexpr std::int32_t kPatternPreviewWidth = 80;
  static constexpr std::int32_t kPatternPreviewHeight = 60;

  ~CUISubAppSewComponent() override;

  // The component's create, then, only when it succeeded, the two
  // increment actions (children).
  bool create() override;
  // The component's hooks, the key bindings off and on again.
  void onEnterSetup() override;
  void onExitSetup() override;

  // Deleted by their terminate with the other children.
  UICUtil::CUIActionIncrementParameter* getDecrementAction() const noexcept { return decrement_; }
  UICUtil::CUIActionIncrementParameter* getIncrementAction() const noexcept { return increment_; }

 protected:
  CUISubAppSewComponent() = default;
  // The bindings on and the offset's keys.
  void bindOffset();
  // Binds the action to the key function; none binds nothing (the key
  // then does nothing).
  void bind(std::int32_t code, UICI::IUIAction* action);
  static void setPresentation();

 private:
  UICUtil::CUIActionIncrementParameter* decrement_ = nullptr;
  UICUtil::CUIActionIncrementParameter* increment_ = nullptr;
};

class CUISubAppSewing final : public CUISubAppSewComponent {
 public:
  // The key function that opens the stitch editor's page.
  static constexpr std::int32_t kEditorFunction = 50;

  CUISubAppSewing() = default;
  ~CUISubAppSewing() override;

  // The component's create and the sewing window.
  bool create() override;
  // The window goes before the other things.
  void terminateChildren() override;

  // The history's length, the component's activate, the presentation, the
  // list option, the window and the key bindings.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  // Stitch category 1 unless it is selected, then the component's.
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  // The component's deactivate, the window hidden, the advice window's
  // factory gone.
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;

  // The sewing window; none before `create`.
  CUIWinSewing* getWindow() const noexcept { return window_.get(); }
  // The stitch editor's page, built over the window while it is shown, and
  // the action of its key function that opens it.
  CUIWinSewingEditorPage& getEditorPage() noexcept { return editorPage_; }
  UICI::IUIAction* getActionOpenEditor() const noexcept { return openEditor_.get(); }

 private:
  void showWindow();
  void hideWindow();

  std::unique_ptr<CUIWinSewing> window_;
  CUIWinSewingEditorPage editorPage_;
  MMU::CRcPtr<UICI::IUIAction> openEditor_;
  // Whether the lists kept their scroll controls before the activation
  // switched that on for this window; the deactivation puts it back.
  bool listsKeptControls_ = false;
};

class CUISubAppKLV final : public CUISubAppSewComponent {
 public:
  // The stitch-regulator patterns' category.
  static constexpr std::int32_t kCategoryKLV = 9;

  CUISubAppKLV() = default;
  ~CUISubAppKLV() override;

  // The component's create and the window.
  bool create() override;
  // The window goes before the other things.
  void terminateChildren() override;
  // The component's activate, the window, the presentation and the key
  // bindings.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  // Stitch category 9 unless it is selected, then the component's.
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  // The component's deactivate, the window's tree taken down.
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;

  // The window, made once the component is created.
  CUIWinKLV* getWindow() const noexcept { return window_.get(); }

 private:
  std::unique_ptr<CUIWinKLV> window_;
};

}  // namespace UICMirel1
