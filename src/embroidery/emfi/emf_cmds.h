// The external medium's script command: `CCmdEMFCheckLoopBack` (no
// attributes) succeeds when an installed manager has a medium whose
// loop-back check passes, and fails in every other case; it neither waits
// nor starts a time-out.
#pragma once

#include "scripts/cmdi/cmd.h"

namespace EMFI {

class CCmdEMFCheckLoopBack final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdEMFCheckLoopBack"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

// Registers the command with the command factory.
void registerCommands();

}  // namespace EMFI
