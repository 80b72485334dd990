// The buttons that leave a screen for another run mode, go back to the
// previous one, enter the initial mode or end the system, and the sub mode
// that the current sub-application entered, for widgets that depend on it.
//
// A mode action only asks: the machine controller or the system manager
// decides whether the change happens, and nothing comes back to the action.
//
// Threads: the screen window thread; the messages are delivered on their
// receivers' threads.
#pragma once

#include <cstdint>

#include "machine/maci/mode_msgs.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

// Makes the mode actions of one sub-application's windows; as a thing it
// needs the message bus and is deleted by `terminate`.
class CUIActionInvokeSYMModeFactory : public UICI::IUIThing {
 public:
  // One button's request, by type: 1 enter the initial mode, 2 change to
  // the run mode and sub mode, 3 back to the previous system mode, 4 back to
  // the previous run mode, 5 end the system; any other type does nothing.
  class CUIActionInvokeSYMMode : public UICI::IUIAction,
                                 public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
                                 public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender {
   public:
    enum EType : std::uint32_t {
      eNone = 0,
      eEnterInitialMode = 1,
      eChangeSystemMode = 2,
      eChangeToPreviousSystemMode = 3,
      eEnterPreviousRunMode = 4,
      eTerminateSystem = 5,
    };

    void setType(std::uint32_t type) noexcept { type_ = type; }
    void setRunMode(std::int32_t runMode) noexcept { runMode_ = runMode; }
    void setSubMode(std::int32_t subMode) noexcept { subMode_ = subMode; }
    std::uint32_t getType() const noexcept { return type_; }
    std::int32_t getRunMode() const noexcept { return runMode_; }
    std::int32_t getSubMode() const noexcept { return subMode_; }

    // The argument is not used.
    using UICI::IUIAction::execute;
    void execute(float /*value*/) override { invoke(); }
    void invoke();

   private:
    std::uint32_t type_ = eNone;
    std::int32_t runMode_ = 0;
    std::int32_t subMode_ = 0;
  };

  // New actions, count 0: the widget that receives one takes the reference.
  CUIActionInvokeSYMMode* createEnterInitialMode() { return make(CUIActionInvokeSYMMode::eEnterInitialMode); }
  // Needs no factory object: windows without one make theirs here too.
  static CUIActionInvokeSYMMode* createChangeSystemMode(std::int32_t runMode, std::int32_t subMode);
  CUIActionInvokeSYMMode* createChangeToPreviousSystemMode() {
    return make(CUIActionInvokeSYMMode::eChangeToPreviousSystemMode);
  }
  CUIActionInvokeSYMMode* createEnterPreviousRunMode() {
    return make(CUIActionInvokeSYMMode::eEnterPreviousRunMode);
  }
  CUIActionInvokeSYMMode* createTerminateSystem() { return make(CUIActionInvokeSYMMode::eTerminateSystem); }

  // True when the process has a message bus; otherwise a fatal-error line.
  bool resolveRelations() override;
  void terminate() override;

 private:
  static CUIActionInvokeSYMMode* make(std::uint32_t type);
};

// The sub mode the current sub-application entered; selected for the sub
// modes other than 0 and 1. It lives in its sub-application's thing tree.
class CUIModelSYMSubMode : public UIF::CUIFValueModel, public UICI::IUIThing {
 public:
  float getValue() override { return static_cast<float>(subMode_); }
  std::int32_t getSubMode() const noexcept { return subMode_; }
  bool isSelected() override { return subMode_ < 0 || subMode_ > 1; }
  // A different sub mode is stored and notified; the same one changes
  // nothing.
  void setSubMode(std::int32_t subMode);

  bool create() override;
  void terminate() override;

 private:
  std::int32_t subMode_ = 0;
};

}  // namespace UICUtil
