#include "core/msgi/msgi_statics.h"

#include "core/msgi/msg_value.h"
#include "core/msgi/msgi_trace.h"
#include "core/msgi/receiver_thread.h"
#include "core/msgi/timer_cb_mgr.h"

namespace MSGI {

void buildStatics() {
  CMsgValue::buildPoolAndChannel();
  (void)CMsgTimer::getPool();
  (void)evMSGIReceive::getPool();
  (void)getTraceSource();
  // The table holds a timer message to the end, so it comes after that pool.
  (void)CTimerCBMgr::instance();
}

}  // namespace MSGI
