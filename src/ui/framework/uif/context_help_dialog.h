// Context help: a window of help pages shown in a dialog on top of the
// screen. While the dialog is open, a press anywhere on the screen looks up
// the help page of the deepest widget under the pointer that names one
// (itself or through its model) and shows it; where none does, the default
// page "w4724.htm" is shown. The rest of that touch (moves, the release)
// goes to the dialog, never to the page just shown. At most one dialog is open at a time: asking
// for a second closes the first, so the help action toggles help.
//
// Closing: removing or destroying the help window's root closes the dialog;
// a modal one ends its modal run (its creator deletes it), another destroys
// itself. The dialog deletes the help window object. The kit owns an open
// dialog: whoever opens one takes it down before the things its page's
// actions call go (closeCurrentNow), or it goes with the kit's screen.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_window.h"
#include "ui/framework/uif/presentation_models.h"

namespace UIF {

class CUIFDefaultValueModel;
class CUIFLoadableBitmapProvider;
class IUIFBitmapProvider;
class IUIFTextProvider;

// What a help window is built on: the page it shows and which of its cards.
class IUIFWinContextHelp {
 public:
  // The page name (a text the model does not own) and its picture.
  class CModelHelp : public CUIFDefaultPresentationModel {
   public:
    CModelHelp() = default;
    ~CModelHelp() override;
    // A new provider of a copy of the page name; none without a page.
    IUIFTextProvider* getTextProvider() override;
    IUIFBitmapProvider* getBitmapProvider() override;
    // The text must outlive the model.
    void setPageName(const char* name) noexcept { pageName_ = name; }
    const char* getPageName() const noexcept { return pageName_; }

   private:
    const char* pageName_ = nullptr;
    CUIFLoadableBitmapProvider* bitmap_ = nullptr;
  };

  IUIFWinContextHelp();
  virtual ~IUIFWinContextHelp();
  IUIFWinContextHelp(const IUIFWinContextHelp&) = delete;
  IUIFWinContextHelp& operator=(const IUIFWinContextHelp&) = delete;

  // The help window's full-screen root.
  virtual peg::PegThing* getRoot() = 0;

  CModelHelp* getHelpModel() const noexcept { return helpModel_.get(); }
  // 0: the card before a page is chosen; 1: the page card.
  CUIFDefaultValueModel* getPageModel() const noexcept { return pageModel_.get(); }
  void showPage(const char* name);

 private:
  MMU::CRcPtr<CModelHelp> helpModel_;
  MMU::CRcPtr<CUIFDefaultValueModel> pageModel_;
};

class CUIFContextHelpDialog : public peg::PegDialog {
 public:
  // The default page, for what names none.
  static constexpr const char* kDefaultPage = "w4724.htm";

  // Takes the help window; a null one is an assertion failure.
  explicit CUIFContextHelpDialog(IUIFWinContextHelp* window);
  ~CUIFContextHelpDialog() override;

  // Opens the dialog centred in the owner (not null). When one is open,
  // closes that one, deletes this one and answers false.
  bool show(peg::PegThing* owner);
  // As show, then runs modally; the run's result, 0 when not shown.
  int showModal(peg::PegThing* owner);
  static void closeCurrent();
  // Takes the open dialog (not a modal one, which its run ends) off the
  // screen and deletes it with its window at once: its tree's hide actions
  // run now, while what they call is still there, for an end after which
  // the screen handles no more messages.
  static void closeCurrentNow();
  static CUIFContextHelpDialog* getCurrent() noexcept;
  // A widget's own page, else its model's; none for other things.
  static const char* getHelpPage(peg::PegThing* thing);

  void draw() override;
  peg::PegThing* remove(peg::PegThing* what, bool redraw = true) override;
  int message(const peg::PegMessage& m) override;

  IUIFWinContextHelp* getHelpWindow() const noexcept { return window_; }
  bool isModal() const noexcept { return modal_; }

 private:
  IUIFWinContextHelp* window_;
  bool modal_ = false;
};

}  // namespace UIF
