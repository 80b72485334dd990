/*
 * Implements two script commands that end by reporting success or failure. The message box command
 * sends a show request and finishes in its result handler; the input command finishes in doExecute
 * or in its message handler, depending on WaitForInput. A message that arrives while a command is
 * not executing does not end it.
 */
#include "ui/framework/uici/uic_cmds.h"

#include "scripts/cmdi/cmd_factory.h"

namespace UICI {

void CCmdUICMessageBox::describe(SERI::ISerContext& context) {
  describeValue(context, "BoxType", BoxType);
  describeValue(context, "Text", Text);
  describeValue(context, "RequestedResult", RequestedResult);
}

void CCmdUICMessageBox::doExecute() {
  boxId_ = static_cast<std::int32_t>(sendMsgUICMessageBoxShow(BoxType, Text));
}

void CCmdUICMessageBox::onCMsgUICMessageBoxResult(CMsgUICMessageBoxResult& message) {
  // With box 7 shown, a result for box 6 is dropped and the command keeps waiting.
  if (!isExecuting() || message.getBoxId() != boxId_) return;
  if (message.getResult() == RequestedResult) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void CCmdUICMessageBox::registerCommand() {
  CMDI::getCmdFactory().registerCreator("CCmdUICMessageBox", []() -> CMDI::ICmd* { return new CCmdUICMessageBox(); });
}

void CCmdUICInput::describe(SERI::ISerContext& context) {
  describeValue(context, "Text", Text);
  describeValue(context, "WaitForInput", WaitForInput);
}

void CCmdUICInput::doExecute() {
  if (!WaitForInput) endComparing(lastInput_);
}

void CCmdUICInput::onCMsgUICInput(CMsgUICInput& message) {
  if (WaitForInput && isExecuting()) {
    endComparing(message.getText());
  } else {
    // Kept for a later run that does not wait; a text that ends a waiting run is not stored.
    lastInput_ = message.getText();
  }
}

void CCmdUICInput::endComparing(const std::string& input) {
  if (input == Text) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void CCmdUICInput::registerCommand() {
  CMDI::getCmdFactory().registerCreator("CCmdUICInput", []() -> CMDI::ICmd* { return new CCmdUICInput(); });
}

}  // namespace UICI
