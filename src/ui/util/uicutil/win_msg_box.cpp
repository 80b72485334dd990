/*
 * Runs modal message boxes and carries their answers back to the caller. create passes the request
 * to the registered factory; show then lists the box, runs its dialog and returns the result. A
 * button's action enters setResult during that run, which stores the answer, finishes typed input
 * and asks the dialog to close. Because the run handles messages, boxes can nest, and the shared
 * list lets a mode change reach each listed one.
 */
#include "ui/util/uicutil/win_msg_box.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/framework/uuii/uui_window_manager.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/iuiwinmsgbox";
constexpr const char* kPagePrefix = "htm://";
constexpr std::int32_t kLastType = 12;

// A static inside the function is built at first use, so registering a factory does not depend on
// the order in which files initialise their globals.
std::unique_ptr<IUIWinMsgBox::IFactory>& factorySlot() {
  static std::unique_ptr<IUIWinMsgBox::IFactory> factory;
  return factory;
}

// The types whose confirmation must first finish the text model's input.
bool isEntryType(std::int32_t type) { return type == 5 || type == 6 || type == 12; }

// The boxes in their modal runs, the innermost last.
std::vector<IUIWinMsgBox*>& boxesOnScreen() {
  static std::vector<IUIWinMsgBox*> boxes;
  return boxes;
}

}  // namespace

peg::PegThing* getDialogRootWindow() {
  if (UUII::IUUIMGR* manager = UUII::IUUIMGR::instance()) {
    // A manager that has no root window falls through to the presentation manager as well.
    if (peg::PegThing* root = manager->getWindowManager()->getRootWindow()) return root;
  }
  return peg::PegThing::presentation();
}

IUIWinMsgBox::CConfirmationAction::CConfirmationAction(IUIWinMsgBox* box, std::int32_t answer)
    : box_(box), answer_(answer) {
  TCSI::assertThat(box != nullptr, kSource);
}

void IUIWinMsgBox::CConfirmationAction::execute(float) { box_->setResult(answer_); }

void IUIWinMsgBox::editAndRequest(std::int32_t parameterId,
                                  PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender) {
  // The box edits a copy: the published object is shared and never changed.
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(parameterId);
  const PARI::TParameterPtr edited(published.isNull() ? new PARI::CParameter(parameterId)
                                                      : PARI::CParameter::clone(published.get()));
  // The call blocks until the box has closed. The box shares this object and writes the entry into
  // its TEMP layer, so the value is in place before the send.
  if (create(kTypeTextEntry, nullptr, edited, nullptr) == kConfirmed) {
    (void)sender.send(PARI::TParameterConstPtr(edited));
  }
}

void IUIWinMsgBox::setFactory(IFactory* factory) { factorySlot().reset(factory); }

void IUIWinMsgBox::deleteFactory() { factorySlot().reset(); }

IUIWinMsgBox::IFactory* IUIWinMsgBox::getFactory() noexcept { return factorySlot().get(); }

std::int32_t IUIWinMsgBox::create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                                  IUIWinMsgBox** boxOut) {
  IFactory* const factory = factorySlot().get();
  TCSI::assertThat(factory != nullptr, kSource);
  return factory->create(type, text, parameter, boxOut);
}

void IUIWinMsgBox::closeBoxesOfOtherModes(std::int32_t runMode, std::int32_t subMode) {
  // A copy: a box closed here leaves the list only when its run returns.
  const std::vector<IUIWinMsgBox*> shown = boxesOnScreen();
  for (IUIWinMsgBox* box : shown) {
    // Skips boxes without a mode and those already answered whose run has not returned yet, which
    // keep the answer they have.
    if (box->runMode_ < 0 || !box->isOpen()) continue;
    // Both parts must match: a box opened in mode 1, sub mode 2 stays for (1, 2) and is escaped
    // for (1, 3).
    if (box->runMode_ != runMode || box->subMode_ != subMode) box->setResult(kEscaped);
  }
}

bool IUIWinMsgBox::isThumbnail(const PARI::TParameterPtr& parameter) {
  return !parameter.isNull() && parameter->getId() == PARI::VYX_THUMBNAIL;
}

