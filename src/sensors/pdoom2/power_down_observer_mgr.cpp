#include "sensors/pdoom2/power_down_observer_mgr.h"

#include <algorithm>

#include "serialization/bti/mutex.h"
#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"

namespace PDOOM2 {
namespace {

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("PDO", TCSI::eTraceWarning);
  return source;
}

BTI::CMutex& lock() {
  static BTI::CMutex mutex;
  return mutex;
}

}  // namespace

void CPowerDownObserver::registerPowerDown(PDOI::IPowerDownCB* callback) {
  if (callback == nullptr) return;
  const std::int32_t priority = callback->getPriority();
  {
    BTI::CMutexGuard guard(lock());
    if (std::find(callbacks_.begin(), callbacks_.end(), callback) != callbacks_.end()) return;
    const auto place = std::find_if(callbacks_.begin(), callbacks_.end(), [priority](PDOI::IPowerDownCB* other) {
      return other->getPriority() > priority;
    });
    callbacks_.insert(place, callback);
  }
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("registerPowerDown() with power down priority: ")
        .writeLong(priority);
  }
}

void CPowerDownObserver::unregisterPowerDown(PDOI::IPowerDownCB* callback) {
  BTI::CMutexGuard guard(lock());
  callbacks_.erase(std::remove(callbacks_.begin(), callbacks_.end(), callback), callbacks_.end());
}

void CPowerDownObserver::notifyPowerDown() {
  for (PDOI::IPowerDownCB* callback : getCallbacks()) callback->onPowerDown();
}

std::vector<PDOI::IPowerDownCB*> CPowerDownObserver::getCallbacks() {
  BTI::CMutexGuard guard(lock());
  return callbacks_;
}

}  // namespace PDOOM2
