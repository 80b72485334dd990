// The base of the non-modal popups over the current screen (the clock window
// is one). Its action toggles the popup; it closes by itself when the main
// motor starts unless it may stay open while the motor runs, and it does not
// open while the motor runs then.
//
// Lifetime: the popup holds one reference on its own action part from its
// construction; its owner disposes of it with `closeAndRelease`.
//
// Threads: the screen window thread; the safety circuit's message reaches it
// there.
#pragma once

#include <cstdint>

#include "shaftcontrol/ussi/uss_msgs.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_win_adapter.h"

namespace peg {
class PegThing;
}
namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

class IUIWinPopup : public UICI::IUIWinAdapter,
                    public UICI::IUIAction,
                    public USSI::CMsgUSSSet::CMsgUSSSetReceiver {
 public:
  explicit IUIWinPopup(bool mayShowWhileMotorRuns);
  ~IUIWinPopup() override;

  void close() override;
  // The window's adapter for the parameter, made on first use.
  virtual UICI::CUIParamAdapter* getParameterModel(std::int32_t id);
  // The popup's widget tree, made anew for each showing.
  virtual UIF::CUIFWidget* createWidgets() = 0;
  // Attaches the popup to the parent unless it is open or may not show.
  virtual void show(peg::PegThing* parent);

  using UICI::IUIAction::execute;
  // Closes an open popup, else shows it over the root window.
  void execute(float value) override;
  void closeAndRelease();
  // Closes the popup and deletes its tree at once, not through the screen's
  // messages: for the end of the UI, after which the screen handles none.
  void closeNow();

  bool mayShow() const noexcept { return mayShowWhileMotorRuns_ || !motorRunning_; }
  bool isOpen() const noexcept { return open_; }
  bool isMotorRunning() const noexcept { return motorRunning_; }

  void onCMsgUSSSet(USSI::CMsgUSSSet& message) override;

 private:
  const bool mayShowWhileMotorRuns_;
  bool open_ = false;
  bool motorRunning_ = false;
  UIF::CUIFWidget* content_ = nullptr;
};

}  // namespace UICUtil
