#include "system/tcs/trace_control_mgr.h"

#include "system/tcsi/trace_source.h"

namespace TCS {

CTraceControlMGR::CTraceControlMGR() { TCSI::ITraceControlMgr::setInstance(this); }

CTraceControlMGR::~CTraceControlMGR() {
  TCSI::setCurrentTraceController(nullptr);
  if (TCSI::ITraceControlMgr::peekInstance() == this) TCSI::ITraceControlMgr::setInstance(nullptr);
}

void CTraceControlMGR::create() { created_ = true; }

void CTraceControlMGR::setInstance(CTraceControlMGR*) {}

}  // namespace TCS
