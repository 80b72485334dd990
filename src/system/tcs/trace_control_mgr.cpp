#include "system/tcs/trace_control_mgr.h"

#include "hostlink/spdi/serial_protokoll_mgr.h"
#include "platform/oxf/om_thread.h"
#include "system/tcs/log_controller.h"
#include "system/tcsi/trace_source.h"
#include "system/thm/thread_mgr.h"

namespace TCS {
namespace {
constexpr const char* kSource = "tcs/defaultconfig/ctracecontrolmgr";
}

// The sink is there from the start: an assertion while the start is still
// under way, long before the controller runs, reaches the log as well.
CTraceControlMGR::CTraceControlMGR() : previousSink_(TCSI::setAssertionSink(this)) {
  TCSI::ITraceControlMgr::setInstance(this);
}

CTraceControlMGR::~CTraceControlMGR() {
  TCSI::setCurrentTraceController(nullptr);
  // Only its own sink is taken back: a sink installed later stays.
  if (TCSI::getAssertionSink() == this) TCSI::setAssertionSink(previousSink_);
  monitorCB_.setController(nullptr);
  traceCB_.setController(nullptr);
  // The controller and its log run on this thread: it ends, after the lines
  // already posted to the log, before they go.
  if (controller_) {
    if (oxf::OMThread* thread = controller_->getReactiveThread()) thread->end();
  }
  controller_.reset();
  if (TCSI::ITraceControlMgr::peekInstance() == this) TCSI::ITraceControlMgr::setInstance(nullptr);
}

void CTraceControlMGR::create() {
  if (created_) return;
  created_ = true;
  controller_ = std::make_unique<CTraceController>(getThread());
  monitorCB_.setController(controller_.get());
  traceCB_.setController(controller_.get());
  SPDI::ISerialProtokollMGR* spd = SPDI::ISerialProtokollMGR::getInstance();
  TCSI::assertThat(spd != nullptr, kSource);
  SPDI::IProtokollPort* tracePort = spd->openPort(kTracePortNumber, &traceCB_);
  TCSI::assertThat(tracePort != nullptr, kSource);
  SPDI::IProtokollPort* monitorPort = spd->openPort(kMonitorPortNumber, &monitorCB_);
  TCSI::assertThat(monitorPort != nullptr, kSource);
  controller_->setPorts(tracePort, monitorPort);
  TCSI::assertThat(controller_->startBehavior(), kSource);
  // Only a running controller is handed to the tracing threads: a line
  // opened any earlier would post to statecharts that have not started.
  TCSI::setCurrentTraceController(controller_.get());
}

void CTraceControlMGR::onAssertionFailed(std::uint32_t osThreadId, const char* sourcePath,
                                         std::int32_t line) {
  if (controller_) {
    controller_->assertionFailed(osThreadId, sourcePath, line);
  } else {
    logAssertionWithoutController(osThreadId, sourcePath, line);
  }
}

void CTraceControlMGR::setInstance(CTraceControlMGR*) {}

}  // namespace TCS