// The exchange reads and clears the static flag in one step, so a second box constructed during
// the same CBoxOfNoMode is an ordinary one. A null text becomes an empty message.
IUIWinMsgBox::IUIWinMsgBox(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter)
    : type_(type),
      parameter_(parameter),
      message_(text != nullptr ? text : ""),
      ofNoMode_(std::exchange(nextOfNoMode_, false)) {
  textModel_ = new CUIModelText();
  textModel_->addTextCB(this);
  if (!parameter_.isNull()) textModel_->setParameter(PARI::TParameterConstPtr(parameter_));
  auto* typeModel = new UIF::CUIFDefaultValueModel();
  typeModel->setMin(0.0f);
  typeModel->setMax(static_cast<float>(kLastType));
  typeModel->setValue(static_cast<float>(type));
  typeModel_ = typeModel;
  messageModel_ = new UIF::CUIFSimpleTextPresentationModel(message_.c_str(), true);
}

IUIWinMsgBox::~IUIWinMsgBox() {
  // The text model is reference counted and may outlive the box, so the callback is withdrawn
  // before the reference is dropped.
  textModel_->removeTextCB(this);
  textModel_ = nullptr;
  typeModel_ = nullptr;
  messageModel_ = nullptr;
}

std::int32_t IUIWinMsgBox::show() {
  // A box is shown once: its answer stays what it was when it closed.
  if (shown_) return result_;
  shown_ = true;
  open_ = true;
  content_ = createWidgets();
  // Without a tree nothing is run, and the caller gets the initial kEscaped.
  if (content_ == nullptr) {
    open_ = false;
    return result_;
  }
  // With no application or no current sub application both modes stay -1, and a mode change then
  // leaves the box alone.
  if (!ofNoMode_) {
    if (const UICI::IUIMainApp* app = UICI::IUIMainApp::getInstance()) {
      if (const UICI::IUISubApp* current = app->getCurrentSubApp()) {
        runMode_ = current->getRunMode();
        subMode_ = current->getSubMode();
      }
    }
  }
  // Listed before the blocking run, so that a mode change handled inside it finds the box.
  boxesOnScreen().push_back(this);
  auto* dialog = new UIF::CUIFDialog(content_);
  (void)dialog->execute(getDialogRootWindow());
  std::erase(boxesOnScreen(), this);
  // The modal run has ended; whatever closed it, the box is closed now.
  open_ = false;
  content_ = nullptr;
  // Deleted only after execute has returned, since the run and the close message both use the
  // dialog.
  delete dialog;
  return result_;
}

void IUIWinMsgBox::close() {
  if (!open_) return;
  // Cleared first, so a second close during the same run posts nothing more.
  open_ = false;
  if (content_ != nullptr) {
    // The content's parent is the dialog. The message only asks it to close: this method returns
    // first, and show goes on once the run has ended.
    if (peg::PegThing* dialog = content_->parent()) {
      if (peg::PegMessageQueue* queue = peg::PegThing::messageQueue()) {
        queue->push(peg::PegMessage(peg::eMsgClose, dialog));
      }
    } else {
      content_->postDestroy();
    }
  }
  content_ = nullptr;
}

void IUIWinMsgBox::setResult(std::int32_t answer) {
  result_ = answer;
  // The input must finish before the close, so that the caller finds the value when create
  // returns. Type 5 answered 0 passes through onTextFinished into TEMP; answered 1 it skips that
  // step.
  if (answer == kConfirmed && isEntryType(type_)) textModel_->finished();
  close();
}

void IUIWinMsgBox::onTextFinished(const PARI::TParameterConstPtr& value) {
  if (parameter_.isNull()) return;
  const PARI::CVariant* entered = value.isNull() ? nullptr : value->getValue(PARI::TEMP, false);
  if (entered == nullptr || entered->isNull()) {
    parameter_->clearTemp();
  } else {
    // The entered value still belongs to the finished parameter, so the box's parameter gets its
    // own clone.
    parameter_->setTemp(entered->clone());
  }
}

UIF::CUIFPresentationModel* IUIWinMsgBox::getMessageModel() {
  if (isThumbnail(parameter_)) return textModel_.get();
  if (message_.compare(0, std::strlen(kPagePrefix), kPagePrefix) == 0) {
    textModel_->setText(message_.c_str());
    return textModel_.get();
  }
  return messageModel_.get();
}

}  // namespace UICUtil
