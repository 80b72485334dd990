// The UI's script commands. `CCmdUICMessageBox` shows a box and succeeds when
// its answer is the one the script expects; it waits as long as the box is
// not answered (an abort leaves the box shown). `CCmdUICInput` compares a
// typed text with the script's, either the last one received before it ran
// or, when it waits, the first one after its start; the comparison is exact.
//
// Both receive from their creation, on the thread that made them (the
// script's), until they are deleted with their script.
#pragma once

#include <cstdint>
#include <string>

#include "scripts/cmdi/cmd.h"
#include "ui/framework/uici/msg_uic_message_box.h"

namespace UICI {

class CCmdUICMessageBox final : public CMDI::ICmd,
                                public CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender,
                                public CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver {
 public:
  const char* getClassName() const override { return "CCmdUICMessageBox"; }
  // "BoxType", "Text", "RequestedResult", all mandatory.
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onCMsgUICMessageBoxResult(CMsgUICMessageBoxResult& message) override;
  // Enters the command in the command factory.
  static void registerCommand();

  std::int32_t getBoxId() const noexcept { return boxId_; }

  std::int32_t BoxType = 0;
  std::string Text;
  std::int32_t RequestedResult = 0;

 private:
  std::int32_t boxId_ = 0;
};

class CCmdUICInput final : public CMDI::ICmd, public CMsgUICInput::CMsgUICInputReceiver {
 public:
  const char* getClassName() const override { return "CCmdUICInput"; }
  // "Text", "WaitForInput", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onCMsgUICInput(CMsgUICInput& message) override;
  static void registerCommand();

  std::string Text;
  bool WaitForInput = false;

 private:
  void endComparing(const std::string& input);

  std::string lastInput_;
};

}  // namespace UICI
