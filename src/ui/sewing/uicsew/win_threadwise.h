// The sewing-advice window as the sewing component asks for it: the base of
// the advice window's adapter, and the one factory of the process that the
// sub-application owning the window registers while it is active.
//
// The factory makes a short-lived adapter over the advice model for every
// request and calls its `show`; the shown flag and the content widget are
// class-wide, so they describe the one advice dialog of the process whatever
// adapter asks. `show` runs the dialog modally; a second request while it is
// shown closes it instead.
//
// Threads: the UI window thread, and so does the modal dialog.
#pragma once

#include "ui/framework/uici/ui_win_adapter.h"

namespace UIF {
class CUIFWidget;
}

namespace UICSew {

class CUICSewThreadwise;

class IUICSewWinThreadwise : public UICI::IUIWinAdapter {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/iuicsewwinthreadwise";

  class IFactory {
   public:
    virtual ~IFactory() = default;
    // Builds an adapter over the model for the time of the call and shows
    // it.
    virtual void create(CUICSewThreadwise* model) = 0;
  };

  // A null model asserts.
  explicit IUICSewWinThreadwise(CUICSewThreadwise* model);
  ~IUICSewWinThreadwise() override;

  // Clears the shown flag and asks the content widget to take itself off
  // the screen; nothing while no dialog is shown.
  void close() override;
  // The advice window's content widget, built anew for each showing.
  virtual UIF::CUIFWidget* createWidgets() = 0;

  // Closes a shown dialog; else builds the content, has the model bind its
  // settings afresh and runs the content modally over the dialog root
  // window.
  void show();
  CUICSewThreadwise* getThreadwise() const noexcept { return model_; }

  // Takes the factory (owned from then on); one already stored asserts.
  static void setFactory(IFactory* factory);
  // Deletes the stored factory; none stored asserts.
  static void destroyFactory();
  // Hands the model to the factory; no factory asserts.
  static void create(CUICSewThreadwise* model);

  static bool isShown() noexcept;
  static UIF::CUIFWidget* getContent() noexcept;
  static IFactory* getFactory() noexcept;

 private:
  CUICSewThreadwise* const model_;
};

}  // namespace UICSew
