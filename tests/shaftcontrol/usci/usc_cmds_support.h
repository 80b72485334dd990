// Test support for scripts that operate the upper shaft control: the
// commands registered with the program's one control manager installed, and
// the script elements of the five commands.
#pragma once

#include <string>

#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/usc_cmds.h"

namespace usctest {

// The script package's commands and the control's, as the entry registers
// them.
inline void registerControlCommands() {
  CMDI::registerCommands();
  USCI::registerCommands();
}
// The commands, and the manager as the entry installs it, for the tests of a
// suite; `endControlScripts` takes the manager back after them.
inline void prepareControlScripts() {
  registerControlCommands();
  USCI::IUpperShaftControlMGR::setInstance(new USC::CUpperShaftControlMGR());
}
inline void endControlScripts() { USCI::IUpperShaftControlMGR::uninstall(); }

inline vyxtest::CXmlCommand getControl(const std::string& type) {
  return {"CCmdUSCGetControl", vyxtest::value("ControlType", type)};
}
inline vyxtest::CXmlCommand conditions(const std::string& start, const std::string& run) {
  return {"CCmdUSCSetStartRunConditions", vyxtest::value("StartCondition", vyxtest::quoted(start)) +
                                              vyxtest::value("RunCondition", vyxtest::quoted(run))};
}
inline vyxtest::CXmlCommand kickback() { return {"CCmdUSCStartKickback", ""}; }
inline vyxtest::CXmlCommand fading(const std::string& timeoutMs) {
  return {"CCmdUSCStartFading", vyxtest::value("TimeoutMs", timeoutMs)};
}
inline vyxtest::CXmlCommand stopResume(const std::string& softStop, const std::string& timeoutMs) {
  return {"CCmdUSCStopResume", vyxtest::value("SoftStop", softStop) + vyxtest::value("TimeoutMs", timeoutMs)};
}

}  // namespace usctest
