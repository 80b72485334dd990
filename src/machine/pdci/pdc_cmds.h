// The script command that touches the screen: `CCmdPDCClick` ("Button",
// "PositionX", "PositionY", all mandatory) sends a press and then a release
// of the button at the position as pointing states and succeeds at once; it
// does not wait for any receiver.
#pragma once

#include <cstdint>

#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "scripts/cmdi/cmd.h"

namespace PDCI {

class CCmdPDCClick final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdPDCClick"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t Button = 0;
  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;

 private:
  CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender sender_;
};

// Enters the command in the command factory.
void registerCommands();

}  // namespace PDCI
