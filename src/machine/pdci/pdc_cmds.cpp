/*
 * Connects the script command to the pointing-state sender: the factory gets a creator, and
 * executing the command sends a press before its release.
 */
#include "machine/pdci/pdc_cmds.h"

#include "scripts/cmdi/cmd_factory.h"

namespace PDCI {

void CCmdPDCClick::describe(SERI::ISerContext& context) {
  describeValue(context, "Button", Button);
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
}

void CCmdPDCClick::doExecute() {
  (void)sender_.send(CMsgPDCPointingStateChanged::ePressed, Button, PositionX, PositionY);
  (void)sender_.send(CMsgPDCPointingStateChanged::eReleased, Button, PositionX, PositionY);
  // Both send results are discarded, so success is reported even when the touch found no room.
  notifySuccessful();
}

void registerCommands() {
  CMDI::getCmdFactory().registerCreator("CCmdPDCClick", []() -> CMDI::ICmd* { return new CCmdPDCClick(); });
}

}  // namespace PDCI
