// Script command that turns a sub-mode name into its number and stores it in
// a session variable.
#pragma once

#include <string>

#include "scripts/cmdi/cmd.h"

namespace SYMI {

class CCmdSYMGetSubModeStringToId final : public CMDI::ICmd {
 public:
  static constexpr const char* kClassName = "CCmdSYMGetSubModeStringToId";

  const char* getClassName() const override { return kClassName; }
  // "SubMode" (text, mandatory): the sub-mode name; "Id" (text, mandatory):
  // the variable that receives the number.
  void describe(SERI::ISerContext& context) override;
  // Looks the name up (exactly, with case); sets the variable to the id, or
  // to -1 with an error line (the variables are made when missing);
  // succeeds when the id is 0 or more.
  void doExecute() override;

  std::string subMode;
  std::string id;
};

// Enters the command with the command factory.
void registerCmdSYMGetSubModeStringToId();

}  // namespace SYMI
