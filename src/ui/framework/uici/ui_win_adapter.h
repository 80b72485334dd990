// What a window of the UI applications gets from its application: its close
// action, a value model for any machine parameter, the knob action map of the
// main application, and models for widgets shown only in debug mode.
//
// Threads: the screen window thread only; the parameter-changed messages of
// the debug models are delivered there by the channel's receiver mechanism.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/model.h"

namespace UICI {

class CUIParamAdapter;
class CUIParameters;
class IMIEMapAction;

class IUIWinAdapter {
 public:
  // Runs the adapter's `close`.
  class CUIActionClose final : public UIF::IUIFActionCB {
   public:
    // A null adapter asserts.
    explicit CUIActionClose(IUIWinAdapter* adapter);
    void execute(peg::PegThing* source) override;

   private:
    IUIWinAdapter* const adapter_;
  };

  // Visible exactly while `VYX_WELCOME_TEXT` holds its word, letter for
  // letter; every publication of that parameter redraws its widgets.
  class CUIModelCheatVisible final : public UIF::CUIFPresentationModel,
                                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    explicit CUIModelCheatVisible(std::string word);
    bool isVisible() override;
    void onMessage(PARI::CMsgPARParameterChanged& message) override;

   private:
    const std::string word_;
  };

  IUIWinAdapter();
  virtual ~IUIWinAdapter();
  IUIWinAdapter(const IUIWinAdapter&) = delete;
  IUIWinAdapter& operator=(const IUIWinAdapter&) = delete;

  // The window takes itself off the screen.
  virtual void close() = 0;
  // The model of the parameter, from this adapter's own parameters; the
  // applications' adapters use their sub-application's, so that its windows
  // share one model per parameter.
  virtual CUIParamAdapter* getParameter(std::int32_t id);

  UIF::IUIFActionCB* getCloseAction() const noexcept { return closeAction_; }
  // Made on the first call.
  CUIParameters& getUIParameters();
  // The registered main application's map, or none.
  IMIEMapAction* getEncoderMapModel();
  // A new model for a debug-only widget.
  CUIModelCheatVisible* createCheatVisibleModel();

 private:
  CUIActionClose* closeAction_;
  std::unique_ptr<CUIParameters> parameters_;
};

// What a window adapter hands out of its sub-application: the getter's
// answer, or none without a sub-application.
template <class TApp, class TGetter>
auto fromSubApp(const TApp* app, TGetter getter) -> decltype((app->*getter)()) {
  return app != nullptr ? (app->*getter)() : nullptr;
}

}  // namespace UICI
