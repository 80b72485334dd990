/*
 * The trace source and the type registration live in function-local statics, so each comes into
 * being on the first call that needs it and is reused by later calls.
 */
#include "axes/npxom2/npxom2_statics.h"

#include "axes/npxom2/stepper_cmd_trigger_thickness.h"
#include "serialization/seri/global_factory.h"

namespace NPXOM2 {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("NPXOM2", TCSI::eTraceWarning);
  return source;
}

bool isTraceEnabled(std::int32_t level) { return TCSI::isTraceEnabled(getTraceSource(), level); }

void traceLine(std::int32_t level, const std::string& text) {
  if (!isTraceEnabled(level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeCString(text.c_str());
}

void buildStatics() {
  (void)getTraceSource();
  registerTypes();
}

void registerTypes() {
  // The lambda runs only while this static is initialised, so repeated calls do not register the
  // class again.
  static const bool registered = [] {
    SERI::CGlobalFactory::getInstance().registerClass<CStepperCmdTriggerThickness>();
    return true;
  }();
  (void)registered;
}

}  // namespace NPXOM2
