// The modal message box: any part of the UI calls `IUIWinMsgBox::create`
// with a box type (0 to 12), a text and optionally a parameter, and gets the
// user's answer when the box closes: 0 confirmed, 1 escaped (a box closed in
// any other way keeps its initial 1). A box can also edit a parameter's value
// through its text model: the entered value lands in the TEMP layer of the
// parameter the caller handed in.
//
// The window with its cards per type and its keyboards is built by the one
// factory registered for the process; `show` runs the box modally over the
// root window, so `create` returns only after the user answered, and
// messages and timers of the window thread are handled meanwhile.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/model_text.h"

namespace peg {
class PegThing;
}
namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

// The window the UI's dialogs open over: the window manager's root window,
// or the kit's presentation manager while no screen manager exists.
peg::PegThing* getDialogRootWindow();

class IUIWinMsgBox : public UICI::IUIWinAdapter, public CUIModelText::ITextCB {
 public:
  // Builds a box of the type, runs it and answers its result; while the box
  // is on screen its address is in `boxOut` (when given), so that others can
  // close it.
  class IFactory {
   public:
    virtual ~IFactory() = default;
    virtual std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                                IUIWinMsgBox** boxOut) = 0;
  };

  // A button's answer; a null box asserts.
  class CConfirmationAction final : public UICI::IUIAction {
   public:
    CConfirmationAction(IUIWinMsgBox* box, std::int32_t answer);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    IUIWinMsgBox* const box_;
    const std::int32_t answer_;
  };

  // Edits the parameter in a text-entry box and, when confirmed, requests
  // the change.
  using CActionChangeParam = CUIActionEditParameter;

  // Answers of the buttons.
  static constexpr std::int32_t kConfirmed = 0;
  static constexpr std::int32_t kEscaped = 1;
  // The type of the text-entry box of a parameter.
  static constexpr std::int32_t kTypeTextEntry = 5;

  // A box belongs to the run mode and sub mode the machine was in when it
  // opened, as the page that opened it does: an entry into another mode
  // closes it, escaped, so that no box or keyboard of a page left stays
  // over the next mode's page and takes its touches; a subsystem's box (the
  // update's result) too, answered as cancelled. The boxes a host asks for
  // and the first start's setup belong to no mode: they stay until answered
  // or closed by message. A box opened while a `CBoxOfNoMode`
  // lives (the box it opens at once, not those opened over it) is one.
  class CBoxOfNoMode {
   public:
    CBoxOfNoMode() noexcept { nextOfNoMode_ = true; }
    ~CBoxOfNoMode() { nextOfNoMode_ = false; }
    CBoxOfNoMode(const CBoxOfNoMode&) = delete;
    CBoxOfNoMode& operator=(const CBoxOfNoMode&) = delete;
  };
  // Closes the boxes on screen that belong to a mode other than this one.
  static void closeBoxesOfOtherModes(std::int32_t runMode, std::int32_t subMode);

  // Takes the factory (owned from then on), replacing and deleting a former
  // one.
  static void setFactory(IFactory* factory);
  static void deleteFactory();
  static IFactory* getFactory() noexcept;
  // Without a registered factory an assertion failure.
  static std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                             IUIWinMsgBox** boxOut);
  // Opens the text-entry box on a copy of the last published value of the
  // id (an empty parameter of the id when none was published) and requests
  // the edited value through the sender when the user confirms.
  static void editAndRequest(std::int32_t parameterId,
                             PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender);
  static CActionChangeParam* createActionChangeParam(std::int32_t parameterId) {
    return new CActionChangeParam(parameterId);
  }
  // The value text of parameter 44 shows a thumbnail, not text.
  static bool isThumbnail(const PARI::TParameterPtr& parameter);

  IUIWinMsgBox(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter);
  ~IUIWinMsgBox() override;

  void close() override;
  // The first call builds the box and shows it modally; it and every later
  // call answer the result.
  virtual std::int32_t show();
  // The window's widget tree, made anew for each showing.
  virtual UIF::CUIFWidget* createWidgets() = 0;

  // Keeps the answer (a confirmed entry box first finishes its input) and
  // closes the box.
  void setResult(std::int32_t answer);
  std::int32_t getResult() const noexcept { return result_; }
  std::int32_t getType() const noexcept { return type_; }
  bool isOpen() const noexcept { return open_; }
  const PARI::TParameterPtr& getBoxParameter() const noexcept { return parameter_; }

  // The finished input: copies the entered value into the TEMP layer of
  // the box's parameter (an empty value clears that layer).
  void onTextFinished(const PARI::TParameterConstPtr& value) override;

  CConfirmationAction* createConfirmationAction(std::int32_t answer) { return new CConfirmationAction(this, answer); }
  UIF::CUIFDefaultValueModel* getTypeModel() const noexcept { return typeModel_.get(); }
  CUIModelText* getTextModel() const noexcept { return textModel_.get(); }
  // What the window shows as the message: the text model for a thumbnail or
  // a page ("htm://..."), else the plain text.
  UIF::CUIFPresentationModel* getMessageModel();

 private:
  std::int32_t result_ = kEscaped;
  const std::int32_t type_;
  bool open_ = false;
  bool shown_ = false;
  PARI::TParameterPtr parameter_;
  UIF::CUIFWidget* content_ = nullptr;
  MMU::CRcPtr<CUIModelText> textModel_;
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> typeModel_;
  MMU::CRcPtr<UIF::CUIFSimpleTextPresentationModel> messageModel_;
  std::string message_;
  // The mode the box belongs to (none: -1), set as it opens.
  const bool ofNoMode_;
  std::int32_t runMode_ = -1;
  std::int32_t subMode_ = -1;
  static inline bool nextOfNoMode_ = false;
};

}  // namespace UICUtil
