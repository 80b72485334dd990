#include "io/iopi/iopi_statics.h"

#include "io/iopi/iopi_events.h"
#include "io/iopi/iopi_trace.h"

namespace IOPI {

void buildStatics() {
  (void)evIOPIOnStepperMotorInterrupt::getPool();
  (void)evIOPINewOrder::getPool();
  (void)evIOPIOrderSent::getPool();
  (void)evIOPIBufferReleased::getPool();
  (void)evIOPIConnected::getPool();
  (void)evIOPIDisconnected::getPool();
  (void)evIOPIReceived::getPool();
  (void)evIOPIUARTReceived::getPool();
  (void)evIOPIOnInterrupt::getPool();
  (void)evIOPIUartDataSent::getPool();
  (void)evIOPIUartDataReceived::getPool();
  (void)evIOPITest123::getPool();
  (void)getTraceSource();
}

}  // namespace IOPI
