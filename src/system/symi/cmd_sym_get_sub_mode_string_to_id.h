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
  // Looks the name up (exactly, with case); sets the variable to the id, or
  // to -1 with an error line; succeeds when the id is 0 or more. Fails when
  // the session has no variables.
  void execute() override;

  // "SubMode": the sub-mode name; "Id": the variable that receives the number.
  void setSubMode(std::string subMode) { subMode_ = std::move(subMode); }
  void setId(std::string id) { id_ = std::move(id); }

 private:
  std::string subMode_;
  std::string id_;
};

// Enters the command with the command factory.
void registerCmdSYMGetSubModeStringToId();

}  // namespace SYMI
